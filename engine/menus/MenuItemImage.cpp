/*
 * Turns file names into sprites and hands them to the sprite item's init, which adopts them as
 * children. The create overloads fill in what the caller left out, an empty disabled name or an
 * empty callback, and meet in the one that builds the item. Only the normal image is mandatory:
 * without it the init fails and create returns null.
 */
#include "engine/menus/MenuItemImage.h"

#include "engine/sprites/Sprite.h"

namespace engine {

namespace {
Node* spriteOrNothing(const std::string& file)
{
    return file.empty() ? nullptr : Sprite::create(file);
}
} // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile)
{
    return create(normalFile, selectedFile, disabledFile, Callback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback)
{
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback)
{
    auto* item = new MenuItemImage();
    return autoreleasedOrNull(item, item->initWithNormalImage(normalFile, selectedFile, disabledFile, std::move(callback)));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Ref* target, SEL_MenuHandler selector)
{
    MenuItemImage* item = create(normalFile, selectedFile, disabledFile, Callback());
    // The target replaces the empty callback once the item exists; a failed creation is passed on
    // as null.
    if (item)
        item->setTarget(target, selector);
    return item;
}

bool MenuItemImage::initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                                        const std::string& disabledFile, Callback callback)
{
    // Loaded and checked first, so a missing normal image ends the init before the other two files
    // are touched.
    Node* normal = Sprite::create(normalFile);
    if (!normal)
        return false;
    return initWithNormalSprite(normal, spriteOrNothing(selectedFile), spriteOrNothing(disabledFile),
                                std::move(callback));
}

} // namespace engine
