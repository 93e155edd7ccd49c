#pragma once
// Calls a function once, in the tick in which the action is reached. The function
// may stop this action, stop or run others, or remove the node: nothing that
// follows it in the same composite runs once the action has been stopped.

#include "engine/actions/Action.h"

#include <functional>

namespace engine {

class CallFunc : public ActionInstant {
public:
    // An empty function is allowed and does nothing.
    static CallFunc* create(std::function<void()> function);

    CallFunc* clone() const override;
    // The same call.
    CallFunc* reverse() const override;
    void update(float progress) override;

protected:
    CallFunc() = default;

private:
    std::function<void()> m_function;
};

} // namespace engine
