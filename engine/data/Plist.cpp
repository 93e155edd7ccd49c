/*
 * Reads XML property lists into values and writes values back as XML. Parsing lets pugixml build
 * the document, steps through the optional plist element and has a recursive reader turn the root
 * element into a value; on failure the reader records keys and indices while the calls unwind,
 * which gives the message its path. Writing recurses over the value and appends to one string. The
 * two sides fit together: strings that XML cannot carry go out as base64 and come back as the same
 * bytes, and nulls are left out because the format has no element for them.
 */
#include "engine/data/Plist.h"

#include "engine/base/Log.h"
#include "engine/data/Base64.h"
#include "engine/data/NumberText.h"

#include <pugixml.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Deeper documents are refused rather than risking the stack.
constexpr int kMaxDepth = 256;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The text of an element: the concatenation of its character data.
std::string textOf(const pugi::xml_node& node)
{
    const pugi::xml_node first = node.first_child();
    if (!first)
        return {};
    // The usual case, one piece of text, is returned without building it up; the loop below serves
    // elements that mix plain text with CDATA.
    if (!first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return first.value();
    std::string text;
    for (pugi::xml_node child = first; child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    }
    return text;
}

// Needed for numbers: strtoll and strtod skip blanks in front, but one behind the number would
// fail the check that the whole text was read.
std::string trimmed(const std::string& text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// With the parser flags used here only elements have names (no PIs or
// declarations inside the document), and testing the name saves a call per node.
bool isElement(const pugi::xml_node& node)
{
    return node.name()[0] != '\0';
}

// Counts children beforehand so that the containers reserve their space once.
std::size_t countElements(const pugi::xml_node& node)
{
    std::size_t count = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        count += isElement(child) ? 1 : 0;
    return count;
}

// Key has its own entry because it is valid inside a dict but not as a value; unknown names become
// Other.
enum class Element { Dict, Array, Key, String, Integer, Real, True, False, Date, Data, Other };

// Dispatches on the first letter so a large sheet costs one comparison per element.
Element elementOf(const char* name)
{
    const auto is = [name](const char* expected) { return std::strcmp(name, expected) == 0; };
    switch (name[0]) {
    case 'k': return is("key") ? Element::Key : Element::Other;
    case 's': return is("string") ? Element::String : Element::Other;
    case 'd':
        return is("dict") ? Element::Dict : is("date") ? Element::Date : is("data") ? Element::Data : Element::Other;
    case 'i': return is("integer") ? Element::Integer : Element::Other;
    case 'r': return is("real") ? Element::Real : Element::Other;
    case 'a': return is("array") ? Element::Array : Element::Other;
    case 't': return is("true") ? Element::True : Element::Other;
    case 'f': return is("false") ? Element::False : Element::Other;
    default: return Element::Other;
    }
}

// Holds the error state of one parse, so a new document takes a new reader. Methods return false
// on failure, and callers pass that up at once after adding their own step to the path.
class PlistReader {
public:
    // Writes `out` on success only; a container is built in a local and moved out when complete.
    bool read(const pugi::xml_node& node, Value& out, int depth)
    {
        // The root has depth 0, so a value 256 containers down is still read and one below it is
        // refused.
        if (depth > kMaxDepth)
            return fail("nesting is deeper than " + std::to_string(kMaxDepth) + " levels");
        const char* name = node.name();
        switch (elementOf(name)) {
        case Element::Dict: return readDict(node, out, depth);
        case Element::Array: return readArray(node, out, depth);
        case Element::String:
        // A date stays the text it was written as.
        case Element::Date: out = Value(textOf(node)); return true;
        case Element::Integer: return readInteger(node, out);
        case Element::Real: return readReal(node, out);
        case Element::True: out = Value(true); return true;
        case Element::False: out = Value(false); return true;
        case Element::Data: {
            std::string bytes;
            if (!decodeBase64(textOf(node), bytes))
                return fail("<data> is not base64");
            // The bytes become a string value, so the result no longer tells data from text.
            out = Value(std::move(bytes));
            return true;
        }
        case Element::Key:
        case Element::Other: break;
        }
        return fail("<" + std::string(name) + "> is not a property list element");
    }

    // "a/b/3: message", or the message alone when the root failed.
    std::string error() const
    {
        std::string path;
        // The innermost step was recorded first, so the path is read backwards: "3", "b", "a"
        // gives "a/b/3".
        for (auto it = m_reversedPath.rbegin(); it != m_reversedPath.rend(); ++it) {
            if (!path.empty())
                path += '/';
            path += *it;
        }
        return path.empty() ? m_message : path + ": " + m_message;
    }

    bool fail(std::string message)
    {
        m_message = std::move(message);
        return false;
    }

private:
    bool readDict(const pugi::xml_node& node, Value& out, int depth)
    {
        ValueMap entries;
        // Keys and values alternate, so half the elements are keys.
        entries.reserve(countElements(node) / 2);
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (!isElement(child))
                continue;
            if (elementOf(child.name()) != Element::Key)
                return fail("<" + std::string(child.name()) + "> without a <key> before it");
            std::string key = textOf(child);
            // Text between the key and its value is skipped, as it is between pairs.
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && !isElement(valueNode))
                valueNode = valueNode.next_sibling();
            if (!valueNode || elementOf(valueNode.name()) == Element::Key) {
                // No nested read takes place here, so the key is recorded by hand to name the
                // place.
                m_reversedPath.push_back(key);
                return fail("<key> has no value");
            }
            Value value;
            if (!read(valueNode, value, depth + 1)) {
                m_reversedPath.push_back(key);
                return false;
            }
            // The key is moved only now, because the failure path above still needs it.
            entries.insert_or_assign(std::move(key), std::move(value));
            // Continues from the value, so that the loop's step leads to the next key.
            child = valueNode;
        }
        out = Value(std::move(entries));
        return true;
    }

    bool readArray(const pugi::xml_node& node, Value& out, int depth)
    {
        ValueVector values;
        values.reserve(countElements(node));
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (!isElement(child))
                continue;
            // The slot exists before the read, so the element is read in place and its index is
            // the size less one.
            values.emplace_back();
            if (!read(child, values.back(), depth + 1)) {
                m_reversedPath.push_back(std::to_string(values.size() - 1));
                return false;
            }
        }
        out = Value(std::move(values));
        return true;
    }

    bool readInteger(const pugi::xml_node& node, Value& out)
    {
        const std::string text = trimmed(textOf(node));
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it, so an old error would look like
        // one of this number.
        errno = 0;
        const long long number = std::strtoll(text.c_str(), &end, 10);
        // Stricter than intFromText: "12abc" is an error here, not 12.
        if (text.empty() || *end != '\0')
            return fail("<integer> is not a number");
        // A whole number too large for int is kept as a double instead of being clamped:
        // 3000000000 becomes a real. The errno test covers numbers beyond long long.
        if (errno == ERANGE || number > INT_MAX || number < INT_MIN)
            out = Value(std::strtod(text.c_str(), nullptr));
        else
            out = Value(static_cast<int>(number));
        return true;
    }

    bool readReal(const pugi::xml_node& node, Value& out)
    {
        const std::string text = trimmed(textOf(node));
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0')
            return fail("<real> is not a number");
        out = Value(number);
        return true;
    }

    // Keys and array indices from the failed element outwards; empty unless a read failed.
    std::vector<std::string> m_reversedPath;
    std::string m_message;
};

void appendEscaped(std::string& out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break; // raw, it would be normalised to '\n'
        default: out += c;
        }
    }
}

// XML text cannot carry most control bytes, so such strings go out as <data>.
bool needsData(const std::string& text)
{
    for (char c : text) {
        // The cast matters where char is signed: bytes of multi-byte UTF-8 would be negative and
        // count as control bytes. A carriage return may pass because appendEscaped writes it as a
        // character reference.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t' && c != '\r')
            return true;
    }
    return false;
}

void appendIndent(std::string& out, int depth)
{
    out.append(static_cast<std::size_t>(depth), '\t');
}

// Writes the value with its indent and closing line break. Callers leave out nulls beforehand,
// since the indent goes out before the type is looked at.
void writeValue(std::string& out, const Value& value, int depth)
{
    appendIndent(out, depth);
    switch (value.getType()) {
    case Value::Type::NONE: break;
    case Value::Type::BOOLEAN: out += value.asBool() ? "<true/>\n" : "<false/>\n"; break;
    case Value::Type::INTEGER: out += "<integer>" + value.asString() + "</integer>\n"; break;
    // A float is written as the double it is, so that it reads back equal.
    case Value::Type::FLOAT: out += "<real>" + textFromDouble(value.asDouble()) + "</real>\n"; break;
    case Value::Type::DOUBLE: out += "<real>" + value.asString() + "</real>\n"; break;
    case Value::Type::STRING:
        if (needsData(value.asString())) {
            out += "<data>";
            appendBase64(out, value.asString());
            out += "</data>\n";
            break;
        }
        out += "<string>";
        appendEscaped(out, value.asString());
        out += "</string>\n";
        break;
    case Value::Type::VECTOR:
        out += "<array>\n";
        // Skipping a null moves later elements up, so 1, null, 2 reads back as an array of two.
        for (const Value& element : value.asValueVector()) {
            if (!element.isNull())
                writeValue(out, element, depth + 1);
        }
        appendIndent(out, depth);
        out += "</array>\n";
        break;
    case Value::Type::MAP:
        out += "<dict>\n";
        for (const auto& [key, element] : value.asValueMap()) {
            // The key must go together with its null value, or the reader would refuse the file
            // with "<key> has no value".
            if (element.isNull())
                continue;
            appendIndent(out, depth + 1);
            out += "<key>";
            appendEscaped(out, key);
            out += "</key>\n";
            writeValue(out, element, depth + 1);
        }
        appendIndent(out, depth);
        out += "</dict>\n";
        break;
    }
}

} // namespace

bool parsePlist(const std::string& xmlText, Value& out, std::string& error)
{
    // Cleared first, so that after a failure the caller holds a null value and not an old one.
    out = Value();
    pugi::xml_document document;
    // Keeps a string of spaces alone in its element: " " is a value like any other.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result parsed = document.load_buffer(xmlText.data(), xmlText.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        error = formatString("bad XML at byte %lld: %s", static_cast<long long>(parsed.offset), parsed.description());
        return false;
    }
    pugi::xml_node root = document.document_element();
    if (!root) {
        error = "no root element";
        return false;
    }
    // The wrapper is optional: a document whose root is a bare dict is read too. Inside the
    // wrapper the first element is the value, and later ones are not looked at.
    if (std::strcmp(root.name(), "plist") == 0) {
        root = root.first_child();
        while (root && root.type() != pugi::node_element)
            root = root.next_sibling();
        // An empty plist element is a valid null, which is what writePlist produces for a null
        // root.
        if (!root)
            return true;
    }
    PlistReader reader;
    // Read into a local, so `out` stays null when the reader fails halfway.
    Value value;
    if (!reader.read(root, value, 0)) {
        error = reader.error();
        return false;
    }
    out = std::move(value);
    return true;
}

std::string writePlist(const Value& root)
{
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    if (!root.isNull())
        writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

} // namespace engine
