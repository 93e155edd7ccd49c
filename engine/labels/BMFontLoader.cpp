/*
 * Turns a bitmap font description into a filled FontAtlas. Each line is split into a tag and
 * values, and the tag decides whether it creates the atlas, adds a glyph or kerning pair, or
 * records a page image. Page images are only opened after the whole text has parsed, so a
 * malformed line costs no texture loading. The atlas is autoreleased from the start, which lets
 * every failure simply return null without cleanup.
 */
#include "engine/labels/BMFontLoader.h"

#include "engine/base/Log.h"
#include "engine/labels/FontAtlas.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/TextureCache.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

namespace engine {

namespace {

constexpr const char* kModule = "labels";

// One line: its tag and its key=value pairs; values may be quoted and hold spaces.
struct FntLine {
    std::string tag;
    std::map<std::string, std::string> values;
};

// Returns false for text that isn't a tag followed by key=value pairs. A blank line passes with an
// empty tag, which the loader then ignores. Carriage returns count as spaces, so files with
// Windows line endings parse the same way. If a key repeats, its last value wins.
bool splitLine(const std::string& text, FntLine& line)
{
    std::size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r'))
            ++i;
    };
    skipSpaces();
    while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
        line.tag += text[i++];
    for (skipSpaces(); i < text.size(); skipSpaces()) {
        const std::size_t equals = text.find('=', i);
        if (equals == std::string::npos)
            return false;
        const std::string key = text.substr(i, equals - i);
        // The search for '=' runs past spaces, so a word without a value ends up inside the next
        // key: "char id x=2" gives the key "id x", which is refused here.
        if (key.empty() || key.find_first_of(" \t") != std::string::npos)
            return false;
        i = equals + 1;
        std::string value;
        if (i < text.size() && text[i] == '"') {
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string::npos)
                return false;
            // Takes what lies between the quotes, spaces included: file="my font.png" gives my
            // font.png. Scanning resumes just after the closing quote.
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
                value += text[i++];
        }
        line.values[key] = value;
    }
    return true;
}

// Succeeds only if the key is present and its whole value is a decimal integer that fits a long,
// so "12" is accepted while "12px", "1.5" and an empty value are not. `out` may be changed even on
// failure.
bool readInt(const FntLine& line, const char* key, long& out)
{
    auto it = line.values.find(key);
    if (it == line.values.end() || it->second.empty())
        return false;
    // strtol sets errno on overflow but never clears it, so an error left by an earlier call would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtol(it->second.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

} // namespace

FontAtlas* BMFontLoader::load(const std::string& fntFile)
{
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(fntFile);
    if (path.empty()) {
        logError(kModule, "bitmap font '%s' not found", fntFile.c_str());
        return nullptr;
    }
    const std::string text = files.getStringFromFile(path);
    const std::string folder = files.getDirectoryOf(path);

    FontAtlas* atlas = nullptr;
    std::map<long, std::string> pages;
    std::map<long, int> pageLines;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    // Reports the current value of `number`, captured by reference; the page loop below resets it
    // so that late errors still point at the right line.
    const auto fail = [&](const char* what) -> FontAtlas* {
        logError(kModule, "bitmap font '%s' line %d: %s", fntFile.c_str(), number, what);
        return nullptr;
    };
    while (std::getline(lines, raw)) {
        ++number;
        FntLine line;
        if (!splitLine(raw, line))
            return fail("not a list of key=value pairs");
        if (line.tag == "common") {
            long lineHeight = 0;
            if (!readInt(line, "lineHeight", lineHeight) || lineHeight <= 0)
                return fail("common needs a positive lineHeight");
            // Only the first common line creates the atlas. A later one is still validated, but it
            // can't discard glyphs already added.
            if (!atlas)
                atlas = FontAtlas::create(fntFile, static_cast<float>(lineHeight));
        } else if (line.tag == "page") {
            long id = 0;
            auto file = line.values.find("file");
            if (!readInt(line, "id", id) || id < 0 || file == line.values.end() || file->second.empty())
                return fail("page needs an id and a file");
            // Keyed by id, so the pages come out in ascending order however the file lists them; a
            // repeated id replaces the earlier entry.
            pages[id] = file->second;
            pageLines[id] = number;
        } else if (line.tag == "char") {
            long id = 0, x = 0, y = 0, width = 0, height = 0, xOffset = 0, yOffset = 0, xAdvance = 0, page = 0;
            if (!readInt(line, "id", id) || !readInt(line, "x", x) || !readInt(line, "y", y)
                || !readInt(line, "width", width) || !readInt(line, "height", height)
                || !readInt(line, "xoffset", xOffset) || !readInt(line, "yoffset", yOffset)
                || !readInt(line, "xadvance", xAdvance) || id < 0 || width < 0 || height < 0)
                return fail("char needs id, x, y, width, height, xoffset, yoffset and xadvance");
            // The page is optional and stays 0 when absent, but one that is given must be a valid,
            // non-negative number.
            if (line.values.count("page") && (!readInt(line, "page", page) || page < 0))
                return fail("char has a bad page");
            if (!atlas)
                return fail("char before the common line");
            FontGlyph glyph;
            glyph.page = static_cast<int>(page);
            glyph.rectInPixels = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                      static_cast<float>(height));
            glyph.xOffset = static_cast<float>(xOffset);
            glyph.yOffset = static_cast<float>(yOffset);
            glyph.xAdvance = static_cast<float>(xAdvance);
            atlas->addGlyph(static_cast<char32_t>(id), glyph);
        } else if (line.tag == "kerning") {
            long first = 0, second = 0, amount = 0;
            if (!readInt(line, "first", first) || !readInt(line, "second", second) || !readInt(line, "amount", amount))
                return fail("kerning needs first, second and amount");
            if (atlas)
                atlas->setKerning(static_cast<char32_t>(first), static_cast<char32_t>(second),
                                  static_cast<float>(amount));
        }
    }
    if (!atlas || pages.empty()) {
        logError(kModule, "bitmap font '%s': %s", fntFile.c_str(), atlas ? "no page line" : "no common line");
        return nullptr;
    }
    long expected = 0;
    for (const auto& [id, file] : pages) {
        number = pageLines[id];
        // Glyphs refer to pages by position in the atlas, so ids may have no gaps. With pages 0
        // and 2, the second pass expects 1, finds 2 and fails.
        if (id != expected++)
            return fail("page ids must run 0, 1, 2...");
        // Checked here so that a bad page gives this one line rather than the cache's too.
        const std::string pagePath = files.fullPathForFilename(folder + file);
        ImageSize size;
        std::string error;
        // An empty path short-circuits the size check, leaving `error` unset, which is why the
        // message picks "not found" in that case.
        if (pagePath.empty() || !Image::readPngSize(pagePath, size, error))
            return fail(("page image '" + file + "' " + (pagePath.empty() ? "not found" : error)).c_str());
        Texture2D* texture = TextureCache::getInstance().addImage(pagePath);
        if (!texture)
            return nullptr;
        // Adding in id order makes each page's index equal its id, which is what glyph.page relies
        // on.
        atlas->addPage(texture);
    }
    return atlas;
}

} // namespace engine
