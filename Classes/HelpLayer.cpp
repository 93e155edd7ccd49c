/*
 * Builds the help overlay from a stretched close button and a page sprite, and takes it down
 * again. A tap runs closeHelp, which starts a fade on each of the two children; the first fade to
 * end calls removeHelp, which detaches the layer and reports the back scene code. That code is
 * read at the end, so it can be set at any time before.
 */
#include "HelpLayer.h"

#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/VisibleRect.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/menus/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

// A new picture goes in this table; init takes the page count and the positions from it.
const char* const kPageFrames[] = {"help_help.png"};
constexpr float kBackdropFade = 0.3f;
constexpr float kPageFade = 0.2f;

} // namespace

HelpLayer* HelpLayer::create()
{
    auto* layer = new HelpLayer();
    return autoreleasedOrNull(layer, layer->init());
}

HelpLayer* HelpLayer::createWithDefinedBackScene(GameSceneCode backScene)
{
    HelpLayer* layer = create();
    // Must follow create, since init sets the code to Title.
    if (layer)
        layer->setBackSceneCode(backScene);
    return layer;
}

bool HelpLayer::init()
{
    if (!Node::init())
        return false;
    setContentSize(Director::getInstance()->getWinSize());
    reportSceneEnter(GameSceneCode::Help);
    backSceneCode = GameSceneCode::Title;

    // The backdrop is drawn for the 320 x 480 reference; stretched, it covers
    // the window, so it catches every tap meant for what lies beneath.
    const Vec2 rate = GameViewHelper::getBGScaleRate();
    const Vec2 centre = VisibleRect::center();
    if (MenuItemSpriteFrame* close =
            MenuItemSpriteFrame::create("help_back.png", "help_back.png", [this](Ref* sender) { closeHelp(sender); })) {
        // Stretched by both rates separately, so the picture may be distorted; the page below
        // takes the smaller rate for both axes and keeps its shape.
        close->setScale(rate.x, rate.y);
        if (Menu* menu = Menu::create(close, nullptr)) {
            menu->setPosition(centre);
            addChild(menu, kTagBackMenu, kTagBackMenu);
        }
    }

    pageCount = static_cast<int>(std::size(kPageFrames));
    const float pageScale = std::min(rate.x, rate.y);
    const float pageWidth = VisibleRect::getVisibleRect().size.width;
    for (int i = 0; i < pageCount; ++i) {
        Sprite* page = Sprite::createWithSpriteFrameName(kPageFrames[i]);
        if (!page)
            continue;
        // Pages lie side by side, one visible width apart, with page 0 in the centre. A missing
        // picture leaves its place empty and is still counted in pageCount.
        page->setPosition(centre.x + static_cast<float>(i) * pageWidth, centre.y);
        page->setScale(pageScale);
        addChild(page, kTagPage, kTagPage);
        pages.emplace_back(page);
    }
    return true;
}

void HelpLayer::closeHelp(Ref*)
{
    // Both fades lead to removeHelp, so the overlay still closes if one child is missing. With
    // both present the page's ends first, at 0.2 s.
    if (Node* backdrop = getChildByTag(kTagBackMenu))
        backdrop->runAction(
            Sequence::create(FadeOut::create(kBackdropFade), CallFunc::create([this] { removeHelp(); }), nullptr));
    if (Node* page = getChildByTag(kTagPage))
        page->runAction(
            Sequence::create(FadeOut::create(kPageFade), CallFunc::create([this] { removeHelp(); }), nullptr));
}

void HelpLayer::removeHelp()
{
    // The opener may hold the last reference; the report below still reads a member.
    RefPtr<HelpLayer> self(this);
    // The clean-up stops the fades still running on the children, including those of a second tap,
    // so their callbacks do not report again.
    removeFromParentAndCleanup(true);
    reportSceneEnter(backSceneCode);
}
