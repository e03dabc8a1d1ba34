// The handlers of the date and time functions folded when the expression
// is compiled: the literals d(), tc() and the like, and tin() and twithin(),
// whose bounds are read by the time variable's display format.
#include <string>

#include "core/errors.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/settings.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/dates.h"
#include "interp/expr/expr_functab.h"
#include "interp/syntax/names.h"

namespace {

// The value of a date or time literal, or . when the text does not read.
double literal_value(char kind, const std::string& text)
{
    switch (kind) {
    case 'd':
        // From version 10 on the day literal goes through the clock parser; earlier versions keep
        // the older date parser and its lower-case mask.
        if (set_version >= 1000) return dt_clock_parse(text.c_str(), "DMY", 'd', 0);
        return dt_date_parse(text.c_str(), "dmy", 0);
    case 'h': return dt_period_parse('h', text.c_str(), "yh", 0);
    case 'm': return dt_period_parse('m', text.c_str(), "ym", 0);
    case 'q': return dt_period_parse('q', text.c_str(), "yq", 0);
    case 'w': return dt_period_parse('w', text.c_str(), "yw", 0);
    case 'y': return dt_period_parse('y', text.c_str(), "y", 0);
    default: break;
    }
    // tc() and tC(): a time, or a date followed by a time.
    const size_t colon = text.find(':');
    // Without a colon there is no time part, so a date alone gives missing and the caller reports
    // the literal as invalid.
    if (colon == std::string::npos) return MV_SYS;
    const bool seconds = text.find(':', colon + 1) != std::string::npos;
    // A leading colon means the hours are left out: ":30" is read as minutes, ":05:30" as minutes
    // and seconds. The colon itself is skipped.
    if (colon == 0) return dt_clock_parse(text.c_str() + 1, seconds ? "ms" : "m", kind, 0);
    // A colon at index 1 or 2 leaves room only for hours, as in "9:30" or "14:05:10". In "1jan2020
    // 14:05" it is at index 11, so a date is expected first.
    if (colon < 3) return dt_clock_parse(text.c_str(), seconds ? "hms" : "hm", kind, 0);
    return dt_clock_parse(text.c_str(), seconds ? "DMYhms" : "DMYhm", kind, 0);
}

// A bound of tin()/twithin() read by the time variable's display format.
double time_bound(const std::string& text, const char* format)
{
    // Steps over the percent sign and an alignment mark, so "%-tc" is examined as "tc".
    const char* f = format + 1;
    if (*f == '-' || *f == '~') ++f;
    if (f[0] == 'd') return dt_clock_parse(text.c_str(), "DMY", 'd', 0);
    if (f[0] == 't' && f[1]) {
        switch (f[1]) {
        case 'c':
        case 'C': return literal_value(f[1], text);
        case 'd': return dt_clock_parse(text.c_str(), "DMY", 'd', 0);
        case 'h':
        case 'm':
        case 'q':
        case 'w':
        case 'y': return literal_value(f[1], text);
        default: break;
        }
    }
    // Under other formats the bound must be a plain number; text that does not convert becomes
    // missing, which expr_fn_tin refuses.
    double v;
    return syn_str_to_num(text.c_str(), &v, 1) == 0 ? v : MV_SYS;
}

}  // namespace

void expr_fn_date_literal(const char* name, char kind, const char* call_b, const char* call_e)
{
    std::string text = expr_call_text(call_b, call_e);
    if (text.size() > 78) text.resize(78);
    const double v = literal_value(kind, text);
    if (mv_is_missing(v)) {
        out_level_scope level(OUT_ERROR);
        out_error((std::string(name) + "(" + text + ") invalid\n").c_str());
        expr_abort(198);
    }
    // The literal becomes a constant, so its text is not parsed again for each observation.
    expr_emit_number(v);
}

void expr_fn_tin(bool within, const char* call_b, const char* call_e)
{
    char tvar[130];
    if (dm_char_get_n("_dta", "_TStvar", tvar, sizeof tvar)[0] == 0) expr_abort(err_rc(6101));
    const int32_t v = syn_var_find(tvar, 1, set_varabbrev ? 0 : 1);
    // A negative result is a return code with its sign turned; a positive one is the variable's
    // number counted from 1.
    if (v < 0) expr_abort(-v);
    if (ds_is_string(ds_typ[v - 1])) expr_abort_std(109);
    const std::string text = expr_call_text(call_b, call_e);
    const size_t comma = text.find(',');
    if (comma == std::string::npos) expr_abort_std(198);
    const std::string lo = text.substr(0, comma), hi = text.substr(comma + 1);
    // Formats lie in records of 57 bytes, one per variable: variable 3 starts at byte 114.
    const char* format = ds_fmt + static_cast<size_t>(v - 1) * 57;
    const int cmp = within ? OP_LT : OP_LE;
    bool any = false;
    expr_prog* p = expr_cs.prog;
    // An empty side leaves the range open at that end, so no comparison is compiled for it.
    if (!lo.empty()) {
        const double a = time_bound(lo, format);
        if (mv_is_missing(a)) expr_abort_std(198);
        expr_emit_number(a);
        // The bound is pushed before the variable here and after it for the upper end. That order
        // gives a <= t and t <= b with the same opcode, or the strict forms for twithin().
        expr_emit(OP_VAR, v, EXPR_T_NUM);
        expr_pop(EXPR_T_NUM);
        expr_pop(EXPR_T_NUM);
        expr_emit(cmp, -1, EXPR_T_NUM);
        any = true;
    }
    if (!hi.empty()) {
        const double b = time_bound(hi, format);
        if (mv_is_missing(b)) expr_abort_std(198);
        expr_emit(OP_VAR, v, EXPR_T_NUM);
        expr_emit_number(b);
        expr_pop(EXPR_T_NUM);
        expr_pop(EXPR_T_NUM);
        expr_emit(cmp, -1, EXPR_T_NUM);
        // With both ends given, two comparison results are on the stack and are joined into one.
        if (any) {
            expr_pop(EXPR_T_NUM);
            expr_pop(EXPR_T_NUM);
            expr_emit(OP_AND, -1, EXPR_T_NUM);
        }
        any = true;
    }
    // With both sides empty, as in tin(,), the call is the constant 1 and holds for every
    // observation.
    if (!any) expr_emit_number(1.0);
    // The time variable is recorded even when no load of it was compiled; a null var_refs means
    // references are not being collected.
    if (p->var_refs && expr_refs_add(p->var_refs, v)) expr_abort_std(909);
}
