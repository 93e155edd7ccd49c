/*
 * Each frame goes into running totals and a logarithmic histogram, and percentiles are read back
 * by walking that histogram from the shortest bucket, so memory stays fixed.
 */
#include "engine/backends/desktop/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double SHORTEST = 10e-6;
constexpr double BUCKET_RATIO = 1.01;

} // namespace

void FrameTimes::add(double seconds)
{
    ++m_count;
    m_total += seconds;
    m_worst = std::max(m_worst, seconds);
    if (m_count <= SETTLING_FRAMES)
        return;
    ++m_steadyCount;
    m_steadyTotal += seconds;
    m_steadyWorst = std::max(m_steadyWorst, seconds);
    // A 16.7 ms frame gives ln(1670) / ln(1.01), about 745.8, so bucket 745, read back as about
    // 16.66 ms. Testing against SHORTEST first keeps zero away from the logarithm.
    const double bucket = seconds > SHORTEST ? std::log(seconds / SHORTEST) / std::log(BUCKET_RATIO) : 0;
    ++m_buckets[static_cast<std::size_t>(std::min(bucket, static_cast<double>(BUCKETS - 1)))];
}

double FrameTimes::getSteadyPercentile(double fraction) const
{
    if (m_steadyCount == 0)
        return 0;
    // Rank starts at 1, so fraction 0 finds the shortest frame's bucket.
    const auto rank = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(m_steadyCount))));
    std::uint64_t seen = 0;
    std::size_t bucket = 0;
    while (bucket + 1 < BUCKETS && (seen += m_buckets[bucket]) < rank)
        ++bucket;
    // The bucket's geometric middle, never past the worst frame.
    const double middle = bucket == 0 ? SHORTEST : SHORTEST * std::pow(BUCKET_RATIO, static_cast<double>(bucket) + 0.5);
    return std::min(middle, m_steadyWorst);
}

} // namespace engine
