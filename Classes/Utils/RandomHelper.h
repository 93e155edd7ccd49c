#pragma once
// Random integers, shuffles, weighted picks and coin tosses for the game.
//
// Every draw is one 32-bit number from the system's arc4random, which needs no
// seeding, so every run differs. Tests replace the source with setSource to
// script the draws. Ranges are reduced with a plain modulo (no rejection of
// biased draws), which is good enough for the small ranges the game uses.

#include "engine/data/Value.h"

#include <cstdint>
#include <functional>

class RandomHelper {
public:
    using Source = std::function<std::uint32_t()>;

    RandomHelper() = delete;

    // An int in [min, max], both ends included. A range of one value or an empty
    // one (max <= min) logs "max > min" and gives min without drawing.
    static int getRandInt(int min, int max);
    // Shuffles the list in place (Fisher-Yates from the end, one draw per swap).
    static void randomizedArray(engine::ValueVector& values);
    // An index from 0 to count - 1, each with the probability weight / sum.
    // Weights of 0 (and negative ones) are never chosen; when nothing has weight,
    // one error line and 0.
    static int getRandomByWeight(const int* weights, int count);
    // True and false equally likely.
    static bool coinToss();

    // Where the draws come from; an empty function restores arc4random.
    static void setSource(Source source);

private:
    static std::uint32_t draw();
};
