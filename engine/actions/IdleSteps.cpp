#include "engine/actions/IdleSteps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine::idle_steps {

namespace {

constexpr double kMantissaRange = 9007199254740992.0; // 2^53

// The exponent of the lowest set bit of a positive finite double.
int unitExponent(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0)
        mantissa |= std::uint64_t{1} << 52;
    else
        biased = 1; // subnormal
    return biased - 1075 + __builtin_ctzll(mantissa);
}

} // namespace

std::uint64_t exactSteps(double start, double delta)
{
    if (!(delta > 0) || !(start >= 0) || !std::isfinite(delta) || !std::isfinite(start))
        return 0;
    int unit = unitExponent(delta);
    if (start > 0)
        unit = std::min(unit, unitExponent(start));
    const double limit = std::ldexp(kMantissaRange, unit);
    if (!(start < limit))
        return 0;
    // limit - start is a multiple of the unit below 2^53 units, so exact; the
    // quotient may round up by a step, hence one step of margin.
    const double steps = std::floor((limit - start) / delta) - 1;
    if (!(steps >= 1))
        return 0;
    return steps >= kMantissaRange ? static_cast<std::uint64_t>(kMantissaRange) : static_cast<std::uint64_t>(steps);
}

std::uint64_t stepsBelow(double elapsed, double delta, double end)
{
    if (!(elapsed < end))
        return 0;
    const std::uint64_t cap = exactSteps(elapsed, delta);
    if (cap == 0)
        return 0;
    auto below = [&](std::uint64_t steps) { return skipped(elapsed, delta, steps) < end; };
    // The first step to reach the end is near (end - elapsed) / delta; rounding may
    // put the estimate a step or two off, and the exact sums settle it.
    const double estimate = std::ceil((end - elapsed) / delta);
    std::uint64_t first =
        estimate >= static_cast<double>(cap) ? cap : static_cast<std::uint64_t>(std::max(estimate, 1.0));
    if (first == cap && below(cap))
        return cap;
    while (first > 1 && !below(first - 1))
        --first;
    while (first < cap && below(first))
        ++first;
    return below(first) ? first : first - 1;
}

} // namespace engine::idle_steps
