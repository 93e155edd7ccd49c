#pragma once
// Waits: changes nothing for a number of seconds. Inside a sequence, what a tick
// leaves past the end of the wait goes to the next action.

#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    // A wait of `seconds` (negative counts as 0).
    static DelayTime* create(float seconds);

    DelayTime* clone() const override;
    // The same wait.
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

} // namespace engine
