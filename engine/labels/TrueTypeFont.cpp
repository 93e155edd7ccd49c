/*
 * Opens a font file through FreeType, fixes it at one pixel size and hands out grey-scale glyph
 * bitmaps, placement and kerning in pixels. open() does all the work that can fail, so a
 * constructed object has a sized face with a Unicode map. Each face shares ownership of a single
 * FreeType library, which is shut down with the last face and started again by the next open().
 */
#include "engine/labels/TrueTypeFont.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr const char* kModule = "labels";

// One FreeType library for all faces, alive while any face is.
std::shared_ptr<FT_LibraryRec_> sharedLibrary()
{
    // A weak pointer, so this static does not itself keep the library alive.
    static std::weak_ptr<FT_LibraryRec_> current;
    if (auto library = current.lock())
        return library;
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0)
        return nullptr;
    std::shared_ptr<FT_LibraryRec_> library(raw, [](FT_Library l) { FT_Done_FreeType(l); });
    current = library;
    return library;
}

// FreeType's 26.6 fixed-point numbers count 64ths of a pixel: 864 is 13.5.
float fromFixed(FT_Pos value)
{
    return static_cast<float>(value) / 64.0f;
}

} // namespace

// The destructor body closes the face first; only then are `bytes` and `library` destroyed.
// FreeType needs both until FT_Done_Face has run.
struct TrueTypeFont::Face {
    std::shared_ptr<FT_LibraryRec_> library;
    std::vector<unsigned char> bytes;
    FT_Face face = nullptr;
    float ascender = 0;
    float lineHeight = 0;

    ~Face()
    {
        if (face)
            FT_Done_Face(face);
    }
};

std::unique_ptr<TrueTypeFont> TrueTypeFont::open(const std::string& fontFile, int pixelSize)
{
    auto face = std::make_unique<Face>();
    // FT_New_Memory_Face reads from this buffer without copying it, so the bytes stay with the
    // face and must not be changed.
    face->bytes = FileUtils::getInstance().getDataFromFile(fontFile);
    if (face->bytes.empty()) {
        logError(kModule, "font '%s' not found", fontFile.c_str());
        return nullptr;
    }
    face->library = sharedLibrary();
    if (!face->library
        || FT_New_Memory_Face(face->library.get(), face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0,
                              &face->face)
               != 0) {
        // Keeps the destructor from closing a face that was never opened.
        face->face = nullptr;
        logError(kModule, "font '%s' is not a font FreeType can read", fontFile.c_str());
        return nullptr;
    }
    // Width 0 means the same as the height. Sizes below 1 are raised to 1.
    if (FT_Select_Charmap(face->face, FT_ENCODING_UNICODE) != 0
        || FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize > 0 ? pixelSize : 1)) != 0) {
        logError(kModule, "font '%s' has no Unicode map or cannot be sized to %d pixels", fontFile.c_str(), pixelSize);
        return nullptr;
    }
    const FT_Size_Metrics& metrics = face->face->size->metrics;
    // Rounded up to whole pixels, which also keeps the vertical glyph offsets whole.
    face->ascender = std::ceil(fromFixed(metrics.ascender));
    face->lineHeight = std::ceil(fromFixed(metrics.height));
    return std::unique_ptr<TrueTypeFont>(new TrueTypeFont(std::move(face)));
}

TrueTypeFont::TrueTypeFont(std::unique_ptr<Face> face) : m_face(std::move(face))
{
}

// Defined here because destroying m_face needs the complete Face type, which the header only
// declares.
TrueTypeFont::~TrueTypeFont() = default;

float TrueTypeFont::getLineHeight() const
{
    return m_face->lineHeight;
}

bool TrueTypeFont::rasterize(char32_t codePoint, RasterGlyph& glyph)
{
    FT_Face face = m_face->face;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Index 0 is the font's "missing glyph" box; refusing it lets the caller report the character
    // instead.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The copy below expects one byte per pixel. An empty bitmap, as for a space, passes in any
    // mode. `glyph` is untouched on every false return.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width > 0)
        return false;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.xOffset = static_cast<float>(slot->bitmap_left);
    // bitmap_top counts up from the baseline, the result down from the line's top: ascender 14 and
    // bitmap_top 11 give 3.
    glyph.yOffset = m_face->ascender - static_cast<float>(slot->bitmap_top);
    glyph.xAdvance = fromFixed(slot->advance.x);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
    for (int row = 0; row < glyph.height; ++row) {
        // Rows are `pitch` bytes apart, which may exceed the width, so they are copied singly into
        // the tightly packed coverage.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + glyph.width, glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
    return true;
}

float TrueTypeFont::kerning(char32_t left, char32_t right) const
{
    FT_Face face = m_face->face;
    if (!FT_HAS_KERNING(face))
        return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT, &delta)
        != 0)
        return 0;
    // A delta of -64 moves the pair one pixel closer.
    return fromFixed(delta.x);
}

} // namespace engine
