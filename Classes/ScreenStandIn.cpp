/*
 * Shows a few centred lines of text and moves on when tapped. Both factories build their text and
 * hand it to initWithLines(), which lays out the labels and registers a touch listener on the
 * scene. The stored kind then decides in touched() where a tap leads: from the title to a game
 * scene, from the result back to the title.
 */
#include "ScreenStandIn.h"

#include "GameScene.h"
#include "ResourceCatalogue.h"
#include "Utils/PrivateUserDefault.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/labels/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr int kFirstStage = 1;
constexpr int kLastStage = 10;
constexpr float kLineHeight = 28;

} // namespace

ScreenStandIn* ScreenStandIn::titleScene()
{
    auto* screen = new ScreenStandIn();
    const std::string start = formatString("Tap to play stage %d", stageToStart());
    return autoreleasedOrNull(screen, screen->initWithLines(Kind::Title, {"Shy Glimpse", start}));
}

ScreenStandIn* ScreenStandIn::resultScene(GameMode mode, std::int64_t score, bool cleared)
{
    auto* screen = new ScreenStandIn();
    std::vector<std::string> text = {cleared ? "Found!" : "Time up",
                                     formatString("mode %d  score %lld", static_cast<int>(mode),
                                                  static_cast<long long>(score)),
                                     "Tap for the title"};
    return autoreleasedOrNull(screen, screen->initWithLines(Kind::Result, std::move(text)));
}

int ScreenStandIn::stageToStart()
{
    // A saved 0 gives stage 1 and a saved 12 gives stage 10. The title's text and its tap both use
    // this, each reading the saved value afresh.
    return std::clamp(PrivateUserDefault::getUnlockedStage(), kFirstStage, kLastStage);
}

bool ScreenStandIn::initWithLines(Kind screenKind, std::vector<std::string> text)
{
    if (!Scene::init())
        return false;
    kind = screenKind;
    lines = std::move(text);
    const Size window = Director::getInstance()->getWinSize();
    addChild(LayerColor::create(Color4B(40, 48, 72, 255)));
    // Centres the block on the window's middle and needs at least one line. Three lines in a
    // window 320 high start at 160 + 28 * 2 * 0.5 = 188, then follow at 160 and 132.
    float y = window.height * 0.5f + kLineHeight * static_cast<float>(lines.size() - 1) * 0.5f;
    for (const std::string& line : lines) {
        if (Label* label = Label::createWithTTF(line, kFontBasic, 18)) {
            label->setPosition(window.width * 0.5f, y);
            addChild(label);
        }
        // Also steps down when a label could not be made, so the other lines keep their places.
        y -= kLineHeight;
    }

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Only a touch claimed here with true gets its onTouchEnded call.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this](Touch*, Event*) { touched(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void ScreenStandIn::touched()
{
    Director* director = Director::getInstance();
    // During the fade a further tap would replace the scene a second time.
    if (director->isInTransition())
        return;
    Scene* next = nullptr;
    if (kind == Kind::Title)
        next = GameScene::sceneWithGameMode(GameMode::Normal, stageToStart());
    else
        next = titleScene();
    if (next)
        director->replaceScene(TransitionFade::create(0.5f, next));
}
