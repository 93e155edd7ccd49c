/*
 * Walks a value tree recursively and builds the matching tree of autoreleased objects, in which
 * the containers retain their children.
 */
#include "engine/data/LegacyValue.h"

#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/data/String.h"

namespace engine {

Ref* legacyObjectFromValue(const Value& value)
{
    switch (value.getType()) {
    case Value::Type::NONE: return nullptr;
    case Value::Type::VECTOR: {
        const ValueVector& elements = value.asValueVector();
        Array* array = Array::createWithCapacity(elements.size());
        // A null element yields null, which addObject ignores, so later elements move up: 1, null,
        // 2 becomes an array of two.
        for (const Value& element : elements)
            array->addObject(legacyObjectFromValue(element));
        return array;
    }
    case Value::Type::MAP: {
        Dictionary* dictionary = Dictionary::create();
        for (const auto& [key, element] : value.asValueMap()) {
            if (Ref* object = legacyObjectFromValue(element))
                dictionary->setObject(object, key);
        }
        return dictionary;
    }
    // Booleans, numbers and strings end here as text.
    default: return String::create(value.asString());
    }
}

} // namespace engine
