// Calendar dates, periods, clock values and the leap-second tables. The
// text parsers are in dates_parse.cpp.
#include "data/dates.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "core/file_door.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/hooks.h"

namespace {

constexpr int LEAP_MAX = 200;                // days the file may list
constexpr int32_t LEAP_SENTINEL = 2936530;   // ends the list of days

// The leap-second state: the days read from the file and, for each, the
// %tc second at which the day after it begins and the %tC second of the
// leap second itself. Unused entries hold . .
struct leap_state {
    // One slot more than LEAP_MAX, so a full list of 200 days still leaves index 200 for the
    // sentinel.
    int32_t dt_leap_days[LEAP_MAX + 1];
    double dt_leap_tc[LEAP_MAX + 1];
    double dt_leap_tC[LEAP_MAX + 1];
    int n = 0;
    // Set one after another by dt_leap_load as each table is finished. A failed load leaves them
    // as they were, so leap_ready tries the file again on the next call.
    bool days_built = false, tc_built = false, tC_built = false;
};
leap_state leap;

// The negated comparison matters: NaN compares false with everything, so it counts as missing
// here, which x >= MV_SYS would not give.
inline bool is_missing(double x) { return !(x < MV_SYS); }

// floor(x) as a 32-bit integer; false for NaN and for values outside the
// 32-bit range (missing values included).
inline bool floor_i32(double x, int32_t* out)
{
    const double f = std::floor(x);
    // Tested before the cast, because converting an out-of-range double to an integer is
    // undefined. NaN fails both comparisons and is turned away too.
    if (!(f >= -2147483648.0 && f <= 2147483647.0)) return false;
    *out = static_cast<int32_t>(f);
    return true;
}

// Division and remainder rounding toward minus infinity.
inline int64_t floor_div(int64_t a, int64_t b)
{
    int64_t q = a / b;
    // C++ division truncates toward zero, so an inexact quotient of operands with different signs
    // is one too high. For -1 and 12, q goes from 0 to -1, and floor_mod then gives 11 rather than
    // -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
inline int64_t floor_mod(int64_t a, int64_t b) { return a - floor_div(a, b) * b; }

inline bool leap_year(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Day number of a date that is known to be valid.
inline int32_t day_of(int32_t month, int32_t dom, int32_t year)
{
    // The truncated (month - 14) / 12 is -1 for January and February and 0 otherwise, so those two
    // months count with the year before and a leap day falls at the end of the counted year. For
    // 01jan1960, c is 1959 and the sum below is 1 + 2468724 + 336 - 51 - 2469010 = 0.
    const int64_t c = year + (month - 14) / 12;
    const int64_t d = dom + (1461 * c + 7012800) / 4 + (367 * ((month - 14) % 12) + 4404) / 12 -
                      3 * ((c + 4900) / 100) / 4 - 2469010;
    return static_cast<int32_t>(d);
}

// Month, day and year of a day number inside the calendar.
inline void split_day(int32_t x, int32_t* month, int32_t* dom, int32_t* year)
{
    // Inverse of day_of. The added constants keep the dividends positive for every day in the
    // calendar, so truncation acts as floor. b counts centuries, d the years within one (starting
    // in March) and e the months, from 1 for March to 12 for February. Day 0 gives b = 68, d = 59,
    // e = 11, hence 1 January 1960.
    const int64_t b = (4 * int64_t{x} + 10022016) / 146097;
    int64_t c = x + 2505504 - (146097 * b + 3) / 4;
    const int64_t d = (4000 * c + 4000) / 1461001;
    c = c - 1461 * d / 4 + 31;
    const int64_t e = 80 * c / 2447;
    *dom = static_cast<int32_t>(c - 2447 * e / 80);
    // f is 1 for January and February only, which moves them back from the end of the March-based
    // year into the next calendar year.
    const int64_t f = e / 11;
    *month = static_cast<int32_t>(e + 2 - 12 * f);
    *year = static_cast<int32_t>(d + 100 * b + f - 4900);
}

inline bool in_calendar(int64_t x) { return x >= DT_DAY_MIN && x <= DT_DAY_MAX; }

// Month, day and year of x (floored): false when x is not a date.
inline bool parts_of(double x, int32_t* month, int32_t* dom, int32_t* year)
{
    int32_t d;
    // Flooring puts 0.75 on day 0 and -0.5 on day -1. The outputs are left unwritten on failure,
    // so callers must test the result first.
    if (!floor_i32(x, &d) || !in_calendar(d)) return false;
    split_day(d, month, dom, year);
    return true;
}

// Counts the entries of a leap table at or below (or below) a second.
inline int leap_count(const double* table, double second, bool inclusive)
{
    int k = 0;
    for (int i = 0; i < leap.n; ++i) {
        // dt_Cofc counts inclusively, since the second that opens the next day already lies behind
        // the leap second. dt_cofC counts strictly, so a leap second is not yet deducted from
        // itself.
        if (inclusive ? table[i] <= second : table[i] < second) ++k;
    }
    return k;
}

// The tables are there, or are read now.
inline bool leap_ready() { return (leap.days_built && leap.tc_built && leap.tC_built) || dt_leap_load() == 0; }

bool leap_listed(int32_t day)
{
    // Stops at n, so the sentinel stored at index n cannot match.
    for (int i = 0; i < leap.n; ++i) {
        if (leap.dt_leap_days[i] == day) return true;
    }
    return false;
}

// A whole split of a %tc value; false outside the calendar.
bool split_c(dt_clock_parts* p, double x)
{
    if (is_missing(x) || std::isnan(x)) return false;
    // Each unit is floored from the finer one, and each part below is what the coarser unit leaves
    // over, so parts stay non-negative before 1960. For x = -1 all four floors are -1, which gives
    // day -1, 23:59:59 and 999 ms.
    const double a = std::floor(x / 1000);
    const double minutes = std::floor(a / 60);
    const double hours = std::floor(minutes / 60);
    const double day = std::floor(hours / 24);
    if (!(day >= DT_DAY_MIN && day <= DT_DAY_MAX)) return false;
    p->day = static_cast<int32_t>(day);
    p->hour = static_cast<int32_t>(hours - day * 24);
    p->minute = static_cast<int32_t>(minutes - hours * 60);
    p->second = static_cast<int32_t>(a - minutes * 60);
    p->ms = static_cast<int32_t>(x - a * 1000);
    return true;
}

void leap_error(const char* text)
{
    out_level_scope level(OUT_ERROR);
    out_error(text);
}

// Reads the leap days from an open file into the list.
void leap_read(int fd)
{
    char buf[4096];
    char line[120];
    // len and cut outlive each read, so a line that straddles two buffers is joined before it is
    // parsed.
    int len = 0;
    bool cut = false;
    auto take_line = [&] {
        // The read loop stores at most 119 characters, which leaves room for this terminator.
        line[len] = 0;
        for (int i = 0; i < len; ++i) {
            if (line[i] == '\t') line[i] = ' ';
        }
        const char* p = line;
        while (*p == ' ') ++p;
        // An asterisk as the first nonblank character makes the whole line a comment; later in a
        // line it is just part of a token.
        if (*p == '*') return;
        while (*p) {
            while (*p == ' ') ++p;
            if (!*p) break;
            const char* q = p;
            while (*q && *q != ' ') ++q;
            const std::string token(p, static_cast<size_t>(q - p));
            p = q;
            // A token holds no blanks, as in 30jun1972, which gives day 4564. With no top year,
            // the reading of a two-digit year depends on set_version, so the file should spell out
            // four digits.
            const double d = dt_date_parse(token.c_str(), "dmy", 0);
            if (is_missing(d)) {
                // A bad token costs only itself: the rest of the line is still read and the load
                // still succeeds.
                leap_error("invalid token in system file leapseconds.maint\n");
                continue;
            }
            if (leap.n >= LEAP_MAX) {
                leap_error("system file leapseconds.maint too long\n");
                continue;
            }
            leap.dt_leap_days[leap.n++] = static_cast<int32_t>(d);
        }
    };
    for (;;) {
        const ssize_t got = read(fd, buf, sizeof buf);
        // A signal can interrupt read before any data arrives; that is neither an error nor the
        // end of the file.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            const char c = buf[i];
            // Either character ends a line. The empty line this makes between the two of a CR LF
            // pair is dropped by the length test.
            if (c == '\n' || c == '\r') {
                if (len > 0 || cut) take_line();
                len = 0;
                cut = false;
            } else if (len < static_cast<int>(sizeof line) - 1) {
                line[len++] = c;
            } else {
                cut = true;  // the rest of an overlong line is skipped
            }
        }
    }
    // Handles a last line that has no line end.
    if (len > 0) take_line();
}

}  // namespace

// ---- Calendar dates ----------------------------------------------------------------

bool dt_valid_mdy(int32_t month, int32_t day, int32_t year)
{
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 100 || year > 9999) return false;
    // The century rule shows here: February has 28 days in 1900 but 29 in 2000.
    if (month == 2) return day <= (leap_year(year) ? 29 : 28);
    if (month == 4 || month == 6 || month == 9 || month == 11) return day <= 30;
    return true;
}

int32_t dt_mdy_int(int32_t month, int32_t day, int32_t year)
{
    // day_of does no checking and would carry 31 April over to 1 May, so validity has to be
    // settled first.
    if (!dt_valid_mdy(month, day, year)) return DT_INVALID;
    return day_of(month, day, year);
}

double dt_mdy(double month, double day, double year)
{
    int32_t m, d, y;
    if (!floor_i32(month, &m) || !floor_i32(day, &d) || !floor_i32(year, &y)) return MV_SYS;
    const int32_t r = dt_mdy_int(m, d, y);
    return r == DT_INVALID ? MV_SYS : r;
}

int dt_mdy_of(int32_t* month, int32_t* day, int32_t* year, double x)
{
    if (!parts_of(x, month, day, year) || !dt_valid_mdy(*month, *day, *year)) {
        *month = *day = *year = DT_INVALID;
        return 1;
    }
    return 0;
}

int32_t dt_date_part(int which, double x)
{
    int32_t m, d, y;
    if (dt_mdy_of(&m, &d, &y, x)) return DT_INVALID;
    return which == 1 ? m : which == 2 ? d : y;
}

int32_t dt_dow_int(int32_t x)
{
    if (x < DT_DAY_MIN || x > DT_DAY_MAX + 1) return DT_INVALID;
    // Sunday is 0. Day 0 was a Friday and gives 5; the floored remainder keeps earlier days in
    // range, so day -6 gives 6, a Saturday.
    return static_cast<int32_t>(floor_mod(int64_t{x} + 5, 7));
}

int32_t dt_dow(double x)
{
    int32_t d;
    if (!floor_i32(x, &d)) return DT_INVALID;
    return dt_dow_int(d);
}

double dt_doy(double x)
{
    int32_t m, d, y;
    if (dt_mdy_of(&m, &d, &y, x)) return MV_SYS;
    return std::floor(x) - day_of(1, 1, y) + 1;
}

double dt_week(double x)
{
    int32_t m, d, y;
    if (dt_mdy_of(&m, &d, &y, x)) return MV_SYS;
    const double w = std::floor((std::floor(x) - day_of(1, 1, y)) / 7);
    // Weeks are seven-day blocks counted from 1 January, and week 52 takes in the leftover days.
    // 31 December is at least 364 days in, block 52, and is capped at 51 before the 1 is added.
    return (w < 51 ? w : 51) + 1;
}

double dt_quarter(double x)
{
    int32_t m, d, y;
    if (dt_mdy_of(&m, &d, &y, x)) return MV_SYS;
    return (m - 1) / 3 + 1;
}

double dt_halfyear(double x)
{
    int32_t m, d, y;
    if (dt_mdy_of(&m, &d, &y, x)) return MV_SYS;
    return m > 6 ? 2 : 1;
}

// ---- Periods -----------------------------------------------------------------------

int32_t dt_wofd_int(int32_t x)
{
    if (!in_calendar(x)) return DT_INVALID;
    int32_t m, d, y;
    split_day(x, &m, &d, &y);
    const int32_t w = (x - day_of(1, 1, y)) / 7;
    // Same capped weeks as dt_week, but numbered from 0 across years: 31dec1959 gives -52 + 51 =
    // -1.
    return (y - 1960) * 52 + (w < 51 ? w : 51);
}

double dt_wofd(double x)
{
    int32_t d;
    if (!floor_i32(x, &d)) return MV_SYS;
    const int32_t r = dt_wofd_int(d);
    return r == DT_INVALID ? MV_SYS : r;
}

double dt_mofd(double x)
{
    int32_t m, d, y;
    if (dt_mdy_of(&m, &d, &y, x)) return MV_SYS;
    return (y - 1960) * 12 + m - 1;
}

double dt_qofd(double x)
{
    int32_t m, d, y;
    if (dt_mdy_of(&m, &d, &y, x)) return MV_SYS;
    return (y - 1960) * 4 + (m - 1) / 3;
}

double dt_hofd(double x)
{
    int32_t m, d, y;
    if (dt_mdy_of(&m, &d, &y, x)) return MV_SYS;
    return (y - 1960) * 2 + (m > 6 ? 1 : 0);
}

namespace {
// The first day of period p of a unit with per periods a year:
// day_in_year(year, k) is the first day of the year's period k (from 0).
template <typename F>
double first_day(double p, int per, F day_in_year)
{
    int32_t n;
    if (!floor_i32(p, &n)) return MV_SYS;
    // Floored division keeps periods before 1960 in the right year: month -1 gives year 1959 and k
    // = 11, that is 01dec1959.
    const int64_t y = 1960 + floor_div(n, per);
    if (y < 100 || y > 9999) return MV_SYS;
    return day_in_year(static_cast<int32_t>(y), static_cast<int32_t>(floor_mod(n, per)));
}
}  // namespace

double dt_dofw(double p)
{
    return first_day(p, 52, [](int32_t y, int32_t k) { return double(day_of(1, 1, y) + 7 * k); });
}

double dt_dofm(double p)
{
    return first_day(p, 12, [](int32_t y, int32_t k) { return double(day_of(k + 1, 1, y)); });
}

double dt_dofq(double p)
{
    return first_day(p, 4, [](int32_t y, int32_t k) { return double(day_of(3 * k + 1, 1, y)); });
}

double dt_dofh(double p)
{
    return first_day(p, 2, [](int32_t y, int32_t k) { return double(day_of(k ? 7 : 1, 1, y)); });
}

double dt_yperiod(char kind, double year, double n)
{
    const int k = kind == 'w' ? 52 : kind == 'm' ? 12 : kind == 'q' ? 4 : 2;
    // The lowest year here is 1000, not 100 as in the other period routines. The negated test also
    // rejects NaN.
    if (!(year >= 1000 && year <= 9999 && n >= 1 && n <= k)) return MV_SYS;
    return (year - 1960) * k + n - 1;
}

// ---- Clock values ------------------------------------------------------------------

double dt_dhms(double day, double h, double m, double s)
{
    if (!(day >= DT_DAY_MIN && day <= DT_DAY_MAX && h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60))
        return MV_SYS;
    // Day, hour and minute lose their fractions, while the seconds keep whole milliseconds. Day 1,
    // 2:03:04.5 gives 1563 minutes * 60000 + 4500 = 93784500.
    return ((std::floor(day) * 24 + std::floor(h)) * 60 + std::floor(m)) * 60000 + std::floor(s * 1000);
}

double dt_cdhms_leap(double day, double h, double m, double s)
{
    if (!(day >= DT_DAY_MIN && day <= DT_DAY_MAX && h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 61))
        return MV_SYS;
    const double fd = std::floor(day), fh = std::floor(h), fm = std::floor(m);
    double fs = std::floor(s);
    // The tiny term makes up for binary rounding of the fraction. For s = 4.1, s - fs is just
    // under 0.1 and would floor to 99 ms; adding 4 * 2^-52 lifts it over, giving 100.
    const double ms = std::floor((s - fs + fs * 0x1p-52) * 1000);
    double extra = 0;
    if (fs == 60) {
        if (fh != 23 || fm != 59 || !dt_is_leap_day(fd)) return MV_SYS;
        // A leap second is converted as 23:59:59 and then moved on by 1000 ms, because dt_Cofc has
        // no %tc input that yields the leap second itself.
        fs = 59;
        extra = 1000;
    }
    const double tc = (((fd * 24 + fh) * 60 + fm) * 60 + fs) * 1000 + ms;
    const double r = dt_Cofc(tc);
    return is_missing(r) ? MV_SYS : r + extra;
}

int dt_clock_split(dt_clock_parts* parts, char kind, double x)
{
    if (is_missing(x) || std::isnan(x)) return 1;
    if (kind != 'C') return split_c(parts, x) ? 0 : 1;
    if (!leap_ready()) return 1;
    const double a = std::floor(x / 1000);
    const double c = dt_cofC(x);
    for (int i = 0; i < leap.n; ++i) {
        if (leap.dt_leap_tC[i] == a) {
            // dt_cofC puts a leap second on 00:00:00 of the next day. Going back 1000 ms gives
            // 23:59:59 of the right day with its milliseconds intact, and the second is then
            // overwritten with 60.
            if (!split_c(parts, c - 1000)) return 1;
            parts->second = 60;
            return 0;
        }
    }
    return split_c(parts, c) ? 0 : 1;
}

double dt_clock_hh(char kind, double x)
{
    dt_clock_parts p;
    return dt_clock_split(&p, kind, x) ? MV_SYS : p.hour;
}

double dt_clock_mm(char kind, double x)
{
    dt_clock_parts p;
    return dt_clock_split(&p, kind, x) ? MV_SYS : p.minute;
}

double dt_clock_ss(char kind, double x)
{
    dt_clock_parts p;
    return dt_clock_split(&p, kind, x) ? MV_SYS : p.second + p.ms / 1000.0;
}

double dt_dofc(char kind, double x)
{
    dt_clock_parts p;
    return dt_clock_split(&p, kind, x) ? MV_SYS : p.day;
}

double dt_cofd(char kind, double x)
{
    if (!(x >= DT_DAY_MIN && x <= DT_DAY_MAX)) return MV_SYS;
    // x is not floored, so a fraction of a day becomes a time of day: 0.5 gives 43200000.
    const double c = x * 86400000.0;
    return kind == 'C' ? dt_Cofc(c) : c;
}

double dt_Cofc(double x)
{
    if (is_missing(x) || std::isnan(x) || !leap_ready()) return MV_SYS;
    // If the first table entry is second T, T - 1 stays put while T becomes T + 1, which leaves
    // %tC second T free for the leap second.
    return std::floor(x) + 1000.0 * leap_count(leap.dt_leap_tc, std::floor(x / 1000), true);
}

double dt_cofC(double x)
{
    if (is_missing(x) || std::isnan(x) || !leap_ready()) return MV_SYS;
    // The leap second and the second after it both map to the same %tc second, so this conversion
    // loses the difference; dt_clock_split restores it from the table.
    return std::floor(x) - 1000.0 * leap_count(leap.dt_leap_tC, std::floor(x / 1000), false);
}

// Plain scaling of a duration: leap seconds play no part and fractions are kept.
double dt_hours(double x) { return is_missing(x) ? MV_SYS : x / 3600000; }
double dt_minutes(double x) { return is_missing(x) ? MV_SYS : x / 60000; }
double dt_seconds(double x) { return is_missing(x) ? MV_SYS : x / 1000; }
double dt_msofhours(double x) { return is_missing(x) ? MV_SYS : x * 3600000; }
double dt_msofminutes(double x) { return is_missing(x) ? MV_SYS : x * 60000; }
double dt_msofseconds(double x) { return is_missing(x) ? MV_SYS : x * 1000; }

double dt_pack(char kind, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
               int32_t ms)
{
    const int32_t date = dt_mdy_int(month, day, year);
    if (date == DT_INVALID) return MV_SYS;
    // A plain day returns before the clock checks, so the time parts have no effect on it.
    if (kind == 'd') return date;
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second > 60) return MV_SYS;
    double extra = 0;
    if (second == 60) {
        if (kind != 'C' || hour != 23 || minute != 59 || !dt_is_leap_day(date)) return MV_SYS;
        second = 59;
        extra = 1000;
    }
    // The day is made a double before multiplying, since milliseconds since 1960 soon exceed 32
    // bits.
    const double tc = ms + (((double(date) * 24 + hour) * 60 + minute) * 60 + second) * 1000;
    if (kind != 'C') return tc;
    const double r = dt_Cofc(tc);
    return is_missing(r) ? MV_SYS : r + extra;
}

bool dt_is_leap_day(double x)
{
    // Checked before leap_ready, so a day before 1960, a missing value or NaN gets its answer
    // without touching the file.
    if (!(x >= 0 && x <= LEAP_SENTINEL)) return false;
    if (!leap_ready()) return false;
    return leap_listed(static_cast<int32_t>(x));
}

// ---- The leap-second file --------------------------------------------------------------

int dt_leap_load()
{
    char path[PATH_MAX_ORVEL];
    if (!ds_upcalls.find_ado || !ds_upcalls.find_ado("leapseconds", "maint", path)) {
        leap_error("system file leapseconds.maint not found\n");
        leap.n = 0;
        return 1;
    }
    const int fd = file_open_local(path, FO_READ | FO_QUIET);
    if (fd < 0) {
        leap_error("system file leapseconds.maint could not be opened\n");
        leap.n = 0;
        return 1;
    }
    // leap_read appends at n, so a reload must start from zero.
    leap.n = 0;
    leap_read(fd);
    file_close(fd);
    // The list ends with the sentinel and the tables with . entries; the
    // sentinel only ends the list and is no leap day of its own.
    for (int i = leap.n; i <= LEAP_MAX; ++i) {
        leap.dt_leap_days[i] = i == leap.n ? LEAP_SENTINEL : 0;
        leap.dt_leap_tc[i] = leap.dt_leap_tC[i] = MV_SYS;
    }
    leap.days_built = true;
    // The leap second follows 23:59:59 of the listed day, so the entry is the start of the next
    // day: day 4564 gives 4565 * 86400 = 394416000.
    for (int i = 0; i < leap.n; ++i) leap.dt_leap_tc[i] = (double(leap.dt_leap_days[i]) + 1) * 86400;
    leap.tc_built = true;
    // Adding i accounts for the leap seconds before this one, which holds only if the file lists
    // its days in ascending order without repeats. With 30jun1972 and 31dec1972 as the first two,
    // the entries are 394416000 and 410313600 + 1.
    for (int i = 0; i < leap.n; ++i) leap.dt_leap_tC[i] = leap.dt_leap_tc[i] + i;
    leap.tC_built = true;
    return 0;
}

void dt_leap_forget() { leap = leap_state{}; }
