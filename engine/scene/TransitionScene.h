#pragma once
// A scene that stands in for two others while the director replaces one with the
// other. The incoming scene is entered when the transition starts; when it ends the
// outgoing scene is exited, the incoming one gets "entering transition finished",
// and the director runs the incoming scene on its own. While a transition runs, no
// touches are delivered.

#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;

    Scene* getInScene() const { return m_inScene; }
    Scene* getOutScene() const { return m_outScene; }
    float getDuration() const { return m_duration; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    TransitionScene() = default;
    bool initWithDuration(float seconds, Scene* inScene);
    // Hands the window to the incoming scene; called by subclasses when they are done.
    void finish();

    Scene* m_inScene = nullptr;
    Scene* m_outScene = nullptr;
    float m_duration = 0;
};

} // namespace engine
