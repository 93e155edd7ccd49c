/*
 * Routes one touch at a time to the menu items among its children. touchBegan() picks the item
 * under the finger and remembers the touch's id, moves change the highlighted item, and lifting
 * the finger activates the item below it. All changes of highlight go through track(), and
 * stopTracking() ends a touch without activating anything. Because item callbacks may remove items
 * or the menu itself, the handlers hold references while they run.
 */
#include "engine/menus/Menu.h"

#include "engine/base/NullTerminatedList.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/menus/MenuItem.h"
#include "engine/scene/Director.h"

#include <cstdarg>

namespace engine {

Menu* Menu::create()
{
    return createWithArray({});
}

// The argument list must end with a null pointer, which is what stops the collecting.
Menu* Menu::create(MenuItem* item, ...)
{
    va_list args;
    va_start(args, item);
    const std::vector<MenuItem*> items = collectNullTerminated(item, args);
    va_end(args);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items)
{
    auto* menu = new Menu();
    return autoreleasedOrNull(menu, menu->initWithArray(items));
}

bool Menu::init()
{
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items)
{
    if (!Layer::init())
        return false;
    m_enabled = true;
    const Size window = Director::getInstance()->getWinSize();
    // Puts the menu's origin at the window's centre, so items aligned around 0 appear centred.
    setPosition(window.width * 0.5f, window.height * 0.5f);
    for (MenuItem* item : items)
        if (item)
            addChild(item);

    m_listener = EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    // The callbacks capture a plain `this`; the menu takes part in events only once onEnter() has
    // registered the listener.
    m_listener->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    m_listener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    m_listener->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    m_listener->onTouchCancelled = [this](Touch* touch, Event*) { touchCancelled(touch); };
    return true;
}

// The registration check also keeps a menu that left and re-entered without clean-up from being
// registered twice.
void Menu::onEnter()
{
    Layer::onEnter();
    // Removal with clean-up drops the listener; a menu added again needs it back.
    if (!m_listener->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener.get(), this);
}

void Menu::onExit()
{
    stopTracking();
    Layer::onExit();
}

// Disabling in mid-touch removes the highlight and forgets the touch, so its later end activates
// nothing.
void Menu::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        stopTracking();
}

std::string Menu::describeForDump() const
{
    return m_enabled ? "\"enabled\": true" : "\"enabled\": false";
}

std::vector<MenuItem*> Menu::items() const
{
    std::vector<MenuItem*> result;
    for (Node* child : getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(child))
            result.push_back(item);
    return result;
}

// Compares in the menu's own space. Children are searched last to first, so the later of two
// overlapping items wins; hidden or disabled items are skipped and do not cover those beneath.
MenuItem* Menu::itemForTouch(const Touch* touch) const
{
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local))
            return item;
    }
    return nullptr;
}

void Menu::track(MenuItem* item)
{
    if (item == m_selectedItem.get())
        return;
    // Held here, not by the menu's children: the item's callbacks may remove it.
    RefPtr<MenuItem> previous = m_selectedItem;
    // Stored before the callbacks run, so code called from unselected() already sees the new
    // selection.
    m_selectedItem = item;
    if (previous)
        previous->unselected();
    if (item)
        item->selected();
}

void Menu::stopTracking()
{
    // The id goes first, so the unselected() callback finds no touch being tracked.
    m_trackedTouchId.reset();
    track(nullptr);
}

bool Menu::touchBegan(Touch* touch)
{
    // A second finger is refused while the first is still tracked.
    if (!m_enabled || !isVisible() || !isRunning() || m_trackedTouchId)
        return false;
    MenuItem* item = itemForTouch(touch);
    if (!item)
        return false;
    // Keeps the menu alive until the handler returns, even if an item's callback removes it.
    RefPtr<Menu> self(this);
    m_trackedTouchId = touch->getId();
    track(item);
    return true;
}

bool Menu::tracks(const Touch* touch) const
{
    // With no touch tracked the id is empty and equals none, so later events of a dropped touch
    // are ignored.
    return m_trackedTouchId == touch->getId();
}

void Menu::touchMoved(Touch* touch)
{
    if (!tracks(touch))
        return;
    RefPtr<Menu> self(this);
    // Null when the finger has slid off all items; the touch stays tracked, so sliding back
    // highlights again.
    track(itemForTouch(touch));
}

void Menu::touchEnded(Touch* touch)
{
    if (!tracks(touch))
        return;
    RefPtr<Menu> self(this);
    // The finger may be lifted somewhere the last move did not report.
    track(itemForTouch(touch));
    // Copied because stopTracking() empties m_selectedItem. Activation comes last, when the
    // highlight and the touch id are already cleared, so the callback may freely change the menu.
    RefPtr<MenuItem> item = m_selectedItem;
    stopTracking();
    if (item)
        item->activate();
}

void Menu::touchCancelled(Touch* touch)
{
    if (!tracks(touch))
        return;
    RefPtr<Menu> self(this);
    stopTracking();
}

// Lays the items out in child order, centred on x = 0, using scaled widths. Two items 100 wide
// with padding 20 make 220: the left edges are -110 and 10, and with middle anchors the positions
// are -60 and 60.
void Menu::alignItemsHorizontallyWithPadding(float padding)
{
    const std::vector<MenuItem*> row = items();
    // An empty row has to leave here, as size() - 1 would wrap around to a huge number.
    if (row.empty())
        return;
    float width = padding * static_cast<float>(row.size() - 1);
    for (const MenuItem* item : row)
        width += item->getContentSize().width * item->getScaleX();
    float left = -width * 0.5f;
    for (MenuItem* item : row) {
        const float itemWidth = item->getContentSize().width * item->getScaleX();
        item->setPosition(left + itemWidth * item->getAnchorPoint().x, 0);
        left += itemWidth + padding;
    }
}

// The first item goes on top. Two items 40 high with padding 10 make 90: the top edges are 45 and
// -5, and with middle anchors the positions are 25 and -25.
void Menu::alignItemsVerticallyWithPadding(float padding)
{
    const std::vector<MenuItem*> column = items();
    if (column.empty())
        return;
    float height = padding * static_cast<float>(column.size() - 1);
    for (const MenuItem* item : column)
        height += item->getContentSize().height * item->getScaleY();
    float top = height * 0.5f;
    for (MenuItem* item : column) {
        const float itemHeight = item->getContentSize().height * item->getScaleY();
        // The anchor is measured from the bottom, so 1 - y is the share of the height between the
        // top edge and the position.
        item->setPosition(0, top - itemHeight * (1 - item->getAnchorPoint().y));
        top -= itemHeight + padding;
    }
}

} // namespace engine
