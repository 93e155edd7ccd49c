/*
 * Builds small scenes by hand and checks how frames, tags and texts are looked up in them, both by
 * direct query and through script commands. SetUp installs a view, runs an empty scene and makes
 * one texture; sprite() then cuts named frames from it and play() runs a script against the scene.
 * play() leaves its message in the fixture's error member, which the tests compare after each
 * call. Time moves on only when the runner steps, so waits can be counted in ticks.
 */
#include "SceneQuery.h"
#include "Script.h"
#include "ScriptPlayer.h"

#include "support/StoreFixture.h"

#include "engine/actions.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/menus.h"
#include "engine/scene.h"
#include "engine/sprites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// A running scene with its own settings store, and sprites that show named frames.
class SceneQueryTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The design is 320 x 480 units on a 640 x 960 frame, so positions in these tests are in
        // units and x = 400 is already outside the window.
        runner.installView(320, 480);
        Director::getInstance()->runWithScene(Scene::create());
        texture = Texture2D::create("frames.png", 64, 64);
    }

    Scene* scene() { return Director::getInstance()->getRunningScene(); }

    // A sprite showing `name`, 20 x 20 design units centred on `at`, added to `parent` when there is one.
    Sprite* sprite(const std::string& name, const Vec2& at, Node* parent, int z = 0)
    {
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture.get(), Rect(0, 0, 40, 40));
        // The lookups go by this name, and since sprites share one texture it is what tells their
        // frames apart.
        frame->setName(name);
        Sprite* made = Sprite::createWithSpriteFrame(frame);
        made->setPosition(at);
        if (parent)
            parent->addChild(made, z);
        return made;
    }

    // A script that does not parse is reported here but still played with whatever commands were
    // read, so the tests pass only well-formed text.
    ScriptOutcome play(const std::string& text)
    {
        std::vector<ScriptCommand> commands;
        EXPECT_TRUE(parseScript(text, "s.txt", commands, error)) << error;
        return playScript(commands, "s.txt", runner, error);
    }

    HeadlessRunner runner{Size(640, 960)};
    RefPtr<Texture2D> texture;
    std::string error;
};

TEST_F(SceneQueryTest, TopmostIsTheLastSeenInDrawingOrder)
{
    // With z orders 1 and 2, and the child at -1 below its parent, the drawing order is first,
    // under, later. The last visible one in that order is the topmost.
    Sprite* first = sprite("a.png", Vec2(50, 50), scene(), 1);
    Sprite* later = sprite("a.png", Vec2(100, 100), scene(), 2);
    // Drawn before its parent: the parent is on top of it.
    Sprite* under = sprite("a.png", Vec2(10, 10), later, -1);
    EXPECT_EQ(findTopmostFrame(*scene(), "a.png"), later);
    EXPECT_EQ(findTopmostFrame(*scene(), "b.png"), nullptr);

    // Zero opacity takes out the sprite itself but not its child, so the answer moves back one
    // step to under. Hiding the parent, as below, takes out both.
    later->setOpacity(0);
    EXPECT_EQ(findTopmostFrame(*scene(), "a.png"), under);
    later->setVisible(false);
    EXPECT_EQ(findTopmostFrame(*scene(), "a.png"), first) << "a hidden parent hides its children";
    first->setVisible(false);
    EXPECT_EQ(findTopmostFrame(*scene(), "a.png"), nullptr);
    // Asks whether the frame is in the scene at all, so hidden sprites count. This is what lets a
    // message say that a frame is there but not visible.
    EXPECT_TRUE(hasFrame(*scene(), "a.png"));
}

TEST_F(SceneQueryTest, TapFrameTapsTheCentreOfTheShownButtonAndNotADisabledOne)
{
    int taps = 0;
    MenuItemSprite* item = MenuItemSprite::create(sprite("go.png", Vec2(0, 0), nullptr), nullptr,
                                                  [&taps](Ref*) { ++taps; });
    Menu* menu = Menu::create(item, nullptr);
    // The item sits at the menu's own position, so the tap is expected at (200, 300), not at the
    // (0, 0) given to its sprite.
    menu->setPosition(200, 300);
    scene()->addChild(menu);
    runner.step(1);

    EXPECT_EQ(play("tap-frame go.png\n"), ScriptOutcome::Finished) << error;
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(windowCentre(*item), Vec2(200, 300));

    item->setEnabled(false);
    EXPECT_EQ(play("wait 0\ntap-frame go.png\n"), ScriptOutcome::Failed);
    EXPECT_EQ(error, "s.txt:2: tap-frame: frame 'go.png' shows on a disabled MenuItemSprite");
    EXPECT_EQ(taps, 1);
}

TEST_F(SceneQueryTest, FailedExpectationsNameWhatWasThere)
{
    // Gives tag path 5/7 a first step that exists and a second that does not, so the message must
    // name the node where the walk stopped.
    Node* box = Node::create();
    scene()->addChild(box, 0, 5);
    sprite("off.png", Vec2(400, 10), scene());
    sprite("hidden.png", Vec2(10, 10), scene())->setVisible(false);
    UserDefault::getInstance().setIntegerForKey("Level", 3);
    // The saved value is read from the file, so it has to be written out before the scripts look
    // for it.
    UserDefault::getInstance().flush();

    const std::pair<std::string, std::string> cases[] = {
        {"expect-frame none.png", "expected frame 'none.png' visible; nothing shows it (the running scene is Scene)"},
        {"expect-frame hidden.png",
         "expected frame 'hidden.png' visible; it is there but not visible (the running scene is Scene)"},
        {"tap-frame off.png", "tap-frame: frame 'off.png' has its centre at (400.0, 10.0), outside the window"},
        {"tap-tag 5/7", "tap-tag 5/7: Node at 5 has no child with tag 7"},
        {"tap-tag 6", "tap-tag 6: Scene (the running scene) has no child with tag 6"},
        {"expect-scene ClearLayer", "expected scene ClearLayer, the running scene is Scene"},
        {"expect-text Hello", "expected text 'Hello' visible; the visible texts are none"},
        {"expect-saved Level 4", "expected Level = '4' saved; the file holds '3'"},
        {"expect-saved Other 4", "expected Other = '4' saved; nothing is saved under it"},
        {"find-target", "find-target: the running scene is Scene, not a play"},
    };
    // The cases share one scene and run in turn, so a failing command must leave the scene as it
    // was for the next.
    for (const auto& [line, message] : cases) {
        EXPECT_EQ(play(line + "\n"), ScriptOutcome::Failed) << line;
        EXPECT_EQ(error, "s.txt:1: " + message);
    }
    EXPECT_EQ(play("expect-saved Level 3\nexpect-scene Scene\n"), ScriptOutcome::Finished) << error;
}

TEST_F(SceneQueryTest, WaitForFrameStepsUntilTheFrameShowsOrTheTimeIsUp)
{
    Sprite* late = sprite("late.png", Vec2(10, 10), scene());
    late->setVisible(false);
    // The sprite appears after 0.5 s. The first wait gives up after 0.25 s, which leaves 0.25 s,
    // or 15 ticks at 60 a second, for the second. One tick either way allows for rounding in the
    // delay.
    late->runAction(Sequence::create(DelayTime::create(0.5f), Show::create(), nullptr));

    EXPECT_EQ(play("wait-for-frame late.png 0.25\n"), ScriptOutcome::Failed);
    EXPECT_EQ(error, "s.txt:1: wait-for-frame: frame 'late.png' was not visible within 0.25 s; it is there but "
                     "not visible (the running scene is Scene)");
    const std::uint64_t before = runner.getTicks();
    EXPECT_EQ(play("wait-for-frame late.png\n"), ScriptOutcome::Finished) << error;
    EXPECT_NEAR(static_cast<double>(runner.getTicks() - before), 15, 1) << "the rest of the 0.5 s, and no more";
    EXPECT_EQ(play("wait-for-frame late.png 0\n"), ScriptOutcome::Finished) << "already there: no tick needed";
}

} // namespace
