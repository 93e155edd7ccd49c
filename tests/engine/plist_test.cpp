/*
 * Checks reading and writing of property lists: the types values get, the order of keys, the round
 * trip through text, and the errors for bad input. The Plist tests hand strings to parsePlist()
 * and look at its result and error text. The PlistFile tests go through FileUtils, where a failure
 * shows up as an empty container plus one log line, caught by LogCapture.
 */
#include "engine/base/Log.h"
#include "engine/data.h"
#include "engine/platform/FileUtils.h"

#include "support/LogCapture.h"
#include "support/PlistFixtureTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Supplies the XML header and root element, so a case can state just the part it is about.
std::string plistOf(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// Lists keys in iteration order, which lets a test compare the order as well as the names.
std::vector<std::string> keysOf(const ValueMap& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}

using PlistFile = PlistFixtureTest;

TEST_F(PlistFile, ReadsTypesNestingAndFileOrder)
{
    const ValueMap root = engine::FileUtils::getInstance().getValueMapFromFile("sheet.plist");
    // Neither list of keys is in alphabetical order, so a map that sorted its keys would fail
    // here.
    EXPECT_EQ(keysOf(root), (std::vector<std::string>{"frames", "Setting", "list", "metadata"}));
    EXPECT_EQ(keysOf(root.at("frames").asValueMap()), (std::vector<std::string>{"zeta.png", "alpha.png"}));

    const ValueMap& alpha = root.at("frames").asValueMap().at("alpha.png").asValueMap();
    EXPECT_EQ(alpha.at("frame").asString(), "{{84,4},{40,40}}");
    EXPECT_TRUE(alpha.at("rotated").asBool());

    const ValueMap& setting = root.at("Setting").asValueMap();
    // The stored type follows the element in the file; asFloat() then converts an integer on
    // request.
    EXPECT_EQ(setting.at("Col").getType(), Value::Type::INTEGER);
    EXPECT_FLOAT_EQ(setting.at("Col").asFloat(), 2.0f);
    EXPECT_EQ(setting.at("Time").getType(), Value::Type::DOUBLE);
    EXPECT_FLOAT_EQ(setting.at("Time").asFloat(), 60.5f);
    EXPECT_EQ(setting.at("Mob").asInt(), 120);

    const ValueVector& list = root.at("list").asValueVector();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].asInt(), -4);
    EXPECT_EQ(list[1].asValueVector().at(0).asString(), "nested");
    EXPECT_EQ(list[2].asString(), "2013-09-09T00:00:00Z");
    EXPECT_EQ(list[3].asString(), "hi");
}

TEST(Plist, WriteThenParseGivesTheSameValue)
{
    ValueMap frame;
    // Besides the characters XML reserves, this holds a carriage return, which an XML reader turns
    // into a plain newline unless it was written as a character reference.
    frame["text"] = Value("a & b < c > d \"quoted\" 'single'\r\nnext\tline");
    frame["japanese"] = Value("見つけて");
    // The explicit length is needed because the literal contains a zero byte and would otherwise
    // end after two. These bytes are not valid XML text either, so they cannot be written out as
    // they are.
    frame["bytes"] = Value(std::string("\x01\x02\0\xff", 4));
    frame["empty"] = Value("");
    // Padding and whitespace-only strings are lost if the reader trims text or skips blank nodes.
    frame["spaces"] = Value("  padded  ");
    frame["only spaces"] = Value("   ");
    frame[" "] = Value("\t");
    // 0.1f widened to double is not the same number as 0.1 below, so each needs enough digits
    // written to come back exactly.
    frame["float"] = Value(0.1f);
    // Spelled as a subtraction because 2147483648 does not fit an int before the minus is applied.
    frame["int"] = Value(-2147483647 - 1);
    frame["real"] = Value(0.1);
    // The smallest positive double, which becomes zero if digits or exponent are cut short.
    frame["tiny"] = Value(5e-324);
    frame["flag"] = Value(false);
    frame["emptyMap"] = Value(ValueMap());
    frame["emptyList"] = Value(ValueVector());
    ValueMap root;
    root["z-first"] = Value(frame);
    root["a-second"] = Value(ValueVector{Value(1), Value(ValueVector{Value(true)}), Value(2.5f)});

    Value parsed;
    std::string error;
    ASSERT_TRUE(engine::parsePlist(engine::writePlist(Value(root)), parsed, error)) << error;
    EXPECT_EQ(parsed, Value(root));
    // Key order is checked on its own, so the test does not depend on whether == compares it.
    EXPECT_EQ(keysOf(parsed.asValueMap()), (std::vector<std::string>{"z-first", "a-second"}));
}

TEST(Plist, LargeIntegersBecomeReals)
{
    Value parsed;
    std::string error;
    // This is 2^32 + 5, which would shrink to 5 if cut to 32 bits; a double holds it exactly. The
    // spaces around the digits must be accepted.
    ASSERT_TRUE(engine::parsePlist(plistOf("<integer> 4294967301 </integer>"), parsed, error)) << error;
    EXPECT_EQ(parsed.getType(), Value::Type::DOUBLE);
    EXPECT_EQ(parsed.asDouble(), 4294967301.0);
}

TEST(Plist, MalformedInputNamesWhereItFailed)
{
    struct Case {
        std::string xml;
        // A fragment the message must contain. Where there is a path, it joins dictionary keys and
        // zero-based array indexes with slashes, so list/1 is the second element of list.
        std::string error;
    };
    // The tags are balanced, so this input is well-formed and has to be refused for its depth.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<array>";
    for (int i = 0; i < 300; ++i)
        deep += "</array>";
    const Case cases[] = {
        {"", "bad XML"},
        {"<plist><dict><key>a</key>", "bad XML"},
        {plistOf("<dict><key>frames</key><dict><key>hero.png</key><dict><key>frame</key><integer>abc</integer>"
                 "</dict></dict></dict>"),
         "frames/hero.png/frame: <integer> is not a number"},
        {plistOf("<dict><key>n</key><integer>12abc</integer></dict>"), "n: <integer> is not a number"},
        {plistOf("<dict><key>n</key><integer/></dict>"), "n: <integer> is not a number"},
        {plistOf("<dict><key>list</key><array><real>1</real><real>x</real></array></dict>"),
         "list/1: <real> is not a number"},
        {plistOf("<dict><key>a</key><integer>1</integer><key>b</key></dict>"), "b: <key> has no value"},
        {plistOf("<dict><key>a</key><key>b</key><true/></dict>"), "a: <key> has no value"},
        {plistOf("<dict><string>orphan</string></dict>"), "<string> without a <key> before it"},
        {plistOf("<dict><key>a</key><color>red</color></dict>"), "a: <color> is not a property list element"},
        {plistOf("<dict><key>icon</key><data>a$b=</data></dict>"), "icon: <data> is not base64"},
        {plistOf(deep), "nesting is deeper than"},
    };
    for (const Case& c : cases) {
        // Shortened because the deeply nested case alone has 300 * 7 + 300 * 8 = 4500 characters
        // of tags.
        SCOPED_TRACE(c.xml.substr(0, 120));
        // Starts as a non-null value, so the last check proves that a failed parse resets its
        // output.
        Value out(7);
        std::string error;
        EXPECT_FALSE(engine::parsePlist(c.xml, out, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(out.isNull());
    }
}

TEST_F(PlistFile, BrokenFileGivesOneErrorLineAndAnEmptyResult)
{
    struct Case {
        const char* file;
        const char* detail;
    };
    const Case cases[] = {
        {"bad_xml.plist", "bad XML"},
        {"bad_integer.plist", "frames/hero.png/frame: <integer> is not a number"},
        {"key_without_value.plist", "Setting/Row: <key> has no value"},
        {"missing.plist", "file not found"},
        {"root_array.plist", "the root is not a dictionary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new capture for each file, so the count of one covers that file alone.
        LogCapture log;
        EXPECT_TRUE(engine::FileUtils::getInstance().getValueMapFromFile(c.file).empty());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.file), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.detail), std::string::npos) << log.lines[0];
    }
    LogCapture log;
    // The root of sheet.plist is a dictionary, so asking for a vector must fail in the same way,
    // with one line.
    EXPECT_TRUE(engine::FileUtils::getInstance().getValueVectorFromFile("sheet.plist").empty());
    EXPECT_EQ(log.lines.size(), 1u);
    // The same file was refused as a map in the table above; read as a vector it must load.
    EXPECT_EQ(engine::FileUtils::getInstance().getValueVectorFromFile("root_array.plist").size(), 2u);
}

} // namespace
