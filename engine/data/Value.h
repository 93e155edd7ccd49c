#pragma once
// The engine's generic value: what property lists, the settings store and the
// game's shared data are read into. A value holds nothing, a bool, a number
// (int, float or double), a string, a vector of values or an ordered map of values.
//
// Every scalar converts to every other scalar type, so an entry written as an
// integer may be read as a real and the reverse (rules in NumberText.h):
// reals to int truncate toward zero, bools are 1 / 0 and "true" / "false",
// numbers are true when nonzero, strings read like atoi / strtod.
// Vectors and maps convert to no scalar (0, false, "") and the null value to none.

#include <string>
#include <vector>

namespace engine {

class Value;
class ValueMap;
using ValueVector = std::vector<Value>;

class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, VECTOR, MAP };

    Value();
    explicit Value(bool value);
    explicit Value(int value);
    explicit Value(float value);
    explicit Value(double value);
    explicit Value(const char* text); // null gives an empty string
    explicit Value(std::string text);
    explicit Value(ValueVector values);
    explicit Value(ValueMap entries);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    static const Value Null;

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::NONE; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // The const forms give a shared empty vector / map for values of another type.
    // The non-const forms turn a value of another type into an empty vector / map first.
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();

    // Same type and same contents; numbers of different types compare by value
    // (Value(1) == Value(1.0)).
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    void swap(Value& other) noexcept;

private:
    bool isNumber() const;
    // Frees what the active member owns and leaves the value null.
    void destroy() noexcept;
    // Moves `source` into this value, which must be null; leaves `source` null.
    void takeFrom(Value& source) noexcept;

    Type m_type = Type::NONE;
    // One member is active, chosen by m_type; the containers are owned.
    union {
        bool m_bool;
        int m_int;
        float m_float;
        double m_double;
        std::string m_string;
        ValueVector* m_vector;
        ValueMap* m_map;
    };
};

} // namespace engine

// ValueMap stores Values by value, so it can only be defined once Value is complete.
#include "engine/data/ValueMap.h"
