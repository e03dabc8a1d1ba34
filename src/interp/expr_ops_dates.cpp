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
        if (n > TEXT_MAX) n = TEXT_MAX;
        std::memcpy(text, p, static_cast<size_t>(n));
        text[n] = 0;
    }
};

inline double of_int(int32_t v) { return v == DT_INVALID ? MV_SYS : v; }

// The top year as the parsers take it: 0 for none (a missing value), -1
// for one outside 1000 to 9999 (the parse then gives .).
inline int top_year_of(double t)
{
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

int32_t dofy(expr_machine* m)
{
    m->num[-1] = dt_mdy(1, 1, m->num[-1]);
    return 0;
}

double dofd(double d) { return mv_is_missing(d) ? MV_SYS : d; }

using dhms_fn = double (*)(double, double, double, double);

// mdyhms(M, D, Y, h, m, s) and Cmdyhms().
template <dhms_fn F>
int32_t mdyhms(expr_machine* m)
{
    double* a = m->num;
    a[-6] = F(dt_mdy(a[-1], a[-2], a[-3]), a[-4], a[-5], a[-6]);
    m->num -= 5;
    return 0;
}

// hms(h, m, s) and Chms().
template <dhms_fn F>
int32_t hms(expr_machine* m)
{
    double* a = m->num;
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
    if (with_top_year) top_year = top_year_of(*--m->num);
    double r = MV_SYS;
    {
        const arg_text text(m->str[-1]), mask(m->str[-2]);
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

constexpr binding BINDINGS[] = {
    {93, mdy},
    {146, dofy},
    {94, unary_int<dt_dow>},
    {95, date_part<2>},
    {96, date_part<1>},
    {97, date_part<3>},
    {147, expr_kernels::k1<dt_dofh>},
    {148, expr_kernels::k1<dt_dofq>},
    {149, expr_kernels::k1<dt_dofm>},
    {150, expr_kernels::k1<dt_dofw>},
    {151, expr_kernels::k1<dofd>},
    {152, expr_kernels::k1<dt_hofd>},
    {153, expr_kernels::k1<dt_qofd>},
    {154, expr_kernels::k1<dt_mofd>},
    {155, expr_kernels::k1<dt_wofd>},
    {156, expr_kernels::k1<dt_halfyear>},
    {157, expr_kernels::k1<dt_quarter>},
    {158, expr_kernels::k1<dt_week>},
    {159, expr_kernels::k1<dt_doy>},
    {170, year_period<'w'>},
    {171, year_period<'m'>},
    {172, year_period<'q'>},
    {173, year_period<'h'>},
    {26, old_date_parse<false>},
    {142, old_date_parse<true>},
    {308, clock_parse<'d', false>},
    {309, clock_parse<'d', true>},
    {304, clock_parse<'c', false>},
    {305, clock_parse<'c', true>},
    {306, clock_parse<'C', false>},
    {307, clock_parse<'C', true>},
    {160, period_parse<'y', false>},
    {161, period_parse<'y', true>},
    {162, period_parse<'h', false>},
    {163, period_parse<'h', true>},
    {164, period_parse<'q', false>},
    {165, period_parse<'q', true>},
    {166, period_parse<'m', false>},
    {167, period_parse<'m', true>},
    {168, period_parse<'w', false>},
    {169, period_parse<'w', true>},
    {302, expr_kernels::k1<dt_Cofc>},
    {303, expr_kernels::k1<dt_cofC>},
    {310, expr_kernels::k1<dt_hours>},
    {311, expr_kernels::k1<dt_minutes>},
    {312, expr_kernels::k1<dt_seconds>},
    {328, expr_kernels::k1<dt_msofhours>},
    {329, expr_kernels::k1<dt_msofminutes>},
    {330, expr_kernels::k1<dt_msofseconds>},
    {313, clock_part<'c', dt_clock_hh>},
    {314, clock_part<'c', dt_clock_mm>},
    {315, clock_part<'c', dt_clock_ss>},
    {316, clock_part<'C', dt_clock_hh>},
    {317, clock_part<'C', dt_clock_mm>},
    {318, clock_part<'C', dt_clock_ss>},
    {319, clock_part<'c', dt_dofc>},
    {320, clock_part<'C', dt_dofc>},
    {321, clock_part<'c', dt_cofd>},
    {322, clock_part<'C', dt_cofd>},
    {324, expr_kernels::k4<dt_dhms>},
    {325, expr_kernels::k4<dt_cdhms_leap>},
    {326, mdyhms<dt_dhms>},
    {327, mdyhms<dt_cdhms_leap>},
    {331, hms<dt_dhms>},
    {332, hms<dt_cdhms_leap>},
    {374, dofb},
    {375, bofd},
};

}  // namespace

void expr_dates_install()
{
    for (const binding& b : BINDINGS) expr_set_handler(b.opcode, b.fn);
}
