#include "ScriptPlayer.h"

#include "engine/backends/headless/SceneDump.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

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

bool playScript(const std::vector<ScriptCommand>& commands, const std::string& fileName, ScriptTarget& target,
                std::string& error)
{
    for (const ScriptCommand& command : commands) {
        std::string why;
        switch (command.kind) {
        case ScriptCommand::Kind::WAIT:
            target.step(ticksFor(command.seconds, target.tickLength()));
            break;
        case ScriptCommand::Kind::TAP:
            target.touchDown(command.from);
            target.touchUp(command.from);
            break;
        case ScriptCommand::Kind::DOWN:
            target.touchDown(command.from);
            break;
        case ScriptCommand::Kind::MOVE:
            target.touchMove(command.from);
            break;
        case ScriptCommand::Kind::UP:
            target.touchUp(command.from);
            break;
        case ScriptCommand::Kind::DRAG: {
            const unsigned ticks = std::max(1u, ticksFor(command.seconds, target.tickLength()));
            target.touchDown(command.from);
            for (unsigned i = 1; i <= ticks; ++i) {
                target.step(1);
                const float t = static_cast<float>(i) / static_cast<float>(ticks);
                target.touchMove(command.from + (command.to - command.from) * t);
            }
            target.touchUp(command.to);
            break;
        }
        case ScriptCommand::Kind::BACKGROUND:
            target.background();
            break;
        case ScriptCommand::Kind::FOREGROUND:
            target.foreground();
            break;
        case ScriptCommand::Kind::DUMP:
            if (!writeSceneDump(command.file, why)) {
                error = fileName + ":" + std::to_string(command.line) + ": " + why;
                return false;
            }
            break;
        case ScriptCommand::Kind::SCREENSHOT:
            if (!target.screenshot(command.file, why)) {
                error = fileName + ":" + std::to_string(command.line) + ": " + why;
                return false;
            }
            break;
        }
    }
    return true;
}
