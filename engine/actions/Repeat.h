#pragma once
// Runs an action a number of times, restarting it as soon as it ends; what a tick
// had left past the end of one pass goes to the next. The duration is the action's
// times the count (seconds). A repeat of a zero-length action runs all its passes
// in the tick that reaches it. The repeat retains its action.

#include "engine/actions/RepeatedAction.h"

namespace engine {

class Repeat : public RepeatedAction {
public:
    // `times` passes of `action`; null when `action` is null. Zero passes end at once.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    // The repeat of the action's reverse; null when it has none.
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    bool isDone() const override { return m_pass >= m_times; }
    void advance(double deltaSeconds) override;
    double getOvershoot() const override { return isDone() ? m_overshoot : 0; }
    // Driven by progress (under an ease).
    void update(float progress) override;

    FiniteTimeAction* getInnerAction() const { return getInner(); }
    unsigned getTimes() const { return m_times; }

protected:
    Repeat() = default;
    bool init(FiniteTimeAction* action, unsigned times);

private:
    void finishPass();

    unsigned m_times = 0;
    unsigned m_pass = 0;
    double m_overshoot = 0;
};

} // namespace engine
