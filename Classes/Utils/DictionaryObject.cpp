/*
 * Every read goes through objectFor, which gives null when there is no dictionary or the key is
 * empty. The object reads cast its result to the wanted type, and the number and bool reads build
 * on getStringValue.
 */
#include "Utils/DictionaryObject.h"

#include <utility>

DictionaryObject::DictionaryObject(const engine::Dictionary* dictionary)
    : m_dictionary(dictionary)
{
}

engine::Ref* DictionaryObject::objectFor(const std::string& key) const
{
    if (!m_dictionary || key.empty())
        return nullptr;
    return m_dictionary->objectForKey(key);
}

int DictionaryObject::getIntValue(std::string key) const
{
    const engine::String* text = getStringValue(std::move(key));
    // Only a string object yields a number, so an object of another kind gives 0 just as a missing
    // key does, and the caller can't tell either from a stored "0".
    return text ? text->intValue() : 0;
}

float DictionaryObject::getFloatValue(std::string key) const
{
    const engine::String* text = getStringValue(std::move(key));
    return text ? text->floatValue() : 0.0f;
}

bool DictionaryObject::getBoolValue(std::string key) const
{
    const engine::String* text = getStringValue(std::move(key));
    return text ? text->boolValue() : false;
}

engine::String* DictionaryObject::getStringValue(std::string key) const
{
    return dynamic_cast<engine::String*>(objectFor(key));
}

engine::Array* DictionaryObject::getArrayValue(std::string key) const
{
    return dynamic_cast<engine::Array*>(objectFor(key));
}

engine::Dictionary* DictionaryObject::getDictionaryValue(std::string key) const
{
    return dynamic_cast<engine::Dictionary*>(objectFor(key));
}
