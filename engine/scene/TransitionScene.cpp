#include "engine/scene/TransitionScene.h"

#include "engine/scene/Director.h"

#include <algorithm>

namespace engine {

TransitionScene::~TransitionScene()
{
    safeRelease(m_inScene);
    safeRelease(m_outScene);
}

bool TransitionScene::initWithDuration(float seconds, Scene* inScene)
{
    if (!inScene || !Scene::init())
        return false;
    m_duration = std::max(seconds, 0.0f);
    assignRetained(m_inScene, inScene);
    Scene* running = Director::getInstance()->getRunningScene();
    // Made while another transition runs: that one is finished at once when this one
    // starts (see Director), so what this one leaves is the scene the other brings.
    if (auto* transition = dynamic_cast<TransitionScene*>(running))
        running = transition->getInScene();
    assignRetained(m_outScene, running);
    if (!m_outScene) {
        // Nothing to leave: an empty scene stands in so that the sequence stays the same.
        assignRetained(m_outScene, Scene::create());
    }
    return true;
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    m_outScene->onExitTransitionDidStart();
    m_inScene->onEnter();
}

void TransitionScene::onExit()
{
    Scene::onExit();
    m_outScene->onExit();
    m_inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    m_outScene->cleanup();
}

void TransitionScene::finish()
{
    m_inScene->setVisible(true);
    m_outScene->setVisible(true);
    Director::getInstance()->replaceScene(m_inScene);
}

} // namespace engine
