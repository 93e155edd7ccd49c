/*
 * Builds stages from small fixture folders and checks the field that results: tiles, camera,
 * objects, crowd and target, along with the build report and the log. A test chooses its folder
 * first and then calls buildStage, after which the fixture's game, field and batch are there to
 * inspect. Correct stages are compared with geometry worked out from the sprite frame sizes.
 * Damaged ones must name the fault once, keep whatever can still be built, and leave a play that
 * can end.
 */
#include "StageBuildFixture.h"
#include "support/LogCapture.h"

#include "InputLayer.h"
#include "StageData.h"
#include "Utils/GameViewHelper.h"

#include "engine/actions/Follow.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

using StageBuild = StageBuildFixture;

// Counts lines, not occurrences: a line holding the text twice counts once. The match is a plain
// substring, so callers add a closing colon where a longer key could match as well.
std::size_t linesMentioning(const LogCapture& log, const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

// Goes through the field's direct children and picks tiles by tag, in child order. The pointers
// are not owned and last only as long as the field.
std::vector<Node*> tilesOf(const GameLayer* field)
{
    std::vector<Node*> tiles;
    for (Node* child : field->getChildren())
        if (child->getTag() == GameLayer::kTagBackground)
            tiles.push_back(child);
    return tiles;
}

TEST(StageAnchors, NamesAreExactUpperCaseAndAnythingElseIsTheMiddle)
{
    // x runs from left to right and y from bottom to top, so TOP_LEFT is (0, 1). Matching is
    // exact: lower case, a trailing space, an empty name or an unknown word gives the middle (0.5,
    // 0.5).
    const std::pair<const char*, Vec2> cases[] = {
        {"BOTTOM_LEFT", {0, 0}},     {"TOP_LEFT", {0, 1}},        {"BOTTOM_RIGHT", {1, 0}},
        {"TOP_RIGHT", {1, 1}},       {"MIDDLE_RIGHT", {1, 0.5f}}, {"MIDDLE_LEFT", {0, 0.5f}},
        {"MIDDLE_TOP", {0.5f, 1}},   {"MIDDLE_BOTTOM", {0.5f, 0}}, {"bottom_left", {0.5f, 0.5f}},
        {"", {0.5f, 0.5f}},          {"TOP_LEFT ", {0.5f, 0.5f}}, {"CENTER", {0.5f, 0.5f}},
    };
    // The quotes in the message make a trailing space or an empty name visible in a failure.
    for (const auto& [name, anchor] : cases)
        EXPECT_EQ(StageData::anchorPointFor(name), anchor) << '"' << name << '"';
}

TEST_F(StageBuild, TilesLieOnTheGridPointsAndTheInputLayerReportsToTheField)
{
    const Size tile = frameSize("main_back.png");
    struct Case {
        const char* folder;
        int col;
        int row;
        float time;
    };
    for (const Case& c : {Case{"tiles_2x3", 2, 3, 30}, Case{"open_2x2", 2, 2, 45}}) {
        SCOPED_TRACE(c.folder);
        useStageFixture(c.folder);
        buildStage(1);

        std::set<std::pair<float, float>> expected;
        // Both loops include the end value, because tiles are centred on the grid's corner points
        // and not in its cells. A field of 2 by 3 has 3 * 4 = 12 tiles, and one of 2 by 2 has 9.
        for (int y = 0; y <= c.row; ++y)
            for (int x = 0; x <= c.col; ++x)
                expected.insert({tile.width * static_cast<float>(x), tile.height * static_cast<float>(y)});
        std::set<std::pair<float, float>> placed;
        for (Node* node : tilesOf(field)) {
            EXPECT_EQ(frameOf(node), "main_back.png");
            EXPECT_EQ(node->getLocalZOrder(), 1);
            EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f));
            placed.insert({node->getPositionX(), node->getPositionY()});
        }
        // The set merges tiles that lie on the same point, so the count is checked separately to
        // catch duplicates.
        EXPECT_EQ(tilesOf(field).size(), static_cast<std::size_t>((c.col + 1) * (c.row + 1)));
        EXPECT_EQ(placed, expected);
        // The size counts cells, not tiles: half a tile sticks out beyond each edge of the field.
        EXPECT_EQ(field->getContentSize(), Size(tile.width * c.col, tile.height * c.row));
        // One tile's area centred on the origin, which is exactly where the lower-left tile lies.
        EXPECT_EQ(field->getVisibleRect(), Rect(-tile.width / 2, -tile.height / 2, tile.width, tile.height));
        // The time from the stage file has to reach both the field and the game scene's timer.
        EXPECT_FLOAT_EQ(field->getGameTime(), c.time);
        EXPECT_FLOAT_EQ(game->getTimer(), c.time);

        InputLayer* input = field->getInputLayer();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->getLocalZOrder(), 9);
        EXPECT_EQ(input->getTouchDelegate(), field);
        EXPECT_TRUE(input->isTouchEnabled());
    }
}

TEST_F(StageBuild, CameraFollowsItsAnchorWithinTheFieldAndTheStripsAboveAndBelow)
{
    useStageFixture("open_2x2");
    buildStage(1);
    const Size tile = frameSize("main_back.png");
    const float frameHeight = frameSize("main_frame_back.png").height;
    const float ad = GameViewHelper::getAdHeight();
    // The rectangle starts one ad height below the field, so that height is added again to the
    // total. Its top is then at tile.height * 2 + frameHeight, one frame strip above the field.
    const Rect bounds(0, -ad, tile.width * 2, tile.height * 2 + frameHeight + ad);
    EXPECT_EQ(field->getRectCamera(), bounds);

    auto* anchor = dynamic_cast<Sprite*>(field->getChildByTag(GameLayer::kTagCameraAnchor));
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(frameOf(anchor), "main_frame_pause.png");
    EXPECT_EQ(anchor->getLocalZOrder(), 6);
    // The anchor is fully transparent: it is there to be followed, not seen.
    EXPECT_EQ(anchor->getOpacity(), 0);
    // On a field of 2 by 2 cells this point is the centre.
    EXPECT_EQ(anchor->getPosition(), Vec2(tile.width, tile.height));
    // The follow action runs on the field itself, so it is the field that moves to keep the anchor
    // in view.
    auto* follow = dynamic_cast<Follow*>(field->getActionByTag(GameLayer::kFollowActionTag));
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->getFollowedNode(), anchor);
    EXPECT_EQ(follow->getBoundary(), bounds);
    EXPECT_FLOAT_EQ(game->getLoadLayer()->getPercentage(), 100);
}

TEST_F(StageBuild, ObjectsKeepFileOrderAnchorsAndMirroredSolidPartsAndTheStairsComeFirst)
{
    useStageFixture("objects");
    LogCapture log;
    buildStage(1);
    const std::vector<Sprite*> objects = field->getArrayObjectSprite();
    const std::vector<Rect> solids = field->getArrayObjRectBefore();
    // Sprites and solid parts are parallel lists. Both sizes are asserted because the loop below
    // uses one index for both.
    ASSERT_EQ(objects.size(), 4u);
    ASSERT_EQ(solids.size(), 4u);

    struct Expected {
        const char* frame;
        Vec2 position;
        Vec2 anchor;
        bool mirrored;
        float scaleX;
        float scaleY;
    };
    // In file order. The last two numbers are the share of the picture's width and height that is
    // solid: the bench blocks a quarter of its width and half its height. Its two anchor names are
    // not valid ones, so both benches are anchored in the middle.
    const Expected expected[] = {
        {"main_obj_bench.png", {40, 60}, {0.5f, 0.5f}, false, 0.25f, 0.5f}, // "bottom_left"
        {"main_obj_bench.png", {400, 100}, {0.5f, 0.5f}, true, 0.25f, 0.5f}, // ""
        {"main_back_stairs_2.png", {500, 600}, {0.5f, 0}, false, 0.28f, 0.94f},
        {"main_obj_lamp.png", {300, 300}, {1, 1}, false, 1.0f, 0.1f},
    };
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frameOf(objects[i]), expected[i].frame);
        EXPECT_EQ(objects[i]->getPosition(), expected[i].position);
        EXPECT_EQ(objects[i]->getAnchorPoint(), expected[i].anchor);
        EXPECT_EQ(objects[i]->isFlippedX(), expected[i].mirrored);
        // The bounding box already takes the anchor into account, so the solid part can be worked
        // out from it alone. For a mirrored bench 100 wide, the solid part is 25 wide and begins
        // 75 from the left edge.
        const Rect box = objects[i]->getBoundingBox();
        const float width = box.size.width * expected[i].scaleX;
        EXPECT_FLOAT_EQ(solids[i].size.width, width);
        EXPECT_FLOAT_EQ(solids[i].size.height, box.size.height * expected[i].scaleY);
        // The solid part is the foot of the object: it shares the lower edge of the box whatever
        // its height.
        EXPECT_FLOAT_EQ(solids[i].getMinY(), box.getMinY());
        // Unmirrored the solid part is at the left end of the box, mirrored at the right end.
        if (expected[i].mirrored)
            EXPECT_FLOAT_EQ(solids[i].getMinX(), box.getMinX() + (box.size.width - width));
        else
            EXPECT_FLOAT_EQ(solids[i].getMinX(), box.getMinX());
    }

    ASSERT_NE(batch, nullptr);
    const std::vector<Node*>& drawn = batch->getChildren();
    ASSERT_FALSE(drawn.empty());
    // The stairs are third in the file but first in the batch, ahead of the crowd and the other
    // objects.
    EXPECT_EQ(drawn.front(), objects[2]);
    const std::vector<Sprite*> mobs = field->getArrayMob();
    ASSERT_FALSE(mobs.empty());
    const auto firstMob = std::find(drawn.begin(), drawn.end(), mobs.front());
    for (Sprite* object : {objects[0], objects[1], objects[3]})
        EXPECT_GT(std::find(drawn.begin(), drawn.end(), object), firstMob);
    // The batch holds just the objects and the crowd; an extra or a lost sprite would change the
    // sum.
    EXPECT_EQ(drawn.size(), objects.size() + mobs.size());
}

// A stage file or catalogue entry with a missing key, a key of the wrong type or
// a frame that no sheet holds: one line naming the file and the key, and only
// that placement, object kind or mob kind is left out.
TEST_F(StageBuild, BadEntriesAreLeftOutWithOneLineEachAndTheRestIsBuilt)
{
    useStageFixture("bad_entries");
    LogCapture log;
    buildStage(1);
    // A key is a path into the file: section, frame name, index of the placement, then field. The
    // first entry is the posY of the bench's placement 0. Shorter paths condemn a whole object
    // kind.
    const std::pair<const char*, const char*> bad[] = {
        {"stage1.plist", "Object/main_obj_bench.png/0/posY"},
        {"stage1.plist", "Object/main_obj_bench.png/1/flipX"},
        {"stage1.plist", "Object/main_obj_tree.png"},
        {"ObjectInfo.plist", "main_obj_lamp.png"},
        {"ObjectInfo.plist", "main_obj_hedge.png/ScaleY"},
        {"ObjectInfo.plist", "main_mob_2_1.png/RectW"},
        {"stage1.plist", "Object/main_obj_nothing.png"},
    };
    for (const auto& [file, key] : bad) {
        EXPECT_TRUE(hasError(report(), file, key)) << file << ": " << key;
        // The log is checked as well as the report. The closing colon keeps a short key from
        // matching a line about a longer one that starts the same way.
        EXPECT_EQ(linesMentioning(log, std::string(file) + ": " + key + ":"), 1u) << key;
    }
    EXPECT_TRUE(report().playable);

    const std::vector<Sprite*> objects = field->getArrayObjectSprite();
    // Of all the placements in the file just one bench survives, at (300, 40).
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(frameOf(objects[0]), "main_obj_bench.png");
    EXPECT_EQ(objects[0]->getPosition(), Vec2(300, 40));
    // Kind 2 is out of the bag: only kind 1 is dealt, and the stage is played.
    EXPECT_FALSE(report().dealtKinds.empty());
    // The check for an empty list above is needed, as this loop would pass without having looked
    // at anything.
    for (int kind : report().dealtKinds)
        EXPECT_EQ(kind, 1);
    EXPECT_NE(field->getTargetMob(), nullptr);
}

// A frame gone from the sheet: the mob kind it belongs to is left out of the bag
// with one line however often the bag is dealt; without the target's pictures
// the crowd is placed and there is nothing to find.
TEST_F(StageBuild, MissingFramesLeaveOutTheirMobKindOrTheTarget)
{
    useStageFixture("crowd_81");
    // The frame has to go before the build, which looks up the pictures of each mob kind.
    SpriteFrameCache::getInstance().removeSpriteFrameByName("main_mob_3_2.png");
    LogCapture log;
    buildStage(1);
    EXPECT_TRUE(hasError(report(), "main_gameimage_mob.plist", "main_mob_3_2.png"));
    EXPECT_EQ(linesMentioning(log, "main_mob_3_2.png"), 1u);
    // With more than 80 mobs dealt, the absence of kind 3 below is hardly luck, and a warning
    // given per deal would show up as many lines.
    ASSERT_GT(report().dealtKinds.size(), 80u);
    EXPECT_EQ(std::count(report().dealtKinds.begin(), report().dealtKinds.end(), 3), 0);
    EXPECT_NE(field->getTargetMob(), nullptr);

    SpriteFrameCache::getInstance().removeSpriteFrameByName("main_target_1_3.png");
    buildStage(1);
    // A missing target frame is reported against the stage file, whereas the missing mob frame
    // above is reported against its sheet.
    EXPECT_TRUE(hasError(report(), "stage1.plist", "main_target_1_3.png"));
    EXPECT_FALSE(field->getArrayMob().empty());
    // Both target pointers stay null while the crowd is there, so code using the target must allow
    // for null even on a populated field.
    EXPECT_EQ(field->getTargetMob(), nullptr);
    EXPECT_EQ(field->getTargetMobBig(), nullptr);
}

// Settings that are missing, of the wrong type or out of range leave a stage
// with nothing to find and no time: the play ends as a time-up, and the loading
// layer still gets its 5 and 100.
TEST_F(StageBuild, BrokenSettingsGiveAFieldWithNothingToFindAndNoTime)
{
    struct Case {
        const char* folder;
        const char* key;
        int tiles;
    };
    // A broken Col or Row still leaves a background, of 6 tiles, and a missing Mob key leaves the
    // tile count at 9.
    const Case cases[] = {{"no_mob_key", "Setting/Mob", 9}, {"col_text", "Setting/Col", 6}, {"row_zero", "Setting/Row", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        useStageFixture(c.folder);
        LogCapture log;
        buildStage(1);
        EXPECT_TRUE(hasError(report(), "stage1.plist", c.key));
        EXPECT_EQ(linesMentioning(log, std::string("stage1.plist: ") + c.key + ":"), 1u);
        EXPECT_FALSE(report().playable);
        EXPECT_FLOAT_EQ(field->getGameTime(), 0);
        EXPECT_FLOAT_EQ(game->getTimer(), 0);
        // Loading goes straight from 5 to 100. The final 100 matters even for a broken stage,
        // since the loading layer is expected to be complete.
        EXPECT_EQ(report().progress, (std::vector<float>{5, 100}));
        EXPECT_FLOAT_EQ(game->getLoadLayer()->getPercentage(), 100);
        EXPECT_EQ(tilesOf(field).size(), static_cast<std::size_t>(c.tiles));
        EXPECT_EQ(batch, nullptr);
        EXPECT_EQ(field->getTargetMob(), nullptr);
        // The camera anchor is made even though there is no batch and no target.
        EXPECT_NE(field->getChildByTag(GameLayer::kTagCameraAnchor), nullptr);
        EXPECT_EQ(drawsTaken(), 0u);
    }
}

TEST_F(StageBuild, UnreadableFilesGiveOneLineAndAPlayThatEndsAsATimeUp)
{
    struct Case {
        const char* folder; // null: the game's own files
        int stage;
        const char* file;
    };
    // One row has an unreadable stage file, the other an unreadable catalogue; both must lead to
    // the same harmless end.
    const Case cases[] = {{nullptr, 11, "stage11.plist"}, {"bad_catalogue", 1, "ObjectInfo.plist"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.folder)
            useStageFixture(c.folder);
        else
            useGameFiles();
        LogCapture log;
        buildStage(c.stage);
        EXPECT_TRUE(hasError(report(), c.file, ""));
        // The search is for the file name alone, so any second line about that file fails,
        // whatever it says.
        EXPECT_EQ(linesMentioning(log, c.file), 1u);
        EXPECT_FALSE(report().playable);
        EXPECT_FLOAT_EQ(game->getTimer(), 0);
        EXPECT_EQ(report().progress, (std::vector<float>{5, 100}));
        EXPECT_EQ(field->getTargetMob(), nullptr);

        // The timer stands at 0, so starting the play and letting three seconds pass must bring it
        // to its end: over, but not cleared.
        field->gameStart();
        runner->advance(3.0);
        EXPECT_TRUE(game->getIsGameOver());
        EXPECT_FALSE(game->getIsGameClear());
    }
}

// Without a game scene, or without its loading layer, there is nothing to report
// to: the build stops after setting the timer and the field is only its background.
TEST_F(StageBuild, WithoutALoadingLayerOnlyTheTimerIsSet)
{
    useStageFixture("open_2x2");
    // This test does not go through buildStage, so it sets the current stage itself before
    // creating the layer.
    PrivateUserDefault::setCurrentStage(1);
    GameLayer* alone = GameLayer::create();
    ASSERT_NE(alone, nullptr);
    // The layer is put into a plain scene, so it has no game scene above it to report to.
    scene->addChild(alone);
    runner->step();
    EXPECT_FALSE(alone->getBuildReport().built);
    EXPECT_EQ(alone->getChildByTag(GameLayer::kTagBatch), nullptr);
    EXPECT_EQ(alone->getChildByTag(GameLayer::kTagCameraAnchor), nullptr);

    game = GameScene::createWithGameMode(GameMode::Normal, 1);
    // The loading layer is removed before the scene runs, so the build never sees it.
    game->removeChildByTag(GameScene::kTagLoadLayer);
    Director::getInstance()->replaceScene(game);
    runner->step();
    // The fixture's pointers are set by hand here, since buildStage did not fill them for this
    // scene.
    field = game->getGameLayer();
    // The 45 comes from the stage file, which shows that the settings were read before the build
    // stopped.
    EXPECT_FLOAT_EQ(game->getTimer(), 45);
    EXPECT_FALSE(report().built);
    EXPECT_EQ(field->getChildByTag(GameLayer::kTagBatch), nullptr);
    EXPECT_EQ(tilesOf(field).size(), 9u);
}

} // namespace
