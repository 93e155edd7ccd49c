#pragma once
// Per-frame and interval callbacks, run once per tick after the actions.
//
// Per-frame callbacks run by priority (lower first), then in the order they were
// scheduled; interval callbacks run after them, in scheduling order. A callback
// bound to a node runs only while the node is running; one bound to no node
// always runs. Callbacks may schedule and unschedule others while they run: a
// new callback first runs in the next tick, an unscheduled one never again.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float deltaSeconds)>;
    static constexpr unsigned REPEAT_FOREVER = 0xFFFFFFFFu;

    void scheduleUpdate(Node* target, int priority, Callback callback);
    void unscheduleUpdate(const Node* target);

    // Calls `callback` every `interval` seconds (0: every tick) `repeat` + 1 times, or
    // forever, the first time once `delay` has passed. The same key on the same target
    // replaces the earlier schedule. The delta passed is the time since the last call.
    // What a tick overshoots a due time by counts towards the next call, so calls keep
    // to the interval's grid; at most one call runs per tick, and further intervals a
    // long tick spans are skipped rather than run in a burst.
    void schedule(Callback callback, Node* target, float interval, unsigned repeat, float delay, const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;

    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();

    void update(float deltaSeconds);

private:
    struct UpdateEntry {
        Node* target;
        int priority;
        std::uint64_t sequence;
        Callback callback;
        bool removed;
    };
    struct TimerEntry {
        Node* target;
        std::string key;
        Callback callback;
        float interval;
        unsigned repeat;
        float delay;
        // In double precision, like actions, so that ticks of 1/60 s add up to whole seconds.
        double elapsed; // towards the next due time
        double sinceLastCall;
        unsigned timesRun;
        bool waitingForDelay;
        bool removed;
    };

    bool isActive(const Node* target) const;
    void runUpdates(float deltaSeconds);
    void runTimers(float deltaSeconds);
    void mergePending();
    void releaseRemoved();

    std::vector<UpdateEntry> m_updates; // sorted by (priority, sequence)
    std::vector<TimerEntry> m_timers;   // in scheduling order
    std::vector<UpdateEntry> m_pendingUpdates;
    std::vector<TimerEntry> m_pendingTimers;
    // Removed entries wait here while they are destroyed; members, so that ticks reuse the capacity.
    std::vector<UpdateEntry> m_releasedUpdates;
    std::vector<TimerEntry> m_releasedTimers;
    std::uint64_t m_sequence = 0;
    bool m_updating = false;
    bool m_releasing = false;
};

} // namespace engine
