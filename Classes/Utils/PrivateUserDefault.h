#pragma once
// The player's saved progress: current and unlocked stage, stage-clear marks,
// best-score tables, play counter and the date the maker's app list was last
// opened, kept in the engine's settings store across launches.
//
// Every key carries the "ShyGlimpse_" prefix. Each read names its default and
// gives it when the key is absent; each write is flushed at once, so it is on
// storage when the setter returns. 64-bit values keep only their low 32 bits in
// the store (defaults too) and read back sign-extended.
//
// Saved numbers are not trusted: the counters and stage numbers read back
// clamped into their ranges (a value found outside gives one error line naming
// the key), so that no step of the game's arithmetic on them can overflow.

#include <cstdint>
#include <string>

class PrivateUserDefault {
public:
    PrivateUserDefault() = delete;

    // While a batch lives, writes stay in memory; its end flushes them together,
    // once, so that a crash leaves either all of them on storage or none.
    class WriteBatch {
    public:
        WriteBatch();
        ~WriteBatch();
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;
    };

    // "ShyGlimpse_" + name.
    static std::string getKeyName(const std::string& name);
    // "ShyGlimpse_" + the format with its one "%d" replaced by the number ("%%" is a
    // percent sign). Other conversions are not filled in: they are kept as text and logged.
    static std::string getKeyName(const std::string& format, int number);

    // Typed access to a full key, as built by getKeyName.
    static bool getValue(const std::string& key, bool defaultValue);
    static int getValue(const std::string& key, int defaultValue);
    static std::int64_t getValue(const std::string& key, std::int64_t defaultValue);
    static float getValue(const std::string& key, float defaultValue);
    static std::string getValue(const std::string& key, const std::string& defaultValue);
    // Keeps a text literal from being taken for a bool.
    static std::string getValue(const std::string& key, const char* defaultValue);

    static void setValue(const std::string& key, bool value);
    static void setValue(const std::string& key, int value);
    static void setValue(const std::string& key, std::int64_t value);
    static void setValue(const std::string& key, float value);
    static void setValue(const std::string& key, const std::string& value);
    static void setValue(const std::string& key, const char* value);

    // The last stage; numbered stages are 1..kLastStage.
    static constexpr int kLastStage = 10;

    // Plays ended so far, 0..INT_MAX.
    static int getPlayCount();
    static void setPlayCount(int count);

    // The date stamp (seconds since 1970, 0..INT_MAX) the title screen writes when
    // the maker's app list is opened.
    static int getLastViewDateMoreApps();
    static void setLastViewDateMoreApps(int date);

    // Best-score tables, rank 1 (best) to 3.
    static std::int64_t getNormalBestScore(int rank);
    static void setNormalBestScore(int rank, std::int64_t score);
    static std::int64_t getPremiumBestScore(int rank);
    static void setPremiumBestScore(int rank, std::int64_t score);

    // Stage numbers from 1; 0 means nothing stored yet. The current stage may lie
    // beyond the shipped ones (a designer's own stage file) but below INT_MAX, so
    // that the next stage has a number too. The unlocked stage is 0..kLastStage + 1,
    // the last meaning that every stage has been cleared.
    static int getCurrentStage();
    static void setCurrentStage(int stage);
    static int getUnlockedStage();
    static void setUnlockedStage(int stage);

    static bool getStageClear(int stage);
    static void setStageClear(int stage, bool cleared);

    // Kept for saved data; no screen reads or writes these.
    static bool getSound();
    static void setSound(bool on);
    static int getSelectionMode();
    static void setSelectionMode(int mode);
    static std::int64_t getCurrentScore();
    static void setCurrentScore(std::int64_t score);
};
