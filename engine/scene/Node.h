#pragma once
// The scene-graph node: transform, children in drawing order, tags, visibility,
// colour and opacity, and the actions and callbacks that run on it.
//
// Coordinates are design units with the origin at the bottom left and y up.
// `position` is where the anchor point sits in the parent; the anchor point is
// a fraction of the content size; rotation is in degrees clockwise.
// Children draw by z-order, and in the order they were added when z-orders are
// equal. A node's actions and scheduled callbacks run only while it is in the
// running scene (between `onEnter` and `onExit`).

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class RenderQueue;
class Scheduler;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;
    virtual bool init();

    // -- Transform (design units, degrees clockwise) ---------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    // Fractions of the content size: (0, 0) bottom left, (1, 1) top right.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes are placed by their bottom-left corner whatever their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; meaningful as "the" scale when both are equal.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    virtual void setRotation(float degreesClockwise);
    float getRotation() const { return m_rotation; }

    // Box of the content rectangle after this node's transform, in the parent's coordinates.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // -- Tree ------------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // Clean-up stops the child's actions and callbacks, recursively.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }

    // The first child with the tag, or null.
    Node* getChildByTag(int tag) const;
    // Children in drawing order.
    const std::vector<Node*>& getChildren() const { return m_children; }
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return m_localZOrder; }
    // Global arrival stamp: orders children of equal z-order.
    std::uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // Visible itself and through all of its ancestors.
    bool isVisibleInTree() const;

    // -- Colour and opacity (0..255). A cascading node passes its displayed values on --------
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return m_opacity; }
    std::uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);

    // -- Life cycle: reached parents before children -------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and callbacks of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // -- Actions ---------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // -- Scheduled callbacks (seconds) ------------------------------------------------------
    // `update` every tick; lower priorities run first, equal ones in scheduling order.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float deltaSeconds);

    using SchedulerFunc = std::function<void(float deltaSeconds)>;
    static constexpr unsigned REPEAT_FOREVER = 0xFFFFFFFFu;
    // Calls `callback` every `interval` seconds (0: every tick), `repeat` + 1 times
    // (or forever), the first time after `delay`. Scheduling a key again replaces it.
    void schedule(SchedulerFunc callback, const std::string& key) { schedule(std::move(callback), 0, key); }
    void schedule(SchedulerFunc callback, float interval, const std::string& key);
    void schedule(SchedulerFunc callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(SchedulerFunc callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // -- Drawing: renderers walk the tree in drawing order and ask each visible node ----------
    // `world` maps this node's coordinates to the window's (design units).
    virtual void draw(RenderQueue&, const AffineTransform& /*world*/) const {}
    // True when draw() covers the children too (a batch node draws them in one go).
    virtual bool drawsOwnChildren() const { return false; }

    // Extra JSON members for scene dumps, such as "\"text\": \"abc\"" (without braces);
    // nodes with something to show beyond class, transform and frame override it.
    virtual std::string describeForDump() const { return {}; }

protected:
    Node();
    // Called after any change of the transform; sprites refresh their quads.
    virtual void transformChanged() {}
    void reserveChildren(std::size_t count) { m_children.reserve(count); }

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    bool m_ignoreAnchorPointForPosition = false;

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    int m_localZOrder = 0;
    std::uint64_t m_orderOfArrival = 0;
    int m_tag = INVALID_TAG;
    std::string m_name;
    bool m_visible = true;
    bool m_running = false;
    bool m_transitionFinished = false;
    bool m_beingRemoved = false;

    Color3B m_color;
    Color3B m_displayedColor;
    std::uint8_t m_opacity = 255;
    std::uint8_t m_displayedOpacity = 255;
    bool m_cascadeColor = false;
    bool m_cascadeOpacity = false;

    bool m_hasScheduledCallbacks = false; // set by the scheduler for any callback bound to this node

    friend class ActionManager;
    friend class Scheduler;
    std::vector<Action*> m_actions; // running on this node, in start order; kept by the action manager
};

} // namespace engine
