#include "Utils/RandomHelper.h"
#include "Utils/SeededRandom.h"

#include <gtest/gtest.h>

#include <climits>

TEST(SeededRandom, DrawsTheStandardMersenneTwisterSequence)
{
    // The C++ standard gives the 10000th draw of std::mt19937 after the default seed 5489.
    SeededRandom standard(5489);
    std::uint32_t draw = 0;
    for (int i = 0; i < 10000; ++i)
        draw = standard.next();
    EXPECT_EQ(draw, 4123659995u);
    // Seeded through the constructor, as --seed 1 is.
    EXPECT_EQ(SeededRandom(1).next(), 1791095845u);
}

TEST(SeededRandom, InstalledItFeedsTheGamesDrawsFromTheStartOfItsSequence)
{
    for (int round = 0; round < 2; ++round) {
        SeededRandom::install(42);
        SeededRandom expected(42);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(RandomHelper::getRandInt(0, 999), static_cast<int>(expected.next() % 1000)) << round;
    }
    SeededRandom::uninstall();
    // The system's source again: five whole draws all equal to the seeded ones would be a
    // one in 2^160 chance.
    SeededRandom seeded(42);
    bool allSeeded = true;
    for (int i = 0; i < 5; ++i) {
        const auto draw = static_cast<std::uint32_t>(RandomHelper::getRandInt(INT_MIN, INT_MAX)) - 0x80000000u;
        allSeeded = allSeeded && draw == seeded.next();
    }
    EXPECT_FALSE(allSeeded);
}
