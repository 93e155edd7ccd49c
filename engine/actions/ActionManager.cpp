#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager()
{
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target)
{
    if (action->m_runningOn)
        return; // already running somewhere: one action runs on one node at a time
    action->retain();
    target->retain();
    action->m_runningOn = target;
    action->m_entryIndex = m_entries.size();
    target->m_actions.push_back(action);
    action->startWithTarget(target);
    m_entries.push_back({action, target});
}

void ActionManager::markRemoved(Action* action)
{
    Node* target = action->m_runningOn;
    if (!target)
        return;
    action->m_runningOn = nullptr;
    m_hasRemovals = true;
    std::vector<Action*>& running = target->m_actions;
    running.erase(std::find(running.begin(), running.end(), action));
    // Stopped now: a composite that is stopped by its own child sees its target
    // cleared and ends its step without running anything further.
    action->stop();
    if (m_updating)
        return; // the step running now may be this action's own: release after the walk
    Entry& entry = m_entries[action->m_entryIndex];
    entry.action = nullptr;
    entry.target = nullptr;
    ++m_emptyEntries;
    action->release();
    target->release();
    if (m_emptyEntries > 64 && m_emptyEntries > m_entries.size() / 2)
        compact();
}

bool ActionManager::isLive(const Entry& entry, std::size_t index)
{
    // An action stopped and run again within one walk has a second entry; only the newest is its own.
    return entry.action->m_runningOn && entry.action->m_entryIndex == index;
}

void ActionManager::compact()
{
    if (!m_hasRemovals && m_emptyEntries == 0)
        return;
    m_hasRemovals = false;
    m_emptyEntries = 0;
    // Releasing may destroy targets whose destructors come back here; take the dead
    // entries out first so that the vector is consistent when that happens.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        if (!entry.action)
            continue;
        if (!isLive(entry, i)) {
            m_dead.push_back(entry);
            continue;
        }
        entry.action->m_entryIndex = kept;
        m_entries[kept++] = entry;
    }
    m_entries.resize(kept);
    for (Entry& entry : m_dead) {
        entry.action->release();
        entry.target->release();
    }
    m_dead.clear();
}

void ActionManager::removeAction(Action* action)
{
    if (action)
        markRemoved(action);
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    for (Action* action : target->m_actions)
        if (action->getTag() == tag) {
            markRemoved(action);
            return;
        }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    if (target->m_actions.empty())
        return;
    // The last release may be the one that holds the node.
    target->retain();
    while (!target->m_actions.empty())
        markRemoved(target->m_actions.back());
    target->release();
}

void ActionManager::removeAllActions()
{
    // Removals may compact the entries; walk a snapshot of the actions instead.
    std::vector<Action*> actions;
    actions.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        if (entry.action && entry.action->m_runningOn)
            actions.push_back(entry.action);
    for (Action* action : actions)
        markRemoved(action);
    if (!m_updating)
        compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (Action* action : target->m_actions)
        if (action->getTag() == tag)
            return action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    return target->m_actions.size();
}

void ActionManager::update(float deltaSeconds)
{
    m_updating = true;
    // Index walk up to the entries that existed when the tick began: actions started
    // by a step are appended and wait for the next tick.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Action* action = m_entries[i].action;
        if (!action || !isLive(m_entries[i], i) || !m_entries[i].target->isRunning())
            continue;
        action->step(deltaSeconds);
        // The step may have removed it, or appended to m_entries.
        if (action->m_runningOn && action->isDone())
            markRemoved(action);
    }
    m_updating = false;
    compact();
}

} // namespace engine
