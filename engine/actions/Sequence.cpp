/*
 * Runs a list of actions one after another, with m_current as the index of the one in turn and
 * m_currentStarted telling whether it is running. It can be driven by seconds, through advance, or
 * by progress, through update. Either way an action is entered, driven, and left once it has
 * ended, and several may go by in one call. startWithTarget resets this state and must come first.
 */
#include "engine/actions/Sequence.h"

#include "engine/base/NullTerminatedList.h"

#include <algorithm>
#include <cstdarg>

namespace engine {

Sequence* Sequence::create(FiniteTimeAction* first, ...)
{
    va_list args;
    va_start(args, first);
    const std::vector<FiniteTimeAction*> actions = collectNullTerminated(first, args);
    va_end(args);
    return create(actions);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* sequence = new Sequence();
    return autoreleasedOrNull(sequence, sequence->init(actions));
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    // Checked before anything is stored or retained, so a refused list leaves m_actions empty and
    // the destructor has nothing to release.
    if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end())
        return false;
    m_actions = actions;
    double duration = 0;
    for (FiniteTimeAction* action : m_actions) {
        action->retain();
        duration += action->getDuration();
    }
    return initWithDuration(static_cast<float>(duration));
}

Sequence::~Sequence()
{
    for (FiniteTimeAction* action : m_actions)
        action->release();
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(m_actions.size());
    for (FiniteTimeAction* action : m_actions)
        copies.push_back(static_cast<FiniteTimeAction*>(action->clone()));
    return create(copies);
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(m_actions.size());
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* action = (*it)->reverse();
        // One action without a reverse leaves the whole sequence without one.
        if (!action)
            return nullptr;
        reversed.push_back(action);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
    m_overshoot = 0;
    m_currentStartTime = 0;
}

void Sequence::stop()
{
    // After the last action m_current is past the end of the list; the flag is false by then,
    // which keeps the index from being used.
    if (m_currentStarted)
        m_actions[m_current]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

FiniteTimeAction* Sequence::enterCurrent()
{
    FiniteTimeAction* action = m_actions[m_current];
    if (!m_currentStarted) {
        action->startWithTarget(m_target);
        m_currentStarted = true;
    }
    return action;
}

void Sequence::leaveCurrent()
{
    m_actions[m_current]->stop();
    m_currentStarted = false;
    ++m_current;
}

void Sequence::advance(double deltaSeconds)
{
    m_elapsed += deltaSeconds;
    double remaining = deltaSeconds;
    while (m_current < m_actions.size()) {
        FiniteTimeAction* action = enterCurrent();
        action->advance(remaining);
        if (!m_target)
            return; // stopped from inside the step
        if (!action->isDone()) {
            m_overshoot = 0;
            return;
        }
        // With waits of 1 and 2 seconds, a first tick of 1.5 ends the first wait and hands 0.5 to
        // the second in the same tick.
        remaining = action->getOvershoot();
        leaveCurrent();
    }
    m_overshoot = remaining;
}

std::uint64_t Sequence::getIdleSteps(double deltaSeconds) const
{
    // Not started: the next step starts it.
    if (!m_currentStarted)
        return 0;
    return idleStepsWith(m_actions[m_current]->getIdleSteps(deltaSeconds), deltaSeconds);
}

void Sequence::skipIdleSteps(double deltaSeconds, std::uint64_t steps)
{
    skipElapsed(deltaSeconds, steps);
    // Meant for counts given by getIdleSteps, which are above 0 only while an action is running,
    // so m_current is a valid index.
    m_actions[m_current]->skipIdleSteps(deltaSeconds, steps);
}

void Sequence::update(float progress)
{
    // Two actions of 2 seconds at progress 0.75 give time 3: the first ends at 2 and gets its last
    // update, the second is shown at (3 - 2) / 2 = 0.5.
    const double time = static_cast<double>(progress) * m_duration;
    while (m_target && m_current < m_actions.size()) {
        FiniteTimeAction* action = enterCurrent();
        const double duration = action->getDuration();
        const double end = m_currentStartTime + duration;
        // Progress 1 closes this branch: the float duration may be slightly below the double sum
        // of the parts, and the last action would then miss its end.
        if (progress < 1 && time < end) {
            // A zero-length action has no length to divide by, so it counts as complete.
            const double local = duration > 0 ? (time - m_currentStartTime) / duration : 1.0;
            action->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
            return;
        }
        action->update(1);
        // A stop from inside the update has already stopped the current action, so it must not be
        // left as well.
        if (!m_target)
            return;
        m_currentStartTime = end;
        leaveCurrent();
    }
}

} // namespace engine
