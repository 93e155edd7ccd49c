/*
 * Stores entries in a vector that fixes their order, beside a hash map from key to vector position
 * for lookup. The two must change together: appending adds one index entry, while removal shifts
 * positions and rebuilds the map. An entry holds one retain on its object, released after the
 * containers are consistent again, since a destructor may call back in.
 */
#include "engine/data/Dictionary.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
constexpr std::size_t npos = static_cast<std::size_t>(-1);
}

Dictionary* Dictionary::create()
{
    auto* dictionary = new Dictionary();
    dictionary->autorelease();
    return dictionary;
}

Dictionary* Dictionary::createWithContentsOfFile(const std::string& plistName)
{
    Value root;
    if (!FileUtils::getInstance().readPropertyList(plistName, root))
        return nullptr;
    if (root.getType() != Value::Type::MAP) {
        logError("Dictionary", "%s: the root is not a dictionary", plistName.c_str());
        return nullptr;
    }
    // The map check above makes this cast valid, as a map value is converted to a Dictionary.
    return static_cast<Dictionary*>(legacyObjectFromValue(root));
}

Dictionary::~Dictionary()
{
    removeAllObjects();
}

std::size_t Dictionary::indexOf(const std::string& key) const
{
    const auto found = m_index.find(key);
    return found == m_index.end() ? npos : found->second;
}

void Dictionary::setObject(Ref* object, const std::string& key)
{
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    // Retained before the old object is released, so setting the same object again under its key
    // cannot destroy it.
    object->retain();
    const std::size_t index = indexOf(key);
    if (index == npos) {
        // The size before the append is the position the new entry gets.
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(key, object);
        return;
    }
    Ref* previous = m_entries[index].second;
    m_entries[index].second = object;
    previous->release();
}

Ref* Dictionary::objectForKey(const std::string& key) const
{
    const std::size_t index = indexOf(key);
    return index == npos ? nullptr : m_entries[index].second;
}

const String* Dictionary::valueForKey(const std::string& key) const
{
    // The cast gives null both for a missing key and for an object of another class, so one test
    // covers both.
    const auto* string = dynamic_cast<const String*>(objectForKey(key));
    return string ? string : &String::empty();
}

std::vector<std::string> Dictionary::allKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        keys.push_back(entry.first);
    return keys;
}

void Dictionary::removeObjectForKey(const std::string& key)
{
    const std::size_t index = indexOf(key);
    if (index == npos)
        return;
    Ref* object = m_entries[index].second;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // Entries behind the erased one moved down by one, so their stored positions are stale. This
    // makes a removal linear in the number of entries.
    rebuildIndex();
    object->release();
}

void Dictionary::removeAllObjects()
{
    // Releasing may destroy objects that touch this dictionary again; detach first.
    std::vector<std::pair<std::string, Ref*>> entries;
    entries.swap(m_entries);
    m_index.clear();
    for (auto& entry : entries)
        entry.second->release();
}

void Dictionary::rebuildIndex()
{
    m_index.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_index.emplace(m_entries[i].first, i);
}

} // namespace engine
