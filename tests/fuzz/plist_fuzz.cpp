// The property-list reader: any bytes are read or refused, and what it reads
// survives being written and read again unchanged.

#include "FuzzSupport.h"

#include "engine/data/Plist.h"
#include "engine/data/ValueMap.h"

#include <cmath>

namespace {

// Equality in which a NaN read back equals the NaN written: a <real>nan</real>
// is kept as it was read.
bool same(const engine::Value& a, const engine::Value& b)
{
    using Type = engine::Value::Type;
    if (a.getType() != b.getType())
        return false;
    switch (a.getType()) {
    case Type::DOUBLE:
        return (std::isnan(a.asDouble()) && std::isnan(b.asDouble())) || a == b;
    case Type::VECTOR: {
        const engine::ValueVector& left = a.asValueVector();
        const engine::ValueVector& right = b.asValueVector();
        if (left.size() != right.size())
            return false;
        for (std::size_t i = 0; i < left.size(); ++i)
            if (!same(left[i], right[i]))
                return false;
        return true;
    }
    case Type::MAP: {
        const engine::ValueMap& left = a.asValueMap();
        const engine::ValueMap& right = b.asValueMap();
        auto l = left.begin();
        auto r = right.begin();
        for (; l != left.end() && r != right.end(); ++l, ++r)
            if (l->first != r->first || !same(l->second, r->second))
                return false;
        return l == left.end() && r == right.end();
    }
    default:
        return a == b;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::Value value;
    std::string error;
    if (!engine::parsePlist(fuzz::asText(data, size), value, error)) {
        fuzz::require(value.isNull(), "a refused property list leaves the value null");
        return 0;
    }
    const std::string written = engine::writePlist(value);
    engine::Value again;
    fuzz::require(engine::parsePlist(written, again, error), "a written property list reads back");
    fuzz::require(same(again, value), "a written property list reads back equal");
    fuzz::require(engine::writePlist(again) == written, "a property list is written the same twice");
    return 0;
}
