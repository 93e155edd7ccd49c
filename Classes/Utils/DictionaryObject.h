#pragma once
// Typed, null-safe reads from the engine's legacy dictionary (string keys).
//
// A DictionaryObject is a light view over a dictionary that it does not own;
// it may be made from null. Every miss (an empty key, a missing key, an object
// of another kind, no dictionary) gives 0, false or null. Numbers and bools are
// read from string objects with the string object's own conversions of its
// text. Objects handed out are borrowed from the dictionary: not retained, and
// the caller does not release them.

#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/data/String.h"

#include <string>

class DictionaryObject {
public:
    explicit DictionaryObject(const engine::Dictionary* dictionary);

    int getIntValue(std::string key) const;
    float getFloatValue(std::string key) const;
    bool getBoolValue(std::string key) const;
    engine::String* getStringValue(std::string key) const;
    engine::Array* getArrayValue(std::string key) const;
    engine::Dictionary* getDictionaryValue(std::string key) const;

private:
    engine::Ref* objectFor(const std::string& key) const;

    const engine::Dictionary* m_dictionary;
};
