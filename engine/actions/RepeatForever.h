#pragma once
// Runs an action over and over and never ends by itself; what a tick had left past
// the end of one pass goes to the next. A pass that takes no time (a zero-length
// action) runs once per tick. Its duration is that of one pass (seconds). It
// retains its action.

#include "engine/actions/RepeatedAction.h"

namespace engine {

class RepeatForever : public RepeatedAction {
public:
    // Null when `action` is null.
    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    // The endless repeat of the action's reverse; null when it has none.
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void advance(double deltaSeconds) override;
    double getOvershoot() const override { return 0; }

    ActionInterval* getInnerAction() const { return static_cast<ActionInterval*>(getInner()); }

protected:
    RepeatForever() = default;
    bool init(ActionInterval* action);
};

} // namespace engine
