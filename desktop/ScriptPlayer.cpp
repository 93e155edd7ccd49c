/*
 * Carries out parsed script commands one after another against the runner and turns the first one
 * that does not succeed into a message and an outcome. playScript dispatches on the command kind:
 * touches, keys and waits go straight to the runner, while commands that look at the scene go
 * through helpers that return an outcome and fill `why`. The helpers keep no state between calls;
 * each asks the director for the running scene afresh, as it may differ from one command to the
 * next. Plain touches are sent without a step after them, so a script puts a wait behind them when
 * ticks should pass.
 */
#include "ScriptPlayer.h"

#include "GameScene.h"
#include "PlayerMoves.h"
#include "SceneQuery.h"

#include "engine/backends/headless/SceneDump.h"
#include "engine/menus/MenuItem.h"
#include "engine/platform/Runner.h"
#include "engine/platform/UserDefault.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/renderer/ScreenCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>

namespace {

// Rounds to the nearest tick instead of cutting off: with a tick of 1/60 s held as a float, 0.5 s
// divides to just under 30, which truncation would turn into 29. A time shorter than half a tick
// gives 0, so callers that need at least one tick must see to it themselves.
unsigned ticksFor(double seconds, float tick)
{
    return static_cast<unsigned>(std::llround(seconds / tick));
}

// Sets the message and yields the outcome in one expression, so that a helper can leave with a
// single return statement.
ScriptOutcome failed(std::string& why, std::string message)
{
    why = std::move(message);
    return ScriptOutcome::Failed;
}

std::string inQuotes(const std::string& text)
{
    return "'" + text + "'";
}

// Null stands both for no running scene and for no visible node with the frame; frameAbsence tells
// the cases apart for the message.
engine::Node* findSeenFrame(const std::string& frameName)
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? findTopmostFrame(*scene, frameName) : nullptr;
}

// What is there instead of a seen node with the frame, for messages.
std::string frameAbsence(const std::string& frameName)
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const bool hidden = scene && hasFrame(*scene, frameName);
    return std::string(hidden ? "it is there but not visible" : "nothing shows it") + " (the running scene is " +
           describeRunningScene() + ")";
}

// The edges count as inside, and a NaN coordinate fails the comparisons and so counts as outside.
bool insideWindow(const engine::Vec2& point)
{
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    return point.x >= 0 && point.y >= 0 && point.x <= window.width && point.y <= window.height;
}

std::string pointText(const engine::Vec2& point)
{
    // snprintf cuts a text that does not fit, so extreme coordinates shorten the message but
    // cannot overrun the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", static_cast<double>(point.x), static_cast<double>(point.y));
    return buffer;
}

// A finger on the node's centre, which must be in the window.
ScriptOutcome tapCentre(engine::Runner& runner, const engine::Node& node, const std::string& what, std::string& why)
{
    // Only the centre is tested: a node partly outside the window can still be tapped as long as
    // its middle is inside. On failure no touch has been sent.
    const engine::Vec2 centre = windowCentre(node);
    if (!insideWindow(centre))
        return failed(why, what + " has its centre at " + pointText(centre) + ", outside the window");
    runner.tap(centre);
    return ScriptOutcome::Finished;
}

ScriptOutcome tapFrame(engine::Runner& runner, const std::string& frameName, std::string& why)
{
    const engine::Node* node = findSeenFrame(frameName);
    if (!node)
        return failed(why, "tap-frame: no visible node shows frame " + inQuotes(frameName) + "; " +
                               frameAbsence(frameName));
    // The frame may be shown by a descendant of the menu item, so the search starts at the node
    // itself and climbs to the root. Any disabled item on the way fails the command before a touch
    // is sent, and the message names the one nearest to the node.
    for (const engine::Node* up = node; up; up = up->getParent())
        if (auto* item = dynamic_cast<const engine::MenuItem*>(up); item && !item->isEnabled())
            return failed(why, "tap-frame: frame " + inQuotes(frameName) + " shows on a disabled " +
                                   engine::describeClass(*item));
    return tapCentre(runner, *node, "tap-frame: frame " + inQuotes(frameName), why);
}

// Joins the first `count` tags with slashes: tags 3, 7, 2 with a count of 2 give "3/7", and a
// count of 0 gives an empty text. `count` must not exceed the number of tags.
std::string tagPathText(const std::vector<int>& tags, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? "/" : "") + std::to_string(tags[i]);
    return text;
}

ScriptOutcome tapTag(engine::Runner& runner, const std::vector<int>& tags, std::string& why)
{
    const std::string path = tagPathText(tags, tags.size());
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene)
        return failed(why, "tap-tag " + path + ": no running scene");
    // On failure this is used as the index of the first tag without a matching child, which is
    // also the number of tags that did resolve.
    std::size_t missing = 0;
    const engine::Node* node = findByTagPath(*scene, tags, missing);
    if (!node) {
        // Looks up the deepest node that was reached, to name it in the message. For the path
        // 3/7/2 with `missing` 1, the prefix "3" is resolved again and reported as having no child
        // with tag 7. With `missing` 0 the scene itself is that parent. The second lookup gets its
        // own out parameter, because `missing` is still needed for the message.
        std::size_t ignored = 0;
        const engine::Node* parent = missing ? findByTagPath(*scene, std::vector<int>(tags.begin(),
                                                                                      tags.begin() + missing), ignored)
                                             : scene;
        return failed(why, "tap-tag " + path + ": " + engine::describeClass(*parent) +
                               (missing ? " at " + tagPathText(tags, missing) : std::string(" (the running scene)")) +
                               " has no child with tag " + std::to_string(tags[missing]));
    }
    return tapCentre(runner, *node, "tap-tag " + path + ": " + engine::describeClass(*node), why);
}

ScriptOutcome waitForFrame(engine::Runner& runner, const ScriptCommand& command, std::string& why)
{
    const unsigned ticks = ticksFor(command.seconds, runner.getTickLength());
    // Looks before each step and once more after the last, so N ticks give N + 1 looks. A frame
    // that is already visible costs no tick, and a timeout of 0 is a single look at the present
    // state.
    for (unsigned tick = 0;; ++tick) {
        if (findSeenFrame(command.text()))
            return ScriptOutcome::Finished;
        if (tick == ticks)
            break;
        runner.step(1);
        // Tested right after the step, ahead of the next look: a run that ends while waiting gives
        // Stopped even if the frame appeared in that same tick.
        if (runner.isQuitRequested()) {
            why = "wait-for-frame " + command.text() + ": the run was ended while waiting";
            return ScriptOutcome::Stopped;
        }
    }
    char seconds[32];
    // %g keeps the number as short as a script would write it, 10 and not 10.000000.
    std::snprintf(seconds, sizeof seconds, "%g", command.seconds);
    return failed(why, "wait-for-frame: frame " + inQuotes(command.text()) + " was not visible within " + seconds +
                           " s; " + frameAbsence(command.text()));
}

ScriptOutcome expectText(const std::string& text, std::string& why)
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene && findSeenText(*scene, text))
        return ScriptOutcome::Finished;
    // Lists what is visible so that a near miss, such as a different spelling, can be read from
    // the message. Without a running scene the list stays empty and reads "none".
    std::string there;
    for (const std::string& seen : scene ? seenTexts(*scene) : std::vector<std::string>())
        there += (there.empty() ? "" : ", ") + inQuotes(seen);
    return failed(why, "expected text " + inQuotes(text) + " visible; the visible texts are " +
                           (there.empty() ? std::string("none") : there));
}

// What the file on disk holds, not the store in memory: a save that failed fails the expectation.
ScriptOutcome expectSaved(const std::string& key, const std::string& value, std::string& why)
{
    const engine::UserDefault& store = engine::UserDefault::getInstance();
    std::string saved;
    // Kept apart from the text so that a missing entry does not pass for a saved empty value.
    const bool found = store.readSavedEntry(key.c_str(), saved);
    if (found && saved == value)
        return ScriptOutcome::Finished;
    std::string there = found ? "the file holds " + inQuotes(saved) : std::string("nothing is saved under it");
    if (!store.getLastFlushError().empty())
        there += " (the last flush failed: " + store.getLastFlushError() + ")";
    return failed(why, "expected " + key + " = " + inQuotes(value) + " saved; " + there);
}

// Asked by writeScreenshot before it draws, and again by playScript to tell a run that cannot take
// pictures from a picture that went wrong.
bool readsFrames()
{
    const engine::RenderBackend* backend = engine::getRenderBackend();
    return backend && backend->readsFrames();
}

ScriptOutcome playerFindsTarget(engine::Runner& runner, std::string& why)
{
    // The cast of a null scene is null too, so a missing scene and a scene of another class share
    // this failure.
    auto* play = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    if (!play)
        return failed(why, "find-target: the running scene is " + describeRunningScene() + ", not a play");
    std::string error;
    if (!findTarget(runner, *play, error))
        return failed(why, "find-target: " + error);
    return ScriptOutcome::Finished;
}

} // namespace

bool writeSceneDump(const std::string& file, std::string& error)
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write '" + file + "'";
        return false;
    }
    // Without a scene the file still holds valid JSON, the literal null.
    out << (scene ? engine::dumpSceneTree(*scene) : std::string("null\n"));
    // Flushing forces the buffered text out, so a write error shows up here and not unnoticed in
    // the destructor.
    if (!out.flush()) {
        error = "cannot write '" + file + "'";
        return false;
    }
    return true;
}

// Checks for a readable backend and a scene before drawing. The file is opened only once the PNG
// is complete, so a failed capture leaves an existing file at that path untouched.
bool writeScreenshot(const std::string& file, std::string& error)
{
    engine::RenderBackend* backend = engine::getRenderBackend();
    if (!readsFrames()) {
        error = "screenshots need a window (run without --headless)";
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRunningScene()) {
        error = "no scene to take a picture of";
        return false;
    }
    // The presented frame is gone from the back buffer: draw the same state again.
    director->drawFrame();
    engine::FramePixels frame;
    std::string png;
    if (!backend->readFrame(frame, error) || !engine::ScreenCapture::encodePng(frame, png, error))
        return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // A failed open also ends up here: the stream keeps its error state through the write, so one
    // test covers opening, writing and flushing.
    if (!out.flush()) {
        error = "cannot write '" + file + "'";
        return false;
    }
    return true;
}

int exitCodeOf(ScriptOutcome outcome)
{
    switch (outcome) {
    case ScriptOutcome::Finished: return 0;
    case ScriptOutcome::Failed: return 1;
    case ScriptOutcome::Stopped: return 2;
    }
    // Reached only by a value that is none of the enumerators.
    return 2;
}

// Stops at the first command whose outcome is not Finished and returns that outcome; `error` is
// left alone when all commands succeed. Each command starts with an empty `why`.
ScriptOutcome playScript(const std::vector<ScriptCommand>& commands, const std::string& fileName,
                         engine::Runner& runner, std::string& error)
{
    for (const ScriptCommand& command : commands) {
        std::string why;
        ScriptOutcome outcome = ScriptOutcome::Finished;
        switch (command.kind) {
        case ScriptCommand::Kind::WAIT:
            runner.step(ticksFor(command.seconds, runner.getTickLength()));
            break;
        case ScriptCommand::Kind::TAP:
            // Down and up follow each other with no step between them; a press that should last
            // takes separate down, wait and up commands.
            runner.touchDown(0, command.from);
            runner.touchUp(0, command.from);
            break;
        case ScriptCommand::Kind::DOWN:
            runner.touchDown(0, command.from);
            break;
        case ScriptCommand::Kind::MOVE:
            runner.touchMove(0, command.from);
            break;
        case ScriptCommand::Kind::UP:
            runner.touchUp(0, command.from);
            break;
        case ScriptCommand::Kind::DRAG: {
            // At least one tick, which also keeps the division below from being by zero. The step
            // comes before each move, so a tick passes between the touch down and the first move.
            // Dragging from x 0 to x 100 in 4 ticks moves to 25, 50, 75 and 100, and the finger
            // then lifts at the end point without a further tick.
            const unsigned ticks = std::max(1u, ticksFor(command.seconds, runner.getTickLength()));
            runner.touchDown(0, command.from);
            for (unsigned i = 1; i <= ticks; ++i) {
                runner.step(1);
                const float t = static_cast<float>(i) / static_cast<float>(ticks);
                runner.touchMove(0, command.from + (command.to - command.from) * t);
            }
            runner.touchUp(0, command.to);
            break;
        }
        case ScriptCommand::Kind::SEED:
            // Taken before the launch, where the draws begin.
            break;
        case ScriptCommand::Kind::WAIT_TICKS:
            // An exact count, free of the rounding that a wait in seconds goes through.
            runner.step(static_cast<unsigned>(command.number));
            break;
        case ScriptCommand::Kind::FINGER:
            // Finger 0 is the same finger that tap, down, move, up and drag use, so a script
            // mixing them with a second touch should give that one another id.
            switch (command.fingerAction) {
            case ScriptCommand::FingerAction::DOWN:
                runner.touchDown(command.finger, command.from);
                break;
            case ScriptCommand::FingerAction::MOVE:
                runner.touchMove(command.finger, command.from);
                break;
            case ScriptCommand::FingerAction::UP:
                runner.touchUp(command.finger, command.from);
                break;
            case ScriptCommand::FingerAction::CANCEL:
                runner.touchCancel(command.finger, command.from);
                break;
            }
            break;
        case ScriptCommand::Kind::KEY:
            runner.keyPress(engine::KeyCode::BACK);
            break;
        case ScriptCommand::Kind::BACKGROUND:
            runner.enterBackground();
            break;
        case ScriptCommand::Kind::FOREGROUND:
            runner.enterForeground();
            break;
        case ScriptCommand::Kind::DUMP:
            if (!writeSceneDump(command.text(), why))
                outcome = ScriptOutcome::Failed;
            break;
        case ScriptCommand::Kind::SCREENSHOT:
            // A backend that cannot read frames makes the line impossible to carry out, hence
            // Stopped; with a capable backend a missing scene or an unwritable file is Failed.
            if (!writeScreenshot(command.text(), why))
                outcome = readsFrames() ? ScriptOutcome::Failed : ScriptOutcome::Stopped;
            break;
        case ScriptCommand::Kind::TAP_FRAME:
            outcome = tapFrame(runner, command.text(), why);
            break;
        case ScriptCommand::Kind::TAP_TAG:
            outcome = tapTag(runner, command.tags(), why);
            break;
        case ScriptCommand::Kind::WAIT_FOR_FRAME:
            outcome = waitForFrame(runner, command, why);
            break;
        case ScriptCommand::Kind::EXPECT_FRAME:
            if (!findSeenFrame(command.text()))
                outcome = failed(why, "expected frame '" + command.text() + "' visible; " + frameAbsence(command.text()));
            break;
        case ScriptCommand::Kind::EXPECT_TEXT:
            outcome = expectText(command.text(), why);
            break;
        case ScriptCommand::Kind::EXPECT_SCENE:
            if (!runningSceneIs(command.text()))
                outcome = failed(why, "expected scene " + command.text() + ", the running scene is " +
                                          describeRunningScene());
            break;
        case ScriptCommand::Kind::EXPECT_SAVED:
            outcome = expectSaved(command.text(), command.value(), why);
            break;
        case ScriptCommand::Kind::FIND_TARGET:
            outcome = playerFindsTarget(runner, why);
            break;
        }
        if (outcome != ScriptOutcome::Finished) {
            // Gives the form "file:line: reason", with the line number the reader stored in the
            // command.
            error = fileName + ":" + std::to_string(command.line) + ": " + why;
            return outcome;
        }
    }
    return ScriptOutcome::Finished;
}
