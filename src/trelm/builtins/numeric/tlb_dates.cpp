// The date and time built-ins: conversions between days, clock values and
// periods, their components, construction from components, parsing of
// text by a mask and business dates. The calendar arithmetic is the
// dataset store's (data/dates, data/bcal); each built-in is a name, a
// mapper and an adapter to one store routine.
#include <cstring>
#include <vector>

#include "core/missing.h"
#include "core/settings.h"
#include "data/bcal.h"
#include "data/dates.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/numeric/tlb_map.h"
#include "trelm/builtins/numeric/tlb_numeric.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"

namespace tlb_dates_local {
namespace {

// The store's integer routines report failure with the value DT_INVALID. It has to be turned into
// "." here, or it would reach the result as an ordinary number.
inline double of_int(int32_t v) { return v == DT_INVALID ? MV_SYS : v; }

double r_mdy(double m, double d, double y)
{
    // A missing month, day or year of any code gives plain "."; only three actual numbers reach
    // dt_mdy.
    if (mv_is_missing(m) || mv_is_missing(d) || mv_is_missing(y)) return MV_SYS;
    return dt_mdy(m, d, y);
}
// Which is a template argument so that each date part has its own plain one-argument function for
// tl_map1; 1, 2 and 3 are used below for month, day and year.
template <int Which>
double r_part(double x)
{
    return of_int(dt_date_part(Which, x));
}
double r_dow(double x) { return of_int(dt_dow(x)); }
// The day a year starts on is its 1 January, so dofy(2000) is the same call as for mdy(1, 1,
// 2000).
double r_dofy(double y) { return dt_mdy(1, 1, y); }
// Days are already days, so a value passes through unchanged; only the missing codes are altered,
// all of them becoming plain ".".
double r_dofd(double d) { return mv_is_missing(d) ? MV_SYS : d; }
// Fixes the clock kind at compile time, which turns a two-argument store routine into the
// one-argument function tl_map1 takes. The lower-case built-ins pass 'c' and their upper-case
// twins 'C', so one routine serves both.
template <char Kind, double (*F)(char, double)>
double r_clock(double x)
{
    return F(Kind, x);
}
// The period letter is fixed in the same way: ym(2000, 3) calls dt_yperiod('m', 2000, 3).
template <char Kind>
double r_yperiod(double y, double n)
{
    return dt_yperiod(Kind, y, n);
}
// A time without a date is a time on day 0: hms(1, 2, 3) calls dt_dhms(0, 1, 2, 3). The upper-case
// forms differ only in going to dt_cdhms_leap.
double r_hms(double h, double m, double s) { return dt_dhms(0, h, m, s); }
double r_Chms(double h, double m, double s) { return dt_cdhms_leap(0, h, m, s); }
// The date is made first and its day number becomes the first argument of the clock routine.
// Nothing is tested in between, so what dt_mdy gives for an impossible date is passed on as the
// day.
double r_mdyhms(double M, double D, double Y, double h, double m, double s)
{
    return dt_dhms(dt_mdy(M, D, Y), h, m, s);
}
double r_Cmdyhms(double M, double D, double Y, double h, double m, double s)
{
    return dt_cdhms_leap(dt_mdy(M, D, Y), h, m, s);
}

// The generated handlers ignore the argument count, because their rows in the table allow exactly
// one count and the mapper is chosen to match it. A row and its mapper must therefore be changed
// together.
#define TLB_MAP1(fn, name, routine) \
    void fn(int32_t)                \
    {                               \
        tl_bi_begin(name);          \
        tl_map1(routine);           \
    }
#define TLB_MAP2(fn, name, routine) \
    void fn(int32_t)                \
    {                               \
        tl_bi_begin(name);          \
        tl_map2(routine);           \
    }

void tlb_mdy(int32_t)
{
    tl_bi_begin("mdy()");
    tl_map3(r_mdy);
}
// The r_clock entries stand in an extra pair of parentheses because the preprocessor would
// otherwise split the macro argument at the comma between the template arguments. The handler for
// year() also serves yofd() in the table.
TLB_MAP1(tlb_month, "month()", r_part<1>)
TLB_MAP1(tlb_day, "day()", r_part<2>)
TLB_MAP1(tlb_year, "year()", r_part<3>)
TLB_MAP1(tlb_dow, "dow()", r_dow)
TLB_MAP1(tlb_dofy, "dofy()", r_dofy)
TLB_MAP1(tlb_dofh, "dofh()", dt_dofh)
TLB_MAP1(tlb_dofq, "dofq()", dt_dofq)
TLB_MAP1(tlb_dofm, "dofm()", dt_dofm)
TLB_MAP1(tlb_dofw, "dofw()", dt_dofw)
TLB_MAP1(tlb_dofd, "dofd()", r_dofd)
TLB_MAP1(tlb_hofd, "hofd()", dt_hofd)
TLB_MAP1(tlb_qofd, "qofd()", dt_qofd)
TLB_MAP1(tlb_mofd, "mofd()", dt_mofd)
TLB_MAP1(tlb_wofd, "wofd()", dt_wofd)
TLB_MAP1(tlb_halfyear, "halfyear()", dt_halfyear)
TLB_MAP1(tlb_quarter, "quarter()", dt_quarter)
TLB_MAP1(tlb_week, "week()", dt_week)
TLB_MAP1(tlb_doy, "doy()", dt_doy)
TLB_MAP1(tlb_cofC, "cofC()", dt_cofC)
TLB_MAP1(tlb_Cofc, "Cofc()", dt_Cofc)
TLB_MAP1(tlb_hours, "hours()", dt_hours)
TLB_MAP1(tlb_minutes, "minutes()", dt_minutes)
TLB_MAP1(tlb_seconds, "seconds()", dt_seconds)
TLB_MAP1(tlb_msofhours, "msofhours()", dt_msofhours)
TLB_MAP1(tlb_msofminutes, "msofminutes()", dt_msofminutes)
TLB_MAP1(tlb_msofseconds, "msofseconds()", dt_msofseconds)
TLB_MAP1(tlb_hh, "hh()", (r_clock<'c', dt_clock_hh>))
TLB_MAP1(tlb_mm, "mm()", (r_clock<'c', dt_clock_mm>))
TLB_MAP1(tlb_ss, "ss()", (r_clock<'c', dt_clock_ss>))
TLB_MAP1(tlb_hhC, "hhC()", (r_clock<'C', dt_clock_hh>))
TLB_MAP1(tlb_mmC, "mmC()", (r_clock<'C', dt_clock_mm>))
TLB_MAP1(tlb_ssC, "ssC()", (r_clock<'C', dt_clock_ss>))
TLB_MAP1(tlb_dofc, "dofc()", (r_clock<'c', dt_dofc>))
TLB_MAP1(tlb_dofC, "dofC()", (r_clock<'C', dt_dofc>))
TLB_MAP1(tlb_cofd, "cofd()", (r_clock<'c', dt_cofd>))
TLB_MAP1(tlb_Cofd, "Cofd()", (r_clock<'C', dt_cofd>))
TLB_MAP2(tlb_yw, "yw()", r_yperiod<'w'>)
TLB_MAP2(tlb_ym, "ym()", r_yperiod<'m'>)
TLB_MAP2(tlb_yq, "yq()", r_yperiod<'q'>)
TLB_MAP2(tlb_yh, "yh()", r_yperiod<'h'>)

void tlb_dhms(int32_t)
{
    tl_bi_begin("dhms()");
    tl_map4_dt(dt_dhms);
}
void tlb_Cdhms(int32_t)
{
    tl_bi_begin("Cdhms()");
    tl_map4_dt(dt_cdhms_leap);
}
void tlb_hms(int32_t)
{
    tl_bi_begin("hms()");
    tl_map3_dt(r_hms);
}
void tlb_Chms(int32_t)
{
    tl_bi_begin("Chms()");
    tl_map3_dt(r_Chms);
}
void tlb_mdyhms(int32_t)
{
    tl_bi_begin("mdyhms()");
    tl_map6_dt(r_mdyhms);
}
void tlb_Cmdyhms(int32_t)
{
    tl_bi_begin("Cmdyhms()");
    tl_map6_dt(r_Cmdyhms);
}

// ---- parsing text ------------------------------------------------------------

// The top year as the parsers take it: 0 for none (a missing value), -1
// for one outside 1000 to 9999 (the parse then gives .).
int top_year_of(double t)
{
    // A missing top year counts as none, so giving "." as the third argument has the same effect
    // as leaving it out.
    if (mv_is_missing(t)) return 0;
    // The range is tested before the fraction is cut off: 2050.7 becomes 2050, but 9999.5 is
    // already outside and gives -1.
    return t >= 1000 && t <= 9999 ? static_cast<int>(t) : -1;
}

double tl_strdate_parse(char kind, const char* s, const char* mask, double topyear)
{
    const int ty = top_year_of(topyear);
    // A top year out of range makes the result "." whatever the text says, and the text is not
    // parsed at all.
    if (ty < 0) return MV_SYS;
    // The two upper-case date kinds are the two parsers of date(), 'Y' the current one and 'X' the
    // older. The 'Y' case uses the clock parser with 'd' as its kind. Period letters y, h, q, m
    // and w fall to the default and are passed on as they are.
    switch (kind) {
    case 'X': return dt_date_parse(s, mask, ty);
    case 'Y': return dt_clock_parse(s, mask, 'd', ty);
    case 'c':
    case 'C': return dt_clock_parse(s, mask, kind, ty);
    default: return dt_period_parse(kind, s, mask, ty);
    }
}

// One text argument of a parse: element idx, an array's NULL element being
// "", a view's element read into buf.
const char* text_at(const tl_matrix* v, int64_t idx, char* buf)
{
    // For a view the text is placed in buf, so the pointer is good only until buf is used again.
    if (v->cu3 != 0) return tl_view_get_str_lin(v, idx, buf);
    return tl_str_bytes(static_cast<void* const*>(v->data)[idx]);
}

// tl_map_strdate (two arguments) and tl_map_strdate3 (three).
void map_strdate(int32_t m, char kind)
{
    const int n = tl_arg_given(m, 3) ? 3 : 2;
    tl_matrix* a[3];
    for (int k = 0; k < n; ++k) {
        // The last argument is at top[0] and earlier ones lie below it: with three arguments the
        // offsets are -2, -1 and 0, with two they are -1 and 0.
        void* p = tl_stk.top[k - (n - 1)];
        if (!tl_test_matrix(p)) return;
        a[k] = static_cast<tl_matrix*>(p);
    }
    if (!tl_test_string(a[0]) || !tl_test_string(a[1])) return;
    if (n == 3 && !tl_test_real(a[2])) return;
    tl_bcast shape;
    if (!tl_bcast_shape(a, n, &shape)) return;
    // The top year may be a view of numbers, so it is refreshed once before the loop reads it cell
    // by cell. Doing this before the result is allocated leaves nothing to free when it fails.
    if (n == 3 && tl_view_refresh(a[2])) return;
    tl_matrix* r = tl_new_matrix(TL_REAL, shape.rows, shape.cols);
    if (!r) return;
    // Text and mask need a buffer each, because both are in use during the same parse; with one
    // buffer the mask would overwrite the text.
    std::vector<char> b1(TL_VIEW_STRBUF), b2(TL_VIEW_STRBUF);
    auto* out = static_cast<double*>(r->data);
    int64_t rs[3], cs[3];
    // Element (i, j) of an argument is found at i * rs + j * cs. For a full 2 by 3 argument the
    // strides are 3 and 1, so cell (1, 2) reads element 5; a scalar needs both strides 0 so that
    // every cell reads element 0.
    for (int k = 0; k < n; ++k) tl_bcast_strides(a[k], &rs[k], &cs[k]);
    int64_t e = 0;
    for (int32_t i = 0; i < shape.rows; ++i) {
        // A user break is looked for once per row. The unfinished result has not been handed over
        // yet, so it must be freed here.
        if (tl_break_poll()) {
            tl_free_matrix(r);
            return;
        }
        for (int32_t j = 0; j < shape.cols; ++j, ++e) {
            const char* s = text_at(a[0], i * rs[0] + j * cs[0], b1.data());
            const char* mask = text_at(a[1], i * rs[1] + j * cs[1], b2.data());
            // Without a third argument the top year is ".", which top_year_of reads as none.
            const double ty = n == 3 ? tl_real_at(a[2], i * rs[2] + j * cs[2]) : MV_SYS;
            out[e] = tl_strdate_parse(kind, s, mask, ty);
        }
    }
    tl_result_replace(m, r);
}

#define TLB_PARSE(fn, name, kind) \
    void fn(int32_t m)            \
    {                             \
        tl_bi_begin(name);        \
        map_strdate(m, kind);     \
    }
// The letter is the only difference between these handlers. Both date() entries report the same
// name, and the kind picks the parser.
TLB_PARSE(tlb_date, "date()", 'Y')
TLB_PARSE(tlb_date_old, "date()", 'X')
TLB_PARSE(tlb_clock, "clock()", 'c')
TLB_PARSE(tlb_Clock, "Clock()", 'C')
TLB_PARSE(tlb_yearly, "yearly()", 'y')
TLB_PARSE(tlb_halfyearly, "halfyearly()", 'h')
TLB_PARSE(tlb_quarterly, "quarterly()", 'q')
TLB_PARSE(tlb_monthly, "monthly()", 'm')
TLB_PARSE(tlb_weekly, "weekly()", 'w')

// ---- business dates ------------------------------------------------------------

// bofd(calendar, d) and dofb(b, calendar): cal and val are the argument
// positions.
void bcal_map(int32_t m, int cal_at, bool to_business)
{
    void* pc = tl_arg_any(m, cal_at);
    // The positions are 1 and 2, so 3 - cal_at is the other one: bofd() has its calendar first and
    // dofb() has it second.
    void* pv = tl_arg_any(m, 3 - cal_at);
    // Both arguments are tested in the order they were written, whichever is the calendar, and
    // before either pointer is used as a matrix.
    if (!tl_test_matrix(tl_arg_any(m, 1)) || !tl_test_matrix(tl_arg_any(m, 2))) return;
    auto* c = static_cast<tl_matrix*>(pc);
    auto* v = static_cast<tl_matrix*>(pv);
    if (!tl_test_string(c) || !tl_test_real(v) || !tl_test_scalar(c)) return;
    tl_matrix* r = tl_new_matrix(TL_REAL, v->u1, v->u2);
    if (!r) return;
    std::vector<char> buf(TL_VIEW_STRBUF);
    // There is a single calendar for the whole call, so it is looked up once, before the loop. An
    // unknown name is no error here: cal is then null and every element comes out as ".".
    const bcal_rec* cal = bcal_find(text_at(c, 0, buf.data()));
    const int64_t n = int64_t(v->u1) * v->u2;
    auto* out = static_cast<double*>(r->data);
    for (int64_t k = 0; k < n; ++k) {
        const double x = tl_real_at(v, k);
        // Both limits are themselves excluded, and the test comes before the cast to int32_t
        // below, which is undefined for a number too large for that type.
        if (!cal || mv_is_missing(x) || x <= DT_DAY_MIN || x >= DT_DAY_MAX) {
            out[k] = MV_SYS;
            continue;
        }
        if (to_business) {
            // The cast drops a fraction towards zero, so 100.9 is looked up as day 100. A day the
            // calendar has no business date for comes back as BCAL_NONE and becomes ".".
            const int32_t b = bcal_bofd(cal, static_cast<int32_t>(x));
            out[k] = b == BCAL_NONE ? MV_SYS : b;
        } else {
            // In this direction the value goes to the store uncut, as a double.
            out[k] = bcal_dofb(cal, x);
        }
    }
    tl_result_replace(m, r);
}

void tlb_bofd(int32_t m)
{
    tl_bi_begin("bofd()");
    bcal_map(m, 1, true);
}
void tlb_dofb(int32_t m)
{
    tl_bi_begin("dofb()");
    bcal_map(m, 2, false);
}

// date() has two rows: the lookup gives the second, the older parser, to
// code compiled under a version setting below 10. They stay adjacent.
constexpr tlb_row rows[] = {
    {"date", 368, tlb_date, 1, 0, 2, 3},
    {"date", 369, tlb_date_old, 1, 0, 2, 3},
    {"mdy", 370, tlb_mdy, 1, 0, 3, 3},
    {"month", 371, tlb_month, 1, 0, 1, 1},
    {"day", 372, tlb_day, 1, 0, 1, 1},
    {"year", 373, tlb_year, 1, 0, 1, 1},
    {"yofd", 373, tlb_year, 1, 0, 1, 1},
    {"dow", 374, tlb_dow, 1, 0, 1, 1},
    {"dofy", 375, tlb_dofy, 1, 0, 1, 1},
    {"dofh", 376, tlb_dofh, 1, 0, 1, 1},
    {"dofq", 377, tlb_dofq, 1, 0, 1, 1},
    {"dofm", 378, tlb_dofm, 1, 0, 1, 1},
    {"dofw", 379, tlb_dofw, 1, 0, 1, 1},
    {"dofd", 380, tlb_dofd, 1, 0, 1, 1},
    {"hofd", 381, tlb_hofd, 1, 0, 1, 1},
    {"qofd", 382, tlb_qofd, 1, 0, 1, 1},
    {"mofd", 383, tlb_mofd, 1, 0, 1, 1},
    {"wofd", 384, tlb_wofd, 1, 0, 1, 1},
    {"halfyear", 385, tlb_halfyear, 1, 0, 1, 1},
    {"quarter", 386, tlb_quarter, 1, 0, 1, 1},
    {"week", 387, tlb_week, 1, 0, 1, 1},
    {"doy", 388, tlb_doy, 1, 0, 1, 1},
    {"cofC", 389, tlb_cofC, 1, 0, 1, 1},
    {"Cofc", 390, tlb_Cofc, 1, 0, 1, 1},
    {"hours", 391, tlb_hours, 1, 0, 1, 1},
    {"minutes", 392, tlb_minutes, 1, 0, 1, 1},
    {"seconds", 393, tlb_seconds, 1, 0, 1, 1},
    {"msofhours", 394, tlb_msofhours, 1, 0, 1, 1},
    {"msofminutes", 395, tlb_msofminutes, 1, 0, 1, 1},
    {"msofseconds", 396, tlb_msofseconds, 1, 0, 1, 1},
    {"hh", 397, tlb_hh, 1, 0, 1, 1},
    {"mm", 398, tlb_mm, 1, 0, 1, 1},
    {"ss", 399, tlb_ss, 1, 0, 1, 1},
    {"hhC", 400, tlb_hhC, 1, 0, 1, 1},
    {"mmC", 401, tlb_mmC, 1, 0, 1, 1},
    {"ssC", 402, tlb_ssC, 1, 0, 1, 1},
    {"dofc", 403, tlb_dofc, 1, 0, 1, 1},
    {"dofC", 404, tlb_dofC, 1, 0, 1, 1},
    {"cofd", 405, tlb_cofd, 1, 0, 1, 1},
    {"Cofd", 406, tlb_Cofd, 1, 0, 1, 1},
    {"yw", 407, tlb_yw, 1, 0, 2, 2},
    {"ym", 408, tlb_ym, 1, 0, 2, 2},
    {"yq", 409, tlb_yq, 1, 0, 2, 2},
    {"yh", 410, tlb_yh, 1, 0, 2, 2},
    {"dhms", 411, tlb_dhms, 1, 0, 4, 4},
    {"Cdhms", 412, tlb_Cdhms, 1, 0, 4, 4},
    {"hms", 413, tlb_hms, 1, 0, 3, 3},
    {"Chms", 414, tlb_Chms, 1, 0, 3, 3},
    {"mdyhms", 415, tlb_mdyhms, 1, 0, 6, 6},
    {"Cmdyhms", 416, tlb_Cmdyhms, 1, 0, 6, 6},
    {"clock", 417, tlb_clock, 1, 0, 2, 3},
    {"Clock", 418, tlb_Clock, 1, 0, 2, 3},
    {"yearly", 419, tlb_yearly, 1, 0, 2, 3},
    {"halfyearly", 420, tlb_halfyearly, 1, 0, 2, 3},
    {"quarterly", 421, tlb_quarterly, 1, 0, 2, 3},
    {"monthly", 422, tlb_monthly, 1, 0, 2, 3},
    {"weekly", 423, tlb_weekly, 1, 0, 2, 3},
    {"bofd", 424, tlb_bofd, 1, 0, 2, 2},
    {"dofb", 425, tlb_dofb, 1, 0, 2, 2},
};

}  // namespace
}  // namespace tlb_dates_local

#undef TLB_MAP1
#undef TLB_MAP2
#undef TLB_PARSE

// The table has static storage, so the span stays valid for the whole run.
std::span<const tlb_row> tlb_dates_rows() { return tlb_dates_local::rows; }
