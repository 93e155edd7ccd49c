// The bunnymark in a web page (bunnymark.html?count=N): the native benchmark's
// scene (bench/BunnyField.h) in a 640 x 480 canvas, drawn once per browser frame.
// window.bunnymark = {fps: frames drawn in the last second, frames: frames drawn in all,
// points: the sprites the last frame drew as points}. With --still the sprites stay
// where they start; with --triangles every sprite is drawn as two triangles.

#include "bench/BunnyField.h"

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/backends/web/WebFrameLoop.h"
#include "engine/backends/web/WebPage.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kDefaultCount = 20000;

// "count=N" of the page's query, else the default.
std::size_t countOf(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--count") {
            const long long count = std::atoll(argv[i + 1]);
            if (count > 0)
                return static_cast<std::size_t>(count);
            engine::logError("bunnymark", "count '%s' is not a positive number; %zu bunnies", argv[i + 1],
                             kDefaultCount);
        }
    return kDefaultCount;
}

bool hasFlag(int argc, char** argv, const std::string& flag)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] == flag)
            return true;
    return false;
}

struct Bench {
    std::unique_ptr<engine::DesktopRunner> runner;
    std::unique_ptr<BunnyField> field;
    std::deque<std::chrono::steady_clock::time_point> frameTimes; // of the last second's frames
    std::uint64_t lastFrames = 0;
};

void countFrame(Bench& bench)
{
    const engine::RenderStats& stats = bench.runner->getRenderer().getStats();
    const std::uint64_t frames = stats.frames;
    const auto now = std::chrono::steady_clock::now();
    for (std::uint64_t i = bench.lastFrames; i < frames; ++i)
        bench.frameTimes.push_back(now);
    bench.lastFrames = frames;
    while (!bench.frameTimes.empty() && bench.frameTimes.front() <= now - std::chrono::seconds(1))
        bench.frameTimes.pop_front();
    engine::WebPage::setGlobal("bunnymark", "{\"fps\":" + std::to_string(bench.frameTimes.size())
                                                + ",\"frames\":" + std::to_string(frames) + ",\"points\":"
                                                + std::to_string(stats.lastFramePoints) + "}");
}

} // namespace

int main(int argc, char** argv)
{
    engine::setLogSink([](const std::string& line) { engine::WebPage::addLogLine(line); });
    static Bench bench;
    std::string error;
    bench.runner = engine::DesktopRunner::create("bunnymark", engine::Size(640, 480), error);
    if (!bench.runner) {
        engine::logError("bunnymark", "no WebGL canvas: %s", error.c_str());
        return 1;
    }
    engine::FileUtils::getInstance().setResourceRoot("/bench/");
    bench.runner->getRenderer().setSquaresAsPoints(!hasFlag(argc, argv, "--triangles"));
    bench.field = BunnyField::start(countOf(argc, argv), true);
    bench.field->setMoving(!hasFlag(argc, argv, "--still"));
    engine::WebFrameLoop::start(*bench.runner, {}, [] { countFrame(bench); });
    return 0;
}
