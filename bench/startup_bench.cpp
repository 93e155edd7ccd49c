// Start-up with the seven launch atlases: the time from the window being open (with
// its GL context and the renderer's programs) to the first drawn frame that shows a
// sprite of every atlas, from the cooked atlases the build writes and from their
// PNGs, beside a plain decode of the same PNG files one after another with libpng.
// The first frame is the scene below: one sprite of each whole atlas, seven layers
// over the whole window (the game's title screen draws fewer). Opening the window is
// timed apart ("window_open_ms"): it is the same whatever the atlases are.
//
// The time is the mean of five launches in one process. The first of them, the only
// one the game has, is also shown apart ("first_launch_ms"): every page of its 80 MB
// of texture storage is fresh memory, which the driver clears as it allocates it (a
// page fault every 4 KB); the later launches find some of that memory still kept by
// the allocator.
//
// The memory of the launch, as resident sets: the process before the window, the
// GL stack (what opening the window and its context adds: SDL, Mesa, LLVM), the
// textures (the bytes uploaded) and the rest (the peak beyond those three: decoded
// pixels not yet freed, decoder buffers, the atlases' frames). Only the first launch
// of the process reports it (later ones find memory the allocator kept): for the
// PNGs' split, run that one alone (--benchmark_filter=cooked:0).

#include "Classes/ResourceCatalogue.h"

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene.h"
#include "engine/sprites.h"
#include "engine/sprites/CookedImage.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <filesystem>
#include <string>
#include <utility>

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr double kMegabyte = 1024.0 * 1024.0;

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMegabyte;
}

// The kernel's high-water mark of the resident set, since the last resetPeakResident().
double peakResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
    return 0;
}

void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// CPU time of every thread of the process (ours, the decoders, llvmpipe's).
double processCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The build's cooked pictures of the checkout's data; "" where the build cooks none (no Zstandard).
std::string builtCookedRoot()
{
    std::error_code error;
    return std::filesystem::is_directory(SHYGLIMPSE_COOKED_DIR, error) ? SHYGLIMPSE_COOKED_DIR : "";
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

bool launchedBefore = false;

// state.range(0): 1 reads the cooked atlases, 0 their PNGs.
void LaunchToFirstFrame(benchmark::State& state)
{
    const bool firstInProcess = !std::exchange(launchedBefore, true);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    useGameResources();
    const bool cooked = state.range(0) == 1;
    TextureCache::getInstance().setCookedRoot(cooked ? builtCookedRoot() : std::string());
    if (cooked && TextureCache::getInstance().getCookedRoot().empty()) {
        state.SkipWithError("this build cooks no atlases (no Zstandard)");
        return;
    }
    double beforeWindow = 0;
    double glStack = 0;
    double peak = 0;
    double windowMilliseconds = 0;
    double sheetMilliseconds = 0;
    double cpuMilliseconds = 0;
    double firstLaunchMilliseconds = 0;
    std::size_t textureBytes = 0;
    for (auto _ : state) {
        const bool first = beforeWindow == 0;
        if (first) {
            beforeWindow = residentMegabytes();
            resetPeakResident();
        }
        const Clock::time_point opening = Clock::now();
        std::string error;
        auto runner = DesktopRunner::create("startup", Size(640, 1136), error);
        if (!runner) {
            state.SkipWithError(("no GL context: " + error).c_str());
            return;
        }
        const Clock::time_point opened = Clock::now();
        const double cpuAtOpen = processCpuMilliseconds();
        if (first)
            glStack = residentMegabytes() - beforeWindow;
        LaunchApplication application;
        if (!runner->launch(application)) {
            state.SkipWithError("a launch atlas did not load");
            return;
        }
        const Clock::time_point launched = Clock::now();
        runner->step(1);
        runner->getWindow().gl().Finish();
        const Clock::time_point drawn = Clock::now();
        cpuMilliseconds += processCpuMilliseconds() - cpuAtOpen;
        state.SetIterationTime(millisecondsBetween(opened, drawn) / 1000.0);
        windowMilliseconds += millisecondsBetween(opening, opened);
        sheetMilliseconds += millisecondsBetween(opened, launched);
        if (first) {
            peak = peakResidentMegabytes();
            firstLaunchMilliseconds = millisecondsBetween(opened, drawn);
        }
        textureBytes = runner->getRenderer().getTextures().getUploadedBytes();
        runner.reset();
        SpriteFrameCache::getInstance().removeSpriteFrames();
    }
    const double iterations = static_cast<double>(state.iterations());
    const double textures = static_cast<double>(textureBytes) / kMegabyte;
    state.counters["window_open_ms"] = windowMilliseconds / iterations;
    // Of the timed part: the seven sheets read and their textures' decodes started.
    state.counters["sheets_ms"] = sheetMilliseconds / iterations;
    // Of the timed part: the CPU time of all threads; near twice the time, two cores are saturated.
    state.counters["cpu_ms"] = cpuMilliseconds / iterations;
    state.counters["texture_MB"] = textures;
    if (!firstInProcess)
        return;
    state.counters["first_launch_ms"] = firstLaunchMilliseconds;
    state.counters["rss_before_window_MB"] = beforeWindow;
    state.counters["gl_stack_MB"] = glStack;
    state.counters["rest_MB"] = peak - beforeWindow - glStack - textures;
    state.counters["peak_rss_MB"] = peak;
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

// The same seven atlases from their cooked files: what the launch's workers decompress.
void DecodeCookedOneAfterAnother(benchmark::State& state)
{
    useGameResources();
    TextureCache& cache = TextureCache::getInstance();
    cache.setCookedRoot(builtCookedRoot());
    std::vector<std::string> paths;
    for (const char* sheet : kLaunchSpriteSheets) {
        const std::string texture = std::string(sheet).substr(0, std::string(sheet).size() - 6) + ".png";
        Texture2D* loaded = cache.addImage(texture);
        paths.push_back(loaded ? cache.getCookedFile(*loaded) : std::string());
        if (paths.back().empty()) {
            state.SkipWithError(("no cooked file for " + texture).c_str());
            return;
        }
    }
    cache.removeAllTextures();
    AutoreleasePool::getInstance().drain();
    for (auto _ : state) {
        for (const std::string& path : paths) {
            CookedImage image;
            std::string error;
            if (!image.decode(path, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            benchmark::DoNotOptimize(image.getPixels().data());
        }
    }
}

} // namespace

BENCHMARK(LaunchToFirstFrame)
    ->ArgName("cooked")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(DecodeOneAfterAnother)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(DecodeCookedOneAfterAnother)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
