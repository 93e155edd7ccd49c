/*
 * Feeds simulated fingers to an input layer and checks the calls it makes to its delegate, its
 * touch status and its markers. Calls are recorded as text and the expected ones are built by the
 * same formatting, so a whole sequence can be compared at once. The layer stays silent until a
 * first lift has started the game, so most tests call stage and then startGame before the touches
 * they are about. It finds its game scene as its parent's parent, which is why the fixture puts a
 * plain node between them.
 */
#include "GameFixture.h"

#include "GameMode.h"
#include "GameScene.h"
#include "InputLayer.h"
#include "TouchDelegate.h"
#include "TouchPoint.h"

#include "support/LogCapture.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
using engine::Vec2;
using Status = InputLayer::TouchStatus;
using Mode = InputLayer::TouchMode;

// %g drops trailing zeros, so (20, 20) reads the same in the recorded and the expected text.
std::string text(const Vec2& p)
{
    return engine::formatString("(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
}

std::string text(Status status)
{
    switch (status) {
    case Status::None: return "None";
    case Status::Left: return "Left";
    case Status::Right: return "Right";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// Ids in the order of the list with one space between them, as in "[2 7]".
std::string text(const std::vector<engine::Touch*>& touches)
{
    std::string ids;
    for (const engine::Touch* touch : touches)
        ids += (ids.empty() ? "" : " ") + std::to_string(touch->getId());
    return "[" + ids + "]";
}

// Every call the layer makes, as text, in order.
class RecordingDelegate final : public TouchDelegate {
public:
    Calls calls;

    void setTouchStatus(Status s) override { calls.push_back("setTouchStatus " + text(s)); }
    void changeTouchStatus(Status s) override { calls.push_back("changeTouchStatus " + text(s)); }
    void changeTouchMoved(const Vec2& d) override { calls.push_back("changeTouchMoved " + text(d)); }
    void touchBegan(const Vec2& p) override { calls.push_back("touchBegan " + text(p)); }
    void touchMoved(const Vec2& p) override { calls.push_back("touchMoved " + text(p)); }
    void touchEnded(const Vec2& p) override { calls.push_back("touchEnded " + text(p)); }
    void touchesBegan(const std::vector<engine::Touch*>& t, engine::Event*) override { calls.push_back("touchesBegan " + text(t)); }
    void touchesMoved(const std::vector<engine::Touch*>& t, engine::Event*) override { calls.push_back("touchesMoved " + text(t)); }
    void touchesEnded(const std::vector<engine::Touch*>& t, engine::Event*) override { calls.push_back("touchesEnded " + text(t)); }
    void touchesCancelled(const std::vector<engine::Touch*>& t, engine::Event*) override
    {
        calls.push_back("touchesCancelled " + text(t));
    }
};

// These helpers build the text that the recorder writes for the same call. A change of wording has
// to be made in both places.
std::string status(Status s) { return "setTouchStatus " + text(s); }
std::string change(Status s) { return "changeTouchStatus " + text(s); }
std::string delta(const Vec2& d) { return "changeTouchMoved " + text(d); }
std::string began(const Vec2& p) { return "touchBegan " + text(p); }
std::string moved(const Vec2& p) { return "touchMoved " + text(p); }
std::string ended(const Vec2& p) { return "touchEnded " + text(p); }
std::string touches(const char* phase, const char* ids) { return std::string("touches") + phase + " " + ids; }

// Above everything the game scene shows, so nothing of the scene's own is asked first.
constexpr int kHolderZOrder = 10000;

// An input layer under a plain node of a running game scene, as the play field holds it,
// reporting to a recording delegate. Only the layer (and what a test adds) listens to touches.
class InputLayerTest : public GameFixture {
protected:
    // The base has to be set up first, because the window width is read from the director.
    void SetUp() override
    {
        GameFixture::SetUp();
        half = engine::Director::getInstance()->getWinSize().width * 0.5f;
    }

    // A fresh scene and layer; the layer starts waiting for the first lift.
    void stage(Mode mode = Mode::OneByOne)
    {
        // Calls of an earlier stage in the same test would otherwise be compared with the new one.
        recorder.calls.clear();
        gameScene = GameScene::createWithGameMode(GameMode::Normal, 1);
        ASSERT_NE(gameScene, nullptr);
        holder = engine::Node::create();
        layer = InputLayer::create();
        ASSERT_NE(layer, nullptr);
        layer->setTouchDelegate(&recorder);
        layer->setTouchMode(mode);
        // The depth matters: layer, holder, scene. Without the holder the layer would not find the
        // game scene.
        holder->addChild(layer);
        gameScene->addChild(holder, kHolderZOrder);
        run(gameScene);
    }

    void run(engine::Scene* next)
    {
        engine::Director::getInstance()->replaceScene(next);
        // The replacement takes effect with this step. Removing listeners before it could miss
        // those added as the new scene enters.
        runner->step();
        silenceAllBut(next, holder);
    }

    // The scene's own layers (its play field's input layer, the loading layer) would
    // take fingers before an all-at-once listener is asked.
    static void silenceAllBut(engine::Node* node, const engine::Node* keep)
    {
        // Returning here spares the holder with all that hangs below it, so the tested layer keeps
        // its listener.
        if (node == keep)
            return;
        engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(node);
        for (engine::Node* child : node->getChildren())
            silenceAllBut(child, keep);
    }

    // The first lift of the stage, which starts the game.
    void startGame()
    {
        // A failed assertion here ends only this helper; the calling test goes on.
        runner->touchDown(0, kStartTap);
        runner->touchUp(0, kStartTap);
        ASSERT_TRUE(gameScene->getIsGameStart());
    }

    // Looks up the markers among the layer's children. The pointers are not owned and should be
    // fetched again after a finger is lifted.
    std::vector<TouchPoint*> markers() const
    {
        std::vector<TouchPoint*> found;
        for (engine::Node* child : layer->getChildren())
            if (auto* point = dynamic_cast<TouchPoint*>(child))
                found.push_back(point);
        return found;
    }

    // Well inside the left half. The tap is never reported, so it does not affect the expected
    // sides.
    const Vec2 kStartTap = Vec2(20, 20);
    // Half the window width, the border between the left and right side.
    float half = 0;
    RecordingDelegate recorder;
    GameScene* gameScene = nullptr;
    engine::Node* holder = nullptr;
    InputLayer* layer = nullptr;
};

struct Step {
    enum Op { Start, Down, Move, Up, Cancel, GameOver };
    // The defaults let steps that involve no finger be written as the operation alone.
    Step(Op op_, int id_ = 0, Vec2 pos_ = Vec2()) : op(op_), id(id_), pos(pos_) {}
    Op op;
    int id;
    Vec2 pos;
};

struct ScriptCase {
    const char* name;
    Mode mode;
    std::vector<Step> script;
    Calls expected;
};

// A press gives touchBegan and then setTouchStatus; a move gives touchMoved, setTouchStatus and
// then the delta. changeTouchStatus comes in after setTouchStatus only when the side differs from
// the one before. That is why a press after a cancel on the right half brings no change, and a
// finger lifted without moving since before the start brings none either.
TEST_F(InputLayerTest, CallOrdersAsTheDelegateSeesThem)
{
    // L points lie left of the border and R points right of it, at distances that give each pair
    // its own delta.
    const Vec2 L1(half - 60, 200), L2(half - 40, 210), L3(half - 20, 190);
    const Vec2 R1(half + 50, 220), R2(half + 90, 230);
    const Vec2 mid(half, 100), pastMid(half + 1, 100);
    const Vec2 zero(0, 0);
    using S = Step;

    // The delta runs from the last reported move, even across a lift, and the first move gives
    // zero. From L2 to R1 it is (90, 10); a new drag ending its first move at R2 gives (130, 20)
    // from L2. With all at once, a move of the older finger repeats the newest one's place with a
    // zero delta. When the newest lifts, the older is announced as begun at L2, and its next
    // delta, L3 - R2, is (-110, -40).
    const std::vector<ScriptCase> cases = {
        {"sliding from the left half to the right half",
         Mode::OneByOne,
         {{S::Start}, {S::Down, 0, L1}, {S::Move, 0, L2}, {S::Move, 0, R1}, {S::Move, 0, R2}, {S::Up, 0, R2}},
         {began(L1), status(Status::Left), change(Status::Left),
          moved(L2), status(Status::Left), delta(zero),
          moved(R1), status(Status::Right), change(Status::Right), delta(R1 - L2),
          moved(R2), status(Status::Right), delta(R2 - R1),
          ended(R2), status(Status::None), change(Status::None)}},
        {"x at exactly half the width is left, one unit more is right",
         Mode::OneByOne,
         {{S::Start}, {S::Down, 0, mid}, {S::Move, 0, pastMid}, {S::Up, 0, pastMid}},
         {began(mid), status(Status::Left), change(Status::Left),
          moved(pastMid), status(Status::Right), change(Status::Right), delta(zero),
          ended(pastMid), status(Status::None), change(Status::None)}},
        {"the moved delta runs on from the previous drag",
         Mode::OneByOne,
         {{S::Start}, {S::Down, 0, L1}, {S::Move, 0, L2}, {S::Up, 0, L2},
          {S::Down, 0, R1}, {S::Move, 0, R2}, {S::Up, 0, R2}},
         {began(L1), status(Status::Left), change(Status::Left),
          moved(L2), status(Status::Left), delta(zero),
          ended(L2), status(Status::None), change(Status::None),
          began(R1), status(Status::Right), change(Status::Right),
          moved(R2), status(Status::Right), delta(R2 - L2),
          ended(R2), status(Status::None), change(Status::None)}},
        {"a finger already down at the start is reported at its lift",
         Mode::OneByOne,
         {{S::Down, 1, R1}, {S::Start}, {S::Move, 1, R2}, {S::Up, 1, R2}},
         {moved(R2), status(Status::Right), change(Status::Right), delta(zero),
          ended(R2), status(Status::None), change(Status::None)}},
        {"a finger down at the start lifted without moving ends with no change",
         Mode::OneByOne,
         {{S::Down, 1, R1}, {S::Start}, {S::Up, 1, R1}},
         {ended(R1), status(Status::None)}},
        {"a cancelled touch reports nothing and leaves the status",
         Mode::OneByOne,
         {{S::Start}, {S::Down, 0, R1}, {S::Move, 0, R2}, {S::Cancel, 0, R2}, {S::Down, 0, R1}, {S::Up, 0, R1}},
         {began(R1), status(Status::Right), change(Status::Right),
          moved(R2), status(Status::Right), delta(zero),
          began(R1), status(Status::Right),
          ended(R1), status(Status::None), change(Status::None)}},
        {"nothing before the start", Mode::OneByOne,
         {{S::Down, 0, L1}, {S::Move, 0, R1}, {S::Up, 0, R1}}, {}},
        {"nothing after game over, also from a finger held across it",
         Mode::OneByOne,
         {{S::Start}, {S::Down, 0, L1}, {S::GameOver}, {S::Move, 0, R1}, {S::Up, 0, R1},
          {S::Down, 1, L2}, {S::Move, 1, R2}, {S::Up, 1, R2}},
         {began(L1), status(Status::Left), change(Status::Left)}},
        {"all at once: the newest finger drives, its lift hands over to the older one",
         Mode::AllAtOnce,
         {{S::Start}, {S::Down, 0, L1}, {S::Down, 1, R1}, {S::Move, 1, R2}, {S::Move, 0, L2},
          {S::Up, 1, R2}, {S::Move, 0, L3}, {S::Up, 0, L3}},
         {touches("Began", "[0]"), began(L1), status(Status::Left), change(Status::Left),
          touches("Began", "[1]"), began(R1), status(Status::Right), change(Status::Right),
          touches("Moved", "[1]"), moved(R2), status(Status::Right), delta(zero),
          touches("Moved", "[0]"), moved(R2), status(Status::Right), delta(zero),
          touches("Ended", "[1]"), began(L2), status(Status::Left), change(Status::Left),
          touches("Moved", "[0]"), moved(L3), status(Status::Left), delta(L3 - R2),
          touches("Ended", "[0]"), ended(L3), status(Status::None), change(Status::None)}},
        {"all at once: a cancel reports nothing",
         Mode::AllAtOnce,
         {{S::Start}, {S::Down, 0, R1}, {S::Cancel, 0, R1}},
         {touches("Began", "[0]"), began(R1), status(Status::Right), change(Status::Right)}},
        {"all at once: nothing before the start or after game over",
         Mode::AllAtOnce,
         {{S::Down, 0, L1}, {S::Move, 0, L2}, {S::Up, 0, L2}, {S::GameOver},
          {S::Down, 1, R1}, {S::Move, 1, R2}, {S::Up, 1, R2}},
         {}},
    };

    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        stage(c.mode);
        for (const Step& step : c.script) {
            switch (step.op) {
            // This uses finger 0, so a script that holds a finger across the start has to use
            // another id.
            case Step::Start: startGame(); break;
            case Step::Down: runner->touchDown(step.id, step.pos); break;
            case Step::Move: runner->touchMove(step.id, step.pos); break;
            case Step::Up: runner->touchUp(step.id, step.pos); break;
            case Step::Cancel: runner->touchCancel(step.id, step.pos); break;
            // Only the flag is set, so the scene stays in place and the layer's own check is what
            // silences the touches.
            case Step::GameOver: gameScene->setIsGameOver(true); break;
            }
        }
        // Comparing the complete lists also catches extra calls, not just missing or misplaced
        // ones.
        EXPECT_EQ(recorder.calls, c.expected);
    }
}

TEST_F(InputLayerTest, OnlyTheFirstLiftStartsTheGame)
{
    for (Mode mode : {Mode::OneByOne, Mode::AllAtOnce}) {
        SCOPED_TRACE(mode == Mode::OneByOne ? "one by one" : "all at once");
        stage(mode);
        const Vec2 p(half + 30, 100);
        runner->touchDown(0, p);
        runner->touchMove(0, p + Vec2(5, 5));
        EXPECT_FALSE(gameScene->getIsGameStart()) << "a press alone starts nothing";
        runner->touchUp(0, p + Vec2(5, 5));
        EXPECT_TRUE(gameScene->getIsGameStart());
        EXPECT_TRUE(layer->isInGame());

        // A second start would set the flag again.
        gameScene->setIsGameStart(false);
        // The layer reads the scene's flag each time and does not remember that it started the
        // game.
        EXPECT_FALSE(layer->isInGame());
        runner->touchDown(1, p);
        runner->touchUp(1, p);
        EXPECT_FALSE(gameScene->getIsGameStart());
        EXPECT_EQ(layer->getTouchStatus(), Status::None);
        // Neither the lift that starts the game nor anything around it reaches the delegate.
        EXPECT_TRUE(recorder.calls.empty());
    }
}

TEST_F(InputLayerTest, WithoutAGameSceneTheLiftIsLostAndALaterOneStarts)
{
    holder = engine::Node::create();
    layer = InputLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->setTouchDelegate(&recorder);
    holder->addChild(layer);
    // A plain scene, so the layer's parent's parent is not a game scene.
    scene->addChild(holder);
    EXPECT_EQ(layer->getGameScene(), nullptr);

    runner->touchDown(0, Vec2(50, 50));
    // This lift finds no game to start and must not use up the layer's one start.
    runner->touchUp(0, Vec2(50, 50));
    EXPECT_FALSE(layer->isInGame());

    // The same layer moves into a game scene, its listener kept.
    engine::RefPtr<engine::Node> keep(holder);
    // Without clean-up the listener stays registered, and `keep` holds the node while it has no
    // parent.
    holder->removeFromParentAndCleanup(false);
    gameScene = GameScene::createWithGameMode(GameMode::Normal, 1);
    ASSERT_NE(gameScene, nullptr);
    gameScene->addChild(holder, kHolderZOrder);
    run(gameScene);
    ASSERT_EQ(layer->getGameScene(), gameScene);
    // Moving into the scene starts nothing by itself; a new lift is needed.
    EXPECT_FALSE(gameScene->getIsGameStart());

    runner->touchDown(0, Vec2(50, 50));
    runner->touchUp(0, Vec2(50, 50));
    EXPECT_TRUE(gameScene->getIsGameStart());
    EXPECT_TRUE(layer->isInGame());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(InputLayerTest, AnInputLayerNotTwoBelowAGameSceneFindsNone)
{
    stage();
    auto* direct = InputLayer::create();
    ASSERT_NE(direct, nullptr);
    gameScene->addChild(direct);
    EXPECT_EQ(direct->getGameScene(), nullptr) << "the scene is its parent, not its parent's parent";
    EXPECT_EQ(layer->getGameScene(), gameScene);

    auto* deeper = InputLayer::create();
    ASSERT_NE(deeper, nullptr);
    // Here the parent's parent is the plain holder, so the search does not go on up to the scene.
    layer->addChild(deeper);
    EXPECT_EQ(deeper->getGameScene(), nullptr);
}

TEST_F(InputLayerTest, SwallowsEveryTouchWhileEnabled)
{
    stage();
    // Beneath the layer: a claiming one-by-one listener and an all-at-once listener.
    auto* below = engine::Node::create();
    // One below the holder, so its listeners are asked right after the tested layer.
    gameScene->addChild(below, kHolderZOrder - 1);
    Calls seenBelow;
    auto* oneByOne = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch; without it the listener would not be told of the end.
    oneByOne->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        seenBelow.push_back("began " + std::to_string(t->getId()));
        return true;
    };
    oneByOne->onTouchEnded = [&](engine::Touch* t, engine::Event*) { seenBelow.push_back("ended " + std::to_string(t->getId())); };
    auto* allAtOnce = engine::EventListenerTouchAllAtOnce::create();
    allAtOnce->onTouchesBegan = [&](const std::vector<engine::Touch*>& t, engine::Event*) {
        seenBelow.push_back("touchesBegan " + text(t));
    };
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne, below);
    dispatcher->addEventListenerWithSceneGraphPriority(allAtOnce, below);

    const Vec2 p(half - 10, 240);
    // Touches that are not reported, before the start and after game over, still have to be kept
    // from the nodes below.
    runner->touchDown(1, p); // waiting for the start
    runner->touchUp(1, p);
    runner->touchDown(2, p); // in game
    runner->touchUp(2, p);
    gameScene->setIsGameOver(true);
    runner->touchDown(3, p); // over
    runner->touchUp(3, p);
    EXPECT_TRUE(seenBelow.empty());
    EXPECT_EQ(recorder.calls, (Calls{began(p), status(Status::Left), change(Status::Left),
                                     ended(p), status(Status::None), change(Status::None)}));

    // With the layer out of the way both listeners get the touch, the one-by-one listener first
    // and the all-at-once listener after it.
    layer->setTouchEnabled(false);
    EXPECT_FALSE(layer->isTouchEnabled());
    runner->touchDown(4, p);
    runner->touchUp(4, p);
    EXPECT_EQ(seenBelow, (Calls{"began 4", "touchesBegan [4]", "ended 4"}));

    seenBelow.clear();
    layer->setTouchEnabled(true);
    runner->touchDown(5, p);
    runner->touchUp(5, p);
    EXPECT_TRUE(seenBelow.empty());
}

TEST_F(InputLayerTest, SwitchingTheModeWhileEnabledKeepsOneListener)
{
    stage();
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Taken as a baseline, since other listeners may be registered as well.
    const std::size_t listeners = dispatcher->getListenerCount();
    layer->setTouchMode(Mode::AllAtOnce);
    layer->setTouchMode(Mode::OneByOne);
    layer->setTouchMode(Mode::AllAtOnce);
    // Each switch has to take the old listener out before adding the new one, or touches would be
    // handled twice.
    EXPECT_EQ(dispatcher->getListenerCount(), listeners);

    layer->setTouchEnabled(false);
    EXPECT_EQ(dispatcher->getListenerCount(), listeners - 1);
    // The mode may change while the layer is disabled, but that must not register a listener.
    layer->setTouchMode(Mode::OneByOne);
    EXPECT_EQ(dispatcher->getListenerCount(), listeners - 1) << "a disabled layer stays silent";
    runner->touchDown(0, kStartTap);
    runner->touchUp(0, kStartTap);
    EXPECT_FALSE(gameScene->getIsGameStart());
}

TEST_F(InputLayerTest, RemovedWithCleanUpAndAddedAgainListensOnceEnabled)
{
    stage();
    engine::RefPtr<engine::Node> keep(holder);
    // Clean-up takes the listener away and adding the node does not bring it back, so touches have
    // to be enabled again. startGame then shows that a lift arrives.
    holder->removeFromParentAndCleanup(true);
    gameScene->addChild(holder, kHolderZOrder);
    layer->setTouchEnabled(true);
    startGame();
}

TEST_F(InputLayerTest, AllAtOnceKeepsAMarkerPerFingerColouredByItsId)
{
    stage(Mode::AllAtOnce);
    startGame();
    const engine::Color3B green(0, 255, 0);
    const engine::Color3B magenta(255, 0, 255);

    runner->touchDown(2, Vec2(10, 10));
    runner->touchDown(7, Vec2(20, 20));
    runner->touchDown(-3, Vec2(30, 30));
    runner->touchDown(4, Vec2(40, 40));
    std::vector<TouchPoint*> points = markers();
    ASSERT_EQ(points.size(), 4u);
    for (TouchPoint* point : points) {
        SCOPED_TRACE(text(point->getTouchPos()));
        // Only finger 4, pressed at (40, 40), is magenta; 2, 7 and -3 are green. The negative id
        // has to be handled without failing.
        EXPECT_EQ(point->getTouchColor(), point->getTouchPos() == Vec2(40, 40) ? magenta : green);
        // The marker covers the layer from its lower left corner, so a touch position means the
        // same in both.
        EXPECT_EQ(point->getContentSize(), layer->getContentSize());
        EXPECT_EQ(point->getAnchorPoint(), Vec2(0, 0));
        EXPECT_EQ(point->getLocalZOrder(), 1);
    }

    // Finger 7's end is lost: when it comes back its old marker goes.
    runner->touchCancel(7, Vec2(20, 20));
    // The cancel leaves the old marker in place. The new press has to replace it, or there would
    // be five.
    runner->touchDown(7, Vec2(25, 25));
    EXPECT_EQ(markers().size(), 4u);

    // The lifts are far from where the fingers went down, so markers must be matched by id and not
    // by position.
    for (int id : {2, -3, 4})
        runner->touchUp(id, Vec2(0, 0));
    EXPECT_EQ(markers().size(), 1u);
    recorder.calls.clear();
    runner->touchUp(7, Vec2(25, 25));
    EXPECT_TRUE(markers().empty());
    EXPECT_EQ(recorder.calls, (Calls{touches("Ended", "[7]"), ended(Vec2(25, 25)), status(Status::None),
                                     change(Status::None)}));
}

TEST_F(InputLayerTest, ANewLayerReleasesTheMarkersOfTheLastOne)
{
    stage(Mode::AllAtOnce);
    startGame();
    runner->touchDown(1, Vec2(10, 10));
    ASSERT_EQ(markers().size(), 1u);
    engine::RefPtr<TouchPoint> marker(markers().front());
    // Includes the reference held by this test, so the marker can still be read after the release.
    const unsigned held = marker->getReferenceCount();

    // Creating a layer empties the finger records, which the layers share. One reference goes with
    // them, and the old marker remains a child of its own layer.
    ASSERT_NE(InputLayer::create(), nullptr);
    EXPECT_EQ(marker->getReferenceCount(), held - 1);
    // The old layer's finger is unknown now: its lift reports an end at the origin.
    recorder.calls.clear();
    runner->touchUp(1, Vec2(10, 10));
    EXPECT_EQ(recorder.calls, (Calls{touches("Ended", "[1]"), ended(Vec2(0, 0)), status(Status::None),
                                     change(Status::None)}));
}

TEST_F(InputLayerTest, AllAtOnceLogsTheNewestFingerAtItsPress)
{
    stage(Mode::AllAtOnce);
    startGame();
    // Created after the start, so lines logged by the starting tap are not counted.
    LogCapture log;
    runner->touchDown(3, Vec2(12.5f, 40));
    ASSERT_EQ(log.lines.size(), 1u);
    // Only the start and the end of the message are checked; what stands between the brackets is
    // left open.
    const std::string& line = log.lines.front();
    EXPECT_NE(line.find("InputLayer::onTouchesBegan("), std::string::npos) << line;
    const std::string tail = " position:12.500000, 40.000000";
    ASSERT_GE(line.size(), tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
}

TEST_F(InputLayerTest, WithoutADelegateTheStatusIsStillKept)
{
    stage();
    layer->setTouchDelegate(nullptr);
    EXPECT_EQ(layer->getTouchDelegate(), nullptr);
    startGame();
    // One unit past the middle counts as right, and the exact middle below as left, so the status
    // follows the finger with no one to report to.
    runner->touchDown(0, Vec2(half + 1, 10));
    EXPECT_EQ(layer->getTouchStatus(), Status::Right);
    runner->touchMove(0, Vec2(half, 10));
    EXPECT_EQ(layer->getTouchStatus(), Status::Left);
    runner->touchUp(0, Vec2(half, 10));
    EXPECT_EQ(layer->getTouchStatus(), Status::None);
}

} // namespace
