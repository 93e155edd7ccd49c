#pragma once
// Runs the actions of all nodes, one step per tick, in the order they were started.
//
// A running action retains its target. Actions of a node that is not running wait
// (no time passes for them) until it enters. An action started while the manager is
// stepping, or later in the same tick, first steps in the next tick. Actions may be
// added and removed from inside an action's step: a removed action is stopped at
// once (its target cleared) and released, with its target, once the walk is over.

#include <cstddef>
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

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void update(float deltaSeconds);

private:
    // Each node lists its own running actions and each action knows its entry, so
    // per-node operations cost what that node runs, not what the whole scene runs.
    // An action removed outside the walk is released at once and leaves an empty
    // entry behind; one removed during the walk is released after it. Empty and
    // dead entries are dropped in one pass, after a walk or once they are many.
    struct Entry {
        Action* action; // null: removed and released
        Node* target;
    };
    static bool isLive(const Entry& entry, std::size_t index);

    void markRemoved(Action* action);
    void compact();

    std::vector<Entry> m_entries; // in start order
    std::vector<Entry> m_dead;    // kept to reuse its memory
    std::size_t m_emptyEntries = 0;
    bool m_updating = false;
    bool m_hasRemovals = false;
};

} // namespace engine
