/*
 * Implements a tagged union by hand: m_type says which member is alive, and the constructors,
 * destroy and takeFrom keep the tag and the member in step. Copies are deep, while moves and swap
 * pass the string or the container pointer along and leave the source null. Assignments set the
 * new contents aside, destroy the old and then take the new, in that order. The readers switch on
 * the tag and leave the value alone, except the non-const container forms, which may replace it.
 */
#include "engine/data/Value.h"

#include "engine/data/NumberText.h"

#include <new>
#include <utility>

namespace engine {

const Value Value::Null;

namespace {

const ValueVector& emptyVector()
{
    // Built on first use, so it is ready even when another static object's constructor asks for
    // it.
    static const ValueVector empty;
    return empty;
}

const ValueMap& emptyMap()
{
    static const ValueMap empty;
    return empty;
}

} // namespace

Value::Value() : m_int(0) {}
Value::Value(bool value) : m_type(Type::BOOLEAN), m_bool(value) {}
Value::Value(int value) : m_type(Type::INTEGER), m_int(value) {}
Value::Value(float value) : m_type(Type::FLOAT), m_float(value) {}
Value::Value(double value) : m_type(Type::DOUBLE), m_double(value) {}
Value::Value(const char* text) : m_type(Type::STRING), m_string(text ? text : "") {}
Value::Value(std::string text) : m_type(Type::STRING), m_string(std::move(text)) {}
Value::Value(ValueVector values) : m_type(Type::VECTOR), m_vector(new ValueVector(std::move(values))) {}
Value::Value(ValueMap entries) : m_type(Type::MAP), m_map(new ValueMap(std::move(entries))) {}

Value::Value(const Value& other) : m_type(other.m_type)
{
    switch (m_type) {
    case Type::NONE: m_int = 0; break;
    case Type::BOOLEAN: m_bool = other.m_bool; break;
    case Type::INTEGER: m_int = other.m_int; break;
    case Type::FLOAT: m_float = other.m_float; break;
    case Type::DOUBLE: m_double = other.m_double; break;
    // The string member has no lifetime yet, so it must be constructed in place; assigning to it
    // would treat raw union bytes as a string.
    case Type::STRING: new (&m_string) std::string(other.m_string); break;
    // A new container is filled with copies, which recurses through nested values; sharing the
    // pointer would make both destructors delete it.
    case Type::VECTOR: m_vector = new ValueVector(*other.m_vector); break;
    case Type::MAP: m_map = new ValueMap(*other.m_map); break;
    }
}

Value::Value(Value&& other) noexcept : m_int(0)
{
    takeFrom(other);
}

Value& Value::operator=(const Value& other)
{
    if (this != &other) {
        // `other` may live inside this value's own vector or map: copy it
        // before this value's old contents are destroyed.
        Value copy(other);
        destroy();
        takeFrom(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        // `other` may sit inside this value's own container, as in v =
        // std::move(v.asValueVector()[0]); moving it out first keeps it from being deleted with
        // the old contents.
        Value taken(std::move(other));
        destroy();
        takeFrom(taken);
    }
    return *this;
}

Value::~Value()
{
    destroy();
}

void Value::swap(Value& other) noexcept
{
    // Each takeFrom here has a null target, because its contents were moved out one step before.
    // Swapping a value with itself leaves it unchanged.
    Value held(std::move(other));
    other.takeFrom(*this);
    takeFrom(held);
}

void Value::destroy() noexcept
{
    switch (m_type) {
    case Type::STRING: m_string.~basic_string(); break;
    case Type::VECTOR: delete m_vector; break;
    case Type::MAP: delete m_map; break;
    default: break;
    }
    // The null tag lets takeFrom follow, and makes a second destroy do nothing.
    m_type = Type::NONE;
    m_int = 0;
}

void Value::takeFrom(Value& source) noexcept
{
    switch (source.m_type) {
    case Type::NONE: m_int = 0; break;
    case Type::BOOLEAN: m_bool = source.m_bool; break;
    case Type::INTEGER: m_int = source.m_int; break;
    case Type::FLOAT: m_float = source.m_float; break;
    case Type::DOUBLE: m_double = source.m_double; break;
    case Type::STRING:
        new (&m_string) std::string(std::move(source.m_string));
        // The tag below becomes NONE, after which the source's own destructor skips the string, so
        // the moved-from string has to be ended here.
        source.m_string.~basic_string();
        break;
    case Type::VECTOR: m_vector = source.m_vector; break;
    case Type::MAP: m_map = source.m_map; break;
    }
    m_type = source.m_type;
    // The source forgets the container pointer, so the container has one owner again.
    source.m_type = Type::NONE;
    source.m_int = 0;
}

bool Value::isNumber() const
{
    return m_type == Type::INTEGER || m_type == Type::FLOAT || m_type == Type::DOUBLE;
}

bool Value::asBool() const
{
    switch (m_type) {
    case Type::BOOLEAN: return m_bool;
    case Type::INTEGER: return m_int != 0;
    case Type::FLOAT: return m_float != 0.0f;
    case Type::DOUBLE: return m_double != 0.0;
    case Type::STRING: return boolFromText(m_string);
    default: return false;
    }
}

int Value::asInt() const
{
    switch (m_type) {
    case Type::BOOLEAN: return m_bool ? 1 : 0;
    case Type::INTEGER: return m_int;
    case Type::FLOAT: return intFromReal(m_float);
    case Type::DOUBLE: return intFromReal(m_double);
    case Type::STRING: return intFromText(m_string);
    default: return 0;
    }
}

float Value::asFloat() const
{
    switch (m_type) {
    case Type::BOOLEAN: return m_bool ? 1.0f : 0.0f;
    // Above 2^24 not every int fits a float: 16777217 reads as 16777216.
    case Type::INTEGER: return static_cast<float>(m_int);
    case Type::FLOAT: return m_float;
    case Type::DOUBLE: return static_cast<float>(m_double);
    case Type::STRING: return floatFromText(m_string);
    default: return 0.0f;
    }
}

double Value::asDouble() const
{
    switch (m_type) {
    case Type::BOOLEAN: return m_bool ? 1.0 : 0.0;
    case Type::INTEGER: return m_int;
    case Type::FLOAT: return m_float;
    case Type::DOUBLE: return m_double;
    case Type::STRING: return doubleFromText(m_string);
    default: return 0.0;
    }
}

std::string Value::asString() const
{
    switch (m_type) {
    case Type::BOOLEAN: return m_bool ? "true" : "false";
    case Type::INTEGER: return textFromInt(m_int);
    case Type::FLOAT: return textFromFloat(m_float);
    case Type::DOUBLE: return textFromDouble(m_double);
    case Type::STRING: return m_string;
    default: return {};
    }
}

const ValueVector& Value::asValueVector() const
{
    return m_type == Type::VECTOR ? *m_vector : emptyVector();
}

ValueVector& Value::asValueVector()
{
    if (m_type != Type::VECTOR)
        *this = Value(ValueVector());
    return *m_vector;
}

const ValueMap& Value::asValueMap() const
{
    return m_type == Type::MAP ? *m_map : emptyMap();
}

ValueMap& Value::asValueMap()
{
    if (m_type != Type::MAP)
        *this = Value(ValueMap());
    return *m_map;
}

// Only numbers mix types: Value(true) differs from Value(1). A float is widened before comparing,
// so 0.5f equals 0.5, but 0.1f, which widens to about 0.1000000015, differs from 0.1.
bool Value::operator==(const Value& other) const
{
    if (isNumber() && other.isNumber()) {
        if (m_type == Type::INTEGER && other.m_type == Type::INTEGER)
            return m_int == other.m_int;
        return asDouble() == other.asDouble();
    }
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::NONE: return true;
    case Type::BOOLEAN: return m_bool == other.m_bool;
    case Type::STRING: return m_string == other.m_string;
    case Type::VECTOR: return *m_vector == *other.m_vector;
    case Type::MAP: return *m_map == *other.m_map;
    default: return false;
    }
}

} // namespace engine
