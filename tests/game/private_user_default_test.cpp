/*
 * Checks that saved settings are written under prefixed keys, are on storage once a setter
 * returns, and come back within their limits. Several tests take the same path: write through an
 * accessor, restart the store so that nothing in memory can answer, then read the raw entry and
 * the accessor again. The range test instead plants a hand-written entry before it reads. The key
 * name tests need no store and run without the fixture.
 */
#include "support/LogCapture.h"
#include "support/StoreFixture.h"

#include "Utils/PrivateUserDefault.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

using Store = PrivateUserDefault;

class SavedProgress : public StoreFixture {};

TEST_F(SavedProgress, FreshInstallReadsTheDefaults)
{
    EXPECT_EQ(Store::getCurrentStage(), 0);
    EXPECT_EQ(Store::getUnlockedStage(), 0);
    EXPECT_EQ(Store::getPlayCount(), 0);
    EXPECT_EQ(Store::getLastViewDateMoreApps(), 0);
    EXPECT_EQ(Store::getSelectionMode(), 0);
    EXPECT_EQ(Store::getCurrentScore(), 0);
    // The one setting here that defaults to on, so a missing entry must not read as false.
    EXPECT_TRUE(Store::getSound());
    for (int stage = 1; stage <= 10; ++stage)
        EXPECT_FALSE(Store::getStageClear(stage)) << "stage " << stage;
    for (int rank = 1; rank <= 3; ++rank) {
        EXPECT_EQ(Store::getNormalBestScore(rank), 0) << "rank " << rank;
        EXPECT_EQ(Store::getPremiumBestScore(rank), 0) << "rank " << rank;
    }
}

struct KeyCase {
    const char* name;
    std::function<void()> write;
    const char* storedKey;
    // The entry read as text tells a boolean entry ("true") from an integer one ("1").
    const char* storedText;
    // Widened to 64 bits so that one table can hold the integer and the boolean accessors; a
    // boolean comes back as 0 or 1.
    std::function<std::int64_t()> read;
    std::int64_t readBack;
};

// Each accessor writes under its own prefixed key, and the write is on storage
// when the setter returns: the store is restarted without a flush of its own.
TEST_F(SavedProgress, EachAccessorUsesItsKeyAndItsWriteSurvivesARestart)
{
    // Each written value differs from what a fresh install reads. Sound is written as false for
    // that reason, as it defaults to true, so a lost write cannot pass.
    const KeyCase cases[] = {
        {"play count", [] { Store::setPlayCount(7); }, "ShyGlimpse_playCount", "7",
         [] { return Store::getPlayCount(); }, 7},
        {"app list date", [] { Store::setLastViewDateMoreApps(20131001); }, "ShyGlimpse_LastViewDateMoreApps",
         "20131001", [] { return Store::getLastViewDateMoreApps(); }, 20131001},
        {"normal best", [] { Store::setNormalBestScore(2, 150); }, "ShyGlimpse_BestScore_Point_2", "150",
         [] { return Store::getNormalBestScore(2); }, 150},
        {"premium best", [] { Store::setPremiumBestScore(3, 90); }, "ShyGlimpse_BestScore_Premium_Point_3", "90",
         [] { return Store::getPremiumBestScore(3); }, 90},
        {"current stage", [] { Store::setCurrentStage(4); }, "ShyGlimpse_CurrentStageNumber", "4",
         [] { return Store::getCurrentStage(); }, 4},
        {"unlocked stage", [] { Store::setUnlockedStage(5); }, "ShyGlimpse_UnlockedStageNumber", "5",
         [] { return Store::getUnlockedStage(); }, 5},
        {"stage clear", [] { Store::setStageClear(3, true); }, "ShyGlimpse_StageClear_3", "true",
         [] { return Store::getStageClear(3); }, 1},
        {"sound", [] { Store::setSound(false); }, "ShyGlimpse_Sound", "false", [] { return Store::getSound(); }, 0},
        {"selection mode", [] { Store::setSelectionMode(2); }, "ShyGlimpse_SelectionSceneMode", "2",
         [] { return Store::getSelectionMode(); }, 2},
        {"current score", [] { Store::setCurrentScore(12); }, "ShyGlimpse_CurrentScore", "12",
         [] { return Store::getCurrentScore(); }, 12},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        engine::UserDefault& store = restartStore();
        // The fallback text matches no row, so a value stored under another key fails here even if
        // the accessor could still read it back.
        EXPECT_EQ(store.getStringForKey(c.storedKey, "<absent>"), c.storedText);
        EXPECT_EQ(c.read(), c.readBack);
    }
}

TEST_F(SavedProgress, NumberedKeysKeepTheirEntriesApart)
{
    // The reads below probe the neighbouring ranks, the other score table at the same rank, and
    // stage 30, whose key begins with the whole key of stage 3.
    Store::setNormalBestScore(2, 150);
    Store::setStageClear(3, true);

    EXPECT_EQ(Store::getNormalBestScore(2), 150);
    EXPECT_EQ(Store::getNormalBestScore(1), 0);
    EXPECT_EQ(Store::getNormalBestScore(3), 0);
    EXPECT_EQ(Store::getPremiumBestScore(2), 0);
    EXPECT_TRUE(Store::getStageClear(3));
    EXPECT_FALSE(Store::getStageClear(4));
    EXPECT_FALSE(Store::getStageClear(30));
}

struct NarrowingCase {
    std::int64_t written;
    int stored;
};

TEST_F(SavedProgress, ScoresKeepTheirLowThirtyTwoBitsAndReadBackSignExtended)
{
    // The setter takes 64 bits but the entry holds an int. 4294967295 has all of its low 32 bits
    // set and reads as -1; the smallest 64-bit value has none of them set and gives 0.
    const NarrowingCase cases[] = {
        {150, 150},
        {4294967301LL, 5},                              // 2^32 + 5
        {2147483648LL, std::numeric_limits<int>::min()}, // 2^31
        {4294967295LL, -1},
        {-1, -1},
        {-4294967296LL, 0},
        {std::numeric_limits<std::int64_t>::min(), 0},
        {std::numeric_limits<std::int64_t>::max(), -1},
    };
    for (const NarrowingCase& c : cases) {
        SCOPED_TRACE(c.written);
        Store::setNormalBestScore(1, c.written);
        engine::UserDefault& store = restartStore();
        // 12345 is no row's expected value, so a missing entry cannot pass for a stored one.
        EXPECT_EQ(store.getIntegerForKey("ShyGlimpse_BestScore_Point_1", 12345), c.stored);
        EXPECT_EQ(Store::getNormalBestScore(1), std::int64_t{c.stored});
    }
}

TEST_F(SavedProgress, AWideDefaultIsCutLikeAStoredValue)
{
    // Nothing is stored under this key, so the default itself comes back after the cut: 2^32 + 5
    // becomes 5, and 2^31 becomes the smallest int.
    EXPECT_EQ(Store::getValue("ShyGlimpse_absent", std::int64_t{4294967301LL}), 5);
    EXPECT_EQ(Store::getValue("ShyGlimpse_absent", std::int64_t{2147483648LL}), std::numeric_limits<int>::min());
}

TEST_F(SavedProgress, FloatsAndTextsRoundTripThroughARestart)
{
    Store::setValue("ShyGlimpse_ratio", 0.1f);
    Store::setValue("ShyGlimpse_name", std::string("glimpse"));
    // A literal must be stored as text, not taken for a bool.
    Store::setValue("ShyGlimpse_literal", "shy");
    restartStore();

    // Compared for exact equality, so the stored form has to carry enough digits to give the same
    // float back.
    EXPECT_EQ(Store::getValue("ShyGlimpse_ratio", 0.0f), 0.1f);
    EXPECT_EQ(Store::getValue("ShyGlimpse_name", std::string()), "glimpse");
    EXPECT_EQ(Store::getValue("ShyGlimpse_literal", ""), "shy");
    EXPECT_EQ(Store::getValue("ShyGlimpse_absent", "fallback"), "fallback");
    EXPECT_EQ(Store::getValue("ShyGlimpse_absent", 2.5f), 2.5f);
}

// Counters and stage numbers read back in their ranges, whatever the file holds,
// with one line naming the key and the value found.
TEST_F(SavedProgress, SavedNumbersReadBackInTheirRanges)
{
    struct Case {
        const char* entry;
        std::function<int()> read;
        int expected;
        const char* named; // the value in the one line; nullptr: no line
    };
    // A play count may reach this value, but the current stage is held one below it, so adding one
    // for the next stage cannot overflow.
    const int most = std::numeric_limits<int>::max();
    // Values on a limit pass silently: 11 is accepted as the unlocked stage, while 12 is cut to 11
    // and logged. Text that is no number reads as 0, and inf and 1e30 go to the top of the range.
    const Case cases[] = {
        {"<integer key=\"ShyGlimpse_playCount\">2147483647</integer>", Store::getPlayCount, most, nullptr},
        {"<float key=\"ShyGlimpse_playCount\">inf</float>", Store::getPlayCount, most, "inf"},
        {"<float key=\"ShyGlimpse_playCount\">1e30</float>", Store::getPlayCount, most, "1e+30"},
        {"<integer key=\"ShyGlimpse_playCount\">-5</integer>", Store::getPlayCount, 0, "-5"},
        {"<string key=\"ShyGlimpse_playCount\">lots</string>", Store::getPlayCount, 0, "lots"},
        {"<integer key=\"ShyGlimpse_LastViewDateMoreApps\">-1</integer>", Store::getLastViewDateMoreApps, 0, "-1"},
        {"<integer key=\"ShyGlimpse_UnlockedStageNumber\">11</integer>", Store::getUnlockedStage, 11, nullptr},
        {"<integer key=\"ShyGlimpse_UnlockedStageNumber\">12</integer>", Store::getUnlockedStage, 11, "12"},
        {"<integer key=\"ShyGlimpse_UnlockedStageNumber\">-4</integer>", Store::getUnlockedStage, 0, "-4"},
        // A designer's own stage file may lie beyond the shipped ten; the next stage still has a number.
        {"<integer key=\"ShyGlimpse_CurrentStageNumber\">11</integer>", Store::getCurrentStage, 11, nullptr},
        {"<integer key=\"ShyGlimpse_CurrentStageNumber\">2147483647</integer>", Store::getCurrentStage, most - 1,
         "2147483647"},
        {"<integer key=\"ShyGlimpse_CurrentStageNumber\">-1</integer>", Store::getCurrentStage, 0, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        restartStoreWith(c.entry);
        // Opened after the restart, so messages from loading the planted entry do not count
        // against the one expected line.
        LogCapture log;
        EXPECT_EQ(c.read(), c.expected);
        if (!c.named) {
            EXPECT_TRUE(log.lines.empty()) << log.text();
            continue;
        }
        ASSERT_EQ(log.lines.size(), 1u) << log.text();
        // Together with the next line this cuts out the text between the first pair of quotes,
        // such as ShyGlimpse_playCount.
        const std::string key = std::string(c.entry).substr(std::string(c.entry).find('"') + 1);
        EXPECT_NE(log.lines[0].find(key.substr(0, key.find('"'))), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.named), std::string::npos) << log.lines[0];
    }
}

TEST(SavedProgressKeys, NamesCarryThePrefixAndFormatsTheirNumber)
{
    EXPECT_EQ(Store::getKeyName("playCount"), "ShyGlimpse_playCount");
    EXPECT_EQ(Store::getKeyName("StageClear_%d", 7), "ShyGlimpse_StageClear_7");
    EXPECT_EQ(Store::getKeyName("BestScore_Point_%d", -2), "ShyGlimpse_BestScore_Point_-2");
    // A doubled percent sign stands for a literal one and is not another conversion, so this
    // format is accepted.
    EXPECT_EQ(Store::getKeyName("Rate_%d%%", 50), "ShyGlimpse_Rate_50%");
}

TEST(SavedProgressKeys, AFormatWithAnotherConversionIsNotHandedToPrintf)
{
    LogCapture log;
    // Only %d is replaced; the other conversions stay as text. Handing them to printf with a
    // single int would be undefined behaviour, since %s reads through a pointer and %n writes
    // through one.
    EXPECT_EQ(Store::getKeyName("Bad_%s_%d_%n", 3), "ShyGlimpse_Bad_%s_3_%n");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "error: settings: key format \"Bad_%s_%d_%n\" has a conversion other than %d");
}

} // namespace
