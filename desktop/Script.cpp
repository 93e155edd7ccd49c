/*
 * Turns script text into ScriptCommand values, one for each line that holds a command, and stops
 * at the first bad line. readScriptFile loads a bounded number of bytes and hands them to
 * parseScript, which cuts the text into lines, looks up the first word in scriptCommandTable() and
 * passes the rest of the line to that entry's reader. The readers work on views into the caller's
 * text and copy what the command keeps into a shared ScriptTexts. Commands are checked and stored
 * here, not carried out.
 */
#include "Script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kind = ScriptCommand::Kind;

// '\n' is not among them, since lines are cut at it before a reader sees them. '\r' is, so a stray
// one counts as space.
constexpr std::string_view BLANKS = " \t\v\f\r";

// The next word of `rest`, taken off it; empty at the end of the line.
std::string_view nextWord(std::string_view& rest)
{
    const std::size_t start = rest.find_first_not_of(BLANKS);
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    // For the last word find_first_of gives npos, and substr then takes all that is left. From "
    // tap 3 4" the word is "tap" and `rest` becomes " 3 4".
    const std::string_view word = rest.substr(0, rest.find_first_of(BLANKS));
    rest.remove_prefix(word.size());
    return word;
}

bool isBlank(std::string_view rest)
{
    return rest.find_first_not_of(BLANKS) == std::string_view::npos;
}

// Without the blanks around it: texts and values may hold spaces.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos)
        return {};
    // The test above ensures that find_last_not_of finds something. For "  a b  " the first is 2
    // and the last 4, so 3 characters are kept: "a b".
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

// A finite decimal number, the whole word; a leading '+' is fine, as people write it.
bool toNumber(std::string_view word, double& number)
{
    // "+5" becomes "5". "+-5" keeps its plus and "++5" still has one left, so the test for a
    // leading '+' below refuses both.
    if (word.size() > 1 && word[0] == '+' && word[1] != '-')
        word.remove_prefix(1);
    // Not std::from_chars: the browser build's C++ library has none for reals. strtod reads
    // the C locale's decimal point, which the program never changes; what it takes beyond
    // a plain decimal number (blanks, a second sign, hexadecimal) is refused first.
    const std::string text(word);
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0]))
        || text.find_first_of("xX") != std::string::npos)
        return false;
    char* stop = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older ERANGE
    // would make a good number fail.
    errno = 0;
    number = std::strtod(text.c_str(), &stop);
    // The stop position must be the end of the word: "1.5s" stops at the 's' and "-" does not
    // advance at all. ERANGE refuses "1e999", and isfinite refuses "inf" and "nan", which strtod
    // accepts.
    return stop == text.c_str() + text.size() && errno != ERANGE && std::isfinite(number);
}

// Wants exactly `count` numbers: a missing one arrives as an empty word, which toNumber refuses,
// and a surplus one fails the final blank test. `rest` is a copy, so the caller's view does not
// move. After a failure `numbers` may be partly filled.
bool readNumbers(std::string_view rest, double* numbers, int count)
{
    for (int i = 0; i < count; ++i)
        if (!toNumber(nextWord(rest), numbers[i]))
            return false;
    return isBlank(rest);
}

// Digits only, up to `limit`.
bool toWhole(std::string_view word, std::uint64_t limit, std::uint64_t& value)
{
    // Nineteen digits make at most 9999999999999999999, which is below 2^64, so from_chars cannot
    // overflow and its result needs no check. Leading zeros count towards the nineteen.
    if (word.empty() || word.size() > 19 || word.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    std::from_chars(word.data(), word.data() + word.size(), value);
    return value <= limit;
}

// One word and nothing after it.
bool readOneWord(std::string_view rest, std::string_view& word)
{
    word = nextWord(rest);
    return !word.empty() && isBlank(rest);
}

// A day of play is more than any script needs, and its ticks fit every counter.
constexpr double MAX_SECONDS = 86400;

bool isDuration(double seconds)
{
    return seconds >= 0 && seconds <= MAX_SECONDS;
}

engine::Vec2 pointOf(const double* numbers)
{
    return {static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
}

// Copies the views into strings, because they point into the script text, which readScriptFile
// drops when it returns. Copies of a command then share one constant block.
std::shared_ptr<const ScriptTexts> textsOf(std::string_view text, std::string_view value = {},
                                           std::vector<int> tags = {})
{
    return std::make_shared<const ScriptTexts>(ScriptTexts{std::string(text), std::string(value), std::move(tags)});
}

// "3/1/12": each step an int; false on anything else (an empty step, a sign alone, overflow).
bool toTagPath(std::string_view path, std::vector<int>& tags)
{
    while (true) {
        const std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        // An empty path, a leading or trailing '/' and a doubled one all end up here as an empty
        // step. "3/" for example yields 3 and then fails on what follows the slash.
        if (step.empty() || step.find_first_not_of("-0123456789") != std::string_view::npos)
            return false;
        int tag = 0;
        const auto [stop, failure] = std::from_chars(step.data(), step.data() + step.size(), tag);
        // The characters allowed above still let through "-" and "1-2". The first gives an error
        // code, the second stops before its end, and a number too large for an int gives out of
        // range.
        if (failure != std::errc() || stop != step.data() + step.size())
            return false;
        tags.push_back(tag);
        if (slash == std::string_view::npos)
            return true;
        path.remove_prefix(slash + 1);
    }
}

// Sets no kind, unlike the other readers, so the command keeps the kind it was constructed with.
bool readWait(std::string_view rest, ScriptCommand& command, std::string& why)
{
    if (!readNumbers(rest, &command.seconds, 1) || !isDuration(command.seconds)) {
        why = "wait wants SECONDS (a number from 0 to 86400)";
        return false;
    }
    return true;
}

// One body for the commands that take a single point; the table picks the kind. `why` stays empty
// on failure, so parseScript words the message from the table entry, as in "tap wants X Y".
template <Kind kind>
bool readPoint(std::string_view rest, ScriptCommand& command, std::string&)
{
    double numbers[2];
    if (!readNumbers(rest, numbers, 2))
        return false;
    command.kind = kind;
    command.from = pointOf(numbers);
    return true;
}

bool readDrag(std::string_view rest, ScriptCommand& command, std::string& why)
{
    // Two for the start, two for the end and the duration last: "drag 0 0 100 50 2" goes from (0,
    // 0) to (100, 50) in 2 seconds.
    double numbers[5];
    if (!readNumbers(rest, numbers, 5) || !isDuration(numbers[4])) {
        why = "drag wants X1 Y1 X2 Y2 SECONDS (from 0 to 86400)";
        return false;
    }
    command.kind = Kind::DRAG;
    command.from = pointOf(numbers);
    command.to = pointOf(numbers + 2);
    command.seconds = numbers[4];
    return true;
}

template <Kind kind>
bool readNothing(std::string_view rest, ScriptCommand& command, std::string&)
{
    // Set before the rest is checked, which does no harm: parseScript drops the command when a
    // reader returns false.
    command.kind = kind;
    return isBlank(rest);
}

// A file, frame or class name: one word.
template <Kind kind>
bool readName(std::string_view rest, ScriptCommand& command, std::string&)
{
    std::string_view name;
    if (!readOneWord(rest, name))
        return false;
    command.kind = kind;
    command.texts = textsOf(name);
    return true;
}

bool readSeed(std::string_view rest, ScriptCommand& command, std::string& why)
{
    std::string_view word;
    std::uint64_t seed = 0;
    // The limit is the largest 32-bit value, so the cast below loses nothing.
    if (!readOneWord(rest, word) || !toWhole(word, std::numeric_limits<std::uint32_t>::max(), seed)) {
        why = "seed wants a whole number from 0 to 4294967295";
        return false;
    }
    command.kind = Kind::SEED;
    command.number = static_cast<std::uint32_t>(seed);
    return true;
}

bool readWaitTicks(std::string_view rest, ScriptCommand& command, std::string& why)
{
    std::string_view word;
    std::uint64_t ticks = 0;
    // 86400 seconds at 60 ticks each give 5184000, the same day that limits `wait`. The message
    // below spells that number out and must change with it.
    if (!readOneWord(rest, word) || !toWhole(word, static_cast<std::uint64_t>(MAX_SECONDS * 60), ticks)) {
        why = "wait-ticks wants TICKS (a whole number from 0 to 5184000)";
        return false;
    }
    command.kind = Kind::WAIT_TICKS;
    command.number = static_cast<std::uint32_t>(ticks);
    return true;
}

bool readFinger(std::string_view rest, ScriptCommand& command, std::string&)
{
    using Action = ScriptCommand::FingerAction;
    std::uint64_t id = 0;
    // The limit of nine digits keeps the id within an int for the cast below. nextWord also takes
    // the id off `rest`, leaving the action as the next word.
    if (!toWhole(nextWord(rest), 999999999, id))
        return false;
    const std::string_view action = nextWord(rest);
    double numbers[2];
    if (action == "down")
        command.fingerAction = Action::DOWN;
    else if (action == "move")
        command.fingerAction = Action::MOVE;
    else if (action == "up")
        command.fingerAction = Action::UP;
    else if (action == "cancel")
        command.fingerAction = Action::CANCEL;
    else
        return false;
    if (!readNumbers(rest, numbers, 2))
        return false;
    command.kind = Kind::FINGER;
    command.finger = static_cast<int>(id);
    command.from = pointOf(numbers);
    return true;
}

bool readKey(std::string_view rest, ScriptCommand& command, std::string&)
{
    std::string_view key;
    command.kind = Kind::KEY;
    // "back" is the one key accepted, so the command does not record which key it was.
    return readOneWord(rest, key) && key == "back";
}

bool readWaitForFrame(std::string_view rest, ScriptCommand& command, std::string& why)
{
    const std::string_view name = nextWord(rest);
    // Empty when the line has no second word, which leaves the default timeout in place. A third
    // word is refused by the blank test below.
    const std::string_view timeout = nextWord(rest);
    if (name.empty() || !isBlank(rest))
        return false;
    command.kind = Kind::WAIT_FOR_FRAME;
    command.seconds = ScriptCommand::DEFAULT_TIMEOUT;
    if (!timeout.empty() && (!toNumber(timeout, command.seconds) || !isDuration(command.seconds))) {
        why = "wait-for-frame wants a TIMEOUT in seconds from 0 to 86400";
        return false;
    }
    command.texts = textsOf(name);
    return true;
}

bool readTapTag(std::string_view rest, ScriptCommand& command, std::string& why)
{
    std::string_view path;
    std::vector<int> tags;
    if (!readOneWord(rest, path) || !toTagPath(path, tags)) {
        why = "tap-tag wants a tag path such as 1/9 (whole numbers joined by '/')";
        return false;
    }
    command.kind = Kind::TAP_TAG;
    // The tags alone are filled; text() and value() of this command are empty.
    command.texts = textsOf({}, {}, std::move(tags));
    return true;
}

bool readExpectText(std::string_view rest, ScriptCommand& command, std::string& why)
{
    // Blanks inside the text are kept as written, so "Level  2" with two spaces differs from
    // "Level 2". A '#' cannot be part of it, as parseScript has already cut the line there.
    const std::string_view text = trimmed(rest);
    if (text.empty()) {
        why = "expect-text wants a TEXT";
        return false;
    }
    command.kind = Kind::EXPECT_TEXT;
    command.texts = textsOf(text);
    return true;
}

bool readExpectSaved(std::string_view rest, ScriptCommand& command, std::string&)
{
    const std::string_view key = nextWord(rest);
    const std::string_view value = trimmed(rest);
    // Covers a missing key too, since then nothing is left for the value. In "expect-saved k a b"
    // the key is "k" and the value "a b".
    if (value.empty())
        return false;
    command.kind = Kind::EXPECT_SAVED;
    command.texts = textsOf(key, value);
    return true;
}

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The lines that hold a command, each of which becomes one or stops the read:
// counted first, so that the commands take no more room than they need.
std::size_t countCommandLines(std::string_view text)
{
    std::size_t count = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const std::size_t first = line.find_first_not_of(BLANKS);
        // Matches what parseScript skips: blank lines and lines whose first character after the
        // blanks is '#'. The count serves just to reserve room, so a difference would cost memory
        // or a reallocation, not a command.
        if (first != std::string_view::npos && line[first] != '#')
            ++count;
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return count;
}

// Compares whole words and case, so "Tap" is unknown. The pointer stays valid because the table is
// a static that is not changed.
const ScriptCommandEntry* findEntry(std::string_view word)
{
    for (const ScriptCommandEntry& entry : scriptCommandTable())
        if (word == entry.word)
            return &entry;
    return nullptr;
}

// Why the file cannot be a script, or empty. Opened without waiting, so a pipe
// that nobody writes cannot hold the program.
std::string readBoundedFile(const std::string& file, std::string& text)
{
    const int descriptor = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    std::string why;
    struct stat status {};
    // Asks about the open descriptor rather than the path, so the file that is checked is the one
    // that is read, even if the name is given to another file in between.
    if (fstat(descriptor, &status) != 0)
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
    else if (S_ISDIR(status.st_mode))
        why = "it is a folder, not a file";
    else if (!S_ISREG(status.st_mode))
        why = "it is not a regular file";
    else if (static_cast<std::uint64_t>(status.st_size) > MAX_SCRIPT_BYTES)
        why = "it has " + std::to_string(status.st_size) + " bytes, more than the " +
              std::to_string(MAX_SCRIPT_BYTES) + " a script may have";
    if (why.empty()) {
        // Read in pieces up to one byte more than a script may have: a file that
        // grows while it is read (or one whose size the system does not tell) stays bounded.
        text.reserve(static_cast<std::size_t>(status.st_size));
        char piece[1 << 16];
        while (text.size() <= MAX_SCRIPT_BYTES) {
            // Inside the loop at least one byte is still wanted, so a read of 0 means the end of
            // the file. A file that is too long ends at MAX_SCRIPT_BYTES + 1 bytes, which is what
            // makes parseScript refuse it.
            const std::size_t wanted = std::min(sizeof piece, MAX_SCRIPT_BYTES + 1 - text.size());
            const ssize_t got = read(descriptor, piece, wanted);
            // A signal interrupted the call before any byte came, so the same read is tried again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                why = std::string("cannot be read (") + std::strerror(errno) + ")";
                break;
            }
            if (got == 0)
                break;
            text.append(piece, static_cast<std::size_t>(got));
        }
    }
    // The failures above fall through to here rather than return, so the descriptor is closed on
    // those paths too. Their messages are already built, so a change of errno by close does not
    // matter.
    close(descriptor);
    return why;
}

} // namespace

const std::string& ScriptCommand::text() const
{
    // The accessors return references, so a command without texts needs an empty object that
    // outlives the call.
    static const std::string none;
    return texts ? texts->text : none;
}

const std::string& ScriptCommand::value() const
{
    static const std::string none;
    return texts ? texts->value : none;
}

const std::vector<int>& ScriptCommand::tags() const
{
    static const std::vector<int> none;
    return texts ? texts->tags : none;
}

// Each row holds the word, its arguments, a description and the reader. The arguments also serve
// in error messages, and an empty string there selects "takes nothing after it", so they must
// agree with what the reader accepts.
const std::vector<ScriptCommandEntry>& scriptCommandTable()
{
    static const std::vector<ScriptCommandEntry> table = {
        {"wait", "SECONDS", "let time pass, from 0 to 86400 s", readWait},
        {"wait-ticks", "N", "let N ticks of 1/60 s pass", readWaitTicks},
        {"tap", "X Y", "finger 0 down and up at the point", readPoint<Kind::TAP>},
        {"down", "X Y", "finger 0 down", readPoint<Kind::DOWN>},
        {"move", "X Y", "finger 0 moves", readPoint<Kind::MOVE>},
        {"up", "X Y", "finger 0 up", readPoint<Kind::UP>},
        {"drag", "X1 Y1 X2 Y2 SECONDS", "finger 0 from one point to the other, one move per tick", readDrag},
        {"finger", "ID down|move|up|cancel X Y", "any finger of a touch screen", readFinger},
        {"key", "back", "the device's back key", readKey},
        {"background", "", "the app leaves the screen: fingers still down are cancelled",
         readNothing<Kind::BACKGROUND>},
        {"foreground", "", "the app comes back", readNothing<Kind::FOREGROUND>},
        {"dump", "FILE", "write the running scene tree as JSON", readName<Kind::DUMP>},
        {"screenshot", "FILE", "write a PNG of the window (needs one)", readName<Kind::SCREENSHOT>},
        {"seed", "S", "seed the run's random draws, unless --seed names another", readSeed},
        {"tap-frame", "NAME", "tap the centre of the topmost visible node showing the frame",
         readName<Kind::TAP_FRAME>},
        {"tap-tag", "PATH", "tap the centre of the node at this tag path (1/9) from the running scene", readTapTag},
        {"wait-for-frame", "NAME [TIMEOUT]", "wait tick by tick until the frame is visible (default 10 s)",
         readWaitForFrame},
        {"expect-frame", "NAME", "a visible node shows the frame", readName<Kind::EXPECT_FRAME>},
        {"expect-text", "TEXT", "a visible label shows exactly the rest of the line", readExpectText},
        {"expect-scene", "CLASS", "the running scene's class, or its layer's (child tag 1)", readName<Kind::EXPECT_SCENE>},
        {"expect-saved", "KEY VALUE", "the settings store's value for the full key, as text", readExpectSaved},
        {"find-target", "", "drag the running play's picture to the target, then tap it",
         readNothing<Kind::FIND_TARGET>},
    };
    return table;
}

// Appends to `commands` and does not clear it. On failure the commands of the lines before the bad
// one stay in it, so a caller must go by the return value.
bool parseScript(std::string_view text, const std::string& fileName, std::vector<ScriptCommand>& commands,
                 std::string& error)
{
    if (text.size() > MAX_SCRIPT_BYTES) {
        error = fileName + ": more than the " + std::to_string(MAX_SCRIPT_BYTES) + " bytes a script may have";
        return false;
    }
    // Editors on other systems save with a byte-order mark and CRLF line ends.
    if (text.compare(0, BYTE_ORDER_MARK.size(), BYTE_ORDER_MARK) == 0)
        text.remove_prefix(BYTE_ORDER_MARK.size());
    commands.reserve(commands.size() + countCommandLines(text));
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' gives npos, and the whole remainder is dropped to end the loop.
        // `line` remains valid, because moving the view leaves the characters in place.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        auto fail = [&](const std::string& why) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        // Taken off before the length test, so a line with a CRLF end may be as long as one with a
        // plain end.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > MAX_LINE_BYTES)
            return fail("the line has more than the " + std::to_string(MAX_LINE_BYTES) + " bytes a line may have");
        // A '#' starts a comment wherever it stands, with no way to escape it: "tap 1 2 # start"
        // leaves "tap 1 2 ". The length test above comes first, so comments count towards the
        // limit.
        line = line.substr(0, line.find('#'));
        const std::string_view word = nextWord(line);
        // Blank and comment lines give no command but have been counted, so later messages still
        // name the right line.
        if (word.empty())
            continue;
        const ScriptCommandEntry* entry = findEntry(word);
        if (!entry)
            return fail("unknown command '" + std::string(word) + "'");
        ScriptCommand command;
        command.line = lineNumber;
        std::string why;
        if (!entry->read(line, command, why)) {
            // A reader that set no reason gets one from its table entry: a bad `finger` line reads
            // "finger wants ID down|move|up|cancel X Y", and "background now" reads "background
            // takes nothing after it".
            if (why.empty())
                why = *entry->arguments ? std::string(entry->word) + " wants " + entry->arguments
                                        : std::string(entry->word) + " takes nothing after it";
            return fail(why);
        }
        commands.push_back(std::move(command));
    }
    return true;
}

// Gives the first seed in the script, wherever it stands, and passes over later ones. The optional
// keeps "seed 0" apart from a script with no seed.
std::optional<std::uint32_t> scriptSeed(const std::vector<ScriptCommand>& commands)
{
    for (const ScriptCommand& command : commands)
        if (command.kind == Kind::SEED)
            return command.number;
    return std::nullopt;
}

bool readScriptFile(const std::string& file, std::vector<ScriptCommand>& commands, std::string& error)
{
    std::string text;
    const std::string why = readBoundedFile(file, text);
    if (!why.empty()) {
        // The file could not be loaded, so there is no line to name and the option is named
        // instead. Errors in the content come from parseScript with the file and, past its size
        // test, the line.
        error = "--script '" + file + "': " + why;
        return false;
    }
    return parseScript(text, file, commands, error);
}
