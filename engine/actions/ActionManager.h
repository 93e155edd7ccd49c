#pragma once
// Runs the actions of all nodes, one step per tick, in the order they were started.
//
// A running action retains its target. Actions of a node that is not running wait
// (no time passes for them) until it enters. An action started while the manager is
// stepping, or later in the same tick, first steps in the next tick. Actions may be
// added and removed from inside an action's step: a removed action is stopped at
// once (its target cleared) and released, with its target, once the walk is over.
//
// An action whose next change is some ticks ahead (`Action::getIdleSteps`: a wait,
// or a sequence or repeat in a wait) is parked: it costs nothing until the tick in
// which stepping it would change something, and then steps in its place in the
// order, its clock first brought up to where those ticks would have taken it. That
// assumes ticks of the length it was parked with; a tick of another length wakes
// every parked action first. A node that leaves the scene has its parked actions
// brought up to date and put back to stepping (`targetExited`).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    // Removes the first action with the tag that runs on the target.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    // A parked action is brought up to date before it is handed out.
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void update(float deltaSeconds);

    // Called by a node as it stops running: from here on no time passes for its actions.
    void targetExited(Node* target);

    // On by default. Off, every action steps in every tick, as a reference to check
    // parking against; turning it off wakes every parked action.
    void setParkingEnabled(bool enabled);
    bool isParkingEnabled() const { return m_parkingEnabled; }

private:
    // Each node lists its own running actions and each action knows its entry, so
    // per-node operations cost what that node runs, not what the whole scene runs.
    // An entry steps in a tick when its bit in `m_stepping` is set: every live entry
    // either has its bit or is parked, with a wake-up on the wheel. An action
    // removed outside the walk is released at once and leaves an empty entry behind;
    // one removed during the walk is released after it. Empty entries are dropped
    // once they are many.
    //
    // The wheel has a slot per tick, round and round: a parked entry is linked into
    // the slot of its wake-up tick, and one further off than a turn is passed over
    // until its turn comes. Entries that wake together (a crowd in step) cost a link
    // each; waking early (a stop, a node that leaves) unlinks one.
    struct Entry {
        Action* action; // null: removed and released
        Node* target;
        std::uint64_t wakeTick;           // 0: steps every tick; else parked until this tick
        mutable std::uint64_t caughtUpTo; // parked: the last tick that its clock has seen
        std::size_t previous;             // parked: the neighbours in its slot of the wheel
        std::size_t next;
        // Woken in this tick, its clock not yet caught up: that happens at its turn in
        // the walk, where its memory is touched anyway.
        mutable bool lagging;
    };

    void stepEntry(std::size_t index, float deltaSeconds);
    void park(std::size_t index, std::uint64_t idleSteps);
    void wakeUp(std::size_t index, std::uint64_t caughtUpTo);
    void wakeDue();
    void link(std::size_t index);
    void unlink(std::size_t index);
    void wakeAll();
    // The last tick that a parked entry would have stepped in by now.
    std::uint64_t ticksSeenBy(std::size_t index) const;
    void catchUp(const Entry& entry, std::uint64_t tick) const;
    // Catches a parked or lagging entry up to the ticks it has seen.
    void bringUpToDate(std::size_t index) const;
    void markRemoved(Action* action);
    void releaseRemoved();
    void compact();
    void setStepping(std::size_t index);
    void clearStepping(std::size_t index);

    std::vector<Entry> m_entries;          // in start order
    std::vector<std::uint64_t> m_stepping; // a bit per entry
    static constexpr std::size_t kWheelSlots = 256;
    std::vector<std::size_t> m_wheel; // the first entry of each slot, once anything has parked
    std::size_t m_parked = 0;
    std::vector<std::size_t> m_removed; // entries removed during the walk
    std::vector<Entry> m_dead;          // being released; kept to reuse its memory
    std::size_t m_emptyEntries = 0;
    std::uint64_t m_tick = 0;    // updates so far
    float m_parkedDelta = 0;     // the tick length that parked actions count on
    std::size_t m_walkIndex = 0; // the entry stepping now, while walking
    bool m_walking = false;
    bool m_releasing = false;
    bool m_parkingEnabled = true;
};

} // namespace engine
