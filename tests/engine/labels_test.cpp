/*
 * Builds labels from a bitmap font and from a TrueType font, draws them headless and checks their
 * measured size, their quads and the lines they log. The fixture diverts the engine's log into
 * `errors`, so a test proves success by an empty vector and a failure by exactly one line.
 * Geometry checks go through one shared draw list: draw() refills it and expectQuadsInside() reads
 * it, so a label that has changed must be drawn again before it is checked.
 */
#include "EngineFixture.h"

#include "engine/backends/headless/SceneDump.h"
#include "engine/base/Log.h"
#include "engine/labels.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer.h"
#include "engine/sprites/Texture2D.h"

#include <string>
#include <vector>

using namespace engine;

class LabelsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_TEST_DATA_DIR);
        // FileUtils is a shared instance, so search paths set by another test could otherwise
        // still apply here.
        FileUtils::getInstance().setSearchPaths({});
        Director::getInstance()->setContentScaleFactor(2);
        // The sink captures this fixture, so the one it replaces is kept and put back in
        // TearDown().
        previousSink = setLogSink([this](const std::string& line) { errors.push_back(line); });
    }
    void TearDown() override
    {
        setLogSink(previousSink);
        // The cache is shared between tests; emptying it makes the next test load its fonts
        // itself.
        FontAtlasCache::getInstance().removeAllAtlases();
        EngineTest::TearDown();
    }
    // Returns a reference to the fixture's own list, so the next call overwrites quads a test
    // still refers to.
    const DrawList& draw()
    {
        list.clear();
        drawScene(*scene, list);
        return list;
    }
    // Every corner of every quad lies inside the label's bounding box (the scene is its parent).
    void expectQuadsInside(const Label& label)
    {
        const Rect box = label.getBoundingBox();
        // Absorbs float rounding: a left edge at 94.5 accepts a corner computed as 94.4995.
        const float slack = 1e-3f;
        // An empty list passes without a check, so callers also test the number of quads or
        // commands.
        for (std::size_t q = 0; q < list.getQuadCount(); ++q)
            for (const Vertex& corner : list.getQuads()[q].corners) {
                EXPECT_GE(corner.x, box.getMinX() - slack) << label.getString();
                EXPECT_LE(corner.x, box.getMaxX() + slack) << label.getString();
                EXPECT_GE(corner.y, box.getMinY() - slack) << label.getString();
                EXPECT_LE(corner.y, box.getMaxY() + slack) << label.getString();
            }
    }
    std::vector<std::string> errors;
    LogSink previousSink;
    DrawList list;
};

// tiny.fnt (see fixtures/fonts/make_tiny_font.py): line height 20 px; 'a' 10 × 12 at
// (1, 4) advancing 12, 'b' 10 × 16 advancing 12 with kerning a→b −2, 'W' 20 × 16 at
// x offset −2 advancing 18. At a content scale factor of 2 a pixel is half a unit.
TEST_F(LabelsTest, ABitmapLabelIsAsBigAsItsGlyphsAndDrawsThemInsideItsBox)
{
    struct Case {
        std::string text;
        TextHAlignment alignment;
        Size size;
        float firstQuadLeft; // x of the first glyph's left edge, units from the label's left
    };
    // Sizes are pixels halved. "ab" is 12 − 2 + 12 = 22 px, so 11 units, and 'a' starts 1 px in,
    // at 0.5. 'W' covers −2 to 18, so its box is 20 px and begins at the ink. Under "ab" the 'W'
    // line has 2 px to spare: 0 on the left, 1 px (0.5) centred, 2 px (1) on the right. An empty
    // text keeps the height of one line.
    const Case cases[] = {
        {"ab", TextHAlignment::LEFT, Size(11, 10), 0.5f},
        {"W", TextHAlignment::LEFT, Size(10, 10), 0},
        {"W\nab", TextHAlignment::LEFT, Size(11, 20), 0},
        {"W\nab", TextHAlignment::CENTER, Size(11, 20), 0.5f},
        {"W\nab", TextHAlignment::RIGHT, Size(11, 20), 1},
        {"a b", TextHAlignment::LEFT, Size(15, 10), 0.5f},
        {"", TextHAlignment::LEFT, Size(0, 10), 0},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithBMFont("fonts/tiny.fnt", c.text, c.alignment);
        ASSERT_NE(label, nullptr);
        // With the middle anchor the box of "ab" runs from 94.5 to 105.5 and from 45 to 55, so the
        // label's transform is tested too.
        label->setPosition(100, 50);
        // The previous case's label has to go, or its quads would be counted with this one's.
        scene->removeAllChildren();
        scene->addChild(label);
        EXPECT_EQ(label->getContentSize(), c.size) << c.text;
        EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
        draw();
        expectQuadsInside(*label);
        if (c.text.empty()) {
            EXPECT_EQ(list.getQuadCount(), 0u);
            continue;
        }
        // The glyphs share one page, so they go out in one command; the assertion also guards the
        // indexing below.
        ASSERT_EQ(list.getCommands().size(), 1u) << c.text;
        EXPECT_EQ(list.getCommands()[0].texture, label->getFontAtlas()->getPage(0));
        EXPECT_FLOAT_EQ(list.getQuads()[0].corners[0].x - label->getBoundingBox().getMinX(), c.firstQuadLeft) << c.text;
    }
    EXPECT_TRUE(errors.empty());
}

// Corner 0 is the lower left and corner 3 the upper right. The glyph is 16 px high at the top of a
// 20 px line, so it spans 4 to 20 px, which is 2 to 10 units.
TEST_F(LabelsTest, AGlyphQuadShowsItsRectangleOfThePageInTheLabelsColour)
{
    Label* label = Label::createWithBMFont("fonts/tiny.fnt", "b");
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2(0, 0));
    label->setColor(Color3B::BLACK);
    label->setOpacity(128);
    scene->addChild(label);
    ASSERT_EQ(draw().getQuadCount(), 1u);
    const Quad& quad = list.getQuads()[0];
    // 'b' is 10 × 16 px at (12, 0) of the 64 × 32 page, its top on the line's top.
    EXPECT_FLOAT_EQ(quad.corners[0].x, 0);
    EXPECT_FLOAT_EQ(quad.corners[0].y, 2);
    EXPECT_FLOAT_EQ(quad.corners[3].x, 5);
    EXPECT_FLOAT_EQ(quad.corners[3].y, 10);
    EXPECT_FLOAT_EQ(quad.corners[0].u, 12.0f / 64);
    EXPECT_FLOAT_EQ(quad.corners[3].u, 22.0f / 64);
    // v runs down the page, so the glyph's bottom edge is at 16 / 32 and its top at 0.
    EXPECT_FLOAT_EQ(quad.corners[0].v, 0.5f);
    EXPECT_FLOAT_EQ(quad.corners[3].v, 0);
    EXPECT_EQ(quad.corners[0].color, Color4B(0, 0, 0, 128));
}

TEST_F(LabelsTest, SetStringRelaysAndMissingGlyphsAreSkippedWithOneLine)
{
    Label* label = Label::createWithBMFont("fonts/tiny.fnt", "a");
    ASSERT_NE(label, nullptr);
    // The last two bytes are the UTF-8 form of U+00E9. Neither it nor 'z' has a glyph, which
    // leaves a, b and b: three quads, with both absentees named in a single line.
    label->setString("abzb\xC3\xA9");
    EXPECT_EQ(label->getString(), "abzb\xC3\xA9");
    EXPECT_EQ(label->getGlyphQuadCount(), 3u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("tiny.fnt"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'z'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("U+00E9"), std::string::npos) << errors[0];
}

TEST_F(LabelsTest, ABrokenOrMissingFontGivesNullAndOneLineNamingFileAndLine)
{
    struct Case {
        std::string file;
        std::vector<std::string> mustName;
    };
    const Case cases[] = {
        {"fonts/broken_char.fnt", {"broken_char.fnt", "line 4"}},
        {"fonts/missing_page.fnt", {"missing_page.fnt", "line 2", "nowhere.png"}},
        {"fonts/no_such_font.fnt", {"no_such_font.fnt"}},
        {"fonts/tiny.png", {"tiny.png"}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count of one below belongs to this file alone.
        errors.clear();
        EXPECT_EQ(Label::createWithBMFont(c.file, "ab"), nullptr) << c.file;
        ASSERT_EQ(errors.size(), 1u) << c.file;
        for (const std::string& word : c.mustName)
            EXPECT_NE(errors[0].find(word), std::string::npos) << errors[0];
    }
}

TEST_F(LabelsTest, TheSceneDumpShowsTheText)
{
    Label* label = Label::createWithBMFont("fonts/tiny.fnt", formatString("ab %d", 12), TextHAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    label->setTag(11);
    scene->addChild(label);
    scene->addChild(Label::createWithBMFont("fonts/tiny.fnt", "say \"a\"\n"));
    const std::string dump = dumpSceneTree(*scene);
    EXPECT_NE(dump.find("\"text\": \"ab 12\""), std::string::npos) << dump;
    // Quotes and line breaks must appear escaped, as a backslash and a letter, which keeps a
    // node's text on one line of the dump.
    EXPECT_NE(dump.find("\"text\": \"say \\\"a\\\"\\n\""), std::string::npos) << dump;
}

TEST_F(LabelsTest, ATrueTypeLabelIsMeasuredHeadlessAndItsConfigurationCanBeResized)
{
    TTFConfig config("fonts/DejaVuSans.ttf", 12);
    Label* label = Label::createWithTTF(config, "Shy glimpse");
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    label->setPosition(160, 240);
    // Copied, because the resize below changes what the label reports. The limits are loose since
    // exact metrics depend on rasterising: at most 12 units for each of 11 characters, and less
    // than one and a half font sizes in height.
    const Size small = label->getContentSize();
    EXPECT_GT(small.width, 40);
    EXPECT_LT(small.width, 12 * 11);
    EXPECT_GE(small.height, 12);
    EXPECT_LT(small.height, 18);
    EXPECT_EQ(label->getGlyphQuadCount(), 10u); // the space draws nothing
    draw();
    expectQuadsInside(*label);
    ASSERT_EQ(list.getCommands().size(), 1u);
    const Texture2D* page = list.getCommands()[0].texture;
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->getPixels().empty());

    // What the game does to change a TrueType label's size: copy, set an int size, give it back.
    TTFConfig resized = label->getTTFConfig();
    // The cast cuts 17.9 down to 17, so the width should grow by about 17 / 12 = 1.42.
    resized.fontSize = static_cast<int>(17.9f);
    ASSERT_TRUE(label->setTTFConfig(resized));
    EXPECT_EQ(label->getTTFConfig().fontSize, 17);
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/DejaVuSans.ttf");
    const Size large = label->getContentSize();
    EXPECT_NEAR(large.width / small.width, 17.0f / 12, 0.1f);
    EXPECT_GT(large.height, small.height);
    // The list still holds the quads of the smaller text until this call.
    draw();
    expectQuadsInside(*label);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LabelsTest, TrueTypeGlyphsTheFontLacksAreSkippedAndABadFontLeavesTheLabelAsItWas)
{
    Label* label = Label::createWithTTF("A", "fonts/DejaVuSans.ttf", 10);
    ASSERT_NE(label, nullptr);
    const Size before = label->getContentSize();
    label->setString("A\xE6\x97\xA5\xE6\x9C\xAC"); // A and two kanji DejaVu Sans does not have
    EXPECT_EQ(label->getGlyphQuadCount(), 1u);
    // Skipped glyphs add no advance either, so the label measures the same as "A" alone.
    EXPECT_EQ(label->getContentSize(), before);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("U+65E5"), std::string::npos) << errors[0];

    errors.clear();
    // A failed change returns false and keeps the old configuration, so the label stays usable.
    EXPECT_FALSE(label->setTTFConfig(TTFConfig("fonts/no_such.ttf", 20)));
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/DejaVuSans.ttf");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no_such.ttf"), std::string::npos) << errors[0];
    EXPECT_EQ(Label::createWithTTF("A", "fonts/tiny.fnt", 10), nullptr);

    // A fixed glyph set holds only its characters.
    errors.clear();
    // The font itself has an 'a', but the set holds digits, so "42a" gives two quads and one line
    // about the third character.
    Label* digits = Label::createWithTTF(TTFConfig("fonts/DejaVuSans.ttf", 10, GlyphCollection::CUSTOM, "0123456789"), "42a");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getGlyphQuadCount(), 2u);
    EXPECT_EQ(errors.size(), 1u);
}
