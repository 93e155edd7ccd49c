/*
 * Keeps a vector of raw pointers in which a slot stands for one retain, given back when the object
 * leaves or the array dies. Loading from a file parses the property list into a value first and
 * then converts the whole tree.
 */
#include "engine/data/Array.h"

#include "engine/base/Log.h"
#include "engine/data/LegacyValue.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>

namespace engine {

Array* Array::create()
{
    auto* array = new Array();
    array->autorelease();
    return array;
}

Array* Array::createWithCapacity(std::size_t capacity)
{
    Array* array = create();
    array->m_objects.reserve(capacity);
    return array;
}

Array* Array::createWithContentsOfFile(const std::string& plistName)
{
    Value root;
    if (!FileUtils::getInstance().readPropertyList(plistName, root))
        return nullptr;
    if (root.getType() != Value::Type::VECTOR) {
        logError("Array", "%s: the root is not an array", plistName.c_str());
        return nullptr;
    }
    // The cast relies on the type check above: a vector value is converted to an Array.
    return static_cast<Array*>(legacyObjectFromValue(root));
}

Array::~Array()
{
    removeAllObjects();
}

void Array::addObject(Ref* object)
{
    if (!object)
        return;
    object->retain();
    m_objects.push_back(object);
}

Ref* Array::getObjectAtIndex(std::size_t index) const
{
    return index < m_objects.size() ? m_objects[index] : nullptr;
}

void Array::removeObjectAtIndex(std::size_t index)
{
    if (index >= m_objects.size())
        return;
    // The slot goes before the release, because the release may destroy the object and run code
    // that looks at this array.
    Ref* object = m_objects[index];
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
    object->release();
}

void Array::removeAllObjects()
{
    // Releasing may destroy objects that touch this array again; detach first.
    std::vector<Ref*> objects;
    objects.swap(m_objects);
    for (Ref* object : objects)
        object->release();
}

bool Array::containsObject(Ref* object) const
{
    // Compares pointers, so an equal but distinct object is not found.
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace engine
