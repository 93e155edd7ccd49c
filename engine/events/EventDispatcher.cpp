/*
 * Delivers touches, keys and named events to registered listeners while letting callbacks add and
 * remove listeners. A dispatch works on a retained snapshot of the matching listeners and raises
 * m_dispatchDepth; until that falls back to zero, removals are marked and additions wait in
 * m_pending, and flushChanges then applies both. Touches go first to the one-by-one listeners,
 * which claim a finger when it goes down and hold it until it is lifted, and what they do not
 * swallow goes to the all-at-once listeners. Claims are kept as touch ids, which forgetTouch
 * clears when a finger is gone.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawingOrder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// Numbers every node of the tree in drawing order.
void numberInDrawingOrder(const Node& node, int& next, std::unordered_map<const Node*, int>& order)
{
    // A node drawn later gets a larger number, so the larger index is the one on top. The counter
    // is shared by the whole recursion, which makes the numbers unique across the tree.
    visitInDrawingOrder(
        node, [&](const Node& child) { numberInDrawingOrder(child, next, order); }, [&] { order[&node] = next++; });
}

// Keeps the listeners alive for the length of a dispatch.
struct RetainedList {
    // Holds its own list, so the dispatcher's lists may change during the callbacks; the extra
    // reference keeps a listener that is removed midway from being freed while its callback runs.
    explicit RetainedList(std::vector<EventListener*> list) : listeners(std::move(list))
    {
        for (EventListener* l : listeners)
            l->retain();
    }
    ~RetainedList()
    {
        for (EventListener* l : listeners)
            l->release();
    }
    std::vector<EventListener*> listeners;
};

struct DispatchScope {
    explicit DispatchScope(int& depth) : depth(depth) { ++depth; }
    ~DispatchScope() { --depth; }
    int& depth;
};

} // namespace

EventDispatcher::~EventDispatcher()
{
    for (auto& [id, touch] : m_touches)
        touch->release();
    std::vector<EventListener*> listeners = std::exchange(m_listeners, {});
    listeners.insert(listeners.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
    releaseAll(listeners);
}

void EventDispatcher::releaseAll(const std::vector<EventListener*>& listeners)
{
    // Only once the lists are consistent: the last reference to a node may go with a
    // listener's callback, and the node's destructor removes its listeners from here.
    for (EventListener* listener : listeners)
        listener->m_node = nullptr;
    for (EventListener* listener : listeners)
        listener->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    assert(listener && node);
    // Priority 0 marks a listener as bound to a node, which is why the fixed form refuses it. A
    // listener already registered is left as it is, so it must be removed before it can move to
    // another node.
    if (!listener || !node || listener->m_registered)
        return;
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    assert(listener && priority != 0 && "fixed priority 0 belongs to the scene graph");
    if (!listener || priority == 0 || listener->m_registered)
        return;
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    addListener(listener);
}

void EventDispatcher::addListener(EventListener* listener)
{
    // Retained before the stale entry is released below, because that entry may hold the last
    // reference.
    listener->retain();
    // Removed earlier in this dispatch and not yet flushed: drop that entry, or the
    // listener would be kept twice and called twice.
    for (auto* list : {&m_listeners, &m_pending}) {
        auto stale = std::find(list->begin(), list->end(), listener);
        if (stale != list->end()) {
            list->erase(stale);
            listener->release();
        }
    }
    listener->m_registered = true;
    listener->m_order = ++m_nextOrder;
    // Dispatches pick from m_listeners only, so a new listener parked in m_pending is not called
    // before the outermost dispatch has ended, even by a nested one.
    if (m_dispatchDepth > 0)
        m_pending.push_back(listener);
    else
        m_listeners.push_back(listener);
}

// Marks the listener and leaves it in its list, so this can be called while the lists are being
// walked; flushChanges takes it out. A second call does nothing.
void EventDispatcher::unregister(EventListener* listener)
{
    if (!listener->m_registered)
        return;
    listener->m_registered = false;
    // Claims die with the registration: a listener added again must not receive the
    // moves of a later finger that happens to reuse the id.
    if (listener->m_kind == EventListener::Kind::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->m_claimedTouchIds.clear();
    m_hasRemovals = true;
}

void EventDispatcher::flushIfIdle()
{
    // Never from inside unregister: the removal loops below walk m_listeners.
    if (m_dispatchDepth == 0)
        flushChanges();
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (listener)
        unregister(listener);
    flushIfIdle();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node)
{
    // During a dispatch the marked listeners keep an m_node that may soon be destroyed; the
    // cleared m_registered is what keeps that pointer from being followed.
    for (EventListener* listener : m_listeners)
        if (listener->m_node == node)
            unregister(listener);
    for (EventListener* listener : m_pending)
        if (listener->m_node == node)
            unregister(listener);
    flushIfIdle();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName)
{
    auto matches = [&](EventListener* listener) {
        return listener->m_kind == EventListener::Kind::CUSTOM
               && static_cast<EventListenerCustom*>(listener)->getEventName() == eventName;
    };
    for (EventListener* listener : m_listeners)
        if (matches(listener))
            unregister(listener);
    for (EventListener* listener : m_pending)
        if (matches(listener))
            unregister(listener);
    flushIfIdle();
}

void EventDispatcher::removeAllEventListeners()
{
    for (EventListener* listener : m_listeners)
        unregister(listener);
    for (EventListener* listener : m_pending)
        unregister(listener);
    flushIfIdle();
}

void EventDispatcher::flushChanges()
{
    // Runs only when no dispatch is active. The stable partition keeps registration order, which
    // custom events go by, and pending listeners, being newer, join at the end. `dropped` is
    // released last, since a release can run code that comes back into this dispatcher.
    std::vector<EventListener*> dropped;
    if (m_hasRemovals) {
        m_hasRemovals = false;
        for (auto* list : {&m_listeners, &m_pending}) {
            auto removed = std::stable_partition(list->begin(), list->end(), [](auto* l) { return l->m_registered; });
            dropped.insert(dropped.end(), removed, list->end());
            list->erase(removed, list->end());
        }
    }
    m_listeners.insert(m_listeners.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
    releaseAll(dropped);
}

std::size_t EventDispatcher::getListenerCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_listeners.begin(), m_listeners.end(), [](auto* l) { return l->m_registered; })
        + std::count_if(m_pending.begin(), m_pending.end(), [](auto* l) { return l->m_registered; }));
}

bool EventDispatcher::isUsable(const EventListener* listener) const
{
    // Tested before m_node is followed: the node of an unregistered listener may already be
    // destroyed.
    if (!listener->m_registered || !listener->m_enabled)
        return false;
    const Node* node = listener->m_node;
    return !node || (node->isRunning() && node->isVisibleInTree());
}

// The order is negative fixed priorities, then node-bound listeners, then positive ones: -2, -1,
// nodes, 5. Among nodes the one drawn last is asked first, so draw index 7 comes before 3. Equal
// fixed priorities go in order of registration.
std::vector<EventListener*> EventDispatcher::orderedListeners(int kind) const
{
    std::vector<EventListener*> result;
    bool anyBound = false;
    for (EventListener* listener : m_listeners)
        if (static_cast<int>(listener->m_kind) == kind && listener->m_registered) {
            result.push_back(listener);
            anyBound |= listener->m_node != nullptr;
        }
    std::unordered_map<const Node*, int> drawOrder;
    if (anyBound) {
        int next = 0;
        if (Scene* scene = Director::getInstance()->getRunningScene())
            numberInDrawingOrder(*scene, next, drawOrder);
    }
    auto drawIndex = [&](const EventListener* l) {
        auto it = drawOrder.find(l->m_node);
        // A node outside the running scene gets -1 and so sorts after the nodes in it.
        return it == drawOrder.end() ? -1 : it->second;
    };
    // Within one node, the listener added last is asked first, as if drawn on top.
    std::stable_sort(result.begin(), result.end(), [&](const EventListener* a, const EventListener* b) {
        auto band = [](const EventListener* l) { return l->m_fixedPriority < 0 ? 0 : (l->m_fixedPriority == 0 ? 1 : 2); };
        if (band(a) != band(b))
            return band(a) < band(b);
        if (a->m_fixedPriority != b->m_fixedPriority)
            return a->m_fixedPriority < b->m_fixedPriority;
        if (a->m_node) {
            const int da = drawIndex(a), db = drawIndex(b);
            if (da != db)
                return da > db;
            return a->m_order > b->m_order;
        }
        return a->m_order < b->m_order;
    });
    return result;
}

void EventDispatcher::dispatchTouches(EventTouch::Phase phase, const std::vector<TouchPoint>& points)
{
    std::vector<Touch*> touches;
    const bool blocked = !m_enabled || Director::getInstance()->isInTransition();
    for (const TouchPoint& point : points) {
        auto it = m_touches.find(point.id);
        if (phase == EventTouch::Phase::BEGAN) {
            // A new press of a finger still down means its end was lost.
            forgetTouch(point.id);
            // No Touch is made, so the later moves and end of this finger are ignored even if the
            // block is lifted before then.
            if (blocked)
                continue;
            auto* touch = new Touch(point.id, point.location);
            m_touches[point.id] = touch;
            touches.push_back(touch);
        } else if (it != m_touches.end()) {
            it->second->moveTo(point.location);
            touches.push_back(it->second);
        }
    }
    if (!touches.empty() && !blocked) {
        // A callback may dispatch touches itself and so make forgetTouch release one of these; the
        // extra reference keeps them alive until delivery is over.
        for (Touch* touch : touches)
            touch->retain();
        {
            DispatchScope scope(m_dispatchDepth);
            EventTouch event(phase, touches);
            std::vector<Touch*> unswallowed;
            dispatchTouchesOneByOne(event, unswallowed);
            // These listeners are handed just the unswallowed touches, while event.getTouches()
            // still lists all the touches of the event.
            if (!unswallowed.empty() && !event.isStopped())
                dispatchTouchesAllAtOnce(event, unswallowed);
        }
        for (Touch* touch : touches)
            touch->release();
    }
    // Also when the end was blocked or stopped: no claim may outlive its finger.
    if (phase == EventTouch::Phase::ENDED || phase == EventTouch::Phase::CANCELLED)
        for (const TouchPoint& point : points)
            forgetTouch(point.id);
    if (m_dispatchDepth == 0)
        flushChanges();
}

void EventDispatcher::forgetTouch(int id)
{
    auto it = m_touches.find(id);
    if (it != m_touches.end()) {
        it->second->release();
        m_touches.erase(it);
    }
    // Ids are reused by later fingers, so a claim left here would send a listener moves of a touch
    // it never accepted.
    for (auto* list : {&m_listeners, &m_pending})
        for (EventListener* listener : *list)
            if (listener->m_kind == EventListener::Kind::TOUCH_ONE_BY_ONE) {
                auto& claimed = static_cast<EventListenerTouchOneByOne*>(listener)->m_claimedTouchIds;
                claimed.erase(std::remove(claimed.begin(), claimed.end(), id), claimed.end());
            }
}

void EventDispatcher::dispatchTouchesOneByOne(EventTouch& event, std::vector<Touch*>& unswallowed)
{
    RetainedList listeners(orderedListeners(static_cast<int>(EventListener::Kind::TOUCH_ONE_BY_ONE)));
    for (Touch* touch : event.getTouches()) {
        bool swallowed = false;
        for (EventListener* base : listeners.listeners) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            const bool taken = deliverTouch(*listener, touch, event);
            // Stopping ends the event for the remaining touches too; the caller checks isStopped()
            // and skips the all-at-once listeners.
            if (event.isStopped())
                return;
            // A swallowing listener hides the touch from the listeners after it and from the
            // all-at-once ones; one that claims without swallowing lets it pass on.
            if (taken && listener->m_swallow) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed)
            unswallowed.push_back(touch);
    }
}

// Returns whether the listener took the touch. A press is taken when onTouchBegan returns true;
// later phases go only to a listener that holds the claim, so one without onTouchBegan gets none
// of them.
bool EventDispatcher::deliverTouch(EventListenerTouchOneByOne& listener, Touch* touch, EventTouch& event)
{
    auto& claimed = listener.m_claimedTouchIds;
    const auto phase = event.getPhase();
    if (phase == EventTouch::Phase::BEGAN) {
        if (!isUsable(&listener) || !listener.onTouchBegan)
            return false;
        // The callback may have removed its own listener, which cleared its claims; adding one now
        // would let it outlive the registration.
        if (!listener.onTouchBegan(touch, &event) || !listener.m_registered)
            return false;
        claimed.push_back(touch->getId());
        return true;
    }
    auto it = std::find(claimed.begin(), claimed.end(), touch->getId());
    if (it == claimed.end())
        return false;
    // Dropped before the callback runs, because the callback may change the claim list and make
    // `it` invalid.
    if (phase != EventTouch::Phase::MOVED)
        claimed.erase(it);
    // isUsable is not asked here: a node hidden in mid-gesture still gets its moves and its end.
    if (!listener.m_registered || !listener.m_enabled)
        return false;
    if (phase == EventTouch::Phase::MOVED && listener.onTouchMoved)
        listener.onTouchMoved(touch, &event);
    else if (phase == EventTouch::Phase::ENDED && listener.onTouchEnded)
        listener.onTouchEnded(touch, &event);
    else if (phase == EventTouch::Phase::CANCELLED && listener.onTouchCancelled)
        listener.onTouchCancelled(touch, &event);
    // True even when no callback is set for the phase, so a swallowing listener keeps the touch to
    // itself.
    return true;
}

void EventDispatcher::dispatchTouchesAllAtOnce(EventTouch& event, const std::vector<Touch*>& touches)
{
    RetainedList listeners(orderedListeners(static_cast<int>(EventListener::Kind::TOUCH_ALL_AT_ONCE)));
    for (EventListener* base : listeners.listeners) {
        // Asked just before each call, since an earlier callback may have removed, disabled or
        // hidden this one.
        if (!isUsable(base))
            continue;
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
        const EventListenerTouchAllAtOnce::TouchesCallback* callback = nullptr;
        switch (event.getPhase()) {
        case EventTouch::Phase::BEGAN: callback = &listener->onTouchesBegan; break;
        case EventTouch::Phase::MOVED: callback = &listener->onTouchesMoved; break;
        case EventTouch::Phase::ENDED: callback = &listener->onTouchesEnded; break;
        case EventTouch::Phase::CANCELLED: callback = &listener->onTouchesCancelled; break;
        }
        if (*callback)
            (*callback)(touches, &event);
        if (event.isStopped())
            break;
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed)
{
    // Keys are held back by m_enabled alone; a scene transition does not stop them as it does
    // touches.
    if (!m_enabled)
        return;
    {
        DispatchScope scope(m_dispatchDepth);
        // Declared after the scope, so it is destroyed first: its references are released while
        // the depth is still raised, and any removal this causes waits for the flush below.
        RetainedList listeners(orderedListeners(static_cast<int>(EventListener::Kind::KEYBOARD)));
        EventKeyboard event(key, pressed);
        for (EventListener* base : listeners.listeners) {
            if (!isUsable(base))
                continue;
            auto* listener = static_cast<EventListenerKeyboard*>(base);
            const auto& callback = pressed ? listener->onKeyPressed : listener->onKeyReleased;
            if (callback)
                callback(key, &event);
            if (event.isStopped())
                break;
        }
    }
    if (m_dispatchDepth == 0)
        flushChanges();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData)
{
    {
        DispatchScope scope(m_dispatchDepth);
        std::vector<EventListener*> matching;
        // m_enabled is not checked, so custom events go out even while touches and keys are held
        // back. Listeners are called in the order they were added; priorities play no part.
        for (EventListener* listener : m_listeners)
            if (listener->m_kind == EventListener::Kind::CUSTOM
                && static_cast<EventListenerCustom*>(listener)->getEventName() == eventName)
                matching.push_back(listener);
        RetainedList listeners(std::move(matching));
        EventCustom event(eventName, userData);
        for (EventListener* listener : listeners.listeners) {
            // Custom events reach hidden nodes too: they are not about what is on screen.
            if (!listener->m_registered || !listener->m_enabled || (listener->m_node && !listener->m_node->isRunning()))
                continue;
            static_cast<EventListenerCustom*>(listener)->invoke(&event);
            if (event.isStopped())
                break;
        }
    }
    if (m_dispatchDepth == 0)
        flushChanges();
}

} // namespace engine
