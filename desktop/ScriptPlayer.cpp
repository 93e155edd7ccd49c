#include "ScriptPlayer.h"

#include "engine/backends/headless/SceneDump.h"
#include "engine/platform/Runner.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/renderer/ScreenCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

unsigned ticksFor(double seconds, float tick)
{
    return static_cast<unsigned>(std::llround(seconds / tick));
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
    out << (scene ? engine::dumpSceneTree(*scene) : std::string("null\n"));
    if (!out.flush()) {
        error = "cannot write '" + file + "'";
        return false;
    }
    return true;
}

bool writeScreenshot(const std::string& file, std::string& error)
{
    engine::RenderBackend* backend = engine::getRenderBackend();
    if (!backend || !backend->readsFrames()) {
        error = "screenshots need a window (run without --headless)";
        return false;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        error = "no scene to take a picture of";
        return false;
    }
    // The presented frame is gone from the back buffer: draw the same state again.
    backend->drawFrame(*scene);
    engine::FramePixels frame;
    std::string png;
    if (!backend->readFrame(frame, error) || !engine::ScreenCapture::encodePng(frame, png, error))
        return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) {
        error = "cannot write '" + file + "'";
        return false;
    }
    return true;
}

bool playScript(const std::vector<ScriptCommand>& commands, const std::string& fileName, engine::Runner& runner,
                std::string& error)
{
    for (const ScriptCommand& command : commands) {
        std::string why;
        switch (command.kind) {
        case ScriptCommand::Kind::WAIT:
            runner.step(ticksFor(command.seconds, runner.getTickLength()));
            break;
        case ScriptCommand::Kind::TAP:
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
        case ScriptCommand::Kind::BACKGROUND:
            runner.enterBackground();
            break;
        case ScriptCommand::Kind::FOREGROUND:
            runner.enterForeground();
            break;
        case ScriptCommand::Kind::DUMP:
            if (!writeSceneDump(command.file, why)) {
                error = fileName + ":" + std::to_string(command.line) + ": " + why;
                return false;
            }
            break;
        case ScriptCommand::Kind::SCREENSHOT:
            if (!writeScreenshot(command.file, why)) {
                error = fileName + ":" + std::to_string(command.line) + ": " + why;
                return false;
            }
            break;
        }
    }
    return true;
}
