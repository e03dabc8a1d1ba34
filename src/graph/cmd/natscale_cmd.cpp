/*
 * Two commands that read a low value, a high value and a label count, ask the scale functions for
 * round axis limits and post them in r(). Both share the number reader and the posting of n, min
 * and max; each then adds its own step or list. The time version also needs exactly one unit
 * option.
 */
#include "graph/cmd/natscale_cmd.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "graph/natscale.h"
#include "graph/ts_natscale.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "numeric/convert.h"

namespace {

// lo, hi (missing allowed) and the label count (not missing); 0 or 198.
int32_t ns_read_numbers(cmd_ctx& ctx, double* lo, double* hi, int32_t* d)
{
    double v[3];
    for (int i = 0; i < 3; ++i) {
        // The first two numbers may be missing, but the count may not; it is rounded to a whole
        // number below.
        const char* t = tok_next(&ctx.cur, tok_delims_value);
        if (!t || !*t || syn_str_to_num(t, &v[i], i < 2) != 0) return err_rc(198);
        if (i == 2 && v[i] >= MV_SYS) return err_rc(198);
    }
    *lo = v[0];
    *hi = v[1];
    *d = num_round_int(v[2]);
    return 0;
}

// Clears the old r() results first, so delta or list must be posted after this call or it would be
// lost.
int32_t ns_post(int32_t n, double lo, double hi)
{
    res_r_clear();
    if (int32_t rc = res_r_post_scalar("n", RES_ORDINARY, n)) return rc;
    if (int32_t rc = res_r_post_scalar("min", RES_ORDINARY, lo)) return rc;
    return res_r_post_scalar("max", RES_ORDINARY, hi);
}

}  // namespace

int32_t cmd__natscale(cmd_ctx& ctx)
{
    double lo, hi;
    int32_t d;
    if (int32_t rc = ns_read_numbers(ctx, &lo, &hi, &d)) return rc;
    // Anything after the third number is an error, as this command takes no options.
    if (*tok_skip_blanks(&ctx.cur) != 0) return err_rc(198);
    stat_scale s;
    const int32_t n = stat_natscale(d, lo, hi, &s);
    if (int32_t rc = ns_post(n, s.min, s.max)) return rc;
    return res_r_post_scalar("delta", RES_ORDINARY, s.step);
}

int32_t cmd__tsnatscale(cmd_ctx& ctx)
{
    double lo, hi;
    int32_t d;
    if (int32_t rc = ns_read_numbers(ctx, &lo, &hi, &d)) return rc;
    syn_block* b = &ctx.syn;
    constexpr const syn_cmd_spec& spec = SYN_OPTIONS_ONLY;
    if (syn_parse_as(&ctx.cur, b, spec)) return 198;
    static const char* const units[] = {"daily", "weekly", "monthly", "quarterly", "halfyearly", "yearly"};
    int unit = 0, given = 0;
    for (int i = 0; i < 6; ++i)
        if (syn_opt_onoff(b, units[i], 1, 0) == 1) {
            // Each unit is one bit: daily is 1, weekly 2, monthly 4, and so on up to yearly at 32.
            unit = 1 << i;
            ++given;
        }
    if (syn_opts_leftover(b)) return 198;
    if (given != 1) {
        out_set_level(OUT_ERROR);
        out_text(given == 0 ? "Must specify a time unit (daily, weekly, etc.).\n" : "Only one time unit is allowed.\n");
        return 198;
    }
    double low, high, list[STAT_TS_LIST];
    const int32_t n = stat_tsnatscale(d, &low, &high, unit, list, lo, hi);
    if (int32_t rc = ns_post(n, low, high)) return rc;
    // A missing second entry means that list holds a single number, the step; otherwise it holds
    // the label values themselves, ended by a missing value or the end of the array.
    if (list[1] >= MV_SYS) return res_r_post_scalar("delta", RES_ORDINARY, list[0]);
    std::string text;
    char one[48];
    for (int i = 0; i < STAT_TS_LIST && list[i] < MV_SYS; ++i) {
        std::snprintf(one, sizeof one, "%i ", static_cast<int>(list[i]));
        // A value that would take the text past 51800 characters is left out, so the macro stays
        // within that length.
        if (text.size() + std::string_view(one).size() > 51800) continue;
        text += one;
    }
    return res_r_post_macro("list", text.c_str(), RES_ORDINARY);
}
