/*
 * Holds settings in a map in memory and moves them between that map and an XML file. Creating the
 * single instance loads the file: readable entries fill the map, a file with unreadable ones also
 * has its whole text kept in memory, and a file that cannot be parsed is renamed out of the way.
 * Getters look the key up and convert what they find, while setters change the map and mark it
 * unsaved. A flush serialises the whole map, puts the kept text aside and only then replaces the
 * file, an order that matters because the replacement removes the original from disk.
 */
#include "engine/platform/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/data/Base64.h"
#include "engine/data/NumberText.h"
#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/FileUtils.h"

#include <pugixml.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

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

// These names are the file format: entryValue() picks its parser by the same five, so a change
// here must be matched there or saved entries will be skipped on the next load. Any type not
// listed is written as its text under "string".
const char* elementFor(Value::Type type)
{
    switch (type) {
    case Value::Type::BOOLEAN: return "bool";
    case Value::Type::INTEGER: return "integer";
    case Value::Type::FLOAT: return "float";
    case Value::Type::DOUBLE: return "double";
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

// A quoted excerpt of what an entry holds, short enough for one log line.
std::string quotedExcerpt(const char* text)
{
    constexpr std::size_t kLongest = 40;
    std::string excerpt(text);
    if (excerpt.size() > kLongest)
        excerpt = excerpt.substr(0, kLongest) + "...";
    return "\"" + excerpt + "\"";
}

// Reads one stored entry; on failure, what is wrong with it.
bool entryValue(const pugi::xml_node& node, Value& out, std::string& problem)
{
    const std::string name = node.name();
    const char* text = node.child_value();
    char* end = nullptr;
    // strtoll sets errno on failure but never resets it on success, so an old ERANGE would
    // otherwise make a good integer look out of range.
    errno = 0;
    if (name == "string") {
        const pugi::xml_attribute encoding = node.attribute(kEncodingAttribute);
        // No mark means plain text, taken as it stands. Any mark other than base64 is refused
        // instead of being loaded as if it were the text itself.
        if (!encoding) {
            out = Value(text);
            return true;
        }
        std::string bytes;
        if (std::strcmp(encoding.value(), kBase64) != 0 || !decodeBase64(text, bytes)) {
            problem = "holds " + quotedExcerpt(text) + " in encoding \"" + encoding.value() + "\", which cannot be read";
            return false;
        }
        out = Value(std::move(bytes));
        return true;
    }
    if (name == "bool") {
        const bool isTrue = std::strcmp(text, "true") == 0;
        if (!isTrue && std::strcmp(text, "false") != 0) {
            problem = "holds " + quotedExcerpt(text) + ", neither true nor false";
            return false;
        }
        out = Value(isTrue);
        return true;
    }
    if (name == "integer") {
        const long long number = std::strtoll(text, &end, 10);
        // Both end checks are needed: the first catches an empty element or one without digits,
        // the second trailing characters as in "12px". A text such as 2147483648 parses fine as a
        // long long and is then turned away by the INT_MAX comparison.
        if (end == text || *end != '\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
            problem = "holds " + quotedExcerpt(text) + ", not a whole number from -2147483648 to 2147483647";
            return false;
        }
        out = Value(static_cast<int>(number));
        return true;
    }
    if (name == "float" || name == "double") {
        // Each read with its own width, so that the shortest text written reads back bit for bit.
        const bool single = name == "float";
        const float narrow = single ? std::strtof(text, &end) : 0;
        const double wide = single ? 0 : std::strtod(text, &end);
        // Unlike the integer branch this ignores ERANGE, which strtof and strtod may also set for
        // very small denormal values that are valid entries.
        if (end == text || *end != '\0') {
            problem = "holds " + quotedExcerpt(text) + ", not a number";
            return false;
        }
        out = single ? Value(narrow) : Value(wide);
        return true;
    }
    problem = "is of no type the store knows";
    return false;
}

// Decides by the first two bytes only. The casts matter where char is signed: there the byte 0xFF
// reads as -1 and would never equal 0xFF.
pugi::xml_encoding encodingOf(const std::string& text)
{
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE)
        return pugi::encoding_utf16_le;
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFE && static_cast<unsigned char>(text[1]) == 0xFF)
        return pugi::encoding_utf16_be;
    return pugi::encoding_utf8;
}

// The text of a settings file as entries. False with `problem` when it is no
// settings file at all; entries that cannot be read are left out, each named in
// `skipped`.
bool parseSettings(const std::string& text, ValueMap& entries, std::vector<std::string>& skipped, std::string& problem)
{
    pugi::xml_document document;
    // No line-end or whitespace normalisation, and whitespace-only text kept (it is a
    // value's only child): strings come back exactly as stored.
    const pugi::xml_parse_result parsed = document.load_buffer(
        text.data(), text.size(), pugi::parse_escapes | pugi::parse_ws_pcdata_single, encodingOf(text));
    if (!parsed) {
        problem = formatString("bad XML at byte %lld: %s", static_cast<long long>(parsed.offset), parsed.description());
        return false;
    }
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), kRootElement) != 0) {
        problem = formatString("the root element is <%s>, not <%s>", root.name(), kRootElement);
        return false;
    }
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
        // Text standing between entries arrives as a node of its own and is passed over without
        // being reported.
        if (node.type() != pugi::node_element)
            continue;
        const pugi::xml_attribute key = node.attribute("key");
        Value value;
        std::string why;
        if (!key)
            skipped.push_back(formatString("an entry <%s> has no key", node.name()));
        else if (!entryValue(node, value, why))
            skipped.push_back(formatString("entry <%s key=\"%s\"> %s", node.name(), key.value(), why.c_str()));
        else
            entries.insert_or_assign(key.value(), std::move(value));
    }
    return true;
}

// Without exceptions, whatever the path is: a directory, a pipe or a broken link
// is an error like a file that cannot be read.
bool readWholeFile(const std::string& path, std::string& text, std::string& problem)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // The type is checked before opening because fopen on a pipe could block until something
    // writes to it. fs::status follows links, so a link to a regular file passes and a broken one
    // does not.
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
    // Chunks are appended to `text`, which therefore has to be empty on entry. A read of zero
    // bytes ends the loop for end of file and for an error alike, so ferror tells them apart, and
    // it must be asked before fclose.
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, read);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        problem = "cannot be read";
    return !failed;
}

// A settings file that is a link stays one: the file it leads to is replaced.
std::string writeTarget(const std::string& path)
{
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error)))
        return path;
    const fs::path target = fs::canonical(path, error);
    return error ? path : target.string();
}

// Collects the serialised document in memory. pugixml may deliver it in several pieces, so each
// write appends.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};

} // namespace

UserDefault& UserDefault::getInstance()
{
    std::unique_ptr<UserDefault>& instance = instanceSlot();
    // The constructor is private, which rules out std::make_unique. A reference obtained here
    // dangles once destroyInstance() has run, so callers should fetch it again instead of keeping
    // it.
    if (!instance)
        instance.reset(new UserDefault());
    return *instance;
}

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
    // Looks at the link itself, not its target: a broken link counts as present, fails to read and
    // is set aside, whereas a path with nothing there is simply a first start with no entries and
    // no error.
    if (!fs::exists(fs::symlink_status(m_path, missing)))
        return;
    std::string text;
    std::string problem;
    if (!readWholeFile(m_path, text, problem)) {
        setAside(problem);
        return;
    }
    ValueMap entries;
    std::vector<std::string> skipped;
    if (!parseSettings(text, entries, skipped, problem)) {
        setAside(problem);
        return;
    }
    for (const std::string& entry : skipped)
        logError(kModule, "%s: %s; left out, the file as found is copied aside before it is next saved",
                 m_path.c_str(), entry.c_str());
    // Non-empty text doubles as the flag that a copy is still owed, so it is kept only when
    // something was skipped.
    if (!skipped.empty())
        m_foundText = std::move(text);
    // Entries are assigned only after the whole text has parsed, so the early returns above leave
    // the map empty.
    m_entries = std::move(entries);
}

namespace {

// The first of "<path>.broken", "<path>.broken.1", … that names nothing.
std::string freeBrokenPath(const std::string& path)
{
    std::string brokenPath = path + ".broken";
    std::error_code ignored;
    // With ".broken" and ".broken.1" both taken, the first pass tries ".broken.1", the second
    // ".broken.2", which is free and returned. Links are not followed, so even a broken link keeps
    // its name.
    for (int attempt = 1; fs::exists(fs::symlink_status(brokenPath, ignored)); ++attempt)
        brokenPath = path + ".broken." + std::to_string(attempt);
    return brokenPath;
}

} // namespace

void UserDefault::setAside(const std::string& reason)
{
    const std::string brokenPath = freeBrokenPath(m_path);
    if (std::rename(m_path.c_str(), brokenPath.c_str()) == 0)
        logError(kModule, "%s: %s; set aside as %s, starting from defaults", m_path.c_str(), reason.c_str(),
                 brokenPath.c_str());
    else
        logError(kModule, "%s: %s; could not set it aside (%s), starting from defaults", m_path.c_str(),
                 reason.c_str(), std::strerror(errno));
}

// Does nothing unless load() skipped entries. Clearing the text after a successful copy makes this
// happen once per load; after a failed copy the text stays, and the next flush tries again.
void UserDefault::copyFoundFileAside()
{
    if (m_foundText.empty())
        return;
    const std::string brokenPath = freeBrokenPath(m_path);
    std::string problem;
    if (AtomicFileWriter::replace(brokenPath, m_foundText, problem)) {
        log("%s: the file as found is kept as %s", m_path.c_str(), brokenPath.c_str());
        m_foundText.clear();
        m_foundText.shrink_to_fit();
    } else {
        logError(kModule, "%s: the file as found could not be copied aside: %s", m_path.c_str(), problem.c_str());
    }
}

const Value* UserDefault::entry(const char* key) const
{
    if (!key)
        return nullptr;
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : &found->second;
}

// The value is marked unsaved even when it equals the old one. Forgetting the key in
// m_reportedKeys lets a newly set bad value be reported again.
void UserDefault::store(const char* key, Value value)
{
    if (!key)
        return;
    m_entries.insert_or_assign(key, std::move(value));
    m_reportedKeys.erase(key);
    m_unsaved = true;
}

void UserDefault::reportOnce(const char* key, const std::string& problem)
{
    // insert() says whether the key was new, so a getter polled every frame logs its complaint
    // once.
    if (m_reportedKeys.insert(key).second)
        logError(kModule, "%s: \"%s\" %s", m_path.c_str(), key, problem.c_str());
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue)
{
    const Value* value = entry(key);
    if (!value)
        return defaultValue;
    if (value->getType() != Value::Type::STRING)
        return value->asBool();
    const std::string& text = value->asString();
    // The comparison is exact: "TRUE" or " 1" gives the default and a report.
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    reportOnce(key, formatString("holds the text %s where true or false is expected; read as %s",
                                 quotedExcerpt(text.c_str()).c_str(), defaultValue ? "true" : "false"));
    return defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue)
{
    return getIntegerForKey(key, defaultValue, INT_MIN, INT_MAX);
}

// The bounds apply to what is stored, not to `defaultValue`, which comes back as given when the
// key is absent. The caller must pass lowest no greater than highest. With bounds 0 to 100, a
// stored 250 reads as 100 and a stored -5 as 0; the stored value itself is not changed.
int UserDefault::getIntegerForKey(const char* key, int defaultValue, int lowest, int highest)
{
    const Value* value = entry(key);
    if (!value)
        return defaultValue;
    long long number = 0;
    switch (value->getType()) {
    case Value::Type::STRING: {
        const std::string& text = value->asString();
        char* end = nullptr;
        errno = 0;
        number = std::strtoll(text.c_str(), &end, 10);
        // Text too large even for long long gives the default, while "3000000000" still parses and
        // is clamped to `highest` further down.
        if (end == text.c_str() || *end != '\0' || errno == ERANGE) {
            reportOnce(key, formatString("holds the text %s where a whole number is expected; read as %d",
                                         quotedExcerpt(text.c_str()).c_str(), defaultValue));
            return defaultValue;
        }
        break;
    }
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE: {
        const double real = value->asDouble();
        // Every comparison with nan is false, so without this check it would fall through the
        // range test and come out as `highest`. Infinities need no such case: they clamp to the
        // nearer bound.
        if (std::isnan(real)) {
            reportOnce(key, formatString("holds nan where a whole number is expected; read as %d", defaultValue));
            return defaultValue;
        }
        // The comparison is made in double, which holds every 32-bit int exactly, and comes before
        // the conversion because casting an out-of-range real to int is undefined. A real such as
        // 100.4 with highest 100 is already outside and clamps.
        if (real >= static_cast<double>(lowest) && real <= static_cast<double>(highest))
            return intFromReal(real);
        const int clamped = real < static_cast<double>(lowest) ? lowest : highest;
        reportOnce(key, formatString("holds %s, outside %d to %d; read as %d", value->asString().c_str(), lowest,
                                     highest, clamped));
        return clamped;
    }
    default:
        number = value->asInt();
        break;
    }
    if (number >= lowest && number <= highest)
        return static_cast<int>(number);
    const int clamped = number < lowest ? lowest : highest;
    reportOnce(key, formatString("holds %s, outside %d to %d; read as %d", value->asString().c_str(), lowest, highest,
                                 clamped));
    return clamped;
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
    // Deleting a key that is not there leaves the unsaved state alone.
    if (key && m_entries.erase(key) > 0)
        m_unsaved = true;
}

bool UserDefault::flush()
{
    // Counts attempts, so a flush that fails is included.
    ++m_flushCount;
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document.append_child(kRootElement);
    for (const auto& [key, value] : m_entries) {
        pugi::xml_node node = root.append_child(elementFor(value.getType()));
        node.append_attribute("key") = key.c_str();
        std::string text = value.asString();
        // The test has to precede set_value, which takes a C string and would stop at the first
        // zero byte.
        if (value.getType() == Value::Type::STRING && needsBase64(text)) {
            node.append_attribute(kEncodingAttribute) = kBase64;
            std::string encoded;
            appendBase64(encoded, text);
            text.swap(encoded);
        }
        node.append_child(pugi::node_pcdata).set_value(text.c_str());
    }
    StringWriter writer;
    // Indentation goes between entries only; pugixml adds none inside an element holding text, so
    // string values are not altered by the layout.
    document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    // Must run before the replacement below, while the file on disk is still the one that was
    // found.
    copyFoundFileAside();
    const bool saved = AtomicFileWriter::replace(writeTarget(m_path), writer.text, m_lastFlushError);
    // The folder differs between a run and its replay; what was written does not.
    trace("settings-flushed", {TraceField::integer("entries", static_cast<std::int64_t>(m_entries.size())),
                               TraceField::flag("saved", saved)});
    if (!saved) {
        m_unsaved = true;
        logError(kModule, "%s: not saved, the file keeps what was saved before: %s", m_path.c_str(),
                 m_lastFlushError.c_str());
        return false;
    }
    m_lastFlushError.clear();
    m_unsaved = false;
    // Called last, so a listener that queries the store already sees it as saved with no error. An
    // empty std::function would throw if called, hence the test.
    if (flushListener())
        flushListener()(m_path);
    return true;
}

// Parses the file afresh and leaves the map alone, so changes not yet flushed do not show.
// Problems are dropped without logging or renaming, and `text` is written only on success.
bool UserDefault::readSavedEntry(const char* key, std::string& text) const
{
    std::string contents;
    std::string problem;
    ValueMap entries;
    std::vector<std::string> skipped;
    if (!key || !readWholeFile(m_path, contents, problem) || !parseSettings(contents, entries, skipped, problem))
        return false;
    const auto found = entries.find(key);
    if (found == entries.end())
        return false;
    text = found->second.asString();
    return true;
}

void UserDefault::setFlushListener(FlushListener listener)
{
    flushListener() = std::move(listener);
}

} // namespace engine
