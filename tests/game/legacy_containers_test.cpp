/*
 * Exercises DictionaryObject and ArrayObject, two readers laid over an engine Dictionary and Array
 * that return an entry as the kind asked for. The fixture puts strings and the same two nested
 * containers into both, so nested reads can be checked by pointer. Each test wraps a container's
 * raw pointer in a reader. Two tests read entries that fit, the other two read absent,
 * out-of-range or wrongly typed ones, which give zero, false or null.
 */
#include "Utils/ArrayObject.h"
#include "Utils/DictionaryObject.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

namespace {

using engine::Array;
using engine::Dictionary;
using engine::String;

class LegacyContainers : public ::testing::Test {
protected:
    void SetUp() override
    {
        inner = Array::create();
        child = Dictionary::create();
        dictionary = Dictionary::create();
        dictionary->setObject(String::create("42"), "count");
        dictionary->setObject(String::create("2.5"), "rate");
        dictionary->setObject(String::create("true"), "visible");
        // Digits followed by letters: the integer read takes the leading 12 and drops the rest.
        dictionary->setObject(String::create("12abc"), "messy");
        dictionary->setObject(inner.get(), "list");
        dictionary->setObject(child.get(), "child");

        array = Array::create();
        array->addObject(String::create("first"));
        array->addObject(inner.get());
        array->addObject(child.get());
    }
    void TearDown() override
    {
        // The fixture lets go of its references before the drain, so it holds none of these
        // objects while the pool empties.
        dictionary = nullptr;
        array = nullptr;
        inner = nullptr;
        child = nullptr;
        engine::AutoreleasePool::getInstance().drain();
    }

    engine::RefPtr<Dictionary> dictionary;
    engine::RefPtr<Array> array;
    engine::RefPtr<Array> inner;
    engine::RefPtr<Dictionary> child;
};

TEST_F(LegacyContainers, DictionaryReadsStringsWithTheirOwnConversions)
{
    const DictionaryObject reader(dictionary.get());
    EXPECT_EQ(reader.getIntValue("count"), 42);
    EXPECT_FLOAT_EQ(reader.getFloatValue("rate"), 2.5f);
    EXPECT_TRUE(reader.getBoolValue("visible"));
    EXPECT_EQ(reader.getIntValue("messy"), 12);
    ASSERT_NE(reader.getStringValue("count"), nullptr);
    EXPECT_EQ(reader.getStringValue("count")->getString(), "42");
    EXPECT_EQ(reader.getArrayValue("list"), inner.get());
    EXPECT_EQ(reader.getDictionaryValue("child"), child.get());
}

TEST_F(LegacyContainers, DictionaryMissesGiveZeroFalseOrNull)
{
    // The first two keys have no entry, while "list" and "child" have one of the wrong kind. Both
    // sorts of miss must look the same to the caller.
    const char* const misses[] = {"", "absent", "list", "child"};
    const DictionaryObject reader(dictionary.get());
    for (const char* key : misses) {
        SCOPED_TRACE(key);
        EXPECT_EQ(reader.getIntValue(key), 0);
        EXPECT_EQ(reader.getFloatValue(key), 0.0f);
        EXPECT_FALSE(reader.getBoolValue(key));
        EXPECT_EQ(reader.getStringValue(key), nullptr);
    }
    EXPECT_EQ(reader.getArrayValue("count"), nullptr);
    EXPECT_EQ(reader.getArrayValue("child"), nullptr);
    EXPECT_EQ(reader.getDictionaryValue("list"), nullptr);
    EXPECT_EQ(reader.getDictionaryValue("absent"), nullptr);

    // A reader over a null container answers as if the key were absent.
    const DictionaryObject nothing(nullptr);
    EXPECT_EQ(nothing.getIntValue("count"), 0);
    EXPECT_EQ(nothing.getDictionaryValue("child"), nullptr);
}

TEST_F(LegacyContainers, ArrayReadsByKindAndIndex)
{
    const ArrayObject reader(array.get());
    ASSERT_NE(reader.getStringValue(0), nullptr);
    EXPECT_EQ(reader.getStringValue(0)->getString(), "first");
    EXPECT_EQ(reader.getObjectValue(1), inner.get());
    EXPECT_EQ(reader.getArrayValue(1), inner.get());
    EXPECT_EQ(reader.getDictionaryValue(2), child.get());
}

TEST_F(LegacyContainers, ArrayMissesGiveNull)
{
    const ArrayObject reader(array.get());
    // Three entries make 0 to 2 the valid indexes, so -1 and 3 fall just outside.
    EXPECT_EQ(reader.getObjectValue(-1), nullptr);
    EXPECT_EQ(reader.getObjectValue(3), nullptr); // the count
    // Indexes 1, 2 and 0 exist but hold an array, a dictionary and a string, so these typed reads
    // give null.
    EXPECT_EQ(reader.getStringValue(1), nullptr);
    EXPECT_EQ(reader.getArrayValue(2), nullptr);
    EXPECT_EQ(reader.getDictionaryValue(0), nullptr);
    EXPECT_EQ(reader.getDictionaryValue(-5), nullptr);

    const ArrayObject nothing(nullptr);
    EXPECT_EQ(nothing.getObjectValue(0), nullptr);
}

} // namespace
