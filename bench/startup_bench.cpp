// Start-up with the seven launch atlases: the time from opening the window to the
// first drawn frame that shows a sprite of every atlas, beside a plain decode of
// the same PNG files one after another with libpng. Also the memory it takes: the
// peak resident set against the atlases' texture bytes (decoded pixels are freed
// as soon as they are uploaded, so the peak should stay near the textures alone).
// "rss_before_atlases" is the window with its GL stack (Mesa, LLVM) already up.
//
// Run it in its own process (the peak is the process's): the launch comes first.

#include "Classes/ResourceCatalogue.h"

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene.h"
#include "engine/sprites.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace engine;

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void useGameResources()
{
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(SHYGLIMPSE_RESOURCE_DIR);
    files.setSearchPaths(std::vector<std::string>(std::begin(kSearchPaths), std::end(kSearchPaths)));
}

// What the game's launch does with its atlases: load every sheet, then show a scene.
class LaunchApplication : public Application {
public:
    bool applicationDidFinishLaunching() override
    {
        Director* director = Director::getInstance();
        View* view = View::create("startup");
        view->setDesignResolutionSize(320, 480, ResolutionPolicy::FIXED_WIDTH);
        director->setOpenGLView(view);
        director->setContentScaleFactor(2);
        Scene* scene = Scene::create();
        for (const char* sheet : kLaunchSpriteSheets) {
            if (!SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet))
                return false;
            const std::string texture = std::string(sheet).substr(0, std::string(sheet).size() - 6) + ".png";
            scene->addChild(Sprite::create(texture));
        }
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

void LaunchToFirstFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    useGameResources();
    // The memory of the first launch: later ones find memory that the allocator kept.
    double baseline = 0;
    double peak = 0;
    std::size_t textureBytes = 0;
    for (auto _ : state) {
        std::string error;
        auto runner = DesktopRunner::create("startup", Size(640, 1136), error);
        if (!runner) {
            state.SkipWithError(("no GL context: " + error).c_str());
            return;
        }
        if (baseline == 0)
            baseline = residentMegabytes();
        LaunchApplication application;
        if (!runner->launch(application)) {
            state.SkipWithError("a launch atlas did not load");
            return;
        }
        runner->step(1);
        runner->getWindow().gl().Finish();
        state.PauseTiming();
        if (peak == 0)
            peak = peakResidentMegabytes();
        textureBytes = runner->getRenderer().getTextures().getUploadedBytes();
        runner.reset();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        state.ResumeTiming();
    }
    const double textureMegabytes = static_cast<double>(textureBytes) / (1024.0 * 1024.0);
    state.counters["texture_MB"] = textureMegabytes;
    state.counters["rss_before_atlases_MB"] = baseline;
    state.counters["peak_rss_MB"] = peak;
    // What the atlases cost beyond their textures: decoded pixels not yet freed, decoder buffers.
    state.counters["atlas_overhead_MB"] = peak - baseline - textureMegabytes;
}

void DecodeOneAfterAnother(benchmark::State& state)
{
    useGameResources();
    std::vector<std::string> paths;
    for (const char* sheet : kLaunchSpriteSheets) {
        const std::string texture = std::string(sheet).substr(0, std::string(sheet).size() - 6) + ".png";
        paths.push_back(FileUtils::getInstance().fullPathForFilename(texture));
    }
    for (auto _ : state) {
        for (const std::string& path : paths) {
            Image image;
            std::string error;
            if (!image.decodePng(path, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            benchmark::DoNotOptimize(image.getPixels().data());
        }
    }
}

} // namespace

BENCHMARK(LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(DecodeOneAfterAnother)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
