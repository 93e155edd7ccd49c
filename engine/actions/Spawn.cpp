/*
 * Steps a group of child actions side by side and marks each one finished as it ends, so that it
 * is stopped once and skipped from then on. Two paths drive the children: advance() passes on raw
 * seconds and works out when the whole group is done, while update() turns the group's progress
 * into each child's own. Both rely on startWithTarget() having cleared the finished marks, and
 * both check m_target after each child, because a child's step can stop the group.
 */
#include "engine/actions/Spawn.h"

#include "engine/base/NullTerminatedList.h"

#include <algorithm>
#include <cstdarg>
#include <limits>

namespace engine {

Spawn* Spawn::create(FiniteTimeAction* first, ...)
{
    va_list args;
    va_start(args, first);
    const std::vector<FiniteTimeAction*> actions = collectNullTerminated(first, args);
    va_end(args);
    return create(actions);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* spawn = new Spawn();
    return autoreleasedOrNull(spawn, spawn->init(actions));
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    // Checked before anything is retained, so a refused list leaves m_children empty and the
    // destructor has nothing to release.
    if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end())
        return false;
    float duration = 0;
    for (FiniteTimeAction* action : actions) {
        action->retain();
        m_children.push_back({action, false});
        duration = std::max(duration, action->getDuration());
    }
    return initWithDuration(duration);
}

Spawn::~Spawn()
{
    for (Child& child : m_children)
        child.action->release();
}

Spawn* Spawn::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(m_children.size());
    for (const Child& child : m_children)
        copies.push_back(static_cast<FiniteTimeAction*>(child.action->clone()));
    // The copy is built from fresh clones through create(), so no finished mark or elapsed time
    // carries over.
    return create(copies);
}

Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(m_children.size());
    for (const Child& child : m_children) {
        FiniteTimeAction* action = child.action->reverse();
        if (!action)
            return nullptr;
        reversed.push_back(action);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_done = false;
    m_overshoot = 0;
    for (Child& child : m_children) {
        // Clears the marks of an earlier run; without this a restarted spawn would skip its
        // children.
        child.finished = false;
        child.action->startWithTarget(target);
    }
}

void Spawn::stop()
{
    for (Child& child : m_children)
        if (!child.finished) {
            // Marked before the call, so a nested stop() of this spawn does not stop the child a
            // second time.
            child.finished = true;
            child.action->stop();
        }
    ActionInterval::stop();
}

void Spawn::advance(double deltaSeconds)
{
    m_elapsed += deltaSeconds;
    bool allFinished = true;
    // The children that end in this tick: the last of them (least left over) ends the spawn.
    double overshoot = std::numeric_limits<double>::infinity();
    for (Child& child : m_children) {
        if (child.finished)
            continue;
        child.action->advance(deltaSeconds);
        // stop() has by then stopped and marked the remaining children; going on could stop this
        // child twice.
        if (!m_target)
            return; // stopped from inside the step
        if (child.action->isDone()) {
            // If two children end in this tick with 0.5 s and 0.6 s left over, the one with 0.5 s
            // ended later, so 0.5 is handed on.
            overshoot = std::min(overshoot, child.action->getOvershoot());
            child.finished = true;
            child.action->stop();
        } else {
            allFinished = false;
        }
    }
    m_done = allFinished;
    m_overshoot = allFinished ? overshoot : 0;
}

std::uint64_t Spawn::getIdleSteps(double deltaSeconds) const
{
    if (m_done)
        return 0;
    std::uint64_t idle = std::numeric_limits<std::uint64_t>::max();
    // The assignment lowers the minimum and tests it at once: a single child that needs its next
    // step rules out skipping for the whole group.
    for (const Child& child : m_children)
        if (!child.finished && (idle = std::min(idle, child.action->getIdleSteps(deltaSeconds))) == 0)
            return 0;
    return idleStepsWith(idle, deltaSeconds);
}

void Spawn::skipIdleSteps(double deltaSeconds, std::uint64_t steps)
{
    skipElapsed(deltaSeconds, steps);
    for (Child& child : m_children)
        if (!child.finished)
            child.action->skipIdleSteps(deltaSeconds, steps);
}

void Spawn::update(float progress)
{
    for (Child& child : m_children) {
        if (child.finished)
            continue;
        const float duration = child.action->getDuration();
        // Converts group progress to the child's own. With a 4 s spawn at progress 0.125, a 1 s
        // child gets 0.125 * 4 / 1 = 0.5 and a 4 s child gets 0.125; from 0.25 on the short one is
        // capped at 1. A zero-length child, or a group at its end, gets exactly 1, which avoids a
        // division by zero and rounding just short of the end.
        const float local = duration > 0 && progress < 1 ? std::min(1.0f, progress * m_duration / duration) : 1.0f;
        child.action->update(local);
        if (!m_target)
            return;
        if (local >= 1) {
            child.finished = true;
            child.action->stop();
        }
    }
}

} // namespace engine
