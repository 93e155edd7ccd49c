/*
 * Checks that count, mean and worst cover every frame added, while the steady figures skip the
 * first SETTLING_FRAMES and read their percentiles from buckets, hence the tolerances.
 */
#include "engine/backends/desktop/FrameTimes.h"

#include <gtest/gtest.h>

namespace {

using engine::FrameTimes;

// A launch of slow frames, then 1 ms, 2 ms ... 100 ms in a shuffled order.
FrameTimes launchThenRamp()
{
    FrameTimes times;
    for (std::uint64_t i = 0; i < FrameTimes::SETTLING_FRAMES; ++i)
        times.add(2.0);
    // 37 shares no factor with 100, so each length comes exactly once: 1, 38, 75, 12 ms and so on.
    for (int i = 0; i < 100; ++i)
        times.add(((i * 37) % 100 + 1) * 1e-3);
    return times;
}

TEST(FrameTimes, PercentilesLeaveTheLaunchOut)
{
    const FrameTimes times = launchThenRamp();
    EXPECT_EQ(times.getCount(), FrameTimes::SETTLING_FRAMES + 100);
    EXPECT_DOUBLE_EQ(times.getWorst(), 2.0);
    EXPECT_EQ(times.getSteadyCount(), 100u);
    EXPECT_NEAR(times.getSteadyMean(), 50.5e-3, 1e-9);
    EXPECT_DOUBLE_EQ(times.getSteadyWorst(), 100e-3);
    // The rank-th shortest frame, within the buckets' half a percent.
    const struct {
        double fraction;
        double expected;
    } cases[] = {{0.50, 50e-3}, {0.95, 95e-3}, {0.99, 99e-3}, {1.0, 100e-3}, {0.0, 1e-3}};
    // Fraction 0.0 still selects a frame, the shortest, so it expects 1 ms and not 0.
    for (const auto& c : cases)
        EXPECT_NEAR(times.getSteadyPercentile(c.fraction), c.expected, c.expected * 0.005) << c.fraction;
}

TEST(FrameTimes, NothingSteadyDuringTheLaunch)
{
    FrameTimes times;
    EXPECT_EQ(times.getSteadyPercentile(0.5), 0.0);
    for (std::uint64_t i = 0; i < FrameTimes::SETTLING_FRAMES; ++i)
        times.add(0.01);
    // The launch takes exactly SETTLING_FRAMES; the next add would be the first steady one.
    EXPECT_EQ(times.getSteadyCount(), 0u);
    EXPECT_EQ(times.getSteadyPercentile(0.99), 0.0);
    EXPECT_DOUBLE_EQ(times.getMean(), 0.01);
}

TEST(FrameTimes, ExtremeFramesStayWithinTheWorst)
{
    FrameTimes times;
    for (std::uint64_t i = 0; i < FrameTimes::SETTLING_FRAMES; ++i)
        times.add(0.01);
    times.add(0.0);
    times.add(200.0);
    // The median of two frames is the shorter, and its zero length reads as 10 microseconds.
    EXPECT_EQ(times.getSteadyPercentile(0.5), 10e-6);
    EXPECT_LE(times.getSteadyPercentile(1.0), 200.0);
    EXPECT_GT(times.getSteadyPercentile(1.0), 79.0);
}

} // namespace
