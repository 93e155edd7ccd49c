/*
 * Runs Follow on a large field and checks that the field moves so that its anchor child appears at
 * the window's centre, (160, 240), unless a boundary holds it back. onScreen() maps a field point
 * into the window, and shownPart() maps the window back into the field. The field is moved during
 * ticks only, so a step has to come between placing the anchor and checking the result.
 */
#include "engine/actions.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// A 1000 × 1500 field in a running scene on a 320 × 480 window, with a camera
// anchor child that the field follows.
class FollowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runner.installView(320, 480);
        Director::getInstance()->runWithScene(Scene::create());
        field = Node::create();
        field->setContentSize({1000, 1500});
        anchor = Node::create();
        // As a child of the field the anchor has its position in field units, so moving the field
        // shifts it on screen without changing that position.
        field->addChild(anchor);
        Director::getInstance()->getRunningScene()->addChild(field);
    }

    // Where a point of the field shows in the window.
    Vec2 onScreen(const Vec2& fieldPoint) const { return field->convertToWorldSpace(fieldPoint); }
    // The part of the field that the window shows.
    Rect shownPart() const { return field->getWorldToNodeTransform().apply(Rect(0, 0, 320, 480)); }

    HeadlessRunner runner{Size(640, 960)};
    Node* field = nullptr;
    Node* anchor = nullptr;
    // In the field's own units, the same ones that shownPart() returns, so the two can be compared
    // at any scale of the field.
    const Rect boundary{0, 0, 1000, 1500};
};

void expectNear(const Vec2& actual, const Vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

void expectInside(const Rect& inner, const Rect& outer)
{
    EXPECT_GE(inner.getMinX(), outer.getMinX() - 1e-3);
    EXPECT_GE(inner.getMinY(), outer.getMinY() - 1e-3);
    EXPECT_LE(inner.getMaxX(), outer.getMaxX() + 1e-3);
    EXPECT_LE(inner.getMaxY(), outer.getMaxY() + 1e-3);
}

TEST_F(FollowTest, ShowsTheFollowedNodeAtTheCentreFromTheNextTick)
{
    anchor->setPosition(500, 700);
    field->runAction(Follow::create(anchor));
    EXPECT_EQ(field->getPosition(), Vec2(0, 0));
    runner.step();
    expectNear(onScreen(anchor->getPosition()), {160, 240});
    anchor->setPosition(-3000, 9000); // no boundary: anywhere
    runner.step();
    expectNear(onScreen(anchor->getPosition()), {160, 240});
}

TEST_F(FollowTest, ClampsSoThatTheWindowStaysInsideTheBoundary)
{
    // The field position is the window's centre minus the anchor, then clamped. For (100, 1000)
    // that is (60, -760); x = 60 would show a strip left of the boundary, so it becomes 0, while y
    // stays.
    struct Case {
        Vec2 anchor;
        Vec2 fieldPosition;
    } cases[] = {
        {{500, 700}, {160 - 500, 240 - 700}}, // free
        {{10, 20}, {0, 0}}, // bottom-left corner
        {{990, 1490}, {320 - 1000, 480 - 1500}},
        {{100, 1000}, {0, 240 - 1000}}, // one axis clamped
    };
    field->runAction(Follow::create(anchor, boundary));
    for (const Case& c : cases) {
        anchor->setPosition(c.anchor);
        runner.step();
        expectNear(field->getPosition(), c.fieldPosition);
        expectInside(shownPart(), boundary);
    }
}

TEST_F(FollowTest, CentresABoundaryNarrowerThanTheWindow)
{
    anchor->setPosition(10, 700);
    field->runAction(Follow::create(anchor, Rect(0, 0, 200, 1500)));
    runner.step();
    // The boundary is 200 wide and the window 320, so x cannot be clamped: its middle, 100, goes
    // to the centre and the anchor's x of 10 has no say. y still follows the anchor.
    expectNear(onScreen({100, 700}), {160, 240});
}

TEST_F(FollowTest, AccountsForTheTargetsScaleAndAnchor)
{
    // The close-up: the field ×10 around a moved anchor point.
    field->setAnchorPoint({0.3f, 0.4f});
    field->setScale(10);
    anchor->setPosition(300, 600);
    field->runAction(Follow::create(anchor, boundary));
    runner.step();
    expectNear(onScreen(anchor->getPosition()), {160, 240});
    // At scale 10 the 320-unit window covers 32 field units.
    EXPECT_NEAR(shownPart().size.width, 32, 1e-3);

    // Centred here, the window would show x from -11 to 21 and y from 1475 to 1523. Clamped, it
    // shows 0 to 32 and 1452 to 1500, with the field's top-left corner in the window's.
    anchor->setPosition(5, 1499);
    runner.step();
    expectInside(shownPart(), boundary);
    expectNear(onScreen({0, 1500}), {0, 480});

    // The overview: the field smaller than the window shows centred.
    field->setScale(0.25f);
    runner.step();
    expectNear(onScreen({500, 750}), {160, 240});
}

TEST_F(FollowTest, NeverEndsAndStopsByTag)
{
    Action* follow = field->runAction(Follow::create(anchor, boundary));
    follow->setTag(1);
    anchor->runAction(MoveTo::create(1, {600, 800}));
    // The anchor's move ends after 1 s, half of these ticks, and the follow has to go on running
    // with nothing left to chase.
    runner.step(120);
    expectNear(onScreen({600, 800}), {160, 240});
    EXPECT_EQ(field->getNumberOfRunningActions(), 1u);
    field->stopActionByTag(1);
    // With the follow stopped, moving the anchor must leave the field where it was, so (600, 800)
    // stays at the centre.
    anchor->setPosition(100, 100);
    runner.step();
    expectNear(onScreen({600, 800}), {160, 240});
    EXPECT_EQ(Follow::create(nullptr), nullptr);
}

TEST_F(FollowTest, KeepsTheFollowedNodeAliveAndClonesFollowTheSameNode)
{
    RefPtr<Node> other = Node::create();
    Follow* follow = Follow::create(anchor, boundary);
    Follow* copy = follow->clone();
    EXPECT_EQ(copy->getFollowedNode(), anchor);
    EXPECT_EQ(copy->getBoundary(), boundary);
    other->runAction(follow);
    // Compared with a count taken here, because the copy may hold the node as well; only the
    // field's own reference may go with removeChild.
    const unsigned before = anchor->getReferenceCount();
    field->removeChild(anchor);
    EXPECT_EQ(anchor->getReferenceCount(), before - 1); // still held by the follow
    runner.step();
}

} // namespace
