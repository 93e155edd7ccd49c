#pragma once
// A string-keyed dictionary of values that keeps insertion order: iterating a
// map read from a property list yields the file's keys in the file's order, so
// everything built from it is deterministic. A key assigned again keeps its
// place; an erased key that is inserted again goes to the end.
//
// Lookup is O(1) on average: small maps (most dictionaries in data files hold a
// handful of keys) are scanned, larger ones keep a hash index. Entries never
// move when keys are added: they sit in blocks that are filled and never grown,
// each new block as large as the map so far. So a reference to a value stays
// good across inserts (`m["a"] = m["b"]` is safe when "a" is new); erasing a key
// moves the entries after it one place back, as a vector does.

#include "engine/data/Value.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class ValueMap {
public:
    using value_type = std::pair<std::string, Value>;

    // Forward iterators in insertion order.
    template <bool Const>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ValueMap::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;

        Iterator() = default;
        // A mutable iterator converts to a const one.
        template <bool OtherConst, typename = std::enable_if_t<Const && !OtherConst>>
        Iterator(const Iterator<OtherConst>& other) : m_map(other.m_map), m_block(other.m_block), m_offset(other.m_offset)
        {
        }

        reference operator*() const { return m_map->blockAt(m_block)[m_offset]; }
        pointer operator->() const { return &**this; }
        Iterator& operator++()
        {
            if (++m_offset == m_map->blockAt(m_block).size() && m_block + 1 < m_map->blockCount()) {
                ++m_block;
                m_offset = 0;
            }
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b)
        {
            return a.m_block == b.m_block && a.m_offset == b.m_offset;
        }
        friend bool operator!=(const Iterator& a, const Iterator& b) { return !(a == b); }

    private:
        friend class ValueMap;
        friend class Iterator<!Const>;
        using Map = std::conditional_t<Const, const ValueMap, ValueMap>;
        Iterator(Map* map, std::size_t block, std::size_t offset) : m_map(map), m_block(block), m_offset(offset) {}

        Map* m_map = nullptr;
        std::size_t m_block = 0;
        std::size_t m_offset = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    ValueMap() = default;
    ValueMap(const ValueMap&) = default;
    ValueMap& operator=(const ValueMap&) = default;
    // The map moved from is left empty.
    ValueMap(ValueMap&& other) noexcept;
    ValueMap& operator=(ValueMap&& other) noexcept;
    ~ValueMap() = default;

    iterator begin() { return iterator(this, 0, 0); }
    iterator end() { return iterator(this, blockCount() - 1, lastBlock().size()); }
    const_iterator begin() const { return const_iterator(this, 0, 0); }
    const_iterator end() const { return const_iterator(this, blockCount() - 1, lastBlock().size()); }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    iterator find(const std::string& key);
    const_iterator find(const std::string& key) const;
    std::size_t count(const std::string& key) const
    {
        Slot slot;
        return locate(key, slot) ? 1 : 0;
    }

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

    // Room for `capacity` entries in one block; only a map that holds nothing
    // takes it (entries already in place never move), as a reader about to fill it.
    void reserve(std::size_t capacity);

    bool operator==(const ValueMap& other) const;
    bool operator!=(const ValueMap& other) const { return !(*this == other); }

private:
    using Block = std::vector<value_type>; // filled up to its capacity, never beyond
    struct Slot {
        std::uint32_t block = 0;
        std::uint32_t offset = 0;
    };
    // Up to this many entries a linear scan beats hashing.
    static constexpr std::size_t kIndexThreshold = 8;
    // The first block of a map that was not told its size.
    static constexpr std::size_t kFirstBlock = 4;

    std::size_t blockCount() const { return 1 + m_more.size(); }
    Block& blockAt(std::size_t block) { return block == 0 ? m_first : m_more[block - 1]; }
    const Block& blockAt(std::size_t block) const { return block == 0 ? m_first : m_more[block - 1]; }
    const Block& lastBlock() const { return m_more.empty() ? m_first : m_more.back(); }
    value_type& entryAt(const Slot& slot) { return blockAt(slot.block)[slot.offset]; }
    const value_type& entryAt(const Slot& slot) const { return blockAt(slot.block)[slot.offset]; }

    bool locate(const std::string& key, Slot& slot) const;
    value_type& append(std::string&& key, Value&& value);
    void rebuildIndex();

    // Every block but the last is full, and every block after the first holds an entry.
    Block m_first;
    std::vector<Block> m_more;
    std::size_t m_size = 0;
    std::unordered_map<std::string, Slot> m_index; // empty while small
};

} // namespace engine
