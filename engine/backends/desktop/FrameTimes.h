#pragma once
// Frame times of a run: how many, their mean and the worst, in seconds.

#include <cstdint>

namespace engine {

class FrameTimes {
public:
    void add(double seconds);
    std::uint64_t getCount() const { return m_count; }
    double getMean() const { return m_count ? m_total / static_cast<double>(m_count) : 0; }
    double getWorst() const { return m_worst; }

private:
    std::uint64_t m_count = 0;
    double m_total = 0;
    double m_worst = 0;
};

} // namespace engine
