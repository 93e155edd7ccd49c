// PNG decoding from memory and the header read from a file.

#include "FuzzSupport.h"

#include "engine/sprites/Image.h"

// The same bytes take two separate paths, the full decode from memory and the size read from a
// file. What each path accepts is held to the side limit, but the two verdicts are not compared.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    engine::Image image;
    if (image.decodePngData(data, size, error)) {
        fuzz::require(image.getWidth() <= engine::Image::getMaxSide() && image.getHeight() <= engine::Image::getMaxSide(),
                      "a decoded image keeps to the largest side");
        // The sides are widened before they are multiplied, so the product is not formed in int.
        fuzz::require(image.getPixels().size()
                          == static_cast<std::size_t>(image.getWidth()) * static_cast<std::size_t>(image.getHeight()) * 4,
                      "a decoded image has four bytes a pixel");
    }
    engine::ImageSize header;
    const std::string path = fuzz::writeFile("image.png", fuzz::asText(data, size));
    // Tried after a refused decode as well, since a header can be readable before broken pixel
    // data.
    if (engine::Image::readPngSize(path, header, error))
        fuzz::require(header.width > 0 && header.width <= engine::Image::getMaxSide() && header.height > 0
                          && header.height <= engine::Image::getMaxSide(),
                      "a header read keeps to the largest side");
    return 0;
}
