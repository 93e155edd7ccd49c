/*
 * Keeps a tree of retained children sorted in drawing order and derives transforms, displayed
 * colour and displayed opacity from each node's own values and its ancestors. Enter, exit and
 * cleanup calls pass down the tree over retained snapshots, because callbacks may change the child
 * lists meanwhile. Actions, scheduled callbacks and listeners live in managers reached through the
 * director; the node's action list and its scheduled-callback flag let it skip those calls when it
 * has nothing there. Removing a child runs its exit callbacks, then the optional cleanup, and only
 * then unlinks and releases it.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

// One counter serves all nodes, so stamps are unique and grow with each insertion; 0 is left for
// nodes that were never inserted.
std::uint64_t nextOrderOfArrival()
{
    static std::uint64_t counter = 0;
    return ++counter;
}

// Children are visited in this order: z-order first, then arrival.
bool drawsBefore(const Node* a, const Node* b)
{
    if (a->getLocalZOrder() != b->getLocalZOrder())
        return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Runs `visit` on a retained snapshot of the children, so callbacks may add or
// remove children without invalidating the walk.
template <typename Visit>
void forEachChildSafely(const std::vector<Node*>& children, Visit visit)
{
    if (children.empty())
        return;
    std::vector<Node*> snapshot(children);
    for (Node* child : snapshot)
        child->retain();
    for (Node* child : snapshot)
        visit(child);
    for (Node* child : snapshot)
        child->release();
}

} // namespace

Node* Node::create()
{
    auto* node = new Node();
    return autoreleasedOrNull(node, node->init());
}

Node::Node() = default;

Node::~Node()
{
    // A child retained elsewhere outlives this node, so its parent pointer is cleared before the
    // reference is dropped.
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    if (Director* director = Director::getInstanceIfAlive()) {
        if (Scheduler* scheduler = director->getScheduler(); scheduler && m_hasScheduledCallbacks)
            scheduler->unscheduleAllForTarget(this);
        if (EventDispatcher* dispatcher = director->getEventDispatcher())
            dispatcher->removeEventListenersForTarget(this);
    }
}

bool Node::init()
{
    return true;
}

// -- Transform ------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    // The value is stored before the hook runs, so an override of transformChanged already sees
    // the new state; the other transform setters keep the same order.
    m_position = position;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    m_anchorPoint = anchor;
    transformChanged();
}

Vec2 Node::getAnchorPointInPoints() const
{
    return {m_contentSize.width * m_anchorPoint.x, m_contentSize.height * m_anchorPoint.y};
}

void Node::setContentSize(const Size& size)
{
    m_contentSize = size;
    transformChanged();
}

void Node::setScale(float scale)
{
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    transformChanged();
}

void Node::setScaleX(float scaleX)
{
    m_scaleX = scaleX;
    transformChanged();
}

void Node::setScaleY(float scaleY)
{
    m_scaleY = scaleY;
    transformChanged();
}

void Node::setRotation(float degreesClockwise)
{
    m_rotation = degreesClockwise;
    transformChanged();
}

// Scales, then rotates clockwise about the anchor, and picks the translation that lands the anchor
// on the position. For size 100x50, anchor (0.5, 0.5), position (200, 100) and 90 degrees: a = 0,
// b = -1, c = 1, d = 0, the anchor is (50, 25), so tx = 200 - 25 = 175 and ty = 100 + 50 = 150.
// Point (50, 25) then maps to (200, 100).
AffineTransform Node::getNodeToParentTransform() const
{
    float cosine = 1, sine = 0;
    if (m_rotation != 0) {
        const float radians = m_rotation * 3.14159265358979f / 180.0f;
        cosine = std::cos(radians);
        sine = std::sin(radians);
    }
    AffineTransform t;
    t.a = cosine * m_scaleX;
    t.b = -sine * m_scaleX;
    t.c = sine * m_scaleY;
    t.d = cosine * m_scaleY;
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = m_position;
    // Shifting by the anchor cancels its later subtraction, so an unscaled, unrotated node has its
    // bottom-left corner at the position; scaling and rotation still turn about the anchor.
    if (m_ignoreAnchorPointForPosition)
        origin += anchor;
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Walks up to the root on every call with nothing cached, so the cost grows with the depth of
    // the node.
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// -- Tree -----------------------------------------------------------------------------------

void Node::addChild(Node* child)
{
    // Null is let through with placeholder values, so that the three-argument overload is the one
    // place that rejects it.
    addChild(child, child ? child->m_localZOrder : 0, child ? child->m_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder)
{
    addChild(child, localZOrder, child ? child->m_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    assert(child && "addChild of null");
    assert(!child->m_parent && "child already has a parent");
    // With NDEBUG the asserts above vanish; this check then makes a null or already parented child
    // a no-op.
    if (!child || child->m_parent)
        return;
    child->retain();
    child->m_tag = tag;
    child->m_parent = this;
    insertChild(child, localZOrder);

    // Displayed values are refreshed before the child enters, so its onEnter sees the colours and
    // opacity it will have under this parent.
    child->updateDisplayedColor(m_cascadeColor ? m_displayedColor : Color3B::WHITE);
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    // A child added to a running node catches up at once. If the transition is still under way,
    // the second callback reaches it later through this node's onEnterTransitionDidFinish.
    if (m_running) {
        child->onEnter();
        if (m_transitionFinished)
            child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZOrder)
{
    child->m_localZOrder = localZOrder;
    // A fresh stamp puts the child after those of equal z-order, also when it is only being
    // reordered.
    child->m_orderOfArrival = nextOrderOfArrival();
    // Most children arrive last in drawing order (a batch of sprites of one z-order).
    if (m_children.empty() || !drawsBefore(child, m_children.back())) {
        m_children.push_back(child);
        return;
    }
    // With children of z-order 0, 0, 5 and a new one of 0, the insertion point is index 2: after
    // its equals, before the 5.
    auto position = std::upper_bound(m_children.begin(), m_children.end(), child, drawsBefore);
    m_children.insert(position, child);
}

void Node::removeChild(Node* child, bool cleanup)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end())
        detachChild(static_cast<std::size_t>(it - m_children.begin()), cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup)
{
    Node* child = m_children[index];
    // A child that asks to be removed again from its own exit callbacks is already on its way out.
    if (child->m_beingRemoved)
        return;
    // Set before any callback runs, since those callbacks may call back into the removal methods.
    child->m_beingRemoved = true;
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // The child may have been moved by its exit callbacks; find it again.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end())
        m_children.erase(it);
    // The parent link is kept until here, so exit and cleanup callbacks can still reach the
    // parent.
    child->m_parent = nullptr;
    child->m_beingRemoved = false;
    // Gives back the reference taken in addChild and may destroy the child, so it has to come
    // last.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Last first; a child already on its way out (this may be one of its exit callbacks) goes by itself.
    const auto notBeingRemoved = [](const Node* child) { return !child->m_beingRemoved; };
    // The search restarts after each removal because exit callbacks may add or remove children,
    // which would invalidate a kept iterator.
    for (;;) {
        auto last = std::find_if(m_children.rbegin(), m_children.rend(), notBeingRemoved);
        if (last == m_children.rend())
            return;
        // Turns the reverse iterator into an index: with four children and the last one found, 4 -
        // 0 - 1 = 3.
        detachChild(static_cast<std::size_t>(m_children.rend() - last - 1), cleanup);
    }
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : m_children)
        if (child->m_tag == tag)
            return child;
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    // The node stays retained and running through the move; no enter or exit callback fires. It
    // must leave the list first, or insertChild would leave it there twice.
    m_children.erase(it);
    insertChild(child, localZOrder);
}

void Node::setLocalZOrder(int localZOrder)
{
    // The same z-order keeps the node's place among its equals.
    if (localZOrder == m_localZOrder)
        return;
    // With a parent, the sorted child list has to change along with the value; without one, the
    // value just waits for addChild(child) to use it.
    if (m_parent)
        m_parent->reorderChild(this, localZOrder);
    else
        m_localZOrder = localZOrder;
}

bool Node::isVisibleInTree() const
{
    for (const Node* node = this; node; node = node->m_parent)
        if (!node->m_visible)
            return false;
    return true;
}

// -- Colour and opacity -----------------------------------------------------------------------

void Node::setColor(const Color3B& color)
{
    m_color = color;
    // White is the neutral parent colour, used when there is no parent or it does not cascade.
    updateDisplayedColor(m_parent && m_parent->m_cascadeColor ? m_parent->m_displayedColor : Color3B::WHITE);
}

void Node::setOpacity(std::uint8_t opacity)
{
    m_opacity = opacity;
    updateDisplayedOpacity(m_parent && m_parent->m_cascadeOpacity ? m_parent->m_displayedOpacity : 255);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    // Each channel is multiplied as a fraction of 255: 200 under a parent's 128 gives 25600 / 255
    // = 100, and a parent's 255 leaves it unchanged. The products are computed as int, so they do
    // not overflow the byte.
    m_displayedColor = Color3B(static_cast<std::uint8_t>(m_color.r * parentColor.r / 255),
                               static_cast<std::uint8_t>(m_color.g * parentColor.g / 255),
                               static_cast<std::uint8_t>(m_color.b * parentColor.b / 255));
    if (m_cascadeColor)
        for (Node* child : m_children)
            child->updateDisplayedColor(m_displayedColor);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    // Rounds down: opacity 128 under a displayed 128 gives 16384 / 255 = 64. Descendants follow
    // only as far as each node cascades.
    m_displayedOpacity = static_cast<std::uint8_t>(m_opacity * parentOpacity / 255);
    if (m_cascadeOpacity)
        for (Node* child : m_children)
            child->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::setCascadeColorEnabled(bool enabled)
{
    m_cascadeColor = enabled;
    // Children are recomputed at once in both directions; switching off returns them to their own
    // colour, as if under a white parent.
    for (Node* child : m_children)
        child->updateDisplayedColor(enabled ? m_displayedColor : Color3B::WHITE);
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    m_cascadeOpacity = enabled;
    for (Node* child : m_children)
        child->updateDisplayedOpacity(enabled ? m_displayedOpacity : 255);
}

// -- Life cycle -------------------------------------------------------------------------------

void Node::onEnter()
{
    // Set before the walk, so a child added by a callback enters through addChild. The checks
    // below skip children that have left this node or are already running.
    m_running = true;
    forEachChildSafely(m_children, [this](Node* child) {
        if (child->m_parent == this && !child->m_running)
            child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish()
{
    // Set first for the same reason as in onEnter: a child added during the walk gets this
    // callback from addChild, and the check below prevents a second one.
    m_transitionFinished = true;
    forEachChildSafely(m_children, [this](Node* child) {
        if (child->m_parent == this && !child->m_transitionFinished)
            child->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart()
{
    forEachChildSafely(m_children, [this](Node* child) {
        if (child->m_parent == this)
            child->onExitTransitionDidStart();
    });
}

void Node::onExit()
{
    // Cleared before the children exit, so a child added by an exit callback is not entered into a
    // node that is leaving.
    m_running = false;
    m_transitionFinished = false;
    // Parked actions are brought up to now: no time passes for them while the node is out.
    if (!m_actions.empty())
        Director::getInstance()->getActionManager()->targetExited(this);
    forEachChildSafely(m_children, [this](Node* child) {
        // Skips children that a callback has removed in the meantime, since detachChild has
        // already run their exit.
        if (child->m_parent == this && child->m_running)
            child->onExit();
    });
}

void Node::cleanup()
{
    // Unlike onExit, which leaves actions and callbacks in place for a later re-entry, this drops
    // them for good.
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    forEachChildSafely(m_children, [](Node* child) { child->cleanup(); });
}

// -- Actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    assert(action && "runAction of null");
    if (action)
        Director::getInstance()->getActionManager()->addAction(action, this);
    return action;
}

void Node::stopAllActions()
{
    if (!m_actions.empty())
        Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    if (!m_actions.empty())
        Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    if (!m_actions.empty())
        Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    if (m_actions.empty())
        return nullptr;
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return m_actions.size();
}

// -- Scheduled callbacks ------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority)
{
    // The callback holds a plain pointer to this node without retaining it; the destructor
    // unschedules it, so it must not outlive the node. The virtual call reaches a subclass's
    // override.
    Director::getInstance()->getScheduler()->scheduleUpdate(this, priority, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate()
{
    if (m_hasScheduledCallbacks)
        Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

// Does nothing by default; a subclass that calls scheduleUpdate overrides it.
void Node::update(float)
{
}

void Node::schedule(SchedulerFunc callback, float interval, const std::string& key)
{
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0, key);
}

void Node::schedule(SchedulerFunc callback, float interval, unsigned repeat, float delay, const std::string& key)
{
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, key);
}

void Node::scheduleOnce(SchedulerFunc callback, float delay, const std::string& key)
{
    // Interval 0 and repeat 0 amount to 0 + 1 = 1 call, made once the delay has passed.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key)
{
    if (m_hasScheduledCallbacks)
        Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return m_hasScheduledCallbacks && Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks()
{
    if (m_hasScheduledCallbacks)
        Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

} // namespace engine
