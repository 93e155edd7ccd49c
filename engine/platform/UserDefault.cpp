/*
 * Keeps settings as typed values in memory, with an XML file as their stored form. The first
 * getInstance() reads the whole file into a map; getters and setters then work on that map through
 * entry() and store(), and flush() writes all of it back. Element names carry the value types, so
 * the writing side and the parsing side must agree on them. Loading is all or nothing: one bad
 * entry sets the whole file aside and leaves the map empty. The instance and the flush listener
 * live in separate statics, so dropping the store leaves the listener in place.
 */
#include "engine/platform/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/data/Base64.h"
#include "engine/data/NumberText.h"
#include "engine/platform/FileUtils.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr const char* kModule = "UserDefault";
constexpr const char* kRootElement = "userDefaultRoot";

UserDefault::FlushListener& flushListener()
{
    static UserDefault::FlushListener listener;
    return listener;
}

std::unique_ptr<UserDefault>& instanceSlot()
{
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

// These names must match the ones entryValue() accepts, or a flushed file would be set aside at
// the next load.
const char* elementFor(Value::Type type)
{
    switch (type) {
    case Value::Type::BOOLEAN: return "bool";
    case Value::Type::INTEGER: return "integer";
    case Value::Type::FLOAT: return "float";
    case Value::Type::DOUBLE: return "double";
    // Covers strings and also any type without an element of its own, which is then written as its
    // asString() text and reads back as a string.
    default: return "string";
    }
}

constexpr const char* kEncodingAttribute = "encoding";
constexpr const char* kBase64 = "base64";

// XML text cannot carry a zero byte, and the reader would cut the value there:
// such strings are written as base64, marked so, and only they.
bool needsBase64(const std::string& text)
{
    return text.find('\0') != std::string::npos;
}

// Reads one stored entry; false when its text does not fit its type.
bool entryValue(const pugi::xml_node& node, Value& out)
{
    const std::string name = node.name();
    const char* text = node.child_value();
    char* end = nullptr;
    // strtol sets errno on overflow but doesn't clear it on success, so an ERANGE left by an
    // earlier call would reject a good number.
    errno = 0;
    if (name == "string") {
        const pugi::xml_attribute encoding = node.attribute(kEncodingAttribute);
        if (!encoding) {
            out = Value(text);
            return true;
        }
        std::string bytes;
        // An encoding other than base64 is an error rather than plain text, since taking the text
        // as it stands would give a wrong value.
        if (std::strcmp(encoding.value(), kBase64) != 0 || !decodeBase64(text, bytes))
            return false;
        out = Value(std::move(bytes));
        return true;
    }
    if (name == "bool") {
        // Just these two spellings count: "1" or "True" makes the entry malformed, and with it the
        // file.
        if (std::strcmp(text, "true") != 0 && std::strcmp(text, "false") != 0)
            return false;
        out = Value(std::strcmp(text, "true") == 0);
        return true;
    }
    if (name == "integer") {
        const long number = std::strtol(text, &end, 10);
        // The four checks reject in turn text without digits, trailing characters as in "12x", a
        // number too big for long, and one that fits long but not int, such as 3000000000 where
        // long has 64 bits.
        if (end == text || *end != '\0' || errno == ERANGE || number != static_cast<int>(number))
            return false;
        out = Value(static_cast<int>(number));
        return true;
    }
    if (name == "float") {
        const float number = std::strtof(text, &end);
        // errno is left out here because strtof may report ERANGE for a very small number that it
        // has still read.
        if (end == text || *end != '\0')
            return false;
        out = Value(number);
        return true;
    }
    if (name == "double") {
        const double number = std::strtod(text, &end);
        if (end == text || *end != '\0')
            return false;
        out = Value(number);
        return true;
    }
    // An unknown element name fails like a bad value, so a new type needs a branch above as well
    // as a name in elementFor().
    return false;
}

// Without exceptions, whatever the path is: a directory, a pipe or a broken link
// is an error like a file that cannot be read.
bool readWholeFile(const std::string& path, std::string& text, std::string& problem)
{
    std::error_code error;
    // status() follows links, so a link to a regular file is accepted. The type is checked before
    // opening because fopen on a pipe could block until something writes to it.
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::is_regular_file(status)) {
        problem = fs::is_directory(status) ? "it is a directory" : "it is not a regular file";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        problem = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return false;
    }
    char buffer[8192];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, read);
    // fread returns 0 both at the end of the file and on an error, and the stream must be asked
    // which it was before it is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        problem = "cannot be read";
    return !failed;
}

// Collects the pieces pugixml hands over, so that flush() can write the file with a single call.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};

} // namespace

UserDefault& UserDefault::getInstance()
{
    std::unique_ptr<UserDefault>& instance = instanceSlot();
    if (!instance)
        instance.reset(new UserDefault());
    return *instance;
}

// References obtained from getInstance() dangle after this, and changes not yet flushed are lost.
void UserDefault::destroyInstance()
{
    instanceSlot().reset();
}

std::string UserDefault::getFilePath()
{
    return FileUtils::getInstance().getWritablePath() + "UserDefault.xml";
}

UserDefault::UserDefault() : m_path(getFilePath())
{
    load();
}

void UserDefault::load()
{
    std::error_code missing;
    // symlink_status looks at the link itself, so a broken link counts as present and goes on to
    // be set aside. A missing file is the normal first start and logs nothing.
    if (!fs::exists(fs::symlink_status(m_path, missing)))
        return;
    std::string text;
    std::string problem;
    if (!readWholeFile(m_path, text, problem)) {
        setAside(problem);
        return;
    }
    pugi::xml_document document;
    // No line-end or whitespace normalisation, and whitespace-only text kept (it is a
    // value's only child): strings come back exactly as stored.
    const pugi::xml_parse_result parsed = document.load_buffer(
        text.data(), text.size(), pugi::parse_escapes | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!parsed) {
        setAside(formatString("bad XML at byte %lld: %s", static_cast<long long>(parsed.offset), parsed.description()));
        return;
    }
    const pugi::xml_node root = document.document_element();
    // A document without a root element gives an empty name and fails here too.
    if (std::strcmp(root.name(), kRootElement) != 0) {
        setAside(formatString("the root element is <%s>, not <%s>", root.name(), kRootElement));
        return;
    }
    // Entries gather in a local map and move to the member after the last one has parsed, so a
    // malformed entry can't leave the store half filled.
    ValueMap entries;
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
        // A root holding nothing but whitespace has that text as its single child, which the parse
        // options keep; it isn't an entry.
        if (node.type() != pugi::node_element)
            continue;
        const pugi::xml_attribute key = node.attribute("key");
        Value value;
        if (!key || !entryValue(node, value)) {
            setAside(formatString("entry <%s key=\"%s\"> is malformed", node.name(), key.value()));
            return;
        }
        // When a key occurs twice in the file, the later entry wins.
        entries.insert_or_assign(key.value(), std::move(value));
    }
    m_entries = std::move(entries);
}

void UserDefault::setAside(const std::string& reason)
{
    std::string brokenPath = m_path + ".broken";
    std::error_code ignored;
    // Searches for a free name because rename can replace an existing file: with ".broken" and
    // ".broken.1" taken, this stops at ".broken.2". Looking at the link itself makes a broken link
    // count as taken as well.
    for (int attempt = 1; fs::exists(fs::symlink_status(brokenPath, ignored)); ++attempt)
        brokenPath = m_path + ".broken." + std::to_string(attempt);
    if (std::rename(m_path.c_str(), brokenPath.c_str()) == 0)
        logError(kModule, "%s: %s; set aside as %s, starting from defaults", m_path.c_str(), reason.c_str(),
                 brokenPath.c_str());
    else
        logError(kModule, "%s: %s; could not set it aside (%s), starting from defaults", m_path.c_str(),
                 reason.c_str(), std::strerror(errno));
}

// The pointer leads into the map and is good until that entry is replaced or erased, so the
// getters convert it at once. A null key counts as absent.
const Value* UserDefault::entry(const char* key) const
{
    if (!key)
        return nullptr;
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : &found->second;
}

// Replaces the type along with the value: a string set over an integer is written as a string
// element at the next flush.
void UserDefault::store(const char* key, Value value)
{
    if (key)
        m_entries.insert_or_assign(key, std::move(value));
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue)
{
    const Value* value = entry(key);
    return value ? value->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue)
{
    const Value* value = entry(key);
    return value ? value->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue)
{
    const Value* value = entry(key);
    return value ? value->asFloat() : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue)
{
    const Value* value = entry(key);
    return value ? value->asDouble() : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue)
{
    const Value* value = entry(key);
    return value ? value->asString() : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value)
{
    store(key, Value(value));
}

void UserDefault::setIntegerForKey(const char* key, int value)
{
    store(key, Value(value));
}

void UserDefault::setFloatForKey(const char* key, float value)
{
    store(key, Value(value));
}

void UserDefault::setDoubleForKey(const char* key, double value)
{
    store(key, Value(value));
}

void UserDefault::setStringForKey(const char* key, const std::string& value)
{
    store(key, Value(value));
}

void UserDefault::deleteValueForKey(const char* key)
{
    if (key)
        m_entries.erase(key);
}

void UserDefault::flush()
{
    // Counted before the write, so a flush whose write fails is included.
    ++m_flushCount;
    // The folder differs between a run and its replay; what was written does not.
    trace("settings-flushed", {TraceField::integer("entries", static_cast<std::int64_t>(m_entries.size()))});
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document.append_child(kRootElement);
    for (const auto& [key, value] : m_entries) {
        pugi::xml_node node = root.append_child(elementFor(value.getType()));
        node.append_attribute("key") = key.c_str();
        std::string text = value.asString();
        // This must come before set_value() below, which takes a C string and would stop at the
        // zero byte. The three bytes 'a', zero, 'b' become "YQBi".
        if (value.getType() == Value::Type::STRING && needsBase64(text)) {
            node.append_attribute(kEncodingAttribute) = kBase64;
            std::string encoded;
            appendBase64(encoded, text);
            text.swap(encoded);
        }
        node.append_child(pugi::node_pcdata).set_value(text.c_str());
    }
    StringWriter writer;
    document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    // The write comes first in the condition, so it happens with or without a listener. The
    // listener is then called after a successful write and if one is set, as calling an empty
    // std::function throws.
    if (FileUtils::getInstance().writeStringToFile(writer.text, m_path) && flushListener())
        flushListener()(m_path);
}

void UserDefault::setFlushListener(FlushListener listener)
{
    flushListener() = std::move(listener);
}

} // namespace engine
