/*
 * Keeps a callback together with the enabled and selected flags of a node that can be activated.
 * Both init methods go through initWithCallback, which resets the flags, and setTarget wraps a
 * member function as a callback, so activate has one kind of thing to call. The subclasses here
 * extend the flag setters and call these versions first.
 */
#include "engine/menus/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create()
{
    return create(Callback());
}

MenuItem* MenuItem::create(Callback callback)
{
    auto* item = new MenuItem();
    return autoreleasedOrNull(item, item->initWithCallback(std::move(callback)));
}

MenuItem::MenuItem()
{
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

bool MenuItem::initWithCallback(Callback callback)
{
    m_callback = std::move(callback);
    m_enabled = true;
    m_selected = false;
    return Node::init();
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector)
{
    if (!initWithCallback(Callback()))
        return false;
    setTarget(target, selector);
    return true;
}

// The lambda holds a bare pointer, so the target must outlive the callback. A null target or
// selector clears the callback, after which activate does nothing.
void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector)
{
    if (target && selector)
        m_callback = [target, selector](Ref* sender) { (target->*selector)(sender); };
    else
        m_callback = Callback();
}

void MenuItem::activate()
{
    if (!m_enabled || !m_callback)
        return;
    // A copy, because the callback may replace itself or destroy this item's owner.
    Callback callback = m_callback;
    callback(this);
}

void MenuItem::selected()
{
    m_selected = true;
}

void MenuItem::unselected()
{
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

std::string MenuItem::describeForDump() const
{
    return m_enabled ? "\"enabled\": true" : "\"enabled\": false";
}

} // namespace engine
