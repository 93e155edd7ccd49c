/*
 * Pins down the exact arithmetic behind random numbers, shuffles, weighted picks and coin tosses.
 * Most tests replace the random source with a fixed list of draws, so each result can be worked
 * out by hand and the number of draws consumed can be checked. The source is shared static state:
 * the fixture installs it per script and removes it after each test. The order of draws matters,
 * since each call takes the next one from the list.
 */
#include "support/LogCapture.h"

#include "Utils/CommonFunction.h"
#include "Utils/RandomHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Hands out the given draws in order and counts them; running out fails the test.
class ScriptedRandom : public ::testing::Test {
protected:
    // The installed source holds a pointer to this fixture, so it must be removed before the
    // fixture is destroyed, or a later draw would reach a dead object.
    void TearDown() override { RandomHelper::setSource({}); }

    // Replaces the list and restarts the count, so a test may call it once per case. An empty list
    // turns every draw into a test failure, which is how tests demand that nothing is drawn.
    void script(std::vector<std::uint32_t> draws)
    {
        m_draws = std::move(draws);
        m_next = 0;
        RandomHelper::setSource([this]() -> std::uint32_t {
            if (m_next >= m_draws.size()) {
                ADD_FAILURE() << "more draws than scripted";
                return 0;
            }
            return m_draws[m_next++];
        });
    }
    std::size_t drawsTaken() const { return m_next; }

private:
    std::vector<std::uint32_t> m_draws;
    std::size_t m_next = 0;
};

// Runs on the default source, without a script. With fair draws, the chance that 1000 tries miss
// one of the two values is 2^-999.
TEST(RandomDraws, RandIntFromZeroToOneGivesBothEndsAndNothingElse)
{
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i)
        seen.insert(RandomHelper::getRandInt(0, 1));
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

struct RandIntCase {
    int min;
    int max;
    std::uint32_t draw;
    int expected;
};

TEST_F(ScriptedRandom, RandIntIsMinPlusTheDrawModuloTheRange)
{
    // The range counts both ends. For 5 to 10 it is 6, so a draw of 14 leaves 2 and gives 7. For
    // -10 to -5 the largest draw, 2^32 - 1, leaves 3 and gives -7.
    const RandIntCase cases[] = {
        {0, 1, 7, 1},
        {5, 10, 14, 7},
        {-3, 3, 10, 0},
        {-10, -5, 0xFFFFFFFFu, -7},
        // The widest range has 2^32 values: the whole draw, and no division by zero.
        {INT_MIN, INT_MAX, 5, INT_MIN + 5},
        {INT_MIN, INT_MAX, 0xFFFFFFFFu, INT_MAX},
        {INT_MAX - 1, INT_MAX, 3, INT_MAX},
    };
    for (const RandIntCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        script({c.draw});
        EXPECT_EQ(RandomHelper::getRandInt(c.min, c.max), c.expected);
    }
}

TEST_F(ScriptedRandom, RandIntWithoutARangeReportsItAndGivesMin)
{
    script({});
    LogCapture log;
    // Equal bounds are treated like reversed ones: min comes back, an error is logged and no draw
    // is spent. A caller wanting a single fixed value gets it, but with a log line.
    EXPECT_EQ(RandomHelper::getRandInt(4, 4), 4);
    EXPECT_EQ(RandomHelper::getRandInt(9, 2), 9);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"error: random: max > min", "error: random: max > min"}));
    EXPECT_EQ(drawsTaken(), 0u);
}

// Place i swaps with place j = draw % (i + 1), for i from the last down to 1. Place 0 has no
// partner left, so four values take three draws.
TEST_F(ScriptedRandom, ShuffleSwapsFromTheEndWithOneDrawPerPlace)
{
    // i = 3: j = 0 -> d b c a; i = 2: j = 4 % 3 = 1 -> d c b a; i = 1: j = 3 % 2 = 1 stays.
    script({0, 4, 3});
    engine::ValueVector values{engine::Value("a"), engine::Value("b"), engine::Value("c"), engine::Value("d")};
    RandomHelper::randomizedArray(values);
    EXPECT_EQ(values,
              (engine::ValueVector{engine::Value("d"), engine::Value("c"), engine::Value("b"), engine::Value("a")}));
    EXPECT_EQ(drawsTaken(), 3u);
}

TEST_F(ScriptedRandom, ShortListsStayAsTheyAreWithoutDrawing)
{
    script({});
    engine::ValueVector empty;
    engine::ValueVector single{engine::Value(7)};
    RandomHelper::randomizedArray(empty);
    RandomHelper::randomizedArray(single);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(single, engine::ValueVector{engine::Value(7)});
}

TEST_F(ScriptedRandom, WeightedPickWalksTheWeightsWithTheDrawModuloTheSum)
{
    // The sum is 6. A remainder of 0 picks index 0, 1 and 2 pick index 1, and 3 to 5 pick index 2;
    // a draw of 6 wraps round to index 0.
    const int weights[] = {1, 2, 3};
    const std::uint32_t draws[] = {0, 1, 2, 3, 5, 6, 0xFFFFFFFFu};
    const int expected[] = {0, 1, 1, 2, 2, 0, 2}; // 2^32 - 1 = 3 (mod 6)
    for (std::size_t i = 0; i < std::size(draws); ++i) {
        script({draws[i]});
        EXPECT_EQ(RandomHelper::getRandomByWeight(weights, 3), expected[i]) << "draw " << draws[i];
    }
}

TEST_F(ScriptedRandom, AWeightOfZeroIsNeverChosen)
{
    // With a sum of 5, the twenty draws go through each remainder four times. Remainder 0 is the
    // delicate one: it must pass over the leading zero weight rather than stop there.
    const int weights[] = {0, 5, 0};
    for (std::uint32_t draw = 0; draw < 20; ++draw) {
        script({draw});
        EXPECT_EQ(RandomHelper::getRandomByWeight(weights, 3), 1) << "draw " << draw;
    }
}

TEST_F(ScriptedRandom, WeightsWithNothingToChooseGiveZeroWithoutDividingByZero)
{
    script({});
    LogCapture log;
    const int zeros[] = {0, 0};
    const int negative[] = {-4, 0};
    // Index 0 is also a valid pick, so the log line is the only sign that the weights were
    // unusable. A zero sum, a negative sum and a null array each add one line.
    EXPECT_EQ(RandomHelper::getRandomByWeight(zeros, 2), 0);
    EXPECT_EQ(RandomHelper::getRandomByWeight(negative, 2), 0);
    EXPECT_EQ(RandomHelper::getRandomByWeight(nullptr, 3), 0);
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(drawsTaken(), 0u);
}

TEST_F(ScriptedRandom, CoinTossIsHeadsOnAnEvenDraw)
{
    // The lowest bit decides, so the largest draw, being odd, is tails.
    script({0, 1, 2, 0xFFFFFFFFu});
    EXPECT_TRUE(RandomHelper::coinToss());
    EXPECT_FALSE(RandomHelper::coinToss());
    EXPECT_TRUE(RandomHelper::coinToss());
    EXPECT_FALSE(RandomHelper::coinToss());
}

TEST_F(ScriptedRandom, CommonFunctionDrawsFromTheSameSource)
{
    const int weights[] = {1, 1};
    engine::ValueVector pair{engine::Value(1), engine::Value(2)};
    // The calls use up the draws in order: 13 % 11 = 2 gives 12, 1 % 2 picks index 1, 0 swaps the
    // pair, and the odd 3 is tails. A separate source behind any of these calls would leave the
    // count below four.
    script({13, 1, 0, 3});
    EXPECT_EQ(CommonFunction::getRandInt(10, 20), 12);
    EXPECT_EQ(CommonFunction::getRandomByWeight(weights, 2), 1);
    CommonFunction::randomizedArray(pair);
    EXPECT_FALSE(CommonFunction::coinToss());
    EXPECT_EQ(pair, (engine::ValueVector{engine::Value(2), engine::Value(1)}));
    EXPECT_EQ(drawsTaken(), 4u);
}

} // namespace
