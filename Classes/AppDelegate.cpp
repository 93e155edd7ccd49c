/*
 * Prepares the engine at launch and keeps it in step with the app's moves to and from the
 * background. The launch settles the view and design resolution first, then the search paths,
 * because the size sent to the host and the preloading depend on them; the title scene runs last,
 * with its sounds and sheets already loaded. The background handlers both ask playInProgress
 * whether a play must stay paused on return.
 */
#include "AppDelegate.h"

#include "Bridge/NativeInterface.h"
#include "ResourceCatalogue.h"
#include "GameScene.h"
#include "TitleLayer.h"
#include "Utils/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/sprites/SpriteFrameCache.h"

using namespace engine;

bool AppDelegate::applicationDidFinishLaunching()
{
    Director* director = Director::getInstance();
    View* view = director->getOpenGLView();
    if (!view) {
        view = View::create("Zantro Game");
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    const Size frame = view->getFrameSize();
    const bool portrait = frame.width < frame.height;
    // A square frame counts as landscape, since portrait needs a width strictly below the height.
    const Size design = portrait ? Size(320, 480) : Size(480, 320);
    const std::vector<std::string> searchPaths(std::begin(kSearchPaths), std::end(kSearchPaths));
    // Comes to 2 either way: 960 / 480 in portrait, 640 / 320 in landscape.
    director->setContentScaleFactor((portrait ? 960.0f : 640.0f) / design.height);
    view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::FIXED_WIDTH);
    FileUtils::getInstance().setSearchPaths(searchPaths);

    // Read after the design resolution is set, so that the host receives design units and not the
    // frame's size.
    const Size window = director->getWinSize();
    log("windowSize %f x %f", window.width, window.height);
    setWindowSize(window.width, window.height);

    AudioEngine& audio = AudioEngine::getInstance();
    for (const char* music : kMusicFiles)
        audio.preloadBackgroundMusic(music);
    for (const char* effect : kEffectFiles)
        audio.preloadEffect(effect);
    for (const char* sheet : kLaunchSpriteSheets)
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);

    director->runWithScene(TitleLayer::scene());
    return true;
}

namespace {

// The running scene when it is a play that has started and not ended.
GameScene* playInProgress()
{
    // The cast also yields null for another kind of scene or for none, so callers need one check.
    auto* game = dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene());
    return game && game->getIsGameStart() && !game->getIsGameOver() ? game : nullptr;
}

} // namespace

void AppDelegate::applicationDidEnterBackground()
{
    Director* director = Director::getInstance();
    if (GameScene* game = playInProgress())
        game->pauseGame(false);
    director->pause();
    director->stopAnimation();
    SoundManager::getInstance()->pauseAll();
}

void AppDelegate::applicationWillEnterForeground()
{
    Director* director = Director::getInstance();
    if (playInProgress()) {
        // The player leaves the pause menu opened on the way out; until then nothing runs.
        director->pause();
    } else {
        // Sounds resume only on this branch; a play in progress comes back with them still paused.
        director->resume();
        SoundManager::getInstance()->resumeAll();
    }
    director->startAnimation();
}
