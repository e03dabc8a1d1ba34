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
#include "interp/expr.h"
#include "interp/iftest.h"
#include "interp/syntax.h"
#include "matrix/est_book.h"
#include "matrix/fv_cols.h"
#include "matrix/matrix.h"
#include "stats/stats_common.h"

namespace {

}  // namespace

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

int32_t rbst_compute(rbst_req& q, const syn_block* b, std::vector<double>& M)
{
    const int32_t k = q.k;
    const auto uk = static_cast<size_t>(k);
    M.assign(uk * uk, 0);
    const bool marked = q.index_var != 0 && q.n == 0;
    const bool weighted = marked ? q.weight_var != 0 : b->has_wexp && b->wt_kind != 0;
    const int kind = weighted ? b->wt_kind : 0;
    const bool fw = kind == SYN_WT_F;

    // The sample: observations passing if/in, weights and completeness.
    std::vector<uint32_t> idx;
    std::vector<double> wt;
    const double caller_N = q.N, caller_sum_w = q.sum_w;
    q.sum_w = q.sum_wsub = 0;
    q.n_sub = 0;
    const int64_t first = std::max<int32_t>(1, b->in_first), last = std::min<int64_t>(ds_N, b->in_last);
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
            if (!util_if_true_in(b, u)) continue;
            bool complete = true;
            for (int32_t c = 0; c < k && complete; ++c) {
                const int32_t v = q.col_var[static_cast<size_t>(c)];
                complete = q.fv_table ? v == 0 || fvl::fv_term_value(q.fv_table, c, u) < MV_SYS
                                      : svy_nonmissing(v, u, false);
            }
            for (int32_t s : q.score_vars) complete = complete && svy_nonmissing(s, u, false);
            complete = complete && svy_nonmissing(q.strata_var, u, true) && svy_nonmissing(q.psu_var, u, true);
            if (weighted) {
                w = expr_eval_num(b, b->wepgm, o);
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
    if (n == 0) {
        err_note_no_obs();
        return 0;
    }

    // Order by stratum, then PSU; the sort is stable so that the data's
    // order holds within a PSU.
    svy_key_reader sk, pk;
    sk.set(q.strata_var);
    pk.set(q.psu_var);
    std::vector<int64_t> order(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
    if (q.strata_var || q.psu_var)
        std::stable_sort(order.begin(), order.end(), [&](int64_t a, int64_t c) {
            const uint32_t oa = idx[static_cast<size_t>(a)], oc = idx[static_cast<size_t>(c)];
            const int s = sk.cmp(oa, oc);
            if (s) return s < 0;
            return pk.cmp(oa, oc) < 0;
        });

    std::vector<double> z(uk), T(uk), t(uk);
    auto score_row = [&](uint32_t o) {
        for (size_t e = 0; e < q.score_vars.size(); ++e) {
            const double s = ds_get_num(ds_current, static_cast<uint32_t>(q.score_vars[e]), o);
            for (int32_t c = q.eq_first[e]; c <= q.eq_last[e]; ++c) {
                const int32_t v = q.col_var[static_cast<size_t>(c)];
                const double x = v == 0 ? 1 : q.fv_table ? fvl::fv_term_value(q.fv_table, c, o)
                                                         : ds_get_num(ds_current, static_cast<uint32_t>(v), o);
                z[static_cast<size_t>(c)] = s * x;
            }
        }
    };
    auto in_sub = [&](uint32_t o) {
        return q.subpop_var == 0 || ds_get_num(ds_current, static_cast<uint32_t>(q.subpop_var), o) != 0;
    };
    q.srs.assign(q.want_srs ? uk * uk : 0, 0);
    // The simple-random-sampling sums of a subpopulation observation whose
    // score row is in z; each observation adds once, in one of the passes.
    auto add_srs = [&](double w) {
        if (!q.want_srs) return;
        for (size_t i = 0; i < uk; ++i)
            for (size_t j = 0; j <= i; ++j) q.srs[i * uk + j] += w * z[i] * z[j];
    };
    auto add_outer = [&](const std::vector<double>& x, double c) {
        for (size_t i = 0; i < uk; ++i)
            for (size_t j = 0; j <= i; ++j) M[i * uk + j] += c * x[i] * x[j];
    };
    const double N = q.N;
    const double minus = q.minus;
    auto err_minus = [&]() {
        out_error(("number of obs must be greater than " + std::to_string(q.minus) +
                   " for robust variance computation\n").c_str());
        return 461;
    };
    const char* unit = q.psu_word ? "PSU" : "cluster";
    double fprev = -1, fkind = -1;
    // The fpc check of sample position at (observation o), then its weighted
    // score row added to the running total when it is in the subpopulation.
    auto add_total = [&](int64_t at, uint32_t o, bool srs) -> int32_t {
        if (int32_t rc = svy_fpc_check(&fprev, q.fpc_var, o)) return rc;
        if (in_sub(o)) {
            score_row(o);
            for (size_t j = 0; j < uk; ++j) T[j] += wt[static_cast<size_t>(at)] * z[j];
            if (srs) add_srs(wt[static_cast<size_t>(at)]);
        }
        return 0;
    };
    double mult = 1;

    if (!q.strata_var && !q.psu_var) {
        // (a) each observation its own unit.
        for (int64_t i = 0; i < n; ++i) {
            const uint32_t o = idx[static_cast<size_t>(i)];
            if (int32_t rc = svy_fpc_check(&fprev, q.fpc_var, o)) return rc;
            if (!in_sub(o)) continue;
            score_row(o);
            const double w = wt[static_cast<size_t>(i)];
            add_srs(w);
            add_outer(z, fw ? w : w * w);
            util_poll_tick();
            if (break_flag) return 1;
        }
        if (N > minus) {
            mult = minus == 0 ? 1 : N / (N - minus);
        } else {
            if (q.fatal) return err_minus();
            mult = 0;
        }
        if (q.fpc_var)
            if (int32_t rc = svy_fpc_apply(&mult, &fkind, fprev, N)) return rc;
        q.n_clust = N;
        q.n_strata = 1;
    } else if (!q.strata_var) {
        // (b) PSUs without strata.
        int64_t K = 0;
        std::fill(T.begin(), T.end(), 0);
        for (int64_t i = 0; i < n; ++i) {
            const int64_t at = order[static_cast<size_t>(i)];
            const uint32_t o = idx[static_cast<size_t>(at)];
            if (int32_t rc = add_total(at, o, true)) return rc;
            const bool end = i + 1 == n || !pk.same(o, idx[static_cast<size_t>(order[static_cast<size_t>(i + 1)])]);
            if (end) {
                add_outer(T, 1);
                std::fill(T.begin(), T.end(), 0);
                ++K;
            }
            util_poll_tick();
            if (break_flag) return 1;
        }
        if (minus == 0) {
            mult = 1;
        } else if (N <= minus) {
            if (q.fatal) return err_minus();
            mult = 0;
        } else if (K <= 1) {
            if (q.fatal) {
                out_error((std::string("only one ") + unit + " detected\n").c_str());
                return 460;
            }
            mult = 0;
        } else if (minus == 1) {
            mult = static_cast<double>(K) / (K - 1);
        } else {
            mult = (N - 1) * K / ((K - 1) * (N - minus));
        }
        if (q.fpc_var)
            if (int32_t rc = svy_fpc_apply(&mult, &fkind, fprev, static_cast<double>(K))) return rc;
        q.n_clust = static_cast<double>(K);
        q.n_strata = 1;
    } else {
        // (c), (d): strata, with or without PSUs.
        double g;
        if (N <= minus) {
            if (q.fatal) return err_minus();
            g = 0;
        } else {
            g = minus > 1 ? (N - 1) / (N - minus) : 1;
        }
        q.n_clust = 0;
        q.n_strata = 0;
        int64_t s0 = 0;
        while (s0 < n) {
            int64_t s1 = s0;
            const uint32_t head = idx[static_cast<size_t>(order[static_cast<size_t>(s0)])];
            while (s1 < n && sk.same(head, idx[static_cast<size_t>(order[static_cast<size_t>(s1)])])) ++s1;
            ++q.n_strata;
            // First pass: the stratum's total and its count of units.
            std::fill(T.begin(), T.end(), 0);
            double nh = 0;
            fprev = -1;
            for (int64_t i = s0; i < s1; ++i) {
                const int64_t at = order[static_cast<size_t>(i)];
                const uint32_t o = idx[static_cast<size_t>(at)];
                if (int32_t rc = add_total(at, o, false)) return rc;
                if (!q.psu_var) nh += fw ? wt[static_cast<size_t>(at)] : 1;
                else if (i + 1 == s1 || !pk.same(o, idx[static_cast<size_t>(order[static_cast<size_t>(i + 1)])])) nh += 1;
            }
            double mh;
            if (minus == 0) {
                mh = 1 / (nh * nh);
            } else if (nh <= 1) {
                if (q.fatal) {
                    out_error(q.psu_var ? (std::string("stratum with only one ") + unit + " detected\n").c_str()
                                        : "stratum with only one observation detected\n");
                    return 460;
                }
                mh = 0;
                g = 0;
            } else {
                mh = g / ((nh - 1) * nh);
            }
            if (q.fpc_var)
                if (int32_t rc = svy_fpc_apply(&mh, &fkind, fprev, nh)) return rc;
            // Second pass: deviations of the units' totals.
            std::fill(t.begin(), t.end(), 0);
            for (int64_t i = s0; i < s1; ++i) {
                const int64_t at = order[static_cast<size_t>(i)];
                const uint32_t o = idx[static_cast<size_t>(at)];
                const double w = wt[static_cast<size_t>(at)];
                if (!q.psu_var) {
                    if (in_sub(o)) {
                        score_row(o);
                        add_srs(w);
                        const double a = fw ? nh : nh * w;
                        for (size_t j = 0; j < uk; ++j) t[j] = a * z[j] - T[j];
                        add_outer(t, fw ? mh * w : mh);
                    } else {
                        add_outer(T, fw ? mh * w : mh);
                    }
                    continue;
                }
                if (in_sub(o)) {
                    score_row(o);
                    add_srs(w);
                    for (size_t j = 0; j < uk; ++j) t[j] += w * z[j];
                }
                if (i + 1 == s1 || !pk.same(o, idx[static_cast<size_t>(order[static_cast<size_t>(i + 1)])])) {
                    for (size_t j = 0; j < uk; ++j) t[j] = nh * t[j] - T[j];
                    add_outer(t, mh);
                    std::fill(t.begin(), t.end(), 0);
                }
                util_poll_tick();
                if (break_flag) return 1;
            }
            q.n_clust += nh;
            s0 = s1;
        }
        mult = g == 0 ? 0 : 1;
    }
    for (size_t i = 0; i < uk; ++i)
        for (size_t j = 0; j <= i; ++j) M[j * uk + i] = M[i * uk + j] *= mult;
    for (size_t i = 0; i < uk && q.want_srs; ++i)
        for (size_t j = 0; j < i; ++j) q.srs[j * uk + i] = q.srs[i * uk + j];
    if (kind == SYN_WT_A) {
        if (q.sum_w == 0) return err_rc(463);
        const double c = (N / q.sum_w) * (N / q.sum_w);
        for (double& x : M) x *= c;
    }
    return 0;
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
