/*
 * Reads the arguments of two serset subcommands and passes them to the functions that compute the
 * curves. Both clear r(), insist on a current serset, read the variables up to the comma, parse
 * the options and check their range before they call the computation. The variables must be read
 * first, because the shared opts_only syntax refuses a varlist.
 */
#include "graph/cmd/serset_curves_cmd.h"

#include <string>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "graph/serset/serset_curves.h"
#include "graph/serset/serset_store.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// Leaves '~' out, so that it does not split a variable token. The text is built on the first call
// and kept, so the pointer stays valid.
const char* curve_var_delims()
{
    static std::string d = [] {
        std::string s;
        for (const char* p = tok_delims_std; *p; ++p)
            if (*p != '~') s += *p;
        return s;
    }();
    return d.c_str();
}

// The serset variables before the comma: up to max of them, at least min.
int32_t read_vars(tok_cursor* cur, int* out, int min, int max, int* count)
{
    *count = 0;
    for (;;) {
        const char c = *tok_skip_blanks(cur);
        if (!c || c == ',') break;
        // Tested before the next token is read, so out never receives more than max entries. One
        // variable too many gives 198.
        if (*count == max) return err_rc(198);
        const char* t = tok_next(cur, curve_var_delims());
        const int32_t i = serset_var_lookup(t, 1);
        if (i < 0) return -i;
        out[(*count)++] = i;
    }
    return *count < min ? err_rc(198) : 0;
}

constexpr syn_cmd_spec opts_only{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                                 .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                                 .options = SYN_OPTIONAL};

}  // namespace

int32_t serset_cmd_xmedians(cmd_ctx& ctx)
{
    res_r_clear();
    if (serset_current_id() < 0) {
        out_error("no serset in use\n");
        return 198;
    }
    int v[3];
    int n;
    if (int32_t rc = read_vars(&ctx.cur, v, 2, 3, &n)) return rc;
    syn_block* b = &ctx.syn;
    if (int32_t rc = syn_parse_as(&ctx.cur, b, opts_only)) return rc;
    const bool logx = syn_opt_onoff(b, "logx", 4, 0) == 1;
    const bool logy = syn_opt_onoff(b, "logy", 4, 0) == 1;
    // A missing value stands for a limit that was not given, and is passed on as such.
    double xmin = MV_SYS, xmax = MV_SYS;
    syn_opt_reals(b, "xmin", 4, &xmin, 1, 0);
    syn_opt_reals(b, "xmax", 4, &xmax, 1, 0);
    const int32_t bands = syn_opt_int(b, "bands", 5, 200);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // 200 is both the default and the upper limit, so 0 and 201 are refused.
    if (int32_t rc = syn_check_range("bands", bands, 1, 200)) return rc;
    // The third variable is optional. With only two, v[2] was never set, and -1 is passed in its
    // place.
    return serset_xmedians(v[0], v[1], n == 3 ? v[2] : -1, logx, logy, xmin, xmax, bands);
}

int32_t serset_cmd_cspline(cmd_ctx& ctx)
{
    res_r_clear();
    if (serset_current_id() < 0) {
        out_error("no serset in use\n");
        return 198;
    }
    int v[2];
    int n;
    if (int32_t rc = read_vars(&ctx.cur, v, 2, 2, &n)) return rc;
    syn_block* b = &ctx.syn;
    if (int32_t rc = syn_parse_as(&ctx.cur, b, opts_only)) return rc;
    // The default is 5 points; values outside 1 to 300 are refused below.
    const int32_t pts = syn_opt_int(b, "n", 1, 5);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (int32_t rc = syn_check_range("n", pts, 1, 300)) return rc;
    return serset_cspline(v[0], v[1], pts);
}
