#pragma once
// The key-value settings store: typed entries (bool, int, float, double,
// string) kept in "UserDefault.xml" in the writable directory.
//
// Reads convert between types with the value rules (a bool entry read as an
// int is 1 or 0) and give the default when the key is absent. Setters change
// only memory; flush() writes every entry, atomically and durably (see
// FileUtils::writeStringToFile), so after a crash at any moment the file holds
// the previous or the new contents. Floats and doubles are written with their
// shortest exact text and read back bit for bit. Strings are kept byte for byte:
// one holding a zero byte, which XML text cannot carry, is stored as base64 in an
// element marked encoding="base64"; every other string is stored as plain text,
// so files without the mark read as they always did.
//
// The file is read as UTF-8, or as UTF-16 when it starts with a byte-order mark.
// A file that cannot be read as a settings file at all (bad XML, another root, a
// directory or any other thing that is not a readable regular file) is never
// overwritten: it is renamed to "UserDefault.xml.broken" (or ".broken.1",
// ".broken.2", … when that name is taken), one error line names it, and the
// store starts empty. A single entry that cannot be read (an <integer> holding
// "abc", a <bool> holding "yes") is left out with one error line naming its key
// and what it holds; every other entry loads, and the file as found is copied to
// the next free ".broken" name before the next flush rewrites it.
//
// A settings file that is a symbolic link stays one: the flush replaces the
// file the link leads to, with the temporary file beside that file.
//
// A failed flush (a full disk, a failed sync or rename) leaves the file as it
// was, writes one error line, and leaves the store unsaved until a later flush
// succeeds.

#include "engine/data/ValueMap.h"

#include <functional>
#include <set>
#include <string>

namespace engine {

class UserDefault {
public:
    // Loads the file on first use.
    static UserDefault& getInstance();
    // Drops the store without flushing; the next getInstance() loads the file again.
    static void destroyInstance();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;
    ~UserDefault() = default;

    // A text other than "true", "false", "1" or "0" reads as the default, with an
    // error line naming the key and the text.
    bool getBoolForKey(const char* key, bool defaultValue = false);
    // A text that is not a whole number reads as the default, with an error line
    // naming the key and the text; a real beyond the int range clamps, with one.
    int getIntegerForKey(const char* key, int defaultValue = 0);
    // The same, clamped into lowest..highest: a value found outside is read as
    // the nearest bound, with one error line naming the key and the value found.
    // Each key is reported once until it is set again.
    int getIntegerForKey(const char* key, int defaultValue, int lowest, int highest);
    float getFloatForKey(const char* key, float defaultValue = 0);
    double getDoubleForKey(const char* key, double defaultValue = 0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    void deleteValueForKey(const char* key);
    // Writes all entries to getFilePath() as it was when the store was loaded;
    // false (with an error line) when the file could not be replaced.
    bool flush();
    // Flushes since the store was loaded (for tests and traces).
    unsigned getFlushCount() const { return m_flushCount; }
    // Whether memory holds changes that the file does not: after a set or a
    // delete, and after a failed flush, until a flush succeeds.
    bool hasUnsavedChanges() const { return m_unsaved; }
    // Why the last flush failed; empty when it succeeded or none was made.
    const std::string& getLastFlushError() const { return m_lastFlushError; }

    // What the file on disk holds under `key` now, as text (a bool as "true" or
    // "false"); false when the file or the entry is not there or cannot be read.
    bool readSavedEntry(const char* key, std::string& text) const;

    // The writable path + "UserDefault.xml".
    static std::string getFilePath();

    // Hears each flush that has written the file (`path`), for a platform whose files
    // need a further step to persist (the browser's storage); empty stops it. Kept
    // across destroyInstance().
    using FlushListener = std::function<void(const std::string& path)>;
    static void setFlushListener(FlushListener listener);

private:
    UserDefault();
    void load();
    void setAside(const std::string& reason);
    void copyFoundFileAside();
    const Value* entry(const char* key) const;
    void store(const char* key, Value value);
    void reportOnce(const char* key, const std::string& problem);

    std::string m_path;
    ValueMap m_entries;
    unsigned m_flushCount = 0;
    bool m_unsaved = false;
    std::string m_lastFlushError;
    // The file as it was read, while it still has to be copied aside.
    std::string m_foundText;
    std::set<std::string> m_reportedKeys;
};

} // namespace engine
