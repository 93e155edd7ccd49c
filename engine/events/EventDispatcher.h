#pragma once
// Delivers touches, keys and custom events to listeners.
//
// Order: fixed-priority listeners below 0 (lowest first), then listeners bound to
// nodes in the reverse of drawing order (what is drawn on top is asked first),
// then fixed-priority listeners above 0. A listener bound to a node is asked only
// while the node is running and visible (through all its ancestors). Listeners may
// be added and removed during a dispatch: a removed listener is not called again; a
// new one takes part from the next event. No touches are delivered while a scene
// transition runs.

#include "engine/base/Geometry.h"
#include "engine/events/Event.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Touch;

struct TouchPoint {
    int id;
    Vec2 location; // window coordinates, design units
};

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (that place belongs to the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // Input from the backends and the test harness.
    void dispatchTouches(EventTouch::Phase phase, const std::vector<TouchPoint>& points);
    void dispatchKey(KeyCode key, bool pressed);
    // Delivers at once to the listeners of that name, in the order they were added.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    std::size_t getListenerCount() const;

private:
    std::vector<EventListener*> orderedListeners(int kind) const;
    bool isUsable(const EventListener* listener) const;
    void dispatchTouchesOneByOne(EventTouch& event, std::vector<Touch*>& unswallowed);
    // Whether the listener took the touch: claimed it on began, or holds its claim.
    bool deliverTouch(EventListenerTouchOneByOne& listener, Touch* touch, EventTouch& event);
    // Drops the finger and every claim on its id.
    void forgetTouch(int id);
    void dispatchTouchesAllAtOnce(EventTouch& event, const std::vector<Touch*>& touches);
    void addListener(EventListener* listener);
    void unregister(EventListener* listener);
    void flushIfIdle();
    void flushChanges();
    static void releaseAll(const std::vector<EventListener*>& listeners);

    std::vector<EventListener*> m_listeners; // retained, in registration order
    std::vector<EventListener*> m_pending;   // added during a dispatch
    std::map<int, Touch*> m_touches;         // fingers down, by id
    std::uint64_t m_nextOrder = 0;
    int m_dispatchDepth = 0;
    bool m_hasRemovals = false;
    bool m_enabled = true;
};

} // namespace engine
