/*
 * Checks business calendars, which number the working days of a date range from a centre date, by
 * building them from lists or loading them from files and converting days both ways. Calendars go
 * into the object store under their name, and the tests fetch them from there to inspect the
 * record or pass it to the conversions. Expected positions come from hand-worked tables or from a
 * plain day-by-day count that shares no code with the conversions. The fixture empties the store
 * of calendars after each of its tests, while the sorting and name tests use no stored calendar.
 */
#include "data/bcal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "data/dates.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

// Days are counted from 01jan1960 as day 0: 50 years of 365 days plus 13 leap days give 18263.
constexpr int32_t JAN1_2010 = 18263;  // a Friday
constexpr int32_t JAN4_2010 = 18266;  // a Monday
constexpr int32_t DEC30_2011 = 18991;  // a Friday

// The input of one bcal_build call. Dates are day numbers, and dow holds weekdays from 0 for
// Sunday to 6 for Saturday. Neither list has to be sorted, and omitted may name days outside the
// range or days that dow already takes out.
struct parsed_calendar {
    const char* name;
    int32_t min, centre, max;
    std::vector<int32_t> omitted;
    std::vector<int32_t> dow;
};

int32_t build(const parsed_calendar& p, int noisy = 0)
{
    // The lists point straight into the vectors of p without copying, so p has to live until
    // bcal_build returns. A braced argument at the call does, as it lasts to the end of the full
    // expression.
    bcal_intlist omitted{static_cast<int32_t>(p.omitted.size()), static_cast<int32_t>(p.omitted.size()),
                         const_cast<int32_t*>(p.omitted.data())};
    bcal_intlist dow{static_cast<int32_t>(p.dow.size()), static_cast<int32_t>(p.dow.size()),
                     const_cast<int32_t*>(p.dow.data())};
    return bcal_build(noisy, p.name, "", p.min, p.centre, p.max, &omitted, &dow);
}

// Gives null when no calendar of that name is stored. Look the record up again after each build or
// load, since a new calendar replaces the old one of the same name.
const bcal_rec* stored(const char* name) { return static_cast<const bcal_rec*>(obj_find_plain(name, OBJ_BCAL)); }

// Business days by counting, day by day: what the conversions must agree with.
std::vector<int32_t> business_days(const parsed_calendar& p)
{
    // Days are added in rising order, which lets a caller walk the result in step with the range.
    // A holiday that falls on an omitted weekday is left out once, by the weekday test.
    std::vector<int32_t> days;
    for (int32_t d = p.min; d <= p.max; ++d) {
        const int32_t w = dt_dow_int(d);
        if (std::find(p.dow.begin(), p.dow.end(), w) != p.dow.end()) continue;
        if (std::find(p.omitted.begin(), p.omitted.end(), d) != p.omitted.end()) continue;
        days.push_back(d);
    }
    return days;
}

class BcalTest : public ::testing::Test {
protected:
    // Keeps a calendar left by one test from being found by name in the next, also when an
    // assertion ended the test early.
    void TearDown() override { obj_free_type(OBJ_BCAL); }
};

TEST_F(BcalTest, WeekdayCalendarConvertsBothWays)
{
    ASSERT_EQ(build({"week", JAN1_2010, JAN4_2010, DEC30_2011, {}, {6, 0}}), 0);
    const bcal_rec* cal = stored("week");
    ASSERT_NE(cal, nullptr);
    ASSERT_EQ(cal->valid, 1);
    EXPECT_EQ(cal->n_dow, 2);
    // The weekdays were given as 6, 0 and are held in rising order.
    EXPECT_EQ(cal->dow[0], 0);
    EXPECT_EQ(cal->dow[1], 6);
    // Only the two bounds are individually omitted.
    ASSERT_EQ(cal->omitted.n, 2);
    EXPECT_EQ(cal->omitted.v[0], BCAL_BOUND_LO);
    EXPECT_EQ(cal->omitted.v[1], BCAL_BOUND_HI);

    // 30dec2011 is 725 days after the centre, or 103 weeks and 4 days, which gives 103 * 5 + 4 =
    // 519. 01jan2010 is the Friday before the centre Monday, hence -1 across the weekend.
    const struct {
        int32_t day;
        int32_t business;
    } cases[] = {
        {JAN4_2010, 0},          {JAN4_2010 + 4, 4},        {JAN4_2010 + 7, 5},     {JAN4_2010 + 5, BCAL_NONE},
        {JAN1_2010, -1},         {JAN1_2010 - 1, BCAL_NONE}, {DEC30_2011, 519},      {DEC30_2011 + 1, BCAL_NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bcal_bofd(cal, c.day), c.business) << c.day;
        if (c.business != BCAL_NONE) EXPECT_EQ(bcal_dofb_int(cal, c.business), c.day) << c.business;
    }
    // The business dates run from -1 to 519, so these two lie one step beyond each end.
    EXPECT_EQ(bcal_dofb_int(cal, -2), BCAL_NONE);
    EXPECT_EQ(bcal_dofb_int(cal, 520), BCAL_NONE);

    // The double-valued forms truncate toward zero and give . for the rest.
    EXPECT_EQ(bcal_dofb(cal, 5.9), JAN4_2010 + 7);
    EXPECT_EQ(bcal_dofb(cal, -0.5), JAN4_2010);
    EXPECT_EQ(bcal_dofb(cal, 600), MV_SYS);
    EXPECT_EQ(bcal_dofb(cal, MV_SYS), MV_SYS);
    // The lookup by name takes a bare calendar name or a whole %tb format, and the day is
    // truncated first: 4.7 days after the centre counts as 4.
    EXPECT_EQ(bcal_bofd_name("week", JAN4_2010 + 4.7), 4);
    EXPECT_EQ(bcal_bofd_name("%tbweek:CCYY", JAN4_2010), 0);
    EXPECT_EQ(bcal_dofb_name("week", -1), JAN1_2010);
    EXPECT_EQ(bcal_bofd_name("week", JAN4_2010 + 5), MV_SYS);
    EXPECT_EQ(bcal_bofd_name("week", BCAL_BOUND_HI), MV_SYS);
    EXPECT_EQ(bcal_dofb_name(nullptr, 0), MV_SYS);
}

// Calendars with runs of holidays, holidays beside weekends, a centre at
// 01jan1960 and a range on both sides of it: every business day in the range
// converts to its position and back.
TEST_F(BcalTest, ConversionsAgreeWithCountingDays)
{
    // Day y2010 is a Friday, so y2010 + 400 is a Saturday, and the eleven-day run from there
    // covers two weekends. A conversion that took off both the weekend and the holiday for such a
    // day would come out too low.
    const int32_t y2010 = JAN1_2010;
    const std::vector<parsed_calendar> calendars = {
        {"holidays", y2010, y2010 + 3, y2010 + 728,
         {y2010 + 17, y2010 + 18, y2010 + 19, y2010 + 20, y2010 + 24, y2010 + 25, y2010 + 358, y2010 + 359,
          y2010 + 400, y2010 + 401, y2010 + 402, y2010 + 403, y2010 + 404, y2010 + 405, y2010 + 406, y2010 + 407,
          y2010 + 408, y2010 + 409, y2010 + 410},
         {0, 6}},
        {"nodow", -400, 0, 400, {-399, -3, -2, -1, 1, 2, 50, 51, 399}, {}},
        {"fridays", -40, 4, 601, {-33, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 300}, {5, 3, 1}},
        {"late", y2010 + 3, y2010 + 101, y2010 + 200, {y2010 + 150}, {0}},
        // Wholly before 1960, with 01jan1960 a Friday and Fridays omitted.
        {"before", -100, -50, -20, {-1, -2, -60}, {5}},
        {"early", -30000, -29000, -28000, {-29500, -29499}, {2, 4}},
    };
    for (const parsed_calendar& p : calendars) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(build(p), 0);
        const bcal_rec* cal = stored(p.name);
        ASSERT_NE(cal, nullptr);
        const std::vector<int32_t> days = business_days(p);
        // The centre's place in the list is the number of business days before it, so subtracting
        // it makes the centre 0. This needs a centre that is itself a business day; otherwise find
        // would return the end of the list.
        const int32_t centre = static_cast<int32_t>(std::find(days.begin(), days.end(), p.centre) - days.begin());
        int32_t position = 0;
        for (int32_t d = p.min; d <= p.max; ++d) {
            // position is the index of the next business day not yet reached. The size check comes
            // first because the range may go on after the last one.
            const bool business = position < static_cast<int32_t>(days.size()) && days[position] == d;
            if (!business) {
                ASSERT_EQ(bcal_bofd(cal, d), BCAL_NONE) << d;
                continue;
            }
            const int32_t b = position - centre;
            ASSERT_EQ(bcal_bofd(cal, d), b) << d;
            ASSERT_EQ(bcal_dofb_int(cal, b), d) << b;
            ++position;
        }
        // The first business day has number -centre and the last position - centre - 1, so these
        // are the nearest numbers without a day.
        EXPECT_EQ(bcal_dofb_int(cal, -centre - 1), BCAL_NONE);
        EXPECT_EQ(bcal_dofb_int(cal, position - centre), BCAL_NONE);
    }
}

TEST_F(BcalTest, FailedChecksStoreACalendarThatConvertsNothing)
{
    // The suggested date is the nearest business day inward from the bad end, and none is offered
    // when every weekday is omitted. In the last case the maximum precedes the minimum, so the
    // allowed range for it starts one day after the minimum.
    const struct {
        parsed_calendar cal;
        const char* message;
    } cases[] = {
        // 09jan2010 is a Saturday; the next business day is a Monday.
        {{"satmin", JAN1_2010 + 8, JAN1_2010 + 10, DEC30_2011, {}, {6, 0}},
         "minimum date out of range\n    The date specified, 09jan2010, is a business holiday.  Specify 11jan2010.\n"},
        {{"holmax", JAN1_2010, JAN4_2010, DEC30_2011, {DEC30_2011}, {6, 0}},
         "maximum date out of range\n    The date specified, 30dec2011, is a business holiday.  Specify 29dec2011.\n"},
        {{"allweek", JAN1_2010, JAN4_2010, DEC30_2011, {}, {0, 1, 2, 3, 4, 5, 6}},
         "minimum date out of range\n    The date specified, 01jan2010, is a business holiday.\n"},
        {{"ctrhol", JAN1_2010, JAN4_2010, DEC30_2011, {JAN4_2010}, {6, 0}},
         "calendar invalid\n    The specified centering date falls on a business holiday.  Move the date"},
        {{"ctrout", JAN1_2010, JAN1_2010 - 1, DEC30_2011, {}, {}},
         "calendar invalid\n    centerdate 31dec2009 outside the range [01jan2010, 30dec2011].\n"},
        {{"minlow", BCAL_BOUND_LO, 0, DEC30_2011, {}, {}}, "    min_cdate 01jan0100 outside the range [02jan0100, 30dec9999]."},
        {{"order", DEC30_2011, DEC30_2011, JAN1_2010, {}, {}}, "    max_cdate 01jan2010 outside the range [31dec2011, 30dec9999]."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cal.name);
        // A valid calendar of the same name is replaced.
        ASSERT_EQ(build({c.cal.name, JAN1_2010, JAN4_2010, DEC30_2011, {}, {}}), 0);
        output_capture out(200);
        EXPECT_EQ(build(c.cal, 1), 197);
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
        // A failed build still leaves a record under the name, marked not valid. Finding a
        // calendar is therefore not enough to use it, and each conversion has to give its missing
        // result.
        const bcal_rec* cal = stored(c.cal.name);
        ASSERT_NE(cal, nullptr);
        EXPECT_EQ(cal->valid, 0);
        EXPECT_EQ(bcal_bofd(cal, JAN4_2010), BCAL_NONE);
        EXPECT_EQ(bcal_dofb_int(cal, 0), BCAL_NONE);
        EXPECT_EQ(bcal_bofd_name(c.cal.name, JAN4_2010), MV_SYS);

        // Quietly the same, without a word.
        output_capture quiet;
        EXPECT_EQ(build(c.cal, 0), 197);
        EXPECT_EQ(quiet.text(), "");
    }
}

// A centre at 01jan1960 is not checked: business date 0 is the zero day.
TEST_F(BcalTest, CentreAtDayZeroIsTheZeroDay)
{
    // 01jan1960 is a Friday; with Fridays omitted the zero day is 02jan1960.
    ASSERT_EQ(build({"zero", -10, 0, 10, {}, {5}}), 0);
    const bcal_rec* cal = stored("zero");
    ASSERT_EQ(cal->valid, 1);
    // zero_day is the day that carries business date 0. Day 0 is an omitted Friday here, so the
    // search moves forward to day 1.
    EXPECT_EQ(cal->zero_day, 1);
    EXPECT_EQ(bcal_bofd(cal, 1), 0);
    EXPECT_EQ(bcal_dofb_int(cal, 0), 1);
    EXPECT_EQ(bcal_bofd(cal, 0), BCAL_NONE);
    // A range wholly before 1960: the zero day is the last business day
    // before 01jan1960 when none follows within the range.
    ASSERT_EQ(build({"before", -100, -50, -20, {-1, -2}, {5}}), 0);
    // Going back from day 0, an omitted Friday, the holidays -1 and -2 are passed and the search
    // ends at -3, although the calendar's own range stops at -20.
    EXPECT_EQ(stored("before")->zero_day, -3);
    // Days are truncated toward zero: -0.5 is 01jan1960 itself.
    ASSERT_EQ(build({"span", -10, 0, 10, {}, {}}), 0);
    EXPECT_EQ(bcal_bofd_name("span", -0.5), 0);
    EXPECT_EQ(bcal_bofd_name("span", 0.99), 0);
    EXPECT_EQ(bcal_bofd_name("span", -1.5), -1);
}

TEST_F(BcalTest, NextAndPreviousBusinessDays)
{
    ASSERT_EQ(build({"walk", JAN1_2010, JAN4_2010, DEC30_2011, {JAN4_2010 + 4, JAN4_2010 + 7}, {6, 0}}), 0);
    const bcal_rec* cal = stored("walk");
    const struct {
        int32_t from, next, prev;
    } cases[] = {
        {JAN4_2010, JAN4_2010, JAN4_2010},
        {JAN4_2010 + 4, JAN4_2010 + 8, JAN4_2010 + 3},  // Friday off, then the weekend, then Monday off
        {JAN4_2010 + 5, JAN4_2010 + 8, JAN4_2010 + 3},
        {DEC30_2011 + 1, BCAL_NONE, DEC30_2011},
        {JAN1_2010 - 1, JAN1_2010 - 1, BCAL_NONE},  // the walk forward is not held to the range
    };
    // A business day is its own answer in both directions. Outside the range the two differ: the
    // day after the maximum has only a previous business day, and the day before the minimum has
    // no previous one.
    for (const auto& c : cases) {
        EXPECT_EQ(bcal_next_bday(cal, c.from), c.next) << c.from;
        EXPECT_EQ(bcal_prev_bday(cal, c.from), c.prev) << c.from;
    }
}

TEST(BcalSortUnique, SortsAndDropsRepeats)
{
    const struct {
        std::vector<int32_t> in, out;
    } cases[] = {
        {{}, {}},
        {{7}, {7}},
        {{9, 9, 5, 3, 3, -1}, {-1, 3, 5, 9}},  // never increasing: reversed
        {{4, 1, 4, 9, -2, 1, 8, 0, 4}, {-2, 0, 1, 4, 8, 9}},
        {{1, 2, 3, 3, 4}, {1, 2, 3, 4}},
        {{2, 2, 2, 2}, {2}},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> v = c.in;
        // The distinct values are moved to the front of the array and their count is returned, so
        // the vector is cut to that length before the comparison. The empty input has to give 0.
        const int32_t n = bcal_sort_unique(v.data(), static_cast<int32_t>(v.size()));
        v.resize(static_cast<size_t>(n));
        EXPECT_EQ(v, c.out);
    }
    // A long shuffled input comes out sorted and complete.
    std::vector<int32_t> big;
    // 7919 and 20011 share no factor, so any 20011 successive values of i give each remainder
    // once. The 50000 values therefore hold every number from 0 to 20010 two or three times, and
    // the largest product still fits in 32 bits.
    for (int32_t i = 0; i < 50000; ++i) big.push_back((i * 7919) % 20011);
    const int32_t n = bcal_sort_unique(big.data(), static_cast<int32_t>(big.size()));
    ASSERT_EQ(n, 20011);
    for (int32_t i = 0; i < n; ++i) ASSERT_EQ(big[static_cast<size_t>(i)], i);
}

TEST(BcalNames, NamesAndFormatPrefixes)
{
    // The prefix length counts "%tb", the name and a colon if there is one: 3 + 6 = 9 for
    // "%tbsimple" and 10 with the colon. It is 0 for a bare name as well as for an invalid one, so
    // 0 alone does not mean the name is bad. Names are limited to 10 characters, not bytes, and
    // the last row needs 20 bytes.
    const struct {
        const char* text;
        const char* name;  // null: invalid
        int prefix;        // bcal_fmt_prefix_len
    } cases[] = {
        {"simple", "simple", 0},
        {"%tbsimple", "simple", 9},
        {"%tbsimple:CCYY", "simple", 10},
        {"%tbsimple:", "simple", 10},
        {"abcdefghij", "abcdefghij", 0},
        {"abcdefghijk", nullptr, 0},
        {"%tbabcdefghijk", nullptr, 0},
        {"%tb", nullptr, 0},
        {"%tb:x", nullptr, 0},
        {"%td", nullptr, 0},
        {"%tbsi-mple", nullptr, 0},
        {"9lives", nullptr, 0},
        {"", nullptr, 0},
        {"_x", "_x", 0},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", 0},                                // 3 characters, 5 bytes
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9\xc3\xa9"
                                                                                       "\xc3\xa9\xc3\xa9\xc3\xa9"
                                                                                       "\xc3\xa9\xc3\xa9\xc3\xa9"
                                                                                       "\xc3\xa9", 0},  // 10
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char dst[BCAL_NAME_SIZE];
        const char* got = bcal_name_of(dst, c.text);
        if (c.name) {
            ASSERT_NE(got, nullptr);
            EXPECT_STREQ(got, c.name);
            EXPECT_STREQ(bcal_name_or_null(dst, c.text), c.name);
        } else {
            EXPECT_EQ(got, nullptr);
            // This form returns the word "null" instead of a null pointer, so its result can be
            // used as text without a check.
            EXPECT_STREQ(bcal_name_or_null(dst, c.text), "null");
        }
        EXPECT_EQ(bcal_fmt_prefix_len(c.text), c.prefix);
    }
}

// The same calendar however its lines end: LF, CR LF, CR, no end on the
// last line, and a line continued across each kind of end.
TEST_F(BcalTest, FilesReadUnderEveryLineEnd)
{
    // The last text also mixes in tabs, blank lines and a note. One of its continuations runs into
    // an empty line, which ends the command, and another stands at the end of the file with
    // nothing to join.
    const char* texts[] = {
        "range 01jan2010 30dec2011\ncenterdate 04jan2010\nomit dayofweek (sa su)\nomit date 25dec* and +1\n",
        "range 01jan2010 30dec2011\r\ncenterdate 04jan2010\r\nomit dayofweek (sa su)\r\nomit date 25dec* and +1\r\n",
        "range 01jan2010 30dec2011\rcenterdate 04jan2010\romit dayofweek (sa su)\romit date 25dec* and +1",
        "range 01jan2010 30dec2011\ncenterdate 04jan2010\nomit dayofweek ///\r\n (sa su)\nomit date ///\r25dec* and +1",
        ("\t range 01jan2010 30dec2011 \t\n\n* note\n\tcenterdate\t04jan2010\nomit dayofweek (sa su) ///  \n\n"
         "omit date 25dec* /// \t\nand +1 ///"),
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string path = write_temp_file("ends.ovbcal", text);
        output_capture out;
        ASSERT_EQ(bcal_load(path.c_str(), "ends", 1, 0), 0) << out.text();
        const bcal_rec* cal = stored("ends");
        ASSERT_NE(cal, nullptr);
        EXPECT_EQ(cal->n_dow, 2);
        // Two entries are the bounds and the third is 26dec2011. The other matches, 25 and 26
        // December 2010 and 25 December 2011, fall on weekends that are already omitted and are
        // not listed again.
        ASSERT_EQ(cal->omitted.n, 3);
        EXPECT_EQ(cal->omitted.v[1], 18987);  // 26dec2011, a Monday
        // One weekday holiday before this date lowers its number from the 519 of the plain weekday
        // calendar.
        EXPECT_EQ(bcal_bofd(cal, DEC30_2011), 519 - 1);
        // Without this, a later text could pass on the calendar that an earlier one left in the
        // store.
        obj_free_type(OBJ_BCAL);
        unlink(path.c_str());
    }
}

TEST_F(BcalTest, FilesThatCannotBeRead)
{
    scratch_dir dir("bcal");
    const std::string missing = dir.path() + "/missing.ovbcal";
    {
        output_capture out;
        EXPECT_EQ(bcal_load(missing.c_str(), "missing", 1, 0), 601);
        EXPECT_EQ(unbroken(out.text()), missing + " could not be opened for read\n");
    }
    // A folder is refused for what it is.
    const std::string folder = dir.path() + "/folder.ovbcal";
    // The folder has a calendar file's name, so only its kind can lead to 603 rather than the 601
    // of a missing file.
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    {
        output_capture out;
        EXPECT_EQ(bcal_load(folder.c_str(), "folder", 1, 0), 603);
        EXPECT_NE(out.text().find("folder.ovbcal is a directory"), std::string::npos) << out.text();
    }
    output_capture quiet;
    EXPECT_EQ(bcal_load(missing.c_str(), "missing", 0, 0), 601);
    EXPECT_EQ(bcal_load(folder.c_str(), "folder", 0, 0), 603);
    EXPECT_EQ(quiet.text(), "");
    // A file that cannot be read leaves no record at all, unlike a failed check in bcal_build,
    // which stores an invalid calendar.
    EXPECT_EQ(stored("missing"), nullptr);
    EXPECT_EQ(stored("folder"), nullptr);
}

// Break stops the long walks of a file and keeps nothing of it.
TEST_F(BcalTest, BreakStopsALoad)
{
    // Each line makes the load go over a range of some 9,900 years, more than 3.6 million days, by
    // a different kind of omit command.
    const char* lines[] = {
        "from . to . : omit dayofweek (mo tu) if year(2000 5000)",
        "omit date 01jul* and (-3 +3)",
        "omit dowinmonth -2 fr",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const std::string path = write_temp_file(
            "long.ovbcal", std::string("range 02jan0100 30dec9999\ncenterdate 04jan2010\n") + line + "\n");
        break_flag = 1;
        const int32_t rc = bcal_load(path.c_str(), "long", 0, 0);
        // The flag is cleared before anything else runs, or the second load would be stopped as
        // well. That load shows that the result 1 came from Break and not from a mistake in the
        // line.
        break_flag = 0;
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(stored("long"), nullptr);
        // Without Break the same file loads.
        EXPECT_EQ(bcal_load(path.c_str(), "long", 0, 0), 0);
        obj_free_type(OBJ_BCAL);
        unlink(path.c_str());
    }
}

}  // namespace
