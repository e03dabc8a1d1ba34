/*
 * Evaluates the date and time opcodes on the machine's two operand stacks, one for numbers and one
 * for strings. Numeric handlers read their arguments in place, write the result over the deepest
 * one and lower the stack pointer by the rest. Parsers and business calendar handlers first copy
 * string arguments into local buffers, then release and pop the strings. The calendar arithmetic
 * itself is left to the dt_ and bcal_ kernels. expr_dates_install() connects opcodes to handlers
 * through one table, where template arguments select the unit, the kernel or the presence of a top
 * year.
 */
#include "interp/expr_ops_dates.h"

#include <cstring>

#include "core/missing.h"
#include "data/bcal.h"
#include "data/dates.h"
#include "data/strl.h"
#include "interp/expr_eval.h"
#include "interp/expr_ops_kernels.h"

namespace {

// The text of a string argument cut to the 2047 bytes a parser reads.
constexpr int64_t TEXT_MAX = 2047;
struct arg_text {
    char text[TEXT_MAX + 1];
    explicit arg_text(const strl_gso* v)
    {
        int64_t n;
        const char* p = strl_gso_text(v, &n);
        // The cut keeps the terminator in bounds: a 5000-byte string gives n = 2047, so the zero
        // goes into the last of the 2048 bytes.
        if (n > TEXT_MAX) n = TEXT_MAX;
        std::memcpy(text, p, static_cast<size_t>(n));
        text[n] = 0;
    }
};

// Integer kernels report failure as DT_INVALID, which must become a missing value here or it would
// enter the expression as an ordinary number.
inline double of_int(int32_t v) { return v == DT_INVALID ? MV_SYS : v; }

// The top year as the parsers take it: 0 for none (a missing value), -1
// for one outside 1000 to 9999 (the parse then gives .).
inline int top_year_of(double t)
{
    // Missing is tested first because it means "no top year"; the range test below would turn it
    // into -1 and suppress the parse. A fraction is dropped: 2050.7 gives 2050.
    if (mv_is_missing(t)) return 0;
    return t >= 1000 && t <= 9999 ? static_cast<int>(t) : -1;
}

// ---- Numeric functions: the first argument on top, the result in place of
// the deepest one.

template <int32_t (*F)(double)>
int32_t unary_int(expr_machine* m)
{
    m->num[-1] = of_int(F(m->num[-1]));
    return 0;
}

// Which is 1 for the month, 2 for the day and 3 for the year, as the table binds it.
template <int Which>
int32_t date_part(expr_machine* m)
{
    m->num[-1] = of_int(dt_date_part(Which, m->num[-1]));
    return 0;
}

template <char Kind, double (*F)(char, double)>
int32_t clock_part(expr_machine* m)
{
    m->num[-1] = F(Kind, m->num[-1]);
    return 0;
}

// For ym(2020, 3), 2020 is at num[-1] and 3 at num[-2]; the result replaces the 3 and one slot is
// dropped.
template <char Kind>
int32_t year_period(expr_machine* m)
{
    m->num[-2] = dt_yperiod(Kind, m->num[-1], m->num[-2]);
    --m->num;
    return 0;
}

int32_t mdy(expr_machine* m)
{
    m->num[-3] = dt_mdy(m->num[-1], m->num[-2], m->num[-3]);
    m->num -= 2;
    return 0;
}

// The date of 1 January of the given year.
int32_t dofy(expr_machine* m)
{
    m->num[-1] = dt_mdy(1, 1, m->num[-1]);
    return 0;
}

// A date is returned unchanged, but any missing code collapses to the system missing value.
double dofd(double d) { return mv_is_missing(d) ? MV_SYS : d; }

using dhms_fn = double (*)(double, double, double, double);

// mdyhms(M, D, Y, h, m, s) and Cmdyhms().
template <dhms_fn F>
int32_t mdyhms(expr_machine* m)
{
    double* a = m->num;
    // The first three arguments become a day number, which F takes with the hour, minute and
    // second. Six values are read before the deepest is overwritten, so five slots are dropped.
    a[-6] = F(dt_mdy(a[-1], a[-2], a[-3]), a[-4], a[-5], a[-6]);
    m->num -= 5;
    return 0;
}

// hms(h, m, s) and Chms().
template <dhms_fn F>
int32_t hms(expr_machine* m)
{
    double* a = m->num;
    // Day 0 makes the result a time of day alone.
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
    // The top year is the only number among the arguments, so it is on top of the numeric stack.
    // Popping it before the result is pushed leaves that stack level; without a top year it grows
    // by one.
    if (with_top_year) top_year = top_year_of(*--m->num);
    double r = MV_SYS;
    {
        const arg_text text(m->str[-1]), mask(m->str[-2]);
        // A top year of -1 skips only the parse. Both strings are still released and popped below,
        // and r stays missing.
        if (top_year >= 0) r = parse_fn(text.text, mask.text, top_year);
    }
    strl_gso_release(m->str[-1]);
    strl_gso_release(m->str[-2]);
    m->str -= 2;
    *m->num++ = r;
    return 0;
}

template <char Kind, bool TopYear>
int32_t clock_parse(expr_machine* m)
{
    return parse(m, TopYear, [](const char* s, const char* mask, int ty) { return dt_clock_parse(s, mask, Kind, ty); });
}

template <bool TopYear>
int32_t old_date_parse(expr_machine* m)
{
    return parse(m, TopYear, dt_date_parse);
}

// Unlike dt_clock_parse, the period kernel takes the kind first, hence a separate wrapper.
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
        const arg_text name(m->str[-1]);
        // The string and the number lie on different stacks, so each is on top of its own whatever
        // their written order. The number is replaced in place and only the string is popped.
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

struct binding {
    int opcode;
    expr_handler fn;
};

// A row with TopYear true pops a number, so the flag must agree with the argument count its opcode
// was compiled for; otherwise the numeric stack goes out of step.
constexpr binding BINDINGS[] = {
    {OP_MDY, mdy},
    {OP_DOFY, dofy},
    {OP_DOW, unary_int<dt_dow>},
    {OP_DAY, date_part<2>},
    {OP_MONTH, date_part<1>},
    {OP_YEAR, date_part<3>},
    {OP_DOFH, expr_kernels::k1<dt_dofh>},
    {OP_DOFQ, expr_kernels::k1<dt_dofq>},
    {OP_DOFM, expr_kernels::k1<dt_dofm>},
    {OP_DOFW, expr_kernels::k1<dt_dofw>},
    {OP_DOFD, expr_kernels::k1<dofd>},
    {OP_HOFD, expr_kernels::k1<dt_hofd>},
    {OP_QOFD, expr_kernels::k1<dt_qofd>},
    {OP_MOFD, expr_kernels::k1<dt_mofd>},
    {OP_WOFD, expr_kernels::k1<dt_wofd>},
    {OP_HALFYEAR, expr_kernels::k1<dt_halfyear>},
    {OP_QUARTER, expr_kernels::k1<dt_quarter>},
    {OP_WEEK, expr_kernels::k1<dt_week>},
    {OP_DOY, expr_kernels::k1<dt_doy>},
    {OP_YW, year_period<'w'>},
    {OP_YM, year_period<'m'>},
    {OP_YQ, year_period<'q'>},
    {OP_YH, year_period<'h'>},
    {OP_OLDDATE, old_date_parse<false>},
    {OP_OLDDATE_TOPYEAR, old_date_parse<true>},
    {OP_DATE_2, clock_parse<'d', false>},
    {OP_DATE_3, clock_parse<'d', true>},
    {OP_CLOCK_2, clock_parse<'c', false>},
    {OP_CLOCK_3, clock_parse<'c', true>},
    {OP_CCLOCK_2, clock_parse<'C', false>},
    {OP_CCLOCK_3, clock_parse<'C', true>},
    {OP_YEARLY_2, period_parse<'y', false>},
    {OP_YEARLY_3, period_parse<'y', true>},
    {OP_HALFYEARLY_2, period_parse<'h', false>},
    {OP_HALFYEARLY_3, period_parse<'h', true>},
    {OP_QUARTERLY_2, period_parse<'q', false>},
    {OP_QUARTERLY_3, period_parse<'q', true>},
    {OP_MONTHLY_2, period_parse<'m', false>},
    {OP_MONTHLY_3, period_parse<'m', true>},
    {OP_WEEKLY_2, period_parse<'w', false>},
    {OP_WEEKLY_3, period_parse<'w', true>},
    {OP_CCOFC, expr_kernels::k1<dt_Cofc>},
    {OP_COFCC, expr_kernels::k1<dt_cofC>},
    {OP_HOURS, expr_kernels::k1<dt_hours>},
    {OP_MINUTES, expr_kernels::k1<dt_minutes>},
    {OP_SECONDS, expr_kernels::k1<dt_seconds>},
    {OP_MSOFHOURS, expr_kernels::k1<dt_msofhours>},
    {OP_MSOFMINUTES, expr_kernels::k1<dt_msofminutes>},
    {OP_MSOFSECONDS, expr_kernels::k1<dt_msofseconds>},
    {OP_HH, clock_part<'c', dt_clock_hh>},
    {OP_MM, clock_part<'c', dt_clock_mm>},
    {OP_SS, clock_part<'c', dt_clock_ss>},
    {OP_HHC, clock_part<'C', dt_clock_hh>},
    {OP_MMC, clock_part<'C', dt_clock_mm>},
    {OP_SSC, clock_part<'C', dt_clock_ss>},
    {OP_DOFC, clock_part<'c', dt_dofc>},
    {OP_DOFCC, clock_part<'C', dt_dofc>},
    {OP_COFD, clock_part<'c', dt_cofd>},
    {OP_CCOFD, clock_part<'C', dt_cofd>},
    {OP_DHMS, expr_kernels::k4<dt_dhms>},
    {OP_CDHMS, expr_kernels::k4<dt_cdhms_leap>},
    {OP_MDYHMS, mdyhms<dt_dhms>},
    {OP_CMDYHMS, mdyhms<dt_cdhms_leap>},
    {OP_HMS, hms<dt_dhms>},
    {OP_CHMS, hms<dt_cdhms_leap>},
    {OP_DOFB, dofb},
    {OP_BOFD, bofd},
};

}  // namespace

void expr_dates_install()
{
    for (const binding& b : BINDINGS) expr_set_handler(b.opcode, b.fn);
}
