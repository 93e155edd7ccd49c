/*
 * Plays stages by sending taps and drags through a Runner and reading the game's own state to know
 * when to go on. playStage carries one stage through loading, start, a look around, one miss, the
 * find and the result; the order matters, since each step acts on the screen the previous one
 * waited for. Waiting goes through stepUntil, which advances the ticks itself. A failed wait or
 * picture ends the stage with a text in the error string, while the DemoStage keeps what was
 * filled in until then.
 */
#include "Demo.h"

#include "PlayerMoves.h"
#include "SceneQuery.h"

#include "SceneCatalogue.h"
#include "ScriptPlayer.h"

#include "GameLayer.h"
#include "GameScene.h"
#include "PauseLayer.h"
#include "Utils/VisibleRect.h"

#include "engine/platform/Runner.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/scene/Director.h"
#include "engine/menus/MenuItem.h"
#include "engine/scene/TransitionScene.h"
#include "engine/sprites/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kFirstStage = 1;
constexpr int kLastStage = 3;
// A loading, a count-down or a result takes seconds; a stage that needs more is stuck.
constexpr unsigned kPatienceTicks = 60 * 60;
// The largest step of a drag per tick, as a thumb moves.
constexpr float kDragStep = 12;

// Null when the running scene is of another type, which the waits below read as "not in play".
GameScene* runningGame()
{
    return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
}

// Checks before each step, so a condition that already holds costs no tick, and once more after
// the last of the 3600 steps.
bool stepUntil(engine::Runner& runner, const std::function<bool()>& done)
{
    for (unsigned i = 0; i < kPatienceTicks; ++i) {
        if (done())
            return true;
        runner.step(1);
    }
    return done();
}

engine::Vec2 screenCentre()
{
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    return {visible.width * 0.5f, visible.height * 0.5f};
}

// Down, then one move per tick of at most kDragStep; the field skips the first
// move of a touch, so it is one that goes nowhere.
void drag(engine::Runner& runner, const engine::Vec2& from, const engine::Vec2& to)
{
    runner.touchDown(0, from);
    runner.step(1);
    runner.touchMove(0, from);
    // Rounds up so that no step exceeds kDragStep: a drag by (-90, -70) is about 114 units long
    // and takes 10 moves of 11.4. At least one step keeps the division below valid when both ends
    // are the same point.
    const int steps = std::max(1, static_cast<int>(std::ceil(from.distance(to) / kDragStep)));
    for (int i = 1; i <= steps; ++i) {
        runner.step(1);
        runner.touchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    runner.touchUp(0, to);
    runner.step(1);
}

// The tick between down and up lets the press be seen before its release.
void tap(engine::Runner& runner, const engine::Vec2& at)
{
    runner.touchDown(0, at);
    runner.step(1);
    runner.touchUp(0, at);
    runner.step(1);
}

// Null as long as the loading layer, its menu or the button in it is absent, so it can be polled
// while the scene is still being built.
engine::MenuItem* startButton(GameScene& game)
{
    PauseLayer* loading = game.getLoadLayer();
    engine::Node* menu = loading ? loading->getChildByTag(PauseLayer::kTagStartMenu) : nullptr;
    return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(PauseLayer::kTagStartButton)) : nullptr;
}

// Where the target is drawn in the window, in design units.
engine::Vec2 targetInWindow(const engine::Sprite& target)
{
    // The bounding box is in the parent's space, so its centre goes through the parent to reach
    // the window.
    const engine::Rect box = target.getBoundingBox();
    const engine::Node* parent = target.getParent();
    const engine::Vec2 centre(box.getMidX(), box.getMidY());
    return parent ? parent->convertToWorldSpace(centre) : centre;
}

// A point in the lower half of the window that does not fall on the target.
engine::Vec2 missPoint(const engine::Sprite& target)
{
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    const engine::Vec2 targetAt = targetInWindow(target);
    const engine::Size size = target.getBoundingBox().size;
    // In a visible area of 320 x 480 the candidates are (64, 144), (256, 144) and (160, 144). The
    // first one further from the target's centre than its full width or height wins; half of that
    // would reach the box's edge, the rest is margin.
    for (const float fx : {0.2f, 0.8f, 0.5f}) {
        const engine::Vec2 point(visible.width * fx, visible.height * 0.3f);
        if (std::fabs(point.x - targetAt.x) > size.width || std::fabs(point.y - targetAt.y) > size.height)
            return point;
    }
    return {visible.width * 0.2f, visible.height * 0.1f};
}

// Keeps references to the runner and the folder name, so both must outlive the object. Nothing is
// carried from one stage to the next, which lets playDemo use one object for them all.
class DemoPlay {
public:
    DemoPlay(engine::Runner& runner, const std::string& screensDir) : runner(runner), screensDir(screensDir) {}

    bool playStage(DemoStage& result, std::string& error)
    {
        const std::string stage = std::to_string(result.stage);
        if (!runNamedScene("game:" + stage, error))
            return false;
        GameScene* game = nullptr;
        engine::MenuItem* start = nullptr;
        // The lambda sets game and start on every poll, so after a successful wait they point at
        // the current scene and its enabled button.
        if (!stepUntil(runner, [&] {
                game = runningGame();
                start = game ? startButton(*game) : nullptr;
                return start && start->isEnabled();
            }))
            return fail(error, "stage " + stage + " did not finish loading");
        if (!screen(result.stage, "loaded", error))
            return false;
        tap(runner, windowCentre(*start));
        if (!stepUntil(runner, [&] { return !game->getLoadLayer(); }))
            return fail(error, "stage " + stage + ": the loading screen did not close");
        if (!screen(result.stage, "tap-to-start", error))
            return false;
        tap(runner, screenCentre());
        // The started flag alone is not enough: the count-down must be over as well before the
        // field is touched.
        if (!stepUntil(runner, [&] { return game->getIsGameStart() && !game->getIsCountDown(); }))
            return fail(error, "stage " + stage + " did not start");
        GameLayer* field = game->getGameLayer();
        engine::Sprite* target = field ? field->getTargetMob() : nullptr;
        if (!target)
            return fail(error, "stage " + stage + " has no target");

        // A look around: away and back.
        const engine::Vec2 centre = screenCentre();
        drag(runner, centre, centre + engine::Vec2(-90, -70));
        drag(runner, centre, centre + engine::Vec2(60, 110));
        tap(runner, missPoint(*target));
        ++result.misses;
        if (!screen(result.stage, "missed", error))
            return false;

        std::string why;
        // The verdict comes from the field's own flag, not from findTarget's return value; why
        // only adds detail to the message. Both results are stored before the check, so that a
        // failed stage reports them too.
        findTarget(runner, *game, why);
        result.found = field->getIsCorrect();
        result.timeLeft = game->getTimer();
        if (!result.found)
            return fail(error, "stage " + stage + ": the target was not found" + (why.empty() ? "" : ": " + why));
        if (!screen(result.stage, "found", error))
            return false;
        // A transition is itself the running scene while it lasts, so the absence of a GameScene
        // does not yet mean that the result has arrived.
        if (!stepUntil(runner, [] {
                engine::Director* director = engine::Director::getInstance();
                return !runningGame() && !director->isInTransition();
            }))
            return fail(error, "stage " + stage + " did not reach its result");
        runner.step(60);
        return screen(result.stage, "result", error);
    }

private:
    // Returns false so that a caller can set the error and leave in one statement.
    static bool fail(std::string& error, const std::string& why)
    {
        error = why;
        return false;
    }

    // Having nowhere to write or no frames to read counts as success, so the same play runs
    // without pictures. Otherwise stage 2 with the name "found" goes to stage2-found.png in the
    // folder.
    bool screen(int stage, const char* name, std::string& error)
    {
        engine::RenderBackend* backend = engine::getRenderBackend();
        if (screensDir.empty() || !backend || !backend->readsFrames())
            return true;
        const std::string file = screensDir + "/stage" + std::to_string(stage) + "-" + name + ".png";
        return writeScreenshot(file, error);
    }

    engine::Runner& runner;
    const std::string& screensDir;
};

} // namespace

std::string describeDemoStage(const DemoStage& stage)
{
    char line[128];
    std::snprintf(line, sizeof line, "demo: stage %d, seed %u, %s, time left %.1f s, misses %d", stage.stage,
                  static_cast<unsigned>(stage.seed), stage.found ? "found" : "not found", stage.timeLeft,
                  stage.misses);
    return line;
}

bool playDemoStage(engine::Runner& runner, const std::string& screensDir, DemoStage& stage, std::string& error)
{
    DemoPlay play(runner, screensDir);
    return play.playStage(stage, error);
}

bool playDemo(engine::Runner& runner, std::uint32_t seed, const std::string& screensDir, std::ostream& out,
              std::string& error)
{
    DemoPlay play(runner, screensDir);
    for (int stage = kFirstStage; stage <= kLastStage; ++stage) {
        DemoStage result;
        result.stage = stage;
        result.seed = seed;
        const bool played = play.playStage(result, error);
        // The summary is written before the outcome is tested, so a failed stage leaves its line
        // too; the stages after it are not played. The seed is only reported here, not applied.
        out << describeDemoStage(result) << '\n';
        if (!played)
            return false;
    }
    return true;
}
