#pragma once
// A menu item drawn by up to three images: normal, selected and disabled.
//
// The images are any nodes; they become children of the item, anchored at its
// bottom-left corner, and the item takes the normal image's content size.
// Exactly one image shows at a time: the selected image while selected (the
// normal one when there is none), else the disabled image while disabled (the
// normal one when there is none), else the normal image.

#include "engine/menus/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage = nullptr);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Callback callback);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage, Callback callback);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage, Ref* target,
                                  SEL_MenuHandler selector);

    // Any image may be null except the normal one, which an item needs to have a size.
    bool initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage, Callback callback);

    Node* getNormalImage() const { return m_normalImage; }
    void setNormalImage(Node* image);
    Node* getSelectedImage() const { return m_selectedImage; }
    void setSelectedImage(Node* image);
    Node* getDisabledImage() const { return m_disabledImage; }
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* m_normalImage = nullptr;   // children of the item, which keeps them alive
    Node* m_selectedImage = nullptr;
    Node* m_disabledImage = nullptr;
};

} // namespace engine
