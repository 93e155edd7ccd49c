/*
 * Folds each frame's time into a count, sum and maximum.
 */
#include "engine/backends/desktop/FrameTimes.h"

#include <algorithm>

namespace engine {

void FrameTimes::add(double seconds)
{
    ++m_count;
    m_total += seconds;
    m_worst = std::max(m_worst, seconds);
}

} // namespace engine
