#pragma once
// Typed, null-safe reads from the engine's legacy array of reference-counted
// objects, by 0-based index.
//
// An ArrayObject is a light view over an array that it does not own; it may be
// made from null. An index below 0 or at or past the count, an object of
// another kind, or no array gives null. Objects handed out are borrowed from
// the array: not retained, and the caller does not release them.

#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/data/String.h"

class ArrayObject {
public:
    explicit ArrayObject(const engine::Array* array);

    engine::Ref* getObjectValue(int index) const;
    engine::String* getStringValue(int index) const;
    engine::Array* getArrayValue(int index) const;
    engine::Dictionary* getDictionaryValue(int index) const;

private:
    const engine::Array* m_array;
};
