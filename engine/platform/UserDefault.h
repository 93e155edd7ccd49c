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
// A file that cannot be read as a settings file (a directory or any other thing
// that is not a readable regular file included) is never overwritten: it is
// renamed to "UserDefault.xml.broken" (or ".broken.1", ".broken.2", … when
// that name is taken), one error line names it, and the store starts empty.

#include "engine/data/ValueMap.h"

#include <functional>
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

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0);
    double getDoubleForKey(const char* key, double defaultValue = 0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    void deleteValueForKey(const char* key);
    // Writes all entries to getFilePath() as it was when the store was loaded.
    void flush();
    // Flushes since the store was loaded (for tests and traces).
    unsigned getFlushCount() const { return m_flushCount; }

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
    const Value* entry(const char* key) const;
    void store(const char* key, Value value);

    std::string m_path;
    ValueMap m_entries;
    unsigned m_flushCount = 0;
};

} // namespace engine
