#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::size_t kWordBits = 64;
constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

// The bits of a word of the stepping set that stand for the first `count` entries.
std::uint64_t bitsBelow(std::size_t count, std::size_t word)
{
    const std::size_t first = word * kWordBits;
    return count - first >= kWordBits ? ~std::uint64_t{0} : (std::uint64_t{1} << (count - first)) - 1;
}

} // namespace

ActionManager::~ActionManager()
{
    removeAllActions();
}

void ActionManager::setStepping(std::size_t index)
{
    const std::size_t word = index / kWordBits;
    if (word >= m_stepping.size())
        m_stepping.resize(word + 1, 0);
    m_stepping[word] |= std::uint64_t{1} << (index % kWordBits);
}

void ActionManager::clearStepping(std::size_t index)
{
    m_stepping[index / kWordBits] &= ~(std::uint64_t{1} << (index % kWordBits));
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
    m_entries.push_back({action, target, 0, 0, kNoIndex, kNoIndex, false});
    setStepping(action->m_entryIndex);
}

std::uint64_t ActionManager::ticksSeenBy(std::size_t index) const
{
    // During the walk, an entry after the one stepping now has not had this tick yet.
    return m_walking && index > m_walkIndex ? m_tick - 1 : m_tick;
}

void ActionManager::catchUp(const Entry& entry, std::uint64_t tick) const
{
    if (tick <= entry.caughtUpTo)
        return;
    entry.action->skipIdleSteps(m_parkedDelta, tick - entry.caughtUpTo);
    entry.caughtUpTo = tick;
}

void ActionManager::bringUpToDate(std::size_t index) const
{
    const Entry& entry = m_entries[index];
    if (!entry.wakeTick && !entry.lagging)
        return;
    catchUp(entry, ticksSeenBy(index));
    entry.lagging = false;
}

void ActionManager::park(std::size_t index, std::uint64_t idleSteps)
{
    Entry& entry = m_entries[index];
    entry.wakeTick = m_tick + idleSteps + 1;
    entry.caughtUpTo = m_tick;
    clearStepping(index);
    link(index);
}

void ActionManager::link(std::size_t index)
{
    if (m_wheel.empty())
        m_wheel.assign(kWheelSlots, kNoIndex);
    Entry& entry = m_entries[index];
    std::size_t& first = m_wheel[entry.wakeTick % kWheelSlots];
    entry.previous = kNoIndex;
    entry.next = first;
    if (first != kNoIndex)
        m_entries[first].previous = index;
    first = index;
    ++m_parked;
}

void ActionManager::unlink(std::size_t index)
{
    Entry& entry = m_entries[index];
    if (entry.previous != kNoIndex)
        m_entries[entry.previous].next = entry.next;
    else
        m_wheel[entry.wakeTick % kWheelSlots] = entry.next;
    if (entry.next != kNoIndex)
        m_entries[entry.next].previous = entry.previous;
    entry.wakeTick = 0;
    --m_parked;
}

void ActionManager::wakeUp(std::size_t index, std::uint64_t caughtUpTo)
{
    catchUp(m_entries[index], caughtUpTo);
    unlink(index);
    setStepping(index);
}

void ActionManager::wakeDue()
{
    if (m_parked == 0)
        return;
    std::size_t index = m_wheel[m_tick % kWheelSlots];
    while (index != kNoIndex) {
        Entry& entry = m_entries[index];
        const std::size_t next = entry.next;
        if (entry.wakeTick <= m_tick) { // else a turn or more ahead
            entry.lagging = true;
            unlink(index);
            setStepping(index);
        }
        index = next;
    }
}

void ActionManager::wakeAll()
{
    for (std::size_t slot = 0; m_parked != 0 && slot < m_wheel.size(); ++slot)
        while (m_wheel[slot] != kNoIndex)
            wakeUp(m_wheel[slot], ticksSeenBy(m_wheel[slot]));
}

void ActionManager::markRemoved(Action* action)
{
    Node* target = action->m_runningOn;
    if (!target)
        return;
    const std::size_t index = action->m_entryIndex;
    const bool parked = m_entries[index].wakeTick != 0;
    bringUpToDate(index);
    if (parked)
        unlink(index);
    else
        clearStepping(index);
    action->m_runningOn = nullptr;
    std::vector<Action*>& running = target->m_actions;
    running.erase(std::find(running.begin(), running.end(), action));
    // Stopped now: a composite that is stopped by its own child sees its target
    // cleared and ends its step without running anything further.
    action->stop();
    if (m_walking) {
        m_removed.push_back(index); // the step running now may be this action's own: release after the walk
        return;
    }
    m_entries[index] = {nullptr, nullptr, 0, 0, kNoIndex, kNoIndex, false};
    ++m_emptyEntries;
    action->release();
    target->release();
    if (m_emptyEntries > 64 && m_emptyEntries > m_entries.size() / 2)
        compact();
}

void ActionManager::releaseRemoved()
{
    for (std::size_t index : m_removed) {
        Entry& entry = m_entries[index];
        if (!entry.action)
            continue;
        m_dead.push_back(entry);
        entry = {nullptr, nullptr, 0, 0, kNoIndex, kNoIndex, false};
        ++m_emptyEntries;
    }
    m_removed.clear();
    // Releasing may destroy targets whose destructors come back here; the entries
    // are consistent by now, and what they remove is released on their own path.
    if (!m_releasing) {
        m_releasing = true;
        for (std::size_t i = 0; i < m_dead.size(); ++i) {
            const Entry dead = m_dead[i];
            dead.action->release();
            dead.target->release();
        }
        m_dead.clear();
        m_releasing = false;
    }
    if (m_emptyEntries > 64 && m_emptyEntries > m_entries.size() / 2)
        compact();
}

void ActionManager::compact()
{
    if (m_walking || m_emptyEntries == 0)
        return;
    m_emptyEntries = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].action)
            continue;
        m_entries[i].action->m_entryIndex = kept;
        m_entries[kept++] = m_entries[i];
    }
    m_entries.resize(kept);
    m_stepping.assign((kept + kWordBits - 1) / kWordBits, 0);
    std::fill(m_wheel.begin(), m_wheel.end(), kNoIndex);
    m_parked = 0;
    for (std::size_t i = 0; i < kept; ++i) {
        if (m_entries[i].wakeTick)
            link(i);
        else
            setStepping(i);
    }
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
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (Action* action : target->m_actions)
        if (action->getTag() == tag) {
            bringUpToDate(action->m_entryIndex);
            return action;
        }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    return target->m_actions.size();
}

void ActionManager::targetExited(Node* target)
{
    for (Action* action : target->m_actions) {
        const std::size_t index = action->m_entryIndex;
        const bool parked = m_entries[index].wakeTick != 0;
        bringUpToDate(index);
        if (parked) {
            unlink(index);
            setStepping(index);
        }
    }
}

void ActionManager::setParkingEnabled(bool enabled)
{
    m_parkingEnabled = enabled;
    if (!enabled)
        wakeAll();
}

void ActionManager::stepEntry(std::size_t index, float deltaSeconds)
{
    Entry& entry = m_entries[index];
    if (entry.lagging) {
        catchUp(entry, m_tick - 1);
        entry.lagging = false;
    }
    Action* action = entry.action;
    Node* target = entry.target;
    if (!target->isRunning())
        return;
    action->step(deltaSeconds);
    // The step may have removed it (and run it again: a new entry), or appended to m_entries.
    if (!action->m_runningOn)
        return;
    if (action->isDone()) {
        markRemoved(action);
        return;
    }
    if (!m_parkingEnabled || action->m_entryIndex != index || !target->isRunning())
        return;
    if (const std::uint64_t idleSteps = action->getIdleSteps(deltaSeconds))
        park(index, idleSteps);
}

void ActionManager::update(float deltaSeconds)
{
    // Parked actions count on ticks of the length they were parked with.
    if (m_parked != 0 && deltaSeconds != m_parkedDelta)
        wakeAll();
    m_parkedDelta = deltaSeconds;
    ++m_tick;
    wakeDue();
    // Up to the entries that existed when the tick began: actions started by a step
    // are appended and wait for the next tick. A step may set or clear bits (of
    // entries it wakes or removes), so each word is read again after every step.
    const std::size_t count = m_entries.size();
    m_walking = true;
    for (std::size_t word = 0; word * kWordBits < count; ++word) {
        const std::uint64_t inRange = bitsBelow(count, word);
        std::uint64_t bits = m_stepping[word] & inRange;
        while (bits) {
            const unsigned bit = static_cast<unsigned>(__builtin_ctzll(bits));
            m_walkIndex = word * kWordBits + bit;
            stepEntry(m_walkIndex, deltaSeconds);
            bits = m_stepping[word] & inRange & ((~std::uint64_t{0} << bit) << 1);
        }
    }
    m_walking = false;
    releaseRemoved();
}

} // namespace engine
