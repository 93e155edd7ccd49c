// A long session: 1,000 plays in a row (each stage in turn, found, timed out,
// or timed out after a pause), each to its result screen. The memory the
// process holds must stay flat once the first plays have filled the caches:
// the growth of the resident set after the first 50 plays is printed (goal:
// under 1 MB).
// Beside it, find-target as QA scripts and the demo use it: every stage with
// 1,000 seeds, each played until the finger has tapped; the count of targets
// found is printed (goal: all of them).

#include "AppDelegate.h"
#include "PlayerMoves.h"

#include "tests/support/SoakPlays.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

// A quiet session with its saved progress in a folder of its own, removed at the end.
class QuietSession {
public:
    explicit QuietSession(const char* folder) : writable(std::filesystem::temp_directory_path() / folder)
    {
        std::filesystem::create_directories(writable);
        engine::FileUtils::getInstance().setWritablePath(writable.string());
        engine::UserDefault::destroyInstance();
        engine::setLogSink([](const std::string&) {});
    }
    QuietSession(const QuietSession&) = delete;
    QuietSession& operator=(const QuietSession&) = delete;
    ~QuietSession()
    {
        SeededRandom::uninstall();
        engine::setLogSink(nullptr);
        std::filesystem::remove_all(writable);
    }

private:
    std::filesystem::path writable;
};

// The game launched on a headless runner of the default frame.
struct LaunchedGame {
    LaunchedGame()
    {
        runner.launch(app);
        runner.step();
    }
    engine::HeadlessRunner runner{engine::Size(640, 1136)};
    AppDelegate app;
};

void ThousandPlays(benchmark::State& state)
{
    QuietSession session("shyglimpse_soak_bench");
    for (auto _ : state) {
        LaunchedGame game;
        engine::HeadlessRunner& runner = game.runner;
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
}
BENCHMARK(ThousandPlays)->Iterations(1)->Unit(benchmark::kSecond);

void FindTargetThousandSeeds(benchmark::State& state)
{
    QuietSession session("shyglimpse_find_target_bench");
    constexpr int kStages = 10;
    constexpr std::uint32_t kSeeds = 1000;
    for (auto _ : state) {
        LaunchedGame launched;
        engine::HeadlessRunner& runner = launched.runner;
        int found = 0;
        for (int stage = 1; stage <= kStages; ++stage)
            for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
                SeededRandom::install(seed);
                GameScene* game = soak::startPlay(runner, stage);
                std::string error;
                if (findTarget(runner, *game, error) && game->getGameLayer()->getIsCorrect())
                    ++found;
                else
                    std::printf("find-target: stage %d, seed %u: %s\n", stage, static_cast<unsigned>(seed),
                                error.empty() ? "the tap missed the target" : error.c_str());
            }
        std::printf("find-target: %d of %d targets found (stages 1 to %d, seeds 1 to %u each)\n", found,
                    kStages * static_cast<int>(kSeeds), kStages, static_cast<unsigned>(kSeeds));
        state.counters["plays"] = kStages * static_cast<double>(kSeeds);
        state.counters["found"] = found;
    }
}
BENCHMARK(FindTargetThousandSeeds)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
