/*
 * Keeps callbacks in vectors and runs the live ones once per tick: the per-frame list by priority,
 * then the timers. Unscheduling sets a flag on the entry, and scheduling during a tick goes to
 * pending lists, so neither walk sees its vector change. When the tick ends, pending entries are
 * merged first and flagged ones destroyed last.
 */
#include "engine/scene/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Flags matches without erasing them, which lets a callback unschedule others, or itself, while
// the vector that holds it is being walked.
template <typename Entries, typename Match>
void markRemoved(Entries& entries, Match match)
{
    for (auto& entry : entries)
        if (!entry.removed && match(entry))
            entry.removed = true;
}

// Moves the removed entries to `released`, keeping the others in order; false when there were none.
template <typename Entries>
bool takeRemoved(Entries& entries, Entries& released)
{
    const auto isRemoved = [](const auto& e) { return e.removed; };
    auto first = std::find_if(entries.begin(), entries.end(), isRemoved);
    if (first == entries.end())
        return false;
    for (auto it = first; it != entries.end(); ++it)
        if (it->removed)
            released.push_back(std::move(*it));
    // A moved-from entry keeps its removed flag, since moving a bool copies it, so the same test
    // still finds it here.
    entries.erase(std::remove_if(first, entries.end(), isRemoved), entries.end());
    return true;
}

template <typename Entry>
bool runsBefore(const Entry& a, const Entry& b)
{
    // The sequence breaks ties: with priorities 0, -1, 0 scheduled in that order, the second runs
    // first, then the first, then the third.
    return a.priority != b.priority ? a.priority < b.priority : a.sequence < b.sequence;
}

} // namespace

bool Scheduler::isActive(const Node* target) const
{
    return !target || target->isRunning();
}

void Scheduler::scheduleUpdate(Node* target, int priority, Callback callback)
{
    // A target has at most one live per-frame entry. Null counts as a target here, so a second
    // callback without a node replaces the first.
    unscheduleUpdate(target);
    // The node's clean-up and destructor unschedule only when the node knows it has callbacks.
    if (target)
        target->m_hasScheduledCallbacks = true;
    // The number is drawn now and not at the merge, so entries added during a tick still sort by
    // the order of their scheduling.
    UpdateEntry entry{target, priority, ++m_sequence, std::move(callback), false};
    if (m_updating) {
        m_pendingUpdates.push_back(std::move(entry));
        return;
    }
    auto position = std::upper_bound(m_updates.begin(), m_updates.end(), entry,
                                     [](const UpdateEntry& a, const UpdateEntry& b) { return runsBefore(a, b); });
    m_updates.insert(position, std::move(entry));
}

void Scheduler::unscheduleUpdate(const Node* target)
{
    auto match = [target](const UpdateEntry& e) { return e.target == target; };
    markRemoved(m_updates, match);
    markRemoved(m_pendingUpdates, match);
    releaseRemoved();
}

void Scheduler::schedule(Callback callback, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key)
{
    unschedule(key, target);
    if (target)
        target->m_hasScheduledCallbacks = true;
    // A negative interval becomes 0, which means every tick. Without a positive delay the first
    // call comes after one full interval.
    TimerEntry entry{target, key, std::move(callback), std::max(interval, 0.0f), repeat, delay, 0, 0, 0, delay > 0,
                     false};
    if (m_updating)
        m_pendingTimers.push_back(std::move(entry));
    else
        m_timers.push_back(std::move(entry));
}

void Scheduler::unschedule(const std::string& key, const Node* target)
{
    auto match = [&](const TimerEntry& e) { return e.target == target && e.key == key; };
    markRemoved(m_timers, match);
    markRemoved(m_pendingTimers, match);
    releaseRemoved();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const
{
    auto match = [&](const TimerEntry& e) { return !e.removed && e.target == target && e.key == key; };
    return std::any_of(m_timers.begin(), m_timers.end(), match)
           || std::any_of(m_pendingTimers.begin(), m_pendingTimers.end(), match);
}

void Scheduler::unscheduleAllForTarget(const Node* target)
{
    unscheduleUpdate(target);
    auto match = [target](const TimerEntry& e) { return e.target == target; };
    markRemoved(m_timers, match);
    markRemoved(m_pendingTimers, match);
    releaseRemoved();
}

void Scheduler::unscheduleAll()
{
    const auto all = [](const auto&) { return true; };
    markRemoved(m_updates, all);
    markRemoved(m_pendingUpdates, all);
    markRemoved(m_timers, all);
    markRemoved(m_pendingTimers, all);
    releaseRemoved();
}

void Scheduler::update(float deltaSeconds)
{
    m_updating = true;
    runUpdates(deltaSeconds);
    runTimers(deltaSeconds);
    // Cleared before the last two steps, since releaseRemoved() does nothing while it is set.
    m_updating = false;
    mergePending();
    releaseRemoved();
}

void Scheduler::runUpdates(float deltaSeconds)
{
    // While the walk runs, callbacks only mark removals and queue additions, so the
    // vector keeps its shape and every callback stays alive until the walk ends.
    for (UpdateEntry& entry : m_updates)
        if (!entry.removed && isActive(entry.target))
            entry.callback(deltaSeconds);
}

void Scheduler::runTimers(float deltaSeconds)
{
    for (TimerEntry& timer : m_timers) {
        // The timer of a node that is not running gathers no time, so it later goes on from where
        // it stood.
        if (timer.removed || !isActive(timer.target))
            continue;
        timer.elapsed += deltaSeconds;
        timer.sinceLastCall += deltaSeconds;
        const double due = timer.waitingForDelay ? timer.delay : timer.interval;
        if (timer.elapsed < due)
            continue;
        const auto passed = static_cast<float>(timer.sinceLastCall);
        timer.sinceLastCall = 0;
        // With an interval of 0.5 and 1.3 s elapsed, 0.8 is left over; the modulo drops one whole
        // interval and keeps 0.3, so the next call is due in 0.2 s.
        timer.elapsed = timer.interval > 0 ? std::fmod(timer.elapsed - due, timer.interval) : 0;
        timer.waitingForDelay = false;
        ++timer.timesRun;
        // timesRun already counts the coming call, so a repeat of 0 finishes at the first call and
        // a repeat of 2 at the third.
        const bool finished = timer.repeat != REPEAT_FOREVER && timer.timesRun > timer.repeat;
        // Flagged before the call, so isScheduled() is already false inside the last callback.
        if (finished)
            timer.removed = true;
        timer.callback(passed);
    }
}

void Scheduler::mergePending()
{
    // Removed entries come along too: releaseRemoved() is the one place that destroys them.
    for (UpdateEntry& entry : m_pendingUpdates) {
        auto position = std::upper_bound(m_updates.begin(), m_updates.end(), entry,
                                         [](const UpdateEntry& a, const UpdateEntry& b) { return runsBefore(a, b); });
        m_updates.insert(position, std::move(entry));
    }
    m_pendingUpdates.clear();
    for (TimerEntry& entry : m_pendingTimers)
        m_timers.push_back(std::move(entry));
    m_pendingTimers.clear();
}

void Scheduler::releaseRemoved()
{
    // Destroying a callback can destroy a node it holds, whose destructor unschedules the
    // node's own callbacks. So removed entries leave the containers before any of them is
    // destroyed; calls made meanwhile only mark entries, and the next round takes those.
    if (m_updating || m_releasing)
        return;
    m_releasing = true;
    for (bool taken = true; taken;) {
        taken = takeRemoved(m_updates, m_releasedUpdates);
        // The call stands left of the ||, or short-circuiting would skip the timers whenever a
        // per-frame entry was taken.
        taken = takeRemoved(m_timers, m_releasedTimers) || taken;
        m_releasedUpdates.clear();
        m_releasedTimers.clear();
    }
    m_releasing = false;
}

} // namespace engine
