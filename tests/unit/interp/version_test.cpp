/*
 * Checks the reading and printing of version numbers, the reading of version dates, and what the
 * version command shows and stores. A version is held as an integer in hundredths, so 14.2 is
 * 1420. The command test runs in a fixture that resets the global version state before and after
 * it.
 */
#include "interp/exec/version.h"

#include <gtest/gtest.h>

#include <string>

#include "core/missing.h"
#include "core/results.h"
#include "core/settings.h"
#include "interp/exec/dispatch.h"
#include "interp_fixture.h"
#include "support/output_capture.h"

namespace {

// The decimals fill the hundredths from the left: 9.2 is 920 but 9.05 is 905. Signs, a leading
// point and trailing text give 198.
TEST(VersionNumbers, ParseOneOrTwoDigitsAndUpToTwoDecimals)
{
    const struct {
        const char* text;
        int16_t value;
    } good[] = {
        {"9", 900}, {"9.2", 920}, {"9.25", 925}, {"9.05", 905}, {"14", 1400}, {"14.2", 1420}, {"1", 100},
        // A point without decimals leaves the digits as hundredths.
        {"10.", 10},
    };
    for (const auto& c : good) {
        // No row expects -1, so a call that returned 0 without storing a value would fail.
        int16_t v = -1;
        EXPECT_EQ(version_parse(c.text, &v), 0) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    for (const char* bad : {"", "123", "9.255", "a", "9.2.1", "+9", "-9", ".5", "9,2", "9a"}) {
        int16_t v = -1;
        EXPECT_EQ(version_parse(bad, &v), 198) << bad;
    }
}

// A trailing zero is dropped except in a whole release, and nothing stands before the point below
// 1.0: 10 prints as ".1".
TEST(VersionNumbers, PrintWholeReleasesWithPointZero)
{
    const struct {
        int16_t value;
        const char* text;
    } cases[] = {{1400, "14.0"}, {100, "1.0"}, {1420, "14.2"}, {920, "9.2"}, {925, "9.25"}, {10, ".1"}};
    for (const auto& c : cases) {
        output_capture cap;
        version_print(c.value);
        EXPECT_EQ(cap.text(), c.text) << c.value;
    }
}

// Case and separators are free, but the month needs at least three letters and the year four
// digits. The day is checked against the calendar, so 29feb passes in 2016 and fails in 2017.
TEST(VersionDates, ReadDayMonthNameYear)
{
    int y, m, d;
    const struct {
        const char* text;
        int y, m, d;
    } good[] = {{"20Dec2017", 2017, 12, 20}, {"20 dec 2017", 2017, 12, 20}, {"1-January-2000", 2000, 1, 1},
                {"29feb2016", 2016, 2, 29}};
    for (const auto& c : good) {
        ASSERT_EQ(version_date_parse(c.text, &y, &m, &d), 0) << c.text;
        // Packed as 20171220 for 20Dec2017, so one comparison covers all three parts.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.text;
    }
    for (const char* bad : {"29feb2017", "32Dec2017", "0Dec2017", "Dec2017", "20Dex2017", "20De2017", "20Dec17", ""})
        EXPECT_EQ(version_date_parse(bad, &y, &m, &d), 198) << bad;
}

// Every test starts and ends at the engine's version with modern missing on
// (version_cases shows the command's effect on the state as a session).
class Version : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        reset();
    }
    void TearDown() override
    {
        reset();
        // reset() leaves this flag alone, so it is cleared here.
        cmd_in_program = 0;
        InterpTest::TearDown();
    }
    static void reset()
    {
        set_version = set_userversion = VER_ENGINE;
        ver_modern_missing = 1;
    }
};

// The user option changes the user version alone: the display and slot 1 stay at 14.2 while slot 2
// becomes 12.
TEST_F(Version, ShowingTheVersionFillsTheOldResultSlots)
{
    run("version 12, user");
    EXPECT_EQ(run("version"), "version 14.2\n");
    EXPECT_DOUBLE_EQ(res_legacy_slots[1], 14.2);
    EXPECT_DOUBLE_EQ(res_legacy_slots[2], 12.0);
    EXPECT_TRUE(mv_is_missing(res_legacy_slots[3]));
}

}  // namespace
