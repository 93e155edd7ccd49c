#pragma once
// The game played by itself, as a player would: stages 1 to 3, each one loaded,
// started with a tap, looked around by dragging, missed once and then found.
// Where the runner draws (a window, also off-screen) each screen is written as
// a PNG; each stage ends with one summary line.

#include <cstdint>
#include <ostream>
#include <string>

namespace engine {
class Runner;
}

struct DemoStage {
    int stage = 0;
    std::uint32_t seed = 0;
    float timeLeft = 0; // seconds on the clock when the target was found
    int misses = 0;
    bool found = false;
};

// "demo: stage 1, seed 7, found, time left 41.5 s, misses 1"
std::string describeDemoStage(const DemoStage& stage);

// One stage (`stage.stage`) from its loading screen to its result; fills in the rest of `stage`.
bool playDemoStage(engine::Runner& runner, const std::string& screensDir, DemoStage& stage, std::string& error);

// Plays on a launched game; `screensDir` empty: no pictures. False with `error`
// set when a stage does not reach its play or its result.
bool playDemo(engine::Runner& runner, std::uint32_t seed, const std::string& screensDir, std::ostream& out,
              std::string& error);
