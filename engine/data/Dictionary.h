#pragma once
// The legacy reference-counted dictionary: engine objects under string keys,
// each retained while it is stored. Keys keep the order in which they were
// first set (a property list's file order), so allKeys() is deterministic.

#include "engine/base/Ref.h"
#include "engine/data/LegacyValue.h"
#include "engine/data/String.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Dictionary : public Ref {
public:
    // Both autoreleased.
    static Dictionary* create();
    // The dictionary at the root of a property list found through FileUtils,
    // its values converted by legacyObjectFromValue; null (and one error line
    // naming the file) when the file is missing, malformed or not a dictionary.
    static Dictionary* createWithContentsOfFile(const std::string& plistName);

    ~Dictionary() override;

    // Replaces (and releases) what the key held, keeping the key's place.
    // A null object removes the key.
    void setObject(Ref* object, const std::string& key);
    // Null when missing.
    Ref* objectForKey(const std::string& key) const;
    // The stored string object, or a shared empty one (never null) when the key
    // is missing or holds another kind of object.
    const String* valueForKey(const std::string& key) const;
    std::vector<std::string> allKeys() const;
    std::size_t count() const { return m_entries.size(); }
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();

private:
    Dictionary() = default;
    std::size_t indexOf(const std::string& key) const;
    void rebuildIndex();

    std::vector<std::pair<std::string, Ref*>> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
};

} // namespace engine
