// shyglimpse: the game in a window, or headless in exact ticks for scripts and tests.

#include "AppDelegate.h"
#include "Bridge/JavaHost.h"
#include "Demo.h"
#include "InputRecorder.h"
#include "ProgramOptions.h"
#include "SceneCatalogue.h"
#include "ScratchDirectory.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "StageTool.h"
#include "TraceWriter.h"
#include "Utils/SeededRandom.h"

#include "engine/backends/desktop/DesktopRunner.h"
#ifdef SHYGLIMPSE_DESKTOP_AUDIO
#include "engine/backends/desktop/audio/SdlMixerAudioBackend.h"
#endif
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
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

// The trace's lines carry the ticks of whichever runner is running.
struct TraceClock {
    TraceClock(TraceWriter* writer, const engine::Runner& runner) : writer(writer)
    {
        if (writer)
            writer->setClock([&runner] { return runner.getTicks(); });
    }
    ~TraceClock()
    {
        if (writer)
            writer->setClock({});
    }
    TraceWriter* writer;
};

// The seed named on the command line, else in the script; a recording or a demo
// without one draws one, so that it can be told and repeated.
std::optional<std::uint32_t> chooseSeed(const ProgramOptions& options, const std::vector<ScriptCommand>& script)
{
    if (options.seed)
        return options.seed;
    if (std::optional<std::uint32_t> seed = scriptSeed(script))
        return seed;
    if (!options.recordFile.empty() || options.demo)
        return static_cast<std::uint32_t>(std::random_device{}());
    return std::nullopt;
}

std::string describeRecordedRun(const ProgramOptions& options)
{
    std::string note = "recorded with --frame-size " + std::to_string(static_cast<int>(options.frameSize.width)) + "x"
                       + std::to_string(static_cast<int>(options.frameSize.height));
    if (!options.scene.empty())
        note += " --scene " + options.scene;
    return note + "; replay with the same options and --script";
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
        const ScriptOutcome outcome = playScript(script, options.scriptFile, runner, error);
        if (outcome != ScriptOutcome::Finished)
            return fail(error, exitCodeOf(outcome));
        runner.step(options.ticks.value_or(options.scriptFile.empty() ? 180 : 0));
        if (!options.screenshotFile.empty() && !writeScreenshot(options.screenshotFile, error))
            return fail(error, 1);
    }
    if (!options.dumpFile.empty() && !writeSceneDump(options.dumpFile, error))
        return fail(error, 1);
    return 0;
}

// In the window: real time, or fixed drawn ticks when a script or a screenshot must come out exact.
// A recording plays in real time with fixed ticks of game time, which its replay repeats.
int runInWindow(engine::DesktopRunner& runner, const ProgramOptions& options, const std::vector<ScriptCommand>& script,
                std::uint32_t seed)
{
    const bool fixedTicks = !options.scriptFile.empty() || !options.screenshotFile.empty();
    if (fixedTicks) {
        runner.getWindow().setVsync(false);
        runner.setPlayerInputEnabled(false);
    }
    std::ofstream recording;
    std::unique_ptr<InputRecorder> recorder;
    if (!options.recordFile.empty()) {
        recording.open(options.recordFile, std::ios::binary | std::ios::trunc);
        if (!recording)
            return fail("cannot write '" + options.recordFile + "'", 1);
        recorder = std::make_unique<InputRecorder>(
            recording, [&runner] { return runner.getTicks(); }, seed, describeRecordedRun(options));
        runner.getWindow().setVsync(false);
        runner.setFixedTicks(true);
        runner.setInputObserver(recorder.get());
    }
    const int code = runGame(runner, options, script, !fixedTicks);
    if (recorder) {
        runner.setInputObserver(nullptr);
        recorder->finish();
    }
    if (code == 0 && options.stats)
        printWindowStats(runner);
    return code;
}

// The demo draws where it can, so that each screen can be looked at afterwards.
int runDemo(const ProgramOptions& options, std::uint32_t seed, TraceWriter* tracer)
{
    ScratchDirectory scratch;
    std::string error;
    if (options.writableDir.empty()) {
        if (!scratch.create(error))
            return fail(error, 1);
        engine::FileUtils::getInstance().setWritablePath(scratch.getPath());
    }
    std::unique_ptr<engine::Runner> runner;
    if (!options.screensDir.empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        runner = engine::DesktopRunner::create("shyglimpse", options.frameSize, error);
        if (!runner)
            std::fprintf(stderr, "shyglimpse: no screens: %s\n", error.c_str());
    }
    if (!runner)
        runner = std::make_unique<engine::HeadlessRunner>(options.frameSize);
    TraceClock clock(tracer, *runner);
    AppDelegate application;
    if (!runner->launch(application))
        return fail("the application did not launch", 1);
    if (!playDemo(*runner, seed, options.screensDir, std::cout, error))
        return fail(error, 1);
    return 0;
}

// Nothing asked for but a play: without a window the game shows itself playing.
bool isPlainPlay(const ProgramOptions& options)
{
    return options.scriptFile.empty() && options.scene.empty() && options.dumpFile.empty() && !options.ticks
           && options.screenshotFile.empty() && options.recordFile.empty();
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
    std::vector<ScriptCommand> script;
    if (!options.scriptFile.empty() && !readScript(options.scriptFile, script, error))
        return fail(error, 2);
    const std::optional<std::uint32_t> seed = chooseSeed(options, script);
    if (seed)
        SeededRandom::install(*seed);

    std::ofstream traceOut;
    std::unique_ptr<TraceWriter> tracer;
    if (!options.traceFile.empty()) {
        traceOut.open(options.traceFile, std::ios::binary | std::ios::trunc);
        if (!traceOut)
            return fail("cannot write '" + options.traceFile + "'", 1);
        tracer = std::make_unique<TraceWriter>(traceOut);
    }

    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!options.resourceDir.empty())
        files.setResourceRoot(options.resourceDir);
    if (!options.writableDir.empty())
        files.setWritablePath(options.writableDir);
    if (options.host == "java" && !startJavaHost(error))
        std::fprintf(stderr, "shyglimpse: no Java host (%s); host requests are only logged\n", error.c_str());
    if (options.demo)
        return runDemo(options, *seed, tracer.get());
    if (!options.headless) {
        std::unique_ptr<engine::DesktopRunner> window =
            engine::DesktopRunner::create("shyglimpse", options.frameSize, error, openAudio);
        if (window) {
            TraceClock clock(tracer.get(), *window);
            return runInWindow(*window, options, script, seed.value_or(0));
        }
        std::fprintf(stderr, "shyglimpse: no window: %s; running headless\n", error.c_str());
        if (!options.recordFile.empty())
            return fail("--record needs a window (the player's input)", 2);
        if (isPlainPlay(options)) {
            const std::uint32_t demoSeed = seed ? *seed : static_cast<std::uint32_t>(std::random_device{}());
            SeededRandom::install(demoSeed);
            return runDemo(options, demoSeed, tracer.get());
        }
    }
    if (!options.screenshotFile.empty())
        return fail("--screenshot needs a window (run without --headless, with a display or SDL_VIDEODRIVER=offscreen)", 2);

    engine::HeadlessRunner runner(options.frameSize);
    TraceClock clock(tracer.get(), runner);
    const int code = runGame(runner, options, script, false);
    if (code == 0 && options.stats)
        std::printf("stats: %llu ticks, headless (nothing drawn)\n",
                    static_cast<unsigned long long>(runner.getTicks()));
    return code;
}
