/*
 * Tests how the dispatcher routes touches, keys and named events: who is asked first, who goes on
 * hearing of a finger, and what happens when listeners or nodes vanish on the way. A listener
 * claims a finger by returning true from onTouchBegan, and that claim decides whether the finger's
 * later moves and its end reach it. Recording listeners write lines such as `top.began` into the
 * fixture's log. Tests compare the whole log, so a call too many fails them just as a missing one
 * does.
 */
#include "EngineFixture.h"

#include "engine/base.h"
#include "engine/events.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

struct TouchLog {
    std::vector<std::string> lines;
};

// `claim` is the answer onTouchBegan gives, and `swallow` asks that a claimed finger be kept from
// the listeners after this one. The name and the answer are copied into the callbacks, but the log
// is held by reference and must outlive the listener.
EventListenerTouchOneByOne* recordingListener(TouchLog& log, const std::string& name, bool claim, bool swallow)
{
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [&log, name, claim](Touch*, Event*) {
        log.lines.push_back(name + ".began");
        return claim;
    };
    listener->onTouchMoved = [&log, name](Touch*, Event*) { log.lines.push_back(name + ".moved"); };
    listener->onTouchEnded = [&log, name](Touch*, Event*) { log.lines.push_back(name + ".ended"); };
    // Cancelling also notes the finger's id and place, with the coordinates cut to whole numbers,
    // so a test can tell which finger was cancelled and where it last was.
    listener->onTouchCancelled = [&log, name](Touch* touch, Event*) {
        const Vec2 at = touch->getLocation();
        log.lines.push_back(name + ".cancelled " + std::to_string(touch->getId()) + " at "
                            + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
    };
    return listener;
}

} // namespace

class EventsTest : public EngineTest {
protected:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    Node* addNode(int z)
    {
        Node* node = Node::create();
        scene->addChild(node, z);
        return node;
    }
    TouchLog log;
};

TEST_F(EventsTest, TopmostAskedFirstAndSwallowingClaimerHidesTheFinger)
{
    Node* bottom = addNode(1);
    Node* top = addNode(2);
    dispatcher()->addEventListenerWithSceneGraphPriority(recordingListener(log, "bottom", true, false), bottom);
    // Registered second but asked first, because its node has the higher z-order. As it claims and
    // swallows, `bottom` is not even asked, though it would have claimed too.
    dispatcher()->addEventListenerWithSceneGraphPriority(recordingListener(log, "top", true, true), top);
    runner->touchDown(0, {10, 10});
    runner->touchMove(0, {20, 20});
    runner->touchUp(0, {20, 20});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"top.began", "top.moved", "top.ended"}));
}

TEST_F(EventsTest, OnlyClaimersSeeMovesAndEnds)
{
    Node* bottom = addNode(1);
    Node* top = addNode(2);
    dispatcher()->addEventListenerWithSceneGraphPriority(recordingListener(log, "bottom", true, false), bottom);
    // Swallowing is on but the claim is refused: without a claim nothing is swallowed, so the
    // finger goes on to `bottom`, and `top` hears nothing of its end.
    dispatcher()->addEventListenerWithSceneGraphPriority(recordingListener(log, "top", false, true), top);
    runner->touchDown(0, {10, 10});
    runner->touchUp(0, {10, 10});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"top.began", "bottom.began", "bottom.ended"}));
}

TEST_F(EventsTest, HiddenOrStoppedNodesAreNotAsked)
{
    Node* hidden = addNode(2);
    hidden->setVisible(false);
    Node* detached = Node::create();
    // No parent holds this node, so the test keeps it alive over the tap with a reference of its
    // own and gives it back at the end.
    detached->retain();
    dispatcher()->addEventListenerWithSceneGraphPriority(recordingListener(log, "hidden", true, true), hidden);
    dispatcher()->addEventListenerWithSceneGraphPriority(recordingListener(log, "detached", true, true), detached);
    runner->tap({5, 5});
    EXPECT_TRUE(log.lines.empty());
    detached->release();
}

TEST_F(EventsTest, ListenersMayBeRemovedAndAddedDuringDispatch)
{
    Node* a = addNode(2);
    Node* b = addNode(1);
    auto* second = recordingListener(log, "second", true, false);
    auto* first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](Touch*, Event*) {
        log.lines.push_back("first.began");
        // `second` would be asked next for this very touch, so its removal must take effect at
        // once, while the listener added below has to wait for a later touch.
        dispatcher()->removeEventListener(second);
        dispatcher()->addEventListenerWithSceneGraphPriority(recordingListener(log, "late", true, false), a);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(first, a);
    dispatcher()->addEventListenerWithSceneGraphPriority(second, b);
    runner->touchDown(0, {1, 1});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"first.began"}));
    runner->touchUp(0, {1, 1});
    log.lines.clear();
    // Left in place, `first` would add yet another `late` listener on the next press.
    dispatcher()->removeEventListener(first);
    runner->touchDown(1, {1, 1});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"late.began"}));
}

TEST_F(EventsTest, ListenerRemovingItsOwnNodeDuringDispatchIsSafe)
{
    Node* node = addNode(1);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [node](Touch*, Event*) {
        // This takes the listener away while its own callback is still running, so the dispatcher
        // has to keep it alive until the callback returns. The claim returned afterwards must not
        // bring it an end event.
        node->removeFromParentAndCleanup(true);
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { log.lines.push_back("ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    runner->tap({1, 1});
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventsTest, TouchesStillArriveWhilePausedButNotDuringTransition)
{
    Node* node = addNode(1);
    dispatcher()->addEventListenerWithSceneGraphPriority(recordingListener(log, "n", true, true), node);
    Director::getInstance()->pause();
    runner->tap({1, 1});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"n.began", "n.ended"}));
    Director::getInstance()->resume();

    log.lines.clear();
    Director::getInstance()->replaceScene(TransitionFade::create(1, Scene::create()));
    // One tick starts the transition and, out of a full second, leaves it unfinished, so the tap
    // falls inside it.
    runner->step();
    runner->tap({1, 1});
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(EventsTest, AllAtOnceListenersGetUnswallowedTouches)
{
    std::vector<int> ids;
    // Makes a new listener for each half of the test, since removeAllEventListeners drops the
    // first one in between.
    auto makeAll = [&] {
        auto* all = EventListenerTouchAllAtOnce::create();
        all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
            for (Touch* t : touches)
                ids.push_back(t->getId());
        };
        return all;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(makeAll(), addNode(0));
    // Priority -1 puts this listener ahead of those tied to nodes. It claims and swallows finger
    // 4, so nothing is left for the all-at-once listener.
    dispatcher()->addEventListenerWithFixedPriority(recordingListener(log, "fixed", true, true), -1);
    runner->touchDown(4, {1, 1});
    EXPECT_TRUE(ids.empty());
    dispatcher()->removeAllEventListeners();
    dispatcher()->addEventListenerWithSceneGraphPriority(makeAll(), addNode(0));
    // Sent straight to the dispatcher, because the runner's touchDown brings one finger at a time;
    // here two go down in one event and arrive in the order given.
    dispatcher()->dispatchTouches(EventTouch::Phase::BEGAN, {{5, {1, 1}}, {6, {2, 2}}});
    EXPECT_EQ(ids, (std::vector<int>{5, 6}));
}

TEST_F(EventsTest, CustomEventsByNameAndKeys)
{
    int heard = 0;
    dispatcher()->addEventListenerWithFixedPriority(
        EventListenerCustom::create("ShareDeHint", [&](EventCustom*) { ++heard; }), 1);
    // Nobody listens for this name. Were names not compared, the count below would be 2.
    dispatcher()->dispatchCustomEvent("XXXXX");
    dispatcher()->dispatchCustomEvent("ShareDeHint");
    EXPECT_EQ(heard, 1);

    std::vector<KeyCode> keys;
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyReleased = [&](KeyCode key, Event*) { keys.push_back(key); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keyboard, addNode(0));
    // A key press sends both the press and the release. onKeyPressed was left unset, and the
    // dispatcher must cope with that.
    runner->keyPress(KeyCode::BACK);
    EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::BACK}));
}

TEST_F(EventsTest, ClaimEndsWithItsFingerEvenWhenTheEndIsNotDelivered)
{
    struct Case {
        const char* name;
        // Gets the first finger out of the way without its end reaching the listener that claimed
        // it.
        std::function<void()> loseFirstFinger;
    };
    const std::vector<Case> cases = {
        {"lifted during a transition",
         [this] {
             Director::getInstance()->replaceScene(TransitionFade::create(0.5f, Scene::create()));
             runner->step();
             // Without a running transition the lift would be delivered as usual and the case
             // would prove nothing.
             ASSERT_TRUE(Director::getInstance()->isInTransition());
             runner->touchUp(0, {10, 10});
             // A full second outlasts the half-second fade, so touches are delivered again for the
             // second press.
             runner->advance(1);
             ASSERT_FALSE(Director::getInstance()->isInTransition());
         }},
        {"lifted while the dispatcher is disabled",
         [this] {
             dispatcher()->setEnabled(false);
             runner->touchUp(0, {10, 10});
             dispatcher()->setEnabled(true);
         }},
        {"never lifted before the id is pressed again", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dispatcher()->removeAllEventListeners();
        log.lines.clear();
        bool claimed = false;
        auto* listener = recordingListener(log, "l", false, false);
        listener->onTouchBegan = [&](Touch*, Event*) {
            log.lines.push_back("l.began");
            // exchange returns the old value, so the first press gives !false and is claimed,
            // while later ones give !true and are refused.
            return !std::exchange(claimed, true);
        };
        // A fixed priority ties the listener to no node, so it survives the case that replaces the
        // scene.
        dispatcher()->addEventListenerWithFixedPriority(listener, -1);
        runner->touchDown(0, {10, 10});
        c.loseFirstFinger();
        log.lines.clear();
        runner->touchDown(0, {50, 50});
        runner->touchMove(0, {60, 60});
        runner->touchUp(0, {60, 60});
        // The second press was refused, so a claim left over from the first under the same id
        // would show as `l.moved` and `l.ended`.
        EXPECT_EQ(log.lines, (std::vector<std::string>{"l.began"}));
    }
}

TEST_F(EventsTest, StoppingATouchInAOneByOneListenerHidesItFromEveryListenerAfter)
{
    Node* top = addNode(2);
    Node* bottom = addNode(1);
    // It claims without swallowing, so only stopPropagation can hold the touch back. The callback
    // set below replaces the recorded one; the recording of moves stays.
    auto* stopper = recordingListener(log, "top", true, false);
    stopper->onTouchBegan = [&](Touch*, Event* event) {
        log.lines.push_back("top.began");
        event->stopPropagation();
        return true;
    };
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { log.lines.push_back("all.began"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(stopper, top);
    dispatcher()->addEventListenerWithSceneGraphPriority(recordingListener(log, "bottom", true, false), bottom);
    dispatcher()->addEventListenerWithFixedPriority(all, 1);
    runner->touchDown(0, {1, 1});
    runner->touchMove(0, {2, 2});
    // Nobody stops the move itself, yet `bottom` does not hear it: it was never asked at the start
    // and so has no claim.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"top.began", "top.moved"}));
}

TEST_F(EventsTest, ReleasingAListenerMayDestroyANodeThatHasListenersOfItsOwn)
{
    // The only reference to `owned` lives in a callback, so dropping that listener
    // destroys the node, whose destructor removes its own listener from the dispatcher.
    auto listenerOwning = [&](Node* owned) {
        auto* listener = EventListenerKeyboard::create();
        // The closure owns a counted reference, so the node lives as long as the listener's
        // callback does.
        listener->onKeyPressed = [keep = RefPtr<Node>(owned)](KeyCode, Event*) {};
        return listener;
    };
    auto nodeWithListener = [&] {
        Node* node = Node::create();
        dispatcher()->addEventListenerWithSceneGraphPriority(EventListenerKeyboard::create(), node);
        return node;
    };
    int heard = 0;
    auto* survivor = EventListenerKeyboard::create();
    survivor->onKeyPressed = [&](KeyCode, Event*) { ++heard; };
    dispatcher()->addEventListenerWithFixedPriority(survivor, 1);
    auto* doomed = listenerOwning(nodeWithListener());
    dispatcher()->addEventListenerWithFixedPriority(doomed, 2);
    dispatcher()->addEventListenerWithFixedPriority(listenerOwning(nodeWithListener()), 3);
    // A tick empties the autorelease pool, after which the closures alone hold the two nodes.
    runner->step();

    dispatcher()->removeEventListener(doomed);
    // Five listeners were registered: the survivor, two owners and one on each owned node.
    // Removing `doomed` also destroys its node and that node's listener, which leaves 3. The
    // second removal happens inside the first, so the dispatcher must bear being changed while it
    // lets a listener go.
    EXPECT_EQ(dispatcher()->getListenerCount(), 3u);
    runner->keyPress(KeyCode::BACK);
    EXPECT_EQ(heard, 1);

    runner.reset(); // shutting down releases the last such listener the same way
}

// A finger still down when the app leaves the screen is cancelled where it last was;
// one already lifted, or put down again after, is not touched.
TEST_F(EventsTest, GoingToTheBackgroundCancelsTheFingersStillDown)
{
    dispatcher()->addEventListenerWithSceneGraphPriority(recordingListener(log, "node", true, false), addNode(1));
    runner->touchDown(0, {10, 10});
    runner->touchMove(0, {30, 40});
    runner->touchDown(1, {50, 50});
    runner->touchUp(1, {50, 50});
    runner->enterBackground();
    runner->enterForeground();
    runner->touchDown(0, {70, 70});
    runner->touchUp(0, {70, 70});
    // Finger 0 is cancelled at 30,40, its last move, and not at 10,10 where it went down. Finger 1
    // was lifted before and gets no cancel. Pressing id 0 again starts a new claim with its own
    // beginning and end.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"node.began", "node.moved", "node.began", "node.ended",
                                                   "node.cancelled 0 at 30,40", "node.began", "node.ended"}));
}
