// Reading sprite-sheet property lists in the common texture-packer layout:
// a "frames" dict of frame dicts (frame, offset, rotated, sourceColorRect,
// sourceSize) and a "metadata" dict. The argument is the number of frames:
// 3,200 frames make a 1 MB file, 10,000 frames about 3.1 MB.
#include "engine/data/Plist.h"
#include "engine/data/ValueMap.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string makeSheet(int frames)
{
    using engine::Value;
    engine::ValueMap frameMap;
    for (int i = 0; i < frames; ++i) {
        engine::ValueMap frame;
        frame["frame"] = Value("{{" + std::to_string(i % 2048) + "," + std::to_string(i / 2048) + "},{80,160}}");
        frame["offset"] = Value("{0,-2}");
        frame["rotated"] = Value(i % 3 == 0);
        frame["sourceColorRect"] = Value("{{2,4},{76,152}}");
        frame["sourceSize"] = Value("{80,160}");
        frameMap["main_mob_" + std::to_string(i) + "_1.png"] = Value(std::move(frame));
    }
    engine::ValueMap metadata;
    metadata["format"] = Value(2);
    metadata["textureFileName"] = Value("main_gameimage_mob.png");
    engine::ValueMap root;
    root["frames"] = Value(std::move(frameMap));
    root["metadata"] = Value(std::move(metadata));
    return engine::writePlist(Value(std::move(root)));
}

void BM_ParseSpriteSheetPlist(benchmark::State& state)
{
    const std::string text = makeSheet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::Value root;
        std::string error;
        if (!engine::parsePlist(text, root, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseSpriteSheetPlist)->Arg(3200)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
