#pragma once
// The invisible layer over the play field that takes the player's fingers and
// reports them to its delegate (the play field) as touches began, moved and
// ended, moved deltas and a left / right touch status. The first finger lift of
// a stage, before the game has started, asks the game scene to start it.
//
// The layer claims and swallows every touch, also before the start and after
// the end, so nothing beneath the play field sees one. It finds the game scene
// as its parent's parent and holds no pointer to it.

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"

#include <cstdint>
#include <vector>

namespace engine {
class Event;
class Touch;
} // namespace engine

class GameScene;
class TouchDelegate;

class InputLayer : public engine::Layer {
public:
    enum class TouchStatus : std::int32_t {
        None = 1,  // no finger held
        Left = 2,  // held at x <= half the window width
        Right = 4, // held right of it
    };
    // Each finger on its own (the game's mode), or all fingers of an event together.
    enum class TouchMode { AllAtOnce, OneByOne };

    static InputLayer* create();
    ~InputLayer() override;
    bool init() override;

    TouchStatus getTouchStatus() const { return touchStatus; }
    virtual TouchDelegate* getTouchDelegate() const;
    virtual void setTouchDelegate(TouchDelegate* delegate);

    // Registers or drops the layer's touch listener; the game switches it off
    // while paused and after the end.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode; }

    // The parent's parent when it is a game scene, else null.
    GameScene* getGameScene() const;
    // Started by this layer's lift, and the scene started and not over.
    bool isInGame() const;

    // Reports the status for a finger at `position` (held or lifted): on every
    // call to setTouchStatus of the delegate, on a change also to changeTouchStatus.
    void setTouchStatus(const engine::Vec2& position, bool held);
    // Reports the delta from the previous moved position ((0, 0) the very first
    // time); the previous position is kept across touches.
    void setTouchMoved(const engine::Vec2& position);

    // Each finger on its own.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // All fingers of an event: only the newest finger drives the delegate.
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);

private:
    InputLayer() = default;
    void registerListener();
    void unregisterListener();
    // The first lift outside the play asks the game scene to start it; only one ever does.
    void startGameOnce();

    bool isStartTapped = false;
    TouchStatus touchStatus = TouchStatus::None;
    engine::Vec2 lastMovedPos;
    TouchDelegate* touchDelegate = nullptr;

    bool touchEnabled = false;
    TouchMode touchMode = TouchMode::OneByOne;
    engine::RefPtr<engine::EventListener> listener;
};
