// Cooked pictures (KTX 2 with Zstandard): decoded whole from memory, the header check
// the texture cache makes on a file, and the same file read a few rows at a time,
// which must agree with the whole decode.

#include "FuzzSupport.h"

#include "engine/sprites/CookedImage.h"

#include <algorithm>
#include <vector>

// Three readers take the same bytes and their verdicts are compared. The decode from memory comes
// first, and its result decides what the header check and the strip reader are held to.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    engine::CookedImage image;
    const bool decodes = image.decodeData(data, size, error);
    if (decodes) {
        fuzz::require(image.getWidth() >= 1 && image.getWidth() <= engine::Image::getMaxSide() && image.getHeight() >= 1
                          && image.getHeight() <= engine::Image::getMaxSide(),
                      "a decoded picture keeps to the largest side");
        fuzz::require(image.getPixels().size()
                          == static_cast<std::size_t>(image.getWidth()) * static_cast<std::size_t>(image.getHeight()) * 4,
                      "a decoded picture has four bytes a pixel");
    } else {
        fuzz::require(!error.empty() && image.getPixels().empty(), "a refused picture says why and keeps no pixels");
    }
    engine::ImageSize header;
    const std::string path = fuzz::writeFile("picture.ktx2", fuzz::asText(data, size));
    // Held one way only: a sound header may stand before broken pixel data, so a refused decode
    // demands nothing here.
    fuzz::require(!decodes || engine::CookedImage::readSize(path, header, error),
                  "a picture that decodes passes the header check");

    engine::CookedImage rows;
    if (!rows.openRows(path, error))
        return 0;
    constexpr int kStripRows = 7;
    std::vector<std::uint8_t> all;
    std::vector<std::uint8_t> strip(static_cast<std::size_t>(rows.getWidth()) * kStripRows * 4);
    bool read = true;
    for (int row = 0; read && row < rows.getHeight(); row += kStripRows) {
        // The last strip is shorter unless the height is a multiple of seven: 17 rows are read as
        // 7, 7 and 3.
        const int count = std::min(kStripRows, rows.getHeight() - row);
        read = rows.readRows(strip.data(), count, error);
        // Only the rows asked for are appended, since the rest of the buffer still holds the strip
        // before.
        all.insert(all.end(), strip.begin(), strip.begin() + static_cast<std::ptrdiff_t>(count) * rows.getWidth() * 4);
    }
    fuzz::require(read == decodes, "rows read a picture exactly when it decodes whole");
    // After a failed strip the collected bytes are incomplete, so they are compared only when
    // every strip was read.
    fuzz::require(!read || all == image.getPixels(), "rows hold the pixels of the whole decode");
    return 0;
}
