// A long session: 1,000 plays in a row (each stage in turn, found, timed out,
// or timed out after a pause), each to its result screen. The memory the
// process holds must stay flat once the first plays have filled the caches:
// the growth of the resident set after the first 50 plays is printed (goal:
// under 1 MB).

#include "AppDelegate.h"

#include "tests/support/SoakPlays.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void ThousandPlays(benchmark::State& state)
{
    const std::string writable = (std::filesystem::temp_directory_path() / "shyglimpse_soak_bench").string();
    std::filesystem::create_directories(writable);
    engine::FileUtils::getInstance().setWritablePath(writable);
    engine::UserDefault::destroyInstance();
    engine::setLogSink([](const std::string&) {});
    for (auto _ : state) {
        engine::HeadlessRunner runner(engine::Size(640, 1136));
        AppDelegate app;
        runner.launch(app);
        runner.step();
        long afterWarmUp = 0;
        int failures = 0;
        for (int play = 0; play < 1000; ++play) {
            if (!soak::playOnce(runner, play))
                ++failures;
            if (play == 49)
                afterWarmUp = soak::residentKilobytes();
        }
        state.counters["rss_growth_kb"] = static_cast<double>(soak::residentKilobytes() - afterWarmUp);
        state.counters["failed_plays"] = failures;
    }
    SeededRandom::uninstall();
    engine::setLogSink(nullptr);
    std::filesystem::remove_all(writable);
}
BENCHMARK(ThousandPlays)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
