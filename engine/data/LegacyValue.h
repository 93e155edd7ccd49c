#pragma once
// Turns values into the legacy reference-counted objects (String, Array,
// Dictionary), for code that reads data through the legacy containers.
//
// Scalars become String objects holding their text (integers "%d", reals their
// shortest exact text, bools "true" / "false" so that boolValue() reads them
// back), vectors become Array, maps become Dictionary (in the map's key order).
// Null values have no object: they give null and are left out of containers.

#include "engine/base/Ref.h"
#include "engine/data/Value.h"

namespace engine {

// Autoreleased, or null for a null value.
Ref* legacyObjectFromValue(const Value& value);

} // namespace engine
