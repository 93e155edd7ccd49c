#pragma once
// The legacy reference-counted array: an ordered list of engine objects, each
// retained while it is in the array. Indices are 0-based; reading past the end
// gives null and removing past the end does nothing.

#include "engine/base/Ref.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Array : public Ref {
public:
    // All autoreleased.
    static Array* create();
    static Array* createWithCapacity(std::size_t capacity);
    // The array at the root of a property list found through FileUtils, its
    // elements converted by legacyObjectFromValue; null (and one error line
    // naming the file) when the file is missing, malformed or not an array.
    static Array* createWithContentsOfFile(const std::string& plistName);

    ~Array() override;

    // Null objects are not added.
    void addObject(Ref* object);
    Ref* getObjectAtIndex(std::size_t index) const;
    std::size_t count() const { return m_objects.size(); }
    void removeObjectAtIndex(std::size_t index);
    void removeAllObjects();
    bool containsObject(Ref* object) const;

private:
    Array() = default;

    std::vector<Ref*> m_objects;
};

} // namespace engine
