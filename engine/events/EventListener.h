#pragma once
// Listeners: fill in the callbacks you need, register with the event dispatcher.
//
// One-at-a-time touch listeners see each finger on its own: `onTouchBegan` returns
// whether the listener claims the finger, and only a claimer sees its moves, end and
// cancel; a swallowing claimer hides the finger from every listener after it.
// All-at-once listeners receive the list of the event's (unswallowed) touches.

#include "engine/base/Ref.h"
#include "engine/events/Event.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Kind { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM };

    Kind getKind() const { return m_kind; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // The node a scene-graph listener is bound to, or null for a fixed-priority one.
    Node* getAssociatedNode() const { return m_node; }
    bool isRegistered() const { return m_registered; }

protected:
    explicit EventListener(Kind kind) : m_kind(kind) {}

private:
    friend class EventDispatcher;
    Kind m_kind;
    bool m_enabled = true;
    bool m_registered = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    std::uint64_t m_order = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Kind::TOUCH_ONE_BY_ONE) {}
    friend class EventDispatcher;
    bool m_swallow = false;
    std::vector<int> m_claimedTouchIds;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();

    using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;
    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Kind::TOUCH_ALL_AT_ONCE) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Kind::KEYBOARD) {}
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);

    const std::string& getEventName() const { return m_eventName; }
    void invoke(EventCustom* event) const
    {
        if (m_callback)
            m_callback(event);
    }

private:
    EventListenerCustom(std::string eventName, std::function<void(EventCustom*)> callback)
        : EventListener(Kind::CUSTOM), m_eventName(std::move(eventName)), m_callback(std::move(callback)) {}
    std::string m_eventName;
    std::function<void(EventCustom*)> m_callback;
};

} // namespace engine
