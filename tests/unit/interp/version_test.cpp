#include "interp/version.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/missing.h"
#include "core/results.h"
#include "core/settings.h"
#include "interp/dispatch.h"
#include "interp_fixture.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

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
        int16_t v = -1;
        EXPECT_EQ(version_parse(c.text, &v), 0) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    for (const char* bad : {"", "123", "9.255", "a", "9.2.1", "+9", "-9", ".5", "9,2", "9a"}) {
        int16_t v = -1;
        EXPECT_EQ(version_parse(bad, &v), 198) << bad;
    }
}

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
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.text;
    }
    for (const char* bad : {"29feb2017", "32Dec2017", "0Dec2017", "Dec2017", "20Dex2017", "20De2017", "20Dec17", ""})
        EXPECT_EQ(version_date_parse(bad, &y, &m, &d), 198) << bad;
}

// The version state: version, user version, modern missing.
struct state {
    int16_t version, user;
    int modern;
    bool operator==(const state&) const = default;
};

std::ostream& operator<<(std::ostream& os, const state& s)
{
    return os << "{" << s.version << ", " << s.user << ", " << s.modern << "}";
}

// Every test starts and ends at the engine's version with modern missing on.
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
        cmd_in_program = 0;
        InterpTest::TearDown();
    }
    static void reset()
    {
        set_version = set_userversion = VER_ENGINE;
        ver_modern_missing = 1;
    }
    static state now() { return {set_version, set_userversion, ver_modern_missing}; }
};

TEST_F(Version, CommandsMoveTheState)
{
    const struct {
        const char* lines[3];
        state after;
    } cases[] = {
        {{"version 7"}, {700, 700, 0}},
        {{"version 9.25"}, {925, 925, 1}},
        {{"version 7", "version 9"}, {900, 900, 1}},
        {{"version 7, missing"}, {700, 700, 1}},
        {{"version 9", "version 7, missing"}, {700, 700, 1}},
        {{"version 7", "version 7.5, missing"}, {750, 750, 0}},
        {{"version 12, user"}, {1420, 1200, 1}},
        {{"version 10: version"}, {1420, 1420, 1}},
        {{"version 7", "version 10: version"}, {700, 700, 0}},
        {{"version 10, user: version"}, {1420, 1420, 1}},
        // Refused: nothing changes.
        {{"version 14.3"}, {1420, 1420, 1}},
        {{"version 0.5"}, {1420, 1420, 1}},
        {{"version 9.2 foo"}, {1420, 1420, 1}},
        {{"version 9, nosuch"}, {1420, 1420, 1}},
        {{"version 9, born(20Dec2017)"}, {1420, 1420, 1}},
        {{"version 9, born(19Dec2017)"}, {900, 900, 1}},
    };
    for (const auto& c : cases) {
        reset();
        std::string seq;
        for (const char* line : c.lines) {
            if (!line) break;
            run(line);
            seq += std::string(line) + "; ";
        }
        EXPECT_EQ(now(), c.after) << seq;
    }
}

TEST_F(Version, ACommandAfterTheColonRunsUnderTheVersion)
{
    EXPECT_EQ(run("version 7: version"), "version 7.0\n");
    EXPECT_EQ(run("version 7, missing: version"), "version 7.0 (with modern treatment of missing values)\n");
    EXPECT_EQ(run("version 9.1, user: version"), "version 14.2\n");
    // The command's code comes back, and the state is restored after it.
    run("version 9: error 111");
    EXPECT_EQ(cmd_rc, 111);
    EXPECT_EQ(now(), (state{1420, 1420, 1}));
    run("version 9 error 111");
    EXPECT_EQ(cmd_rc, 198);
}

TEST_F(Version, ShowingTheVersionFillsTheOldResultSlots)
{
    run("version 12, user");
    EXPECT_EQ(run("version"), "version 14.2\n");
    EXPECT_DOUBLE_EQ(res_legacy_slots[1], 14.2);
    EXPECT_DOUBLE_EQ(res_legacy_slots[2], 12.0);
    EXPECT_TRUE(mv_is_missing(res_legacy_slots[3]));
}

TEST_F(Version, InsideAProgramBodyTheUserVersionStays)
{
    cmd_in_program = 1;
    run("version 9");
    EXPECT_EQ(now(), (state{900, 1420, 1}));
    run("version 10, user");
    EXPECT_EQ(now(), (state{900, 1000, 1}));
}

TEST_F(Version, RefusalsSayWhy)
{
    const struct {
        const char* line;
        int32_t code;
        const char* first_line;
        const char* also;  // a phrase further down, or null
    } cases[] = {
        {"version 14.3", 9, "this is version 14.2 of Orvel; it cannot run version 14.3 programs",
         "A free update to version 14.3 is available"},
        {"version 15", 9, "this is version 14.2 of Orvel; it cannot run version 15.0 programs",
         "You can purchase the latest version of Orvel"},
        {"version 10.", 9, "this is version 14.2 of Orvel; it cannot run version .1 programs", nullptr},
        {"version 14, born(20Dec2017)", 9, "you must update the Orvel executable to run this program",
         "A free update is available"},
        {"version 14, born(2017)", 198, "\"2017\" invalid date", nullptr},
        {"version 9.255", 198, "invalid syntax", nullptr},
    };
    for (const auto& c : cases) {
        reset();
        const std::string out = run(c.line);
        EXPECT_EQ(cmd_rc, c.code) << c.line;
        if (c.first_line) {
            EXPECT_EQ(out.substr(0, out.find('\n')), c.first_line) << c.line;
        }
        if (c.also) {
            std::string flat;
            for (char ch : out) flat += ch == '\n' ? ' ' : ch;
            EXPECT_NE(flat.find(c.also), std::string::npos) << out;
        }
    }
}

TEST_F(Version, ADoFileGivesTheWholeStateBack)
{
    const std::string path = write_temp_file("/v7.do", "version 7\n");
    run(("do \"" + path + "\"").c_str());
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_EQ(now(), (state{1420, 1420, 1}));
    std::remove(path.c_str());
}

}  // namespace
