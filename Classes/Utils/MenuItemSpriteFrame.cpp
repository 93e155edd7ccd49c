/*
 * Builds a menu button from sprite frame names and changes its scale and colour while it is
 * pressed. The create overloads end in the one that takes three names and a callback; a target
 * with a selector is first wrapped in a lambda. selected() stores the resting scale and colour
 * before changing them, and unselected() and activate() go back to those stored values, the first
 * with a short animation, the second at once.
 */
#include "MenuItemSpriteFrame.h"

#include "engine/actions/ScaleTo.h"
#include "engine/menus/MenuItem.h"
#include "engine/sprites/Sprite.h"

using namespace engine;

namespace {

// An empty name gives no image for that state.
Sprite* spriteForFrame(const std::string& name)
{
    return name.empty() ? nullptr : Sprite::createWithSpriteFrameName(name);
}

MenuItem::Callback bindSelector(Ref* target, SEL_MenuHandler selector)
{
    // The target is captured as a plain pointer and not retained, so it must still exist whenever
    // the item can be activated.
    return [target, selector](Ref* sender) {
        if (target && selector)
            (target->*selector)(sender);
    };
}

} // namespace

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal, const std::string& selected,
                                                 const Callback& callback)
{
    return create(normal, selected, std::string(), callback);
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal, const std::string& selected,
                                                 const std::string& disabled, const Callback& callback)
{
    auto* item = new MenuItemSpriteFrame();
    return autoreleasedOrNull(item, item->initWithFrameNames(normal, selected, disabled, callback));
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal, const std::string& selected,
                                                 const std::string& disabled)
{
    return create(normal, selected, disabled, Callback());
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal, const std::string& selected,
                                                 Ref* target, SEL_MenuHandler selector)
{
    return create(normal, selected, std::string(), target, selector);
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal, const std::string& selected,
                                                 const std::string& disabled, Ref* target, SEL_MenuHandler selector)
{
    return create(normal, selected, disabled, bindSelector(target, selector));
}

MenuItemSpriteFrame::~MenuItemSpriteFrame() = default;

bool MenuItemSpriteFrame::initWithFrameNames(const std::string& normal, const std::string& selected,
                                             const std::string& disabled, const Callback& callback)
{
    return initWithNormalSprite(spriteForFrame(normal), spriteForFrame(selected), spriteForFrame(disabled),
                                callback);
}

void MenuItemSpriteFrame::stopPressAnimation()
{
    stopActionByTag(kPressActionTag);
}

void MenuItemSpriteFrame::runPressAnimation(float scaleX, float scaleY)
{
    Action* press = ScaleTo::create(0.1f, scaleX, scaleY);
    // The tag is how selected() notices a press animation that is still running, and how
    // stopPressAnimation() finds it.
    press->setTag(kPressActionTag);
    runAction(press);
}

void MenuItemSpriteFrame::selected()
{
    MenuItemSprite::selected();
    // The base class has already handled the press; a disabled item only goes without the scale
    // and colour effect.
    if (!isEnabled())
        return;
    // Storing the scale in mid-animation would make the button drift: with a resting scale of 1
    // and a ratio of 1.2, a press at 1.1 would store 1.1 and aim for 1.32.
    if (getActionByTag(kPressActionTag)) {
        // Pressed again while still returning: the stored resting state is the true one.
        stopPressAnimation();
    } else {
        m_restingScale = Vec2(getScaleX(), getScaleY());
        m_restingColor = getColor();
    }
    runPressAnimation(m_restingScale.x * m_selectedScaleRatio, m_restingScale.y * m_selectedScaleRatio);
    setColor(m_selectedColor);
}

void MenuItemSpriteFrame::unselected()
{
    MenuItemSprite::unselected();
    if (!isEnabled())
        return;
    // Stops the press animation first, so that two scale actions don't pull the button towards
    // different sizes.
    stopPressAnimation();
    runPressAnimation(m_restingScale.x, m_restingScale.y);
    setColor(m_restingColor);
}

void MenuItemSpriteFrame::activate()
{
    if (!isEnabled())
        return;
    // A press animation left running would overwrite the scale set on the next line.
    stopPressAnimation();
    setScale(m_restingScale.x, m_restingScale.y);
    setColor(m_restingColor);
    // Called last because it runs the callback, which then finds the button back in its resting
    // state.
    MenuItemSprite::activate();
}
