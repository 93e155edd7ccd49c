/*
 * Fades between two scenes by driving a colour layer's opacity from the elapsed time and switching
 * which scene is visible at the halfway point. onEnter() shows the first state and starts the
 * per-frame updates; update() stops them and hands over with finish().
 */
#include "engine/scene/TransitionFade.h"

#include "engine/scene/LayerColor.h"

#include <algorithm>

namespace engine {

TransitionFade* TransitionFade::create(float seconds, Scene* scene, const Color3B& color)
{
    auto* transition = new TransitionFade();
    return autoreleasedOrNull(transition, transition->init(seconds, scene, color));
}

bool TransitionFade::init(float seconds, Scene* scene, const Color3B& color)
{
    if (!initWithDuration(seconds, scene))
        return false;
    m_fadeLayer = LayerColor::create(Color4B(color, 0));
    addChild(m_fadeLayer, 1);
    return true;
}

void TransitionFade::onEnter()
{
    TransitionScene::onEnter();
    show(0);
    scheduleUpdate();
}

void TransitionFade::update(float deltaSeconds)
{
    if (m_finished)
        return;
    m_elapsed += deltaSeconds;
    show(m_elapsed);
    if (m_elapsed >= m_duration) {
        m_finished = true;
        unscheduleUpdate();
        finish();
    }
}

void TransitionFade::show(float elapsed)
{
    const float half = m_duration * 0.5f;
    // With a duration of 2, both 0.5 s and 1.5 s give a darkness of 0.5, over the old and the new
    // scene in turn. A duration of 0 shows the new scene uncovered at once.
    const bool firstHalf = half > 0 && elapsed < half;
    m_outScene->setVisible(firstHalf);
    m_inScene->setVisible(!firstHalf);
    float darkness = 0;
    if (half > 0)
        darkness = firstHalf ? elapsed / half : std::max(0.0f, 1 - (elapsed - half) / half);
    m_fadeLayer->setOpacity(static_cast<std::uint8_t>(std::clamp(darkness, 0.0f, 1.0f) * 255 + 0.5f));
}

} // namespace engine
