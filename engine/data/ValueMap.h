#pragma once
// A string-keyed dictionary of values that keeps insertion order: iterating a
// map read from a property list yields the file's keys in the file's order, so
// everything built from it is deterministic. A key assigned again keeps its
// place; an erased key that is inserted again goes to the end.
//
// Lookup is O(1) on average: small maps (most dictionaries in data files hold a
// handful of keys) are scanned, larger ones keep a hash index. The entries sit in
// one vector, so, as with a vector, adding or erasing a key moves them: a reference
// to a value is good until the next insert or erase. Copy a value before adding a
// key (`Value b = m["b"]; m["a"] = b;`, never `m["a"] = m["b"]`).

#include "engine/data/Value.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class ValueMap {
public:
    using value_type = std::pair<std::string, Value>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    iterator find(const std::string& key);
    const_iterator find(const std::string& key) const;
    std::size_t count(const std::string& key) const { return indexOf(key) == npos ? 0 : 1; }

    // The key must be present (asserted; a build without asserts inserts a null entry).
    Value& at(const std::string& key);
    // Value::Null when the key is missing.
    const Value& at(const std::string& key) const;
    // Inserts a null value at the end when the key is missing.
    Value& operator[](const std::string& key);

    void insert_or_assign(std::string key, Value value);
    // Returns whether the key was present.
    bool erase(const std::string& key);
    void clear();

    void reserve(std::size_t capacity);

    bool operator==(const ValueMap& other) const;
    bool operator!=(const ValueMap& other) const { return !(*this == other); }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // Up to this many entries a linear scan beats hashing.
    static constexpr std::size_t kIndexThreshold = 8;

    std::size_t indexOf(const std::string& key) const;
    void append(std::string&& key, Value&& value);
    void rebuildIndex();

    std::vector<value_type> m_entries;
    std::unordered_map<std::string, std::size_t> m_index; // empty while small
};

} // namespace engine
