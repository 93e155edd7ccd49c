#pragma once
// The base of every action: something that changes a node over time.
//
// An action is started on a target (`startWithTarget`), stepped once per tick with
// the tick's length in seconds (`step`), and stopped when done or removed. Finite
// actions keep their elapsed time in double precision and report what a step left
// over past their end (`getOvershoot`), so that sequences and repeats hand it on to
// what follows within the same tick. `update` takes the progress from 0 to 1 and is
// what ease actions and composites drive. Instant and zero-length actions complete
// in the tick that reaches them.
//
// Stopping an action (by the manager, or when its node is cleaned up) clears its
// target at once, even in the middle of its own step; composites check for that
// after every child so that nothing after a stop runs in the same tick.
//
// An action that knows its next change is some ticks ahead (a wait, a sequence or
// repeat inside a wait) says so through `getIdleSteps`; the action manager then
// leaves it alone for those ticks and brings its clock up to date with
// `skipIdleSteps` before it steps again, when it stops, or when its node leaves the
// scene. Its elapsed time is therefore current at those moments (and through
// `ActionManager::getActionByTag`), not in between.

#include "engine/actions/IdleSteps.h"
#include "engine/base/Ref.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh, unstarted copy that can run on another target, of the same class.
    virtual Action* clone() const = 0;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const = 0;
    virtual void step(float deltaSeconds) = 0;
    // Progress from 0 (start) to 1 (end).
    virtual void update(float progress);
    // How many steps of `deltaSeconds`, from the next one on, would change nothing at
    // all (no update, no end, no child started or stopped), each adding the same
    // time; 0, the default, when the next step may change something.
    virtual std::uint64_t getIdleSteps(double deltaSeconds) const;
    // Moves time on by `steps` steps of `deltaSeconds`, exactly as stepping would,
    // for at most the steps that `getIdleSteps` promised.
    virtual void skipIdleSteps(double deltaSeconds, std::uint64_t steps);

    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;

private:
    friend class ActionManager;
    int m_tag = INVALID_TAG;
    // The node the action manager runs it on; null from the moment it is removed.
    Node* m_runningOn = nullptr;
    // Where the action manager keeps it.
    std::size_t m_entryIndex = 0;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    // The action that undoes this one, unstarted; null when there is no natural one.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

    // Seconds.
    float getDuration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }

    void step(float deltaSeconds) final { advance(deltaSeconds); }
    // Moves time on by exactly `deltaSeconds` (composites pass overshoot on with it).
    virtual void advance(double deltaSeconds) = 0;
    // Seconds of the last advance that lay past the end; 0 while running.
    virtual double getOvershoot() const = 0;

protected:
    float m_duration = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return m_elapsed >= m_duration; }
    void advance(double deltaSeconds) override;
    double getOvershoot() const override;
    double getElapsed() const { return m_elapsed; }

protected:
    bool initWithDuration(float seconds);
    // For composites: the fewer of `inner` and the steps that the own elapsed time takes without rounding.
    std::uint64_t idleStepsWith(std::uint64_t inner, double deltaSeconds) const
    {
        return inner == 0 ? 0 : std::min(inner, idle_steps::exactSteps(m_elapsed, deltaSeconds));
    }
    void skipElapsed(double deltaSeconds, std::uint64_t steps)
    {
        m_elapsed = idle_steps::skipped(m_elapsed, deltaSeconds, steps);
    }
    double m_elapsed = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return m_done; }
    void advance(double deltaSeconds) override;
    double getOvershoot() const override { return m_done ? m_overshoot : 0; }

private:
    bool m_done = false;
    double m_overshoot = 0;
};

} // namespace engine
