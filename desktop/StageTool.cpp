#include "StageTool.h"

#include "AppDelegate.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "LogLines.h"
#include "ScratchDirectory.h"
#include "StagePreview.h"
#include "StageReportText.h"
#include "Utils/SeededRandom.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostChannel.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"

#include <string>
#include <vector>

namespace {

// The build runs when the game scene has entered; far more than that is a build that never comes.
constexpr unsigned kMostTicksToBuild = 600;
constexpr unsigned kTicksAfterBuild = 2;

constexpr int kBroken = 1;
constexpr int kFailed = 3;

bool startsWith(const std::string& line, const char* prefix)
{
    return line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Passes the run's warnings and errors on (its debug lines too when `verbose`) and
// keeps the error lines that the build report does not hold (the stage's own are
// in it). The host's lines are left out: they only say that the tools run without one.
class ErrorLines {
public:
    ErrorLines(std::ostream& err, bool verbose)
    {
        previous = engine::setLogSink([this, &err, verbose](const std::string& line) {
            if (startsWith(line, engine::kNoHostLinePrefix) || (!verbose && !isWarningOrError(line)))
                return;
            err << line << "\n";
            if (startsWith(line, "error: ") && !startsWith(line, "error: stage: "))
                others.push_back(line);
        });
    }
    ~ErrorLines() { engine::setLogSink(std::move(previous)); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    const std::vector<std::string>& getOthers() const { return others; }

private:
    engine::LogSink previous;
    std::vector<std::string> others;
};

// The seed's generator and a fresh settings store for the run, given back at its end.
class RunSetting {
public:
    RunSetting(const ProgramOptions& options, const std::string& writable)
        : seeded(options.seed.has_value())
    {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        if (!options.resourceDir.empty())
            files.setResourceRoot(options.resourceDir);
        files.setWritablePath(writable);
        engine::UserDefault::destroyInstance();
        if (seeded)
            SeededRandom::install(*options.seed);
    }
    ~RunSetting()
    {
        engine::UserDefault::destroyInstance();
        if (seeded)
            SeededRandom::uninstall();
    }
    RunSetting(const RunSetting&) = delete;
    RunSetting& operator=(const RunSetting&) = delete;

private:
    bool seeded;
};

int fail(std::ostream& err, const std::string& message, int code)
{
    err << "shyglimpse: " << message << "\n";
    return code;
}

// Steps until the field's build has run; null when there is no field or no build.
GameLayer* buildStage(engine::HeadlessRunner& runner, int stage, std::string& error)
{
    GameScene* game = GameScene::sceneWithGameMode(GameMode::Normal, stage);
    GameLayer* field = game ? game->getGameLayer() : nullptr;
    if (!field) {
        error = "the game scene of stage " + std::to_string(stage) + " could not be made";
        return nullptr;
    }
    engine::Director::getInstance()->replaceScene(game);
    for (unsigned tick = 0; tick < kMostTicksToBuild && !field->getBuildReport().built; ++tick)
        runner.step();
    if (!field->getBuildReport().built) {
        error = "the stage build of stage " + std::to_string(stage) + " did not run";
        return nullptr;
    }
    runner.step(kTicksAfterBuild);
    return field;
}

} // namespace

int runStageTool(const ProgramOptions& options, std::ostream& out, std::ostream& err)
{
    const int stage = options.checkStage > 0 ? options.checkStage : options.previewStage;
    std::string error;
    ScratchDirectory scratch;
    if (options.writableDir.empty() && !scratch.create(error))
        return fail(err, error, kFailed);

    ErrorLines errorLines(err, options.verbose);
    RunSetting setting(options, options.writableDir.empty() ? scratch.getPath() : options.writableDir);
    engine::HeadlessRunner runner(options.frameSize);
    AppDelegate application;
    if (!runner.launch(application))
        return fail(err, "the application did not launch", kFailed);
    GameLayer* field = buildStage(runner, stage, error);
    if (!field)
        return fail(err, error, kFailed);

    const StageBuildReport& report = field->getBuildReport();
    const std::vector<std::string> others = errorLines.getOthers();
    if (options.checkStage > 0)
        out << describeStageBuild(report, others) << std::flush;
    if (options.previewStage > 0 && !StagePreview::write(*field, options.previewFile, error))
        return fail(err, "no preview of stage " + std::to_string(stage) + ": " + error, kFailed);
    if (!isSoundStage(report, others))
        return fail(err, report.stageFile + " is broken: " + std::to_string(report.errors.size() + others.size())
                             + " error(s), named above", kBroken);
    return 0;
}
