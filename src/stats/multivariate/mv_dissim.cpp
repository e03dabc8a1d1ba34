/*
 * Turns the measure options into one code from 1 to 24 and computes that measure, either against
 * one comparison observation into a variable or over all pairs of rows into a packed store.
 * mv_dissim_choose settles the code and power that steer the computing functions. The variable
 * route writes similarities as they are, while the pairwise route turns them into dissimilarities,
 * so the binary formulas exist in two versions that must agree. For pairs,
 * mv_pair_measure::prepare must run before pair, because it fills the tables that pair reads;
 * mv_linkage_dissim does this once before sharing rows out over threads. Long loops poll for Break
 * and return 1 when it is set.
 */
#include "stats/multivariate/mv_dissim.h"

#include <cmath>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/par.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "numeric/elementary.h"

// In the order they are tested; L() and Lpower() sit between Linfinity and
// Canberra.
const mv_measure_row MV_MEASURE_ROWS[MV_MEASURE_ROWS_N] = {
    {{"L1", "absolute", "Manhattan", "cityblock"}, {2, 3, 6, 5}, MV_L1, 0, 0, nullptr},
    {{"L2", "Euclidean"}, {2, 3}, MV_L2, 0, 0, nullptr},
    {{"L2squared"}, {9}, MV_L2SQUARED, 0, 0, nullptr},
    {{"Linfinity", "maximum"}, {4, 3}, MV_LINF, 0, 0, nullptr},
    {{"L"}, {1}, MV_LPOW_ROOT, 0, 1, nullptr},
    {{"Lpower"}, {4}, MV_LPOWER, 0, 1, nullptr},
    {{"Canberra"}, {4}, MV_CANBERRA, 0, 0, nullptr},
    {{"correlation"}, {4}, MV_CORRELATION, 1, 0, "correlation distance requires two or more variables"},
    {{"angle", "angular"}, {3, 3}, MV_ANGLE, 1, 0, "angle distance requires two or more variables"},
    {{"matching"}, {5}, MV_MATCHING, 1, 0, "matching coefficient requires two or more variables"},
    {{"Jaccard"}, {3}, MV_JACCARD, 1, 0, "Jaccard matching coefficient requires two or more variables"},
    {{"Russell"}, {4}, MV_RUSSELL, 1, 0, "Russell--Rao matching coefficient requires two or more variables"},
    {{"Hamman", "Hamann"}, {6, 6}, MV_HAMANN, 1, 0, "Hamann matching coefficient requires two or more variables"},
    {{"Dice"}, {4}, MV_DICE, 1, 0, "Dice matching coefficient requires two or more variables"},
    {{"antiDice"}, {8}, MV_ANTIDICE, 1, 0, "anti Dice matching coefficient requires two or more variables"},
    {{"Rogers"}, {6}, MV_ROGERS, 1, 0, "Rogers--Tanimoto matching coefficient requires two or more variables"},
    {{"Sneath"}, {6}, MV_SNEATH, 1, 0, "Sneath--Sokal matching coefficient requires two or more variables"},
    {{"Ochiai"}, {6}, MV_OCHIAI, 1, 0, "Ochiai matching coefficient requires two or more variables"},
    {{"Yule"}, {4}, MV_YULE, 1, 0, "Yule matching coefficient requires two or more variables"},
    {{"Anderberg"}, {5}, MV_ANDERBERG, 1, 0, "Anderberg matching coefficient requires two or more variables"},
    {{"Kulczynski"}, {4}, MV_KULCZYNSKI, 1, 0, "Kulczynski matching coefficient requires two or more variables"},
    {{"Gower2"}, {6}, MV_GOWER2, 1, 0, "Gower2 matching coefficient requires two or more variables"},
    {{"Pearson"}, {7}, MV_PEARSON, 1, 0, "Pearson matching coefficient requires two or more variables"},
    {{"Gower"}, {5}, MV_GOWER, 2, 0, "Gower matching coefficient requires two or more variables"},
};

namespace {

// Prints msg at error level and hands back 198, so a failed check can report and return in one
// statement.
int32_t error_line(const char* msg)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("%s\n", msg);
    return 198;
}

}  // namespace

// Walks the options in table order and lets the first one given claim the choice; a second one
// ends in 198, whichever two they are. *dissim and *power are written at once but *code only after
// the options have passed, so it holds nothing new after a 198.
int32_t mv_dissim_choose(const mv_measure_given& g, int32_t nvars, bool required, bool check_variables,
                         int32_t* code, double* power, uint8_t* dissim)
{
    *dissim = 1;
    *power = 0;
    bool chosen = false;
    int32_t got = 0;
    auto choose = [&](int32_t c) -> int32_t {
        if (chosen) return err_rc(198);
        chosen = true;
        got = c;
        return 0;
    };
    for (int i = 0; i < MV_MEASURE_ROWS_N; ++i) {
        const mv_measure_row& r = MV_MEASURE_ROWS[i];
        if (!g.given[i]) continue;
        if (r.number) {
            // Claims the choice with a placeholder code, so that a clash with an earlier option is
            // reported before the number is looked at; the real code follows below.
            if (int32_t rc = choose(0)) return rc;
            const double v = g.number[i];
            // A number between 0 and 1 passes here; mv_dissim_generate and mv_dissim_compute
            // refuse it later, when the code is still one of the two power codes.
            if (!(v > 0) || mv_is_missing(v)) return error_line("invalid L() option");
            *power = v;
            // Powers 1 and 2 are sent to the measures with their own loops: L(1) and Lpower(1)
            // both become L1, L(2) becomes L2, and Lpower(2) becomes L2squared because it takes no
            // root. L(3) keeps the code of its row.
            got = v == 1 ? MV_L1 : v == 2 ? (r.code == MV_LPOWER ? MV_L2SQUARED : MV_L2) : r.code;
            continue;
        }
        if (int32_t rc = choose(r.code)) return rc;
        if (r.similarity && check_variables && nvars <= 1) return error_line(r.msg);
        // Gower, marked 2, needs two variables like the similarities but is a distance, so it
        // leaves *dissim at 1.
        if (r.similarity == 1) *dissim = 0;
    }
    if (!chosen) {
        if (required) return err_rc(198);
        got = MV_L2;
    }
    *code = got;
    util_poll_events();
    return break_flag ? 1 : 0;
}

// Stores similarities unchanged, so larger means closer for codes 1 to 16 and smaller means closer
// for the rest. The result variable is cleared before anything is read or checked: it must not be
// one of the input variables, and a later failure leaves it missing or partly filled.
int32_t mv_dissim_generate(const mv_cluster_input& in, int32_t result, int32_t compare, int32_t code,
                           bool prop_compare, bool prop_vars, double power)
{
    const std::vector<uint32_t>& obs = in.obs;
    // Value k of the input's variables at observation o.
    auto cell = [&in](int k, uint32_t o) {
        return ds_get_num(ds_current, static_cast<uint32_t>(in.vars[static_cast<size_t>(k)]), o);
    };
    dsadf* ds = ds_current;
    const auto rv = static_cast<uint32_t>(result);
    for (uint32_t o = 1; o <= ds_N; ++o) {
        util_poll_tick();
        if (break_flag) return 1;
        ds_set_num(ds, rv, o, MV_SYS);
    }
    const auto p = static_cast<int>(in.vars.size());
    const auto cmp = static_cast<uint32_t>(compare);
    // x holds the comparison observation for the whole call; y is refilled for each selected
    // observation.
    std::vector<double> x(static_cast<size_t>(p)), y(static_cast<size_t>(p));
    for (int k = 0; k < p; ++k) x[static_cast<size_t>(k)] = cell(k, cmp);
    if (prop_compare && p >= 1) {
        // The test is written as a negation so that a value that compares false with everything is
        // refused too.
        for (double v : x)
            if (!(v >= 0 && v <= 1)) return error_line("comparison observation values must be between 0 and 1 inclusive");
    }
    if (prop_vars) {
        for (uint32_t o : obs) {
            util_poll_tick();
            if (break_flag) return 1;
            for (int k = 0; k < p; ++k) {
                const double v = cell(k, o);
                if (!(v >= 0 && v <= 1)) return error_line("values must be between 0 and 1 inclusive");
            }
        }
    }
    if (code < 1 || code > 24) return 9388;
    const double dp = p;

    // Comparison-side sums that do not depend on the observation.
    double xmean = 0, sxx = 0, xss = 0;
    // The comparison's mean and sum of squares are formed once here; the loop over observations
    // adds only its own side and the cross-product.
    if (code == MV_CORRELATION) {
        for (double v : x) xmean += v;
        xmean /= dp;
        for (double v : x) sxx += (v - xmean) * (v - xmean);
    }
    if (code == MV_ANGLE)
        for (double v : x) xss += v * v;
    if ((code == MV_LPOW_ROOT || code == MV_LPOWER) && power < 1) return error_line("L() argument must be >= 1");

    std::vector<uint8_t> binary;
    std::vector<double> range;
    // Gower needs a first pass over the data: a variable counts as binary only if its selected
    // values are all 0 or 1, and the others are scaled by their range. Both are taken from the
    // selected observations, so the comparison observation counts only if it is selected itself.
    if (code == MV_GOWER) {
        if (obs.empty()) return 0;
        binary.assign(static_cast<size_t>(p), 1);
        range.assign(static_cast<size_t>(p), 0);
        for (int k = 0; k < p; ++k) {
            double lo = MV_SYS, hi = -MV_SYS;
            for (uint32_t o : obs) {
                const double v = cell(k, o);
                if (v != 0 && v != 1) binary[static_cast<size_t>(k)] = 0;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            range[static_cast<size_t>(k)] = hi - lo;
        }
    }

    for (uint32_t o : obs) {
        util_poll_tick();
        if (break_flag) return 1;
        for (int k = 0; k < p; ++k) y[static_cast<size_t>(k)] = cell(k, o);
        double v = 0;
        if (code <= 14) {
            // The four cells of the match table are sums of products, so one loop serves both 0/1
            // data and proportions. Each item adds 1 in total: x = 0.8 and y = 0.5 give 0.4 to a,
            // 0.4 to bb, 0.1 to c and 0.1 to d. A side that is not read as proportions is first
            // cut to 0 or 1, any nonzero value being 1.
            double a = 0, bb = 0, c = 0, d = 0, agree = 0;
            for (int k = 0; k < p; ++k) {
                const double xv = prop_compare ? x[static_cast<size_t>(k)] : (x[static_cast<size_t>(k)] != 0 ? 1 : 0);
                const double yv = prop_vars ? y[static_cast<size_t>(k)] : (y[static_cast<size_t>(k)] != 0 ? 1 : 0);
                a += xv * yv;
                bb += xv * (1 - yv);
                c += (1 - xv) * yv;
                d += (1 - xv) * (1 - yv);
                agree += xv * yv + (1 - xv) * (1 - yv);
            }
            // With x = (1,1,0) and y = (1,0,0) two of three items agree, so matching gives 2/3 and
            // Hamann 2 * 2/3 - 1 = 1/3.
            if (code == MV_MATCHING) v = agree / dp;
            else if (code == MV_HAMANN) v = (agree / dp) * 2 - 1;
            else v = mv_binary_similarity(code, a, bb, c, d, dp);
        } else if (code == MV_CORRELATION) {
            double m = 0;
            for (double t : y) m += t;
            m /= dp;
            double syy = 0, sxy = 0;
            for (int k = 0; k < p; ++k) {
                const double dy = y[static_cast<size_t>(k)] - m, dx = x[static_cast<size_t>(k)] - xmean;
                syy += dy * dy;
                sxy += dx * dy;
            }
            // A constant side has no spread to divide by: two constant sides count as fully alike,
            // one alone as unrelated. Otherwise (1,2,3) against (3,2,1) has sums of squares 2 and
            // 2 and cross-product -2, which gives -1.
            v = (sxx == 0 && syy == 0) ? 1 : sxx * syy == 0 ? 0 : sxy / num_sqrt(sxx * syy);
        } else if (code == MV_ANGLE) {
            double yss = 0, sxy = 0;
            for (int k = 0; k < p; ++k) {
                yss += y[static_cast<size_t>(k)] * y[static_cast<size_t>(k)];
                sxy += x[static_cast<size_t>(k)] * y[static_cast<size_t>(k)];
            }
            // This is the cosine, not the angle: (1,0) against (1,1) gives 1 / sqrt(2), about
            // 0.707. Rows of zeros follow the same two special cases as constant rows under
            // correlation.
            v = (xss == 0 && yss == 0) ? 1 : xss * yss == 0 ? 0 : sxy / num_sqrt(xss * yss);
        } else if (code == MV_LPOW_ROOT || code == MV_LPOWER) {
            // For differences 1 and 2 with power 3 the sum is 1 + 8 = 9; Lpower stores 9, L stores
            // its cube root, about 2.08.
            for (int k = 0; k < p; ++k)
                v += num_pow(num_fabs(x[static_cast<size_t>(k)] - y[static_cast<size_t>(k)]), power);
            if (code == MV_LPOW_ROOT) v = num_pow(v, 1 / power);
        } else if (code == MV_L1) {
            for (int k = 0; k < p; ++k) v += num_fabs(x[static_cast<size_t>(k)] - y[static_cast<size_t>(k)]);
        } else if (code == MV_L2 || code == MV_L2SQUARED) {
            for (int k = 0; k < p; ++k) v += num_pow(x[static_cast<size_t>(k)] - y[static_cast<size_t>(k)], 2);
            if (code == MV_L2) v = num_sqrt(v);
        } else if (code == MV_LINF) {
            // Starts below any absolute difference, so the first one replaces it even when it is
            // 0.
            v = -1;
            for (int k = 0; k < p; ++k) v = std::max(v, num_fabs(x[static_cast<size_t>(k)] - y[static_cast<size_t>(k)]));
        } else if (code == MV_CANBERRA) {
            for (int k = 0; k < p; ++k) {
                const double xv = x[static_cast<size_t>(k)], yv = y[static_cast<size_t>(k)];
                // Equal values are skipped because two zeros would divide 0 by 0. A value against
                // zero adds 1 whatever its size, and 1 against 3 adds 2/4.
                if (xv != yv) v += num_fabs(xv - yv) / (num_fabs(xv) + num_fabs(yv));
            }
        } else {  // Gower
            for (int k = 0; k < p; ++k) {
                const double xv = x[static_cast<size_t>(k)], yv = y[static_cast<size_t>(k)];
                if (binary[static_cast<size_t>(k)]) v += ((yv != 0 && xv == 0) || (yv == 0 && xv == 1)) ? 1 : 0;
                else if (range[static_cast<size_t>(k)] != 0) v += num_fabs(xv - yv) / range[static_cast<size_t>(k)];
            }
            v /= dp;
        }
        ds_set_num(ds, rv, o, v);
    }
    return 0;
}

// The similarity of codes 1..14 between a comparison and an observation from
// the four counts (stored as a similarity).
double mv_binary_similarity(int32_t code, double a, double b, double c, double d, double p)
{
    // The tests before each formula settle the cases where a denominator would be zero, and their
    // order matters. Since a + b + c + d = p, p - d stands for a + b + c. With a = 2, b = c = d =
    // 1 and p = 5, Jaccard is 2/4, Dice 4/6, antiDice 2/6, Rogers 3/7 and Sneath 6/8.
    switch (code) {
    case MV_KULCZYNSKI:
        if ((a + b) + (a + c) == 0) return 1;
        // Also covers the case where just one side is all zeros; past this test both a + b and a +
        // c are positive.
        if (a == 0) return 0;
        return (a / (a + b) + a / (a + c)) / 2;
    case MV_ANDERBERG:
        if (a + d == p) return 1;
        // Any empty row or column of the table would make one of the four ratios 0/0; a + b == p
        // means that c + d is empty.
        if (a + b == 0 || a + c == 0 || a + b == p || a + c == p) return 0;
        return (a / (a + b) + a / (a + c) + d / (c + d) + d / (b + d)) / 4;
    case MV_JACCARD: return d == p ? 1 : a / (p - d);
    case MV_RUSSELL: return a / p;
    case MV_DICE: return d == p ? 1 : 2 * a / (p + a - d);
    case MV_ANTIDICE: return d == p ? 1 : a / (2 * (p - d) - a);
    case MV_ROGERS: return (a + d) / (2 * p - (a + d));
    case MV_SNEATH: return 2 * (a + d) / (p + (a + d));
    case MV_OCHIAI:
        if ((a + b) + (a + c) == 0) return 1;
        if (a == 0) return 0;
        return a / num_sqrt((a + b) * (a + c));
    case MV_YULE:
        if (b + c == 0) return 1;
        if (a + d == 0) return -1;
        // The products are not negative, so a zero denominator means both are zero and is caught
        // here: a = 3, b = 1, c = d = 0 gives 0.
        if (a * d - b * c == 0) return 0;
        return (a * d - b * c) / (a * d + b * c);
    case MV_GOWER2:
        if (a + d == p) return 1;
        if (a * d == 0) return 0;
        return a * d / num_sqrt((a + b) * (a + c) * (b + d) * (c + d));
    case MV_PEARSON:
        if (b + c == 0) return 1;
        if (a + d == 0) return -1;
        // If any of the four margins is zero, both products are zero as well, so this test also
        // keeps the square root below from being zero.
        if (a * d - b * c == 0) return 0;
        return (a * d - b * c) / num_sqrt((a + b) * (a + c) * (b + d) * (c + d));
    default: return MV_SYS;
    }
}

// One minus mv_binary_similarity, with the special cases turned round to match, and with Hamann
// and matching included. A change to a formula or special case there has to be made here too.
// Hamann, Yule and Pearson run from -1 to 1 as similarities and so from 0 to 2 here. With a = 2, b
// = c = d = 1 and p = 5, matching gives 1 - 3/5 = 0.4 and Hamann 0.8.
double mv_binary_dissim(int32_t code, double a, double b, double c, double d, double p)
{
    switch (code) {
    case MV_KULCZYNSKI:
        if (d == p) return 0;
        if (a == 0) return 1;
        return 1 - (a / (a + b) + a / (a + c)) / 2;
    case MV_ANDERBERG:
        if (b + c == 0) return 0;
        if (a + b == 0 || a + c == 0 || b + d == 0 || c + d == 0) return 1;
        return 1 - (a / (a + b) + a / (a + c) + d / (c + d) + d / (b + d)) / 4;
    case MV_HAMANN: return 2 * (1 - (a + d) / p);
    case MV_MATCHING: return 1 - (a + d) / p;
    case MV_JACCARD: return d == p ? 0 : 1 - a / (a + b + c);
    case MV_RUSSELL: return 1 - a / p;
    case MV_DICE: return d == p ? 0 : 1 - 2 * a / (2 * a + b + c);
    case MV_ANTIDICE: return d == p ? 0 : 1 - a / (a + 2 * (b + c));
    case MV_ROGERS: return 1 - (a + d) / ((a + d) + 2 * (b + c));
    case MV_SNEATH: return 1 - 2 * (a + d) / (2 * (a + d) + b + c);
    case MV_OCHIAI:
        if (d == p) return 0;
        if (a == 0) return 1;
        return 1 - a / num_sqrt((a + b) * (a + c));
    case MV_YULE:
        if (b + c == 0) return 0;
        if (a + d == 0) return 2;
        if (a * d == b * c) return 1;
        return 1 - (a * d - b * c) / (a * d + b * c);
    case MV_GOWER2:
        if (b + c == 0) return 0;
        if (a * d == 0) return 1;
        return 1 - a * d / num_sqrt((a + b) * (a + c) * (b + d) * (c + d));
    case MV_PEARSON:
        if (b + c == 0) return 0;
        if (a + d == 0) return 2;
        if (a * d == b * c) return 1;
        return 1 - (a * d - b * c) / num_sqrt((a + b) * (a + c) * (b + d) * (c + d));
    default: return MV_SYS;
    }
}

// A code outside 17 to 23 would fall through to Canberra, so callers must test the range first, as
// pair and dis_continuous do.
double mv_minkowski(int32_t code, const double* xi, const double* xj, int32_t p, double power)
{
    double v = 0;
    switch (code) {
    case MV_L2:
    case MV_L2SQUARED:
        for (int k = 0; k < p; ++k) {
            const double t = xi[k] - xj[k];
            v += t * t;
        }
        if (code == MV_L2) v = std::sqrt(v);
        break;
    case MV_L1:
        for (int k = 0; k < p; ++k) v += std::fabs(xi[k] - xj[k]);
        break;
    case MV_LINF:
        // Starting from 0, replaced only by a strictly larger difference.
        for (int k = 0; k < p; ++k) {
            const double t = std::fabs(xi[k] - xj[k]);
            if (t > v) v = t;
        }
        break;
    case MV_LPOW_ROOT:
    case MV_LPOWER:
        for (int k = 0; k < p; ++k) v += num_pow(num_fabs(xi[k] - xj[k]), power);
        if (code == MV_LPOW_ROOT) v = num_pow(v, 1 / power);
        break;
    default:  // Canberra: equal values add nothing, so 0/0 never arises
        for (int k = 0; k < p; ++k)
            if (xi[k] != xj[k]) v += num_fabs(xi[k] - xj[k]) / (num_fabs(xi[k]) + num_fabs(xj[k]));
    }
    return v;
}

// Keeps a pointer to r, not a copy, so the rows must outlive this object and stay unchanged until
// the last call of pair. Tables are filled for correlation, angle and Gower; the other codes need
// none.
int32_t mv_pair_measure::prepare(int32_t measure, const mv_rows& r, double pw)
{
    if (measure < 1 || measure > 24) return 9385;
    code = measure;
    power = pw;
    rows = &r;
    const int32_t n = r.n, p = r.p;
    const double dp = p;
    if (code == MV_CORRELATION || code == MV_ANGLE) {
        mean.assign(static_cast<size_t>(n), 0);
        sq.assign(static_cast<size_t>(n), 0);
        for (int32_t i = 0; i < n; ++i) {
            util_poll_tick();
            if (break_flag) return 1;
            const double* xi = r.row(i);
            // For the angle m stays 0, so s is the plain sum of squares and pair can use one
            // formula for both measures.
            double m = 0, s = 0;
            if (code == MV_CORRELATION) {
                for (int k = 0; k < p; ++k) m += xi[k];
                m /= dp;
            }
            for (int k = 0; k < p; ++k) s += (xi[k] - m) * (xi[k] - m);
            mean[static_cast<size_t>(i)] = m;
            sq[static_cast<size_t>(i)] = s;
        }
    }
    if (code == MV_GOWER) {
        binary.assign(static_cast<size_t>(p), 1);
        upper.assign(static_cast<size_t>(p), -MV_SYS);
        lower.assign(static_cast<size_t>(p), MV_SYS);
        for (int32_t i = 0; i < n; ++i)
            for (int k = 0; k < p; ++k) {
                const double v = r.row(i)[k];
                // A missing value does not by itself stop a column from being binary.
                if (v != 0 && v != 1 && !mv_is_missing(v)) binary[static_cast<size_t>(k)] = 0;
            }
        for (int k = 0; k < p; ++k) {
            if (binary[static_cast<size_t>(k)]) {
                upper[static_cast<size_t>(k)] = 1;
                lower[static_cast<size_t>(k)] = 0;
                continue;
            }
            for (int32_t i = 0; i < n; ++i) {
                const double v = r.row(i)[k];
                upper[static_cast<size_t>(k)] = std::max(upper[static_cast<size_t>(k)], v);
                lower[static_cast<size_t>(k)] = std::min(lower[static_cast<size_t>(k)], v);
            }
        }
    }
    return 0;
}

// Reads the tables without changing them; i and j are 0-based row numbers.
double mv_pair_measure::pair(int32_t i, int32_t j) const
{
    const int32_t p = rows->p;
    const double* xi = rows->row(i);
    const double* xj = rows->row(j);
    double v = 0;
    if (code >= MV_LPOW_ROOT && code <= MV_CANBERRA) return mv_minkowski(code, xi, xj, p, power);
    switch (code) {
    case MV_CORRELATION:
    case MV_ANGLE: {
        const double mi = mean[static_cast<size_t>(i)], mj = mean[static_cast<size_t>(j)];
        const double sii = sq[static_cast<size_t>(i)], sjj = sq[static_cast<size_t>(j)];
        double sij = 0;
        for (int k = 0; k < p; ++k) sij += (xi[k] - mi) * (xj[k] - mj);
        // One minus the correlation or cosine, so two constant rows are at distance 0 and one
        // alone at 1. Opposite rows such as (1,2,3) and (3,2,1) reach 1 - (-2/2) = 2.
        v = (sii == 0 && sjj == 0) ? 0 : sii * sjj == 0 ? 1 : 1 - sij / num_sqrt(sii * sjj);
        break;
    }
    case MV_GOWER:
        for (int k = 0; k < p; ++k) {
            if (binary[static_cast<size_t>(k)]) v += mv_gower_binary_term(xi[k], xj[k]);
            else if (upper[static_cast<size_t>(k)] != lower[static_cast<size_t>(k)])
                v += num_fabs(xi[k] - xj[k]) / (upper[static_cast<size_t>(k)] - lower[static_cast<size_t>(k)]);
        }
        v /= p;
        break;
    default: {
        // Here the cells are whole counts, since any nonzero value is read as present; proportions
        // are not taken on this route.
        double a = 0, b = 0, c = 0, d = 0;
        for (int k = 0; k < p; ++k) {
            const bool bi = xi[k] != 0, bj = xj[k] != 0;
            a += bi && bj;
            b += bi && !bj;
            c += !bi && bj;
            d += !bi && !bj;
        }
        v = mv_binary_dissim(code, a, b, c, d, p);
    }
    }
    return v;
}

// Fills store from index 1 and leaves index 0 untouched, so the caller must provide n(n-1)/2 + 1
// cells.
int32_t mv_linkage_dissim(int32_t code, const mv_rows& rows, double* store, double power)
{
    mv_pair_measure m;
    if (int32_t rc = m.prepare(code, rows, power)) return rc;
    const int32_t n = rows.n;
    // Row i's pairs: positions i + 1 against 1..i (0-based here).
    auto row_pairs = [&](int32_t i) {
        // Row 3 is position 4 and starts at 3 * 2 / 2 + 1 = 4, filling cells 4, 5 and 6 right
        // after those of row 2.
        size_t idx = static_cast<size_t>(i) * static_cast<size_t>(i - 1) / 2 + 1;
        for (int32_t j = 0; j < i; ++j, ++idx) store[idx] = m.pair(i, j);
    };
    // Rows in blocks of about 2^22 pairs, shared out over the threads (each
    // row writes its own cells), with Break polled between blocks.
    for (int32_t r0 = 1; r0 < n;) {
        // Row i costs i pairs, so later blocks hold fewer rows; the first one runs over rows 1 to
        // 2896 if n is large enough. The row that passes the limit is still included, so a block
        // is never empty.
        int32_t r1 = r0;
        int64_t pairs = 0;
        while (r1 < n && pairs < (int64_t{1} << 22)) pairs += r1++;
        par_for(r1 - r0, 8, [&](int64_t, int64_t lo, int64_t hi) {
            for (int64_t i = lo; i < hi; ++i) row_pairs(static_cast<int32_t>(r0 + i));
        });
        r0 = r1;
        util_poll_events();
        if (break_flag) return 1;
    }
    return 0;
}
