#include "engine/scene/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {

template <typename Entries, typename Match>
void markRemoved(Entries& entries, Match match)
{
    for (auto& entry : entries)
        if (!entry.removed && match(entry))
            entry.removed = true;
}

template <typename Entries>
void compact(Entries& entries)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const auto& e) { return e.removed; }),
                  entries.end());
}

template <typename Entry>
bool runsBefore(const Entry& a, const Entry& b)
{
    return a.priority != b.priority ? a.priority < b.priority : a.sequence < b.sequence;
}

} // namespace

bool Scheduler::isActive(const Node* target) const
{
    return !target || target->isRunning();
}

void Scheduler::scheduleUpdate(Node* target, int priority, Callback callback)
{
    unscheduleUpdate(target);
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
    if (!m_updating)
        compact(m_updates);
}

void Scheduler::schedule(Callback callback, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key)
{
    unschedule(key, target);
    TimerEntry entry{target, key, std::move(callback), std::max(interval, 0.0f), repeat, delay, 0, 0, delay > 0, false};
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
    if (!m_updating)
        compact(m_timers);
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
    if (!m_updating)
        compact(m_timers);
}

void Scheduler::unscheduleAll()
{
    markRemoved(m_updates, [](const UpdateEntry&) { return true; });
    markRemoved(m_timers, [](const TimerEntry&) { return true; });
    m_pendingUpdates.clear();
    m_pendingTimers.clear();
    if (!m_updating) {
        compact(m_updates);
        compact(m_timers);
    }
}

void Scheduler::update(float deltaSeconds)
{
    m_updating = true;
    runUpdates(deltaSeconds);
    runTimers(deltaSeconds);
    m_updating = false;
    compact(m_updates);
    compact(m_timers);
    mergePending();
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
        if (timer.removed || !isActive(timer.target))
            continue;
        timer.elapsed += deltaSeconds;
        const float due = timer.waitingForDelay ? timer.delay : timer.interval;
        if (timer.elapsed < due)
            continue;
        const float passed = timer.elapsed;
        timer.elapsed = timer.waitingForDelay ? timer.elapsed - timer.delay : 0;
        timer.waitingForDelay = false;
        ++timer.timesRun;
        const bool finished = timer.repeat != REPEAT_FOREVER && timer.timesRun > timer.repeat;
        if (finished)
            timer.removed = true;
        timer.callback(passed);
    }
}

void Scheduler::mergePending()
{
    std::vector<UpdateEntry> updates;
    updates.swap(m_pendingUpdates);
    for (UpdateEntry& entry : updates) {
        if (entry.removed)
            continue;
        auto position = std::upper_bound(m_updates.begin(), m_updates.end(), entry,
                                         [](const UpdateEntry& a, const UpdateEntry& b) { return runsBefore(a, b); });
        m_updates.insert(position, std::move(entry));
    }
    for (TimerEntry& entry : m_pendingTimers)
        if (!entry.removed)
            m_timers.push_back(std::move(entry));
    m_pendingTimers.clear();
}

} // namespace engine
