/*
 * Sets up the view and the frame interval, starts the demo scene, and halts or revives the
 * director, the animation and the sound as the program leaves and regains the foreground.
 */
#include "DemoApplication.h"

#include "DemoScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene.h"

using namespace engine;

bool DemoApplication::applicationDidFinishLaunching()
{
    Director* director = Director::getInstance();
    // A view that is already set is kept. One has to exist before the design resolution, which is
    // set on it, and before DemoScene, which places its square by the window size.
    if (!director->getOpenGLView())
        director->setOpenGLView(View::create("shyglimpse"));
    director->setAnimationInterval(1.0 / 60);
    director->setContentScaleFactor(2);
    director->getOpenGLView()->setDesignResolutionSize(320, 480, ResolutionPolicy::FIXED_WIDTH);
    const Size window = director->getWinSize();
    engine::log("windowSize %f x %f", window.width, window.height);
    director->runWithScene(DemoScene::create());
    return true;
}

void DemoApplication::applicationDidEnterBackground()
{
    Director::getInstance()->pause();
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance().pauseBackgroundMusic();
    AudioEngine::getInstance().pauseAllEffects();
}

void DemoApplication::applicationWillEnterForeground()
{
    Director::getInstance()->resume();
    AudioEngine::getInstance().resumeAllEffects();
    AudioEngine::getInstance().resumeBackgroundMusic();
    Director::getInstance()->startAnimation();
}
