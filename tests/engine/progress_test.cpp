/*
 * Checks how a progress timer crops its sprite: which part of the quad it draws, with which
 * texture coordinates and in which colour. The fixture loads the sheet, builds a horizontal bar
 * and puts it in the scene; a test then changes the bar and calls draw(), which walks the scene
 * into the shared draw list. The assertions read corner 0 of the quad as bottom left and corner 3
 * as top right.
 */
#include "SpriteDataFixture.h"

#include "engine/platform/FileUtils.h"
#include "engine/progress.h"
#include "engine/renderer.h"
#include "engine/sprites.h"

using namespace engine;

class ProgressTest : public SpriteDataTest {
protected:
    void SetUp() override
    {
        SpriteDataTest::SetUp();
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist"));
        // mob.png: 80 x 160 pixels at the left of a 128-pixel-wide sheet, 40 x 80 units.
        bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("mob.png"));
        ASSERT_NE(bar, nullptr);
        bar->setMidpoint(Vec2(0, 0));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPosition(100, 200);
        scene->addChild(bar);
    }
    // The list is a member and is emptied first, so a count covers one drawing; a quad taken from
    // it must not be used after the next call.
    const DrawList& draw()
    {
        list.clear();
        drawScene(*scene, list);
        return list;
    }
    DrawList list;
    ProgressTimer* bar = nullptr;
};

TEST_F(ProgressTest, TakesTheSpritesSizeAndIsAnchoredInTheMiddle)
{
    EXPECT_EQ(bar->getContentSize(), Size(40, 80));
    // Centre (100, 200) less half of 40 x 80 puts the lower left corner at (80, 160).
    EXPECT_EQ(bar->getBoundingBox(), Rect(80, 160, 40, 80));
    EXPECT_NE(bar->getSprite(), nullptr);
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressTest, ABarFromTheLeftShowsThatFractionOfTheSpriteAtFullHeight)
{
    struct Case {
        float percentage;
        float right; // x of the quad's right edge, design units
        float uRight;
    };
    // At 25 percent the right edge is 80 + 40 * 0.25 = 90, and u is 0.25 of 80 / 128 = 0.625, so
    // 0.15625.
    const Case cases[] = {{50, 100, 0.3125f}, {100, 120, 0.625f}, {25, 90, 0.15625f}};
    for (const Case& c : cases) {
        bar->setPercentage(c.percentage);
        ASSERT_EQ(draw().getQuadCount(), 1u) << c.percentage;
        const Quad& quad = list.getQuads()[0];
        EXPECT_FLOAT_EQ(quad.corners[0].x, 80) << c.percentage;
        EXPECT_FLOAT_EQ(quad.corners[0].u, 0) << c.percentage;
        EXPECT_FLOAT_EQ(quad.corners[3].x, c.right) << c.percentage;
        EXPECT_FLOAT_EQ(quad.corners[3].u, c.uRight) << c.percentage;
        EXPECT_FLOAT_EQ(quad.corners[0].y, 160) << c.percentage;
        EXPECT_FLOAT_EQ(quad.corners[3].y, 240) << c.percentage;
        EXPECT_FLOAT_EQ(quad.corners[0].v, 1) << c.percentage;
        EXPECT_FLOAT_EQ(quad.corners[3].v, 0) << c.percentage;
        EXPECT_EQ(list.getCommands()[0].texture, bar->getSprite()->getTexture());
    }
}

TEST_F(ProgressTest, NothingIsDrawnAtZeroAndTheValueStaysWithinRange)
{
    bar->setPercentage(0);
    EXPECT_EQ(draw().getQuadCount(), 0u);
    bar->setPercentage(37.5f);
    EXPECT_EQ(bar->getPercentage(), 37.5f);
    bar->setPercentage(250);
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-5);
    EXPECT_EQ(bar->getPercentage(), 0);
}

TEST_F(ProgressTest, AMidpointInTheCentreGrowsBothWaysAndFadesWithTheTimer)
{
    bar->setMidpoint(Vec2(0.5f, 0.5f));
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setPercentage(50);
    bar->setOpacity(128);
    ASSERT_EQ(draw().getQuadCount(), 1u);
    const Quad& quad = list.getQuads()[0];
    // Change now runs along y: x keeps its full 40 units, while half of the height of 80 stays, 20
    // either side of y 200, and v loses a quarter at each end.
    EXPECT_FLOAT_EQ(quad.corners[0].x, 80);
    EXPECT_FLOAT_EQ(quad.corners[3].x, 120);
    EXPECT_FLOAT_EQ(quad.corners[0].y, 180);
    EXPECT_FLOAT_EQ(quad.corners[3].y, 220);
    EXPECT_FLOAT_EQ(quad.corners[0].v, 0.75f);
    EXPECT_FLOAT_EQ(quad.corners[3].v, 0.25f);
    EXPECT_EQ(quad.corners[0].color, Color4B(128, 128, 128, 128));
}
