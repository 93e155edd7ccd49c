#pragma once
// A menu item that cycles through sub-items (on/off icons and the like).
//
// The current sub-item is the toggle's only child, centred in it, and the toggle
// takes its content size. Activation first switches to the next sub-item (after
// the last comes the first), then runs the toggle's callback, so the callback
// reads the new index. Selection goes to the current sub-item; enabling goes to
// all of them, so a switch never shows a stale state.

#include "engine/menus/MenuItem.h"

#include <vector>

namespace engine {

class MenuItemToggle : public MenuItem {
public:
    // Sub-items end with a null.
    static MenuItemToggle* createWithCallback(Callback callback, MenuItem* item, ...);
    static MenuItemToggle* createWithCallback(Callback callback, const std::vector<MenuItem*>& items);

    bool initWithCallback(Callback callback, const std::vector<MenuItem*>& items);
    ~MenuItemToggle() override;

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return m_subItems; }

    // Out of range is ignored.
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return m_selectedIndex; }
    // The current sub-item, or null when there are none.
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;

private:
    void showCurrentItem();

    std::vector<MenuItem*> m_subItems; // retained
    unsigned int m_selectedIndex = 0;
    MenuItem* m_shownItem = nullptr;   // the child among the sub-items
};

} // namespace engine
