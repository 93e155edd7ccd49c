/*
 * Builds real meters, buttons, animations, labels and shaded sprites on a headless engine and
 * checks the state they end up in. Most test suites are plain aliases of GameFixture, while Button
 * extends it with a press counter; the tests share the fixture's scene and runner. Nodes are put
 * into the scene, a press or a frame swap is requested, and the test then moves time itself with
 * step() or advance(), so the number of ticks before a check matters. Where input is bad, a
 * LogCapture opened before the call counts the lines it logs.
 */
#include "GameFixture.h"
#include "support/FrameLookups.h"
#include "support/LogCapture.h"

#include "ExplosionSprite.h"
#include "MeterSprite.h"
#include "Utils/AnimateCreator.h"
#include "Utils/CommonFunction.h"
#include "Utils/FrameSwap.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/ShaderFunction.h"

#include "engine/actions.h"
#include "engine/labels.h"
#include "engine/menus.h"
#include "engine/progress/ProgressTimer.h"
#include "engine/renderer/GLProgram.h"
#include "engine/sprites.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {


using Meter = GameFixture;

// A new meter reads 100. Values outside 0 to 100 are pulled to the nearer end, so -5 reads 0 and
// 250 reads 100, while a value inside the range keeps its fraction, so 37.5 stays 37.5.
TEST_F(Meter, StartsFullAndClampsWithoutRounding)
{
    MeterSprite* meter = MeterSprite::create("main_frame_time_empty.png", "main_frame_time_full.png");
    ASSERT_NE(meter, nullptr);
    EXPECT_FLOAT_EQ(meter->getPercentage(), 100);
    const std::pair<float, float> cases[] = {{-5, 0}, {250, 100}, {37.5f, 37.5f}, {0, 0}, {100, 100}};
    for (const auto& [given, shown] : cases) {
        meter->setPercentage(given);
        EXPECT_FLOAT_EQ(meter->getPercentage(), shown) << given;
    }
    ProgressTimer* progress = meter->getProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getTag(), 1);
    EXPECT_EQ(progress->getLocalZOrder(), 1);
    meter->setPercentage(50);
    // At 50 percent the visible part starts at x 0, is half the width and has the full height, so
    // the bar fills sideways from its left edge. A change of direction or anchor would show up
    // here even though the percentage stayed right.
    const Rect shown = progress->getShownFraction();
    EXPECT_FLOAT_EQ(shown.origin.x, 0);
    EXPECT_FLOAT_EQ(shown.size.width, 0.5f);
    EXPECT_FLOAT_EQ(shown.size.height, 1);
    EXPECT_EQ(progress->getPosition(), Vec2(meter->getContentSize().width / 2, meter->getContentSize().height / 2));
}

// A null name and an unknown frame name both give a null meter, so callers have to test the result
// before using it.
TEST_F(Meter, MissingFramesGiveNoMeter)
{
    LogCapture log;
    EXPECT_EQ(MeterSprite::create(nullptr, "main_frame_time_full.png"), nullptr);
    EXPECT_EQ(MeterSprite::create("main_frame_time_empty.png", "no_such_frame.png"), nullptr);
    // The count covers both failing calls together: one line in total, not one for each.
    EXPECT_EQ(log.lines.size(), 1u);
}

// Fixture for menu buttons. googletest builds a new fixture object for each test, so activations
// starts from zero every time.
class Button : public GameFixture {
protected:
    // Makes a button that turns gray and grows by 1.2 when pressed, and hangs it in the scene
    // under a menu of its own. The default empty name means no disabled image. A second call in
    // the same test points button at the new one and leaves the earlier one in the scene.
    MenuItemSpriteFrame* makeButton(const std::string& disabled = "")
    {
        button = MenuItemSpriteFrame::create("title_btn_start.png", "title_btn_start.png", disabled,
                                             [this](Ref*) { ++activations; });
        button->setSelectedColor(Color3B::GRAY);
        button->setSelectedScaleRatio(1.2f);
        scene->addChild(Menu::create(button, nullptr));
        return button;
    }
    // Points at the latest button from makeButton(); the fixture does not release it, as the node
    // tree holds it.
    MenuItemSpriteFrame* button = nullptr;
    int activations = 0;
};

// The ratio multiplies the scale the button already has: 2 times 1.2 gives 2.4, not 1.2. No tick
// runs between the release and the last checks, so activate() has to leave the button at its
// resting scale at once, with no press action still running.
TEST_F(Button, PressTintsAndScalesThenReleaseRestoresAndFires)
{
    makeButton();
    button->setScale(2);
    button->selected();
    EXPECT_EQ(button->getColor(), Color3B::GRAY);
    ASSERT_NE(button->getActionByTag(MenuItemSpriteFrame::kPressActionTag), nullptr);
    // Pins the tag's number, so changing the constant fails here.
    EXPECT_EQ(MenuItemSpriteFrame::kPressActionTag, -1061138430);
    runner->advance(0.1);
    EXPECT_FLOAT_EQ(button->getScaleX(), 2.4f);
    button->unselected();
    button->activate();
    EXPECT_EQ(activations, 1);
    EXPECT_FLOAT_EQ(button->getScaleX(), 2);
    EXPECT_EQ(button->getColor(), Color3B::WHITE);
    EXPECT_EQ(button->getActionByTag(MenuItemSpriteFrame::kPressActionTag), nullptr);
}

// A press that arrives before the last one has settled must not take the half-scaled size or the
// gray tint as the resting state. If it did, the button would grow a little with each quick press,
// or stay gray after release.
TEST_F(Button, QuickSecondPressKeepsTheFirstRestingScaleAndColour)
{
    // Unlike the defaults, so that a restore to white or to scale 1 shows too.
    const Color3B restingColour(40, 120, 200);
    struct Case {
        const char* name;
        void (*press)(MenuItemSpriteFrame*, HeadlessRunner&);
    };
    // The two cases interrupt different halves of the press: the first while the size is returning
    // after a release, the second while it is still growing with no release in between.
    const Case cases[] = {
        {"again while scaling back", // the size is half way back
         [](MenuItemSpriteFrame* b, HeadlessRunner& r) {
             b->selected();
             r.advance(0.1);
             b->unselected();
             r.step(2);
             b->selected();
         }},
        {"again while still scaling up", // the button is tinted
         [](MenuItemSpriteFrame* b, HeadlessRunner& r) {
             b->selected();
             r.step(2);
             b->selected();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeButton();
        // Unequal x and y scales show that each axis is kept by itself: 1.5 times 1.2 is 1.8 and
        // 0.5 times 1.2 is 0.6.
        button->setScale(1.5f, 0.5f);
        button->setColor(restingColour);
        c.press(button, *runner);
        EXPECT_EQ(button->getColor(), Color3B::GRAY);
        runner->advance(0.1);
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.8f);
        EXPECT_FLOAT_EQ(button->getScaleY(), 0.6f);
        button->unselected();
        // Unlike the test with activate(), the release alone is followed here, so time has to pass
        // before the size is back.
        runner->advance(0.2);
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.5f);
        EXPECT_FLOAT_EQ(button->getScaleY(), 0.5f);
        EXPECT_EQ(button->getColor(), restingColour);
    }
}

// Without setSelectedScaleRatio() a press leaves the size alone. The scale is read after each of
// eight ticks, because a brief change that returned to its start would be missed by a single check
// at the end.
TEST_F(Button, WithTheDefaultRatioAPressOnlyTints)
{
    auto* plain = MenuItemSpriteFrame::create("title_btn_start.png", "title_btn_start.png", MenuItem::Callback());
    ASSERT_NE(plain, nullptr);
    plain->setSelectedColor(Color3B::GRAY);
    scene->addChild(Menu::create(plain, nullptr));
    plain->setScale(1.5f, 0.5f);
    plain->selected();
    for (int tick = 0; tick < 8; ++tick) {
        runner->step();
        EXPECT_FLOAT_EQ(plain->getScaleX(), 1.5f) << tick;
        EXPECT_FLOAT_EQ(plain->getScaleY(), 0.5f) << tick;
    }
    EXPECT_EQ(plain->getColor(), Color3B::GRAY);
}

// Not retained by the buttons, so it can live on the stack.
struct SelectorTarget : Ref {
    // Keeps the sender of each call, so a test can check both how often it ran and for which item.
    void touched(Ref* sender) { senders.push_back(sender); }
    std::vector<Ref*> senders;
};

// Runs the five create() overloads through one table. They differ in whether a disabled image is
// given and in whether the action is a callback, a target with a selector, or nothing.
TEST_F(Button, EachFactoryFormHasItsImagesAndRunsItsAction)
{
    const std::string normal = "title_btn_start.png", selected = "title_btn_zantro.png",
                      disabled = "title_btn_worldranking.png";
    SelectorTarget target;
    std::vector<Ref*> called;
    const MenuItem::Callback callback = [&called](Ref* sender) { called.push_back(sender); };
    const SEL_MenuHandler selector = menu_selector(SelectorTarget::touched);
    // Which of the two recorders, called or target.senders, should receive the activation;
    // kNothing expects both to stay empty.
    enum Action { kCallback, kSelector, kNothing };
    struct Form {
        const char* name;
        std::function<MenuItemSpriteFrame*()> make;
        bool hasDisabledImage;
        Action action;
    };
    const Form forms[] = {
        {"normal, selected, callback", [&] { return MenuItemSpriteFrame::create(normal, selected, callback); },
         false, kCallback},
        {"normal, selected, disabled, callback",
         [&] { return MenuItemSpriteFrame::create(normal, selected, disabled, callback); }, true, kCallback},
        {"normal, selected, disabled", [&] { return MenuItemSpriteFrame::create(normal, selected, disabled); }, true,
         kNothing},
        {"normal, selected, target, selector",
         [&] { return MenuItemSpriteFrame::create(normal, selected, &target, selector); }, false, kSelector},
        {"normal, selected, disabled, target, selector",
         [&] { return MenuItemSpriteFrame::create(normal, selected, disabled, &target, selector); }, true,
         kSelector},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        // Both recorders outlive a single form, so they are emptied first; otherwise a call from
        // the previous form would be counted again.
        called.clear();
        target.senders.clear();
        MenuItemSpriteFrame* item = form.make();
        ASSERT_NE(item, nullptr);
        scene->addChild(Menu::create(item, nullptr));
        EXPECT_EQ(frameOf(item->getNormalImage()), normal);
        EXPECT_EQ(frameOf(item->getSelectedImage()), selected);
        // A form without a disabled image is expected to give an empty frame name here.
        EXPECT_EQ(frameOf(item->getDisabledImage()), form.hasDisabledImage ? disabled : "");
        item->selected();
        item->unselected();
        item->activate();
        // Comparing whole lists checks three things at once: the action ran exactly once, its
        // sender was the item itself, and the other route stayed silent.
        const std::vector<Ref*> once{item}, none;
        EXPECT_EQ(called, form.action == kCallback ? once : none);
        EXPECT_EQ(target.senders, form.action == kSelector ? once : none);
    }
}

// Once disabled, selected() must neither tint nor start the press action, and activate() must not
// reach the callback, even when called directly rather than through the menu.
TEST_F(Button, DisabledButtonOnlyChangesImagesAndDoesNotFire)
{
    makeButton("title_btn_start.png");
    button->setEnabled(false);
    button->selected();
    EXPECT_EQ(button->getColor(), Color3B::WHITE);
    EXPECT_EQ(button->getActionByTag(MenuItemSpriteFrame::kPressActionTag), nullptr);
    button->unselected();
    button->activate();
    EXPECT_EQ(activations, 0);
}

TEST_F(Button, ThroughTheMenuAPressAndLiftFires)
{
    makeButton();
    // The button's position is relative to its menu, so the menu converts it to the world
    // coordinates used for the touch.
    const Vec2 centre = button->getParent()->convertToWorldSpace(button->getPosition());
    runner->touchDown(0, centre);
    EXPECT_EQ(button->getColor(), Color3B::GRAY);
    runner->touchUp(0, centre);
    EXPECT_EQ(activations, 1);
}

// An empty selected name is allowed and leaves that image null. The normal image then has to stay
// visible during a press, or the button would vanish.
TEST_F(Button, EmptySelectedNameShowsTheNormalImageWhilePressed)
{
    auto* plain = MenuItemSpriteFrame::create("title_btn_start.png", "", MenuItem::Callback());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getSelectedImage(), nullptr);
    plain->selected();
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
}

using Animations = GameFixture;

// The two numbers are the first and last frame, both included, and the order follows them: 3 to 1
// gives frames 3, 2, 1, and 4 to 4 gives a single frame. The duration is frames times delay, so 1
// to 8 at 0.1 lasts 0.8 seconds.
TEST_F(Animations, PatternsCountUpOrDownAndKeepTheLastFrame)
{
    Animation* down = AnimateCreator::createAnimation("main_effect_%d.png", 3, 1, 0.1f);
    ASSERT_NE(down, nullptr);
    ASSERT_EQ(down->getFrames().size(), 3u);
    std::vector<std::string> names;
    for (SpriteFrame* frame : down->getFrames())
        names.push_back(frame->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"main_effect_3.png", "main_effect_2.png", "main_effect_1.png"}));
    EXPECT_EQ(down->getLoops(), 1u);
    EXPECT_FALSE(down->getRestoreOriginalFrame());
    EXPECT_EQ(AnimateCreator::createAnimation("main_effect_%d.png", 4, 4, 0.1f)->getFrames().size(), 1u);
    EXPECT_NEAR(AnimateCreator::createAnimate("main_effect_%d.png", 1, 8, 0.1f)->getDuration(), 0.8f, 1e-6);
    EXPECT_EQ(
        CommonFunction::createFrameAnimation({"main_effect_1.png", "main_effect_5.png"}, 0.2f)->getFrames().size(),
        2u);
}

// Missing frames are left out instead of making the whole animation fail. For 7 to 9, frames 7 and
// 8 play and 9 is named in the log; with no frame found the result is still an animation, with
// zero frames.
TEST_F(Animations, MissingFramesAreOneErrorLineNamingThemAndTheRestPlays)
{
    struct Case {
        const char* name;
        std::function<Animation*()> make;
        std::size_t frames;
        const char* named;
    };
    const Case cases[] = {
        {"pattern past the last frame", [] { return AnimateCreator::createAnimation("main_effect_%d.png", 7, 9, 0.1f); },
         2, "frame 'main_effect_9.png'"},
        {"list with a gap",
         [] {
             return CommonFunction::createFrameAnimation({"main_effect_1.png", "main_effect_0.png", "main_effect_2.png"},
                                                         0.1f);
         },
         2, "frame 'main_effect_0.png'"},
        {"no frame at all",
         [] { return CommonFunction::createFrameAnimate("main_nothing_%d.png", 1, 2, 0.1f)->getAnimation(); }, 0,
         "frames 'main_nothing_1.png', 'main_nothing_2.png'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened inside the loop so that each case counts its own lines.
        LogCapture log;
        Animation* animation = c.make();
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->getFrames().size(), c.frames);
        ASSERT_EQ(log.lines.size(), 1u);
        // rfind() with position 0 can match only at the start, so this checks the line's prefix.
        EXPECT_EQ(log.lines[0].rfind("error: animations: ", 0), 0u) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.named), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("plays " + std::to_string(c.frames) + " of"), std::string::npos) << log.lines[0];
    }
}

// A swap is queued rather than done at once: the old frame is still shown right after the call and
// the new one appears after one tick.
TEST_F(Animations, FrameSwapShowsFromTheNextTick)
{
    Sprite* mob = Sprite::createWithSpriteFrameName("main_mob_1_1.png");
    scene->addChild(mob);
    CommonFunction::setNodeFrameName(mob, "main_mob_1_2.png");
    EXPECT_EQ(frameOf(mob), "main_mob_1_1.png");
    runner->step();
    EXPECT_EQ(frameOf(mob), "main_mob_1_2.png");
    // A null node or a null name has to be accepted quietly; reaching the end of the test is the
    // check.
    CommonFunction::setNodeFrameName(static_cast<Node*>(nullptr), "main_mob_1_2.png");
    CommonFunction::setNodeFrameName(mob, nullptr);
}

// One FrameSwap can be run on several sprites in the same tick and again in later rounds, so
// running it must not use it up or tie it to the first sprite. The second round is what proves the
// reuse.
TEST_F(Animations, AKeptFrameSwapRunsAgainAndOnTwoSpritesInOneTick)
{
    Sprite* first = Sprite::createWithSpriteFrameName("main_mob_1_1.png");
    Sprite* second = Sprite::createWithSpriteFrameName("main_mob_1_1.png");
    scene->addChild(first);
    scene->addChild(second);
    const FrameSwap toSecondPicture("main_mob_1_2.png");
    const FrameSwap toFirstPicture("main_mob_1_1.png");
    runner->step();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        toSecondPicture.runOn(first);
        toSecondPicture.runOn(second);
        EXPECT_EQ(frameOf(first), "main_mob_1_1.png");
        runner->step();
        EXPECT_EQ(frameOf(first), "main_mob_1_2.png");
        EXPECT_EQ(frameOf(second), "main_mob_1_2.png");
        toFirstPicture.runOn(first);
        toFirstPicture.runOn(second);
        runner->step();
        EXPECT_EQ(frameOf(first), "main_mob_1_1.png");
        EXPECT_EQ(frameOf(second), "main_mob_1_1.png");
    }
    // Opened before the swap is built, so a line logged either while building it or while running
    // it is counted. The sprite keeps its current picture.
    LogCapture log;
    const FrameSwap missing("main_mob_99_9.png");
    missing.runOn(first);
    runner->step();
    EXPECT_EQ(frameOf(first), "main_mob_1_1.png");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("main_mob_99_9.png"), std::string::npos) << log.text();
}

// The normal and selected images both take the new frame, while the disabled image the button
// never had stays null instead of being created.
TEST_F(Animations, FrameSwapOfAButtonChangesEveryImageItHas)
{
    auto* button = MenuItemSpriteFrame::create("title_btn_start.png", "title_btn_zantro.png", MenuItem::Callback());
    scene->addChild(Menu::create(button, nullptr));
    CommonFunction::setNodeFrameName(button, "title_btn_worldranking.png");
    runner->step();
    EXPECT_EQ(frameOf(button->getNormalImage()), "title_btn_worldranking.png");
    EXPECT_EQ(frameOf(button->getSelectedImage()), "title_btn_worldranking.png");
    EXPECT_EQ(button->getDisabledImage(), nullptr);
}

// After 0.45 seconds the fifth frame shows at full opacity. After 0.9 the last frame is set but
// opacity is 0, and the node is still in its parent with no action running, so it does not remove
// itself when it finishes.
TEST_F(Animations, ExplosionPlaysEightFramesAndStaysTransparentInItsParent)
{
    ExplosionSprite* explosion = ExplosionSprite::create();
    ASSERT_NE(explosion, nullptr);
    scene->addChild(explosion);
    runner->advance(0.45);
    EXPECT_EQ(frameOf(explosion), "main_effect_5.png");
    EXPECT_EQ(explosion->getOpacity(), 255);
    runner->advance(0.45);
    EXPECT_EQ(frameOf(explosion), "main_effect_8.png");
    EXPECT_EQ(explosion->getOpacity(), 0);
    EXPECT_EQ(explosion->getParent(), scene);
    EXPECT_EQ(explosion->getNumberOfRunningActions(), 0u);
}

} // namespace

namespace {

using Labels = GameFixture;

// 17.9 becomes 17, not 18. The font file and the text must survive the change, and the greater
// height shows that the label was really laid out again.
TEST_F(Labels, FontSizeChangeTruncatesTowardZeroAndKeepsTheRestOfTheConfiguration)
{
    Label* label = Label::createWithTTF(TTFConfig("fonts/Zantro_Basic.ttf", 12), "STAGE 3");
    ASSERT_NE(label, nullptr);
    const Size small = label->getContentSize();
    GameViewHelper::changeLabelTTFFontSize(label, 17.9f);
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 17);
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/Zantro_Basic.ttf");
    EXPECT_GT(label->getContentSize().height, small.height);
    EXPECT_EQ(label->getString(), "STAGE 3");
}

} // namespace

namespace {

using Shaders = GameFixture;

TEST_F(Shaders, GraySpriteGetsTheGrayProgramWithTheStandardAttributes)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName("main_mob_1_1.png");
    ShaderFunction::graySprite(sprite);
    GLProgram* program = sprite->getGLProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->isLinked());
    // Compares only the last eight characters, the length of the file name, so the folder in front
    // does not matter.
    EXPECT_EQ(program->getVertexFile().substr(program->getVertexFile().size() - 8), "gray.vsh");
    using Binding = std::pair<std::string, unsigned>;
    // The order and the index numbers are both compared, so a binding that moves to another index
    // fails.
    EXPECT_EQ(program->getAttributeBindings(),
              (std::vector<Binding>{{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}}));
    ShaderFunction::graySprite(nullptr);
}

// The sprite is made before the resource root changes, while its frame can still be found. It
// starts without a program of its own, so null after each attempt means it was left as it was.
TEST_F(Shaders, AProgramThatCannotBeBuiltLeavesTheSpritesShader)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName("main_mob_1_1.png");
    LogCapture log;
    FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_TEST_DATA_DIR);
    FileUtils::getInstance().setSearchPaths({"broken_shaders"}); // declares no a_color
    ShaderFunction::graySprite(sprite);
    EXPECT_EQ(sprite->getGLProgram(), nullptr);
    FileUtils::getInstance().setSearchPaths({"nowhere"}); // no files at all
    ShaderFunction::graySprite(sprite);
    EXPECT_EQ(sprite->getGLProgram(), nullptr);
    // One line for each failed attempt, the unusable shader and the absent files.
    EXPECT_EQ(log.lines.size(), 2u);
}

} // namespace
