/*
 * Turns raw 32-bit draws into ranges, shuffles, weighted picks and coin tosses. They all go
 * through draw(), which asks the replaced source if one is set and the system otherwise. The
 * number and order of draw() calls therefore decide what a scripted or seeded run produces:
 * adding, dropping or reordering one can change every later result of such a run.
 */
#include "Utils/RandomHelper.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <random>
#include <utility>

namespace {

RandomHelper::Source& scriptedSource()
{
    // Built on first use, so setSource also works during the static initialisation of other files.
    static RandomHelper::Source source;
    return source;
}

#ifdef __EMSCRIPTEN__
// The browser build's C library has no arc4random: a generator seeded from the
// browser's entropy stands in.
std::uint32_t unseededDraw()
{
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<std::uint32_t>(generator());
}
#else
std::uint32_t unseededDraw()
{
    return arc4random();
}
#endif

// Two's-complement reinterpretation without relying on implementation-defined
// unsigned-to-signed conversion.
int toSigned(std::uint32_t value)
{
    if (value <= 0x7FFFFFFFu)
        return static_cast<int>(value);
    return static_cast<int>(value - 0x80000000u) - 0x7FFFFFFF - 1;
}

int weightAt(const int* weights, int index)
{
    return weights[index] > 0 ? weights[index] : 0;
}

} // namespace

void RandomHelper::setSource(Source source)
{
    scriptedSource() = std::move(source);
}

std::uint32_t RandomHelper::draw()
{
    const Source& source = scriptedSource();
    return source ? source() : unseededDraw();
}

int RandomHelper::getRandInt(int min, int max)
{
    if (max <= min) {
        engine::logError("random", "max > min");
        return min;
    }
    // Computed in unsigned arithmetic so that the widest range cannot overflow;
    // [INT_MIN, INT_MAX] wraps to 0 and takes the whole draw.
    const std::uint32_t range = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min) + 1u;
    // For getRandInt(-3, 3) the range is 7; a draw of 12 gives offset 5 and the result 2.
    const std::uint32_t offset = range == 0 ? draw() : draw() % range;
    return toSigned(static_cast<std::uint32_t>(min) + offset);
}

void RandomHelper::randomizedArray(engine::ValueVector& values)
{
    // i runs from the last index down to 1, so a list of zero or one element draws nothing.
    for (std::size_t i = values.size(); i-- > 1;) {
        const std::size_t j = draw() % (i + 1);
        if (j != i)
            values[i].swap(values[j]);
    }
}

int RandomHelper::getRandomByWeight(const int* weights, int count)
{
    std::uint64_t sum = 0;
    for (int j = 0; weights && j < count; ++j)
        sum += static_cast<std::uint64_t>(weightAt(weights, j));
    if (sum == 0) {
        engine::logError("random", "getRandomByWeight: no index has a positive weight");
        return 0;
    }
    // With weights {2, 0, 3} the sum is 5. A draw of 7 leaves a rest of 2; index 0 takes it to 0,
    // index 1 has no weight to exceed it, and index 2 is chosen.
    std::uint64_t rest = draw() % sum;
    for (int j = 0; j < count; ++j) {
        const auto weight = static_cast<std::uint64_t>(weightAt(weights, j));
        if (weight > rest)
            return j;
        rest -= weight;
    }
    // Not reached: rest starts below the sum of these same weights.
    return 0;
}

bool RandomHelper::coinToss()
{
    return (draw() & 1u) == 0;
}
