// Every screen drawn through GL off screen twice, with every quad blended as walked (the
// full fill) and with the fill cut (off-window quads left out, opaque pictures unblended,
// nothing under an opaque picture that covers the window, pixel-aligned pictures shrunk
// to what is not clear and sampled nearest): the pixels are the same. In GL's arithmetic
// they are the same bit for bit; llvmpipe, though, draws some states through an 8-bit
// fixed-point path of its own (LP_PERF=no_linear turns it off, and then every byte is
// equal), and where it takes that path for one fill and not the other, a translucent
// picture over an opaque one may come out one level apart: at most 1 of 255 a channel.

#include "PlayWalk.h"
#include "PlayerMoves.h"
#include "SceneQuery.h"
#include "program/PlaySession.h"

#include "GameScene.h"
#include "PauseLayer.h"
#include "TitleLayer.h"

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/menus/MenuItem.h"
#include "engine/renderer/DrawList.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

class FillCut : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string error;
        runner = engine::DesktopRunner::create("fill cut", engine::Size(640, 1136), error);
        if (!runner)
            GTEST_SKIP() << "no GL context off screen, the two fills not compared: " << error;
    }
    void TearDown() override { engine::DrawList::setFullFill(m_fullFillBefore); }

    engine::FramePixels drawWith(bool fullFill)
    {
        engine::DrawList::setFullFill(fullFill);
        engine::Director::getInstance()->drawFrame();
        engine::FramePixels frame;
        std::string error;
        EXPECT_TRUE(runner->getRenderer().readFrame(frame, error)) << error;
        return frame;
    }

    // Draws the screen as it stands both ways and compares the pixels; the cut frame is
    // drawn twice, since what a texture's pixels tell is learnt as it is first drawn.
    void expectSame(const std::string& screen)
    {
        SCOPED_TRACE(screen);
        const engine::FramePixels full = drawWith(true);
        const engine::FillFigures fullFigures = list().getFill();
        drawWith(false);
        const engine::FramePixels cut = drawWith(false);
        const engine::FillFigures cutFigures = list().getFill();
        ASSERT_EQ(full.rgba.size(), cut.rgba.size());
        std::size_t differing = 0, first = 0;
        int largest = 0;
        for (std::size_t i = 0; i < full.rgba.size(); ++i)
            if (full.rgba[i] != cut.rgba[i]) {
                if (differing++ == 0)
                    first = i / 4;
                largest = std::max(largest, std::abs(full.rgba[i] - cut.rgba[i]));
            }
        EXPECT_LE(largest, 1) << differing << " bytes differ, by up to " << largest << ", the first at pixel "
                              << first % 640 << ", row " << first / 640 << " from the top";
        EXPECT_LE(cutFigures.shaded, fullFigures.shaded);
        EXPECT_LE(cutFigures.blended, fullFigures.blended);
        cutShaded += cutFigures.shaded;
        cutBlended += cutFigures.blended;
        fullBlended += fullFigures.blended;
    }

    const engine::DrawList& list() const { return engine::Director::getInstance()->getDrawList(); }
    GameScene* game() const { return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()); }

    void open(const std::string& scene)
    {
        std::string error;
        ASSERT_TRUE(runNamedScene(scene, error)) << error;
        runner->step(2);
    }

    // A play of stage 10 from its loading layer to the running play, each screen compared.
    void startPlayOfStage10()
    {
        play_walk::startPlay(*runner, 10, [this](const std::string& moment) { expectSame(moment); });
    }

    // Drags the view `steps` times by (dx, dy) units, comparing the frames on the way.
    void pan(float dx, float dy, int steps, const std::string& name)
    {
        engine::Vec2 finger(160, 284);
        runner->touchDown(0, finger);
        runner->step(1);
        for (int step = 0; step < steps; ++step) {
            finger = finger + engine::Vec2(dx, dy);
            runner->touchMove(0, finger);
            runner->step(1);
            if (step % 4 == 3)
                expectSame(name + ", step " + std::to_string(step));
        }
        runner->touchUp(0, finger);
        runner->step(1);
    }

    std::unique_ptr<engine::DesktopRunner> runner;
    PlaySession session{1};
    double cutShaded = 0, cutBlended = 0, fullBlended = 0;

private:
    bool m_fullFillBefore = engine::DrawList::isFullFill();
};

TEST_F(FillCut, TitleHelpStageSelectAndResultsLookTheSame)
{
    ASSERT_TRUE(session.launch(*runner, "title"));
    runner->step(2);
    expectSame("title");
    runner->step(190); // the character's eye sparkles
    expectSame("title, the eye sparkling");
    auto* title = dynamic_cast<TitleLayer*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(title, nullptr);
    title->helpTouched(nullptr);
    runner->step(2);
    expectSame("help");
    for (const char* screen : {"select", "result:clear:3", "result:clear:10", "result:timeup:3", "gallery"}) {
        open(screen);
        expectSame(screen);
        runner->step(60); // the result's particles, counting and buttons coming in
        expectSame(std::string(screen) + ", a second later");
    }
    EXPECT_LT(cutBlended, fullBlended) << "no opaque picture drew unblended";
}

TEST_F(FillCut, PannedPlayOfStage10PauseAndFoundLookTheSame)
{
    ASSERT_TRUE(session.launch(*runner, ""));
    startPlayOfStage10();
    pan(-12, 9, 24, "panned left and up");
    pan(10, -14, 24, "panned right and down");
    EXPECT_LT(cutBlended, fullBlended * 0.8) << "the background tiles still blend";
    play_walk::pauseRestartAndFind(*runner, [this](const std::string& moment) { expectSame(moment); });
}

TEST_F(FillCut, CountdownAndTimeUpLookTheSame)
{
    ASSERT_TRUE(session.launch(*runner, ""));
    startPlayOfStage10();
    play_walk::countdownAndTimeUp(*runner, [this](const std::string& moment) { expectSame(moment); });
}

} // namespace
