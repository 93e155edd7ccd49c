/*
 * Hands RandomHelper a lambda that owns the seeded generator, mutable so that draws advance it.
 */
#include "Utils/SeededRandom.h"

#include "Utils/RandomHelper.h"

void SeededRandom::install(std::uint32_t seed)
{
    RandomHelper::setSource([random = SeededRandom(seed)]() mutable { return random.next(); });
}

void SeededRandom::uninstall()
{
    RandomHelper::setSource(nullptr);
}
