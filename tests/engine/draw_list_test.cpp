/*
 * Builds small scenes from nodes, walks them into a draw list and checks which quads and commands
 * come out. The fixture loads the sprite sheet's frames first, since the sprites are made by frame
 * name; each test then adds nodes to the scene and calls draw(), which starts the list afresh. The
 * list is not finished here, so the quads are seen as the nodes emit them, with nothing clipped,
 * trimmed or left out by the fill step.
 */
#include "SpriteDataFixture.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer.h"
#include "engine/sprites.h"

using namespace engine;

class DrawListTest : public SpriteDataTest {
protected:
    void SetUp() override
    {
        SpriteDataTest::SetUp();
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist"));
    }
    // The result is the fixture's own list, so a reference to one of its quads is good only until
    // the next draw(). Clearing first keeps the quads of an earlier walk out of the counts.
    const DrawList& draw()
    {
        list.clear();
        drawScene(*scene, list);
        return list;
    }
    DrawList list;
};

TEST_F(DrawListTest, ABatchNodeIsOneCallAndNeighboursOfOneTextureMerge)
{
    SpriteBatchNode* batch = SpriteBatchNode::create("sheet.png", 2000);
    for (int i = 0; i < 2000; ++i)
        batch->addChild(Sprite::createWithSpriteFrameName(i % 2 ? "mob.png" : "small.png"), 2, 2);
    scene->addChild(batch, 1);
    EXPECT_EQ(draw().getCommands().size(), 1u);
    EXPECT_EQ(list.getQuadCount(), 2000u);

    scene->addChild(Sprite::createWithSpriteFrameName("mob.png"), 2); // same texture: merges
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 128), 10, 10), 3);
    scene->addChild(Sprite::createWithSpriteFrameName("mob.png"), 4);
    // The batch and the sprite after it share one command and the colour layer takes the second.
    // The last sprite needs a third: its texture is the same, but the layer lies between, and
    // joining them would change what covers what.
    EXPECT_EQ(draw().getCommands().size(), 3u);
}

TEST_F(DrawListTest, ABatchNodesHiddenChildrenTakeNoQuadsAndAllHiddenNoCall)
{
    // A sprite of another texture before the batch: the batch's room merges with nothing.
    scene->addChild(Sprite::create("render/white.png"), 0);
    SpriteBatchNode* batch = SpriteBatchNode::create("sheet.png", 6);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 6; ++i) {
        sprites.push_back(Sprite::createWithSpriteFrameName("mob.png"));
        sprites.back()->setPosition(static_cast<float>(10 * i), 0);
        batch->addChild(sprites.back());
    }
    scene->addChild(batch, 1);
    sprites[1]->setVisible(false);
    sprites[4]->setVisible(false);
    ASSERT_EQ(draw().getCommands().size(), 2u);
    EXPECT_EQ(list.getCommands()[1].quadCount, 4u);
    EXPECT_EQ(list.getQuadCount(), 5u);
    // Sprites 1 and 4 are hidden, so those at 0, 20, 30 and 50 remain, closed up without gaps and
    // in order. Half the width is taken off because a sprite is placed by its centre.
    const float lefts[] = {0, 20, 30, 50};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(list.getQuads()[1 + i].corners[0].x, lefts[i] - sprites[0]->getContentSize().width / 2) << i;

    for (Sprite* sprite : sprites)
        sprite->setVisible(false);
    // A batch with nothing to show must not leave an empty command behind; only the white sprite's
    // is left.
    ASSERT_EQ(draw().getCommands().size(), 1u);
    EXPECT_EQ(list.getQuadCount(), 1u);
}

TEST_F(DrawListTest, SpriteQuadLandsAtItsBoxWithMirroredAndPremultipliedCorners)
{
    Sprite* mob = Sprite::createWithSpriteFrameName("mob.png");
    // Anchored at its lower left corner, the sprite's box begins exactly at its position.
    mob->setAnchorPoint(Vec2(0, 0));
    mob->setPosition(10, 20);
    mob->setOpacity(128);
    scene->addChild(mob);
    const Quad& plain = draw().getQuads()[0];
    EXPECT_EQ(Vec2(plain.corners[0].x, plain.corners[0].y), Vec2(10, 20));
    EXPECT_EQ(Vec2(plain.corners[3].x, plain.corners[3].y), Vec2(50, 100));
    EXPECT_EQ(plain.corners[0].color, Color4B(128, 128, 128, 128));
    // The frame is the left 80 of 128 pixels, the bottom of the picture at v = 1.
    EXPECT_FLOAT_EQ(plain.corners[0].u, 0);
    EXPECT_FLOAT_EQ(plain.corners[1].u, 80.0f / 128);
    EXPECT_FLOAT_EQ(plain.corners[0].v, 1);

    mob->setFlippedX(true);
    const Quad& mirrored = draw().getQuads()[0];
    EXPECT_FLOAT_EQ(mirrored.corners[0].u, 80.0f / 128);
    // Mirroring exchanges the texture coordinates only; the corners stay where they were.
    EXPECT_EQ(Vec2(mirrored.corners[0].x, mirrored.corners[0].y), Vec2(10, 20));
}

TEST_F(DrawListTest, MirroringATrimmedFrameMirrorsItsPlaceInTheOriginalSize)
{
    // trimmed.png: 10 x 30 units of picture in a 50 x 50 original, 20 left of and 10 above the centre.
    struct Case {
        bool flipX, flipY;
        Rect expected;
    };
    // Unmirrored, the picture lies at (0, 20) in its 50 x 50 original. Mirroring across moves it
    // to 50 - 0 - 10 = 40, mirroring up and down to 50 - 20 - 30 = 0.
    const Case cases[] = {
        {false, false, Rect(0, 20, 10, 30)},
        {true, false, Rect(40, 20, 10, 30)},
        {false, true, Rect(0, 0, 10, 30)},
        {true, true, Rect(40, 0, 10, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        scene->removeAllChildren();
        Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        scene->addChild(sprite);
        const Quad& quad = draw().getQuads()[0];
        EXPECT_EQ(Vec2(quad.corners[0].x, quad.corners[0].y), c.expected.origin);
        EXPECT_EQ(Vec2(quad.corners[3].x, quad.corners[3].y),
                  c.expected.origin + Vec2(c.expected.size.width, c.expected.size.height));
    }
}

TEST_F(DrawListTest, HiddenNodesAndTheirChildrenDrawNothing)
{
    Node* parent = Node::create();
    parent->addChild(Sprite::createWithSpriteFrameName("mob.png"));
    // Only the parent is hidden; the child's own flag stays on, so the walk has to stop at the
    // parent.
    parent->setVisible(false);
    scene->addChild(parent);
    EXPECT_EQ(draw().getQuadCount(), 0u);
}
