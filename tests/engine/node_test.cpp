/*
 * Exercises scene graph nodes: their geometry, child order, tag lookup, colour cascade, scheduled
 * callbacks and the calls they get as scenes come and go. Tests act on the scene and runner
 * inherited from the fixture, stepping frames where an effect needs time to pass. Where call order
 * matters, JournalNode children write their life-cycle strings into the shared journal, and the
 * whole vector is compared, so an extra, missing or swapped call fails. Those tests clear the
 * journal once their starting scene is set up if its entries are not part of the check.
 */
#include "EngineFixture.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records its life-cycle calls into a shared journal.
class JournalNode : public Node {
public:
    // The constructor is private, so nodes come from here already autoreleased; one that is to
    // outlive the pool needs a parent or a retain().
    static JournalNode* create(std::string name, std::vector<std::string>* journal)
    {
        auto* node = new JournalNode(std::move(name), journal);
        node->autorelease();
        return node;
    }
    // The entry is written before the base call, so it precedes whatever Node::onEnter() sets off.
    // The other overrides keep the same order.
    void onEnter() override { m_journal->push_back(m_label + ".enter"); Node::onEnter(); }
    void onEnterTransitionDidFinish() override { m_journal->push_back(m_label + ".finish"); Node::onEnterTransitionDidFinish(); }
    void onExit() override { m_journal->push_back(m_label + ".exit"); Node::onExit(); }
    // Writes through m_journal, so the vector must still exist when the last reference to the node
    // goes.
    ~JournalNode() override { m_journal->push_back(m_label + ".destroyed"); }

private:
    JournalNode(std::string name, std::vector<std::string>* journal) : m_label(std::move(name)), m_journal(journal) {}
    std::string m_label;
    // Borrowed, not owned.
    std::vector<std::string>* m_journal;
};

} // namespace

// A member of the fixture is still alive during TearDown, which is why the journal lives here and
// not as a local of each test.
class NodeTest : public EngineTest {
protected:
    std::vector<std::string> journal; // outlives the scene, which is destroyed in TearDown
};

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotation)
{
    struct Case {
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    // Every row places a 40 x 80 node at (100, 100). A centred anchor gives 100 - 20 = 80 and 100
    // - 40 = 60. In the third row scaling makes the box 80 x 40 and the anchor is at the middle of
    // the bottom edge, so x = 100 - 40 = 60 and y stays 100. A quarter turn swaps the sides: 100 -
    // 40 = 60, 100 - 20 = 80.
    const Case cases[] = {
        {{0.5f, 0.5f}, 1, 1, 0, {80, 60, 40, 80}},
        {{0, 0}, 1, 1, 0, {100, 100, 40, 80}},
        {{0.5f, 0}, 2, 0.5f, 0, {60, 100, 80, 40}},
        {{0.5f, 0.5f}, -1, 1, 0, {80, 60, 40, 80}}, // mirrored: the box does not change
        {{0.5f, 0.5f}, 1, 1, 90, {60, 80, 80, 40}},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setContentSize(Size(40, 80));
        node->setAnchorPoint(c.anchor);
        node->setPosition(100, 100);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        const Rect box = node->getBoundingBox();
        EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3);
        EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
    }
}

TEST_F(NodeTest, RotationIsClockwise)
{
    Node* node = Node::create();
    node->setRotation(90);
    // The node has no parent, so world space shows its own transform alone: the upward unit vector
    // must land on (1, 0), pointing right.
    const Vec2 up = node->convertToWorldSpace(Vec2(0, 1));
    EXPECT_NEAR(up.x, 1, 1e-5);
    EXPECT_NEAR(up.y, 0, 1e-5);
}

TEST_F(NodeTest, ChildrenDrawByZOrderThenArrival)
{
    Node* parent = Node::create();
    std::vector<Node*> made;
    for (int z : {2, 1, 2, 0, 1}) {
        Node* child = Node::create();
        // The tag is the size before the push, so it equals the child's index in made. Sorting
        // z-orders 2, 1, 2, 0, 1 with ties by arrival gives tags 3 (z 0), 1 and 4 (z 1), 0 and 2
        // (z 2).
        parent->addChild(child, z, static_cast<int>(made.size()));
        made.push_back(child);
    }
    std::vector<int> tags;
    for (Node* child : parent->getChildren())
        tags.push_back(child->getTag());
    EXPECT_EQ(tags, (std::vector<int>{3, 1, 4, 0, 2}));

    made[2]->setLocalZOrder(2); // the same z-order keeps its place among its equals
    EXPECT_EQ(parent->getChildren().back(), made[2]);
    // Node 0 already has z-order 2, so setting it again must not move it behind node 2.
    made[0]->setLocalZOrder(2);
    EXPECT_EQ(parent->getChildren().back(), made[2]);
    parent->reorderChild(made[0], 2); // reordering counts as a new arrival
    EXPECT_EQ(parent->getChildren().back(), made[0]);
}

TEST_F(NodeTest, AChildRemovingItselfAgainFromItsExitCallbackIsRemovedOnce)
{
    // Removes itself, or all of its parent's children, once more while it is being removed.
    class Remover : public Node {
    public:
        // Autoreleasing in the constructor lets the test pass a bare new straight to addChild().
        explicit Remover(bool everything) : m_everything(everything) { autorelease(); }
        void onExit() override
        {
            // The nested removal follows the base exit. getParent() is dereferenced below, so the
            // parent link must still be set while onExit() runs.
            Node::onExit();
            if (m_everything)
                getParent()->removeAllChildren();
            else
                removeFromParent();
        }

    private:
        bool m_everything;
    };
    for (const bool everything : {false, true}) {
        SCOPED_TRACE(everything ? "all children" : "itself");
        Node* parent = Node::create();
        // The parent joins the running scene so that its children are entered and therefore have
        // an exit to go through.
        scene->addChild(parent);
        parent->addChild(new Remover(everything));
        // A plain sibling makes a double removal visible: when the Remover takes out just itself,
        // exactly this one must remain.
        parent->addChild(Node::create());
        runner->step(); // the pool has let go: the parent holds the only references
        if (everything)
            parent->removeAllChildren();
        else
            parent->removeChild(parent->getChildren().front());
        EXPECT_EQ(parent->getChildren().size(), everything ? 0u : 1u);
    }
}

TEST_F(NodeTest, TagLookupFindsFirstOrNothing)
{
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    parent->addChild(first, 0, 7);
    parent->addChild(second, 0, 7);
    // Both children have tag 7 and the same z-order, so the earlier arrival wins.
    EXPECT_EQ(parent->getChildByTag(7), first);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
}

TEST_F(NodeTest, OpacityAndColourCascadeThroughCascadingParents)
{
    Layer* layer = Layer::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    layer->addChild(child);
    child->addChild(grandchild);
    // Set after the children are attached, so the values have to reach nodes already in the tree.
    layer->setOpacity(128);
    layer->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
    // The cascade changes the displayed value and leaves the child's own opacity alone.
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255); // plain nodes do not cascade
}

TEST_F(NodeTest, AddedToRunningSceneEntersAtOnceAndFinishesWhenParentHas)
{
    scene->addChild(JournalNode::create("a", &journal));
    // No frame is stepped: the scene has finished entering, so both calls happen inside
    // addChild().
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter", "a.finish"}));
}

TEST_F(NodeTest, RemovalWithCleanupStopsCallbacksRecursively)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int calls = 0;
    child->schedule([&](float) { ++calls; }, "count");
    runner->step();
    EXPECT_EQ(calls, 1);

    // After the step the scene holds the last reference, so removal would destroy the parent
    // before it could be added again.
    parent->retain();
    parent->removeFromParentAndCleanup(true);
    // Entering again would wake a callback that was merely paused, so a count still at 1 shows
    // that cleanup on the parent removed the child's callback.
    scene->addChild(parent);
    parent->release();
    runner->step();
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeTest, TransitionOrderOfEnterFinishExitAndDestroy)
{
    scene->addChild(JournalNode::create("old", &journal));
    journal.clear();

    Scene* next = Scene::create();
    next->addChild(JournalNode::create("new", &journal));
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
    // The first frame enters the new scene while the old one has not yet exited; the other calls
    // wait for the end of the fade.
    runner->step();
    EXPECT_EQ(journal, (std::vector<std::string>{"new.enter"}));
    EXPECT_TRUE(Director::getInstance()->isInTransition());

    runner->advance(0.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"new.enter", "old.exit", "new.finish", "old.destroyed"}));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
}

TEST_F(NodeTest, AReplaceDuringATransitionFinishesItAtOnceAndEveryScenesLifeStaysWhole)
{
    struct Case {
        const char* what;
        // Selects how b leaves. A plain replace exits b before c enters; a fade enters c first and
        // exits b when it ends. The two rows therefore differ just in their fifth and sixth
        // entries.
        bool secondIsFade;
        std::vector<std::string> expected;
    };
    // The first fade from a to b is finished at once; then b leaves for c as the second replace says.
    const Case cases[] = {
        {"plain replace", false,
         {"b.enter", "a.exit", "b.finish", "a.destroyed", "b.exit", "c.enter", "c.finish", "b.destroyed"}},
        {"second fade", true,
         {"b.enter", "a.exit", "b.finish", "a.destroyed", "c.enter", "b.exit", "c.finish", "b.destroyed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        scene->addChild(JournalNode::create("a", &journal));
        // Drops a's entry calls and, in the second round, what c wrote when it was removed from
        // the scene.
        journal.clear();
        Scene* b = Scene::create();
        b->addChild(JournalNode::create("b", &journal));
        Director::getInstance()->replaceScene(TransitionFade::create(1, b));
        // Ten ticks of 1/60 s are a sixth of the one-second fade, so the second replace arrives in
        // the middle of it.
        runner->step(10);
        Scene* last = Scene::create();
        last->addChild(JournalNode::create("c", &journal));
        Director::getInstance()->replaceScene(c.secondIsFade ? static_cast<Scene*>(TransitionFade::create(1, last))
                                                             : last);
        runner->advance(2);

        EXPECT_EQ(Director::getInstance()->getRunningScene(), last);
        EXPECT_TRUE(last->isRunning());
        // A fade hides scenes on its way, so the final one must be left visible.
        EXPECT_TRUE(last->isVisible());
        EXPECT_EQ(journal, c.expected);
        // The next round begins with scene->removeAllChildren(), so the pointer has to follow the
        // running scene and not the one that was replaced.
        scene = last;
    }
}

TEST_F(NodeTest, FadeTransitionShowsOldSceneThenNewThroughBlack)
{
    Scene* next = Scene::create();
    auto* fade = TransitionFade::create(1.0f, next);
    Director::getInstance()->replaceScene(fade);
    runner->step();
    runner->advance(0.25);
    EXPECT_TRUE(scene->isVisible());
    EXPECT_FALSE(next->isVisible());
    // Darkening takes the first half of the fade: 0.25 / 0.5 * 255 = 127.5, and the tolerance of 1
    // covers the rounding.
    EXPECT_NEAR(fade->getFadeLayer()->getOpacity(), 128, 1); // a quarter of the way: half dark
    // At 0.75 s the fade is past its midpoint, where the visible scene changes over.
    runner->advance(0.5);
    EXPECT_FALSE(scene->isVisible());
    EXPECT_TRUE(next->isVisible());
}
