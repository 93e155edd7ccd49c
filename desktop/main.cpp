// shyglimpse: the game in a window, or headless in exact ticks for scripts and tests.

#include "AppDelegate.h"
#include "Bridge/JavaHost.h"
#include "ProgramOptions.h"
#include "SceneCatalogue.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "StageTool.h"
#include "Utils/SeededRandom.h"

#include "engine/backends/desktop/DesktopRunner.h"
#ifdef SHYGLIMPSE_DESKTOP_AUDIO
#include "engine/backends/desktop/audio/SdlMixerAudioBackend.h"
#endif
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

bool readScript(const std::string& file, std::vector<ScriptCommand>& commands, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read script '" + file + "'";
        return false;
    }
    std::ostringstream text;
    // A folder opens but does not read; an empty file reads nothing and is fine.
    if (in.peek() != std::ifstream::traits_type::eof())
        text << in.rdbuf();
    if (in.bad() || (in.fail() && !in.eof())) {
        error = "cannot read script '" + file + "'";
        return false;
    }
    return parseScript(text.str(), file, commands, error);
}

// In the window the game is heard through SDL_mixer, where the build has it.
std::unique_ptr<engine::AudioBackend> openAudio()
{
#ifdef SHYGLIMPSE_DESKTOP_AUDIO
    return engine::SdlMixerAudioBackend::openDefault();
#else
    return nullptr;
#endif
}

int fail(const std::string& message, int code)
{
    std::fprintf(stderr, "shyglimpse: %s\n", message.c_str());
    return code;
}

void printWindowStats(engine::DesktopRunner& runner)
{
    const engine::RenderStats& render = runner.getRenderer().getStats();
    const engine::FrameTimes& times = runner.getFrameTimes();
    const double perFrame = render.frames ? static_cast<double>(render.drawCalls) / static_cast<double>(render.frames) : 0;
    std::printf("stats: %llu frames, %llu draw calls (%.1f per frame), frame time mean %.2f ms, worst %.2f ms\n",
                static_cast<unsigned long long>(render.frames), static_cast<unsigned long long>(render.drawCalls),
                perFrame, times.getMean() * 1000, times.getWorst() * 1000);
}

// The same on both runners: the launch, then the script and the further ticks in
// fixed steps, or (a window without a script or a screenshot) real time.
int runGame(engine::Runner& runner, const ProgramOptions& options, const std::vector<ScriptCommand>& script,
            bool realTime)
{
    AppDelegate application;
    if (!runner.launch(application))
        return fail("the application did not launch", 1);
    std::string error;
    if (!options.scene.empty() && !runNamedScene(options.scene, error))
        return fail(error, 2);
    if (realTime) {
        runner.run(options.ticks);
    } else {
        if (!playScript(script, options.scriptFile, runner, error))
            return fail(error, 2);
        runner.step(options.ticks.value_or(options.scriptFile.empty() ? 180 : 0));
        if (!options.screenshotFile.empty() && !writeScreenshot(options.screenshotFile, error))
            return fail(error, 1);
    }
    if (!options.dumpFile.empty() && !writeSceneDump(options.dumpFile, error))
        return fail(error, 1);
    return 0;
}

// In the window: real time, or fixed drawn ticks when a script or a screenshot must come out exact.
int runInWindow(engine::DesktopRunner& runner, const ProgramOptions& options, const std::vector<ScriptCommand>& script)
{
    const bool fixedTicks = !options.scriptFile.empty() || !options.screenshotFile.empty();
    if (fixedTicks) {
        runner.getWindow().setVsync(false);
        runner.setPlayerInputEnabled(false);
    }
    const int code = runGame(runner, options, script, !fixedTicks);
    if (code == 0 && options.stats)
        printWindowStats(runner);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    ProgramOptions options;
    std::string error;
    if (!parseProgramOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s", programUsage());
        return fail(error, 2);
    }
    if (options.showHelp) {
        std::printf("%s", programUsage());
        return 0;
    }
    if (runsStageTool(options))
        return runStageTool(options, std::cout, std::cerr);
    if (options.seed)
        SeededRandom::install(*options.seed);
    std::vector<ScriptCommand> script;
    if (!options.scriptFile.empty() && !readScript(options.scriptFile, script, error))
        return fail(error, 2);

    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!options.resourceDir.empty())
        files.setResourceRoot(options.resourceDir);
    if (!options.writableDir.empty())
        files.setWritablePath(options.writableDir);
    if (options.host == "java" && !startJavaHost(error))
        std::fprintf(stderr, "shyglimpse: no Java host (%s); host requests are only logged\n", error.c_str());
    if (!options.headless) {
        std::unique_ptr<engine::DesktopRunner> window =
            engine::DesktopRunner::create("shyglimpse", options.frameSize, error, openAudio);
        if (window)
            return runInWindow(*window, options, script);
        std::fprintf(stderr, "shyglimpse: no window: %s; running headless\n", error.c_str());
    }
    if (!options.screenshotFile.empty())
        return fail("--screenshot needs a window (run without --headless, with a display or SDL_VIDEODRIVER=offscreen)", 2);

    engine::HeadlessRunner runner(options.frameSize);
    const int code = runGame(runner, options, script, false);
    if (code == 0 && options.stats)
        std::printf("stats: %llu ticks, headless (nothing drawn)\n",
                    static_cast<unsigned long long>(runner.getTicks()));
    return code;
}
