/*
 * Checks the reference-counted String, Array and Dictionary objects, whether read from plist
 * files, filled by hand or converted from a Value. Scalars are held as text and converted when
 * read, so one String answers intValue(), floatValue() and boolValue(). Containers retain their
 * contents, while fresh objects belong to the autorelease pool: a pointer that must outlive a
 * drain needs its own retain() and a matching release(). Loading failures show as a null result
 * with one logged line.
 */
#include "engine/base.h"
#include "engine/data.h"
#include "engine/platform/FileUtils.h"

#include "support/LogCapture.h"
#include "support/PlistFixtureTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Array;
using engine::Dictionary;
using engine::String;

using Legacy = PlistFixtureTest;

TEST_F(Legacy, StringConvertsItsText)
{
    struct Case {
        const char* text;
        int intValue;
        float floatValue;
        bool boolValue;
    };
    // Numbers are read from the front of the text and stop at the first character that does not
    // fit, so "12abc" is 12 and "x1" is 0. The boolean is not derived from the number: "true" and
    // "x1" have the value 0 yet read as true, while "", "0" and "false" read as false.
    const Case cases[] = {
        {"12abc", 12, 12.0f, true}, {"", 0, 0.0f, false},    {"0", 0, 0.0f, false},
        {"false", 0, 0.0f, false},  {"true", 0, 0.0f, true}, {"-2.5", -2, -2.5f, true},
        {" 7", 7, 7.0f, true},      {"x1", 0, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const String* string = String::create(c.text);
        EXPECT_EQ(string->intValue(), c.intValue);
        EXPECT_FLOAT_EQ(string->floatValue(), c.floatValue);
        EXPECT_EQ(string->boolValue(), c.boolValue);
        EXPECT_EQ(string->length(), std::string(c.text).size());
        EXPECT_EQ(string->compare(c.text), 0);
    }
}

TEST_F(Legacy, DictionaryFromFileKeepsOrderTypesAndNesting)
{
    Dictionary* root = Dictionary::createWithContentsOfFile("sheet.plist");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->allKeys(), (std::vector<std::string>{"frames", "Setting", "list", "metadata"}));

    auto* frames = dynamic_cast<Dictionary*>(root->objectForKey("frames"));
    ASSERT_NE(frames, nullptr);
    // File order, not alphabetical order, which would put alpha.png first.
    EXPECT_EQ(frames->allKeys(), (std::vector<std::string>{"zeta.png", "alpha.png"}));
    auto* alpha = dynamic_cast<Dictionary*>(frames->objectForKey("alpha.png"));
    ASSERT_NE(alpha, nullptr);
    EXPECT_TRUE(alpha->valueForKey("rotated")->boolValue());
    EXPECT_FALSE(dynamic_cast<Dictionary*>(frames->objectForKey("zeta.png"))->valueForKey("rotated")->boolValue());

    auto* setting = dynamic_cast<Dictionary*>(root->objectForKey("Setting"));
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->valueForKey("Col")->intValue(), 2);
    EXPECT_FLOAT_EQ(setting->valueForKey("Col")->floatValue(), 2.0f);
    EXPECT_FLOAT_EQ(setting->valueForKey("Time")->floatValue(), 60.5f);
    // The fraction of 60.5 is dropped when it is read as an integer.
    EXPECT_EQ(setting->valueForKey("Time")->intValue(), 60);
    EXPECT_EQ(setting->valueForKey("Mob")->intValue(), 120);

    auto* list = dynamic_cast<Array*>(root->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4u);
    EXPECT_EQ(dynamic_cast<String*>(list->getObjectAtIndex(0))->intValue(), -4);
    auto* nested = dynamic_cast<Array*>(list->getObjectAtIndex(1));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(dynamic_cast<String*>(nested->getObjectAtIndex(0))->getString(), "nested");
    // Index 4 is one past the end of four elements and gives null instead of failing.
    EXPECT_EQ(list->getObjectAtIndex(4), nullptr);

    // Missing keys and keys of another kind read as an empty string, never null.
    for (const char* key : {"missing", "frames", ""}) {
        // This lets a lookup be chained, as in valueForKey("Time")->intValue(), without a null
        // test.
        const String* value = root->valueForKey(key);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->getString(), "");
        EXPECT_EQ(value->intValue(), 0);
        EXPECT_FALSE(value->boolValue());
    }

    // The tree outlives the pool once retained, and is released with its root.
    root->retain();
    // From here the retain above keeps the root alive, and the root keeps the nested objects
    // alive.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(dynamic_cast<Dictionary*>(root->objectForKey("metadata"))->valueForKey("textureFileName")->getString(),
              "sheet.png");
    root->release();
}

TEST_F(Legacy, ArrayFromFile)
{
    Array* array = Array::createWithContentsOfFile("root_array.plist");
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->count(), 2u);
    EXPECT_EQ(dynamic_cast<String*>(array->getObjectAtIndex(0))->intValue(), 7);
    EXPECT_EQ(dynamic_cast<Dictionary*>(array->getObjectAtIndex(1))->valueForKey("name")->getString(), "inner");
}

TEST_F(Legacy, MissingOrBrokenFileGivesNullAndOneErrorLine)
{
    // One file is absent, one cannot be parsed, and one is a valid plist whose root is an array
    // instead of a dictionary.
    const char* files[] = {"missing.plist", "bad_integer.plist", "root_array.plist"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // A new capture for each file starts the line count at zero.
        LogCapture log;
        EXPECT_EQ(Dictionary::createWithContentsOfFile(file), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(file), std::string::npos) << log.lines[0];
    }
    LogCapture log;
    // The opposite mismatch: a dictionary at the root where an array is wanted.
    EXPECT_EQ(Array::createWithContentsOfFile("sheet.plist"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(Legacy, ContainersRetainWhatTheyHoldAndReleaseOnRemoval)
{
    String* kept = String::create("kept");
    // The test's own reference, so `kept` can still be examined after the pool has drained.
    kept->retain();
    {
        Dictionary* dictionary = Dictionary::create();
        dictionary->setObject(kept, "a");
        dictionary->setObject(String::create("b"), "b");
        dictionary->setObject(String::create("replaced"), "a"); // releases kept, keeps the key's place
        EXPECT_EQ(dictionary->allKeys(), (std::vector<std::string>{"a", "b"}));
        // One reference belongs to the pool and one to the test; the dictionary's went when "a"
        // was replaced.
        EXPECT_EQ(kept->getReferenceCount(), 2u);
        dictionary->setObject(kept, "c");
        dictionary->removeObjectForKey("a");
        EXPECT_EQ(dictionary->allKeys(), (std::vector<std::string>{"b", "c"}));
        EXPECT_EQ(dictionary->valueForKey("c"), kept);

        Array* array = Array::create();
        array->addObject(kept);
        // Null is ignored, so the count stays at one, and so is the index out of range below.
        array->addObject(nullptr);
        EXPECT_EQ(array->count(), 1u);
        EXPECT_TRUE(array->containsObject(kept));
        array->removeObjectAtIndex(5);
        array->removeObjectAtIndex(0);
        EXPECT_FALSE(array->containsObject(kept));
    }
    // Frees the dictionary, which still held `kept` under "c", and drops the pool's own reference,
    // so the count goes from 3 to 1.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
}

TEST_F(Legacy, ValuesBecomeLegacyObjects)
{
    using engine::Value;
    engine::ValueMap map;
    map["int"] = Value(3);
    map["real"] = Value(0.25);
    map["flag"] = Value(true);
    map["off"] = Value(false);
    map["nothing"] = Value();
    auto* dictionary = dynamic_cast<Dictionary*>(engine::legacyObjectFromValue(Value(map)));
    ASSERT_NE(dictionary, nullptr);
    // The keys keep the order of insertion. The null value is left out, while false stays as an
    // entry.
    EXPECT_EQ(dictionary->allKeys(), (std::vector<std::string>{"int", "real", "flag", "off"}));
    EXPECT_EQ(dictionary->valueForKey("int")->getString(), "3");
    EXPECT_EQ(dictionary->valueForKey("real")->getString(), "0.25");
    EXPECT_TRUE(dictionary->valueForKey("flag")->boolValue());
    EXPECT_FALSE(dictionary->valueForKey("off")->boolValue());
    EXPECT_EQ(engine::legacyObjectFromValue(Value()), nullptr);
}

} // namespace
