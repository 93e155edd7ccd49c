/*
 * Reads and writes named settings in the engine's store, under keys that share one prefix. A named
 * setter builds its key with getKeyName and hands it to a typed setValue, which writes to the
 * store and then flushes, or, while a WriteBatch lives, only notes that a flush is due. Counters
 * and stage numbers are bounded when they are read, through getInRange, and not when they are
 * written. The batch depth and its flag are plain globals shared by all writes, so writes and
 * batches belong on one thread.
 */
#include "Utils/PrivateUserDefault.h"

#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

#include <climits>
#include <utility>

namespace {

// The prefix and the names below form the keys of data already saved on devices; after a change to
// one of them, the value stored under the old key would read as absent.
const char* const kPrefix = "ShyGlimpse";
const char* const kPlayCount = "playCount";
const char* const kLastViewDateMoreApps = "LastViewDateMoreApps";
const char* const kNormalBestScore = "BestScore_Point_%d";
const char* const kPremiumBestScore = "BestScore_Premium_Point_%d";
const char* const kCurrentStage = "CurrentStageNumber";
const char* const kUnlockedStage = "UnlockedStageNumber";
const char* const kStageClear = "StageClear_%d";
const char* const kSound = "Sound";
const char* const kSelectionMode = "SelectionSceneMode";
const char* const kCurrentScore = "CurrentScore";

engine::UserDefault& store()
{
    return engine::UserDefault::getInstance();
}

// The number of WriteBatch objects alive. Batches may nest, and the flush waits until the count is
// back at 0.
int batchDepth = 0;
// Set by a write made inside a batch, so that a batch without writes ends without a flush.
bool batchWritten = false;

void flushUnlessBatched()
{
    if (batchDepth > 0)
        batchWritten = true;
    else
        store().flush();
}

// A saved int with the default 0, clamped into lowest..highest.
int getInRange(const std::string& key, int lowest, int highest)
{
    // Every range passed in starts at 0, so the default for an absent key already lies inside it.
    return store().getIntegerForKey(key.c_str(), 0, lowest, highest);
}

// The low 32 bits as a two's-complement int, without implementation-defined conversions.
int lowWord(std::int64_t value)
{
    const auto bits = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) & 0xFFFFFFFFu);
    if (bits <= 0x7FFFFFFFu)
        return static_cast<int>(bits);
    // The upper half of the unsigned range stands for the negatives. Each step stays within int:
    // for 4294967295, 2147483647 - 2147483647 - 1 gives -1, and for 2147483648, 0 - 2147483647 - 1
    // gives the lowest int.
    return static_cast<int>(bits - 0x80000000u) - 0x7FFFFFFF - 1;
}

} // namespace

PrivateUserDefault::WriteBatch::WriteBatch()
{
    ++batchDepth;
}

PrivateUserDefault::WriteBatch::~WriteBatch()
{
    // The depth is tested first, so an inner batch leaves the flag alone for the outer one to
    // find. The exchange clears the flag as it reads it, so the next batch starts with none set.
    if (--batchDepth == 0 && std::exchange(batchWritten, false))
        store().flush();
}

std::string PrivateUserDefault::getKeyName(const std::string& name)
{
    return std::string(kPrefix) + "_" + name;
}

std::string PrivateUserDefault::getKeyName(const std::string& format, int number)
{
    // The format is filled by hand rather than by printf, so that a stray
    // conversion in it can never read arguments that are not there.
    std::string name;
    bool strayConversion = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Past the end this is a zero character, so a lone percent sign in last place matches
        // neither pair and is kept as text.
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (format[i] == '%' && next == 'd') {
            // "StageClear_%d" with 7 becomes "StageClear_7"; the prefix is added at the end.
            name += std::to_string(number);
            ++i;
        } else if (format[i] == '%' && next == '%') {
            name += '%';
            // Both signs are used up together. Otherwise the second one in "%%d" would pair with
            // the d and be replaced by the number.
            ++i;
        } else {
            // Stays set once true, so a format with several stray signs is logged once, and its
            // key is still returned.
            strayConversion = strayConversion || format[i] == '%';
            name += format[i];
        }
    }
    if (strayConversion)
        engine::logError("settings", "key format \"%s\" has a conversion other than %%d", format.c_str());
    return getKeyName(name);
}

bool PrivateUserDefault::getValue(const std::string& key, bool defaultValue)
{
    return store().getBoolForKey(key.c_str(), defaultValue);
}

int PrivateUserDefault::getValue(const std::string& key, int defaultValue)
{
    return store().getIntegerForKey(key.c_str(), defaultValue);
}

std::int64_t PrivateUserDefault::getValue(const std::string& key, std::int64_t defaultValue)
{
    // The default is narrowed just as a stored value is, so both read alike: 4294967296 comes back
    // as 0. The int result is widened with its sign.
    return store().getIntegerForKey(key.c_str(), lowWord(defaultValue));
}

float PrivateUserDefault::getValue(const std::string& key, float defaultValue)
{
    return store().getFloatForKey(key.c_str(), defaultValue);
}

std::string PrivateUserDefault::getValue(const std::string& key, const std::string& defaultValue)
{
    return store().getStringForKey(key.c_str(), defaultValue);
}

std::string PrivateUserDefault::getValue(const std::string& key, const char* defaultValue)
{
    // The std::string picks the string overload; passing the pointer on would call this same
    // function again. A null default reads as an empty text.
    return getValue(key, std::string(defaultValue ? defaultValue : ""));
}

void PrivateUserDefault::setValue(const std::string& key, bool value)
{
    store().setBoolForKey(key.c_str(), value);
    // Comes after the write, since a flush made before it would leave the new value in memory
    // only.
    flushUnlessBatched();
}

void PrivateUserDefault::setValue(const std::string& key, int value)
{
    store().setIntegerForKey(key.c_str(), value);
    flushUnlessBatched();
}

void PrivateUserDefault::setValue(const std::string& key, std::int64_t value)
{
    // lowWord returns an int, which selects the int overload; that one does the writing and the
    // flush.
    setValue(key, lowWord(value));
}

void PrivateUserDefault::setValue(const std::string& key, float value)
{
    store().setFloatForKey(key.c_str(), value);
    flushUnlessBatched();
}

void PrivateUserDefault::setValue(const std::string& key, const std::string& value)
{
    store().setStringForKey(key.c_str(), value);
    flushUnlessBatched();
}

void PrivateUserDefault::setValue(const std::string& key, const char* value)
{
    setValue(key, std::string(value ? value : ""));
}

int PrivateUserDefault::getPlayCount()
{
    return getInRange(getKeyName(kPlayCount), 0, INT_MAX);
}

void PrivateUserDefault::setPlayCount(int count)
{
    setValue(getKeyName(kPlayCount), count);
}

int PrivateUserDefault::getLastViewDateMoreApps()
{
    return getInRange(getKeyName(kLastViewDateMoreApps), 0, INT_MAX);
}

void PrivateUserDefault::setLastViewDateMoreApps(int date)
{
    setValue(getKeyName(kLastViewDateMoreApps), date);
}

std::int64_t PrivateUserDefault::getNormalBestScore(int rank)
{
    // The rank becomes part of the key and is not checked against the table's size: rank 2 reads
    // "ShyGlimpse_BestScore_Point_2". The typed zero selects the 64-bit overload.
    return getValue(getKeyName(kNormalBestScore, rank), std::int64_t{0});
}

void PrivateUserDefault::setNormalBestScore(int rank, std::int64_t score)
{
    setValue(getKeyName(kNormalBestScore, rank), score);
}

std::int64_t PrivateUserDefault::getPremiumBestScore(int rank)
{
    return getValue(getKeyName(kPremiumBestScore, rank), std::int64_t{0});
}

void PrivateUserDefault::setPremiumBestScore(int rank, std::int64_t score)
{
    setValue(getKeyName(kPremiumBestScore, rank), score);
}

int PrivateUserDefault::getCurrentStage()
{
    // A stored 2147483647 reads back as 2147483646, so adding 1 still fits an int.
    return getInRange(getKeyName(kCurrentStage), 0, INT_MAX - 1);
}

void PrivateUserDefault::setCurrentStage(int stage)
{
    setValue(getKeyName(kCurrentStage), stage);
}

int PrivateUserDefault::getUnlockedStage()
{
    // With ten stages the top is 11, so a stored 25 reads back as 11.
    return getInRange(getKeyName(kUnlockedStage), 0, kLastStage + 1);
}

void PrivateUserDefault::setUnlockedStage(int stage)
{
    setValue(getKeyName(kUnlockedStage), stage);
}

bool PrivateUserDefault::getStageClear(int stage)
{
    return getValue(getKeyName(kStageClear, stage), false);
}

void PrivateUserDefault::setStageClear(int stage, bool cleared)
{
    setValue(getKeyName(kStageClear, stage), cleared);
}

bool PrivateUserDefault::getSound()
{
    // Sound counts as on until a value has been saved.
    return getValue(getKeyName(kSound), true);
}

void PrivateUserDefault::setSound(bool on)
{
    setValue(getKeyName(kSound), on);
}

int PrivateUserDefault::getSelectionMode()
{
    // Read without a range, unlike the stage numbers, so a saved mode comes back exactly as
    // stored.
    return getValue(getKeyName(kSelectionMode), 0);
}

void PrivateUserDefault::setSelectionMode(int mode)
{
    setValue(getKeyName(kSelectionMode), mode);
}

std::int64_t PrivateUserDefault::getCurrentScore()
{
    return getValue(getKeyName(kCurrentScore), std::int64_t{0});
}

void PrivateUserDefault::setCurrentScore(std::int64_t score)
{
    // Scores up to 2147483647 come back unchanged; 2147483648 would read back as -2147483648.
    setValue(getKeyName(kCurrentScore), score);
}
