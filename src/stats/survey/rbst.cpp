#include "stats/survey/rbst.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr/expr.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/syntax.h"
#include "matrix/est/est_book.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/matrix.h"
#include "stats/stats_common.h"
#include "stats/survey/svy_walk.h"

bool svy_nonmissing(int32_t var, uint32_t o, bool strings_ok)
{
    if (var == 0) return true;
    if (ds_is_string(ds_typ[var - 1])) {
        if (!strings_ok) return false;
        char c[2];
        ds_get_str_n(ds_current, static_cast<uint32_t>(var), o, c, 1);
        return c[0] != 0;
    }
    return ds_get_num(ds_current, static_cast<uint32_t>(var), o) < MV_SYS;
}

namespace {

int32_t svy_fpc_message()
{
    out_error("fpc must be <= 1 if a rate, or >= no. sampled PSUs per stratum if PSU totals\n");
    return 462;
}

}  // namespace

int32_t svy_fpc_check(double* prev, int32_t fpc_var, uint32_t obs)
{
    if (fpc_var == 0) return 0;
    const double f = ds_get_num(ds_current, static_cast<uint32_t>(fpc_var), obs);
    if (f < 0) {
        out_error("fpc must be >= 0\n");
        return 462;
    }
    if (*prev >= 0 && std::fabs(f - *prev) / std::max(f, 1.0) > 1e-7) {
        out_error("fpc for all observations within a stratum must be the same\n");
        return 462;
    }
    *prev = f;
    return 0;
}

int32_t svy_fpc_apply(double* mult, double* prev_kind, double f, double n)
{
    if (f > 1 && n > f) return svy_fpc_message();
    if (*prev_kind >= 0 && ((*prev_kind <= 1 && f > 1) || (*prev_kind > 1 && f <= 1))) return svy_fpc_message();
    const double r = f <= 1 ? f : n / f;
    *mult *= 1 - r;
    *prev_kind = f;
    return 0;
}

namespace {

// What the design walk hands back to _ROBUST's own rules: the request and
// the sample, the fpc seen so far, the overall factor of stratified designs
// and the counts of strata and of units.
struct rbst_rules {
    const rbst_req* q = nullptr;
    const uint32_t* idx = nullptr;  // the observation of each sample row
    const char* unit = "PSU";
    double fprev = -1, fkind = -1;
    double g = 1;
    double units = 0;               // PSUs (or observations, or weights) over the groups
    int32_t n_strata = 0;
};

// The score row of sample row r: each equation's score times its columns'
// values (1 for the constant), 0 outside the subpopulation.
void rbst_score(double* u, const void* ctx, int64_t r, int32_t g)
{
    const auto& c = *static_cast<const rbst_rules*>(ctx);
    const rbst_req& q = *c.q;
    if (g < 0) {
        std::fill(u, u + q.k, 0.0);
        return;
    }
    const uint32_t o = c.idx[r];
    for (size_t e = 0; e < q.score_vars.size(); ++e) {
        const double s = ds_get_num(ds_current, static_cast<uint32_t>(q.score_vars[e]), o);
        for (int32_t col = q.eq_first[e]; col <= q.eq_last[e]; ++col) {
            const int32_t v = q.col_var[static_cast<size_t>(col)];
            const double x = v == 0 ? 1 : q.fv_table ? fvl::fv_term_value(q.fv_table, col, o)
                                                     : ds_get_num(ds_current, static_cast<uint32_t>(v), o);
            u[col] = s * x;
        }
    }
}

// Every observation's fpc is checked within its stratum (the whole sample
// without strata).
int32_t rbst_row(void* ctx, int64_t r, bool first)
{
    auto& c = *static_cast<rbst_rules*>(ctx);
    if (first) c.fprev = -1;
    return svy_fpc_check(&c.fprev, c.q->fpc_var, c.idx[r]);
}

// A stratum's factor g / ((n - 1) n), 1 / n^2 under minus(0), with its fpc;
// a stratum of one unit stops the command or, without fatal, makes the
// whole variance 0. Without strata the sample's one group has factor 1 and
// the multiplier comes after the walk.
int32_t rbst_group(void* ctx, int32_t, double n, int64_t, double* f)
{
    auto& c = *static_cast<rbst_rules*>(ctx);
    const rbst_req& q = *c.q;
    if (!q.strata_var) {
        c.units = n;
        *f = 1;
        return 0;
    }
    ++c.n_strata;
    double mh;
    if (q.minus == 0) {
        mh = 1 / (n * n);
    } else if (n <= 1) {
        if (q.fatal) {
            out_error(q.psu_var ? (std::string("stratum with only one ") + c.unit + " detected\n").c_str()
                                : "stratum with only one observation detected\n");
            return 460;
        }
        mh = 0;
        c.g = 0;
    } else {
        mh = c.g / ((n - 1) * n);
    }
    if (q.fpc_var)
        if (int32_t rc = svy_fpc_apply(&mh, &c.fkind, c.fprev, n)) return rc;
    c.units += n;
    *f = mh;
    return 0;
}

// The sample of one computation in the walk's processing order, with the
// design keys and the walk's work space.
struct rbst_sample {
    bool marked = false, weighted = false, fw = false, sorted = false;
    int kind = 0;
    int64_t n = 0;
    std::vector<uint32_t> idx;      // the observation of each row
    std::vector<double> wt;
    std::vector<int32_t> grp;       // 0 in the subpopulation, else -1
    std::vector<double> skey, pkey; // strata and PSUs as numbers that change where their values do
    std::vector<double> work, u, z, ubar, dwork;
};

int32_t rbst_err_minus(const rbst_req& q)
{
    out_error(("number of obs must be greater than " + std::to_string(q.minus) +
               " for robust variance computation\n").c_str());
    return 461;
}

// The sample: observations passing if/in, weights and completeness; or
// the caller's sample as it is marked.
int32_t rbst_read_sample(rbst_req& q, rbst_sample& s)
{
    const int32_t k = q.k;
    const bool marked = s.marked, weighted = s.weighted, fw = s.fw;
    const int kind = s.kind;
    std::vector<uint32_t>& idx = s.idx;
    std::vector<double>& wt = s.wt;
    const double caller_N = q.N, caller_sum_w = q.sum_w;
    q.sum_w = q.sum_wsub = 0;
    q.n_sub = 0;
    const obs_select& sel = q.sel;
    const int64_t first = std::max<int64_t>(1, sel.first), last = std::min<int64_t>(ds_N, sel.last);
    for (int64_t o = first; o <= last; ++o) {
        util_poll_tick();
        if (break_flag) return 1;
        const auto u = static_cast<uint32_t>(o);
        double w = 1;
        if (marked) {
            // The caller's sample, taken as it is marked.
            if (ds_get_num(ds_current, static_cast<uint32_t>(q.index_var), u) == 0) continue;
            if (q.weight_var) w = ds_get_num(ds_current, static_cast<uint32_t>(q.weight_var), u);
        } else {
            if (!obs_meets_cond(sel, u)) continue;
            bool complete = true;
            for (int32_t c = 0; c < k && complete; ++c) {
                const int32_t v = q.col_var[static_cast<size_t>(c)];
                complete = q.fv_table ? v == 0 || fvl::fv_term_value(q.fv_table, c, u) < MV_SYS
                                      : svy_nonmissing(v, u, false);
            }
            for (int32_t sv : q.score_vars) complete = complete && svy_nonmissing(sv, u, false);
            complete = complete && svy_nonmissing(q.strata_var, u, true) && svy_nonmissing(q.psu_var, u, true);
            if (weighted) {
                w = obs_weight_value(sel, o);
                if (!(w < MV_SYS)) continue;
                if (w == 0 && !(q.zeroweight && !fw)) continue;
                if (w < 0 && kind != SYN_WT_I) return err_rc(402);
                if (fw && w != std::floor(w)) return err_rc(401);
            }
            if (!complete || !svy_nonmissing(q.fpc_var, u, false) || !svy_nonmissing(q.subpop_var, u, false)) continue;
        }
        q.sum_w += w;
        idx.push_back(u);
        wt.push_back(w);
        if (q.subpop_var && ds_get_num(ds_current, static_cast<uint32_t>(q.subpop_var), u) != 0) {
            ++q.n_sub;
            q.sum_wsub += w;
        }
    }
    const auto n = static_cast<int64_t>(idx.size());
    s.n = n;
    q.n = n;
    q.N = static_cast<double>(n);
    if (fw) {
        q.N = q.sum_w = std::round(q.sum_w);
        q.sum_wsub = std::round(q.sum_wsub);
    }
    if (marked && (q.strata_var || q.psu_var)) {
        q.N = caller_N;
        q.sum_w = caller_sum_w;
    }
    return 0;
}

// Order by stratum, then PSU; the sort is stable so that the data's order
// holds within a PSU. Numeric keys are read once, in the data's order;
// strings are compared through the reader. Then the design as the walk
// reads it: the sample in processing order, the strata and PSUs as keys,
// and each row's subpopulation group.
void rbst_order_design(const rbst_req& q, rbst_sample& s)
{
    const int64_t n = s.n;
    std::vector<uint32_t>& idx = s.idx;
    svy_key_reader sk, pk;
    sk.set(q.strata_var);
    pk.set(q.psu_var);
    std::vector<double> sv, pv;
    auto load = [&](const svy_key_reader& r, std::vector<double>& v) {
        if (r.var == 0 || r.str) return;
        v.resize(static_cast<size_t>(n));
        for (size_t i = 0; i < v.size(); ++i) v[i] = r.num(idx[i]);
    };
    load(sk, sv);
    load(pk, pv);
    auto key_cmp = [&](const svy_key_reader& r, const std::vector<double>& v, int64_t a, int64_t c) {
        if (r.var == 0) return 0;
        if (!r.str) {
            const double x = v[static_cast<size_t>(a)], y = v[static_cast<size_t>(c)];
            return x < y ? -1 : x > y ? 1 : 0;
        }
        return r.cmp(idx[static_cast<size_t>(a)], idx[static_cast<size_t>(c)]);
    };
    const bool sorted = s.sorted;
    std::vector<int64_t> order(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
    if (sorted)
        std::stable_sort(order.begin(), order.end(), [&](int64_t a, int64_t c) {
            const int sc = key_cmp(sk, sv, a, c);
            if (sc) return sc < 0;
            return key_cmp(pk, pv, a, c) < 0;
        });
    if (sorted) {
        if (q.strata_var) s.skey.resize(static_cast<size_t>(n));
        if (q.psu_var) s.pkey.resize(static_cast<size_t>(n));
        double sl = 0, pl = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0) {
                if (q.strata_var && key_cmp(sk, sv, order[i - 1], order[i]) != 0) sl += 1, pl += 1;
                else if (q.psu_var && key_cmp(pk, pv, order[i - 1], order[i]) != 0) pl += 1;
            }
            if (q.strata_var) s.skey[i] = sl;
            if (q.psu_var) s.pkey[i] = pl;
        }
        std::vector<uint32_t> sidx(static_cast<size_t>(n));
        std::vector<double> swt(static_cast<size_t>(n));
        for (size_t i = 0; i < sidx.size(); ++i) {
            sidx[i] = idx[static_cast<size_t>(order[i])];
            swt[i] = s.wt[static_cast<size_t>(order[i])];
        }
        idx.swap(sidx);
        s.wt.swap(swt);
    }
    auto in_sub = [&](uint32_t o) {
        return q.subpop_var == 0 || ds_get_num(ds_current, static_cast<uint32_t>(q.subpop_var), o) != 0;
    };
    s.grp.resize(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) s.grp[static_cast<size_t>(i)] = in_sub(idx[static_cast<size_t>(i)]) ? 0 : -1;
}

// The walk over the design: the overall factor of stratified designs, then
// the score outer products summed by stratum and PSU into M.
int32_t rbst_walk(const rbst_req& q, rbst_sample& s, rbst_rules& rules, std::vector<double>& M)
{
    const auto uk = static_cast<size_t>(q.k);
    const double N = q.N;
    const double minus = q.minus;
    if (q.strata_var) {
        if (N <= minus) {
            if (q.fatal) return rbst_err_minus(q);
            rules.g = 0;
        } else {
            rules.g = minus > 1 ? (N - 1) / (N - minus) : 1;
        }
    }
    s.work.assign(uk * uk, 0);
    s.u.assign(uk, 0);
    s.z.assign(uk, 0);
    s.ubar.assign(uk, 0);
    s.dwork.assign(uk, 0);
    svw_walk w;
    w.N = s.n;
    w.k = q.k;
    w.stages = 1;
    if (q.strata_var) w.strata = {s.skey.data(), 1};
    if (q.psu_var) w.units = {s.pkey.data(), 1};
    w.wt = s.wt.data();
    w.grp = s.grp.data();
    w.score = rbst_score;
    w.sctx = &rules;
    // Frequency weights count as that many units where observations are
    // the units. Without strata or PSUs the walk adds each observation's
    // score outer product times its weight squared (times the weight with
    // frequency weights), uncentred, and the multiplier comes after; with
    // strata a stratum is centred at its total, n t - T.
    w.n_by_weight = s.fw;
    w.n_weight_trunc = false;
    w.weight_squared = !s.fw && !s.sorted;
    w.whole_first_pass = q.fpc_var != 0;
    w.first_centre = svw_centre::none;
    w.group_rule = rbst_group;
    w.row_check = q.fpc_var ? rbst_row : nullptr;
    w.rule_ctx = &rules;
    w.centre_at_total = true;
    w.factor_later = true;
    w.poll_rows = true;
    w.M = s.work.data();
    w.u = s.u.data();
    w.z = s.z.data();
    w.ubar = s.ubar.data();
    w.dwork = s.dwork.data();
    w.V = M.data();
    return svw_walk_stages(w);
}

// The simple-random-sampling sums, each subpopulation observation once in
// processing order.
int32_t rbst_srs_sums(rbst_req& q, rbst_sample& s, const rbst_rules& rules)
{
    const auto uk = static_cast<size_t>(q.k);
    std::vector<double>& z = s.z;
    q.srs.assign(q.want_srs ? uk * uk : 0, 0);
    if (q.want_srs)
        for (int64_t i = 0; i < s.n; ++i) {
            if (s.grp[static_cast<size_t>(i)] < 0) continue;
            rbst_score(z.data(), &rules, i, 0);
            const double wa = s.wt[static_cast<size_t>(i)];
            for (size_t a = 0; a < uk; ++a)
                for (size_t c = 0; c <= a; ++c) q.srs[a * uk + c] += wa * z[a] * z[c];
            util_poll_tick();
            if (break_flag) return 1;
        }
    return 0;
}

// The small-sample multiplier of the design's kind, with its fpc, and the
// counts of clusters and strata; then M scaled and made symmetric, and
// rescaled for analytic weights.
int32_t rbst_scale(rbst_req& q, const rbst_sample& s, rbst_rules& rules, std::vector<double>& M)
{
    const auto uk = static_cast<size_t>(q.k);
    const double N = q.N;
    const double minus = q.minus;
    double mult = 1;
    if (!s.sorted) {
        // (a) each observation its own unit.
        if (N > minus) {
            mult = minus == 0 ? 1 : N / (N - minus);
        } else {
            if (q.fatal) return rbst_err_minus(q);
            mult = 0;
        }
        if (q.fpc_var)
            if (int32_t rc = svy_fpc_apply(&mult, &rules.fkind, rules.fprev, N)) return rc;
        q.n_clust = N;
        q.n_strata = 1;
    } else if (!q.strata_var) {
        // (b) PSUs without strata.
        const double K = rules.units;
        if (minus == 0) {
            mult = 1;
        } else if (N <= minus) {
            if (q.fatal) return rbst_err_minus(q);
            mult = 0;
        } else if (K <= 1) {
            if (q.fatal) {
                out_error((std::string("only one ") + rules.unit + " detected\n").c_str());
                return 460;
            }
            mult = 0;
        } else if (minus == 1) {
            mult = K / (K - 1);
        } else {
            mult = (N - 1) * K / ((K - 1) * (N - minus));
        }
        if (q.fpc_var)
            if (int32_t rc = svy_fpc_apply(&mult, &rules.fkind, rules.fprev, K)) return rc;
        q.n_clust = K;
        q.n_strata = 1;
    } else {
        // (c), (d): strata, with or without PSUs.
        q.n_clust = rules.units;
        q.n_strata = rules.n_strata;
        mult = rules.g == 0 ? 0 : 1;
    }
    for (size_t i = 0; i < uk; ++i)
        for (size_t j = 0; j <= i; ++j) M[i * uk + j] = M[j * uk + i] *= mult;
    for (size_t i = 0; i < uk && q.want_srs; ++i)
        for (size_t j = 0; j < i; ++j) q.srs[j * uk + i] = q.srs[i * uk + j];
    if (s.kind == SYN_WT_A) {
        if (q.sum_w == 0) return err_rc(463);
        const double c = (N / q.sum_w) * (N / q.sum_w);
        for (double& x : M) x *= c;
    }
    return 0;
}

}  // namespace

int32_t rbst_compute(rbst_req& q, std::vector<double>& M)
{
    const auto uk = static_cast<size_t>(q.k);
    M.assign(uk * uk, 0);
    rbst_sample s;
    s.marked = q.index_var != 0 && q.n == 0;
    s.weighted = s.marked ? q.weight_var != 0 : q.sel.has_weight() && q.sel.wt_kind != 0;
    s.kind = s.weighted ? q.sel.wt_kind : 0;
    s.fw = s.kind == SYN_WT_F;
    if (int32_t rc = rbst_read_sample(q, s)) return rc;
    if (s.n == 0) {
        err_note_no_obs();
        return 0;
    }
    s.sorted = q.strata_var || q.psu_var;
    rbst_order_design(q, s);
    rbst_rules rules;
    rules.q = &q;
    rules.idx = s.idx.data();
    rules.unit = q.psu_word ? "PSU" : "cluster";
    if (int32_t rc = rbst_walk(q, s, rules, M)) return rc;
    if (int32_t rc = rbst_srs_sums(q, s, rules)) return rc;
    return rbst_scale(q, s, rules, M);
}

std::vector<double> rbst_mat_sandwich(const std::vector<double>& D, const std::vector<double>& M, int32_t n, double h)
{
    const auto un = static_cast<size_t>(n);
    std::vector<double> DM(un * un, 0), R(un * un, 0);
    for (size_t a = 0; a < un; ++a)
        for (size_t b = 0; b < un; ++b) {
            double s = 0;
            for (size_t q = 0; q < un; ++q) s += D[a * un + q] * M[q * un + b];
            DM[a * un + b] = s;
        }
    for (size_t a = 0; a < un; ++a)
        for (size_t b = 0; b <= a; ++b) {
            double s = 0;
            for (size_t q = 0; q < un; ++q) s += DM[a * un + q] * D[q * un + b];
            R[a * un + b] = R[b * un + a] = h * s;
        }
    return R;
}
