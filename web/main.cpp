// shyglimpse in a web page: the window backend drawing with WebGL 1 into the page's
// canvas, driven by the browser's frames. The page (page.js) has turned its
// address's query into the program's options, written a script it was given into
// the file system and loaded the saved progress before this runs.
//
// A script plays at once, in fixed ticks, exactly as the program plays it; the
// page then goes on in real time. Everything a run has to report goes to the
// page's record (window.shyglimpse), which keeps the page alive after main returns.

#include "AppDelegate.h"
#include "LaunchChecks.h"
#include "LineForwarder.h"
#include "ProgramOptions.h"
#include "SceneCatalogue.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "StageSelectLayer.h"
#include "TraceWriter.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SeededRandom.h"

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/backends/desktop/audio/SdlMixerAudioBackend.h"
#include "engine/backends/web/WebFrameLoop.h"
#include "engine/backends/web/WebHost.h"
#include "engine/backends/web/WebPage.h"
#include "engine/backends/web/WebStorage.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Where page.js has the game's data set preloaded.
constexpr const char* kResourceRoot = "/Resources/";
// Where the page's shyglimpse.dumpScene() has the running scene written.
constexpr const char* kSceneDumpFile = "/tmp/scene.json";

// What lives as long as the page: main returns while the browser drives the frames.
struct PageRun {
    LineForwarder traceLines{[](const std::string& line) { engine::WebPage::addTraceLine(line); }};
    std::ostream traceStream{&traceLines};
    TraceWriter tracer{traceStream};
    std::unique_ptr<engine::DesktopRunner> runner;
    AppDelegate application;
    bool ready = false;
};

void report(const std::string& message)
{
    engine::WebPage::addLogLine("shyglimpse: " + message);
}

std::unique_ptr<engine::AudioBackend> openAudio()
{
    std::string error;
    std::unique_ptr<engine::AudioBackend> backend = engine::SdlMixerAudioBackend::open(error);
    if (!backend)
        engine::logTagged('W', "audio", "no sound opens (%s); the game plays silent", error.c_str());
    return backend;
}

// A bad address or script is reported, and the page plays the game without it.
ProgramOptions readOptions(int argc, char** argv, std::vector<ScriptCommand>& script)
{
    ProgramOptions options;
    std::string error;
    if (!parseProgramOptions(argc, argv, options, error)) {
        report(error);
        if (std::find(argv, argv + argc, std::string("--script")) != argv + argc)
            engine::WebPage::finishScript(2, error);
        return {};
    }
    if (!options.scriptFile.empty()
        && (!readScriptFile(options.scriptFile, script, error)
            || !checkBeforeLaunch(options, script, kResourceRoot, error))) {
        report(error);
        engine::WebPage::finishScript(2, error);
        script.clear();
        options.scriptFile.clear();
    }
    if (!options.scene.empty() && !isKnownScene(options.scene, error)) {
        report(error);
        options.scene.clear();
    }
    return options;
}

// Nothing can be played: the page says why, and a script waiting for the run ends.
int stop(const std::string& message, const ProgramOptions& options)
{
    report(message);
    if (!options.scriptFile.empty())
        engine::WebPage::finishScript(2, message);
    return 1;
}

void noteFirstFrame(PageRun& run)
{
    if (run.ready || run.runner->getRenderer().getStats().frames == 0)
        return;
    run.ready = true;
    engine::WebPage::markReady();
}

} // namespace

// The page's shyglimpse.dumpScene(): the running scene's tree, as a script's `dump`
// writes it, for testers looking at the page between frames.
extern "C" EMSCRIPTEN_KEEPALIVE int shyglimpse_dump_scene()
{
    std::string error;
    if (writeSceneDump(kSceneDumpFile, error))
        return 1;
    report(error);
    return 0;
}

// The page's ranking (web/host.js): the player's progress as the save holds it,
// {"stages":10,"unlocked":N,"cleared":[stage, ...]}, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* shyglimpse_progress()
{
    constexpr int stages = StageSelectLayer::kStageCount;
    // A fresh save has stored nothing yet, and the select screen opens stage 1 then;
    // clearing the last stage stores one past it.
    const int unlocked = std::clamp(PrivateUserDefault::getUnlockedStage(), 1, stages);
    static std::string json;
    json = "{\"stages\":" + std::to_string(stages) + ",\"unlocked\":" + std::to_string(unlocked) + ",\"cleared\":[";
    const char* separator = "";
    for (int stage = 1; stage <= stages; ++stage) {
        if (PrivateUserDefault::getStageClear(stage)) {
            json += separator + std::to_string(stage);
            separator = ",";
        }
    }
    json += "]}";
    return json.c_str();
}

int main(int argc, char** argv)
{
    engine::setLogSink([](const std::string& line) { engine::WebPage::addLogLine(line); });
    engine::FileUtils::getInstance().setResourceRoot(kResourceRoot);
    std::vector<ScriptCommand> script;
    const ProgramOptions options = readOptions(argc, argv, script);
    if (const std::optional<std::uint32_t> seed = options.seed ? options.seed : scriptSeed(script))
        SeededRandom::install(*seed);
    engine::WebStorage::install();
    engine::WebHost::install();

    static PageRun run;
    std::string error;
    run.runner = engine::DesktopRunner::create("Shy Glimpse", options.frameSize, error, &openAudio);
    if (!run.runner)
        return stop("no WebGL canvas: " + error, options);
    engine::DesktopRunner& runner = *run.runner;
    run.tracer.setClock([&runner] { return runner.getTicks(); });
    if (!runner.launch(run.application))
        return stop("the application did not launch", options);
    if (!options.scene.empty() && !runNamedScene(options.scene, error))
        report(error);
    std::optional<unsigned> realTimeTicks = options.ticks;
    if (!options.scriptFile.empty()) {
        runner.setPlayerInputEnabled(false);
        const ScriptOutcome outcome = playScript(script, options.scriptFile, runner, error);
        if (outcome == ScriptOutcome::Finished)
            runner.step(options.ticks.value_or(0));
        else
            report(error);
        runner.setPlayerInputEnabled(true);
        realTimeTicks.reset();
        engine::WebPage::finishScript(exitCodeOf(outcome), outcome == ScriptOutcome::Finished ? "" : error);
    }
    noteFirstFrame(run);
    engine::WebFrameLoop::start(runner, realTimeTicks, [] { noteFirstFrame(run); });
    return 0;
}
