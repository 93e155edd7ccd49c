// shyglimpse: the game in a window, or headless in exact ticks for scripts and tests.

#include "AppDelegate.h"
#include "Bridge/JavaHost.h"
#include "SceneCatalogue.h"
#include "HeadlessTarget.h"
#include "ProgramOptions.h"
#include "Script.h"
#include "ScriptPlayer.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <fstream>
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
    text << in.rdbuf();
    return parseScript(text.str(), file, commands, error);
}

int fail(const std::string& message, int code)
{
    std::fprintf(stderr, "shyglimpse: %s\n", message.c_str());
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
    if (!options.headless)
        std::fprintf(stderr, "shyglimpse: this build has no window backend; running headless\n");

    engine::HeadlessRunner runner(options.frameSize);
    AppDelegate application;
    if (!runner.launch(application))
        return fail("the application did not launch", 1);
    if (!options.scene.empty() && !runNamedScene(options.scene, error))
        return fail(error, 2);

    HeadlessTarget target(runner);
    if (!playScript(script, options.scriptFile, target, error))
        return fail(error, 2);
    const unsigned defaultTicks = options.scriptFile.empty() ? 180 : 0;
    runner.step(options.ticks.value_or(defaultTicks));

    if (!options.dumpFile.empty() && !writeSceneDump(options.dumpFile, error))
        return fail(error, 1);
    return 0;
}
