/*
 * Keeps references in one program-wide pool until drain releases them; an object added twice is
 * released twice.
 */
#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

AutoreleasePool& AutoreleasePool::getInstance()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object)
{
    m_objects.push_back(object);
}

void AutoreleasePool::drain()
{
    // Destructors may autorelease further objects; keep going until none are left.
    while (!m_objects.empty()) {
        // Swapped out first because a destructor may call addObject, and growing the vector being
        // walked would invalidate the loop's iterators.
        m_draining.swap(m_objects);
        for (Ref* object : m_draining)
            object->release();
        m_draining.clear();
    }
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace engine
