/*
 * Shows that touch listeners are asked in the exact reverse of the order in which their nodes are
 * drawn, so the node painted last, on top, gets a touch first. Both tests use the small family
 * that SetUp builds. One draws it and reads the names the nodes have noted, the other gives each
 * node a listener and notes who is asked.
 */
#include "EngineFixture.h"

#include "engine/events.h"
#include "engine/renderer.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Notes its name each time it is drawn.
class NamedNode : public Node {
public:
    static NamedNode* create(std::string name, std::vector<std::string>* drawn)
    {
        auto* node = new NamedNode(std::move(name), drawn);
        node->autorelease();
        return node;
    }
    // A const method may append here because the list lies behind a pointer; the node does not own
    // it, and the list must outlive the node's last draw.
    void draw(RenderQueue&, const AffineTransform&) const override { m_drawn->push_back(m_name); }
    const std::string& name() const { return m_name; }

private:
    NamedNode(std::string name, std::vector<std::string>* drawn) : m_name(std::move(name)), m_drawn(drawn) {}
    std::string m_name;
    std::vector<std::string>* m_drawn;
};

} // namespace

// A parent among children of z-order -1, 0 and +1, added out of order, with a
// second child of z-order 0 that arrives after the first.
class DrawingOrderTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        parent = NamedNode::create("parent", &drawn);
        scene->addChild(parent);
        parent->addChild(NamedNode::create("above", &drawn), 1);
        parent->addChild(NamedNode::create("level", &drawn), 0);
        parent->addChild(NamedNode::create("below", &drawn), -1);
        parent->addChild(NamedNode::create("level later", &drawn), 0);
    }
    // Parent first, then its children. The cast holds because SetUp adds nothing but NamedNodes to
    // the parent.
    std::vector<NamedNode*> family() const
    {
        std::vector<NamedNode*> nodes{parent};
        for (Node* child : parent->getChildren())
            nodes.push_back(static_cast<NamedNode*>(child));
        return nodes;
    }

    std::vector<std::string> drawn;
    NamedNode* parent = nullptr;
};

TEST_F(DrawingOrderTest, ChildrenBelowZeroDrawBeforeTheirParentAndTheRestAfter)
{
    DrawList list;
    drawScene(*scene, list);
    EXPECT_EQ(drawn, (std::vector<std::string>{"below", "parent", "level", "level later", "above"}));
}

TEST_F(DrawingOrderTest, ListenersOfNodesAreAskedInTheReverseOfDrawing)
{
    std::vector<std::string> asked;
    for (NamedNode* node : family()) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&asked, node](Touch*, Event*) {
            asked.push_back(node->name());
            // Refusing the touch lets it travel on, so a single press visits all five listeners.
            return false;
        };
        // The parent's listener is registered first and yet asked fourth, so the order comes from
        // the scene and not from registration.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
    runner->touchDown(0, {10, 10});
    EXPECT_EQ(asked, (std::vector<std::string>{"above", "level later", "level", "parent", "below"}));
}
