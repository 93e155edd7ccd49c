#pragma once
// Runs an action over and over and never ends by itself; what a tick had left past
// the end of one pass goes to the next. A pass that takes no time (a zero-length
// action) runs once per tick. Its duration is that of one pass (seconds). It
// retains its action.

#include "engine/actions/Action.h"

namespace engine {

class RepeatForever : public ActionInterval {
public:
    // Null when `action` is null.
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    // The endless repeat of the action's reverse; null when it has none.
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void advance(double deltaSeconds) override;
    double getOvershoot() const override { return 0; }
    // Those of the running pass.
    std::uint64_t getIdleSteps(double deltaSeconds) const override;
    void skipIdleSteps(double deltaSeconds, std::uint64_t steps) override;

    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    RepeatForever() = default;
    bool init(ActionInterval* action);

private:
    ActionInterval* m_inner = nullptr;
    bool m_innerStarted = false;
};

} // namespace engine
