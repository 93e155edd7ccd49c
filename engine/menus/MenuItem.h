#pragma once
// A menu entry: a node that a Menu selects while a finger is on it and activates
// when the finger is lifted on it.
//
// An item is anchored at its middle and passes its colour and opacity on to its
// children, so tinting or fading the item tints or fades what it shows.
// `activate` calls the callback only while the item is enabled; the callback
// receives the item as the sender and may remove the item, or the whole menu.

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {

class MenuItem;

// A member function of a target, called with the item as the sender.
using SEL_MenuHandler = void (Ref::*)(Ref* sender);
#define menu_selector(_SELECTOR) static_cast<engine::SEL_MenuHandler>(&_SELECTOR)

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(Callback callback);

    bool initWithCallback(Callback callback);
    // `target` is not retained: whoever owns the menu usually owns the target too.
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);

    // Runs the callback when enabled.
    virtual void activate();
    // A finger came onto the item.
    virtual void selected();
    // The finger left the item, was lifted, or the touch was cancelled.
    virtual void unselected();

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isSelected() const { return m_selected; }

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    void setTarget(Ref* target, SEL_MenuHandler selector);

    // The bounding box in the parent's coordinates (design units): where a finger hits it.
    Rect rect() const { return getBoundingBox(); }

    // "\"enabled\": true" or false.
    std::string describeForDump() const override;

protected:
    MenuItem();

    bool m_enabled = true;
    bool m_selected = false;

private:
    Callback m_callback;
};

} // namespace engine
