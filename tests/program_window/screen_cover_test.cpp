// Every screen in the windows that today's phones give the game, drawn through GL off
// screen: whatever the window's height, the screen's pictures cover it, so no pixel
// keeps the colour the frame was cleared to. Pictures the game tints black on purpose
// (the stage number, the title's sparkle) may hold that colour inside their own box.

#include "PlayWalk.h"
#include "PlayerMoves.h"
#include "SceneQuery.h"
#include "program/PlaySession.h"

#include "GameScene.h"
#include "PauseLayer.h"
#include "TitleLayer.h"

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/backends/desktop/Letterbox.h"
#include "engine/labels/Label.h"
#include "engine/menus/MenuItem.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/sprites/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct PhoneWindow {
    const char* name;
    engine::Size frame; // pixels, twice the design units across
};

void PrintTo(const PhoneWindow& window, std::ostream* out) { *out << window.name; }

// The launch keeps 320 units across: 2:3 is the reference, 16:9 the common phone, 20:9 the
// tallest of today (1080 x 2400 gives 320 x 712 after rounding up), 3:4 the squattest (tablets).
const PhoneWindow kWindows[] = {
    {"TwoByThree_320x480", {640, 960}},
    {"SixteenByNine_320x568", {640, 1136}},
    {"TwentyByNine_320x711", {640, 1422}},
    {"TwentyByNineRoundedUp_320x712", {640, 1424}},
    {"ThreeByFour_320x427", {768, 1024}},
};

// A frame pixel's rectangle, columns and rows from the top left.
struct PixelBox {
    int left, top, right, bottom; // right and bottom excluded
    bool holds(int column, int row) const { return column >= left && column < right && row >= top && row < bottom; }
};

bool isSeen(const engine::Node& node) { return node.isVisibleInTree() && node.getDisplayedOpacity() > 0; }

class ScreenCover : public ::testing::TestWithParam<PhoneWindow> {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string error;
        runner = engine::DesktopRunner::create("screen cover", GetParam().frame, error);
        if (!runner)
            GTEST_SKIP() << "no GL context off screen, screens not drawn: " << error;
    }

    // A design rectangle (window coordinates, units) as frame pixels.
    PixelBox toPixels(const engine::Rect& box) const
    {
        const engine::View* view = engine::Director::getInstance()->getOpenGLView();
        const engine::Size frame = view->getFrameSize();
        const engine::Size window = view->getDesignResolutionSize();
        const float sx = view->getScaleX(), sy = view->getScaleY();
        const float offsetX = (frame.width - window.width * sx) * 0.5f;
        const float offsetY = (frame.height - window.height * sy) * 0.5f;
        const engine::Rect picture = engine::letterbox(frame, drawable);
        const float kx = picture.size.width / frame.width, ky = picture.size.height / frame.height;
        auto column = [&](float x) { return static_cast<int>(picture.origin.x + (x * sx + offsetX) * kx); };
        auto row = [&](float y) { return static_cast<int>(picture.origin.y + ((window.height - y) * sy + offsetY) * ky); };
        // one pixel more on each side for the filtered edge of a tinted picture
        return {column(box.getMinX()) - 1, row(box.getMaxY()) - 1, column(box.getMaxX()) + 2, row(box.getMinY()) + 2};
    }

    void collectBlackPictures(const engine::Node& node, std::vector<PixelBox>& boxes) const
    {
        const engine::Color3B colour = node.getDisplayedColor();
        const bool picture = dynamic_cast<const engine::Sprite*>(&node) || dynamic_cast<const engine::Label*>(&node);
        if (picture && colour.r == 0 && colour.g == 0 && colour.b == 0 && isSeen(node) && node.getParent())
            boxes.push_back(toPixels(node.getParent()->getNodeToWorldTransform().apply(node.getBoundingBox())));
        for (const engine::Node* child : node.getChildren())
            collectBlackPictures(*child, boxes);
    }

    // Draws the running scene as it stands and looks for the clear colour outside the
    // pictures tinted black; `screen` names the moment in the failure message.
    void expectCovered(const std::string& screen)
    {
        SCOPED_TRACE(screen);
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        ASSERT_NE(scene, nullptr);
        engine::GLRenderer& renderer = runner->getRenderer();
        engine::Director::getInstance()->drawFrame();
        engine::FramePixels frame;
        std::string error;
        ASSERT_TRUE(renderer.readFrame(frame, error)) << error;
        drawable = engine::Size(static_cast<float>(frame.width), static_cast<float>(frame.height));
        const engine::Rect picture = engine::letterbox(GetParam().frame, drawable);
        std::vector<PixelBox> tinted;
        collectBlackPictures(*scene, tinted);

        int uncovered = 0, firstRow = frame.height, lastRow = -1;
        const int top = static_cast<int>(picture.getMinY()), bottom = static_cast<int>(picture.getMaxY());
        const int left = static_cast<int>(picture.getMinX()), right = static_cast<int>(picture.getMaxX());
        for (int row = top; row < bottom; ++row) {
            for (int column = left; column < right; ++column) {
                const std::uint8_t* p = frame.rgba.data() + (static_cast<std::size_t>(row) * frame.width + column) * 4;
                if (p[0] != 0 || p[1] != 0 || p[2] != 0)
                    continue;
                if (std::any_of(tinted.begin(), tinted.end(),
                                [&](const PixelBox& box) { return box.holds(column, row); }))
                    continue;
                ++uncovered;
                firstRow = std::min(firstRow, row);
                lastRow = std::max(lastRow, row);
            }
        }
        EXPECT_EQ(uncovered, 0) << "pixels of the clear colour, the highest in row " << firstRow << ", the lowest in row "
                                << lastRow << " of a " << frame.width << " x " << frame.height << " frame";
    }

    void open(const std::string& scene)
    {
        std::string error;
        ASSERT_TRUE(runNamedScene(scene, error)) << error;
        runner->step(2);
    }

    GameScene* game() const { return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()); }

    // From the loading layer of a fresh play of stage 1 to a running play.
    void startPlay()
    {
        play_walk::startPlay(*runner, 1, [this](const std::string& moment) { expectCovered(moment); });
    }

    std::unique_ptr<engine::DesktopRunner> runner;
    engine::Size drawable;
    PlaySession session{1};
};

TEST_P(ScreenCover, TitleHelpStageSelectAndResults)
{
    ASSERT_TRUE(session.launch(*runner, "title"));
    runner->step(2);
    expectCovered("title");
    auto* title = dynamic_cast<TitleLayer*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(title, nullptr);
    runner->step(190); // the character looks up and its eye sparkles, a picture tinted black
    const auto& children = title->getChildren();
    ASSERT_GT(std::count_if(children.begin(), children.end(), [](const engine::Node* n) { return n->getTag() == 2; }), 1);
    expectCovered("title, the character's eye sparkling");
    title->helpTouched(nullptr);
    runner->step(2);
    expectCovered("help");
    for (const char* screen : {"select", "result:clear:3", "result:clear:10", "result:timeup:3"}) {
        open(screen);
        expectCovered(screen);
    }
}

TEST_P(ScreenCover, PlayPauseAndFound)
{
    ASSERT_TRUE(session.launch(*runner, ""));
    startPlay();
    play_walk::pauseRestartAndFind(*runner, [this](const std::string& moment) { expectCovered(moment); });
}

TEST_P(ScreenCover, CountdownAndTimeUp)
{
    ASSERT_TRUE(session.launch(*runner, ""));
    startPlay();
    play_walk::countdownAndTimeUp(*runner, [this](const std::string& moment) { expectCovered(moment); });
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenCover, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<PhoneWindow>& info) { return std::string(info.param.name); });

} // namespace
