#pragma once
// Pictures cooked ahead of the launch: the premultiplied RGBA pixels of a PNG kept
// in a KTX 2 file (VK_FORMAT_R8G8B8A8_UNORM, one level, top row first, Zstandard
// supercompression with a checksum, premultiplied alpha in its data format
// descriptor), so that loading one is a decompression straight into the pixels
// handed on: no PNG filters to undo and no alpha to multiply in. The pixels come
// whole (decode) or a few rows at a time (openRows, readRows), for an uploader that
// hands one strip to the GPU while the next is decompressed and never holds the
// whole picture.
//
// Reader and writer are one: the reader takes only the shape the writer makes and
// refuses anything else with the reason (another format, more levels, sides beyond
// Image::getMaxSide(), lengths that do not add up, a Zstandard frame that
// disagrees). It never reads outside the bytes it is given: a cooked file sits
// beside the build and can hold anything.
//
// An engine built without Zstandard reads and writes no cooked file
// (isAvailable() is false and every call fails saying so).

#include "engine/sprites/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class CookedImage {
public:
    static bool isAvailable();

    CookedImage();
    ~CookedImage();
    CookedImage(const CookedImage&) = delete;
    CookedImage& operator=(const CookedImage&) = delete;

    // The file for `pixels`: `width` x `height` pixels (each 1..Image::getMaxSide()),
    // 4 bytes each, premultiplied, top row first; `level` is Zstandard's (1..19).
    // Empty, with `error` set, when it cannot be made.
    static std::vector<std::uint8_t> encode(const std::uint8_t* pixels, int width, int height, int level,
                                            std::string& error);
    // Writes encode()'s bytes to `path` through a temporary file beside it, so that
    // `path` never holds half a file. False with `error` set.
    static bool writeFile(const std::string& path, const std::uint8_t* pixels, int width, int height, int level,
                          std::string& error);

    // Checks the container from its first bytes and the file's length, without
    // decompressing: cheap enough to decide between a cooked file and its PNG.
    // False with `error` saying what is wrong.
    static bool readSize(const std::string& path, ImageSize& size, std::string& error);

    // Reads the whole file, checks it and decompresses its pixels; false with
    // `error` set leaves no pixels.
    bool decode(const std::string& path, std::string& error);
    // The same from the bytes of a cooked file held in memory.
    bool decodeData(const std::uint8_t* data, std::size_t size, std::string& error);

    // Reads the whole file and checks it, for readRows(); the size is known from then on.
    bool openRows(const std::string& path, std::string& error);
    // Decompresses the next `rows` rows (rows x width x 4 bytes) into `out`; reading
    // the last row also checks that the frame ends there and its checksum. False,
    // with `error` set, when the file turns out broken or no rows are left.
    bool readRows(std::uint8_t* out, int rows, std::string& error);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    // width x height x 4 bytes, as Image::getPixels().
    const std::vector<std::uint8_t>& getPixels() const { return m_pixels; }
    std::vector<std::uint8_t> takePixels() { return std::move(m_pixels); }

private:
    struct RowStream;

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::unique_ptr<RowStream> m_rows; // while rows are read
};

} // namespace engine
