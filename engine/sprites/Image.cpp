#include "engine/sprites/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace engine {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp; the message is kept for the caller.
void onPngError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    std::longjmp(png_jmpbuf(png), 1);
}

void onPngWarning(png_structp, png_const_charp)
{
}

class PngReader {
public:
    PngReader(std::FILE* file, std::string& error)
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
        if (m_png && m_info)
            png_init_io(m_png, file);
    }
    ~PngReader() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    bool valid() const { return m_png && m_info; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

File openPng(const std::string& path, std::string& error)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open the file";
        return nullptr;
    }
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature
        || png_sig_cmp(signature, 0, sizeof signature) != 0) {
        error = "not a PNG file";
        return nullptr;
    }
    return file;
}

} // namespace

bool Image::readPngSize(const std::string& path, ImageSize& size, std::string& error)
{
    File file = openPng(path, error);
    if (!file)
        return false;
    PngReader reader(file.get(), error);
    if (!reader.valid()) {
        error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(reader.png())))
        return false;
    png_set_sig_bytes(reader.png(), 8);
    png_read_info(reader.png(), reader.info());
    size.width = static_cast<int>(png_get_image_width(reader.png(), reader.info()));
    size.height = static_cast<int>(png_get_image_height(reader.png(), reader.info()));
    return true;
}

bool Image::decodePng(const std::string& path, std::string& error)
{
    File file = openPng(path, error);
    if (!file)
        return false;
    PngReader reader(file.get(), error);
    if (!reader.valid()) {
        error = "out of memory";
        return false;
    }
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(reader.png())))
        return false;
    png_structp png = reader.png();
    png_infop info = reader.info();
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);

    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, rows.data());

    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        for (int c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * alpha + 127) / 255);
    }
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    m_pixels = std::move(pixels);
    return true;
}

} // namespace engine
