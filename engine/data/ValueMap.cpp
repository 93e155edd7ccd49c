#include "engine/data/ValueMap.h"

#include <cassert>

namespace engine {

std::size_t ValueMap::indexOf(const std::string& key) const
{
    if (m_index.empty()) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].first == key)
                return i;
        }
        return npos;
    }
    const auto found = m_index.find(key);
    return found == m_index.end() ? npos : found->second;
}

ValueMap::iterator ValueMap::find(const std::string& key)
{
    const std::size_t index = indexOf(key);
    return index == npos ? m_entries.end() : m_entries.begin() + static_cast<std::ptrdiff_t>(index);
}

ValueMap::const_iterator ValueMap::find(const std::string& key) const
{
    const std::size_t index = indexOf(key);
    return index == npos ? m_entries.end() : m_entries.begin() + static_cast<std::ptrdiff_t>(index);
}

Value& ValueMap::at(const std::string& key)
{
    const std::size_t index = indexOf(key);
    assert(index != npos && "ValueMap::at: missing key");
    if (index == npos)
        return (*this)[key]; // without asserts, a null entry rather than a stray reference
    return m_entries[index].second;
}

const Value& ValueMap::at(const std::string& key) const
{
    const std::size_t index = indexOf(key);
    return index == npos ? Value::Null : m_entries[index].second;
}

Value& ValueMap::operator[](const std::string& key)
{
    const std::size_t index = indexOf(key);
    if (index != npos)
        return m_entries[index].second;
    append(std::string(key), Value());
    return m_entries.back().second;
}

void ValueMap::insert_or_assign(std::string key, Value value)
{
    const std::size_t index = indexOf(key);
    if (index != npos)
        m_entries[index].second = std::move(value);
    else
        append(std::move(key), std::move(value));
}

bool ValueMap::erase(const std::string& key)
{
    const std::size_t index = indexOf(key);
    if (index == npos)
        return false;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_entries.size() <= kIndexThreshold)
        m_index.clear();
    else
        rebuildIndex();
    return true;
}

void ValueMap::clear()
{
    m_entries.clear();
    m_index.clear();
}

void ValueMap::reserve(std::size_t capacity)
{
    m_entries.reserve(capacity);
    if (capacity > kIndexThreshold)
        m_index.reserve(capacity);
}

bool ValueMap::operator==(const ValueMap& other) const
{
    return m_entries == other.m_entries;
}

void ValueMap::append(std::string&& key, Value&& value)
{
    m_entries.emplace_back(std::move(key), std::move(value));
    if (m_entries.size() > kIndexThreshold) {
        if (m_index.empty())
            rebuildIndex();
        else
            m_index.emplace(m_entries.back().first, m_entries.size() - 1);
    }
}

void ValueMap::rebuildIndex()
{
    m_index.clear();
    m_index.reserve(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_index.emplace(m_entries[i].first, i);
}

} // namespace engine
