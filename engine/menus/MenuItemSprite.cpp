/*
 * Shows one of up to three child nodes according to the item's state. Each image setter and state
 * change ends in updateImagesVisibility, which works out the shown image afresh from the flags and
 * slots. The slots are bare pointers to children, so replaceImage changes the slot and the child
 * list together.
 */
#include "engine/menus/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage)
{
    return create(normalImage, selectedImage, disabledImage, Callback());
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Callback callback)
{
    return create(normalImage, selectedImage, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       Callback callback)
{
    auto* item = new MenuItemSprite();
    return autoreleasedOrNull(item, item->initWithNormalSprite(normalImage, selectedImage, disabledImage, std::move(callback)));
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage, Ref* target,
                                       SEL_MenuHandler selector)
{
    MenuItemSprite* item = create(normalImage, selectedImage, disabledImage, Callback());
    if (item)
        item->setTarget(target, selector);
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                          Callback callback)
{
    if (!normalImage) {
        logError("menus", "sprite menu item: no normal image");
        return false;
    }
    // The base init comes before the images, since they are added as children of this node and
    // their visibility depends on the flags it resets.
    if (!initWithCallback(std::move(callback)))
        return false;
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image)
{
    // Setting the same node again must stop here: removing it could drop its last reference before
    // it is added back.
    if (image == slot)
        return;
    if (slot)
        removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(Vec2::ZERO);
        addChild(image);
    }
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(m_normalImage, image);
    // A null image leaves the previous content size in place, so the item keeps its hit area.
    if (m_normalImage)
        setContentSize(m_normalImage->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replaceImage(m_selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replaceImage(m_disabledImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected()
{
    // The base sets the flag first, because the visibility update reads it.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility()
{
    Node* shown = m_normalImage;
    // Selection outranks the disabled state: a selected, disabled item without a selected image
    // shows the normal one, because the second test requires that it is not selected.
    if (m_selected && m_selectedImage)
        shown = m_selectedImage;
    else if (!m_selected && !m_enabled && m_disabledImage)
        shown = m_disabledImage;
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage})
        if (image)
            image->setVisible(image == shown);
}

} // namespace engine
