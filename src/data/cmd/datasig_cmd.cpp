/*
 * Parses the line, picks the variables and observations to cover, and hands them to
 * datasig_compute. The observations come from the in range, narrowed by a byte marker built from
 * either the estimation sample or the if condition, never both. The r() results are cleared only
 * after the options and the sample have been checked, so an error before that point does not reach
 * the clearing. The signature is posted to r(datasignature) before it is printed, so a failed post
 * shows nothing.
 */
#include "data/cmd/datasig_cmd.h"

#include <string>
#include <vector>

#include "core/errors.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/datasig.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

int32_t cmd__datasignature(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .factor_vars = 3,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .existing = 1,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    const bool dflt = syn_opt_onoff(b, "default", 1, 1) != 0;
    const bool esample = syn_opt_onoff(b, "esample", 1, 0) != 0;
    const bool fast = syn_opt_onoff(b, "fast", 1, 0) != 0;
    const bool names = syn_opt_onoff(b, "names", 1, 1) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    // Without a varlist the parser has listed every variable (but the
    // estimation-sample marker); nodefault takes none then.
    std::vector<int32_t> vars;
    // With nodefault and no varlist the vector stays empty; otherwise it takes the parser's list.
    if (b->has_vl || dflt) vars.assign(b->vl_vr, b->vl_vr + b->vl_n);

    const int64_t first = b->in_first, last = b->in_last;
    std::vector<uint8_t> marker;
    const uint8_t* mark = nullptr;
    if (esample) {
        if (b->has_if) {
            out_level = OUT_ERROR;
            out_text("if may not be combined with option esample\n");
            return 198;
        }
        const int32_t e = syn_var_index("(e)");
        if (e <= 0) {
            out_level = OUT_ERROR;
            out_text("e(sample) not found\n");
            return 111;
        }
        // Variable numbers start at 1 while ds_typ starts at 0, hence e - 1.
        if (ds_base_type(ds_typ[e - 1]) != ST_BYTE) return 9222;
        // Entry 0 stands for observation first, not observation 1: with in 5/8 the marker has four
        // entries and observation 6 is entry 1.
        for (int64_t o = first; o <= last; ++o)
            marker.push_back(ds_get_byte_raw(ds_current, static_cast<uint32_t>(e), static_cast<uint32_t>(o)) != 0);
        mark = marker.data();
    } else if (b->has_if) {
        for (int64_t o = first; o <= last; ++o) marker.push_back(util_if_true_in(b, o) != 0);
        mark = marker.data();
    }

    res_r_clear();
    datasig_result r;
    r.names = names;
    if (int32_t rc = datasig_compute(&r, vars, first, last, mark, !fast)) return err_rc(rc);
    const std::string text = datasig_format(r);
    if (int32_t rc = res_r_post_macro("datasignature", text.c_str(), RES_ORDINARY)) return rc;
    out_level = OUT_RESULT;
    out_text("  ");
    out_text(text.c_str());
    out_newline();
    return 0;
}
