/*
 * Checks the timer text, the angle between two points and the release date that CommonFunction
 * computes. The first two tests walk tables of cases, and a failed case prints its input. The date
 * tests depend on the process-wide TZ variable, so they share a fixture that restores it after
 * each test.
 */
#include "Utils/CommonFunction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

struct TimerCase {
    float seconds;
    const char* text;
};

TEST(TimerText, WholeSecondsAndHundredthsBothTruncated)
{
    // Seconds are not split into minutes, so 123.4 gives 123:40. Truncation keeps 0.999 at 00:99
    // instead of carrying into 01:00.
    const TimerCase cases[] = {
        {12.345f, "12:34"},
        {5.0f, "05:00"},
        {0.999f, "00:99"},
        {123.4f, "123:40"},
        {0.0f, "00:00"},
        {59.99f, "59:99"},
        // Far beyond the int range the conversion saturates instead of being undefined.
        {1e10f, "2147483647:47"},
    };
    for (const TimerCase& c : cases)
        EXPECT_EQ(CommonFunction::getFormatTimerString(c.seconds), c.text) << c.seconds;
}

struct AngleCase {
    engine::Point from;
    engine::Point to;
    float degrees;
};

TEST(Angle, ClockwiseFromStraightUp)
{
    // Only the difference between the points counts: (10, 20) to (13, 23) is (3, 3), hence 45.
    // Left is negative, and straight down is +180.
    const AngleCase cases[] = {
        {{0, 0}, {1, 1}, 45},
        {{0, 0}, {0, 1}, 0},
        {{0, 0}, {1, 0}, 90},
        {{0, 0}, {-1, 0}, -90},
        {{0, 0}, {0, -1}, 180},
        {{10, 20}, {13, 23}, 45},
    };
    for (const AngleCase& c : cases)
        EXPECT_FLOAT_EQ(CommonFunction::getAngle(c.from, c.to), c.degrees)
            << "(" << c.from.x << ", " << c.from.y << ") -> (" << c.to.x << ", " << c.to.y << ")";
}

// Sets TZ for one test and puts the previous zone back.
class TimeZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* zone = std::getenv("TZ"))
            m_previous = zone;
    }
    void TearDown() override
    {
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void use(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    // Empty means TZ was unset, which differs from set to an empty string. It holds a copy because
    // setenv may invalidate the pointer from getenv.
    std::optional<std::string> m_previous;
};

TEST_F(TimeZone, ReleaseDateIsTheStartOfTheNinthOfSeptember2013LocalTime)
{
    const std::time_t date = CommonFunction::getEntryReleaseDate();
    std::tm local{};
    ASSERT_NE(localtime_r(&date, &local), nullptr);
    // tm_year counts from 1900 and tm_mon from 0.
    EXPECT_EQ(local.tm_year, 113);
    EXPECT_EQ(local.tm_mon, 8);
    EXPECT_EQ(local.tm_mday, 9);
    EXPECT_EQ(local.tm_hour, 0);
    EXPECT_EQ(local.tm_min, 0);
    EXPECT_EQ(local.tm_sec, 0);
}

TEST_F(TimeZone, ReleaseDateFollowsTheZoneAndItsSummerTime)
{
    use("UTC0");
    EXPECT_EQ(CommonFunction::getEntryReleaseDate(), 1378684800);
    // POSIX zone strings invert the sign: JST-9 is UTC+9, so local midnight falls nine hours
    // before UTC midnight.
    use("JST-9");
    EXPECT_EQ(CommonFunction::getEntryReleaseDate(), 1378684800 - 9 * 3600);
    // September lies in central European summer time (UTC+2), which the system decides.
    use("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(CommonFunction::getEntryReleaseDate(), 1378684800 - 2 * 3600);
}

} // namespace
