#pragma once
// Frame times of a run, in seconds: how many, their mean and the worst, over all
// frames and over the steady part, which leaves out the first SETTLING_FRAMES (the
// launch: atlases uploaded, shader variants compiled). The steady part also gives
// percentiles, from a histogram of buckets 1% wide from 10 µs to 80 s (a longer frame
// counts as 80 s), so a long run keeps no list of its frames.

#include <array>
#include <cstdint>

namespace engine {

class FrameTimes {
public:
    static constexpr std::uint64_t SETTLING_FRAMES = 60;

    void add(double seconds);
    std::uint64_t getCount() const { return m_count; }
    double getMean() const { return m_count ? m_total / static_cast<double>(m_count) : 0; }
    double getWorst() const { return m_worst; }

    std::uint64_t getSteadyCount() const { return m_steadyCount; }
    double getSteadyMean() const { return m_steadyCount ? m_steadyTotal / static_cast<double>(m_steadyCount) : 0; }
    double getSteadyWorst() const { return m_steadyWorst; }
    // The time that `fraction` (0 to 1) of the steady frames took at most, within 0.5%;
    // 0 before the first steady frame.
    double getSteadyPercentile(double fraction) const;

private:
    static constexpr std::size_t BUCKETS = 1600;

    std::uint64_t m_count = 0;
    double m_total = 0;
    double m_worst = 0;
    std::uint64_t m_steadyCount = 0;
    double m_steadyTotal = 0;
    double m_steadyWorst = 0;
    std::array<std::uint32_t, BUCKETS> m_buckets{};
};

} // namespace engine
