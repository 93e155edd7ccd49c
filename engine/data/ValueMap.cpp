/*
 * Stores entries in insertion order across a chain of blocks and finds them by key. Lookups,
 * inserts and erases go through locate, which turns a key into a block and offset; append is the
 * one place that adds an entry, and expects the key to be absent. The hash index is filled only
 * above kIndexThreshold entries, and append, erase and clear must keep it matching the blocks.
 */
#include "engine/data/ValueMap.h"

#include <algorithm>
#include <cassert>

namespace engine {

ValueMap::ValueMap(ValueMap&& other) noexcept
    : m_first(std::move(other.m_first)), m_more(std::move(other.m_more)), m_size(other.m_size),
      m_index(std::move(other.m_index))
{
    // Moving leaves m_size as it was, so without this the source would claim entries it no longer
    // holds.
    other.clear();
}

ValueMap& ValueMap::operator=(ValueMap&& other) noexcept
{
    if (this != &other) {
        m_first = std::move(other.m_first);
        m_more = std::move(other.m_more);
        m_size = other.m_size;
        m_index = std::move(other.m_index);
        other.clear();
    }
    return *this;
}

bool ValueMap::locate(const std::string& key, Slot& slot) const
{
    // An empty index means the map is small enough to scan; a larger map has every key in it.
    // `slot` is written only on success.
    if (m_index.empty()) {
        for (std::size_t b = 0; b < blockCount(); ++b) {
            const Block& block = blockAt(b);
            for (std::size_t i = 0; i < block.size(); ++i)
                if (block[i].first == key) {
                    slot = Slot{static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(i)};
                    return true;
                }
        }
        return false;
    }
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return false;
    slot = found->second;
    return true;
}

ValueMap::iterator ValueMap::find(const std::string& key)
{
    Slot slot;
    return locate(key, slot) ? iterator(this, slot.block, slot.offset) : end();
}

ValueMap::const_iterator ValueMap::find(const std::string& key) const
{
    Slot slot;
    return locate(key, slot) ? const_iterator(this, slot.block, slot.offset) : end();
}

Value& ValueMap::at(const std::string& key)
{
    Slot slot;
    const bool present = locate(key, slot);
    assert(present && "ValueMap::at: missing key");
    if (!present)
        return (*this)[key]; // without asserts, a null entry rather than a stray reference
    return entryAt(slot).second;
}

const Value& ValueMap::at(const std::string& key) const
{
    Slot slot;
    return locate(key, slot) ? entryAt(slot).second : Value::Null;
}

Value& ValueMap::operator[](const std::string& key)
{
    Slot slot;
    if (locate(key, slot))
        return entryAt(slot).second;
    return append(std::string(key), Value()).second;
}

void ValueMap::insert_or_assign(std::string key, Value value)
{
    Slot slot;
    if (locate(key, slot))
        entryAt(slot).second = std::move(value);
    else
        append(std::move(key), std::move(value));
}

bool ValueMap::erase(const std::string& key)
{
    Slot slot;
    if (!locate(key, slot))
        return false;
    // Shifts the later entries back across block borders and drops the last one. With blocks
    // {a,b,c,d} and {e}, erasing b gives {a,c,d,e} and an empty block, which is removed because
    // end() expects an added block to hold an entry.
    iterator gap(this, slot.block, slot.offset);
    iterator next = gap;
    std::move(++next, end(), gap);
    Block& last = m_more.empty() ? m_first : m_more.back();
    last.pop_back();
    if (last.empty() && !m_more.empty())
        m_more.pop_back();
    --m_size;
    // The shift changed the slots of the later entries, so the index is rebuilt whole, which makes
    // erasing from a large map linear.
    if (m_size <= kIndexThreshold)
        m_index.clear();
    else
        rebuildIndex();
    return true;
}

void ValueMap::clear()
{
    m_first.clear();
    m_more.clear();
    m_size = 0;
    m_index.clear();
}

void ValueMap::reserve(std::size_t capacity)
{
    if (m_size == 0)
        m_first.reserve(capacity);
    if (capacity > kIndexThreshold)
        m_index.reserve(capacity);
}

bool ValueMap::operator==(const ValueMap& other) const
{
    // Order counts: a, b differs from b, a. The size test comes first because std::equal would
    // read past the end of a shorter map.
    return m_size == other.m_size && std::equal(begin(), end(), other.begin());
}

ValueMap::value_type& ValueMap::append(std::string&& key, Value&& value)
{
    // Blocks of an unreserved map hold 4, 4, 8, 16 entries and so on.
    Block* block = m_more.empty() ? &m_first : &m_more.back();
    if (block->size() == block->capacity()) {
        if (m_size == 0) {
            block->reserve(kFirstBlock);
        } else {
            // A new block as large as the map so far: blocks stay few, and none ever moves.
            m_more.emplace_back();
            block = &m_more.back();
            block->reserve(m_size);
        }
    }
    block->emplace_back(std::move(key), std::move(value));
    ++m_size;
    if (m_size > kIndexThreshold) {
        // The ninth entry finds the index empty and indexes the whole map, itself included; later
        // ones add just their own slot.
        if (m_index.empty())
            rebuildIndex();
        else
            m_index.emplace(block->back().first,
                            Slot{static_cast<std::uint32_t>(m_more.size()), static_cast<std::uint32_t>(block->size() - 1)});
    }
    return block->back();
}

void ValueMap::rebuildIndex()
{
    m_index.clear();
    m_index.reserve(m_size);
    for (std::size_t b = 0; b < blockCount(); ++b) {
        const Block& block = blockAt(b);
        for (std::size_t i = 0; i < block.size(); ++i)
            m_index.emplace(block[i].first, Slot{static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(i)});
    }
}

} // namespace engine
