#pragma once
// A layer of menu items that turns touches into selections and activations.
//
// The menu is a swallowing one-finger listener bound to itself, asked in the
// reverse of drawing order like every node listener (what is on top first). A touch begins on the topmost enabled, visible
// item under the finger (hit in the menu's coordinates against the item's
// bounding box); the menu claims it and selects the item. A move off the item
// unselects it, onto another item selects that one; lifting the finger on an item
// unselects and then activates it; a cancel unselects. A touch that begins on no
// item, or on a disabled, hidden or stopped menu, is not claimed and goes on to
// what lies beneath. One finger at a time: others are not claimed meanwhile.
// Children that are not menu items are drawn but never hit.
//
// The menu is placed by its origin (bottom-left corner) and starts at the centre
// of the window, so items positioned around (0, 0) sit around the window's
// centre; a menu at (0, 0) uses window coordinates for its items. Items the menu
// tracks stay alive until the touch is over, even if a callback removes them or
// the menu.

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class MenuItem;
class Touch;

class Menu : public Layer {
public:
    static constexpr float DEFAULT_PADDING = 5; // design units

    static Menu* create();
    // Items end with a null.
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    // A disabled menu claims no touch; disabling it during a touch unselects the item.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // Items side by side, left to right in drawing order, `padding` design units
    // apart, the row centred on the menu's origin; each item's y becomes 0.
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(DEFAULT_PADDING); }
    void alignItemsHorizontallyWithPadding(float padding);
    // Items stacked top to bottom in drawing order, the column centred on the origin; x becomes 0.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(DEFAULT_PADDING); }
    void alignItemsVerticallyWithPadding(float padding);

    // "\"enabled\": true" or false.
    std::string describeForDump() const override;

    void onEnter() override;
    void onExit() override;

protected:
    Menu() = default;

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    // A finger the menu lost (disabled, left the scene) may still be reported to its listener.
    bool tracks(const Touch* touch) const;
    // The topmost enabled, visible item under the touch, or null.
    MenuItem* itemForTouch(const Touch* touch) const;
    std::vector<MenuItem*> items() const;
    void track(MenuItem* item);
    void stopTracking();

    RefPtr<EventListenerTouchOneByOne> m_listener;
    RefPtr<MenuItem> m_selectedItem;
    std::optional<int> m_trackedTouchId;
    bool m_enabled = true;
};

} // namespace engine
