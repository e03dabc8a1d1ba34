#include "stats/cmd/predict_cmd.h"

#include <cstddef>

#include "core/errors.h"
#include "core/events.h"
#include "core/settings.h"
#include "data/dataset.h"
#include "data/segments.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "stats/predict/prd_predict.h"

namespace {

// The statistic options in the order they are examined; the first given
// wins and the others stay unread.
struct prd_opt {
    const char* name;
    int min;
    int stat;
};

int prd_read_stats(syn_block* b, const prd_opt* opts, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (syn_opt_onoff(b, opts[i].name, opts[i].min, 0) == 1) return opts[i].stat;
    return PRD_NONE;
}

// The statistic the options ask for, from those the model's class offers.
int prd_requested_stat(syn_block* b, int32_t cls)
{
    static const prd_opt basic[] = {{"index", 1, PRD_XB}, {"xb", 2, PRD_XB}};
    static const prd_opt stdp[] = {{"stdp", 4, PRD_STDP}};
    static const prd_opt lin[] = {{"residuals", 1, PRD_RESID}, {"stdf", 4, PRD_STDF},    {"stdr", 4, PRD_STDR},
                                  {"rstandard", 3, PRD_RSTANDARD}, {"rstudent", 3, PRD_RSTUDENT},
                                  {"cooksd", 1, PRD_COOKSD},   {"hat", 1, PRD_HAT}};
    static const prd_opt resid[] = {{"residuals", 1, PRD_RESID}};
    static const prd_opt diff[] = {{"stddp", 4, PRD_STDDP}};
    int stat = prd_read_stats(b, basic, 2);
    if (stat == PRD_NONE && cls != 5) stat = prd_read_stats(b, stdp, 1);
    if (stat == PRD_NONE) {
        if (cls == 1 || cls == 2 || cls == 10) stat = prd_read_stats(b, lin, 7);
        else if (cls == 5 || cls == 8) stat = prd_read_stats(b, resid, 1);
        else if (cls == 4 || cls == 7) stat = prd_read_stats(b, diff, 1);
        else if (cls == 9 || cls == 11) {
            stat = prd_read_stats(b, resid, 1);
            if (stat == PRD_NONE) stat = prd_read_stats(b, diff, 1);
        }
    }
    return stat;
}

// The line's request: the options the last fit's class reads (an option
// of another class stays unread, and is refused once the job is set up).
int32_t prd_read_request(syn_block* b, prd_request& r)
{
    char cname[130] = "";
    syn_opt_string(b, "constant", 3, cname, sizeof cname);
    if (cname[0]) {
        const int32_t v = prd_var_find(cname, 1);
        if (v < 0) return -v;
        r.cons_var = v;
    }
    r.label = syn_opt_onoff(b, "label", 3, 1) == 1;
    r.cls = est_last_class();
    r.type = est_type_code();
    if (r.cls < 1 || r.cls > 11) return 0;
    r.stat = prd_requested_stat(b, r.cls);
    char words[256] = "";
    if (r.cls == 3 && (r.type == 3 || r.type == 4)) {
        r.asif = syn_opt_onoff(b, "asif", 1, 0) == 1;
        if (!r.asif && r.stat != PRD_STDP) r.rules = syn_opt_onoff(b, "rules", 2, 0) == 1;
    } else if (r.cls == 4 || r.cls == 7) {
        syn_opt_words(b, "outcome", 1, words, sizeof words, 80);
        if (!words[0]) syn_opt_words(b, "equation", 1, words, sizeof words, 80);
    } else if (r.cls == 9 || r.cls == 11) {
        syn_opt_words(b, "equation", 1, words, sizeof words, 80);
    }
    r.equations = words;
    r.offset = syn_opt_onoff(b, "offset", 3, set_version >= 600 ? 1 : 0) == 1;
    r.sel = obs_select_of(b);
    r.nvars = b->vl_n;
    r.var = b->vl_n > 0 ? b->vl_vr[0] : 0;
    return 0;
}

int32_t prd_run(syn_block* b)
{
    prd_request r;
    if (int32_t rc = prd_read_request(b, r)) return rc;
    prd_job_ptr job;
    if (int32_t rc = prd_setup(r, &job)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    return prd_predict(*job);
}

}  // namespace

int32_t cmd__predict(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .varlist = SYN_REQUIRED, .weights = SYN_REFUSED, .options = SYN_OPTIONAL, .existing = 0};
    // The new variable's records may wait to widen until its cells are
    // made, so that they move and are filled in one pass (the parser adds
    // the variable).
    const ds_widen_later widen(ctx.by.mode == 0 ? ds_current : nullptr);
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    const int32_t rc = prd_run(b);
    if (rc) return break_flag ? 1 : rc;
    ctx.var_mark = static_cast<int32_t>(ds_K);
    return 0;
}
