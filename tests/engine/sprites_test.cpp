/*
 * Exercises sprites, the frame cache, the texture cache and batch nodes together, starting from
 * sheet and image files. Tests load a sheet into SpriteFrameCache or name an image file, create a
 * Sprite from it and read back its size, box or texture. The caches are singletons, so what one
 * step loads stays visible to the next step of the same test. Failures return nullptr or false and
 * also log, so the tests count captured log lines and clear them between steps.
 */
#include "SpriteDataFixture.h"
#include "support/LogCapture.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites.h"

#include <string>
#include <vector>

using namespace engine;

class SpritesTest : public SpriteDataTest {
protected:
    LogCapture log;
    // Refers to the capture's own lines, so errors.clear() empties the capture itself. log has to
    // be declared first, because members are initialised in declaration order.
    std::vector<std::string>& errors = log.lines;
};

TEST_F(SpritesTest, SheetFramesGiveSpritesTheirSizeInDesignUnits)
{
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist"));
    Sprite* mob = Sprite::createWithSpriteFrameName("mob.png");
    ASSERT_NE(mob, nullptr);
    EXPECT_EQ(mob->getContentSize(), Size(40, 80));
    EXPECT_EQ(mob->getSpriteFrame()->getName(), "mob.png");
    mob->setAnchorPoint(Vec2(0.5f, 0));
    mob->setPosition(100, 10);
    mob->setFlippedX(true);
    // The anchor is half the width and none of the height: x = 100 - 0.5 * 40 = 80, y = 10 - 0 *
    // 80 = 10. Flipping must not move the box.
    EXPECT_EQ(mob->getBoundingBox(), Rect(80, 10, 40, 80));

    mob->setSpriteFrame("small.png");
    EXPECT_EQ(mob->getContentSize(), Size(10, 20));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SpritesTest, LoadingASheetTwiceChangesNothingAndRemovalUnloadsItsFrames)
{
    auto& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheet.plist"));
    SpriteFrame* first = cache.getSpriteFrameByName("mob.png");
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheet.plist"));
    // The same pointer shows that the second load kept the existing frame and did not build a new
    // one.
    EXPECT_EQ(cache.getSpriteFrameByName("mob.png"), first);
    cache.removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(cache.findSpriteFrame("mob.png"), nullptr);
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("sheet.plist"));

    // same_names.plist has a "mob.png" of its own: unloading the first sheet leaves it.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheet.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("same_names.plist"));
    // Taken once both sheets are loaded. Removal has to go by the sheet a frame belongs to, not by
    // its name alone, or this frame would vanish with the first sheet.
    SpriteFrame* later = cache.findSpriteFrame("mob.png");
    cache.removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(cache.findSpriteFrame("mob.png"), later);
    EXPECT_EQ(cache.findSpriteFrame("small.png"), nullptr);
}

TEST_F(SpritesTest, BadDataGivesOneErrorLineNamingFileAndKey)
{
    struct Case {
        std::string sheet;
        std::vector<std::string> mustName;
    };
    const Case cases[] = {
        {"missing_texture.plist", {"missing_texture.plist", "nowhere.png"}},
        {"broken.plist", {"broken.plist"}},
        {"no_such_sheet.plist", {"no_such_sheet.plist"}},
    };
    for (const Case& c : cases) {
        errors.clear();
        EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(c.sheet)) << c.sheet;
        // Fatal on purpose: the checks below index errors[0], which an empty list does not have.
        ASSERT_EQ(errors.size(), 1u) << c.sheet;
        for (const std::string& word : c.mustName)
            EXPECT_NE(errors[0].find(word), std::string::npos) << errors[0];
    }
    EXPECT_EQ(SpriteFrameCache::getInstance().findSpriteFrame("ghost.png"), nullptr);

    errors.clear();
    // One bad entry does not fail the whole sheet: the load still returns true, and the single
    // line spells the key path down to the bad field.
    EXPECT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("bad_frame.plist"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("frames/good.png/frame"), std::string::npos) << errors[0];

    errors.clear();
    EXPECT_EQ(Sprite::createWithSpriteFrameName("absent.png"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("absent.png"), std::string::npos);

    errors.clear();
    EXPECT_EQ(Sprite::create("not_a_png.png"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not_a_png.png"), std::string::npos);
}

TEST_F(SpritesTest, ImageFileSpritesAndTheTextureCacheShareTextures)
{
    Sprite* a = Sprite::create("other.png");
    Sprite* b = Sprite::create("other.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getContentSize(), Size(8, 8));
    // Two sprites from one file add one texture, not two.
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 1u);
}

TEST_F(SpritesTest, BatchNodeTakesOnlySpritesOfItsTexture)
{
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist"));
    SpriteBatchNode* batch = SpriteBatchNode::create("sheet.png", 29);
    ASSERT_NE(batch, nullptr);
    batch->addChild(Sprite::createWithSpriteFrameName("mob.png"), 2, 2);
    // This sprite's texture is other.png while the batch was made for sheet.png, so it is turned
    // away with one error line and the child count stays at 1.
    batch->addChild(Sprite::create("other.png"), 2, 2);
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_EQ(errors.size(), 1u);
}
