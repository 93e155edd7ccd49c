#pragma once
// A sprite menu item whose images are loaded from image files (found through the
// file lookup), one sprite per file. An empty name gives no image for that state.
// A normal image that cannot be loaded makes `create` return null; a selected or
// disabled one that cannot be loaded leaves that state without an image. Either
// way the texture cache has written the error line naming the file.

#include "engine/menus/MenuItemSprite.h"

#include <string>

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile = std::string());
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Callback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Ref* target, SEL_MenuHandler selector);

    bool initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                             const std::string& disabledFile, Callback callback);

protected:
    MenuItemImage() = default;
};

} // namespace engine
