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
    action->retain();
    target->retain();
    ++target->m_actionCount;
    action->startWithTarget(target);
    m_entries.push_back({action, target, false});
}

void ActionManager::markRemoved(Entry& entry)
{
    if (entry.removed)
        return;
    entry.removed = true;
    m_hasRemovals = true;
    --entry.target->m_actionCount;
    // Stopped now, released later: a composite that is stopped by its own child sees
    // its target cleared and ends its step without running anything further.
    entry.action->stop();
    if (!m_updating)
        compact();
}

void ActionManager::compact()
{
    if (!m_hasRemovals)
        return;
    m_hasRemovals = false;
    // Releasing may destroy targets whose destructors come back here; take the dead
    // entries out first so that the vector is consistent when that happens.
    std::vector<Entry> dead;
    auto alive = std::stable_partition(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; });
    dead.assign(alive, m_entries.end());
    m_entries.erase(alive, m_entries.end());
    for (Entry& entry : dead) {
        entry.action->release();
        entry.target->release();
    }
}

void ActionManager::removeAction(Action* action)
{
    for (Entry& entry : m_entries)
        if (entry.action == action && !entry.removed) {
            markRemoved(entry);
            return;
        }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    for (Entry& entry : m_entries)
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
            markRemoved(entry);
            return;
        }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    const bool updating = m_updating;
    m_updating = true; // compact once at the end
    for (Entry& entry : m_entries)
        if (!entry.removed && entry.target == target)
            markRemoved(entry);
    m_updating = updating;
    if (!m_updating)
        compact();
}

void ActionManager::removeAllActions()
{
    const bool updating = m_updating;
    m_updating = true;
    for (Entry& entry : m_entries)
        markRemoved(entry);
    m_updating = updating;
    if (!m_updating)
        compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (const Entry& entry : m_entries)
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag)
            return entry.action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [target](const Entry& e) {
        return !e.removed && e.target == target;
    }));
}

void ActionManager::update(float deltaSeconds)
{
    m_updating = true;
    // Index walk up to the entries that existed when the tick began: actions started
    // by a step are appended and wait for the next tick.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_entries[i].removed || !m_entries[i].target->isRunning())
            continue;
        Action* action = m_entries[i].action;
        action->step(deltaSeconds);
        // The step may have removed it or appended to m_entries; index again.
        if (!m_entries[i].removed && action->isDone())
            markRemoved(m_entries[i]);
    }
    m_updating = false;
    compact();
}

} // namespace engine
