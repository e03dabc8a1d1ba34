/*
 * Transforms one unbroken stretch of observations with stat_dft and stores the real and imaginary
 * results in two new variables. cmd_fft reads the whole command line first, then finds the sample
 * and checks it for a single panel, even time steps and nonmissing values. The variables are
 * created only after the transform succeeds, so a refused sample leaves the dataset without them.
 */
#include "stats/cmd/fft_cmd.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "stats/fft.h"
#include "stats/stats_common.h"

namespace {

int32_t fail459(const char* text)
{
    out_level_scope lv(OUT_ERROR);
    out_text(text);
    return 459;
}

}  // namespace

int32_t cmd_fft(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REQUIRED,
        .options = SYN_OPTIONAL,
    };
    syn_cmd_spec_apply(b, line_spec);
    if (int32_t rc = syn_parse(&ctx.cur, b)) return rc;
    if (b->vl_n < 1 || b->vl_n > 2) return err_rc(b->vl_n < 1 ? 102 : 103);
    char gen[2 * DS_NAME_SIZE + 8] = "";
    syn_opt_words(b, "generate", 3, gen, sizeof gen, 3);
    if (!b->last_found) return err_required("generate()");
    char names[3][DS_NAME_SIZE + 2] = {};
    int words = 0;
    // Up to three words are taken though two are wanted, so that a third one is counted and
    // refused below instead of being dropped. The copy stops one byte short of the zeroed buffer,
    // which keeps every name terminated.
    for (const char* p = gen; *p && words < 3;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        const char* e = std::strchr(p, ' ');
        const size_t len = e ? static_cast<size_t>(e - p) : std::strlen(p);
        std::memcpy(names[words], p, std::min(len, sizeof names[0] - 1));
        ++words;
        p += len;
    }
    if (words != 2) return err_rc(198);
    for (int i = 0; i < 2; ++i)
        if (int32_t rc = syn_check_name(names[i], 1)) return rc;
    const bool inverse = syn_opt_onoff(b, "idft", 4, 0) == 1;
    const int32_t nopt = syn_opt_int(b, "n", 1, 0);
    // last_found belongs to the latest option read, so it is saved at once. It tells n(0), which
    // is refused below, from an absent n(), where nopt is 0 as well.
    const bool n_given = b->last_found != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (int32_t rc = syn_ts_settings()) return rc;

    // The sample: from the first observation in range that passes the
    // condition, while it passes; it must not pass again later.
    int64_t first = -1, last = -1;
    for (int64_t obs = b->in_first; obs <= b->in_last; ++obs) {
        const bool in = !b->has_if || util_if_true_in(b, obs);
        // If observations 3 to 5 pass, 6 fails and 7 passes, last stays at 5, so 7 does not adjoin
        // the run and the command stops.
        if (first < 0) {
            if (in) first = last = obs;
        } else if (last == obs - 1 && in) {
            last = obs;
        } else if (in) {
            return fail459("contiguous sample required\n");
        }
    }
    const int64_t n = first < 0 ? 0 : last - first + 1;
    if (n == 0) return stat_no_obs();
    if (n == 1) return err_rc(2001);
    dsadf* ds = ds_current;
    if (syn_ts.panel) {
        const double p0 = ds_get_num(ds, static_cast<uint32_t>(syn_ts.panel), static_cast<uint32_t>(first));
        for (int64_t obs = first + 1; obs <= last; ++obs)
            if (ds_get_num(ds, static_cast<uint32_t>(syn_ts.panel), static_cast<uint32_t>(obs)) != p0)
                return fail459("sample includes multiple panels\n");
    }
    auto t_at = [&](int64_t obs) { return ds_get_num(ds, static_cast<uint32_t>(syn_ts.tvar), static_cast<uint32_t>(obs)); };
    // At least two observations remain here, so first + 1 exists. Every later step must equal this
    // one exactly: times 1, 3, 5 pass, while 1, 2, 4 fail.
    const double d = t_at(first + 1) - t_at(first);
    for (int64_t obs = first + 2; obs <= last; ++obs)
        if (t_at(obs) - t_at(obs - 1) != d) return fail459("time series may not have gaps\n");
    std::vector<double> x(static_cast<size_t>(n)), y;
    if (b->vl_n == 2) y.resize(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        x[static_cast<size_t>(i)] = syn_var_value(b, 0, first + i);
        if (x[static_cast<size_t>(i)] >= MV_SYS) return fail459("missing values encountered\n");
        if (b->vl_n == 2) {
            y[static_cast<size_t>(i)] = syn_var_value(b, 1, first + i);
            if (y[static_cast<size_t>(i)] >= MV_SYS) return fail459("missing values encountered\n");
        }
    }
    int64_t k = n;
    if (n_given) {
        if (nopt < 1) {
            out_level_scope lv(OUT_ERROR);
            out_text("n() invalid\n");
            return 198;
        }
        // n() can only shorten the result: 20 asked of a sample of 12 gives 12.
        k = std::min<int64_t>(nopt, n);
    }
    std::vector<double> re, im;
    if (int32_t rc = stat_dft(x.data(), y.empty() ? nullptr : y.data(), n, k, inverse, &re, &im)) return rc;
    if (int32_t rc = syn_newvar(names[0], ST_DOUBLE)) return rc;
    // The new variable is the last one, so its position must be read before the second creation
    // moves ds_K on.
    const uint32_t vr = ds_K;
    if (int32_t rc = syn_newvar(names[1], ST_DOUBLE)) return rc;
    const uint32_t vi = ds_K;
    // Outside the sample, and past the frequencies computed, the results
    // are missing.
    for (uint32_t obs = 1; obs <= ds_N; ++obs) {
        // With first at 3 and k at 4, observations 3 to 6 receive results 0 to 3.
        const int64_t i = static_cast<int64_t>(obs) - first;
        const bool have = i >= 0 && i < k;
        ds_set_num(ds, vr, obs, have ? re[static_cast<size_t>(i)] : MV_SYS);
        ds_set_num(ds, vi, obs, have ? im[static_cast<size_t>(i)] : MV_SYS);
    }
    ctx.var_mark = static_cast<int32_t>(ds_K);
    return 0;
}
