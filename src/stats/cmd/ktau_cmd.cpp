/*
 * Reads four numeric variables, counts concordant minus discordant pairs of the first two, and
 * sums three polynomials of each of the other two over the same rows. cmd__ktau settles the
 * observation range first, then makes one linear pass for the tie terms and a quadratic pass for
 * the score. ktau_post then replaces r() with the totals, so this code leaves r() alone until
 * counting has ended.
 */
#include "stats/cmd/ktau_cmd.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "stats/cmd/line_checks.h"
#include "stats/stats_common.h"

namespace {

// 2^-52: pairs within ten of these, relative to the later observation, are
// ties.
constexpr double KTAU_EPS = 2.220446049250313e-16;

struct ktau_sums {
    double score = 0, xt = 0, yt = 0, xt2 = 0, yt2 = 0, xt3 = 0, yt3 = 0;
};

int32_t ktau_post(const ktau_sums& s)
{
    const struct {
        const char* name;
        double v;
    } rows[] = {{"score", s.score}, {"xt", s.xt},   {"yt", s.yt},  {"xt2", s.xt2},
                {"yt2", s.yt2},     {"xt3", s.xt3}, {"yt3", s.yt3}};
    res_r_clear();
    for (const auto& r : rows) {
        if (int32_t rc = res_r_post_scalar(r.name, RES_ORDINARY, r.v)) return rc;
    }
    return 0;
}

}  // namespace

int32_t cmd__ktau(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .factor_vars = 3,
        .cond = SYN_REFUSED,
        .varlist = SYN_REQUIRED,
        .weights = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    if (int32_t rc = stat_varlist_count(b, 4)) return rc;
    for (int k = 0; k < 4; ++k)
        if (ds_is_string(ds_current->var.typ.p[b->vl_vr[k] - 1])) return err_rc(109);
    const int64_t f = std::max<int64_t>(1, b->in_first);
    int64_t e = std::min<int64_t>(ds_N, b->in_last);
    // Without N() the range ends where "in" ends; a given N replaces that end, even beyond it: in
    // 5/20 with N(50) runs from 5 to 50 if the data have that many rows.
    const int32_t last = syn_opt_long(b, "N", 1, static_cast<int32_t>(e));
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (last > static_cast<int64_t>(ds_N)) return syn_check_obsno("N", last, 1, ds_N);
    e = last;
    if (e < f) return 0;

    const auto n = static_cast<size_t>(e - f + 1);
    std::vector<double> x(n), y(n);
    ktau_sums s;
    const auto vx = static_cast<uint32_t>(b->vl_vr[0]), vy = static_cast<uint32_t>(b->vl_vr[1]);
    const auto vt = static_cast<uint32_t>(b->vl_vr[2]), vu = static_cast<uint32_t>(b->vl_vr[3]);
    for (size_t i = 0; i < n; ++i) {
        const auto o = static_cast<uint32_t>(f + static_cast<int64_t>(i));
        x[i] = ds_get_num(ds_current, vx, o);
        y[i] = ds_get_num(ds_current, vy, o);
        const double t = ds_get_num(ds_current, vt, o), u = ds_get_num(ds_current, vu, o);
        // The sums run over rows, not distinct groups, so a size stored on several rows counts on
        // each. A size of 1 adds 0 to all three sums; 3 adds 2*11 = 22, 2 and 2.
        s.xt += (t - 1) * (2 * t + 5);
        s.xt2 += t - 1;
        s.xt3 += (t - 1) * (t - 2);
        s.yt += (u - 1) * (2 * u + 5);
        s.yt2 += u - 1;
        s.yt3 += (u - 1) * (u - 2);
    }
    // Whole counts: exact in a double however they are added up.
    int64_t score = 0;
    int32_t rc = 0;
    for (size_t i = 1; i < n; ++i) {
        const double xi = x[i], yi = y[i];
        const double tx = 10 * KTAU_EPS * std::fabs(xi), ty = 10 * KTAU_EPS * std::fabs(yi);
        int64_t part = 0;
        for (size_t h = 0; h < i; ++h) {
            const double dx = x[h] - xi, dy = y[h] - yi;
            // A pair tied in either variable adds nothing. With x = 1, 2, 3 and y = 1, 3, 2 the
            // pairs give +1, +1 and -1, a score of 1.
            if (std::fabs(dx) > tx && std::fabs(dy) > ty) part += dx * dy > 0 ? 1 : -1;
        }
        score += part;
        util_poll_tick();
        if (break_flag) {
            rc = 1;
            break;
        }
    }
    s.score = static_cast<double>(score);
    // After a break the pairs counted so far are still posted, and rc 1 follows.
    if (int32_t prc = ktau_post(s)) return prc;
    return rc;
}
