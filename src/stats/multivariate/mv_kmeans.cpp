/*
 * Partitions the selected observations into k groups by alternating two steps: assign each one to
 * its nearest centre, then recompute the centres as means or medians. mv_kmeans copies the data
 * into a km_state, seeds the centres from the dataset's last k rows and loops until no group
 * changes or the iteration limit is met. mv_kmeans_pass does the assignment and returns 0 only
 * when no group is empty, which the update step relies on. New centres are written to the seed
 * rows and read back before the next pass, so a run overwrites those rows.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/par.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/syntax/names.h"
#include "numeric/elementary.h"
#include "stats/multivariate/mv_cluster.h"
#include "stats/multivariate/mv_dissim.h"

namespace {

// Prints msg at error level and hands back 198, so a caller can report and fail in a single return
// statement.
int32_t km_error(const char* msg)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("%s\n", msg);
    return 198;
}

// The state of one partition run: the selected rows (n x p), the centres
// (k x p), every observation's group (0 none yet, -1 just moved to refill
// a group) and the Gower flags and ranges.
struct km_state {
    int32_t code = 0, k = 0, n = 0, p = 0;
    // Read only by the two L(#) cases of km_measure.
    double power = 0;
    // Set for codes 1 to 14. The updates then look only at whether a value is zero, so a mean is
    // the share of nonzero values and a median is 0, 0.5 or 1.
    bool binary = false;
    mv_rows rows;
    std::vector<double> centre;
    // Group numbers are 1-based, while centres and counters are indexed from 0. The start value
    // and the refill marker both lie outside 1..k, so the next assignment of such an observation
    // registers as a change.
    std::vector<int32_t> group;
    std::vector<uint8_t> gbin;
    std::vector<double> grange;
    // g is 0-based; the pointer covers p doubles and lasts only until centre is resized.
    double* c(int32_t g) { return centre.data() + static_cast<size_t>(g) * static_cast<size_t>(p); }
};

// The distance of observation row x from centre y; only its order matters,
// so the roots of L(#) and L2 are left out.
double km_measure(const km_state& s, const double* x, const double* y)
{
    const int p = s.p;
    double v = 0;
    switch (s.code) {
    case MV_L2:
    case MV_L2SQUARED:
        for (int j = 0; j < p; ++j) {
            const double t = x[j] - y[j];
            v += t * t;
        }
        return v;
    case MV_L1:
        for (int j = 0; j < p; ++j) v += std::fabs(x[j] - y[j]);
        return v;
    case MV_LINF:
        for (int j = 0; j < p; ++j) v = std::max(v, std::fabs(x[j] - y[j]));
        return v;
    case MV_LPOW_ROOT:
    case MV_LPOWER:
        for (int j = 0; j < p; ++j) v += num_pow(num_fabs(x[j] - y[j]), s.power);
        return v;
    case MV_CANBERRA:
        // Equal values are skipped because two zeros would give 0/0.
        for (int j = 0; j < p; ++j)
            if (x[j] != y[j]) v += num_fabs(x[j] - y[j]) / (num_fabs(x[j]) + num_fabs(y[j]));
        return v;
    case MV_CORRELATION: {
        double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (int j = 0; j < p; ++j) {
            sx += x[j];
            sy += y[j];
            sxx += x[j] * x[j];
            syy += y[j] * y[j];
            sxy += x[j] * y[j];
        }
        // A row or centre that is constant across the variables has no variance to divide by; it
        // gets 1, the same result as zero correlation.
        if (p * sxx == sx * sx || p * syy == sy * sy) return 1;
        return 1 - (sxy - sx * sy / p) / num_sqrt((sxx - sx * sx / p) * (syy - sy * sy / p));
    }
    case MV_ANGLE: {
        double sxx = 0, syy = 0, sxy = 0;
        for (int j = 0; j < p; ++j) {
            sxx += x[j] * x[j];
            syy += y[j] * y[j];
            sxy += x[j] * y[j];
        }
        // A zero vector has no direction, so it gets 1, the same result as perpendicular vectors.
        if (sxx == 0 || syy == 0) return 1;
        return 1 - sxy / num_sqrt(sxx * syy);
    }
    case MV_GOWER:
        for (int j = 0; j < p; ++j) {
            // A variable with zero range adds nothing but still counts in the divisor p. With a
            // range of 8, a difference of 4 adds 0.5.
            if (s.gbin[static_cast<size_t>(j)]) v += mv_gower_binary_term(y[j], x[j]);
            else if (s.grange[static_cast<size_t>(j)] != 0) v += num_fabs(x[j] - y[j]) / s.grange[static_cast<size_t>(j)];
        }
        return v / p;
    default: {
        // Centres may be fractions, so the four cells are sums of shares rather than counts: x = 1
        // against a centre of 0.25 adds 0.25 to a and 0.75 to b. Each variable adds 1 in total, so
        // the cells sum to p.
        double a = 0, b = 0, c = 0, d = 0;
        for (int j = 0; j < p; ++j) {
            if (x[j] != 0) {
                a += y[j];
                b += 1 - y[j];
            } else {
                c += y[j];
                d += 1 - y[j];
            }
        }
        return mv_binary_dissim(s.code, a, b, c, d, p);
    }
    }
}

// The best group of observation row x (current group g0) by the tie rules:
// the lowest group number among equal distances, unless a later tying
// group is the current one or has a centre equal to the observation.
inline int32_t km_pick(const km_state& s, const double* x, int32_t g0, const double* D, double* best)
{
    int32_t F = 0;
    // A distance equal to MV_SYS cannot win by being smaller; it can only tie with this start
    // value, and then the current group or one whose centre equals x is taken.
    double T = MV_SYS;
    for (int32_t g = 1; g <= s.k; ++g) {
        const double d = D[g - 1];
        if (d < T) {
            F = g;
            T = d;
        } else if (d == T) {
            const double* y = s.centre.data() + static_cast<size_t>(g - 1) * static_cast<size_t>(s.p);
            // With distances 2, 1, 1 the result is group 2, but group 3 if the observation is
            // already there, which keeps members from moving between equally near centres.
            if (g == g0) F = g;
            else if (std::equal(x, x + s.p, y)) F = g;
        }
    }
    *best = T;
    return F == 0 ? 1 : F;  // every distance missing: the first group
}

// The best group of observation row x (current group g0) by the tie rules:
// the lowest group number among equal distances, unless a later tying
// group is the current one or has a centre equal to the observation. D
// holds k doubles of scratch; ct the centres by variable (p x k) for the
// squared Euclidean distance, summed over the variables in order.
template <bool L2>
inline int32_t km_best(const km_state& s, const double* ct, const double* x, int32_t g0, double* D, double* best)
{
    const int32_t k = s.k, p = s.p;
    // Distances to all groups are built together, one variable at a time, over contiguous centres.
    // Each D[g] adds the same terms in the same order as km_measure does.
    if constexpr (L2) {
        for (int32_t g = 0; g < k; ++g) D[g] = 0;
        for (int j = 0; j < p; ++j) {
            const double xj = x[j];
            const double* c = ct + static_cast<size_t>(j) * static_cast<size_t>(k);
            for (int32_t g = 0; g < k; ++g) {
                const double t = xj - c[g];
                D[g] += t * t;
            }
        }
    } else {
        for (int32_t g = 0; g < k; ++g)
            D[g] = km_measure(s, x, s.centre.data() + static_cast<size_t>(g) * static_cast<size_t>(p));
    }
    return km_pick(s, x, g0, D, best);
}

// One assignment pass, refilling empty groups from the farthest member of
// the widest group. The observations are shared out over the threads in
// fixed pieces; each piece keeps its own sizes and farthest members, which
// are combined in piece order, so an earlier observation still wins a tie
// for the farthest. 0, 198 or the break code.
int32_t mv_kmeans_pass(km_state& s, bool* changed)
{
    const int32_t k = s.k;
    constexpr int64_t GRAIN = 16384;
    // The same GRAIN must go to par_slices and par_for, because the piece numbers index buffers
    // sized from this count.
    const int64_t pieces = par_slices(s.n, GRAIN);
    // Piece number q owns the k slots starting at q * k, so the threads write their tallies
    // without locks.
    std::vector<int32_t> pcount(static_cast<size_t>(pieces * k)), pfar(static_cast<size_t>(pieces * k));
    std::vector<double> pwide(static_cast<size_t>(pieces * k));
    // Bytes rather than vector<bool>, whose packed bits would make neighbouring pieces write to
    // the same word.
    std::vector<uint8_t> pchanged(static_cast<size_t>(pieces));
    std::vector<int32_t> count(static_cast<size_t>(k)), far(static_cast<size_t>(k));
    std::vector<double> widest(static_cast<size_t>(k));
    const bool l2 = s.code == MV_L2 || s.code == MV_L2SQUARED;
    std::vector<double> ct(static_cast<size_t>(k) * static_cast<size_t>(s.p));
    // Each round assigns every observation and refills at most one empty group. A refill changes a
    // centre, so all observations are assigned again before the pass can succeed.
    for (;;) {
        // Transposed anew each round, since a refill alters s.centre and the squared Euclidean
        // branch reads only this copy.
        for (int32_t g = 0; g < k; ++g)
            for (int j = 0; j < s.p; ++j) ct[static_cast<size_t>(j) * k + g] = s.c(g)[j];
        std::fill(pcount.begin(), pcount.end(), 0);
        std::fill(pfar.begin(), pfar.end(), 0);
        // Starting this low lets even a distance of 0 be recorded, so a group whose members all
        // sit on its centre still gets a farthest row.
        std::fill(pwide.begin(), pwide.end(), -MV_SYS);
        std::fill(pchanged.begin(), pchanged.end(), 0);
        par_for(s.n, GRAIN, [&](int64_t piece, int64_t lo, int64_t hi) {
            int32_t* cnt = pcount.data() + piece * k;
            int32_t* fr = pfar.data() + piece * k;
            double* wd = pwide.data() + piece * k;
            std::vector<double> D(static_cast<size_t>(k));
            for (int64_t i = lo; i < hi; ++i) {
                const double* x = s.rows.row(static_cast<int32_t>(i));
                int32_t& grp = s.group[static_cast<size_t>(i)];
                double T;
                const int32_t F = l2 ? km_best<true>(s, ct.data(), x, grp, D.data(), &T)
                                     : km_best<false>(s, ct.data(), x, grp, D.data(), &T);
                if (F != grp) {
                    grp = F;
                    pchanged[static_cast<size_t>(piece)] = 1;
                }
                ++cnt[F - 1];
                if (T > wd[F - 1]) {
                    wd[F - 1] = T;
                    fr[F - 1] = static_cast<int32_t>(i);
                }
            }
        });
        util_poll_events();
        // On a break the groups may already have moved, but *changed has not been brought up to
        // date.
        if (break_flag) return 1;
        *changed = false;
        std::fill(count.begin(), count.end(), 0);
        std::fill(far.begin(), far.end(), 0);
        std::fill(widest.begin(), widest.end(), -MV_SYS);
        for (int64_t piece = 0; piece < pieces; ++piece) {
            *changed = *changed || pchanged[static_cast<size_t>(piece)];
            for (int32_t g = 0; g < k; ++g) {
                const size_t at = static_cast<size_t>(piece * k + g);
                count[static_cast<size_t>(g)] += pcount[at];
                if (pwide[at] > widest[static_cast<size_t>(g)]) {
                    widest[static_cast<size_t>(g)] = pwide[at];
                    far[static_cast<size_t>(g)] = pfar[at];
                }
            }
        }
        int32_t empty = -1;
        for (int32_t g = 0; g < k; ++g)
            if (count[static_cast<size_t>(g)] == 0) {
                empty = g;
                break;
            }
        if (empty < 0) return 0;
        int32_t donor = -1;
        double best = -MV_SYS;
        for (int32_t j = 0; j < k; ++j) {
            // A donor needs two members so that giving one away does not empty it. Among equally
            // wide groups the lowest number wins.
            if (count[static_cast<size_t>(j)] < 2 || !(widest[static_cast<size_t>(j)] > best)) continue;
            const double* m = s.rows.row(far[static_cast<size_t>(j)]);
            // Moving a member that equals its own centre would only make a second copy of that
            // centre.
            if (std::equal(m, m + s.p, s.c(j))) continue;
            donor = j;
            best = widest[static_cast<size_t>(j)];
        }
        // For example, take observations 1, 1, 1 with seeds 5 and 9. All join group 1, and one
        // refills group 2 with centre 1; then all join group 2, whose farthest member equals its
        // centre, so group 1 has no donor.
        if (donor < 0) return km_error("not enough unique observations");
        const int32_t who = far[static_cast<size_t>(donor)];
        const double* m = s.rows.row(who);
        double* c = s.c(empty);
        for (int j = 0; j < s.p; ++j) c[j] = s.binary ? (m[j] != 0 ? 1 : 0) : m[j];
        // No group has number 0, so the next round must flag this observation as changed. Without
        // the marker, a refill could pass for convergence, because *changed is reset every round.
        s.group[static_cast<size_t>(who)] = 0;
    }
}

// The biased binary exponent of x (0 for zero and subnormals).
inline uint64_t exponent_bits(double x)
{
    uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return (u >> 52) & 0x7ff;
}

// Neumaier's compensated step.
inline void neumaier(double& sum, double& comp, double x)
{
    const double t = sum + x;
    // The operand with the larger exponent comes first, so the subtraction recovers the low bits
    // lost in t. Adding 1, 1e16 and -1e16 leaves sum 0 and comp 1, for a total of 1. Reordering
    // this arithmetic would cancel the correction.
    if (exponent_bits(sum) < exponent_bits(x)) comp += (x - t) + sum;
    else comp += (sum - t) + x;
    sum = t;
}

// Replaces each centre by its group's mean, working from per-group sums gathered one variable at a
// time. An empty group returns 9386 or 9399 instead of dividing by zero; centres of lower-numbered
// groups have been replaced by then.
int32_t update_means(km_state& s)
{
    const int32_t k = s.k, p = s.p;
    std::vector<double> sum(static_cast<size_t>(k) * p, 0), comp(static_cast<size_t>(k) * p, 0);
    std::vector<int64_t> size(static_cast<size_t>(k), 0);
    // Every group number must lie in 1..k here, since it is used as an index without a check; a
    // pass that returned 0 ensures this.
    for (int32_t i = 0; i < s.n; ++i) ++size[static_cast<size_t>(s.group[static_cast<size_t>(i)] - 1)];
    // One variable per piece: each group's sum still runs in observation
    // order, so the threads change no bit of it.
    par_for(p, 1, [&](int64_t, int64_t lo, int64_t hi) {
        // Scratch local to the piece; results are copied to sum and comp only once a variable is
        // complete.
        std::vector<double> su(static_cast<size_t>(k)), co(static_cast<size_t>(k));
        for (int64_t j = lo; j < hi; ++j) {
            std::fill(su.begin(), su.end(), 0);
            std::fill(co.begin(), co.end(), 0);
            const double* x = s.rows.x.data() + j;
            const int32_t* grp = s.group.data();
            for (int32_t i = 0; i < s.n; ++i, x += p) {
                const auto g = static_cast<size_t>(grp[i] - 1);
                // Binary tallies are whole numbers that doubles add exactly, so they need no
                // compensation.
                if (s.binary) su[g] += *x != 0 ? 1 : 0;
                else neumaier(su[g], co[g], *x);
            }
            for (int32_t g = 0; g < k; ++g) {
                sum[static_cast<size_t>(g) * p + static_cast<size_t>(j)] = su[static_cast<size_t>(g)];
                comp[static_cast<size_t>(g) * p + static_cast<size_t>(j)] = co[static_cast<size_t>(g)];
            }
        }
    });
    for (int32_t g = 0; g < k; ++g) {
        if (size[static_cast<size_t>(g)] == 0) return s.binary ? 9386 : 9399;
        double* c = s.c(g);
        for (int j = 0; j < p; ++j) {
            const size_t at = static_cast<size_t>(g) * p + static_cast<size_t>(j);
            // The compensation is added once, at the end. Binary values 1, 0, 1, 1 give 0.75.
            c[j] = s.binary ? sum[at] / size[static_cast<size_t>(g)] : (sum[at] + comp[at]) / size[static_cast<size_t>(g)];
        }
    }
    return 0;
}

// Replaces each centre by its group's median, variable by variable. A break or an empty group ends
// it early, leaving the variables already handled with new centres and the rest with old ones.
int32_t update_medians(km_state& s)
{
    const int32_t k = s.k, p = s.p;
    std::vector<std::vector<double>> members(static_cast<size_t>(k));
    for (int j = 0; j < p; ++j) {
        for (auto& m : members) m.clear();
        for (int32_t i = 0; i < s.n; ++i)
            {
                const double v = s.rows.row(i)[j];
                // Binary medians look only at whether a value is zero.
                members[static_cast<size_t>(s.group[static_cast<size_t>(i)] - 1)].push_back(s.binary ? (v != 0 ? 1.0 : 0.0) : v);
            }
        for (int32_t g = 0; g < k; ++g) {
            auto& m = members[static_cast<size_t>(g)];
            if (m.empty()) return s.binary ? 9387 : 9390;
            // For 7, 1, 5, 3, h is 2: upper is 5, lower is the largest value left of it, 3, and
            // the median is 4. With an odd size, upper alone is the middle value.
            const size_t h = m.size() / 2;
            // Ranks h and h + 1 (1-based) of the group's sorted values.
            std::nth_element(m.begin(), m.begin() + static_cast<ptrdiff_t>(h), m.end());
            const double upper = m[h];
            double lower = upper;
            if (h >= 1) lower = *std::max_element(m.begin(), m.begin() + static_cast<ptrdiff_t>(h));
            double v;
            if (m.size() % 2 == 1) v = s.binary ? (upper != 0 ? 1 : 0) : upper;
            else if (s.binary) v = ((upper != 0) + (lower != 0)) / 2.0;
            else v = (upper - lower) / 2 + lower;
            s.c(g)[j] = v;
        }
        util_poll_events();
        if (break_flag) return 1;
    }
    return 0;
}

}  // namespace

// Creates the group variable named in the options and fills it with numbers 1..k. *keep receives
// its index only on success; failures after the variable is created return without setting it.
int32_t mv_kmeans(const mv_cluster_input& in, const mv_kmeans_opts& o, int32_t k, int32_t code, double power,
                  int32_t* keep)
{
    const bool means = !o.medians;
    const int32_t iterate = o.iterate;
    if (k < 1) return err_rc(198);
    const auto N = static_cast<int64_t>(ds_N);
    // The seed rows are rewritten with new centres on every pass, so they cannot also serve as
    // data.
    if (o.seeds_selected) {
        out_level_scope lv(OUT_ERROR);
        out_text("the last k observations are used as cluster centers\n");
        out_text("and may not be selected for clustering\n");
        return 198;
    }
    if (int32_t rc = syn_newvar(o.generate.c_str(), ST_LONG)) return rc;
    const auto out = static_cast<uint32_t>(ds_K);
    dsadf* ds = ds_current;
    const std::vector<uint32_t>& obs = in.obs;
    if (static_cast<int64_t>(obs.size()) < k || N < k) return km_error("k must be <= to the number of selected observations");
    km_state s;
    s.code = code;
    s.k = k;
    s.p = static_cast<int>(in.vars.size());
    s.power = power;
    s.binary = code >= 1 && code <= 14;
    s.n = static_cast<int32_t>(obs.size());
    s.rows.n = s.n;
    s.rows.p = s.p;
    s.rows.x.resize(static_cast<size_t>(s.n) * s.p);
    // The data are copied row by row before any centre is stored, so the passes do not reread them
    // from the dataset.
    for (int32_t i = 0; i < s.n; ++i)
        for (int j = 0; j < s.p; ++j)
            s.rows.x[static_cast<size_t>(i) * s.p + j] = ds_get_num(ds, static_cast<uint32_t>(in.vars[static_cast<size_t>(j)]), obs[static_cast<size_t>(i)]);
    s.centre.resize(static_cast<size_t>(k) * s.p);
    for (int32_t g = 0; g < k; ++g)
        for (int j = 0; j < s.p; ++j) {
            const double v = ds_get_num(ds, static_cast<uint32_t>(in.vars[static_cast<size_t>(j)]), static_cast<uint32_t>(N - k + 1 + g));
            // Seeds are rows N - k + 1 to N, counted from 1; with N = 100 and k = 3, group 1
            // starts from row 98.
            if (mv_is_missing(v)) return km_error("no missing values allowed in the k seed observations");
            s.c(g)[j] = v;
        }
    // Observations outside the selection keep this missing value, as do all of them if the run
    // stops early.
    for (uint32_t o = 1; o <= ds_N; ++o) ds_set_num(ds, out, o, MV_SYS);
    // Flags and ranges come from the selected rows only and stay fixed for the run. Values 2, 5,
    // 10 give a range of 8; a 0/1 variable keeps the unused range 1.
    if (code == MV_GOWER) {
        s.gbin.assign(static_cast<size_t>(s.p), 1);
        s.grange.assign(static_cast<size_t>(s.p), 1);
        for (int j = 0; j < s.p; ++j) {
            double lo = MV_SYS, hi = -MV_SYS;
            for (int32_t i = 0; i < s.n; ++i) {
                const double v = s.rows.row(i)[j];
                if (v != 0 && v != 1) s.gbin[static_cast<size_t>(j)] = 0;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            if (!s.gbin[static_cast<size_t>(j)]) s.grange[static_cast<size_t>(j)] = std::fabs(hi - lo);
        }
    }
    // No observation starts in a group, so the first pass reports a change and only the iteration
    // limit can end the run there.
    s.group.assign(static_cast<size_t>(s.n), -1);
    for (int32_t pass = 1;; ++pass) {
        bool changed = false;
        if (int32_t rc = mv_kmeans_pass(s, &changed)) return rc;
        if (int32_t rc = means ? update_means(s) : update_medians(s)) return rc;
        // The centres take the storage type of each variable, and the next
        // pass measures against what was stored.
        for (int32_t g = 0; g < k; ++g)
            for (int j = 0; j < s.p; ++j) {
                const auto v = static_cast<uint32_t>(in.vars[static_cast<size_t>(j)]);
                const auto row = static_cast<uint32_t>(N - k + 1 + g);
                ds_set_num(ds, v, row, s.c(g)[j]);
                s.c(g)[j] = ds_get_num(ds, v, row);
            }
        // Tested after the whole set of centres is stored, so this exit does not leave the seed
        // rows half updated.
        if (break_flag) return 1;
        // The limit is tested after a full assignment and update, so even a limit of 0 runs one
        // pass.
        if (pass >= iterate || !changed) break;
    }
    // These groups come from the last assignment, made before the final centre update.
    for (int32_t i = 0; i < s.n; ++i) ds_set_num(ds, out, obs[static_cast<size_t>(i)], s.group[static_cast<size_t>(i)]);
    ds_note_var_change(out);
    *keep = static_cast<int32_t>(out);
    dm_note_data_change();
    return 0;
}
