/*
 * Adds up a design variance stage by stage, under rules the caller sets in an svw_walk. For each
 * stage svw_stage splits the ordered rows into groups, takes a group's size and centre in a first
 * pass, chooses its factor, and adds outer products of deviations to M in a second. M then joins
 * V, rescaled or left out depending on how single units are treated. Stages must run in order, as
 * unit labels and fpc products pass from one to the next, and the rows of a group or unit must lie
 * together.
 */
#include "stats/survey/svy_walk.h"

#include <cmath>

#include "core/events.h"
#include "numeric/elementary.h"

void svy_fill(double* p, int64_t count, double x)
{
    for (int64_t i = 0; i < count; ++i) p[i] = x;
}

// Kept out of line: inlined into the walk's loops it measured slower.
[[gnu::noinline]] void svy_axpy(double* y, const double* x, int64_t count, double a)
{
    for (int64_t i = 0; i < count; ++i) y[i] += a * x[i];
}

// y may be x itself; the stage scales w.z in place this way.
void svy_scale_copy(double* y, const double* x, int64_t count, double a)
{
    for (int64_t i = 0; i < count; ++i) y[i] = a * x[i];
}

// Fills the upper triangle only, so mirroring is left to the caller. The test is written to turn
// away a NaN factor along with zero and negative ones.
void svw_outer_add(int32_t k, const double* a, const double* b, double* M, double x)
{
    if (!(x > 0)) return;
    for (int32_t i = 0; i < k; ++i) {
        const double di = x * (a[i] - b[i]);
        if (di == 0) continue;
        double* row = M + int64_t(i) * k;
        for (int32_t j = i; j < k; ++j) row[j] += di * (a[j] - b[j]);
    }
}

// The same sum as svw_outer_add, but x multiplies the column's deviation instead of the row's,
// which can round differently. work needs k entries and is overwritten.
void svw_outer_add_later(int32_t k, const double* a, const double* b, double* M, double x, double* work)
{
    if (!(x > 0)) return;
    for (int32_t j = 0; j < k; ++j) work[j] = x * (a[j] - b[j]);
    for (int32_t i = 0; i < k; ++i) {
        const double di = a[i] - b[i];
        if (di == 0) continue;
        double* row = M + int64_t(i) * k;
        for (int32_t j = i; j < k; ++j) row[j] += work[j] * di;
    }
}

namespace {

// Counts a row of work for the event poll; true once Break is pressed.
inline bool broke()
{
    util_poll_tick();
    return break_flag != 0;
}

void outer(const svw_walk& w, const double* a, const double* b, double x)
{
    if (w.factor_later) svw_outer_add_later(w.k, a, b, w.M, x, w.dwork);
    else svw_outer_add(w.k, a, b, w.M, x);
}

// One stage of the walk; see svw_walk_stages.
int32_t svw_stage(svw_walk& w, int32_t s)
{
    const int64_t N = w.N;
    const int32_t k = w.k;
    const int64_t kk = int64_t(k) * k;
    const bool has_str = s < w.strata.cols;
    const bool has_unit = s < w.units.cols;
    const bool has_fpc = s < w.fpc.cols;
    const double* prev = nullptr;
    double* next = nullptr;
    if (w.stages >= 2) {
        // The label arrays swap roles by parity: stage 0 writes lab1, stage 1 reads it and writes
        // lab0. Labels are stored by position, not row, so the order must stay the same between
        // stages.
        prev = (s % 2 == 0) ? w.lab0 : w.lab1;
        next = (s % 2 == 0) ? w.lab1 : w.lab0;
    }
    const bool write_lab = has_unit && s < w.stages - 1;
    // At the first stage without strata the whole sample is one group, and
    // its scores are summed in the first pass only when it is centred at its
    // own mean.
    const bool first_whole = !has_str && s == 0;
    const bool centred_own = !first_whole || w.first_centre == svw_centre::own;
    const bool sum_now = centred_own;
    const bool at_total = w.centre_at_total && centred_own;
    svy_fill(w.M, kk, 0.0);
    if (first_whole && w.first_centre == svw_centre::none) svy_fill(w.ubar, k, 0.0);

    auto obs = [&](int64_t p) -> int64_t { return w.order ? w.order[p] : p; };
    double label = -1;
    int64_t p = 0;
    while (p < N) {
        const int64_t p0 = p;
        const int64_t r0 = obs(p0);
        svy_fill(w.z, k, 0.0);
        const double f = has_fpc ? w.fpc.at(r0, s) : 0.0;
        if (f < 0) return w.code_negative;
        double n = 0, count = 0, wtot = 0;
        bool empty = true;
        int64_t end;
        // This shortcut sums no scores and calls no row_check. z stays zero, so centring at the
        // sample's own mean relies on whole_first_pass to take the row loop instead.
        if (first_whole && !has_unit && !has_fpc && !w.whole_first_pass) {
            end = N;
            n = w.n_whole;
            empty = w.Wsub == 0;
            if (empty && !w.group_rule) {
                count = double(N);
                for (int64_t i = 0; i < N; ++i) wtot += w.wt[i];
            }
        } else {
            const double sval = has_str ? w.strata.at(r0, s) : 0.0;
            const double plab = (s >= 1 && prev) ? prev[p0] : 0.0;
            double uval = 0;
            for (; p < N; ++p) {
                const int64_t r = obs(p);
                if (p > p0) {
                    if (has_str && w.strata.at(r, s) != sval) break;
                    if (s >= 1 && prev && prev[p] != plab) break;
                }
                if (w.row_check)
                    if (const int32_t rc = w.row_check(w.rule_ctx, r, p == p0)) return rc;
                // The tolerance is relative for large values and absolute near zero: 1e-7 at f =
                // 0, 1e-4 at f = 999.
                if (has_fpc && num_fabs(f - w.fpc.at(r, s)) / (1 + f) > 1e-7) return w.code_varies;
                const double wr = w.wt[r];
                const int32_t g = w.grp[r];
                // Counting stops at the first row that belongs to a group with nonzero weight, so
                // count and wtot are complete only for an empty group, where they are used.
                if (empty) {
                    count += 1;
                    wtot += wr;
                    if (g >= 0 && wr != 0) empty = false;
                }
                if (sum_now && !(w.skip_zero_weight && wr == 0)) {
                    w.score(w.u, w.sctx, r, g);
                    svy_axpy(w.z, w.u, k, wr);
                }
                if (has_unit) {
                    const double uv = w.units.at(r, s);
                    // A unit code that came back after another would count as a second unit. label
                    // runs on across groups, so the next stage can tell equal codes in different
                    // strata apart.
                    if (p == p0 || uv != uval) {
                        uval = uv;
                        n += 1;
                        label += 1;
                    }
                    if (write_lab) next[p] = label;
                } else if (w.n_by_weight) {
                    n += w.n_weight_trunc ? std::trunc(wr) : wr;
                } else if (has_str && w.s_nonzero_only) {
                    if (wr != 0) n += 1;
                } else {
                    n += 1;
                }
                if (w.poll_rows && broke()) return 1;
            }
            end = p;
        }
        p = end;
        if (broke()) return 1;

        if (s == 0 && !w.group_rule) {
            if (empty) {
                w.empty_obs += count;
                w.empty_wt += wtot;
                w.empty_strata += 1;
                if (w.marker.given())
                    for (int64_t q = p0; q < end; ++q) w.marker.set(obs(q), 0.0);
            } else {
                w.strata1 += 1;
                w.units1 += n;
            }
        }

        // The group's factor, by the caller's rule or the built-in one.
        double q;
        double rate = 0;
        if (w.group_rule) {
            if (const int32_t rc = w.group_rule(w.rule_ctx, s, n, r0, &q)) return rc;
            // The caller's rule also decides about empty groups, which the built-in path skips
            // itself.
            if (!(q > 0)) continue;
        } else {
            if (empty) continue;
            w.nstrata[s] += 1;
            // A rate of 1, or a total equal to n, would make the factor 1 - rate zero, so the
            // group is counted and passed over.
            if (f == 1 || f == n) {
                w.ncensus[s] += 1;
                continue;
            }
            // Follows the census test, so a lone unit that is its whole population is not counted
            // as single. Only mode 3 goes on, centred at grand when that is given.
            if (n == 1) {
                w.nsingle[s] += 1;
                w.single_seen = true;
                if (w.mode != 3) continue;
            }
            if (w.factor == svw_factor::ratio) {
                q = (w.small_sample && n >= 2) ? n / (n - 1) : 1.0;
            } else {
                q = w.given[r0];
                if (w.factor == svw_factor::given_unit && q == 1.0 && n >= 2) q = (n - 1) / n;
            }
            if (w.fpcprod) q *= w.fpcprod[r0];
            if (has_fpc) {
                rate = f;
                // Up to 1, f is a rate; above 1 it is a population size. n = 20 with f = 100 gives
                // rate 0.2 and multiplies q by 0.8.
                if (f > 1) {
                    if (n > f) return w.code_below;
                    rate = n / f;
                }
                q *= 1 - rate;
            }
        }

        // A contributing group: its centre, then the second pass. Centred at
        // its total, a unit's deviation is n t - z; otherwise t - z / n.
        if (centred_own) svy_scale_copy(w.ubar, w.z, k, at_total ? 1.0 : 1.0 / n);
        else if (w.first_centre == svw_centre::grand) svy_scale_copy(w.ubar, w.grand, k, w.W / n);
        const double* centre = (n >= 2 || !w.grand) ? w.ubar : w.grand;
        const bool keep_rate = w.fpcprod && s < w.stages - 1;
        if (!has_unit) {
            for (int64_t q2 = p0; q2 < end; ++q2) {
                const int64_t r = obs(q2);
                const double wr = w.wt[r];
                const int32_t g = w.grp[r];
                if (w.skip_zero_weight && wr == 0) continue;
                if (w.group_total && g >= 0 && w.group_total[g] == 0) continue;
                w.score(w.u, w.sctx, r, g);
                // n is a sum of weights here, so a row stands for wr equal units: weight 3 adds
                // three times its outer product.
                if (w.n_by_weight) {
                    if (at_total) {
                        svy_scale_copy(w.z, w.u, k, n);
                        outer(w, w.z, centre, wr * q);
                    } else {
                        outer(w, w.u, centre, wr * q);
                    }
                } else if (w.weight_squared) {
                    // Here the weight multiplies the deviation from the centre; the branch below
                    // weights the score first and centres it afterwards.
                    outer(w, w.u, centre, wr * wr * q);
                } else {
                    svy_scale_copy(w.z, w.u, k, at_total ? n * wr : wr);
                    outer(w, w.z, centre, q);
                }
                if (w.poll_rows && broke()) return 1;
            }
        } else {
            int64_t q2 = p0;
            while (q2 < end) {
                const double uv = w.units.at(obs(q2), s);
                svy_fill(w.z, k, 0.0);
                for (; q2 < end; ++q2) {
                    const int64_t r = obs(q2);
                    if (w.units.at(r, s) != uv) break;
                    // Comes before the skips so that zero-weight rows carry the rate too. A rate
                    // of 0.2 here scales the next stage's factor by 0.2; with no fpc the rate is 0
                    // and later stages add nothing for these rows.
                    if (keep_rate) w.fpcprod[r] *= rate;
                    const double wr = w.wt[r];
                    const int32_t g = w.grp[r];
                    if (w.skip_zero_weight && wr == 0) continue;
                    if (w.group_total && g >= 0 && w.group_total[g] == 0) continue;
                    w.score(w.u, w.sctx, r, g);
                    svy_axpy(w.z, w.u, k, wr);
                    if (w.poll_rows && broke()) return 1;
                }
                if (at_total) svy_scale_copy(w.z, w.z, k, n);
                outer(w, w.z, centre, q);
            }
        }
    }
    if (broke()) return 1;

    // The stage's matrix joins the variance unless single units rule it out.
    double scale = 1;
    if (!w.group_rule) {
        // single_seen is not cleared between stages, so one lone unit keeps out this stage and the
        // later ones, while matrices already in V stay.
        if (w.mode == 0 && w.single_seen) return 0;
        if (w.mode == 2) {
            const double t = std::trunc(w.nsingle[s]);
            if (t != 0) {
                // Groups without a variance are made up for by the rest: 10 strata with 1 census
                // and 3 single ones give 9 / (9 - 3) = 1.5. If all are single, the stage adds
                // nothing.
                const double ns = std::trunc(w.nstrata[s] - w.ncensus[s]);
                if (!(ns > t)) return 0;
                scale = ns / (ns - t);
            }
        }
    }
    for (int64_t i = 0; i < kk; ++i) w.V[i] += w.M[i] * scale;
    return 0;
}

}  // namespace

// Stops at the first nonzero code, with earlier stages already in V. V and the counters are added
// to, not cleared, so they continue from the values they hold on entry.
int32_t svw_walk_stages(svw_walk& w)
{
    for (int32_t s = 0; s < w.stages; ++s)
        if (const int32_t rc = svw_stage(w, s)) return rc;
    return 0;
}
