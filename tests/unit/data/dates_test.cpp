// The calendar kernels checked against a plain day-by-day walk of the
// calendar, period round trips, clock packing, and the leap-second table
// builder fed from files of its own.
#include "data/dates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/missing.h"
#include "data/hooks.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

constexpr double MV = MV_SYS;

// Every day of the calendar, from 01jan0100 on, as a walk that only counts:
// each kernel must agree with it on every day.
TEST(DatesCalendar, EveryDayAgreesWithAWalkOfTheCalendar)
{
    static const int dim[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int32_t x = DT_DAY_MIN;
    int failures = 0;
    for (int32_t y = 100; y <= 9999 && failures < 10; ++y) {
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        int32_t doy = 1;
        for (int32_t m = 1; m <= 12; ++m) {
            const int n = dim[m - 1] + (m == 2 && leap);
            for (int32_t d = 1; d <= n; ++d, ++x, ++doy) {
                int32_t mm, dd, yy;
                const bool ok = dt_mdy_int(m, d, y) == x && dt_mdy_of(&mm, &dd, &yy, x + 0.75) == 0 && mm == m &&
                                dd == d && yy == y && dt_doy(x) == doy &&
                                (x == DT_DAY_MIN || dt_dow_int(x) == (dt_dow_int(x - 1) + 1) % 7);
                if (!ok && ++failures <= 10) ADD_FAILURE() << "day " << x << " = " << m << "/" << d << "/" << y;
            }
        }
    }
    EXPECT_EQ(x, DT_DAY_MAX + 1);
    // Weekdays follow on; these anchor them: 01jan1960 was a Friday,
    // 01jan2000 a Saturday.
    EXPECT_EQ(dt_dow(0), 5);
    EXPECT_EQ(dt_dow(dt_mdy_int(1, 1, 2000)), 6);
    EXPECT_EQ(dt_mdy_int(2, 29, 1900), DT_INVALID);
    int32_t m, d, y;
    EXPECT_EQ(dt_mdy_of(&m, &d, &y, DT_DAY_MAX + 1), 1);
    EXPECT_EQ(m, DT_INVALID);
    EXPECT_EQ(dt_mdy_of(&m, &d, &y, DT_DAY_MIN - 1), 1);
    EXPECT_EQ(dt_mdy_of(&m, &d, &y, 3e9), 1);
    EXPECT_EQ(dt_mdy_of(&m, &d, &y, MV), 1);
    // One day past the calendar still has a weekday.
    EXPECT_EQ(dt_dow_int(DT_DAY_MAX + 1), (dt_dow_int(DT_DAY_MAX) + 1) % 7);
    EXPECT_EQ(dt_dow_int(DT_DAY_MAX + 2), DT_INVALID);
}

// A period's first day is in the period, and the day before it in the one
// before, across the whole calendar and on both sides of 1960.
TEST(DatesPeriods, FirstDaysRoundTrip)
{
    struct unit {
        const char* name;
        double (*first)(double);
        double (*of)(double);
        int per_year;
    };
    const unit units[] = {{"week", dt_dofw, dt_wofd, 52},
                          {"month", dt_dofm, dt_mofd, 12},
                          {"quarter", dt_dofq, dt_qofd, 4},
                          {"halfyear", dt_dofh, dt_hofd, 2}};
    for (const unit& u : units) {
        const int64_t lo = int64_t{100 - 1960} * u.per_year, hi = int64_t{9999 - 1960 + 1} * u.per_year - 1;
        int failures = 0;
        for (int64_t p = lo; p <= hi && failures < 5; ++p) {
            const double d = u.first(static_cast<double>(p));
            const bool ok = d != MV && u.of(d) == p && (p == lo || u.of(d - 1) == p - 1) && u.first(p + 0.5) == d;
            if (!ok && ++failures) ADD_FAILURE() << u.name << " " << p;
        }
        EXPECT_EQ(u.first(static_cast<double>(lo - 1)), MV) << u.name;
        EXPECT_EQ(u.first(static_cast<double>(hi + 1)), MV) << u.name;
        EXPECT_EQ(u.first(MV), MV) << u.name;
        EXPECT_EQ(u.of(DT_DAY_MAX + 1), MV) << u.name;
    }
    // The 52nd week takes the year's last days.
    EXPECT_EQ(dt_wofd(365), 51);
    EXPECT_EQ(dt_wofd_int(365), 51);
    EXPECT_EQ(dt_wofd(357), 51);
    EXPECT_EQ(dt_wofd(356), 50);
    EXPECT_EQ(dt_week(365), 52);
}

TEST(DatesClock, SplitTakesMillisecondsApartOnBothSidesOf1960)
{
    struct row {
        double x;
        dt_clock_parts want;
    };
    const row rows[] = {
        {0, {0, 0, 0, 0, 0}},
        {-1, {-1, 23, 59, 59, 999}},
        {-1.5, {-1, 23, 59, 59, 998}},
        {86399999.9, {0, 23, 59, 59, 999}},
        {1584281107500, {18336, 14, 5, 7, 500}},
        {double(DT_DAY_MIN) * 86400000, {DT_DAY_MIN, 0, 0, 0, 0}},
    };
    for (const row& r : rows) {
        dt_clock_parts p{};
        ASSERT_EQ(dt_clock_split(&p, 'c', r.x), 0) << r.x;
        EXPECT_EQ(std::memcmp(&p, &r.want, sizeof p), 0)
            << r.x << ": " << p.day << " " << p.hour << ":" << p.minute << ":" << p.second << "." << p.ms;
    }
    dt_clock_parts p{};
    EXPECT_EQ(dt_clock_split(&p, 'c', double(DT_DAY_MIN) * 86400000 - 1), 1);
    EXPECT_EQ(dt_clock_split(&p, 'c', (double(DT_DAY_MAX) + 1) * 86400000), 1);
    EXPECT_EQ(dt_clock_split(&p, 'c', MV), 1);
}

// The leap-second tables come from whatever file the ado-path gives; the
// fixture points the lookup at a file of the test's own.
class DatesLeap : public ::testing::Test {
protected:
    static inline std::string file;
    static int find(const char* name, const char* ext, char* out)
    {
        if (file.empty() || std::strcmp(name, "leapseconds") != 0 || std::strcmp(ext, "maint") != 0) return 0;
        std::strcpy(out, file.c_str());
        return 1;
    }
    void SetUp() override
    {
        saved_ = ds_upcalls.find_ado;
        ds_upcalls.find_ado = find;
        file.clear();
        dt_leap_forget();
    }
    void TearDown() override
    {
        ds_upcalls.find_ado = saved_;
        dt_leap_forget();
    }
    void use(const std::string& text) { file = write_temp_file("leapseconds.maint", text); }

private:
    int (*saved_)(const char*, const char*, char*) = nullptr;
};

// 31dec1998 is day 14244; its leap second is %tc second (14244 + 1) x 86400
// and, after the three leap days listed before it, %tC second one past
// that per earlier leap second.
TEST_F(DatesLeap, MissingFileFailsEveryTimeUntilTheFileIsThere)
{
    output_capture out;
    EXPECT_EQ(dt_Cofc(0), MV);
    EXPECT_EQ(dt_cofC(0), MV);
    EXPECT_FALSE(dt_is_leap_day(14244));
    dt_clock_parts p;
    EXPECT_EQ(dt_clock_split(&p, 'C', 0), 1);
    EXPECT_EQ(dt_cdhms_leap(0, 0, 0, 0), MV);
    EXPECT_EQ(dt_clock_split(&p, 'c', 0), 0);  // %tc needs no table
    const std::string once = "system file leapseconds.maint not found\n";
    std::string want;
    for (int i = 0; i < 5; ++i) want += once;
    EXPECT_EQ(out.text(), want);

    use("30jun1972\n31dec1998\n");
    out.clear();
    EXPECT_EQ(dt_Cofc(0), 0);
    EXPECT_TRUE(dt_is_leap_day(14244));
    EXPECT_EQ(out.text(), "");
}

TEST_F(DatesLeap, FileFoundButNotOpenedFails)
{
    file = temp_path("no_such_dir/leapseconds.maint");
    output_capture out;
    EXPECT_EQ(dt_leap_load(), 1);
    EXPECT_EQ(dt_Cofc(0), MV);
    EXPECT_EQ(out.text(), "system file leapseconds.maint could not be opened\n"
                          "system file leapseconds.maint could not be opened\n");
}

TEST_F(DatesLeap, FileWithCommentsTabsAndBadTokens)
{
    const std::string long_line = "31dec1978 " + std::string(200, 'x') + " 31dec1979\n";
    use("* leap days, one a line\n"
        "   * an indented comment 1jan1961\n"
        "\t30jun1972\t31dec1972\n"
        "31feb1973 notadate\r\n"
        "31dec1973\n"
        "\n" +
        long_line + "31dec1998");
    output_capture out;
    ASSERT_EQ(dt_leap_load(), 0);
    EXPECT_EQ(out.text(), "invalid token in system file leapseconds.maint\n"
                          "invalid token in system file leapseconds.maint\n"
                          "invalid token in system file leapseconds.maint\n");
    // Listed: 30jun1972, 31dec1972, 31dec1973, 31dec1978 (the cut line's
    // first date) and 31dec1998; 31dec1979 was on the cut-off part.
    const int32_t listed[] = {dt_mdy_int(6, 30, 1972), dt_mdy_int(12, 31, 1972), dt_mdy_int(12, 31, 1973),
                              dt_mdy_int(12, 31, 1978), dt_mdy_int(12, 31, 1998)};
    for (int32_t d : listed) EXPECT_TRUE(dt_is_leap_day(d)) << d;
    EXPECT_FALSE(dt_is_leap_day(dt_mdy_int(12, 31, 1979)));
    EXPECT_FALSE(dt_is_leap_day(dt_mdy_int(1, 1, 1961)));
    EXPECT_FALSE(dt_is_leap_day(2936530));  // the list's end is no leap day

    const double d98 = dt_mdy_int(12, 31, 1998);
    const double leap_tc = (d98 + 1) * 86400000;  // 01jan1999 00:00:00 in %tc
    EXPECT_EQ(dt_Cofc(leap_tc - 1), leap_tc - 1 + 4000);
    EXPECT_EQ(dt_Cofc(leap_tc), leap_tc + 5000);
    EXPECT_EQ(dt_cofC(leap_tc + 4000), leap_tc);       // the leap second itself
    EXPECT_EQ(dt_cofC(leap_tc + 5000), leap_tc);
    EXPECT_EQ(dt_cofC(leap_tc + 3999), leap_tc - 1);
    dt_clock_parts p{};
    ASSERT_EQ(dt_clock_split(&p, 'C', leap_tc + 4250), 0);
    EXPECT_EQ(p.day, d98);
    EXPECT_EQ(p.hour, 23);
    EXPECT_EQ(p.minute, 59);
    EXPECT_EQ(p.second, 60);
    EXPECT_EQ(p.ms, 250);
    ASSERT_EQ(dt_clock_split(&p, 'C', leap_tc + 5000), 0);
    EXPECT_EQ(p.day, d98 + 1);
    EXPECT_EQ(p.second, 0);
    EXPECT_EQ(dt_cdhms_leap(d98, 23, 59, 60.25), leap_tc + 4250);
    EXPECT_EQ(dt_cdhms_leap(d98 - 1, 23, 59, 60), MV);
}

TEST_F(DatesLeap, MoreThanTwoHundredDaysAreCutWithAMessageEach)
{
    std::string text;
    for (int y = 1800; y < 2002; ++y) text += "31dec" + std::to_string(y) + "\n";
    use(text);
    output_capture out;
    ASSERT_EQ(dt_leap_load(), 0);
    EXPECT_EQ(out.text(), "system file leapseconds.maint too long\nsystem file leapseconds.maint too long\n");
    EXPECT_FALSE(dt_is_leap_day(dt_mdy_int(12, 31, 2000)));
    EXPECT_TRUE(dt_is_leap_day(dt_mdy_int(12, 31, 1999)));
}

TEST_F(DatesLeap, PackRefusesWhatNoClockShows)
{
    use("31dec1998\n");
    const int32_t d98 = dt_mdy_int(12, 31, 1998);
    const double leap_tc = (d98 + 1.0) * 86400000;
    struct row {
        char kind;
        int32_t y, mo, d, h, mi, s, ms;
        double want;
    };
    const row rows[] = {
        {'d', 2010, 3, 15, 99, 99, 99, 0, 18336},  // a date ignores the time
        {'c', 2010, 3, 15, 14, 5, 7, 500, 1584281107500},
        {'c', 2010, 2, 29, 0, 0, 0, 0, MV},
        {'c', 2010, 3, 15, 24, 0, 0, 0, MV},
        {'c', 2010, 3, 15, 0, 60, 0, 0, MV},
        {'c', 2010, 3, 15, 0, 0, 60, 0, MV},
        {'c', 1998, 12, 31, 23, 59, 60, 0, MV},
        {'C', 1998, 12, 31, 23, 59, 60, 0, leap_tc},
        {'C', 1998, 12, 31, 23, 59, 59, 0, leap_tc - 1000},
        {'C', 1999, 1, 1, 0, 0, 0, 0, leap_tc + 1000},
        {'C', 1998, 12, 30, 23, 59, 60, 0, MV},
        {'C', 1998, 12, 31, 22, 59, 60, 0, MV},
    };
    for (const row& r : rows) {
        EXPECT_EQ(dt_pack(r.kind, r.y, r.mo, r.d, r.h, r.mi, r.s, r.ms), r.want)
            << r.kind << " " << r.y << "-" << r.mo << "-" << r.d << " " << r.h << ":" << r.mi << ":" << r.s;
    }
}

}  // namespace
