#pragma once
// A node that shows a line or lines of text in a bitmap font (AngelCode `.fnt`) or
// a TrueType font. Texts are UTF-8; '\n' starts a new line.
//
// The content size fits the text: the widest line by the line height times the
// number of lines (design units: font pixels / content scale factor). Lines are
// aligned left, centred or right within that width. The anchor is the middle; the
// label's colour and opacity tint its glyphs and pass on to its children.
// Characters the font lacks are left out, with one error line per text naming the
// font and the characters. The glyphs of one page are drawn in one allocation.

#include "engine/labels/TTFConfig.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class FontAtlas;

enum class TextHAlignment { LEFT, CENTER, RIGHT };

class Label : public Node {
public:
    // Null, with the font's error line, when the font cannot be read.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment alignment = TextHAlignment::LEFT);
    // fontSize in design units.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    ~Label() override;

    bool init() override;

    // False (the label stays as it was) when the font cannot be read.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return m_bmFontFile; }
    bool setTTFConfig(const TTFConfig& config);
    // The configuration of a TrueType label; a default one for a bitmap-font label.
    const TTFConfig& getTTFConfig() const { return m_ttfConfig; }
    bool isTrueType() const { return m_trueType; }

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return m_alignment; }

    FontAtlas* getFontAtlas() const { return m_atlas; }
    // Glyphs drawn (characters without a picture, such as spaces, draw none).
    std::size_t getGlyphQuadCount() const { return m_glyphs.size(); }

    void draw(RenderQueue& queue, const AffineTransform& world) const override;
    std::string describeForDump() const override;

protected:
    Label() = default;

private:
    struct PlacedGlyph {
        int page;
        Rect rect; // design units, in the label's coordinates
        float u0, v0, u1, v1;
    };
    void useAtlas(FontAtlas* atlas);
    void layout();

    FontAtlas* m_atlas = nullptr;
    std::string m_bmFontFile;
    TTFConfig m_ttfConfig;
    bool m_trueType = false;
    std::string m_text;
    TextHAlignment m_alignment = TextHAlignment::LEFT;
    std::vector<PlacedGlyph> m_glyphs;
};

} // namespace engine
