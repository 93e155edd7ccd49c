// What a script costs to read: time, and the heap it takes per command. A long
// script must stay within 64 bytes a command on average, so that the largest
// script the program reads (16 MB) stays within a few hundred megabytes.

#include "AllocationCounter.h"

#include "desktop/Script.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double GOAL_BYTES_PER_COMMAND = 64;

std::string repeated(const std::string& lines, std::size_t times)
{
    std::string text;
    text.reserve(lines.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += lines;
    return text;
}

// `goal`: the most bytes a command may take on average, or 0 for none.
void readScript(benchmark::State& state, const std::string& text, const char* what, double goal)
{
    std::size_t bytes = 0;
    std::size_t commands = 0;
    for (auto _ : state) {
        std::vector<ScriptCommand> script;
        std::string error;
        const std::size_t before = allocation_counter::bytes;
        if (!parseScript(text, "bench.txt", script, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        bytes = allocation_counter::bytes - before;
        commands = script.size();
        benchmark::DoNotOptimize(script.data());
    }
    const double perCommand = static_cast<double>(bytes) / static_cast<double>(commands);
    state.counters["bytes_per_command"] = perCommand;
    state.counters["commands"] = static_cast<double>(commands);
    std::printf("%s: %zu commands, %.1f bytes a command", what, commands, perCommand);
    if (goal > 0)
        std::printf(" (goal: at most %.0f)", goal);
    std::printf("\n");
}

void BM_ReadAMillionWaits(benchmark::State& state)
{
    readScript(state, repeated("wait 0\n", 1000000), "a million 'wait 0' lines", GOAL_BYTES_PER_COMMAND);
}
BENCHMARK(BM_ReadAMillionWaits)->Unit(benchmark::kMillisecond)->Iterations(3);

// A recording's shape: ticks between touches, now and then a check whose text
// costs beyond the command itself.
void BM_ReadARecording(benchmark::State& state)
{
    readScript(state,
               repeated("wait-ticks 3\ndown 160.5 240.25\nmove 161 250\nup 161 250\nfinger 1 down 10 20\n"
                        "finger 1 up 10 20\nkey back\nexpect-frame main_pause.png\n",
                        125000),
               "a recording of a million lines, an eighth of them with a text", 0);
}
BENCHMARK(BM_ReadARecording)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
