// Event dispatcher cases that menus depend on: listeners removed and added again
// around a running menu, and node listeners dropped together.
#include "EngineFixture.h"

#include "engine/base.h"
#include "engine/events.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

namespace {

using engine::EventTouch;

// Sends touches straight to the dispatcher. The listeners here ignore the position, so who gets a
// touch depends on order, claims and swallowing alone.
class DispatcherForMenus : public EngineTest {
protected:
    static engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

    // The default id makes successive calls act for the same finger, which the tests about claims
    // rely on.
    static void touch(EventTouch::Phase phase, int id = 0) { dispatcher()->dispatchTouches(phase, {{id, {10, 10}}}); }

    // A claiming listener bound to `node` that counts the calls it gets; only the dispatcher keeps it.
    static engine::EventListenerTouchOneByOne* addCounter(engine::Node* node, int& began, int& moved,
                                                          bool claims = true, bool swallows = false)
    {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The counters are captured by reference, so no touch may be dispatched after the caller's
        // variables are gone; `claims` is copied and stays fixed.
        listener->onTouchBegan = [&began, claims](engine::Touch*, engine::Event*) { ++began; return claims; };
        listener->onTouchMoved = [&moved](engine::Touch*, engine::Event*) { ++moved; };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
};

TEST_F(DispatcherForMenus, RemovingEveryListenerOfANodeOutsideADispatchDropsThemAll)
{
    auto* target = engine::Node::create();
    auto* other = engine::Node::create();
    scene->addChild(target);
    scene->addChild(other);
    int began = 0, moved = 0, otherBegan = 0, otherMoved = 0;
    // The target's listeners are split by the other node's and two of them are adjacent, so a
    // removal loop that skips an element after erasing one would leave a listener behind.
    addCounter(target, began, moved);
    addCounter(other, otherBegan, otherMoved);
    addCounter(target, began, moved);
    addCounter(target, began, moved);
    // After the drain the dispatcher holds the last reference to the listeners, so removing them
    // also destroys them.
    engine::AutoreleasePool::getInstance().drain();

    dispatcher()->removeEventListenersForTarget(target);

    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    touch(EventTouch::Phase::BEGAN);
    EXPECT_EQ(began, 0);
    EXPECT_EQ(otherBegan, 1);
}

TEST_F(DispatcherForMenus, ListenerRemovedAndAddedAgainDuringADispatchIsCalledOnce)
{
    auto* node = engine::Node::create();
    scene->addChild(node);
    int began = 0, moved = 0;
    // Keeps the listener alive between its removal and its return.
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener = addCounter(node, began, moved);
    auto* trigger = engine::EventListenerTouchOneByOne::create();
    // Changes the registration from inside a dispatch, and returns false so that it does not claim
    // the touch itself.
    trigger->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        dispatcher()->removeEventListener(listener.get());
        dispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), node);
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(trigger, -1);
    touch(EventTouch::Phase::BEGAN);
    // Without the trigger the second touch meets a settled list. The counter is reset because
    // calls during the first dispatch are not what is measured.
    dispatcher()->removeEventListener(trigger);
    touch(EventTouch::Phase::ENDED);
    began = 0;

    touch(EventTouch::Phase::BEGAN);

    // A listener left registered twice would make this 2.
    EXPECT_EQ(began, 1);
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
}

TEST_F(DispatcherForMenus, ListenerRemovedWhileHoldingAFingerDoesNotKeepItsClaim)
{
    // The claimer on top is removed mid-touch and comes back; the next finger with
    // the same id is claimed only by the listener beneath, which must get its moves.
    auto* below = engine::Node::create();
    auto* above = engine::Node::create();
    scene->addChild(below);
    scene->addChild(above);
    int belowBegan = 0, belowMoved = 0, aboveBegan = 0, aboveMoved = 0;
    // Captured by reference, so the same listener can claim the first finger and refuse the
    // second.
    bool aboveClaims = true;
    addCounter(below, belowBegan, belowMoved, true, true);
    auto* topListener = engine::EventListenerTouchOneByOne::create();
    topListener->setSwallowTouches(true);
    topListener->onTouchBegan = [&](engine::Touch*, engine::Event*) { ++aboveBegan; return aboveClaims; };
    topListener->onTouchMoved = [&](engine::Touch*, engine::Event*) { ++aboveMoved; };
    // Holds the listener while the dispatcher does not know it.
    engine::RefPtr<engine::EventListenerTouchOneByOne> top(topListener);
    dispatcher()->addEventListenerWithSceneGraphPriority(topListener, above);

    // The upper listener claims and swallows this one, so `belowBegan` stays 0.
    touch(EventTouch::Phase::BEGAN);
    dispatcher()->removeEventListener(topListener);
    // The removed listener does not hear this end, so its claim on id 0 has to be dropped by the
    // removal.
    touch(EventTouch::Phase::ENDED);
    dispatcher()->addEventListenerWithSceneGraphPriority(topListener, above);
    aboveClaims = false;
    touch(EventTouch::Phase::BEGAN);
    touch(EventTouch::Phase::MOVED);

    EXPECT_EQ(aboveBegan, 2);
    // A claim left over from the first touch would send the move here and swallow it, giving 1
    // above and 0 below.
    EXPECT_EQ(aboveMoved, 0);
    EXPECT_EQ(belowBegan, 1);
    EXPECT_EQ(belowMoved, 1);
}

} // namespace
