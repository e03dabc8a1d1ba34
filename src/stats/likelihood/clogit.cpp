/*
 * Lays a sample out by group and evaluates the conditional logit likelihood on that layout.
 * stat_clogit_build sorts the rows, fills clogit_data and drops groups whose outcomes do not vary;
 * stat_clogit_keep_cols can then narrow the columns before stat_clogit_value runs for a
 * coefficient vector. The evaluation splits the groups into pieces for par_for, and a piece writes
 * to its own sums and to the score slots of its own rows, so no locking is needed. The closed form
 * for one positive relies on the build's sort, which puts the positive row last in its group.
 */
#include "stats/likelihood/clogit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/par.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "stats/likelihood/ml_common.h"
#include "stats/likelihood/subset_sums.h"

namespace {

constexpr int64_t GROUP_GRAIN = 1024;

std::string clogit_commas(int64_t n)
{
    std::string t = std::to_string(n < 0 ? -n : n);
    // Inserting from the right keeps the positions still to come valid: 1234567 becomes 1234,567
    // at i = 4, then 1,234,567 at i = 1.
    for (int i = static_cast<int>(t.size()) - 3; i > 0; i -= 3) t.insert(static_cast<size_t>(i), ",");
    return n < 0 ? "-" + t : t;
}

void overflow_msg(int64_t n, int64_t k)
{
    out_level_scope lv(OUT_ERROR);
    out_ovtx(("{p}" + clogit_commas(n) + " (group size) take\n" + clogit_commas(k) + " (# positives)\n" +
              "combinations results in numeric overflow; computations " + "cannot proceed\n" + "{p_end}\n")
                 .c_str());
    out_flush();
}


// The scratch of one piece of groups, grown to the largest group seen.
struct group_scratch {
    std::vector<double> mean, s, e, xw;
    subset_work sub;
    void fit(int64_t n, int32_t p, int32_t k, bool hess)
    {
        const auto up = static_cast<size_t>(p);
        // The vectors grow and never shrink, so they may be longer than the current group; loops
        // must run to n and p, not to size().
        if (mean.size() < up + 1) mean.resize(up + 1), xw.resize(up + 1);
        if (s.size() < static_cast<size_t>(n)) s.resize(static_cast<size_t>(n)), e.resize(static_cast<size_t>(n));
        sub.fit(k, p, hess);
    }
};

// The sums of one piece of groups.
struct clogit_piece_sums {
    double f = 0;
    std::vector<double> g, H;
    int64_t bad = -1;  // the first group whose recursion overflowed
};

}  // namespace

double stat_clogit_lncomb(int64_t n, int64_t k)
{
    if (k == 1 || k == n - 1) return std::log(static_cast<double>(n));
    const int64_t m = std::min(k, n - k);
    double t = 0;
    // The shorter of k and n - k sets the number of factors, and pairing them as ratios avoids
    // large factorials. For n = 5, k = 2 the ratios are 4/2 and 5/1, giving ln 10. With k = 0 or k
    // = n > 1 the loop is empty and the result is 0.
    for (int64_t j = 0; j < m; ++j)
        t += std::log(static_cast<double>(n - m + 1 + j) / static_cast<double>(m - j));
    return t;
}

int32_t stat_clogit_build(clogit_data& d, const ml_sample& s, const std::vector<int32_t>& gid, bool clear_marker)
{
    const int32_t p = s.k();
    d = clogit_data{};
    d.p = p;
    const int64_t n = s.n;
    // Rows in group, outcome, data order: one key each.
    std::vector<uint64_t> key(static_cast<size_t>(n));
    for (int64_t r = 0; r < n; ++r) {
        const auto u = static_cast<size_t>(r);
        // The group id sits above bit 32, the outcome in bit 32 and the row below it, so one
        // integer sort gives the whole order. The outcome must be 0 or 1, or it would spill into
        // the group id, and row numbers must fit in 32 bits. The row makes each key unique, so the
        // sort has no ties to break.
        key[u] = (static_cast<uint64_t>(static_cast<uint32_t>(gid[u])) << 33) |
                 (static_cast<uint64_t>(s.pos[u]) << 32) | static_cast<uint64_t>(r);
    }
    std::sort(key.begin(), key.end());
    auto row_of = [&](int64_t i) { return static_cast<size_t>(key[static_cast<size_t>(i)] & 0xFFFFFFFFu); };
    auto group_of = [&](int64_t i) { return key[static_cast<size_t>(i)] >> 33; };
    const bool has_off = !s.off.empty();
    d.varies.assign(static_cast<size_t>(p), 0);
    std::vector<uint8_t> seen(static_cast<size_t>(p));
    const auto up = static_cast<size_t>(p);
    d.X.reserve(static_cast<size_t>(n) * up);
    d.start.push_back(0);
    for (int64_t a = 0; a < n;) {
        int64_t z = a;
        while (z + 1 < n && group_of(z + 1) == group_of(a)) ++z;
        const size_t r0 = row_of(a);
        const double w = s.w[r0];
        int64_t k = 0;
        // Variation is found by comparing with the group's first row: if no row differs from it,
        // the column is constant in the group.
        std::fill(seen.begin(), seen.end(), 0);
        bool off_seen = false;
        for (int64_t i = a; i <= z; ++i) {
            const size_t r = row_of(i);
            if (s.weighted && s.w[r] != w) return err_rc(407);
            k += s.pos[r];
            for (int32_t j = 0; j < p; ++j)
                if (s.x[static_cast<size_t>(j)][r] != s.x[static_cast<size_t>(j)][r0]) seen[static_cast<size_t>(j)] = 1;
            if (has_off && s.off[r] != s.off[r0]) off_seen = true;
        }
        const int64_t cnt = z - a + 1;
        // This is tested before the group is kept or dropped, so a group of two positives and no
        // negatives also sets the flag.
        if (k > 1) d.multi = true;
        // With no positives or only positives there is a single possible arrangement, whose
        // conditional probability is 1 whatever the coefficients are.
        if (k > 0 && k < cnt) {
            for (int64_t i = a; i <= z; ++i) {
                const size_t r = row_of(i);
                for (int32_t j = 0; j < p; ++j) d.X.push_back(s.x[static_cast<size_t>(j)][r]);
                if (has_off) d.off.push_back(s.off[r]);
                d.pos.push_back(s.pos[r]);
                d.obs.push_back(s.obs[r]);
            }
            // rows() is the length of obs, so the end of the group can be recorded only after its
            // rows are appended.
            d.start.push_back(d.rows());
            d.gw.push_back(w);
            d.gk.push_back(static_cast<int32_t>(k));
            // At b = 0 every choice of k rows out of cnt is equally likely, so the group's log
            // probability is -ln C(cnt, k); 2 positives in 5 rows give -ln 10.
            d.ll_0 -= w * stat_clogit_lncomb(cnt, k);
            d.w_kept += w * static_cast<double>(cnt);
            for (size_t j = 0; j < up; ++j) d.varies[j] |= seen[j];
            d.off_varies |= off_seen;
        } else {
            d.groups_dropped += s.fweights ? w : 1;
            if (clear_marker && s.marker)
                for (int64_t i = a; i <= z; ++i)
                    ds_set_num(ds_current, static_cast<uint32_t>(s.marker), s.obs[row_of(i)], 0);
        }
        a = z + 1;
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    d.n_kept = d.rows();
    if (s.fweights) {
        double W = 0;
        // With frequency weights a row stands for w observations, so the dropped count is the
        // total weight less the weight kept.
        for (double w : s.w) W += w;
        d.obs_dropped = W - d.w_kept;
    } else {
        d.obs_dropped = static_cast<double>(n - d.n_kept);
    }
    if (d.groups() == 0) {
        out_level_scope lv(OUT_TEXT);
        out_text("outcome does not vary in any group\n");
        return 2000;
    }
    return 0;
}

void stat_clogit_keep_cols(clogit_data& d, const std::vector<uint8_t>& keep)
{
    const auto up = static_cast<size_t>(d.p);
    size_t q = 0;
    for (size_t j = 0; j < up; ++j) q += keep[j] ? 1 : 0;
    // Nothing needs copying when no column goes. Otherwise the rows are packed to q values; start,
    // obs and the group vectors count rows and stay valid, but coefficient vectors must have the
    // new length from here on.
    if (q == up) return;
    std::vector<double> X(static_cast<size_t>(d.rows()) * q);
    for (size_t r = 0; r < static_cast<size_t>(d.rows()); ++r) {
        size_t t = 0;
        for (size_t j = 0; j < up; ++j)
            if (keep[j]) X[r * q + t++] = d.X[r * up + j];
    }
    d.X.swap(X);
    std::vector<uint8_t> v;
    for (size_t j = 0; j < up; ++j)
        if (keep[j]) v.push_back(d.varies[j]);
    d.varies.swap(v);
    d.p = static_cast<int32_t>(q);
}

void stat_clogit_notes(const clogit_data& d, bool fweights)
{
    out_level_scope lv(OUT_TEXT);
    if (d.multi) out_text("note: multiple positive outcomes within groups encountered.\n");
    if (d.groups_dropped > 0) {
        const auto g = static_cast<int64_t>(d.groups_dropped);
        std::string o;
        if (fweights) {
            o = fmt_num("%12.0g", d.obs_dropped);
            // The format pads to 12 characters, and the blanks would show inside the parentheses.
            o.erase(0, o.find_first_not_of(' '));
        } else {
            o = clogit_commas(static_cast<int64_t>(d.obs_dropped));
        }
        out_text(("note: " + (g == 1 ? std::string("1 group (") : clogit_commas(g) + " groups (") + o +
                  " obs) dropped because of all positive or\n")
                     .c_str());
        out_text("      all negative outcomes.\n");
    }
}

int32_t stat_clogit_value(const clogit_data& d, const double* b, bool grad, bool hess, double* f, double* g,
                          double* H, int32_t ld, std::vector<double>* score)
{
    const int32_t p = d.p;
    const auto up = static_cast<size_t>(p);
    const bool deriv = grad || hess;
    const int64_t G = d.groups();
    // At least one piece exists even with no groups, so parts is never empty.
    const int64_t npieces = std::max<int64_t>(par_slices(G, GROUP_GRAIN), 1);
    std::vector<clogit_piece_sums> parts(static_cast<size_t>(npieces));
    const bool has_off = !d.off.empty();
    par_for(G, GROUP_GRAIN, [&](int64_t piece, int64_t lo, int64_t hi) {
        clogit_piece_sums& ps = parts[static_cast<size_t>(piece)];
        if (grad) ps.g.assign(up, 0);
        if (hess) ps.H.assign(up * up, 0);
        group_scratch w;
        for (int64_t gi = lo; gi < hi; ++gi) {
            const int64_t a = d.start[static_cast<size_t>(gi)];
            const int64_t n = d.start[static_cast<size_t>(gi) + 1] - a;
            const int32_t k = d.gk[static_cast<size_t>(gi)];
            const double wt = d.gw[static_cast<size_t>(gi)];
            w.fit(n, p, k, hess);
            const double* X = d.X.data() + static_cast<size_t>(a) * up;
            double* mean = w.mean.data();
            // Centring the columns and offsets within the group leaves the likelihood unchanged:
            // each set of k rows shifts by the same k times the mean, which cancels between
            // numerator and denominator. It keeps the predictors small when a covariate has a
            // large level.
            std::fill(mean, mean + up, 0.0);
            double omean = 0;
            for (int64_t m = 0; m < n; ++m) {
                for (size_t i = 0; i < up; ++i) mean[i] += X[static_cast<size_t>(m) * up + i];
                if (has_off) omean += d.off[static_cast<size_t>(a + m)];
            }
            for (size_t i = 0; i < up; ++i) mean[i] /= static_cast<double>(n);
            omean /= static_cast<double>(n);
            // Centred linear predictors, scaled by the largest.
            double* sv = w.s.data();
            double* e = w.e.data();
            double smax = 0, T = 0;
            int64_t at = 0;
            for (int64_t m = 0; m < n; ++m) {
                double t = 0;
                for (size_t i = 0; i < up; ++i) t += (X[static_cast<size_t>(m) * up + i] - mean[i]) * b[i];
                if (has_off) t += d.off[static_cast<size_t>(a + m)] - omean;
                sv[m] = t;
                if (m == 0 || t > smax) smax = t, at = m;
                if (d.pos[static_cast<size_t>(a + m)]) T += t;
            }
            // The weights below are divided by exp(smax) and so do not exceed 1. A product of k
            // weights is then scaled by exp(-k * smax), and T must be lowered by k * smax to
            // match.
            T -= k * smax;
            for (int64_t m = 0; m < n; ++m) e[m] = m == at ? 1 : std::exp(sv[m] - smax);
            if (k == 1) {
                double D = 0;
                for (int64_t m = 0; m < n; ++m) D += e[m];
                // Minus the log of the positive's share. With centred predictors 0.5 for the
                // positive and -0.5 for the other row, T = 0 and D = 1 + exp(-1) = 1.368, so f
                // gains 0.313, which is -ln 0.731.
                ps.f += wt * (std::log(D) - T);
                if (deriv || score) {
                    double* xw = w.xw.data();
                    std::fill(xw, xw + up, 0.0);
                    for (int64_t m = 0; m < n; ++m)
                        for (size_t i = 0; i < up; ++i) xw[i] += e[m] / D * X[static_cast<size_t>(m) * up + i];
                    // The sort by outcome puts the group's one positive in its last row.
                    const double* xz = X + static_cast<size_t>(n - 1) * up;
                    if (grad)
                        for (size_t i = 0; i < up; ++i) ps.g[i] += wt * (xw[i] - xz[i]);
                    // The Hessian is the covariance of the covariates under the probabilities e[m]
                    // / D; the lower triangle is enough here, as the upper one is mirrored after
                    // the pieces are added up.
                    if (hess)
                        for (int64_t m = 0; m < n; ++m) {
                            const double pm = wt * e[m] / D;
                            const double* xm = X + static_cast<size_t>(m) * up;
                            for (size_t i = 0; i < up; ++i) {
                                const double hi_ = xm[i] - xw[i];
                                for (size_t j = 0; j <= i; ++j) ps.H[i * up + j] += pm * hi_ * (xm[j] - xw[j]);
                            }
                        }
                    if (score)
                        for (int64_t m = 0; m < n; ++m)
                            (*score)[static_cast<size_t>(a + m)] = d.pos[static_cast<size_t>(a + m)] - e[m] / D;
                }
                continue;
            }
            // Several positives: the exact recursion.
            if (!stat_subset_sums(X, p, n, k, e, mean, -1, deriv ? 1 : 0, w.sub)) {
                if (ps.bad < 0) ps.bad = gi;
                continue;
            }
            // Bk is copied out because the later calls reuse the same work arrays.
            const double Bk = w.sub.B[static_cast<size_t>(k)];
            ps.f += wt * (std::log(Bk) - T);
            if (deriv) {
                // mu / k re-centres the columns for the covariance pass.
                double* centre = w.xw.data();
                for (size_t i = 0; i < up; ++i) {
                    const double mu = w.sub.P[static_cast<size_t>(k) * up + i] / Bk;
                    double sp = 0;
                    for (int64_t m = 0; m < n; ++m)
                        if (d.pos[static_cast<size_t>(a + m)]) sp += X[static_cast<size_t>(m) * up + i] - mean[i];
                    if (grad) ps.g[i] += wt * (mu - sp);
                    // Moving each row by mu / k moves the sum of k rows by mu, so the sums have
                    // mean zero in the second pass and R / B is their covariance with no large
                    // product to subtract. With k = 2 and mu = 3 the centre moves by 1.5.
                    centre[i] = mean[i] + mu / k;
                }
                if (hess) {
                    if (!stat_subset_sums(X, p, n, k, e, centre, -1, 2, w.sub)) {
                        if (ps.bad < 0) ps.bad = gi;
                        continue;
                    }
                    const double B2 = w.sub.B[static_cast<size_t>(k)];
                    const double* Rk = w.sub.R.data() + static_cast<size_t>(k) * up * up;
                    for (size_t i = 0; i < up; ++i)
                        for (size_t j = 0; j <= i; ++j) ps.H[i * up + j] += wt * Rk[i * up + j] / B2;
                }
            }
            if (score) {
                for (int64_t m = 0; m < n; ++m) {
                    // Leaving out row m gives the weight of the sets without it, so the ratio to
                    // Bk is the probability q that m is not positive. The score is q for a
                    // positive and q - 1 for a negative: q = 0.3 gives 0.3 or -0.7. This runs the
                    // recursion once per row.
                    if (!stat_subset_sums(X, p, n, k, e, mean, m, 0, w.sub)) {
                        if (ps.bad < 0) ps.bad = gi;
                        break;
                    }
                    (*score)[static_cast<size_t>(a + m)] =
                        w.sub.B[static_cast<size_t>(k)] / Bk - (d.pos[static_cast<size_t>(a + m)] ? 0 : 1);
                }
            }
        }
    });
    // Break is looked at here, after the parallel part, and before any output other than the
    // scores is written.
    util_poll_events();
    if (break_flag) return break_flag;
    // Pieces in order: the sums do not depend on the threads.
    double ft = 0;
    int64_t bad = -1;
    if (grad) std::fill(g, g + p, 0.0);
    if (hess)
        for (int32_t i = 0; i < p; ++i) std::fill(H + static_cast<size_t>(i) * ld, H + static_cast<size_t>(i) * ld + p, 0.0);
    for (const clogit_piece_sums& ps : parts) {
        // Pieces follow the group order, so the first bad one found holds the lowest failing
        // group, and the message does not depend on thread timing.
        if (ps.bad >= 0 && bad < 0) bad = ps.bad;
        ft += ps.f;
        if (grad && !ps.g.empty())
            for (size_t i = 0; i < up; ++i) g[i] += ps.g[i];
        if (hess && !ps.H.empty())
            for (size_t i = 0; i < up; ++i)
                for (size_t j = 0; j <= i; ++j) H[i * static_cast<size_t>(ld) + j] += ps.H[i * up + j];
    }
    // On this return g and H may already hold partial sums and *f is untouched, so callers must go
    // by the return code.
    if (bad >= 0) {
        const auto u = static_cast<size_t>(bad);
        overflow_msg(d.start[u + 1] - d.start[u], d.gk[u]);
        return 1400;
    }
    if (hess)
        for (size_t i = 0; i < up; ++i)
            for (size_t j = 0; j < i; ++j) H[j * static_cast<size_t>(ld) + i] = H[i * static_cast<size_t>(ld) + j];
    *f = ft;
    return 0;
}

int32_t stat_clogit_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request)
{
    // s->extra must point to a clogit_data. A nonzero request fills both gradient and Hessian,
    // with the Hessian's rows matsize apart.
    const auto& d = *static_cast<const clogit_data*>(s->extra);
    const bool deriv = request != 0;
    return stat_clogit_value(d, b, deriv, deriv, f, g, H, matsize, nullptr);
}
