/*
 * Every read goes through getObjectValue, which checks the array and the range; the typed reads
 * add a dynamic_cast, which passes null on and turns an object of another kind into null.
 */
#include "Utils/ArrayObject.h"

#include <cstddef>

ArrayObject::ArrayObject(const engine::Array* array)
    : m_array(array)
{
}

engine::Ref* ArrayObject::getObjectValue(int index) const
{
    // The sign is tested before the cast, since a negative index would otherwise become a huge
    // unsigned number.
    if (!m_array || index < 0 || static_cast<std::size_t>(index) >= m_array->count())
        return nullptr;
    return m_array->getObjectAtIndex(static_cast<std::size_t>(index));
}

engine::String* ArrayObject::getStringValue(int index) const
{
    return dynamic_cast<engine::String*>(getObjectValue(index));
}

engine::Array* ArrayObject::getArrayValue(int index) const
{
    return dynamic_cast<engine::Array*>(getObjectValue(index));
}

engine::Dictionary* ArrayObject::getDictionaryValue(int index) const
{
    return dynamic_cast<engine::Dictionary*>(getObjectValue(index));
}
