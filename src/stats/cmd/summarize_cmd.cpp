#include "stats/cmd/summarize_cmd.h"

#include "core/output.h"
#include "data/dataset.h"
#include "interp/cmd_ctx.h"
#include "interp/options.h"
#include "interp/syntax.h"
#include "interp/weights.h"
#include "stats/summarize.h"

namespace {

// The display options of the plain table. Its rows are plain variables, so
// only nocommas changes what is shown; the others are read so that a line
// written for factor-variable rows is accepted.
int32_t read_display_opts(syn_block* b, stat_summ_opts* o)
{
    static const struct {
        const char* name;
        int min;
    } ignored[] = {{"vsquish", 7}, {"allbaselevels", 13}, {"baselevels", 10}, {"emptycells", 10}, {"omitted", 7},
                   {"lstretch", 8}, {"ci", 2},           {"pvalues", 7},     {"fvlabel", 7}};
    for (const auto& s : ignored) syn_opt_onoff(b, s.name, s.min, 0);
    const bool coeflegend = syn_opt_onoff(b, "coeflegend", 10, 0) == 1;
    const bool selegend = syn_opt_onoff(b, "selegend", 8, 0) == 1;
    o->nocommas = syn_opt_onoff(b, "commas", 6, 1) == 0;
    syn_opt_int(b, "fvwrap", 6, 0);
    char word[64];
    syn_opt_string(b, "fvwrapon", 8, word, sizeof word);
    if (coeflegend && selegend) {
        out_error("only one of coeflegend or selegend is allowed\n");
        return 198;
    }
    return 0;
}

}  // namespace

int32_t stat_summarize_cmd(syn_block* b)
{
    b->sp_vl = SYN_OPTIONAL;
    b->sp_fv = 3;
    b->sp_ts = 0;
    b->sp_wt = SYN_OPTIONAL;
    b->wt_allowed = SYN_WT_A | SYN_WT_F | SYN_WT_I;
    b->sp_opts = SYN_OPTIONAL;
    b->sp_by = SYN_OPTIONAL;
    return 0;
}

int32_t cmd_summarize(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    stat_summarize_cmd(b);
    if (int32_t rc = syn_parse(&ctx.cur, b)) return rc;
    stat_summ_opts o;
    o.format = syn_opt_onoff(b, "format", 1, 0) == 1;
    o.separator = syn_opt_int(b, "separator", 3, 5);
    if (b->has_wexp) syn_weight_assumed(b, SYN_WT_A);
    const bool detail = syn_opt_onoff(b, "detail", 1, 0) == 1;
    o.meanonly = syn_opt_onoff(b, "meanonly", 4, 0) == 1;
    if (detail && o.meanonly) {
        out_error("only one of meanonly or detail may be specified\n");
        return 198;
    }
    if (!detail)
        if (int32_t rc = read_display_opts(b, &o)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (!b->has_vl || b->vl_n == 0) {
        // Every variable.
        if (b->vl_cap < static_cast<int32_t>(ds_K)) return 0;
        for (uint32_t v = 1; v <= ds_K; ++v) {
            b->vl_vr[v - 1] = static_cast<int32_t>(v);
            if (b->vl_rcp) b->vl_rcp[v - 1] = {nullptr, static_cast<int32_t>(v)};
        }
        b->vl_n = static_cast<int32_t>(ds_K);
    }
    return detail ? stat_summarize_detail(b, o.format) : stat_summarize_table(b, o);
}
