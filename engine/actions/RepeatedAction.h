#pragma once
// What a repeat and an endless repeat share: the action they run pass after pass
// (retained), started at the first step of a pass and stopped at its end, and
// their idle steps, which are those of the running pass.

#include "engine/actions/Action.h"

namespace engine {

class RepeatedAction : public ActionInterval {
public:
    ~RepeatedAction() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    std::uint64_t getIdleSteps(double deltaSeconds) const override;
    void skipIdleSteps(double deltaSeconds, std::uint64_t steps) override;

protected:
    RepeatedAction() = default;
    // Retains `action`, the pass; false for null. The duration is the repeat's.
    bool initWithInner(FiniteTimeAction* action, double duration);
    FiniteTimeAction* getInner() const { return m_inner; }
    // Starts the pass on the target unless it is running.
    void enterPass();
    // Stops the running pass; the next enterPass starts it again.
    void leavePass();

private:
    FiniteTimeAction* m_inner = nullptr;
    bool m_innerStarted = false;
};

} // namespace engine
