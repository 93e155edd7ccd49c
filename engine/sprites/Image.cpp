/*
 * Reads the size or the pixels of PNG pictures through libpng, from a file or from bytes in
 * memory. Either way the eight signature bytes are checked first, then the source is wrapped in a
 * PngReader and handed to readPng, which stops after the header or goes on to fill a Decoded.
 * Image::decode premultiplies that buffer and moves it into the image. Failures come back as false
 * with the reason in the caller's string, which libpng's error callback writes to as well. The
 * largest accepted side is a single value shared by all images.
 */
#include "engine/sprites/Image.h"

#include "engine/base/Color.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

namespace {

constexpr std::size_t kSignatureBytes = 8;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp; the message is kept for the caller.
void onPngError(png_structp png, png_const_charp message)
{
    // The error pointer is the string that PngReader gave to png_create_read_struct. It is filled
    // before the jump because readPng only returns false once it lands there.
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    std::longjmp(png_jmpbuf(png), 1);
}

void onPngWarning(png_structp, png_const_charp)
{
}

struct MemorySource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    // `at` never passes `size`, so the subtraction cannot wrap. png_error does not return, so the
    // copy below runs only when enough bytes are left.
    if (length > source->size - source->at)
        png_error(png, "the image data ends early");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

int& maxSideSlot()
{
    static int side = Image::DEFAULT_MAX_SIDE;
    return side;
}

bool hasSignature(const std::uint8_t* bytes, std::size_t size)
{
    // The length is tested first so that png_sig_cmp does not read past a shorter buffer.
    return size >= kSignatureBytes && png_sig_cmp(bytes, 0, kSignatureBytes) == 0;
}

} // namespace

// A libpng read set up on a source: a file, or bytes in memory, past the signature.
class PngReader {
public:
    PngReader(std::string& error, std::FILE* file) : PngReader(error)
    {
        if (valid())
            png_init_io(m_png, file);
    }
    PngReader(std::string& error, MemorySource& source) : PngReader(error)
    {
        if (valid())
            png_set_read_fn(m_png, &source, readFromMemory);
    }
    // libpng ignores a null read struct, so this also serves a reader whose setup failed.
    ~PngReader() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    // False when libpng could not be set up (out of memory).
    bool valid() const { return m_png && m_info; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    // The public constructors delegate here and attach their source only if both structs were
    // made. libpng keeps the addresses of `error` and of the source, so both must outlive the
    // reader.
    explicit PngReader(std::string& error)
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
    }

    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

namespace {

struct Decoded {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
};

// How much of the image to read: the header's size alone, or the pixels as well.
enum class PngPart { SIZE, PIXELS };

// The one reader behind sizes and pixels, files and memory. libpng's errors
// longjmp back here, so this frame holds nothing that needs a destructor: what it
// fills lives in the caller.
bool readPng(const PngReader& reader, PngPart part, Decoded& out, std::string& error)
{
    if (!reader.valid()) {
        error = "out of memory";
        return false;
    }
    png_structp png = reader.png();
    png_infop info = reader.info();
    // setjmp yields 0 on the first pass and non-zero when onPngError jumps back from a libpng call
    // below; by then `error` holds the message.
    if (setjmp(png_jmpbuf(png)))
        return false;
    // The callers have already consumed the signature, so libpng must be told not to expect it
    // again.
    png_set_sig_bytes(png, static_cast<int>(kSignatureBytes));
    png_read_info(png, info);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    if (!Image::sidesFit(out.width, out.height, error))
        return false;
    if (part == PngPart::SIZE)
        return true;
    const int colorType = png_get_color_type(png, info);
    // The transforms from here on bring every colour type to four 8-bit channels, which the buffer
    // size below relies on.
    if (png_get_bit_depth(png, info) == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    // These types carry no alpha channel, so an opaque byte is placed after each RGB triple. Types
    // with their own alpha are left out and keep it.
    if (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    if (png_get_bit_depth(png, info) < 8)
        png_set_expand(png);
    png_set_interlace_handling(png);
    // Has to come after all the transform requests, as it settles the row layout that they lead
    // to.
    png_read_update_info(png, info);

    // A 300 x 200 picture takes 300 * 200 * 4 = 240000 bytes, and its row 1 starts at byte 1200.
    // The rows point into `pixels`, which must not be resized after this.
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    out.rows.resize(out.height);
    for (png_uint_32 y = 0; y < out.height; ++y)
        out.rows[y] = out.pixels.data() + static_cast<std::size_t>(y) * out.width * 4;
    png_read_image(png, out.rows.data());
    return true;
}

File openPng(const std::string& path, std::string& error)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open the file";
        return nullptr;
    }
    png_byte signature[kSignatureBytes];
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature
        || !hasSignature(signature, sizeof signature)) {
        error = "not a PNG file";
        return nullptr;
    }
    return file;
}

} // namespace

bool Image::decode(const PngReader& reader, std::string& error)
{
    Decoded decoded;
    if (!readPng(reader, PngPart::PIXELS, decoded, error))
        return false;
    // The image's own members are touched only after a successful read, so a failed decode leaves
    // the earlier picture in place.
    premultiplyPixels(decoded.pixels.data(), decoded.pixels.size() / 4);
    m_width = static_cast<int>(decoded.width);
    m_height = static_cast<int>(decoded.height);
    m_pixels = std::move(decoded.pixels);
    return true;
}

int Image::getMaxSide()
{
    return maxSideSlot();
}

void Image::setMaxSide(int pixels)
{
    // The lower bound keeps the cast to unsigned in sidesFit valid: -5 becomes 1, and 20000
    // becomes 16384.
    maxSideSlot() = std::clamp(pixels, 1, LARGEST_MAX_SIDE);
}

bool Image::sidesFit(std::uint32_t width, std::uint32_t height, std::string& error)
{
    const auto limit = static_cast<std::uint32_t>(getMaxSide());
    if (width >= 1 && height >= 1 && width <= limit && height <= limit)
        return true;
    error = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, beyond "
            + std::to_string(limit) + " on a side";
    return false;
}

bool Image::isPngData(const std::uint8_t* data, std::size_t size)
{
    return data && hasSignature(data, size);
}

bool Image::readPngSize(const std::string& path, ImageSize& size, std::string& error)
{
    File file = openPng(path, error);
    if (!file)
        return false;
    Decoded header;
    // The temporary reader is destroyed at the end of this condition, while `file` is still open.
    if (!readPng(PngReader(error, file.get()), PngPart::SIZE, header, error))
        return false;
    size.width = static_cast<int>(header.width);
    size.height = static_cast<int>(header.height);
    return true;
}

bool Image::decodePng(const std::string& path, std::string& error)
{
    File file = openPng(path, error);
    return file && decode(PngReader(error, file.get()), error);
}

bool Image::decodePngData(const std::uint8_t* data, std::size_t size, std::string& error)
{
    if (!isPngData(data, size)) {
        error = "not a PNG image";
        return false;
    }
    // Reading starts at byte 8, just behind the signature, matching what readPng tells libpng.
    MemorySource source{data, size, kSignatureBytes};
    return decode(PngReader(error, source), error);
}

} // namespace engine
