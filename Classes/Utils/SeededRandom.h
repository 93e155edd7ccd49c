#pragma once
// A reproducible source of draws for RandomHelper: one seed gives the same
// crowd, the same target and the same loading times on every run, platform and
// build. The generator is std::mt19937 seeded through its constructor with the
// 32-bit seed; the C++ standard fixes both that seeding and the output sequence,
// so no library or compiler can change the numbers.

#include <cstdint>
#include <random>

class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : generator(seed) {}

    // The next 32-bit draw.
    std::uint32_t next() { return static_cast<std::uint32_t>(generator()); }

    // From now on every draw of RandomHelper comes from a fresh generator with `seed`.
    static void install(std::uint32_t seed);
    // Gives the draws back to the system source.
    static void uninstall();

private:
    std::mt19937 generator;
};
