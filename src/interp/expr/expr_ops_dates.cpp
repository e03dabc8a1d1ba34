// The evaluator's date and time functions: mdy(), dow(), dofm(), clock(),
// Clock(), date(), weekly() and the rest, bound to the calendar kernels of
// the dataset layer (data/dates.h) and to the business calendars
// (data/bcal.h).

#include <cstring>

#include "core/missing.h"
#include "data/bcal.h"
#include "data/dates.h"
#include "data/strl.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/expr_funcrows.h"
#include "interp/expr/expr_ops_kernels.h"

namespace {

// The text of a string argument cut to the 2047 bytes a parser reads.
constexpr int64_t TEXT_MAX = 2047;
// Holds its own NUL-terminated copy of a string operand, because the parsers and calendar lookups
// take plain C strings. The buffer is one byte longer than the longest text, so the closing NUL
// fits even after a cut. A reader that stops at the first NUL also stops at one inside the
// operand.
struct arg_text {
    char text[TEXT_MAX + 1];
    explicit arg_text(const strl_gso* v)
    {
        int64_t n;
        const char* p = strl_gso_text(v, &n);
        // The cut must come before the copy: 3000 bytes become 2047 and the NUL goes to
        // text[2047], the last slot, while a 5-byte text ends at text[5].
        if (n > TEXT_MAX) n = TEXT_MAX;
        std::memcpy(text, p, static_cast<size_t>(n));
        text[n] = 0;
    }
};

// Turns the integer kernels' failure mark into the missing value. Without this step DT_INVALID
// would reach the number stack as an ordinary number.
inline double of_int(int32_t v) { return v == DT_INVALID ? MV_SYS : v; }

// The top year as the parsers take it: 0 for none (a missing value), -1
// for one outside 1000 to 9999 (the parse then gives .).
inline int top_year_of(double t)
{
    // Missing is tested before the range so that it means "no top year given" and the parse still
    // runs, instead of being refused as out of range.
    if (mv_is_missing(t)) return 0;
    // The range is tested on the uncut value and the fraction dropped afterwards: 2050.7 gives
    // 2050, but 9999.5 gives -1.
    return t >= 1000 && t <= 9999 ? static_cast<int>(t) : -1;
}

// ---- Numeric functions: the first argument on top, the result in place of
// the deepest one.

template <int32_t (*F)(double)>
int32_t unary_int(expr_machine* m)
{
    // One argument in and one result out, so the stack pointer stays where it is.
    m->num[-1] = of_int(F(m->num[-1]));
    return 0;
}

// One kernel serves three functions; the table passes 1 for month, 2 for day and 3 for year.
template <int Which>
int32_t date_part(expr_machine* m)
{
    m->num[-1] = of_int(dt_date_part(Which, m->num[-1]));
    return 0;
}

// Kind tells the kernel which of the two clocks the value belongs to, 'c' or 'C'. These kernels
// return a double, so the result is stored as it comes, without of_int.
template <char Kind, double (*F)(char, double)>
int32_t clock_part(expr_machine* m)
{
    m->num[-1] = F(Kind, m->num[-1]);
    return 0;
}

// For ym(2020, 3) the year 2020 is at num[-1] and the month 3 at num[-2]. The result overwrites
// the month, and dropping one slot leaves it on top.
template <char Kind>
int32_t year_period(expr_machine* m)
{
    m->num[-2] = dt_yperiod(Kind, m->num[-1], m->num[-2]);
    --m->num;
    return 0;
}

int32_t mdy(expr_machine* m)
{
    // For mdy(3, 15, 2020) the call is dt_mdy(3, 15, 2020), read from the top down. The result
    // takes the year's slot, so two slots are dropped.
    m->num[-3] = dt_mdy(m->num[-1], m->num[-2], m->num[-3]);
    m->num -= 2;
    return 0;
}

int32_t dofy(expr_machine* m)
{
    // The first day of a year is its January 1, so dofy(2020) is dt_mdy(1, 1, 2020).
    m->num[-1] = dt_mdy(1, 1, m->num[-1]);
    return 0;
}

// A day is already a day, so a number passes through unchanged, fraction included. Any missing
// code becomes the plain missing value.
double dofd(double d) { return mv_is_missing(d) ? MV_SYS : d; }

using dhms_fn = double (*)(double, double, double, double);

// mdyhms(M, D, Y, h, m, s) and Cmdyhms().
template <dhms_fn F>
int32_t mdyhms(expr_machine* m)
{
    double* a = m->num;
    // The first three arguments collapse into one day number, which F takes with h, m and s. In
    // mdyhms(1, 2, 2020, 10, 30, 0) the hour 10 is a[-4] and the second 0 is a[-6]; that slot is
    // read before the result overwrites it.
    a[-6] = F(dt_mdy(a[-1], a[-2], a[-3]), a[-4], a[-5], a[-6]);
    m->num -= 5;
    return 0;
}

// hms(h, m, s) and Chms().
template <dhms_fn F>
int32_t hms(expr_machine* m)
{
    double* a = m->num;
    // Day 0 stands in for the date, so the result is the time of day alone: hms(10, 30, 0) calls
    // F(0, 10, 30, 0).
    a[-3] = F(0, a[-1], a[-2], a[-3]);
    m->num -= 2;
    return 0;
}

// ---- Parsers: (s, mask) or (s, mask, topyear); both strings are released
// and the number pushed.

template <typename Parse>
int32_t parse(expr_machine* m, bool with_top_year, Parse parse_fn)
{
    int top_year = 0;
    // The top year is the one numeric argument, so it is popped from the number stack first. The
    // result pushed at the end then reuses its slot; without a top year the number stack grows by
    // one.
    if (with_top_year) top_year = top_year_of(*--m->num);
    double r = MV_SYS;
    {
        const arg_text text(m->str[-1]), mask(m->str[-2]);
        // A refused top year skips the parse and leaves r missing, yet control still reaches the
        // releases below, so the strings are consumed either way.
        if (top_year >= 0) r = parse_fn(text.text, mask.text, top_year);
    }
    // Both operands are released while the pointer still reaches them; after it drops by two,
    // those slots no longer belong to the stack.
    strl_gso_release(m->str[-1]);
    strl_gso_release(m->str[-2]);
    m->str -= 2;
    *m->num++ = r;
    return 0;
}

template <char Kind, bool TopYear>
int32_t clock_parse(expr_machine* m)
{
    // The lambda captures nothing: Kind is a template argument, so each instance is a plain
    // handler. It also puts Kind third, where this kernel expects it.
    return parse(m, TopYear, [](const char* s, const char* mask, int ty) { return dt_clock_parse(s, mask, Kind, ty); });
}

template <bool TopYear>
int32_t old_date_parse(expr_machine* m)
{
    // dt_date_parse already has the (text, mask, top year) shape that parse() calls, so it needs
    // no adapter.
    return parse(m, TopYear, dt_date_parse);
}

template <char Kind, bool TopYear>
int32_t period_parse(expr_machine* m)
{
    return parse(m, TopYear,
                 [](const char* s, const char* mask, int ty) { return dt_period_parse(Kind, s, mask, ty); });
}

// ---- Business calendars

// dofb(b, s)
int32_t dofb(expr_machine* m)
{
    {
        // Strings and numbers lie on separate stacks, so each operand is on top of its own,
        // whatever their written order. That is why bofd(s, d) reads the same two slots. The
        // result replaces the number and just the string stack shrinks.
        const arg_text name(m->str[-1]);
        m->num[-1] = bcal_dofb_name(name.text, m->num[-1]);
    }
    strl_gso_release(*--m->str);
    return 0;
}

// bofd(s, d)
int32_t bofd(expr_machine* m)
{
    {
        const arg_text name(m->str[-1]);
        m->num[-1] = bcal_bofd_name(name.text, m->num[-1]);
    }
    strl_gso_release(*--m->str);
    return 0;
}

// The main table: name, opcode, argument count, argument type, result
// type, version bound, and how the opcode is run (expr_func_rec).
constexpr expr_func_rec MAIN_ROWS[] = {
    {"dow", OP_DOW, 1, 0, 0, 0, expr_by(unary_int<dt_dow>)},
    {"day", OP_DAY, 1, 0, 0, 0, expr_by(date_part<2>)},
    {"month", OP_MONTH, 1, 0, 0, 0, expr_by(date_part<1>)},
    {"year", OP_YEAR, 1, 0, 0, 0, expr_by(date_part<3>)},
    {"yofd", OP_YEAR, 1, 0, 0, 0},
    {"mdy", OP_MDY, 3, 0, 0, 0, expr_by(mdy)},
    {"dofy", OP_DOFY, 1, 0, 0, 0, expr_by(dofy)},
    {"dofh", OP_DOFH, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_dofh>)},
    {"dofq", OP_DOFQ, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_dofq>)},
    {"dofm", OP_DOFM, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_dofm>)},
    {"dofw", OP_DOFW, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_dofw>)},
    {"dofd", OP_DOFD, 1, 0, 0, 0, expr_by(expr_kernels::k1<dofd>)},
    {"hofd", OP_HOFD, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_hofd>)},
    {"qofd", OP_QOFD, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_qofd>)},
    {"mofd", OP_MOFD, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_mofd>)},
    {"wofd", OP_WOFD, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_wofd>)},
    {"halfyear", OP_HALFYEAR, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_halfyear>)},
    {"quarter", OP_QUARTER, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_quarter>)},
    {"week", OP_WEEK, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_week>)},
    {"doy", OP_DOY, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_doy>)},
    {"yw", OP_YW, 2, 0, 0, 0, expr_by(year_period<'w'>)},
    {"ym", OP_YM, 2, 0, 0, 0, expr_by(year_period<'m'>)},
    {"yq", OP_YQ, 2, 0, 0, 0, expr_by(year_period<'q'>)},
    {"yh", OP_YH, 2, 0, 0, 0, expr_by(year_period<'h'>)},
    {"Cofc", OP_CCOFC, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_Cofc>)},
    {"cofC", OP_COFCC, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_cofC>)},
    {"hours", OP_HOURS, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_hours>)},
    {"minutes", OP_MINUTES, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_minutes>)},
    {"seconds", OP_SECONDS, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_seconds>)},
    {"hh", OP_HH, 1, 0, 0, 0, expr_by(clock_part<'c', dt_clock_hh>)},
    {"mm", OP_MM, 1, 0, 0, 0, expr_by(clock_part<'c', dt_clock_mm>)},
    {"ss", OP_SS, 1, 0, 0, 0, expr_by(clock_part<'c', dt_clock_ss>)},
    {"hhC", OP_HHC, 1, 0, 0, 0, expr_by(clock_part<'C', dt_clock_hh>)},
    {"mmC", OP_MMC, 1, 0, 0, 0, expr_by(clock_part<'C', dt_clock_mm>)},
    {"ssC", OP_SSC, 1, 0, 0, 0, expr_by(clock_part<'C', dt_clock_ss>)},
    {"dofc", OP_DOFC, 1, 0, 0, 0, expr_by(clock_part<'c', dt_dofc>)},
    {"dofC", OP_DOFCC, 1, 0, 0, 0, expr_by(clock_part<'C', dt_dofc>)},
    {"cofd", OP_COFD, 1, 0, 0, 0, expr_by(clock_part<'c', dt_cofd>)},
    {"Cofd", OP_CCOFD, 1, 0, 0, 0, expr_by(clock_part<'C', dt_cofd>)},
    {"dhms", OP_DHMS, 4, 0, 0, 0, expr_by(expr_kernels::k4<dt_dhms>)},
    {"Cdhms", OP_CDHMS, 4, 0, 0, 0, expr_by(expr_kernels::k4<dt_cdhms_leap>)},
    {"mdyhms", OP_MDYHMS, 6, 0, 0, 0, expr_by(mdyhms<dt_dhms>)},
    {"Cmdyhms", OP_CMDYHMS, 6, 0, 0, 0, expr_by(mdyhms<dt_cdhms_leap>)},
    {"msofhours", OP_MSOFHOURS, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_msofhours>)},
    {"msofminutes", OP_MSOFMINUTES, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_msofminutes>)},
    {"msofseconds", OP_MSOFSECONDS, 1, 0, 0, 0, expr_by(expr_kernels::k1<dt_msofseconds>)},
    {"hms", OP_HMS, 3, 0, 0, 0, expr_by(hms<dt_dhms>)},
    {"Chms", OP_CHMS, 3, 0, 0, 0, expr_by(hms<dt_cdhms_leap>)},
};

// Special forms: opcode and how it is run by argument count (expr_special_form).
constexpr expr_special_form SPECIAL_ROWS[] = {
    {"bofd", SF_TYPED, "sn", {0, 0, OP_BOFD}, 0, 0, {{}, {}, expr_by(bofd)}},
    {"dofb", SF_TYPED, "ns", {0, 0, OP_DOFB}, 0, 0, {{}, {}, expr_by(dofb)}},
    {"date", SF_TYPED, "ssn", {0, 0, OP_DATE_2, OP_DATE_3}, 0, SFF_DATE_OLD,
     {{}, {}, expr_by(clock_parse<'d', false>), expr_by(clock_parse<'d', true>)},
     {{OP_OLDDATE, expr_by(old_date_parse<false>)}, {OP_OLDDATE_TOPYEAR, expr_by(old_date_parse<true>)}}},
    {"daily", SF_TYPED, "ssn", {0, 0, OP_DATE_2, OP_DATE_3}, 0, SFF_DATE_OLD},
    {"clock", SF_TYPED, "ssn", {0, 0, OP_CLOCK_2, OP_CLOCK_3}, 0, 0,
     {{}, {}, expr_by(clock_parse<'c', false>), expr_by(clock_parse<'c', true>)}},
    {"Clock", SF_TYPED, "ssn", {0, 0, OP_CCLOCK_2, OP_CCLOCK_3}, 0, 0,
     {{}, {}, expr_by(clock_parse<'C', false>), expr_by(clock_parse<'C', true>)}},
    {"yearly", SF_TYPED, "ssn", {0, 0, OP_YEARLY_2, OP_YEARLY_3}, 0, 0,
     {{}, {}, expr_by(period_parse<'y', false>), expr_by(period_parse<'y', true>)}},
    {"halfyearly", SF_TYPED, "ssn", {0, 0, OP_HALFYEARLY_2, OP_HALFYEARLY_3}, 0, 0,
     {{}, {}, expr_by(period_parse<'h', false>), expr_by(period_parse<'h', true>)}},
    {"quarterly", SF_TYPED, "ssn", {0, 0, OP_QUARTERLY_2, OP_QUARTERLY_3}, 0, 0,
     {{}, {}, expr_by(period_parse<'q', false>), expr_by(period_parse<'q', true>)}},
    {"monthly", SF_TYPED, "ssn", {0, 0, OP_MONTHLY_2, OP_MONTHLY_3}, 0, 0,
     {{}, {}, expr_by(period_parse<'m', false>), expr_by(period_parse<'m', true>)}},
    {"weekly", SF_TYPED, "ssn", {0, 0, OP_WEEKLY_2, OP_WEEKLY_3}, 0, 0,
     {{}, {}, expr_by(period_parse<'w', false>), expr_by(period_parse<'w', true>)}},
};

}  // namespace

// The row tables are private to this file and are reached through this object. A const object has
// internal linkage unless it was declared extern earlier, so an included header must keep its
// declaration. Rows without a handler, such as yofd, share the opcode of a row that has one, here
// year, and depend on that row staying.
const expr_family expr_dates_functions = {"dates", MAIN_ROWS, {}, {}, {}, {}, SPECIAL_ROWS};
