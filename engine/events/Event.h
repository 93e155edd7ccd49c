#pragma once
// What listeners receive: touch events (a phase and the touches), key events and
// custom events dispatched by name. A listener may stop an event's propagation.

#include <string>
#include <vector>

namespace engine {

class Touch;

enum class KeyCode {
    NONE,
    BACK,   // Android back key; Escape on the desktop
    MENU,
    ENTER,
    SPACE,
    LEFT,
    RIGHT,
    UP,
    DOWN,
    OTHER,
};

class Event {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };
    explicit Event(Type type) : m_type(type) {}
    virtual ~Event() = default;

    Type getType() const { return m_type; }
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

private:
    Type m_type;
    bool m_stopped = false;
};

class EventTouch : public Event {
public:
    enum class Phase { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch(Phase phase, std::vector<Touch*> touches)
        : Event(Type::TOUCH), m_phase(phase), m_touches(std::move(touches)) {}

    Phase getPhase() const { return m_phase; }
    const std::vector<Touch*>& getTouches() const { return m_touches; }

private:
    Phase m_phase;
    std::vector<Touch*> m_touches;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), m_key(key), m_pressed(pressed) {}
    KeyCode getKeyCode() const { return m_key; }
    bool isPressed() const { return m_pressed; }

private:
    KeyCode m_key;
    bool m_pressed;
};

class EventCustom : public Event {
public:
    EventCustom(std::string name, void* userData) : Event(Type::CUSTOM), m_name(std::move(name)), m_userData(userData) {}
    const std::string& getEventName() const { return m_name; }
    void* getUserData() const { return m_userData; }

private:
    std::string m_name;
    void* m_userData;
};

} // namespace engine
