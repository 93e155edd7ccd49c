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
        float elapsed;
        unsigned timesRun;
        bool waitingForDelay;
        bool removed;
    };

    bool isActive(const Node* target) const;
    void runUpdates(float deltaSeconds);
    void runTimers(float deltaSeconds);
    void mergePending();

    std::vector<UpdateEntry> m_updates; // sorted by (priority, sequence)
    std::vector<TimerEntry> m_timers;   // in scheduling order
    std::vector<UpdateEntry> m_pendingUpdates;
    std::vector<TimerEntry> m_pendingTimers;
    std::uint64_t m_sequence = 0;
    bool m_updating = false;
};

} // namespace engine
