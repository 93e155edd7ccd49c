// shyglimpse: the game in a window, or headless in exact ticks for scripts and tests.

#include "AppDelegate.h"
#include "Bridge/JavaHost.h"
#include "DataFolders.h"
#include "Demo.h"
#include "InputRecorder.h"
#include "LaunchChecks.h"
#include "LogLines.h"
#include "ProgramOptions.h"
#include "RunEnd.h"
#include "SceneCatalogue.h"
#include "ScratchDirectory.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "StageTool.h"
#include "TraceWriter.h"
#include "WindowIcon.h"
#include "Utils/SeededRandom.h"

#include "engine/backends/desktop/DesktopRunner.h"
#ifdef SHYGLIMPSE_DESKTOP_AUDIO
#include "engine/backends/desktop/audio/SdlMixerAudioBackend.h"
#endif
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostChannel.h"
#include "engine/renderer/DrawList.h"
#include "engine/scene/Director.h"
#include "engine/sprites/TextureCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>

namespace {

// Sound libraries probing for a card print their own lines straight to stderr;
// the one line that matters is ours.
class SilencedStderr {
public:
    explicit SilencedStderr(bool silence)
    {
        if (!silence)
            return;
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int nothing = open("/dev/null", O_WRONLY);
        if (saved < 0 || nothing < 0 || dup2(nothing, STDERR_FILENO) < 0) {
            restore();
        }
        if (nothing >= 0)
            close(nothing);
    }
    ~SilencedStderr() { restore(); }
    SilencedStderr(const SilencedStderr&) = delete;
    SilencedStderr& operator=(const SilencedStderr&) = delete;

private:
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        saved = -1;
    }
    int saved = -1;
};

// In the window the game is heard through SDL_mixer, where the build has it.
std::unique_ptr<engine::AudioBackend> openAudio(bool verbose)
{
#ifdef SHYGLIMPSE_DESKTOP_AUDIO
    std::string error;
    std::unique_ptr<engine::AudioBackend> backend;
    {
        SilencedStderr quiet(!verbose);
        backend = engine::SdlMixerAudioBackend::open(error);
    }
    if (!backend)
        engine::logTagged('W', "audio", "no sound card opens (%s); the game plays silent", error.c_str());
    return backend;
#else
    static_cast<void>(verbose);
    return nullptr;
#endif
}

int fail(const std::string& message, int code)
{
    std::fprintf(stderr, "shyglimpse: %s\n", message.c_str());
    return code;
}

// Found before anything started: what is wrong, and where the right use is told.
int usageError(const std::string& message)
{
    std::fprintf(stderr, "shyglimpse: %s (see shyglimpse --help)\n", message.c_str());
    return 2;
}

// Quiet unless asked: the engine's debug lines only with --verbose. Without a host
// by choice, the requests that reach none are what was asked for, not errors.
void installLogFilter(const ProgramOptions& options)
{
    if (options.verbose)
        return;
    const bool noHostByChoice = options.host == "none";
    engine::setLogSink([noHostByChoice](const std::string& line) {
        if (!isWarningOrError(line))
            return;
        if (noHostByChoice && line.rfind(engine::kNoHostLinePrefix, 0) == 0)
            return;
        std::fprintf(stderr, "%s\n", line.c_str());
    });
}

// Runs that must repeat (scripts, screenshots, the demo) start from no saved
// progress and leave the player's own alone.
bool needsScratchProgress(const ProgramOptions& options)
{
    return options.writableDir.empty()
           && (!options.scriptFile.empty() || !options.screenshotFile.empty() || options.demo);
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
    if (times.getSteadyCount() == 0) {
        std::printf("stats: no frames past the first %llu (the launch)\n",
                    static_cast<unsigned long long>(engine::FrameTimes::SETTLING_FRAMES));
        return;
    }
    std::printf("stats: past the first %llu frames (the launch), %llu frames: frame time p50 %.2f ms, p95 %.2f ms, "
                "p99 %.2f ms, mean %.2f ms, worst %.2f ms\n",
                static_cast<unsigned long long>(engine::FrameTimes::SETTLING_FRAMES),
                static_cast<unsigned long long>(times.getSteadyCount()), times.getSteadyPercentile(0.50) * 1000,
                times.getSteadyPercentile(0.95) * 1000, times.getSteadyPercentile(0.99) * 1000,
                times.getSteadyMean() * 1000, times.getSteadyWorst() * 1000);
}

// Counted by the draw list on every drawn frame: pixels covered inside the window, and those blended.
void printFillStats()
{
    const engine::DrawList& list = engine::Director::getInstance()->getDrawList();
    const double frames = static_cast<double>(std::max<std::uint64_t>(list.getFinishedFrames(), 1));
    std::printf("fill: %.0f px shaded, %.0f px blended a frame (mean)%s\n", list.getFillTotal().shaded / frames,
                list.getFillTotal().blended / frames, engine::DrawList::isFullFill() ? ", full fill" : "");
}

// The same on both runners: the launch, then the script and the further ticks in
// fixed steps, or (a window without a script or a screenshot) real time.
int runGame(engine::Runner& runner, const ProgramOptions& options, const std::vector<ScriptCommand>& script,
            bool realTime, const std::function<void()>& launched = {})
{
    AppDelegate application;
    if (!runner.launch(application))
        return fail("the application did not launch", 1);
    if (launched)
        launched();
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
    if (!progressIsSaved(error))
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
    // The icon's frame is loaded by the launch.
    const int code = runGame(runner, options, script, !fixedTicks, [&runner] {
        std::string error;
        const std::vector<std::uint8_t> icon = makeIconPixels(kIconFrame, kIconSide, error);
        if (icon.empty())
            engine::logTagged('W', "desktop", "no window icon: %s", error.c_str());
        else
            runner.getWindow().setIcon(kIconSide, icon);
    });
    if (recorder) {
        runner.setInputObserver(nullptr);
        recorder->finish();
        std::string error;
        if (!closeWrittenFile(recording, options.recordFile, error))
            return fail(error, 1);
    }
    if (code == 0 && options.stats) {
        printWindowStats(runner);
        printFillStats();
    }
    return code;
}

// Only an open window knows its renderer's largest texture: a frame larger than
// that cannot be drawn or read whole.
bool fitsRenderer(engine::DesktopRunner& runner, const engine::Size& frame, std::string& error)
{
    const float largest = static_cast<float>(runner.getRenderer().getLargestTextureSide());
    if (largest <= 0 || (frame.width <= largest && frame.height <= largest))
        return true;
    error = "--frame-size '" + std::to_string(static_cast<int>(frame.width)) + "x"
            + std::to_string(static_cast<int>(frame.height)) + "': larger than this renderer's largest texture ("
            + std::to_string(static_cast<int>(largest)) + " pixels a side)";
    return false;
}

// The demo draws where it can, so that each screen can be looked at afterwards.
int runDemo(const ProgramOptions& options, std::uint32_t seed, TraceWriter* tracer)
{
    std::string error;
    std::unique_ptr<engine::Runner> runner;
    if (!options.screensDir.empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::unique_ptr<engine::DesktopRunner> window =
            engine::DesktopRunner::create("Shy Glimpse", options.frameSize, error);
        if (!window)
            std::fprintf(stderr, "shyglimpse: no screens: %s\n", error.c_str());
        else if (!fitsRenderer(*window, options.frameSize, error))
            return usageError(error);
        runner = std::move(window);
    }
    if (!runner)
        runner = std::make_unique<engine::HeadlessRunner>(options.frameSize);
    TraceClock clock(tracer, *runner);
    AppDelegate application;
    if (!runner->launch(application))
        return fail("the application did not launch", 1);
    if (!playDemo(*runner, seed, options.screensDir, std::cout, error))
        return fail(error, 1);
    if (!progressIsSaved(error))
        return fail(error, 1);
    return 0;
}

// Nothing asked for but a play: without a window the game shows itself playing.
bool isPlainPlay(const ProgramOptions& options)
{
    return options.scriptFile.empty() && options.scene.empty() && options.dumpFile.empty() && !options.ticks
           && options.screenshotFile.empty() && options.recordFile.empty();
}

// The trace is whole on disk, or the run fails.
int endTrace(int code, std::unique_ptr<TraceWriter>& tracer, std::ofstream& traceOut, const std::string& file)
{
    tracer.reset();
    std::string error;
    if (!closeWrittenFile(traceOut, file, error))
        return fail(error, 1);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    ProgramOptions options;
    std::string error;
    if (!parseProgramOptions(argc, argv, options, error))
        return usageError(error);
    if (options.showHelp) {
        std::printf("%s", programUsage().c_str());
        return 0;
    }
    if (options.showVersion) {
        std::printf("%s", programVersion().c_str());
        return 0;
    }
    std::vector<ScriptCommand> script;
    if (!options.scriptFile.empty() && !readScriptFile(options.scriptFile, script, error))
        return usageError(error);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const DataFolders data = findDataBeside(runningExecutable());
    const std::string resources = options.resourceDir.empty() ? data.resources : options.resourceDir;
    if (resources.empty())
        return usageError("no game data beside the program (../share/shyglimpse); name it with --resources DIR");
    if (!checkBeforeLaunch(options, script, resources, error))
        return usageError(error);
    files.setResourceRoot(resources);
    installLogFilter(options);
    if (runsStageTool(options))
        return runStageTool(options, std::cout, std::cerr);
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

    ScratchDirectory scratch;
    if (needsScratchProgress(options)) {
        if (!scratch.create(error))
            return fail(error, 1);
        files.setWritablePath(scratch.getPath());
    }
    if (!options.writableDir.empty())
        files.setWritablePath(options.writableDir);
    // The host acts (clipboard, opener, progress) only for a player in the window;
    // scripted, headless and demo runs only record. It reads the progress from the store's file.
    const bool playerWindow =
        !options.headless && !options.demo && options.scriptFile.empty() && options.screenshotFile.empty();
    setenv("SHYGLIMPSE_HOST_ACTS", playerWindow ? "1" : "0", 1);
    setenv("SHYGLIMPSE_SAVE", (files.getWritablePath() + "UserDefault.xml").c_str(), 1);
    if (options.host == "java" && !startJavaHost(data.hostJar, error, options.verbose))
        std::fprintf(stderr, "shyglimpse: no Java host (%s); host requests are only logged\n", error.c_str());
    if (options.demo)
        return endTrace(runDemo(options, *seed, tracer.get()), tracer, traceOut, options.traceFile);
    if (!options.headless) {
        // The cooked pictures belong to the data they lie beside; other data is read from its PNGs.
        if (files.getResourceRoot() == data.resources)
            engine::TextureCache::getInstance().setCookedRoot(data.cooked);
        std::unique_ptr<engine::DesktopRunner> window =
            engine::DesktopRunner::create("Shy Glimpse", options.frameSize, error,
                                          [&options] { return openAudio(options.verbose); }, !options.frameSizeGiven);
        if (window && !fitsRenderer(*window, options.frameSize, error))
            return usageError(error);
        if (window) {
            int code = 0;
            {
                TraceClock clock(tracer.get(), *window);
                code = runInWindow(*window, options, script, seed.value_or(0));
            }
            return endTrace(code, tracer, traceOut, options.traceFile);
        }
        std::fprintf(stderr, "shyglimpse: no window: %s; running headless\n", error.c_str());
        if (!options.recordFile.empty())
            return fail("--record needs a window (the player's input)", 2);
        if (isPlainPlay(options)) {
            if (options.writableDir.empty()) {
                if (!scratch.create(error))
                    return fail(error, 1);
                files.setWritablePath(scratch.getPath());
            }
            const std::uint32_t demoSeed = seed ? *seed : static_cast<std::uint32_t>(std::random_device{}());
            SeededRandom::install(demoSeed);
            return endTrace(runDemo(options, demoSeed, tracer.get()), tracer, traceOut, options.traceFile);
        }
    }
    if (!options.screenshotFile.empty())
        return fail("--screenshot needs a window (run without --headless, with a display or SDL_VIDEODRIVER=offscreen)", 2);

    engine::HeadlessRunner runner(options.frameSize);
    int code = 0;
    {
        TraceClock clock(tracer.get(), runner);
        code = runGame(runner, options, script, false);
    }
    if (code == 0 && options.stats)
        std::printf("stats: %llu ticks, headless (nothing drawn)\n",
                    static_cast<unsigned long long>(runner.getTicks()));
    return endTrace(code, tracer, traceOut, options.traceFile);
}
