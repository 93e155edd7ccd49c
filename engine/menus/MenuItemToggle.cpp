/*
 * Holds a list of sub-items and keeps the one at the selected index attached as a child. Index
 * changes go through setSelectedIndex and then showCurrentItem, which swaps the child and resizes
 * the toggle. Sub-items that are not shown have no parent, so the toggle's own reference, taken in
 * addSubItem and released in the destructor, keeps them alive.
 */
#include "engine/menus/MenuItemToggle.h"

#include "engine/base/NullTerminatedList.h"

#include <cstdarg>

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback, MenuItem* item, ...)
{
    va_list args;
    va_start(args, item);
    const std::vector<MenuItem*> items = collectNullTerminated(item, args);
    va_end(args);
    return createWithCallback(std::move(callback), items);
}

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback, const std::vector<MenuItem*>& items)
{
    auto* toggle = new MenuItemToggle();
    return autoreleasedOrNull(toggle, toggle->initWithCallback(std::move(callback), items));
}

bool MenuItemToggle::initWithCallback(Callback callback, const std::vector<MenuItem*>& items)
{
    if (!MenuItem::initWithCallback(std::move(callback)))
        return false;
    for (MenuItem* item : items)
        addSubItem(item);
    m_selectedIndex = 0;
    showCurrentItem();
    return true;
}

MenuItemToggle::~MenuItemToggle()
{
    for (MenuItem* item : m_subItems)
        item->release();
}

void MenuItemToggle::addSubItem(MenuItem* item)
{
    if (!item)
        return;
    item->retain();
    item->setEnabled(isEnabled());
    m_subItems.push_back(item);
    // The index is 0 while the list is empty, so the first item added is the current one and must
    // be attached at once.
    if (m_subItems.size() == 1)
        showCurrentItem();
}

MenuItem* MenuItemToggle::getSelectedItem() const
{
    return m_selectedIndex < m_subItems.size() ? m_subItems[m_selectedIndex] : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index)
{
    if (index >= m_subItems.size() || index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    showCurrentItem();
}

void MenuItemToggle::showCurrentItem()
{
    MenuItem* current = getSelectedItem();
    // Also covers an empty toggle, where both are null, and the second call made by
    // initWithCallback.
    if (current == m_shownItem)
        return;
    if (m_shownItem)
        removeChild(m_shownItem, false);
    m_shownItem = current;
    if (!current)
        return;
    const Size size = current->getContentSize();
    setContentSize(size);
    // Puts the sub-item's bottom-left corner on the toggle's: an unscaled 40 x 20 item anchored at
    // its middle goes to (20, 10).
    current->setPosition(current->getAnchorPointInPoints());
    addChild(current);
}

void MenuItemToggle::activate()
{
    // Tested here as well as in the base, which would only refuse after the index had already
    // moved.
    if (!m_enabled)
        return;
    // With three items, index 2 goes to (2 + 1) % 3 = 0. The empty check avoids a remainder by
    // zero.
    if (!m_subItems.empty())
        setSelectedIndex((m_selectedIndex + 1) % static_cast<unsigned int>(m_subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected()
{
    MenuItem::selected();
    if (MenuItem* current = getSelectedItem())
        current->selected();
}

void MenuItemToggle::unselected()
{
    MenuItem::unselected();
    if (MenuItem* current = getSelectedItem())
        current->unselected();
}

void MenuItemToggle::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : m_subItems)
        item->setEnabled(enabled);
}

} // namespace engine
