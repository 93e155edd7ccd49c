/*
 * Drives menus with simulated touches and compares what their items did with an expected log. A
 * touch goes from the fixture's runner through the event dispatcher to the menu, which picks an
 * item and selects, unselects or activates it; probe items write those calls down. Whole logs are
 * compared, so a missing call, an extra one or a wrong order all fail. A listener beneath the menu
 * shows which touches it left unclaimed. The later tests cover alignment and the sprite, image and
 * toggle items.
 */
#include "EngineFixture.h"

#include "engine/backends/headless/SceneDump.h"
#include "engine/base.h"
#include "engine/events.h"
#include "engine/menus.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene.h"
#include "engine/sprites.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::EventTouch;
using engine::Menu;
using engine::MenuItem;
using engine::Vec2;

// An item that writes what the menu does to it into a shared log.
class ProbeItem : public MenuItem {
public:
    // The log is kept by reference and must outlive the item's last call. The item comes back
    // autoreleased, so the caller has to add it to a menu before the pool drains.
    static ProbeItem* create(const std::string& name, std::vector<std::string>& log, float width = 40,
                             float height = 40)
    {
        auto* item = new ProbeItem(name, log);
        // Captures the bare pointer: the item holds this callback, so retaining itself here would
        // keep it alive for good.
        item->initWithCallback([item](engine::Ref*) { item->m_log.push_back("run " + item->m_name); });
        item->setContentSize({width, height});
        item->autorelease();
        return item;
    }
    void selected() override
    {
        // The base runs first, so the probe behaves like an ordinary item and merely adds a line.
        MenuItem::selected();
        m_log.push_back("select " + m_name);
    }
    void unselected() override
    {
        MenuItem::unselected();
        m_log.push_back("unselect " + m_name);
    }

private:
    ProbeItem(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    std::string m_name;
    // Shared between items, which puts the calls of different items into one order.
    std::vector<std::string>& m_log;
};

// A plain node that stands in for an image; the tests that use it look at size, visibility and
// colour, not at pixels.
engine::Node* box(float width, float height)
{
    auto* node = engine::Node::create();
    node->setContentSize({width, height});
    return node;
}

class MenuTest : public EngineTest {
protected:
    static engine::Director* director() { return engine::Director::getInstance(); }
    void step() { runner->step(); }

    // Turns a phase into the matching runner call, so gestures can be written as tables of steps.
    void touch(EventTouch::Phase phase, Vec2 at, int id = 0)
    {
        switch (phase) {
        case EventTouch::Phase::BEGAN: runner->touchDown(id, at); break;
        case EventTouch::Phase::MOVED: runner->touchMove(id, at); break;
        case EventTouch::Phase::ENDED: runner->touchUp(id, at); break;
        case EventTouch::Phase::CANCELLED: runner->touchCancel(id, at); break;
        }
    }
    // Presses and lifts at the same point with no move between, so an item is chosen by the press
    // alone.
    void tap(Vec2 at)
    {
        touch(EventTouch::Phase::BEGAN, at);
        touch(EventTouch::Phase::ENDED, at);
    }

    // Two probe items A at (100, 100) and B at (200, 100), 40 × 40, in a menu at (0, 0).
    Menu* addMenuOfTwo()
    {
        m_a = ProbeItem::create("A", m_log);
        m_b = ProbeItem::create("B", m_log);
        m_a->setPosition(100, 100);
        m_b->setPosition(200, 100);
        // The null ends the variadic list of items.
        Menu* menu = Menu::create(m_a, m_b, nullptr);
        // A menu starts at the window's centre; at (0, 0) the items' coordinates equal the
        // window's.
        menu->setPosition(0, 0);
        scene->addChild(menu, 1);
        return menu;
    }

    // A swallowing listener on a full-window layer drawn under everything else.
    void addListenerBeneath()
    {
        auto* layer = engine::Layer::create();
        // Below the menu's order of 1, so this listener hears a touch when the menu has not
        // claimed it.
        scene->addChild(layer, -1);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // Claiming the touch is what brings its end to the second callback.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            m_log.push_back("beneath began");
            return true;
        };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { m_log.push_back("beneath ended"); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    }

    std::vector<std::string> m_log;
    // Refer to the items of the latest addMenuOfTwo() call. The menu owns them, so they are valid
    // no longer than it is.
    ProbeItem* m_a = nullptr;
    ProbeItem* m_b = nullptr;
};

using Log = std::vector<std::string>;

// One event of a gesture made by finger 0, in window coordinates.
struct TouchStep {
    EventTouch::Phase phase;
    Vec2 at;
};

// A gesture and the complete log it must leave, in order.
struct GestureCase {
    const char* name;
    std::vector<TouchStep> steps;
    Log expected;
};

constexpr auto BEGAN = EventTouch::Phase::BEGAN;
constexpr auto MOVED = EventTouch::Phase::MOVED;
constexpr auto ENDED = EventTouch::Phase::ENDED;
constexpr auto CANCELLED = EventTouch::Phase::CANCELLED;
// A covers 80 to 120 on both axes, so this point is off its centre but inside. B covers 180 to 220
// across, and x = 150 lies in the gap between them.
const Vec2 ON_A{110, 95};
const Vec2 ON_B{200, 100};
const Vec2 OFF{150, 100};

TEST_F(MenuTest, GesturesSelectUnselectAndActivate)
{
    // Lifting over an item unselects it before running it. The edge counts as inside: A ends at
    // 120 and a tap at (120, 120) still hits. Moving within an item logs nothing, moving onto
    // another shifts the selection, and a gesture that begins outside is not the menu's, even if
    // it later crosses A.
    const std::vector<GestureCase> cases = {
        {"tap", {{BEGAN, ON_A}, {ENDED, ON_A}}, {"select A", "unselect A", "run A"}},
        {"tap on the very edge", {{BEGAN, {120, 120}}, {ENDED, {120, 120}}}, {"select A", "unselect A", "run A"}},
        {"move off, lift", {{BEGAN, ON_A}, {MOVED, OFF}, {ENDED, OFF}}, {"select A", "unselect A"}},
        {"move off and back", {{BEGAN, ON_A}, {MOVED, OFF}, {MOVED, ON_A}, {ENDED, ON_A}},
         {"select A", "unselect A", "select A", "unselect A", "run A"}},
        {"move within the item", {{BEGAN, ON_A}, {MOVED, {90, 90}}, {ENDED, {90, 90}}},
         {"select A", "unselect A", "run A"}},
        {"move onto another", {{BEGAN, ON_A}, {MOVED, ON_B}, {ENDED, ON_B}},
         {"select A", "unselect A", "select B", "unselect B", "run B"}},
        {"lifted off the item without a move", {{BEGAN, ON_A}, {ENDED, OFF}}, {"select A", "unselect A"}},
        {"cancel", {{BEGAN, ON_A}, {CANCELLED, ON_A}}, {"select A", "unselect A"}},
        {"begins on no item", {{BEGAN, OFF}, {MOVED, ON_A}, {ENDED, ON_A}}, {}},
    };
    // One menu serves all the cases, so state left over from one gesture would spoil the next.
    addMenuOfTwo();
    for (const auto& c : cases) {
        m_log.clear();
        for (const auto& s : c.steps)
            touch(s.phase, s.at);
        EXPECT_EQ(m_log, c.expected) << c.name;
        EXPECT_FALSE(m_a->isSelected()) << c.name;
        EXPECT_FALSE(m_b->isSelected()) << c.name;
    }
}

TEST_F(MenuTest, ClaimedTouchIsSwallowedAndOthersReachTheListenerBeneath)
{
    addMenuOfTwo();
    addListenerBeneath();

    tap(ON_A);
    // No "beneath" line may appear: the menu swallowed both the press and the lift.
    EXPECT_EQ(m_log, (Log{"select A", "unselect A", "run A"}));

    m_log.clear();
    tap(OFF);
    EXPECT_EQ(m_log, (Log{"beneath began", "beneath ended"}));
}

TEST_F(MenuTest, UnavailableItemsAndMenusClaimNothing)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*makeUnavailable)(Menu*, MenuItem*);
    };
    const Case cases[] = {
        {"item disabled", [](Menu*, MenuItem* item) { item->setEnabled(false); }},
        {"item hidden", [](Menu*, MenuItem* item) { item->setVisible(false); }},
        {"menu disabled", [](Menu* menu, MenuItem*) { menu->setEnabled(false); }},
        {"menu hidden", [](Menu* menu, MenuItem*) { menu->setVisible(false); }},
        {"menu's parent hidden", [](Menu* menu, MenuItem*) { menu->getParent()->setVisible(false); }},
    };
    for (const Case& c : cases) {
        // An extra parent between scene and menu, so the last case can hide it while the
        // listener's layer, attached to the scene itself, stays visible.
        auto* holder = engine::Layer::create();
        scene->addChild(holder, 1);
        // Separate from m_log, so the item's calls and the listener's are checked apart.
        std::vector<std::string> log;
        auto* item = ProbeItem::create("A", log);
        item->setPosition(ON_A);
        Menu* menu = Menu::create(item, nullptr);
        menu->setPosition(0, 0);
        holder->addChild(menu);
        addListenerBeneath();
        m_log.clear();

        c.makeUnavailable(menu, item);
        tap(ON_A);

        EXPECT_TRUE(log.empty()) << c.name;
        EXPECT_EQ(m_log, (Log{"beneath began", "beneath ended"})) << c.name;
        // Otherwise this case's listener would also answer the next tap.
        scene->removeAllChildren();
    }
}

TEST_F(MenuTest, TopmostOfOverlappingItemsIsPicked)
{
    auto* under = ProbeItem::create("under", m_log);
    auto* over = ProbeItem::create("over", m_log);
    under->setPosition(100, 100);
    over->setPosition(110, 110);
    Menu* menu = Menu::create(under, over, nullptr);
    menu->setPosition(0, 0);
    scene->addChild(menu);

    // "under" covers 80 to 120 and "over" 90 to 130, so the point lies in both. With equal z
    // orders the child added later is on top.
    tap({105, 105});
    EXPECT_EQ(m_log, (Log{"select over", "unselect over", "run over"}));

    m_log.clear();
    // A higher z order outweighs the order of adding.
    under->setLocalZOrder(1);
    tap({105, 105});
    EXPECT_EQ(m_log, (Log{"select under", "unselect under", "run under"}));

    m_log.clear();
    // Outside "over", which starts at 90.
    tap({85, 85});
    EXPECT_EQ(m_log, (Log{"select under", "unselect under", "run under"}));
}

TEST_F(MenuTest, MenuAboveAnotherMenuGetsTheTouchFirst)
{
    std::vector<std::string> log;
    auto* lowerItem = ProbeItem::create("lower", log);
    auto* upperItem = ProbeItem::create("upper", log);
    lowerItem->setPosition(ON_A);
    upperItem->setPosition(ON_A);
    Menu* lower = Menu::create(lowerItem, nullptr);
    Menu* upper = Menu::create(upperItem, nullptr);
    lower->setPosition(0, 0);
    upper->setPosition(0, 0);
    // The upper menu is added first, so it is the z order that decides here and not the order of
    // adding.
    scene->addChild(upper, 2);
    scene->addChild(lower, 1);

    tap(ON_A);
    EXPECT_EQ(log, (Log{"select upper", "unselect upper", "run upper"}));

    log.clear();
    // A disabled menu lets the touch through to the one below.
    upper->setEnabled(false);
    tap(ON_A);
    EXPECT_EQ(log, (Log{"select lower", "unselect lower", "run lower"}));
}

TEST_F(MenuTest, ItemsAreHitInTheMenusCoordinates)
{
    auto* item = ProbeItem::create("A", m_log);
    item->setPosition(0, 0);
    Menu* menu = Menu::create(item, nullptr);
    EXPECT_EQ(menu->getPosition(), Vec2(160, 240)); // window centre by default
    scene->addChild(menu);

    // The item covers 140 to 180 by 220 to 260 in the window, so this point is 5 units off its
    // centre.
    tap({165, 235});
    EXPECT_EQ(m_log, (Log{"select A", "unselect A", "run A"}));

    m_log.clear();
    // A layer scales about its centre, so the menu's origin moves to the window's corner.
    menu->setScale(2);
    tap({165, 235});
    // Doubled and with its origin at the corner, the menu sees that point as (82.5, 117.5), far
    // outside the item's 20 units to each side.
    EXPECT_EQ(m_log, Log{});
    tap({30, 30}); // (15, 15) in the menu
    EXPECT_EQ(m_log, (Log{"select A", "unselect A", "run A"}));
}

TEST_F(MenuTest, DumpsTellWhetherMenusAndItemsAreEnabled)
{
    Menu* menu = addMenuOfTwo();
    menu->setEnabled(false);
    m_b->setEnabled(false);
    // The dump has one line per node, with the menu first and its items after it in order.
    std::istringstream dump(engine::dumpSceneTree(*menu));
    std::vector<std::string> lines;
    for (std::string line; std::getline(dump, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"enabled\": false"), std::string::npos) << lines[0];
    // An item reports its own flag, so A reads as enabled inside a disabled menu.
    EXPECT_NE(lines[1].find("\"enabled\": true"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"enabled\": false"), std::string::npos) << lines[2];
}

TEST_F(MenuTest, TouchesReachTheMenuWhileTheDirectorIsPaused)
{
    addMenuOfTwo();
    // Pausing must not hold back touches; the steps run frames before and after the tap.
    director()->pause();
    step();
    tap(ON_A);
    step();
    EXPECT_EQ(m_log, (Log{"select A", "unselect A", "run A"}));
}

TEST_F(MenuTest, SecondFingerIsNotClaimedWhileTheFirstIsDown)
{
    addMenuOfTwo();
    addListenerBeneath();
    touch(BEGAN, ON_A, 0);
    // The menu follows one finger at a time, so this press goes to the listener beneath although
    // it lands on B. A's own gesture then finishes undisturbed.
    touch(BEGAN, ON_B, 1);
    touch(ENDED, ON_B, 1);
    touch(ENDED, ON_A, 0);
    EXPECT_EQ(m_log, (Log{"select A", "beneath began", "beneath ended", "unselect A", "run A"}));
}

TEST_F(MenuTest, DisablingTheMenuDuringATouchUnselectsWithoutActivating)
{
    Menu* menu = addMenuOfTwo();
    touch(BEGAN, ON_A);
    menu->setEnabled(false);
    touch(MOVED, ON_B);
    touch(ENDED, ON_B);
    // A is released once, and the rest of the gesture neither selects nor runs B.
    EXPECT_EQ(m_log, (Log{"select A", "unselect A"}));
}

TEST_F(MenuTest, LeavingTheSceneDuringATouchUnselectsAndComingBackWorks)
{
    Menu* menu = addMenuOfTwo();
    // Removal drops the parent's reference, and the menu has to survive to be added again.
    engine::RefPtr<Menu> keep(menu);
    touch(BEGAN, ON_A);
    menu->removeFromParent();
    touch(ENDED, ON_A);
    // The lift comes when the menu is out of the scene, so leaving is what has to unselect A.
    EXPECT_EQ(m_log, (Log{"select A", "unselect A"}));

    m_log.clear();
    scene->addChild(menu);
    // A finger still remembered from before the removal would block this tap.
    tap(ON_A);
    EXPECT_EQ(m_log, (Log{"select A", "unselect A", "run A"}));
}

TEST_F(MenuTest, FingerLostByTheMenuIsNotTakenForTheOneItTracksNow)
{
    struct Case {
        const char* name;
        // A std::function, because the second case captures the fixture to reach the scene.
        std::function<void(Menu*)> dropFinger;
        EventTouch::Phase lostFingerGoes;
    };
    const std::vector<Case> cases = {
        {"disabled and enabled again",
         [](Menu* menu) {
             menu->setEnabled(false);
             menu->setEnabled(true);
         },
         ENDED},
        {"taken out of the scene without clean-up and put back",
         [this](Menu* menu) {
             // Keeps the menu alive while it has no parent.
             engine::RefPtr<Menu> keep(menu);
             menu->removeFromParentAndCleanup(false);
             scene->addChild(menu);
         },
         CANCELLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        Menu* menu = addMenuOfTwo();
        touch(BEGAN, ON_A, 0);
        c.dropFinger(menu);
        // Discards what the first finger caused, so the comparison starts with the second.
        m_log.clear();
        touch(BEGAN, ON_B, 1);
        // Finger 0 moves onto A while the menu follows finger 1 on B. Mistaking one for the other
        // would log "unselect B" and "select A", and an end of finger 0 could run A.
        touch(MOVED, ON_A, 0);
        touch(c.lostFingerGoes, ON_A, 0);
        touch(ENDED, ON_B, 1);
        EXPECT_EQ(m_log, (Log{"select B", "unselect B", "run B"}));
    }
}

// Tells when the node that holds it is destroyed.
class Sentinel : public engine::Node {
public:
    // The flag is written from the destructor, so it must outlive the node.
    explicit Sentinel(bool& gone) : m_gone(gone) {}
    ~Sentinel() override { m_gone = true; }

private:
    bool& m_gone;
};

TEST_F(MenuTest, CallbackMayRemoveItsItemOrTheWholeMenu)
{
    auto* holder = engine::Node::create();
    scene->addChild(holder);
    bool ran = false;
    // The sender's parent is the menu itself, so this callback takes away the whole tree it was
    // called from.
    auto* closesMenu = MenuItem::create([&](engine::Ref* sender) {
        static_cast<MenuItem*>(sender)->getParent()->removeFromParent();
        // Writes through a capture after the menu has left its parent, so the closure must still
        // exist at this point even though nothing in the scene holds the item any longer.
        ran = true;
    });
    closesMenu->setContentSize({40, 40});
    closesMenu->setPosition(ON_A);
    auto* removesItself = MenuItem::create([](engine::Ref* sender) { static_cast<MenuItem*>(sender)->removeFromParent(); });
    removesItself->setContentSize({40, 40});
    removesItself->setPosition(ON_B);
    Menu* menu = Menu::create(closesMenu, removesItself, nullptr);
    menu->setPosition(0, 0);
    holder->addChild(menu);
    bool menuGone = false;
    auto* sentinel = new Sentinel(menuGone);
    menu->addChild(sentinel);
    // Drops the reference from `new`, leaving the menu as sole owner, so the flag is set when the
    // menu is destroyed.
    sentinel->release();
    step();

    tap(ON_B);
    step();
    EXPECT_EQ(menu->getChildrenCount(), 2u); // the sentinel and the item that closes the menu

    // From this tap on `menu` may point at a destroyed object, so the checks below use the flag
    // and the holder.
    tap(ON_A);
    step();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(menuGone);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    // Nothing is left at this spot, and the tap must not reach a listener of the destroyed menu.
    tap(ON_A);
    step();
}

// A target for member function callbacks that records who called it, so the number and identity of
// senders can be checked.
class Receiver : public engine::Ref {
public:
    void onPressed(engine::Ref* sender) { senders.push_back(sender); }
    std::vector<engine::Ref*> senders;
};

TEST_F(MenuTest, TargetSelectorCallbackGetsTheItemAsSender)
{
    Receiver receiver;
    auto* item = engine::MenuItemSprite::create(box(40, 40), box(40, 40), nullptr, &receiver,
                                                menu_selector(Receiver::onPressed));
    item->setPosition(ON_A);
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(0, 0);
    scene->addChild(menu);

    tap(ON_A);
    EXPECT_EQ(receiver.senders, (std::vector<engine::Ref*>{item}));

    item->setEnabled(false);
    // A direct call on a disabled item must not reach the target, so the count stays at one.
    item->activate();
    EXPECT_EQ(receiver.senders.size(), 1u);
}

TEST_F(MenuTest, AlignsItemsSideBySideCentredOnTheOrigin)
{
    std::vector<std::string> log;
    auto* narrow = ProbeItem::create("narrow", log, 40, 10);
    auto* wide = ProbeItem::create("wide", log, 60, 30);
    // An odd height to start from, to show that aligning in a row also resets y.
    wide->setPositionY(99);
    Menu* menu = Menu::create(narrow, wide, nullptr);

    // The row is 40 + 15 + 60 = 115 wide and starts at −57.5. The narrow item's centre is 20
    // further, at −37.5; the wide one starts at −2.5 and has its centre at 27.5.
    menu->alignItemsHorizontallyWithPadding(15);
    EXPECT_EQ(narrow->getPosition(), Vec2(-37.5f, 0));
    EXPECT_EQ(wide->getPosition(), Vec2(27.5f, 0));

    // The default padding works out at 5: the row is 105 wide, from −52.5 to 52.5.
    menu->alignItemsHorizontally();
    EXPECT_EQ(narrow->getPosition(), Vec2(-32.5f, 0));
    EXPECT_EQ(wide->getPosition(), Vec2(22.5f, 0));

    // Scaled and off-centre anchors: boxes still touch edge to edge, padding apart.
    narrow->setScale(0.5f);
    wide->setAnchorPoint({0, 0.5f});
    // The narrow item is now 20 wide, so the row is 20 + 10 + 60 = 90 and runs from −45 to 45.
    // rect() is compared because the wide item's position is now its left edge, not its centre.
    menu->alignItemsHorizontallyWithPadding(10);
    EXPECT_FLOAT_EQ(narrow->rect().getMinX(), -45);
    EXPECT_FLOAT_EQ(narrow->rect().getMaxX(), -25);
    EXPECT_FLOAT_EQ(wide->rect().getMinX(), -15);
    EXPECT_FLOAT_EQ(wide->rect().getMaxX(), 45);

    menu->alignItemsVerticallyWithPadding(10);
    // Heights 5 (scaled) and 30, gap 10: column from +22.5 down to -22.5.
    EXPECT_FLOAT_EQ(narrow->rect().getMaxY(), 22.5f);
    EXPECT_FLOAT_EQ(narrow->rect().getMinY(), 17.5f);
    EXPECT_FLOAT_EQ(wide->rect().getMaxY(), 7.5f);
    EXPECT_FLOAT_EQ(wide->rect().getMinY(), -22.5f);
    // Aligning in a column resets x, which clears what the row had set.
    EXPECT_EQ(narrow->getPositionX(), 0);
}

TEST_F(MenuTest, SpriteItemShowsOneImagePerState)
{
    struct Case {
        const char* name;
        bool withSelected, withDisabled, enabled, selected;
        int shown; // 0 normal, 1 selected, 2 disabled
    };
    // A state without an image of its own falls back to the normal one, so exactly one image is
    // visible in each case.
    const Case cases[] = {
        {"idle", true, true, true, false, 0},
        {"pressed", true, true, true, true, 1},
        {"pressed without a selected image", false, true, true, true, 0},
        {"disabled", true, true, false, false, 2},
        {"disabled without a disabled image", true, false, false, false, 0},
    };
    for (const Case& c : cases) {
        // The array index matches `shown`; a null entry means the item was created without that
        // image.
        engine::Node* images[3] = {box(40, 20), c.withSelected ? box(30, 30) : nullptr,
                                   c.withDisabled ? box(50, 50) : nullptr};
        auto* item = engine::MenuItemSprite::create(images[0], images[1], images[2]);
        item->setEnabled(c.enabled);
        if (c.selected)
            item->selected();
        // The size comes from the normal image in any state, although the others are 30 × 30 and
        // 50 × 50.
        EXPECT_EQ(item->getContentSize(), engine::Size(40, 20)) << c.name;
        for (int i = 0; i < 3; ++i) {
            if (images[i]) {
                EXPECT_EQ(images[i]->isVisible(), i == c.shown) << c.name << " image " << i;
            }
        }
        if (c.selected) {
            item->unselected();
            // The pressed cases are both enabled, so letting go has to bring the normal image
            // back.
            EXPECT_EQ(images[0]->isVisible(), c.enabled || !c.withDisabled) << c.name;
        }
    }
}

TEST_F(MenuTest, SpriteItemPassesColourAndOpacityToItsImages)
{
    auto* normal = box(40, 40);
    auto* pressed = box(40, 40);
    pressed->setColor(engine::Color3B::GRAY);
    auto* item = engine::MenuItemSprite::create(normal, pressed);
    Menu* menu = Menu::create(item, nullptr);
    scene->addChild(menu);

    item->setColor(engine::Color3B(255, 0, 128));
    menu->setOpacity(128);
    EXPECT_EQ(normal->getDisplayedColor(), engine::Color3B(255, 0, 128));
    // The item's colour multiplies the image's own: 166 × 255 / 255 = 166, 166 × 0 = 0 and 166 ×
    // 128 / 255 = 83.
    EXPECT_EQ(pressed->getDisplayedColor(), engine::Color3B(166, 0, 83));
    EXPECT_EQ(normal->getDisplayedOpacity(), 128);

    auto* replacement = box(60, 20);
    // The new image takes on the item's colour and sets its size at once. The old one is detached,
    // which leaves two children: the replacement and the pressed image.
    item->setNormalImage(replacement);
    EXPECT_EQ(item->getContentSize(), engine::Size(60, 20));
    EXPECT_EQ(replacement->getDisplayedColor(), engine::Color3B(255, 0, 128));
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(item->getChildrenCount(), 2u);
}

TEST_F(MenuTest, ImageItemLoadsItsImagesFromFiles)
{
    engine::FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_TEST_DATA_DIR);
    engine::FileUtils::getInstance().setSearchPaths({"sprites"});
    director()->setContentScaleFactor(2);
    std::vector<std::string> errors;
    engine::LogSink previous = engine::setLogSink([&](const std::string& line) { errors.push_back(line); });

    int runs = 0;
    auto* item = engine::MenuItemImage::create("other.png", "other.png", [&](engine::Ref*) { ++runs; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), engine::Size(8, 8)); // 16 pixels at 2 pixels per unit
    EXPECT_NE(dynamic_cast<engine::Sprite*>(item->getSelectedImage()), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    item->setPosition(ON_A);
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(0, 0);
    scene->addChild(menu);
    // The item covers 106 to 114 by 91 to 99, so this lands just inside its upper right corner.
    tap({113, 98});
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(errors.empty());

    // The normal image is required: without it there is no item.
    EXPECT_EQ(engine::MenuItemImage::create("absent.png", "other.png"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("absent.png"), std::string::npos);

    // A selected image that cannot be loaded costs one more logged line, but the item is still
    // created without it.
    auto* withoutSelected = engine::MenuItemImage::create("other.png", "absent.png");
    ASSERT_NE(withoutSelected, nullptr);
    EXPECT_EQ(withoutSelected->getSelectedImage(), nullptr);
    EXPECT_EQ(errors.size(), 2u);
    engine::setLogSink(previous);
}

TEST_F(MenuTest, ToggleCyclesBeforeItsCallbackAndFollowsTheCurrentItem)
{
    std::vector<unsigned> seen;
    auto* on = engine::MenuItemSprite::create(box(40, 40), nullptr);
    auto* off = engine::MenuItemSprite::create(box(30, 20), nullptr);
    auto* mute = engine::MenuItemSprite::create(box(10, 10), nullptr);
    // Declared before the callback that captures it by reference; the callback reads it when a tap
    // comes, after the assignment.
    engine::MenuItemToggle* toggle = nullptr;
    toggle = engine::MenuItemToggle::createWithCallback(
        [&](engine::Ref* sender) {
            // The sender is the toggle, not the sub-item that was showing.
            EXPECT_EQ(sender, toggle);
            seen.push_back(toggle->getSelectedIndex());
        },
        on, off, mute, nullptr);
    ASSERT_NE(toggle, nullptr);
    toggle->setPosition(ON_A);
    Menu* menu = Menu::create(toggle, nullptr);
    menu->setPosition(0, 0);
    scene->addChild(menu);
    EXPECT_EQ(toggle->getSubItems().size(), 3u);
    EXPECT_EQ(toggle->getContentSize(), engine::Size(40, 40));

    // The tapped point is the toggle's centre, so it hits whichever size is current. Starting from
    // 0, four taps give 1, 2, 0 and 1, and the callback already sees the new index.
    for (int i = 0; i < 4; ++i)
        tap(ON_A);
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(toggle->getContentSize(), engine::Size(30, 20));
    // The current sub-item is the toggle's single child; the others wait in the list of sub-items.
    EXPECT_EQ(toggle->getChildren(), (std::vector<engine::Node*>{off}));
    // Half of 30 × 20, so the sub-item fills the toggle exactly.
    EXPECT_EQ(off->getPosition(), Vec2(15, 10));

    touch(BEGAN, ON_A);
    // The toggle passes its highlight on to the item it is showing.
    EXPECT_TRUE(off->isSelected());
    touch(CANCELLED, ON_A);
    EXPECT_FALSE(off->isSelected());

    // There are three sub-items, so 7 is out of range and the index stays at 1.
    toggle->setSelectedIndex(7);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    toggle->setSelectedIndex(0);
    EXPECT_EQ(toggle->getSelectedItem(), on);

    toggle->setEnabled(false);
    // Disabling also reaches sub-items that are not showing.
    EXPECT_FALSE(mute->isEnabled());
    toggle->activate();
    // A disabled toggle neither moves on nor calls back. The four recorded calls also show that
    // setSelectedIndex() changes the item without running the callback.
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(seen.size(), 4u);
    auto* late = engine::MenuItemSprite::create(box(10, 10), nullptr);
    // An item added later takes over the toggle's present state, here disabled.
    toggle->addSubItem(late);
    EXPECT_FALSE(late->isEnabled());
}

} // namespace
