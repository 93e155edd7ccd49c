#pragma once
// Arithmetic for actions that sleep through the ticks in which they change nothing.
//
// A running interval action adds each tick's length (a float) to its elapsed time
// (a double), one tick at a time, and every addition may round. An action that is
// skipped for k ticks must end up exactly where k additions one by one would have
// taken it. That is certain when none of them rounds: every partial sum is then a
// multiple of the finest binary unit q of the start and of the step, and all such
// multiples below 2^53 q are doubles. Below that bound k steps come to
// start + k × step exactly, and the tick in which a wait ends can be computed.

#include <cstdint>

namespace engine::idle_steps {

// How many steps of `delta` can be added to `start` one by one with no rounding
// at all, so that k of them sum to start + k × delta exactly; 0 when that cannot
// be shown (or `delta` is not positive).
std::uint64_t exactSteps(double start, double delta);

// How many steps of `delta` added to `elapsed` one by one stay below `end`, so
// that the one after them is the first to reach it; at most exactSteps(elapsed,
// delta), and 0 when `elapsed` has already reached `end`.
std::uint64_t stepsBelow(double elapsed, double delta, double end);

// `elapsed` moved on by `steps` steps of `delta`, as one by one; for counts
// within exactSteps(elapsed, delta).
inline double skipped(double elapsed, double delta, std::uint64_t steps)
{
    return elapsed + static_cast<double>(steps) * delta;
}

} // namespace engine::idle_steps
