/*
 * Calls a stored function from update; clones and reverses call the same one.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function)
{
    auto* action = new CallFunc();
    action->m_function = std::move(function);
    return autoreleasedOrNull(action, true);
}

CallFunc* CallFunc::clone() const
{
    return create(m_function);
}

CallFunc* CallFunc::reverse() const
{
    return clone();
}

void CallFunc::update(float)
{
    // A stopped action has no target and so calls nothing.
    if (m_target && m_function)
        m_function();
}

} // namespace engine
