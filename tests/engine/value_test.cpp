/*
 * Checks Value, the variant that holds scalars, lists and maps, and ValueMap, its map that keeps
 * insertion order. The Value tests convert between types, write reals as text and read them back,
 * and copy nested containers. The ValueMap tests grow and shrink a map past the sizes where its
 * storage or index changes, and check order, lookups and references afterwards.
 */
#include "engine/data.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

struct Conversion {
    Value value;
    bool asBool;
    int asInt;
    double asDouble;
    std::string asString;
};

TEST(Value, ConvertsBetweenScalarTypes)
{
    // Text is read as far as it fits the type asked for: "  -7.9e1x" gives -7 as an int, which
    // stops at the point, and -79 as a double, which takes the exponent. Values too large for an
    // int stop at INT_MAX. As a bool only "", "0" and "false" are false among the texts here, so
    // "0.0" and "False" are true.
    const Conversion table[] = {
        {Value("12abc"), true, 12, 12.0, "12abc"},
        {Value(""), false, 0, 0.0, ""},
        {Value("0"), false, 0, 0.0, "0"},
        {Value("false"), false, 0, 0.0, "false"},
        {Value("False"), true, 0, 0.0, "False"},
        {Value("0.0"), true, 0, 0.0, "0.0"},
        {Value("  -7.9e1x"), true, -7, -79.0, "  -7.9e1x"},
        {Value("99999999999"), true, INT_MAX, 99999999999.0, "99999999999"},
        {Value(true), true, 1, 1.0, "true"},
        {Value(false), false, 0, 0.0, "false"},
        {Value(-3), true, -3, -3.0, "-3"},
        {Value(0), false, 0, 0.0, "0"},
        {Value(2.75), true, 2, 2.75, "2.75"},
        {Value(-2.75), true, -2, -2.75, "-2.75"},
        {Value(0.1), true, 0, 0.1, "0.1"},
        {Value(0.1f), true, 0, static_cast<double>(0.1f), "0.1"},
        {Value(1e300), true, INT_MAX, 1e300, "1e+300"},
        {Value(ValueVector{Value(1)}), false, 0, 0.0, ""},
        {Value(), false, 0, 0.0, ""},
    };
    for (const Conversion& row : table) {
        SCOPED_TRACE("value " + row.value.asString());
        EXPECT_EQ(row.value.asBool(), row.asBool);
        EXPECT_EQ(row.value.asInt(), row.asInt);
        EXPECT_DOUBLE_EQ(row.value.asDouble(), row.asDouble);
        EXPECT_EQ(row.value.asString(), row.asString);
    }
    // NaN has no integer value, and converting it directly is undefined in C++, so 0 is the fixed
    // answer.
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    EXPECT_EQ(Value(0.1).asFloat(), 0.1f);
}

TEST(Value, RealTextReadsBackExactly)
{
    // 5e-324 is the smallest positive double, and 1.0 / 3.0 needs its full digits to come back
    // equal.
    for (double number : {0.1, 1.0 / 3.0, 123456.789, 5e-324, -0.0}) {
        EXPECT_EQ(Value(Value(number).asString()).asDouble(), number);
    }
    // Floats get text of their own precision. 16777217.0f already rounds to 16777216 when
    // compiled, and that is the value that has to come back.
    for (float number : {0.1f, 1.0f / 3.0f, 16777217.0f, 3.4e38f}) {
        EXPECT_EQ(Value(Value(number).asString()).asFloat(), number);
    }
}

TEST(Value, RealTextHasNoExponentWhereAnIntegerReadingWouldStopAtIt)
{
    struct Case {
        Value real;
        const char* text;
        int asInt; // read back through the text, as the legacy string objects do
    };
    // 3e9 is written out in full, so its integer reading stops at the int limit of 2147483647.
    // 1e20 does get an exponent, and its reading ends at the "e", giving 1.
    const Case cases[] = {
        {Value(100000.0), "100000", 100000},
        {Value(200000.0f), "200000", 200000},
        {Value(0.0001), "0.0001", 0},
        {Value(3e9), "3000000000", 2147483647},
        {Value(-12.5), "-12.5", -12},
        {Value(1e20), "1e+20", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.real.asString(), c.text);
        EXPECT_EQ(Value(c.real.asString()).asInt(), c.asInt);
    }
}

TEST(Value, CopiesAreDeepAndComparisonIsByContents)
{
    ValueMap inner;
    inner["frame"] = Value("{{0,0},{8,8}}");
    Value original(ValueVector{Value(1), Value(inner)});
    Value copy = original;
    // Changes a map two levels down in the copy. If copies shared their containers, the original
    // would now say "changed" as well.
    copy.asValueVector()[1].asValueMap()["frame"] = Value("changed");
    EXPECT_EQ(original.asValueVector()[1].asValueMap().at("frame").asString(), "{{0,0},{8,8}}");
    EXPECT_NE(copy, original);

    // An int and a double compare by number, but text and bools do not equal a number even where
    // they would convert to it.
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_NE(Value(true), Value(1));

    // Assigning a value its own child must not read freed memory.
    original = original.asValueVector()[1];
    EXPECT_EQ(original.asValueMap().at("frame").asString(), "{{0,0},{8,8}}");
}

TEST(Value, ContainerAccessOnOtherTypes)
{
    const Value number(3);
    // On a const value the accessors give an empty container and leave the 3 alone. The non-const
    // accessor below turns the value into a map, and the number is lost.
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asValueMap().empty());
    Value becomesMap(3);
    becomesMap.asValueMap()["a"] = Value(1);
    EXPECT_EQ(becomesMap.getType(), Value::Type::MAP);
}

TEST(ValueMap, KeepsInsertionOrderThroughEraseAndReinsert)
{
    // Enough keys that the map switches to its hash index part way.
    ValueMap map;
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) {
        // Keys go in from k19 down to k0, so insertion order differs from sorted order. k0 gets
        // the value 19.
        const std::string key = "k" + std::to_string(19 - i);
        map[key] = Value(i);
        expected.push_back(key);
    }
    EXPECT_TRUE(map.erase("k10"));
    // The second erase finds nothing and says so by returning false.
    EXPECT_FALSE(map.erase("k10"));
    expected.erase(std::find(expected.begin(), expected.end(), "k10"));
    map.insert_or_assign("k15", Value(-1)); // keeps its place
    map.insert_or_assign("k10", Value(99)); // goes to the end
    expected.push_back("k10");

    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(map.at("k15").asInt(), -1);
    EXPECT_EQ(map.at("k10").asInt(), 99);
    EXPECT_EQ(map.at("k0").asInt(), 19);

    // Shrinking below the index threshold must keep lookups right.
    for (int i = 0; i < 18; ++i)
        map.erase(keys[static_cast<std::size_t>(i)]);
    // The order was k19 to k11, k9 to k0, then k10. Erasing the first 18 leaves k0, which is
    // keys[18], and k10.
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.count(keys[18]), 1u);
    EXPECT_EQ(map.find(keys[0]), map.end());

    const ValueMap& constant = map;
    // Through a const map a missing key gives a null value, and no entry is added.
    EXPECT_TRUE(constant.at("missing").isNull());
}

TEST(ValueMap, AValueAssignedToANewKeyOfItsOwnMapIsReadWhole)
{
    // The right side of m["new"] = m["k0"] is read first; adding "new" must not
    // move it. Sizes around every growth of the storage and the hash index.
    for (int size : {1, 2, 3, 4, 5, 8, 9, 16, 17}) {
        SCOPED_TRACE(size);
        ValueMap map;
        for (int i = 0; i < size; ++i)
            map["k" + std::to_string(i)] = Value("a text long enough to live on the heap, number " + std::to_string(i));
        // Since C++17 the right side of an assignment is evaluated first, so a reference to k0 is
        // already held when "new" is added and the storage may grow.
        map["new"] = map["k0"];
        EXPECT_EQ(map.at("new").asString(), "a text long enough to live on the heap, number 0");
        EXPECT_EQ(map.at("k0"), map.at("new"));
        EXPECT_EQ(map.size(), static_cast<std::size_t>(size) + 1);
    }
}

TEST(ValueMap, ReferencesOutliveInsertsAndCopiesKeepTheOrder)
{
    ValueMap map;
    // Room for 2 is outgrown many times by the 101 entries that follow, while the reference to the
    // first one has to stay valid.
    map.reserve(2);
    Value& first = map["first"];
    for (int i = 0; i < 100; ++i)
        map["k" + std::to_string(i)] = Value(i);
    first = Value("still here");
    // Compares addresses: the entry itself has not moved, so the write through the old reference
    // reached the map.
    EXPECT_EQ(&map.at("first"), &first);
    EXPECT_EQ(map.at("first").asString(), "still here");

    ValueMap copy = map;
    copy["last"] = Value(true);
    std::vector<std::string> keys;
    for (const auto& entry : copy)
        keys.push_back(entry.first);
    ASSERT_EQ(keys.size(), 102u);
    EXPECT_EQ(keys.front(), "first");
    // "first" has index 0 and k0 index 1, so index 50 is k49. With "last" that makes 1 + 100 + 1 =
    // 102 keys.
    EXPECT_EQ(keys[50], "k49");
    EXPECT_EQ(keys.back(), "last");
    EXPECT_EQ(copy.at("k99").asInt(), 99);

    ValueMap moved = std::move(copy);
    EXPECT_EQ(moved.size(), 102u);
    EXPECT_TRUE(copy.empty()); // a map moved from is left empty, and usable
    copy["again"] = Value(1);
    EXPECT_EQ(copy.begin()->first, "again");
}

} // namespace
