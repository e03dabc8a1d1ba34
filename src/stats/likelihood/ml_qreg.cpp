/*
 * Fits a linear quantile regression by minimising the weighted sum of check losses with a simplex
 * method. A solution is held as a basis of p observations that the plane passes through exactly.
 * The fit finds a first basis, swaps one observation at a time while the loss falls, solves the
 * coefficients again from the last basis, and then estimates the density of the residuals near the
 * quantile. All steps work on one qreg_state, whose basis, signs and residuals must be changed
 * together. Results are posted at the end, so an earlier failure leaves with nothing posted.
 */
#include "stats/likelihood/ml_qreg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "matrix/est/est_book.h"
#include "matrix/matrix.h"
#include "stats/likelihood/ml_common.h"
#include "stats/regress/reg_fit.h"
#include "stats/sample.h"
#include "stats/stats_common.h"

namespace {

// A view of the design matrix in which column k, present with a constant, reads as 1. No column of
// ones is stored, and j must stay below p.
struct qdata {
    const ml_sample* d = nullptr;
    int32_t k = 0, p = 0;
    bool cons = false;
    double x(int64_t r, int32_t j) const
    {
        return j < k ? d->x[static_cast<size_t>(j)][static_cast<size_t>(r)] : 1.0;
    }
};

// The check loss, 0 or more for q between 0 and 1. At q = 0.25 a residual of 4 costs 1 and one of
// -4 costs 3, which pulls the plane down to the lower quartile.
double rho(double q, double r) { return r >= 0 ? q * r : (q - 1) * r; }

// Solves A z = rhs for the p x p matrix (row-major) by elimination with
// partial pivoting; false when singular.
bool solve(std::vector<double> A, int32_t p, std::vector<double>& z)
{
    // A is taken by value because elimination destroys it. z holds the right side on entry and the
    // solution on success; after a failure its contents are of no use.
    const auto n = static_cast<size_t>(p);
    for (size_t c = 0; c < n; ++c) {
        size_t piv = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(A[r * n + c]) > std::fabs(A[piv * n + c])) piv = r;
        // Singular here means that the largest remaining pivot is exactly 0; near-singular systems
        // go through, and qreg_initial_basis tests its solution separately for that reason.
        if (A[piv * n + c] == 0) return false;
        if (piv != c) {
            for (size_t j = 0; j < n; ++j) std::swap(A[c * n + j], A[piv * n + j]);
            std::swap(z[c], z[piv]);
        }
        for (size_t r = c + 1; r < n; ++r) {
            const double f = A[r * n + c] / A[c * n + c];
            if (f == 0) continue;
            for (size_t j = c; j < n; ++j) A[r * n + j] -= f * A[c * n + j];
            z[r] -= f * z[c];
        }
    }
    // The decrement inside the test lets the unsigned index run from n - 1 down to 0 without
    // wrapping round.
    for (size_t c = n; c-- > 0;) {
        double v = z[c];
        for (size_t j = c + 1; j < n; ++j) v -= A[c * n + j] * z[j];
        z[c] = v / A[c * n + c];
    }
    return true;
}

// The weighted basis matrix: row i is w x of basic observation i.
std::vector<double> basis_matrix(const qdata& Q, const std::vector<int64_t>& basis, bool transpose)
{
    // The plain form serves systems for the coefficients and the direction, the transposed one the
    // system for the multipliers u. basis must hold p observations, and its order fixes which row
    // belongs to which slot.
    const auto n = static_cast<size_t>(Q.p);
    std::vector<double> A(n * n);
    for (size_t i = 0; i < n; ++i) {
        const int64_t r = basis[i];
        const double w = Q.d->w[static_cast<size_t>(r)];
        for (size_t j = 0; j < n; ++j) {
            const double v = w * Q.x(r, static_cast<int32_t>(j));
            if (transpose) A[j * n + i] = v;
            else A[i * n + j] = v;
        }
    }
    return A;
}

void post_r(const char* name, double v) { res_r_post_scalar(name, RES_ORDINARY, v); }

// The state of one fit, handed from step to step: the sample, the basis of
// the simplex and the residuals about its solution.
struct qreg_state {
    // Q.d points at d in the same object, so a state must not be copied or moved once the fit has
    // set it.
    ml_sample d;
    qdata Q;
    bool weighted = false;
    double q = 0;
    int32_t p = 0;
    int64_t n = 0;
    size_t up = 0;
    std::vector<int64_t> basis;
    std::vector<double> bcoef, r;
    // The side of the plane each observation is on: 0 on the basis, otherwise 1 or -1. It is kept
    // apart from r because an observation off the basis can have a residual of exactly 0 and still
    // needs a side.
    std::vector<int8_t> sgn;
    std::vector<uint8_t> inbasis;
    std::vector<double> g;          // the loss's gradient at the last iteration
    std::vector<int64_t> passed;    // an iteration's candidates before the one that enters
    double loss = 0;
    double acc = 0;
    int32_t it = 1, stop = 0;
};

// The figures the posted results add to the coefficients: the quantile of
// the outcome, the deviations about it and the density estimate.
struct qreg_summary {
    // j1 and j2 are positions in the sorted residuals counted from 0; qreg_post adds 1 to them.
    double W = 0;
    double q_v = MV_SYS;
    double sum_rdev = 0;
    double f_r = 0;
    int64_t j1 = 0, j2 = 0;
};

// The residuals about the current coefficients (0 on the basis) and the loss.
void qreg_residuals(qreg_state& s)
{
    const ml_sample& d = s.d;
    const qdata& Q = s.Q;
    const double q = s.q;
    const int32_t p = s.p;
    const int64_t n = s.n;
    const std::vector<double>& bcoef = s.bcoef;
    std::vector<double>& r = s.r;
    double loss = 0;
    for (int64_t i = 0; i < n; ++i) {
        double v = d.y[static_cast<size_t>(i)];
        for (int32_t j = 0; j < p; ++j) v -= Q.x(i, j) * bcoef[static_cast<size_t>(j)];
        r[static_cast<size_t>(i)] = v;
    }
    // Rounding would leave tiny residuals on points the plane passes through by construction, so
    // they are set to 0 before the loss is summed.
    for (int64_t bi : s.basis) r[static_cast<size_t>(bi)] = 0;
    for (int64_t i = 0; i < n; ++i) loss += d.w[static_cast<size_t>(i)] * rho(q, r[static_cast<size_t>(i)]);
    s.loss = loss;
}

// The coefficients through the basic observations; false when singular.
bool qreg_solve_basis(qreg_state& s)
{
    // Rows and outcomes are both multiplied by the weight, so the weights cancel in the solution.
    // bcoef is replaced on success and left alone otherwise.
    std::vector<double> z(s.up);
    for (size_t i = 0; i < s.up; ++i) z[i] = s.d.w[static_cast<size_t>(s.basis[i])] * s.d.y[static_cast<size_t>(s.basis[i])];
    return solve(basis_matrix(s.Q, s.basis, false), s.p, z) ? (s.bcoef = z, true) : false;
}

// The initial basis: observations in order whose weighted row is not a
// combination of those accepted before; the tolerance grows when the
// solution through them does not fit them.
int32_t qreg_initial_basis(qreg_state& s)
{
    const ml_sample& d = s.d;
    const qdata& Q = s.Q;
    const int32_t p = s.p;
    const int64_t n = s.n;
    const size_t up = s.up;
    std::vector<int64_t>& basis = s.basis;
    // A reference, so a tolerance raised here stays raised for the simplex and is the one posted.
    double& acc = s.acc;
    bool found = false;
    for (int attempt = 0; attempt < 5 && !found; ++attempt) {
        basis.clear();
        std::vector<std::vector<double>> rows;
        std::vector<int32_t> pivcol;
        std::vector<uint8_t> used(up, 0);
        for (int64_t i = 0; i < n && static_cast<int32_t>(basis.size()) < p; ++i) {
            std::vector<double> v(up);
            for (int32_t j = 0; j < p; ++j) v[static_cast<size_t>(j)] = d.w[static_cast<size_t>(i)] * Q.x(i, j);
            // Removes from the row what the accepted rows already span. Each accepted row is 1 in
            // its own pivot column and 0 in those before it, so going through them in order
            // doesn't bring back an entry already cleared.
            for (size_t a = 0; a < rows.size(); ++a) {
                const double f = v[static_cast<size_t>(pivcol[a])];
                if (f != 0)
                    for (size_t j = 0; j < up; ++j) v[j] -= f * rows[a][j];
            }
            int32_t best = -1;
            for (int32_t j = 0; j < p; ++j)
                if (!used[static_cast<size_t>(j)] &&
                    (best < 0 || std::fabs(v[static_cast<size_t>(j)]) > std::fabs(v[static_cast<size_t>(best)])))
                    best = j;
            // With unit weights, p = 2 and rows (2,1), (2,1), (3,1), the first is accepted and
            // scaled to (1, 0.5). The second reduces to (0, 0) and is passed over; the third
            // reduces to (0, -0.5) and completes the basis.
            if (best < 0 || !(std::fabs(v[static_cast<size_t>(best)]) > acc)) continue;
            const double pv = v[static_cast<size_t>(best)];
            for (double& e : v) e /= pv;
            rows.push_back(v);
            pivcol.push_back(best);
            used[static_cast<size_t>(best)] = 1;
            basis.push_back(i);
        }
        // Returned without another attempt: a larger tolerance would be no help in finding rows
        // that are independent.
        if (static_cast<int32_t>(basis.size()) < p) return err_rc(2001);
        bool ok = qreg_solve_basis(s);
        if (ok) {
            qreg_residuals(s);
            // Computed afresh because qreg_residuals has just set the basic residuals to 0 and
            // would hide a poor solution.
            for (int64_t bi : basis) {
                double v = d.y[static_cast<size_t>(bi)];
                for (int32_t j = 0; j < p; ++j) v -= Q.x(bi, j) * s.bcoef[static_cast<size_t>(j)];
                // The allowance grows with the outcome: for an outcome of 99 it is 1e-5, unless
                // acc is larger still.
                if (std::fabs(v) >= std::max(acc, 1e-7 * (1 + std::fabs(d.y[static_cast<size_t>(bi)])))) ok = false;
            }
        }
        if (ok) {
            found = true;
            break;
        }
        acc *= 10;
        if (acc > 1e-5) break;
    }
    if (!found) {
        out_ovtx("{error}{p}initial solution could not be found; ");
        out_ovtx("try increasing {bf:wlsiter()}{p_end}\n");
        out_flush();
        return 491;
    }
    // Marks and signs are set up together from the accepted basis. An observation off the basis
    // with residual 0 counts as above the plane, in line with the r >= 0 branch of rho.
    s.inbasis.assign(static_cast<size_t>(n), 0);
    for (int64_t bi : basis) s.inbasis[static_cast<size_t>(bi)] = 1;
    for (int64_t i = 0; i < n; ++i)
        s.sgn[static_cast<size_t>(i)] =
            s.inbasis[static_cast<size_t>(i)] ? 0 : (s.r[static_cast<size_t>(i)] < 0 ? -1 : 1);
    return 0;
}

// The simplex iterations: each swaps one observation into the basis along
// the steepest descent of the loss, until none descends (stop 1) or the
// iteration limit is reached (stop 3).
int32_t qreg_simplex(const ml_settings& st, qreg_state& s)
{
    // The references alias the state, so the basis, signs and residuals are updated in place; loss
    // is a local copy that is written back at the end.
    const ml_sample& d = s.d;
    const qdata& Q = s.Q;
    const double q = s.q;
    const int32_t p = s.p;
    const int64_t n = s.n;
    const size_t up = s.up;
    const double acc = s.acc;
    std::vector<int64_t>& basis = s.basis;
    std::vector<double>& bcoef = s.bcoef;
    std::vector<double>& r = s.r;
    std::vector<int8_t>& sgn = s.sgn;
    std::vector<uint8_t>& inbasis = s.inbasis;
    std::vector<double>& g = s.g;
    double loss = s.loss;
    int32_t& it = s.it;
    int32_t& stop = s.stop;
    g.assign(up, 0);
    std::vector<double> u(up), dir(up), f(static_cast<size_t>(n));
    for (; it <= st.iterate; ++it) {
        {
            out_level_scope lv(OUT_TEXT);
            out_textf("Iteration %2d: sum of abs. weighted deviations = ", it);
        }
        {
            out_level_scope lv(OUT_RESULT);
            out_text(fmt_num("%10.0g", loss));
        }
        out_newline();
        if (st.trace)
            for (int32_t j = 0; j < p; ++j) {
                out_spaces(j % 5 == 0 ? 12 : 2);
                out_text(fmt_num("%9.0g", bcoef[static_cast<size_t>(j)]));
                if (j % 5 == 4 || j == p - 1) out_newline();
            }
        out_flush();
        // Polled before anything is changed in this iteration; the break code goes up and nothing
        // is posted.
        util_poll_events();
        if (break_flag) return break_flag;
        // g: the loss's gradient from the observations off the basis.
        std::fill(g.begin(), g.end(), 0);
        for (int64_t i = 0; i < n; ++i) {
            const int8_t sg = sgn[static_cast<size_t>(i)];
            if (!sg) continue;
            // An observation above the plane counts with q, one below with q - 1: at q = 0.25,
            // weights of 0.25 and -0.75. Basic observations are left out because their side is
            // still open.
            const double psi = (sg > 0 ? q : q - 1) * d.w[static_cast<size_t>(i)];
            for (int32_t j = 0; j < p; ++j) g[static_cast<size_t>(j)] += psi * Q.x(i, j);
        }
        // u solves B' u = g.
        u = g;
        // Leaving on a singular basis keeps stop at 0, which sets it apart from convergence and
        // from the iteration limit in the posted code.
        if (!solve(basis_matrix(Q, basis, true), p, u)) break;
        int32_t jbest = -1;
        double cbest = 0;
        int sigma = 1;
        for (int32_t j = 0; j < p; ++j) {
            const double uj = u[static_cast<size_t>(j)];
            // The solution is optimal when each u lies between -q and 1 - q, and c measures how
            // far one is outside. At q = 0.5, u = 0.8 gives c = 0.3 with sigma 1, and u = -0.9
            // gives c = 0.4 with sigma -1, so the second is chosen. Equal values go to the later
            // slot.
            const double c = uj >= 0 ? uj + q - 1 : -(uj + q);
            if (c >= acc && (jbest < 0 || c >= cbest)) {
                jbest = j;
                cbest = c;
                sigma = uj < 0 ? -1 : 1;
            }
        }
        if (jbest < 0) {
            stop = 1;
            break;
        }
        // The direction: column jbest of the basis inverse.
        std::fill(dir.begin(), dir.end(), 0);
        // Solving against a unit vector gives a direction that changes the fit at basic
        // observation jbest and leaves the other p - 1 basic points on the plane.
        dir[static_cast<size_t>(jbest)] = 1;
        if (!solve(basis_matrix(Q, basis, false), p, dir)) break;
        std::vector<std::pair<double, int64_t>> cand;
        for (int64_t i = 0; i < n; ++i) {
            const auto ui = static_cast<size_t>(i);
            if (inbasis[ui]) {
                f[ui] = 0;
                continue;
            }
            double xd = 0;
            for (int32_t j = 0; j < p; ++j) xd += Q.x(i, j) * dir[static_cast<size_t>(j)];
            f[ui] = sigma * xd * d.w[ui];
            // Candidates are the observations whose residual moves towards 0. The stored step is
            // where it gets there: r = 2, weight 1 and f = 0.5 give 4, since 2 - 4 x 0.5 = 0.
            if (sgn[ui] * f[ui] > acc) cand.emplace_back(r[ui] * d.w[ui] / f[ui], i);
        }
        if (cand.empty()) {
            stop = 1;
            break;
        }
        // The candidates in ascending order (of step, then observation)
        // until their slopes add up to cbest: taken from a heap one by one,
        // as a full sort would order them, for the few that are needed.
        const auto later = [](const std::pair<double, int64_t>& a, const std::pair<double, int64_t>& b) {
            return b < a;
        };
        // Pairs compare by step and then by observation number, so equal steps are taken in data
        // order and the result is reproducible.
        std::make_heap(cand.begin(), cand.end(), later);
        size_t heap = cand.size();
        auto next = [&]() {
            // pop_heap moves the smallest pair to the end of the live range, and heap then shrinks
            // past it; cand itself keeps its size.
            std::pop_heap(cand.begin(), cand.begin() + static_cast<std::ptrdiff_t>(heap), later);
            --heap;
            return cand[heap];
        };
        const std::pair<double, int64_t> first = next();
        double accum = 0;
        bool found = false;
        std::vector<int64_t>& passed = s.passed;
        passed.clear();
        std::pair<double, int64_t> chosen = first;
        for (std::pair<double, int64_t> c = first;;) {
            // Passing an observation turns its q into q - 1 and so cuts the rate of descent by its
            // slope. With cbest 0.4 and slopes 0.15, 0.2 and 0.3 the sums are 0.15, 0.35 and 0.65:
            // the third enters and the first two are passed.
            accum += sgn[static_cast<size_t>(c.second)] * f[static_cast<size_t>(c.second)];
            if (accum >= cbest) {
                chosen = c;
                found = true;
                break;
            }
            if (heap == 0) break;
            passed.push_back(c.second);
            c = next();
        }
        // The slopes ran out before reaching cbest. The nearest candidate is taken instead, and
        // since no residual lies before it, no signs are turned.
        const bool small = !found;
        if (small) chosen = first;
        const double step = chosen.first;
        const int64_t enter = chosen.second;
        // The plane moves beyond these observations, so they change sides; without this the next
        // gradient would be taken with the wrong weights.
        if (!small)
            for (const int64_t i : passed) {
                const auto ui = static_cast<size_t>(i);
                sgn[ui] = static_cast<int8_t>(-sgn[ui]);
            }
        const int64_t leave = basis[static_cast<size_t>(jbest)];
        // The entering observation takes over the slot of the leaving one, so the other rows of
        // the basis matrix keep their order.
        basis[static_cast<size_t>(jbest)] = enter;
        inbasis[static_cast<size_t>(enter)] = 1;
        inbasis[static_cast<size_t>(leave)] = 0;
        sgn[static_cast<size_t>(enter)] = 0;
        // The leaving residual becomes -step x sigma / weight, so its side is opposite to sigma.
        // This is recorded even for a step of 0, where the residual alone wouldn't show it.
        sgn[static_cast<size_t>(leave)] = static_cast<int8_t>(-sigma);
        // The residuals move along the direction; the entering one is 0
        // exactly, so a fit through every point keeps a loss of exactly 0.
        f[static_cast<size_t>(leave)] = sigma;
        // Summed anew from the residuals, so rounding doesn't build up in the loss over many
        // iterations. inbasis is already updated: the leaving observation moves and the remaining
        // basic ones are skipped.
        loss = 0;
        for (int64_t i = 0; i < n; ++i) {
            const auto ui = static_cast<size_t>(i);
            if (i == enter) r[ui] = 0;
            else if (!inbasis[ui]) r[ui] -= step * f[ui] / d.w[ui];
            loss += d.w[ui] * rho(q, r[ui]);
        }
        for (int32_t j = 0; j < p; ++j) bcoef[static_cast<size_t>(j)] -= step * dir[static_cast<size_t>(j)];
        if (small) {
            out_level_scope lv(OUT_TEXT);
            out_text("(small step)\n");
        }
        // A sum that barely exceeds cbest means the loss is almost flat beyond this step, so other
        // planes do as well.
        if (acc > accum - cbest) {
            out_level_scope lv(OUT_TEXT);
            out_text("note:  alternate solutions exist\n");
        }
    }
    s.loss = loss;
    // The counter passes the limit when the loop runs out and not when it breaks off, so stop
    // codes set inside the loop survive.
    if (it > st.iterate) stop = 3;
    return 0;
}

// The outcome's quantile and the deviations about it; then the density of
// the residuals at the quantile, from the residuals around it.
qreg_summary qreg_quantile_density(const qreg_state& s)
{
    const ml_sample& d = s.d;
    const double q = s.q;
    const int64_t n = s.n;
    const std::vector<double>& r = s.r;
    qreg_summary m;
    double W = 0;
    for (double w : d.w) W += w;
    m.W = W;
    std::vector<int64_t> idx(static_cast<size_t>(n));
    std::iota(idx.begin(), idx.end(), 0);
    // The sort is stable, so tied outcomes keep their data order.
    std::stable_sort(idx.begin(), idx.end(),
                     [&](int64_t a, int64_t c) { return d.y[static_cast<size_t>(a)] < d.y[static_cast<size_t>(c)]; });
    double q_v = MV_SYS;
    if (s.weighted) {
        double run = 0;
        for (int64_t i : idx) {
            run += d.w[static_cast<size_t>(i)];
            if (run >= q * W) {
                q_v = d.y[static_cast<size_t>(i)];
                break;
            }
        }
        // Rounding in the running sum can leave it just short of q * W; the largest outcome is
        // then the quantile.
        if (!(q_v < MV_SYS)) q_v = d.y[static_cast<size_t>(idx.back())];
    } else {
        // The position is clamped to 1 .. n: n = 10 and q = 0.25 give floor(2.75) = 2, the second
        // smallest, while n = 3 and q = 0.1 give 0, raised to 1.
        const auto pos = std::min<int64_t>(n, std::max<int64_t>(1, static_cast<int64_t>(std::floor((n + 1) * q))));
        q_v = d.y[static_cast<size_t>(idx[static_cast<size_t>(pos - 1)])];
    }
    m.q_v = q_v;
    double sum_rdev = 0;
    for (int64_t i = 0; i < n; ++i) sum_rdev += d.w[static_cast<size_t>(i)] * rho(q, d.y[static_cast<size_t>(i)] - q_v);
    m.sum_rdev = sum_rdev;

    std::stable_sort(idx.begin(), idx.end(),
                     [&](int64_t a, int64_t c) { return r[static_cast<size_t>(a)] < r[static_cast<size_t>(c)]; });
    auto rr = [&](int64_t pos) { return r[static_cast<size_t>(idx[static_cast<size_t>(pos)])]; };
    auto ww = [&](int64_t pos) { return d.w[static_cast<size_t>(idx[static_cast<size_t>(pos)])]; };
    // Default for a running sum that rounding keeps below q * W, as with the outcome's quantile
    // above.
    int64_t kpos = n - 1;
    double run = 0;
    for (int64_t i = 0; i < n; ++i) {
        run += ww(i);
        if (run >= q * W) {
            kpos = i;
            break;
        }
    }
    // Splits the weight of the observation at the quantile into the part above it, U, and the part
    // below, D. Ten unit weights and q = 0.25 put the point at 2.5: the third residual is reached
    // with run = 3, and U and D are 0.5 each.
    double U = run - q * W, D = ww(kpos) - U;
    const double h = std::sqrt(W);
    int64_t j1 = kpos, j2 = kpos;
    // Moves up until the residual is positive and at least h of weight is covered, or the data
    // end. In the same example h is 3.162, so three more observations bring U to 3.5, provided the
    // residual there is above 0.
    while (j1 < n - 1 && (rr(j1) <= 0 || U < h)) {
        ++j1;
        U += ww(j1);
    }
    while (j2 > 0 && (rr(j2) >= 0 || D < h)) {
        --j2;
        D += ww(j2);
    }
    const double spread = rr(j1) - rr(j2);
    // Weight share between the two positions over their distance, each side capped at h and p
    // taken off. With D = 2.5, U = 3.5, W = 10 and p = 2 this is (2.5 + 3.162 - 2) / 10 = 0.366
    // over the spread. A spread of 0 is returned as it is, which avoids the division.
    m.f_r = spread > 0 ? (std::min(h, D) + std::min(h, U) - s.p) / W / spread : spread;
    m.j1 = j1;
    m.j2 = j2;
    return m;
}

// The posted results: the coefficients, the means row, the saved record,
// the r() figures with their legacy slots, and the sample marker.
int32_t qreg_post(const est_sample& smp, int32_t esample, const qreg_state& s, const qreg_summary& m)
{
    const ml_sample& d = s.d;
    const double q = s.q;
    const int32_t p = s.p;
    const int64_t n = s.n;
    const double W = m.W;
    // The variance matrix is posted as zeros: no standard errors are computed in this fit.
    if (int32_t rc = ml_store_estimates(s.bcoef, std::vector<double>(s.up * s.up, 0), d, s.Q.cons, {})) {
        err_est_abort(false, false);
        return rc;
    }
    const std::vector<double> gfull = d.full_row(s.g, s.Q.cons ? 1 : 0);
    const auto pfull = static_cast<int32_t>(gfull.size());
    mat_cur_kind = RES_K_EST;
    const bool ok = mat_store_rowvec("mns", gfull.data(), 0, pfull - 1) != nullptr;
    // Global state, restored before ok is looked at further down, so the failure path doesn't
    // leave it changed.
    mat_cur_kind = OBJ_MATRIX;
    reg_fit fit;
    // The record has the form of a linear regression's, with sum_y carrying the outcome's quantile
    // and mse fixed at 1.
    fit.sum_y = m.q_v;
    fit.N = std::round(d.fweights ? W : static_cast<double>(n));
    fit.df_r = static_cast<int32_t>(fit.N) - p;
    fit.mse = 1;
    fit.constant = s.Q.cons;
    fit.hascons = 1;
    // An outcome under an operator is saved under the name of its underlying variable. Variable
    // numbers start at 1, hence dv - 1 in the name table.
    const int32_t dv = var_col_operated(smp.cols, 0) ? smp.cols.ops[0].var : smp.cols.var[0];
    std::snprintf(fit.depname, sizeof fit.depname, "%s", ds_nam + static_cast<size_t>(dv - 1) * DS_NAME_SIZE);
    obj_free(obj_find_plain("regress", RES_K_EST));
    if (!ok || !reg_fit_keep(fit, pfull)) {
        err_est_abort(false, false);
        return 950;
    }
    est_set_type(15, false);
    std::string bl;
    // The basis is posted as dataset observation numbers, not as positions within the sample.
    for (int64_t bi : s.basis) {
        if (!bl.empty()) bl += ' ';
        bl += std::to_string(d.obs[static_cast<size_t>(bi)]);
    }
    double loss_final = 0;
    for (int64_t i = 0; i < n; ++i) loss_final += d.w[static_cast<size_t>(i)] * rho(q, s.r[static_cast<size_t>(i)]);
    // Analytic and sampling weights count the observations; frequency and
    // importance weights count their sum.
    const bool counted = !s.weighted || smp.wt_kind == SYN_WT_A || smp.wt_kind == SYN_WT_P;
    // vals, names and slots are parallel arrays: a figure added or moved in one must be moved in
    // the other two. A slot of -1, as for the tolerance, means the figure has no legacy slot.
    const double vals[] = {std::round(counted ? static_cast<double>(n) : W), W,
                           static_cast<double>(p - 1), loss_final, q, m.q_v, m.sum_rdev, static_cast<double>(s.stop),
                           s.acc, m.f_r, static_cast<double>(m.j1 + 1), static_cast<double>(m.j2 + 1),
                           static_cast<double>(s.it)};
    const char* names[] = {"N", "sum_w", "df_m", "sum_adev", "q", "q_v", "sum_rdev", "convcode",
                           "tolerance", "f_r", "j1_r", "j2_r", "ic"};
    for (size_t i = 0; i < std::size(names); ++i) post_r(names[i], vals[i]);
    res_r_post_macro("basis", bl.c_str(), RES_ORDINARY);
    const int slots[] = {1, 2, 3, 9, 11, 12, 13, 14, -1, 10, 15, 16, 7};
    for (size_t i = 0; i < std::size(slots); ++i)
        if (slots[i] >= 0) res_legacy_slots[slots[i]] = vals[i];
    ml_set_esample(esample, d.obs);
    return 0;
}

}  // namespace

int32_t stat_qreg_fit(const est_sample& smp, int32_t esample, ml_settings& st, qreg_opts o)
{
    qreg_state s;
    ml_sample& d = s.d;
    if (int32_t rc = ml_sample_load(d, smp, 0, 0)) return rc;
    s.weighted = smp.weighted();
    // Must come before the parameters are counted, because st.k and the columns of d are read
    // afterwards.
    if (int32_t rc = stat_drop_collinear(true, &st, false, d, true)) return rc;
    s.q = o.q;
    qdata& Q = s.Q;
    Q.d = &d;
    Q.k = st.k;
    Q.cons = st.constant != 0;
    // The parameters are the regressors kept and, only with a constant, the constant.
    Q.p = st.k + (Q.cons ? 1 : 0);
    s.p = Q.p;
    if (s.p > matsize) return err_rc(908);
    if (s.p == 0) return err_rc(102);
    s.n = d.n;
    s.up = static_cast<size_t>(s.p);
    s.bcoef.assign(s.up, 0);
    s.r.assign(static_cast<size_t>(s.n), 0);
    s.sgn.assign(static_cast<size_t>(s.n), 0);
    s.acc = o.accuracy;
    if (int32_t rc = qreg_initial_basis(s)) return rc;
    // Hitting the iteration limit is not an error here: the fit goes on and posts with convcode 3.
    if (int32_t rc = qreg_simplex(st, s)) return rc;
    // The coefficients posted come from this solution through the final basis, not from the steps
    // added up during the iterations.
    if (!qreg_solve_basis(s)) return err_rc(2001);
    err_est_abort(false, false);
    return qreg_post(smp, esample, s, qreg_quantile_density(s));
}
