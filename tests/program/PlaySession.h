#pragma once
// One run of the game as the program makes it: a fresh settings store, every
// draw from a seed, the trace written to memory, the game launched on a runner
// and a first scene opened by name. Runs end with the store and sounds dropped,
// so that the next run in the same process starts as a new launch would.

#include "AppDelegate.h"
#include "SceneCatalogue.h"
#include "ScratchDirectory.h"
#include "TraceWriter.h"
#include "Utils/SeededRandom.h"
#include "Utils/SoundManager.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Runner.h"
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

class PlaySession {
public:
    explicit PlaySession(std::uint32_t seed) : writer(trace)
    {
        std::string error;
        EXPECT_TRUE(scratch.create(error)) << error;
        engine::FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_RESOURCE_DIR);
        engine::FileUtils::getInstance().setWritablePath(scratch.getPath());
        engine::UserDefault::destroyInstance();
        SoundManager::destroyInstance();
        SeededRandom::install(seed);
    }
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;
    ~PlaySession()
    {
        writer.setClock({});
        SeededRandom::uninstall();
        SoundManager::destroyInstance();
        engine::UserDefault::destroyInstance();
    }

    // Launches on `runner` (which the caller keeps past this session's play) and opens `scene`.
    bool launch(engine::Runner& runner, const std::string& scene)
    {
        writer.setClock([&runner] { return runner.getTicks(); });
        if (!runner.launch(application))
            return false;
        std::string error;
        const bool opened = scene.empty() || runNamedScene(scene, error);
        EXPECT_TRUE(opened) << error;
        return opened;
    }

    std::string traceText() const { return trace.str(); }
    const std::string& getWritable() const { return scratch.getPath(); }

private:
    ScratchDirectory scratch;
    std::ostringstream trace;
    TraceWriter writer;
    AppDelegate application;
};
