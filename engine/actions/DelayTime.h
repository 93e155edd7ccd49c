#pragma once
// Waits: changes nothing for a number of seconds. Inside a sequence, what a tick
// leaves past the end of the wait goes to the next action. It tells the action
// manager how many ticks remain before it ends, so that a waiting action costs
// nothing in between (a subclass that changes something in `update` must not).

#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    // A wait of `seconds` (negative counts as 0).
    static DelayTime* create(float seconds);

    DelayTime* clone() const override;
    // The same wait.
    DelayTime* reverse() const override;
    std::uint64_t getIdleSteps(double deltaSeconds) const override;
    void skipIdleSteps(double deltaSeconds, std::uint64_t steps) override;

protected:
    DelayTime() = default;
};

} // namespace engine
