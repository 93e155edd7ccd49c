#include "StageBuildFixture.h"
#include "support/LogCapture.h"

#include "engine/data/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using Fate = StageBuildReport::FrontMobFate;

namespace {

using Crowd = StageBuildFixture;

// With the game's catalogue every deal draws from a bag of more than one kind:
// per mob the kind, the horizontal and the vertical place, the start delay.
constexpr std::size_t kDrawsPerMob = 4;
// With a fixture catalogue of one mob kind, the kind takes no draw.
constexpr std::size_t kDrawsPerMobOfOneKind = 3;

// The crowd keeps off the field's left and right edges by this much, and off its top.
constexpr float kSideMargin = 2.5f;
constexpr float kTopMargin = 5;

// The field a stage file of the fixture asks for: its width in tiles ("Col") and
// height ("Row"), less the strip at the top where a sample's head would leave it.
Size crowdAreaOf(const std::string& stageFile, const Size& tile, const Size& sample)
{
    const ValueMap stage = FileUtils::getInstance().getValueMapFromFile(stageFile);
    const ValueMap& setting = stage.at("Setting").asValueMap();
    return Size(tile.width * setting.at("Col").asFloat(),
                tile.height * setting.at("Row").asFloat() - sample.height * 0.8f);
}

// The cell at `column` and `row` (0 at the top) of an open grid over `area`: the
// cells of the outer columns and of the top row stand back from the field's edges.
Rect openCell(int column, int row, int columns, int rows, const Size& area)
{
    const float width = area.width / static_cast<float>(columns);
    const float height = area.height / static_cast<float>(rows);
    float left = width * static_cast<float>(column);
    float right = left + width;
    float top = area.height - height * static_cast<float>(row);
    const float bottom = top - height;
    if (column == 0)
        left += kSideMargin;
    if (column == columns - 1)
        right -= kSideMargin;
    if (row == 0)
        top -= kTopMargin;
    return Rect(left, bottom, right - left, top - bottom);
}

// The lowest thousandth of the horizontal range, in double as the formula says.
int lowestAcross(float cellWidth, float sampleWidth)
{
    if (cellWidth < sampleWidth)
        return 350;
    return static_cast<int>(std::floor(static_cast<double>(sampleWidth) * 0.5 / cellWidth * 1000.0));
}

Rect hitOf(const Rect& box, const ValueMap& entry)
{
    return Rect(box.getMinX() + box.size.width * entry.at("RectX").asFloat(),
                box.getMinY() + box.size.height * entry.at("RectY").asFloat(),
                box.size.width * entry.at("RectW").asFloat(), box.size.height * entry.at("RectH").asFloat());
}

TEST(CrowdGrid, CellsHoldTheWishedMobsInTheSampleProportions)
{
    struct Case {
        Size tile;
        int col, row, mobs;
        Size sample;
        int columns, rows;
        float cellWidth, cellHeight;
    };
    const Case cases[] = {
        // 640 x 896 for 30 mobs: cells of about 138 both ways.
        {{320, 480}, 2, 2, 30, {40, 80}, 5, 7, 128, 128},
        // 320 x 896 for 16: about 134.
        {{320, 480}, 1, 2, 16, {40, 80}, 3, 7, 320.0f / 3, 128},
        // A square sample makes cells twice as wide as high, over 640 x 928.
        {{320, 480}, 2, 2, 30, {40, 40}, 4, 10, 160, 92.8f},
        // 320 x 416 for one mob: one cell would be too high.
        {{320, 480}, 1, 1, 1, {40, 80}, 1, 2, 320, 208},
        // Nothing to measure with, or nothing wished: no cells.
        {{320, 480}, 2, 2, 30, {0, 0}, 0, 0, 0, 0},
        {{320, 480}, 2, 2, 0, {40, 80}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CrowdPlacement::Grid grid = CrowdPlacement::sizeGrid(c.tile, c.col, c.row, c.mobs, c.sample);
        SCOPED_TRACE(testing::Message() << c.col << "x" << c.row << " tiles, " << c.mobs << " mobs");
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_FLOAT_EQ(grid.cellWidth, c.cellWidth);
        EXPECT_FLOAT_EQ(grid.cellHeight, c.cellHeight);
    }
}

// The target's hit rectangle t = (100, 100, 20, 40); a blocking mob first tries
// down, then right, then left, each only as far as its cell allows.
TEST(FrontMobs, BlockersStepDownFirstThenSidewaysElseHide)
{
    const Rect t(100, 100, 20, 40);
    const Rect roomy(40, 0, 200, 200);
    struct Case {
        const char* what;
        Rect hit, cell;
        Fate fate;
        Vec2 offset;
    };
    const Case cases[] = {
        {"clear of the target", {121, 100, 30, 70}, roomy, Fate::Kept, {}},
        {"down until its top meets the target's bottom", {110, 60, 30, 70}, roomy, Fate::MovedDown, {0, -30}},
        {"touching edges block too", {95, 30, 30, 70}, roomy, Fate::MovedDown, {0, 0}},
        // The move would put the bottom of its hit rectangle exactly on its cell's bottom: not inside.
        {"cell bottom level with the moved bottom: right", {110, 80, 30, 70}, {40, 30, 200, 200}, Fate::MovedRight,
         {10, 0}},
        {"no room below: right", {110, 80, 30, 70}, {40, 40, 200, 200}, Fate::MovedRight, {10, 0}},
        {"no room below: left", {90, 80, 30, 70}, {40, 40, 200, 200}, Fate::MovedLeft, {-20, 0}},
        {"no room right", {110, 80, 30, 70}, {95, 40, 40, 200}, Fate::Hidden, {}},
        {"no room left", {90, 80, 30, 70}, {86, 40, 100, 200}, Fate::Hidden, {}},
        {"level with the target's left edge: neither side", {100, 80, 20, 70}, {0, 40, 300, 200}, Fate::Hidden, {}},
    };
    for (const Case& c : cases) {
        const CrowdPlacement::FrontMobMove move = CrowdPlacement::clearFrontMob(t, c.hit, c.cell);
        EXPECT_EQ(move.fate, c.fate) << c.what;
        EXPECT_EQ(move.offset, c.offset) << c.what;
    }
}

TEST(DrawingOrder, CellsDrawTheObjectWhoseLowerRightCornerTheyHoldOrTheRowsEndBelowItsSolidTop)
{
    constexpr int kColumns = 5;
    const Rect cell(128, 0, 128, 128);
    const Rect rowEnd(512, 0, 128, 128);
    struct Case {
        const char* what;
        Rect cell;
        int c;
        Rect box, solid;
        bool draws;
    };
    const Case cases[] = {
        {"lower-right corner inside", cell, 1, {150, 10, 60, 40}, {150, 10, 60, 20}, true},
        {"only the lower-left corner inside", cell, 1, {230, 10, 60, 40}, {230, 10, 60, 20}, false},
        {"lower-right corner on the cell's edge", cell, 1, {196, 0, 60, 40}, {196, 0, 60, 20}, true},
        {"a row's end below the solid part's top", rowEnd, 4, {0, 100, 60, 40}, {0, 100, 60, 20}, true},
        {"a row's end level with the solid part's top", rowEnd, 4, {0, -20, 60, 40}, {0, -20, 60, 20}, false},
        {"below the solid part's top, not a row's end", cell, 3, {0, 100, 60, 40}, {0, 100, 60, 20}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrowdPlacement::cellDrawsObject(c.cell, c.c, kColumns, c.box, c.solid), c.draws) << c.what;
}

TEST(DrawingOrder, AMobDrawsBehindItTheObjectsItMeetsWhoseFootIsLevelWithItsFeetOrHigher)
{
    const Rect mob(0, 10, 40, 80);
    struct Case {
        const char* what;
        Rect box;
        bool behind;
    };
    const Case cases[] = {
        {"foot level with the feet", {20, 10, 100, 48}, true},
        {"foot higher", {20, 30, 100, 48}, true},
        {"foot lower", {20, 9, 100, 48}, false},
        {"boxes only touching", {40, 10, 100, 48}, true},
        {"apart", {41, 10, 100, 48}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrowdPlacement::mobDrawsObjectBehind(mob, c.box), c.behind) << c.what;
}

// A 5 x 7 grid of 128 x 128 cells; one object across the first two cells of row 3
// (cells 15 and 16, y from 384 to 512), its foot at y = 390.
TEST_F(Crowd, AnObjectJoinsTheDrawingOrderFromTheCellThatHoldsItsLowerRightCornerAsTrimmed)
{
    struct Case {
        const char* what;
        int stage;
        int after; // the cell of the mob just before the object
    };
    const Case cases[] = {
        // A solid part without height leaves the cell holding the corner (16) its bottom.
        {"a lamp whose solid part has no height", 1, 15},
        // Cut above the solid part, cells 15 and 16 lose the corner: the row's end (19) draws it.
        {"a bench whose solid part is half its height", 2, 18},
    };
    useStageFixture("drawing_order");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildStage(c.stage);
        ASSERT_NE(batch, nullptr);
        ASSERT_EQ(field->getArrayObjectSprite().size(), 1u);
        ASSERT_EQ(report().mobs.size(), 35u);
        const Sprite* object = field->getArrayObjectSprite()[0];
        const std::vector<Sprite*> mobs = field->getArrayMob();
        ASSERT_EQ(report().mobs[c.after].cell, c.after);
        const auto& children = batch->getChildren();
        const auto mob = std::find(children.begin(), children.end(), mobs[c.after]);
        ASSERT_NE(mob, children.end());
        ASSERT_NE(mob + 1, children.end());
        EXPECT_EQ(*(mob + 1), object);
    }
}

TEST_F(Crowd, AnOpenGridOf35CellsGetsOneMobEachOfDifferentKinds)
{
    const Size tile = frameSize("main_back.png");
    const Size sample = frameSize("main_mob_1_1.png");
    // The field of 2 x 2 tiles of 320 x 480 and a sample of 40 x 80 make 5 x 7 cells of 128.
    ASSERT_EQ(tile, Size(320, 480));
    ASSERT_EQ(sample, Size(40, 80));
    useStageFixture("open_2x2");
    buildStage(1);

    ASSERT_EQ(report().grid.columns, 5);
    ASSERT_EQ(report().grid.rows, 7);
    ASSERT_EQ(report().mobs.size(), 35u);
    EXPECT_EQ(field->getArrayMob().size(), 35u);
    EXPECT_TRUE(report().coveredCells.empty());
    const Size area = crowdAreaOf("stage1.plist", tile, sample);
    for (int q = 0; q < 35; ++q) {
        SCOPED_TRACE(q);
        const StageBuildReport::PlacedMob& mob = report().mobs[static_cast<std::size_t>(q)];
        const Rect cell = openCell(q % 5, q / 5, 5, 7, area);
        EXPECT_EQ(mob.cell, q);
        EXPECT_EQ(mob.cellRect, cell);
        // Every draw 0: the lowest of both ranges, and the first kind left in the bag.
        EXPECT_EQ(mob.position, feetAt(cell, lowestAcross(cell.size.width, sample.width), 200));
        EXPECT_EQ(mob.kind, q + 1);
        EXPECT_EQ(field->getArrayMob()[static_cast<std::size_t>(q)]->getAnchorPoint(), Vec2(0.5f, 0));
    }
    EXPECT_EQ(drawsTaken(), 35 * kDrawsPerMob + 1);

    ASSERT_EQ(report().progress.size(), 37u);
    EXPECT_EQ(report().progress.front(), 5);
    for (int q = 0; q < 35; ++q)
        EXPECT_FLOAT_EQ(report().progress[static_cast<std::size_t>(q) + 1], static_cast<float>(q + 1) / 35 * 90 + 5);
    EXPECT_FLOAT_EQ(report().progress[35], 95);
    EXPECT_EQ(report().progress.back(), 100);
    EXPECT_FLOAT_EQ(game->getLoadLayer()->getPercentage(), 100);

    buildStageSeeded(1, 7);
    const std::set<int> kinds(report().dealtKinds.begin(), report().dealtKinds.end());
    EXPECT_EQ(report().dealtKinds.size(), 35u);
    EXPECT_EQ(kinds.size(), 35u);
}

TEST_F(Crowd, KindsRepeatOnlyAfterAll80HaveBeenDealt)
{
    useStageFixture("crowd_81");
    buildStage(1);
    const std::vector<int>& dealt = report().dealtKinds;
    ASSERT_GT(dealt.size(), 81u);
    for (std::size_t i = 0; i < dealt.size(); ++i)
        EXPECT_EQ(dealt[i], static_cast<int>(i % 80) + 1) << i;

    buildStageSeeded(1, 11);
    const std::vector<int>& shuffled = report().dealtKinds;
    ASSERT_GT(shuffled.size(), 81u);
    const std::set<int> first(shuffled.begin(), shuffled.begin() + 80);
    const std::set<int> refilled(shuffled.begin() + 80, shuffled.end());
    EXPECT_EQ(first.size(), 80u);
    EXPECT_EQ(refilled.size(), shuffled.size() - 80);
}

// Cell 0 lies wholly inside the stairs' solid part, so the first mob takes cell 1,
// cut to the right of it; cell 2 is cut to the part above the bench's solid part.
TEST_F(Crowd, CoveredCellsArePassedOverAndCellsAreCutAboveSolidParts)
{
    useStageFixture("trims");
    buildStage(1);
    const std::vector<Rect> solids = field->getArrayObjRectBefore();
    ASSERT_EQ(solids.size(), 2u);
    const float areaHeight = report().grid.areaHeight;
    EXPECT_EQ(report().coveredCells, std::vector<int>{0});
    ASSERT_EQ(report().mobs.size(), 34u);
    EXPECT_EQ(drawsTaken(), 34 * kDrawsPerMobOfOneKind + 1);

    const StageBuildReport::PlacedMob& first = report().mobs[0];
    EXPECT_EQ(first.cell, 1);
    EXPECT_EQ(first.cellRect, Rect(solids[0].getMaxX(), areaHeight - 128, 256 - solids[0].getMaxX(), 128 - kTopMargin));

    const StageBuildReport::PlacedMob& second = report().mobs[1];
    EXPECT_EQ(second.cell, 2);
    EXPECT_EQ(second.cellRect, Rect(256, solids[1].getMaxY(), 128, areaHeight - kTopMargin - solids[1].getMaxY()));
    EXPECT_GT(second.position.y, solids[1].getMaxY());
    // With one cell fewer the gauge stops short of 95.
    EXPECT_FLOAT_EQ(report().progress[report().progress.size() - 2], 34.0f / 35 * 90 + 5);
}

TEST_F(Crowd, ACellNarrowerThanTheSampleTakesTheMiddleThirdOfItsWidth)
{
    const float sampleWidth = frameSize("main_mob_1_1.png").width;
    struct Case {
        std::uint32_t draw;
        int across;
    };
    for (const Case& c : {Case{0, 350}, Case{300, 650}}) {
        useStageFixture("narrow");
        buildStage(1, {{0, c.draw}});
        const StageBuildReport::PlacedMob& mob = report().mobs.at(0);
        ASSERT_LT(mob.cellRect.size.width, sampleWidth);
        EXPECT_EQ(mob.position, feetAt(mob.cellRect, c.across, 200)) << c.draw;
    }
}

// lo = hi: the mob stands in the middle of the cell and no draw is spent on it,
// so the next draw still places it vertically.
TEST_F(Crowd, ACellExactlyAsWideAsTheSampleDrawsNothingAcross)
{
    useStageFixture("exact_width");
    LogCapture log;
    buildStage(1, {{0, 250}});
    const StageBuildReport::PlacedMob& mob = report().mobs.at(0);
    ASSERT_EQ(mob.cellRect.size.width, frameSize("main_mob_1_1.png").width);
    EXPECT_EQ(mob.position, feetAt(mob.cellRect, 500, 450));
    EXPECT_EQ(drawsTaken(), 35 * kDrawsPerMobOfOneKind - 1 + 1);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "error: random: max > min"), 0);
}

// The last cell is covered: the crowd ends with the grid, inside the field.
TEST_F(Crowd, WhenTheLastCellsAreCoveredTheCrowdEndsWithTheGrid)
{
    useStageFixture("grid_end");
    buildStage(1);
    EXPECT_EQ(report().coveredCells, std::vector<int>{34});
    EXPECT_EQ(report().dealtKinds.size(), 35u);
    ASSERT_EQ(report().mobs.size(), 34u);
    for (const StageBuildReport::PlacedMob& mob : report().mobs) {
        EXPECT_GE(mob.position.y, 0);
        EXPECT_LE(mob.cell, 33);
    }
    EXPECT_FLOAT_EQ(report().progress[35], 95);
    EXPECT_EQ(report().progress.back(), 100);
    EXPECT_EQ(drawsTaken(), 34 * kDrawsPerMobOfOneKind + 1);
}

TEST_F(Crowd, TheChosenTargetStopsItsIdleLoopAndWearsTheStagesPicture)
{
    useStageFixture("open_2x2");
    buildStage(1, {{35 * kDrawsPerMob, 7}});
    const std::vector<Sprite*> mobs = field->getArrayMob();
    Sprite* target = field->getTargetMob();
    ASSERT_EQ(target, mobs.at(7));
    EXPECT_EQ(report().targetIndex, 7);

    const ValueMap catalogue = FileUtils::getInstance().getValueMapFromFile("ObjectInfo.plist");
    const ValueMap& entry = catalogue.at("main_target_min_1_3.png").asValueMap();
    Sprite* probe = Sprite::createWithSpriteFrameName("main_target_min_1_3.png");
    probe->setAnchorPoint(target->getAnchorPoint());
    probe->setPosition(target->getPosition());
    EXPECT_EQ(field->getTargetRectMust(), hitOf(probe->getBoundingBox(), entry));

    Sprite* big = field->getTargetMobBig();
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->getParent(), field);
    EXPECT_EQ(big->getLocalZOrder(), 3);
    EXPECT_FALSE(big->isVisible());
    EXPECT_EQ(frameOf(big), "main_target_1_3.png");
    EXPECT_EQ(big->getPosition(), target->getPosition());
    EXPECT_EQ(big->getAnchorPoint(), target->getAnchorPoint());
    EXPECT_FLOAT_EQ(big->getScale(), entry.at("Scale").asFloat());
    EXPECT_EQ(field->getAnchorPosMobBig(), Vec2(entry.at("ScaleX").asFloat(), entry.at("ScaleY").asFloat()));

    // The picture changes at the next step and stays: the idle loop is gone.
    EXPECT_EQ(frameOf(target), "main_mob_8_1.png");
    for (double seconds : {0.1, 2.5, 4.5, 6.5}) {
        advanceTo(seconds);
        EXPECT_EQ(frameOf(target), "main_target_min_1_3.png") << seconds;
    }
}

TEST_F(Crowd, AStageOfOneMobMakesItTheTargetWithoutADraw)
{
    useStageFixture("one_mob");
    buildStage(1);
    ASSERT_EQ(field->getArrayMob().size(), 1u);
    EXPECT_EQ(field->getTargetMob(), field->getArrayMob()[0]);
    EXPECT_NE(field->getTargetMobBig(), nullptr);
    EXPECT_EQ(drawsTaken(), kDrawsPerMobOfOneKind);
}

// Nothing placed: one line naming the stage file, nothing to find, and the play
// runs until its time is up.
TEST_F(Crowd, AStageThatPlacesNoMobPlaysOnUntilTheTimeIsUp)
{
    useStageFixture("no_mob_placed");
    LogCapture log;
    buildStage(1);
    EXPECT_EQ(report().coveredCells, (std::vector<int>{0, 1}));
    EXPECT_TRUE(field->getArrayMob().empty());
    EXPECT_EQ(field->getTargetMob(), nullptr);
    EXPECT_EQ(field->getTargetMobBig(), nullptr);
    EXPECT_TRUE(hasError(report(), "stage1.plist", ""));
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) { return line.find("stage1.plist: no mob") != std::string::npos; }),
              1);
    EXPECT_EQ(report().progress.back(), 100);
    EXPECT_EQ(drawsTaken(), 0u);

    game->setIsGameStart(true);
    field->gameStart();
    runner->advance(field->getGameTime() - 0.5);
    EXPECT_FALSE(game->getIsGameOver());
    runner->advance(3.5);
    EXPECT_TRUE(game->getIsGameOver());
    EXPECT_FALSE(game->getIsGameClear());
}

// Each mob switches between its pictures every 2 s from its own start delay:
// mob 0 draws 0 (no delay), mob 1 draws 500 (0.5 x 2 = 1 s). Mob 2 is the target.
TEST_F(Crowd, MobsSwitchPicturesEveryTwoSecondsOnTheirOwnBeat)
{
    useStageFixture("open_2x2");
    buildStage(1, {{kDrawsPerMob * 2 - 1, 500}, {35 * kDrawsPerMob, 2}});
    const std::vector<Sprite*> mobs = field->getArrayMob();
    ASSERT_EQ(field->getTargetMob(), mobs.at(2));
    struct Moment {
        double seconds;
        int first;  // picture of mob 0, switching at 0, 2, 4, 6
        int second; // picture of mob 1, switching at 1, 3, 5
    };
    // 2.7 and 4.7 part a start delay of 1 s from one of half that.
    const Moment moments[] = {{0.2, 1, 1}, {1.8, 1, 1}, {2.2, 2, 1}, {2.7, 2, 1}, {3.2, 2, 2},
                              {4.2, 1, 2}, {4.7, 1, 2}, {5.2, 1, 1}, {6.2, 2, 1}};
    for (const Moment& m : moments) {
        advanceTo(m.seconds);
        EXPECT_EQ(frameOf(mobs[0]), "main_mob_1_" + std::to_string(m.first) + ".png") << m.seconds;
        EXPECT_EQ(frameOf(mobs[1]), "main_mob_2_" + std::to_string(m.second) + ".png") << m.seconds;
    }
}

TEST_F(Crowd, TheTargetAnimationRunsFiveFramesUpAndBackEveryEighteenSeconds)
{
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("main_select_gameimage1.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("main_select_back_2_1.png");
    scene->addChild(sprite);
    GameLayer* alone = GameLayer::create();
    alone->animationTarget(sprite, "main_select_back_%d_%d.png", 2);
    // Then the round starts again.
    const int pictures[] = {1, 2, 3, 4, 5, 4, 3, 2, 1, 1, 2};
    const std::uint64_t start = runner->getTicks();
    for (std::size_t k = 0; k < std::size(pictures); ++k) {
        // Picture k shows from 0.1 + 2k s on; look in the middle of its 2 s.
        const double at = 0.1 + 2.0 * static_cast<double>(k) + 1.0;
        runner->advance(at - static_cast<double>(runner->getTicks() - start) * runner->getTickLength());
        EXPECT_EQ(frameOf(sprite), "main_select_back_2_" + std::to_string(pictures[k]) + ".png") << at;
    }
}

// Whole shipped stages on a fixed sequence of draws.
TEST_F(Crowd, ShippedStagesKeepTheCrowdInsideTheFieldAndOutOfTheSolidParts)
{
    for (int stage : {1, 10}) {
        SCOPED_TRACE(stage);
        buildStageSeeded(stage, 2024);
        EXPECT_TRUE(report().errors.empty());
        const std::vector<Sprite*> mobs = field->getArrayMob();
        const std::vector<Sprite*> objects = field->getArrayObjectSprite();
        const std::vector<Rect> solids = field->getArrayObjRectBefore();
        ASSERT_FALSE(mobs.empty());
        ASSERT_NE(batch, nullptr);

        // Every object and mob once in the batch node, with z-order and tag 2.
        std::multiset<const Node*> drawn(batch->getChildren().begin(), batch->getChildren().end());
        EXPECT_EQ(drawn.size(), mobs.size() + objects.size());
        for (const Sprite* sprite : mobs)
            EXPECT_EQ(drawn.count(sprite), 1u);
        for (const Sprite* sprite : objects)
            EXPECT_EQ(drawn.count(sprite), 1u);
        for (const Node* node : batch->getChildren()) {
            EXPECT_EQ(node->getLocalZOrder(), 2);
            EXPECT_EQ(node->getTag(), 2);
        }

        const std::vector<Node*>& order = batch->getChildren();
        auto drawIndex = [&](const Node* node) { return std::find(order.begin(), order.end(), node) - order.begin(); };
        std::set<std::size_t> moved;
        for (const StageBuildReport::FrontMob& front : report().frontMobs)
            if (front.fate != Fate::Kept && front.fate != Fate::Hidden)
                moved.insert(static_cast<std::size_t>(front.index));
        for (std::size_t i = 0; i < mobs.size(); ++i) {
            const Vec2 feet = report().mobs[i].position;
            EXPECT_GE(feet.x, 0);
            EXPECT_LE(feet.x, report().grid.areaWidth);
            EXPECT_GE(feet.y, 0);
            EXPECT_LE(feet.y, report().grid.areaHeight);
            // No mob stands inside a solid part.
            for (std::size_t o = 0; o < solids.size(); ++o) {
                const Rect& s = solids[o];
                const bool inside = feet.x > s.getMinX() && feet.x < s.getMaxX() && feet.y > s.getMinY()
                                    && feet.y < s.getMaxY();
                EXPECT_FALSE(inside) << "mob " << i << " in the solid part of object " << o;
                // An object whose foot is level with the mob's feet or higher is drawn behind it.
                const Rect box = objects[o]->getBoundingBox();
                const Rect mobBox = mobs[i]->getBoundingBox();
                if (!moved.count(i) && box.intersectsRect(mobBox) && box.getMinY() >= mobBox.getMinY()) {
                    EXPECT_LT(drawIndex(objects[o]), drawIndex(mobs[i])) << "mob " << i << ", object " << o;
                }
            }
        }
    }
}

// On the densest shipped stage: the mobs drawn behind the target are never
// touched, those in front are moved, hidden or listed as the report says. The
// seeds put a mob in front that steps down, left and right.
TEST_F(Crowd, OnlyMobsInFrontOfTheTargetAreMovedHiddenOrListed)
{
    std::set<Fate> fates;
    bool behindOverlaps = false;
    for (std::uint32_t seed : {1u, 17u, 20u}) {
        SCOPED_TRACE(seed);
        buildStageSeeded(10, seed);
        const std::vector<Sprite*> mobs = field->getArrayMob();
        const std::vector<Sprite*> listed = field->getArrayFrontTarget();
        ASSERT_NE(field->getTargetMob(), nullptr);
        const std::size_t t = static_cast<std::size_t>(report().targetIndex);
        const Rect targetBox = field->getTargetMob()->getBoundingBox();

        for (std::size_t i = 0; i < t; ++i) {
            EXPECT_EQ(mobs[i]->getPosition(), report().mobs[i].position) << i;
            EXPECT_TRUE(mobs[i]->isVisible()) << i;
            EXPECT_EQ(std::count(listed.begin(), listed.end(), mobs[i]), 0) << i;
            behindOverlaps = behindOverlaps || mobs[i]->getBoundingBox().intersectsRect(targetBox);
        }

        std::vector<Sprite*> expectedListed;
        for (const StageBuildReport::FrontMob& front : report().frontMobs) {
            const auto j = static_cast<std::size_t>(front.index);
            ASSERT_GT(j, t);
            fates.insert(front.fate);
            Vec2 moved = report().mobs[j].position;
            if (front.fate == Fate::MovedDown)
                moved.y -= front.distance;
            else if (front.fate == Fate::MovedRight)
                moved.x += front.distance;
            else if (front.fate == Fate::MovedLeft)
                moved.x -= front.distance;
            EXPECT_EQ(mobs[j]->getPosition(), moved) << j;
            EXPECT_EQ(mobs[j]->isVisible(), front.fate != Fate::Hidden) << j;
            if (front.fate != Fate::Hidden)
                expectedListed.push_back(mobs[j]);
        }
        EXPECT_EQ(listed, expectedListed);
    }
    EXPECT_TRUE(behindOverlaps);
    EXPECT_EQ(fates, (std::set<Fate>{Fate::MovedDown, Fate::MovedRight, Fate::MovedLeft}));
}

} // namespace
