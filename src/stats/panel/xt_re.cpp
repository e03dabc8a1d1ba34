/*
 * Evaluates the log likelihood of random-intercept panel models, with its gradient and negative
 * second derivatives, as a sum over panels. The maximiser enters through xt_re_eval, which
 * refreshes the linear predictor with xt_re_linpred and calls xt_re_sum; that spreads the panels
 * over parallel pieces and sends each panel to xt_quad_panel, or to the closed form in
 * xt_regress_panel. They share one xt_re_ctx, whose panel bounds, predictor and quadrature nodes
 * must be filled before any sum. xt_rho_start scans a grid for a starting variance with the
 * predictor held fixed.
 */
#include "stats/panel/xt_re.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/par.h"
#include "core/settings.h"
#include "numeric/gamma.h"
#include "numeric/maximiser.h"
#include "numeric/normal.h"

namespace {

// Smallest panel likelihood accepted as a number; its logarithm is about -706.9, so a floored
// panel still has a finite log likelihood.
constexpr double XT_FLOOR = 1e-307;
const double XT_SQRT2 = std::sqrt(2.0);
// Gauss-Hermite weights sum to the square root of pi, so its logarithm is taken off a log
// likelihood built from the plain weights.
const double XT_LNSQRTPI = 0.5 * std::log(M_PI);

// The negated comparison also counts NaN as missing, which v >= MV_SYS would not.
bool xt_missing(double v) { return !(v < MV_SYS); }

// exp with the engine's range: above 709 missing, below -709 zero.
double xt_exp(double v)
{
    if (v > 709) return MV_SYS;
    if (v < -709) return 0;
    return std::exp(v);
}

// One observation's log density at z and its derivatives: in z (d1, d2)
// and, for interval regression, in sigma_e (ds, dzs, dss).
struct xt_obs {
    double lf = 0, d1 = 0, d2 = 0, ds = 0, dzs = 0, dss = 0;
};

// log Phi(t) with t = alpha (z - bound) / se style arguments: dt/dz = alpha / se,
// dt/dse = -t / se.
void xt_censored(double t, double alpha, double se, bool derivs, xt_obs& o)
{
    o.lf = dist_lnnormal(t);
    if (!derivs) return;
    // l is the density over the distribution function at t and lp its derivative in t; the other
    // derivatives follow by the chain rule. alpha is 1 or -1, so it drops out of d2, where it
    // would be squared.
    const double l = xt_normal_ratio(1, t), lp = -l * (t + l);
    o.d1 = l * alpha / se;
    o.d2 = lp / (se * se);
    o.ds = -l * t / se;
    o.dzs = -alpha * (lp * t + l) / (se * se);
    o.dss = t * (lp * t + 2 * l) / (se * se);
}

void xt_density(const xt_re_ctx& c, int64_t r, double z, double se, bool derivs, xt_obs& o)
{
    const auto u = static_cast<size_t>(r);
    switch (c.family) {
    case XT_PROBIT: {
        // q is 1 or -1 for the outcome, so one formula serves both: log Phi(q z).
        const int32_t q = c.q[u];
        o.lf = dist_lnnormal(q * z);
        if (derivs) {
            o.d1 = xt_normal_ratio(q, z);
            o.d2 = -o.d1 * (z + o.d1);
        }
        return;
    }
    case XT_LOGIT: {
        const double q = c.q[u];
        const double e = xt_exp(-q * z);
        o.lf = -std::log1p(e);
        if (derivs) {
            // p is the probability of the outcome actually observed, not of a positive outcome,
            // which is why the sign q appears in d1 but not in d2.
            const double p = 1 / (1 + e);
            o.d1 = q * (1 - p);
            o.d2 = -p * (1 - p);
        }
        return;
    }
    case XT_CLOGLOG: {
        const double a = xt_exp(z);
        if (c.q[u] > 0) {
            // expm1 keeps the digits that 1 - exp(-a) loses when a is tiny: at a = 1e-20 the plain
            // difference is 0, while this gives 1e-20. If a itself is zero the log density is
            // missing.
            const double P = -std::expm1(-a);
            o.lf = P > 0 ? std::log(P) : MV_SYS;
            if (derivs) {
                const double g = P > 0 ? std::exp(z - a) / P : 0;
                o.d1 = g;
                o.d2 = g * (1 - a) - g * g;
            }
        } else {
            o.lf = -a;
            // For a zero outcome the log density is -exp(z), which equals both of its own
            // derivatives in z.
            o.d1 = o.d2 = -a;
        }
        return;
    }
    case XT_POISSON: {
        const double y = c.y[u], a = xt_exp(z);
        o.lf = y * z - a - c.y2[u];  // y2 holds lngamma(y + 1) for this family
        o.d1 = y - a;
        o.d2 = -a;
        return;
    }
    default: break;
    }
    // Interval regression by censoring type; every type other than 1-3 is
    // an interval, in the value and in every derivative alike.
    const double ct = c.ctype[u];
    if (ct == 1) {
        const double rr = (c.y[u] - z) / se;
        o.lf = -0.5 * (rr * rr + std::log(2 * M_PI * se * se));
        if (derivs) {
            o.d1 = rr / se;
            o.d2 = -1 / (se * se);
            o.ds = (rr * rr - 1) / se;
            o.dzs = -2 * rr / (se * se);
            o.dss = (1 - 3 * rr * rr) / (se * se);
        }
        return;
    }
    // Type 2 has only the upper bound y2 and type 3 only the lower bound y; the sign passed is the
    // direction in which t moves with z.
    if (ct == 2) return xt_censored((c.y2[u] - z) / se, -1, se, derivs, o);
    if (ct == 3) return xt_censored((z - c.y[u]) / se, 1, se, derivs, o);
    const double t1 = (c.y[u] - z) / se, t2 = (c.y2[u] - z) / se;
    const double D = dist_normal(t2) - dist_normal(t1);
    o.lf = D > 0 ? std::log(D) : MV_SYS;
    if (!derivs) return;
    // With an interval probability this small the divisions by D below would overflow or give
    // noise, so the observation adds nothing to the derivatives.
    if (!(D > XT_FLOOR)) {
        o.d1 = o.d2 = o.ds = o.dzs = o.dss = 0;
        return;
    }
    // A bound at infinity contributes no density.
    const double p1 = std::isfinite(t1) ? dist_normalden(t1) : 0, p2 = std::isfinite(t2) ? dist_normalden(t2) : 0;
    // Zeroing the infinite argument too avoids infinity times zero, which is NaN. With y2
    // infinite, a2 * p2 is then 0 and only the lower bound acts.
    const double a1 = std::isfinite(t1) ? t1 : 0, a2 = std::isfinite(t2) ? t2 : 0;
    const double s2 = se * se;
    const double Dz = (p1 - p2) / se, Ds = (a1 * p1 - a2 * p2) / se;
    const double Dzz = (a1 * p1 - a2 * p2) / s2;
    const double Dzs = (a1 * a1 * p1 - a2 * a2 * p2 - (p1 - p2)) / s2;
    const double Dss = (a1 * a1 * a1 * p1 - a2 * a2 * a2 * p2 - 2 * (a1 * p1 - a2 * p2)) / s2;
    // The lines above differentiate D itself; these turn the results into derivatives of log D,
    // whose second derivatives are D'' / D less the product of the first ones.
    o.d1 = Dz / D;
    o.d2 = Dzz / D - o.d1 * o.d1;
    o.ds = Ds / D;
    o.dzs = Dzs / D - o.d1 * o.ds;
    o.dss = Dss / D - o.ds * o.ds;
}

// Per-thread work of one panel, grown as needed and reused.
struct xt_work {
    std::vector<double> u, fac, S, W, pi, D1, D2, DS, DZS, DSS, gk, hk, G, Eb, EA, EZ, sd1, sd2, sds, sdzs, sdss;
};

xt_work& xt_thread_work()
{
    // One workspace for each thread, so panels evaluated in parallel never share buffers;
    // xt_quad_panel and xt_regress_panel both use it and must not be nested.
    thread_local xt_work w;
    return w;
}

void xt_grow(std::vector<double>& v, size_t n)
{
    // Buffers never shrink, so a vector can be longer than the current panel needs and hold values
    // from an earlier one. Users have to index by their own sizes and clear whatever they
    // accumulate into. Resizing can move the storage, so pointers are taken only afterwards.
    if (v.size() < n) v.resize(n);
}

}  // namespace

int32_t xt_gauss_hermite(int32_t n, std::vector<double>& a, std::vector<double>& w)
{
    a.assign(static_cast<size_t>(std::max(n, 0)), 0);
    w.assign(static_cast<size_t>(std::max(n, 0)), 0);
    if (n < 1) return 0;
    // The nodes are symmetric about zero, so only the non-negative half is solved for, largest
    // first, and the rest mirrored below. With n = 5 three roots are found, the third being the
    // middle one.
    const int32_t m = (n + 1) / 2;
    const double pim4 = std::pow(M_PI, -0.25);
    double z = 0;
    for (int32_t j = 1; j <= m; ++j) {
        util_poll_events();
        if (break_flag) return break_flag;
        // Starting guesses for Newton's method: the first two come from asymptotic formulas, the
        // later ones extrapolate from roots already found. The roots must therefore be solved in
        // this order, or a guess may converge to a root already taken.
        if (j == 1) z = std::sqrt(2.0 * n + 1) - 1.85575 * std::pow(2.0 * n + 1, -1.0 / 6);
        else if (j == 2) z -= 1.14 * std::pow(n, 0.426) / z;
        else if (j == 3) z = 1.86 * z - 0.86 * a[0];
        else if (j == 4) z = 1.91 * z - 0.91 * a[1];
        else z = 2 * z - a[static_cast<size_t>(j - 3)];
        double pp = 0;
        bool done = false;
        for (int it = 0; it < 20 && !done; ++it) {
            // Runs the recurrence of the orthonormal Hermite polynomials up to degree n. The
            // scaling by pim4 keeps the values in range for large n, where the unnormalised
            // polynomials would overflow.
            double p1 = pim4, p2 = 0;
            for (int32_t l = 1; l <= n; ++l) {
                const double p3 = p2;
                p2 = p1;
                p1 = std::sqrt(2.0 / l) * z * p2 - std::sqrt((l - 1.0) / l) * p3;
            }
            // The derivative of the degree n polynomial comes from the one of degree n - 1, which
            // p2 holds after the loop.
            pp = std::sqrt(2.0 * n) * p2;
            const double d = p1 / pp;
            z -= d;
            done = std::fabs(d) < 1e-12;
        }
        // Return code 801 reports that twenty Newton steps did not settle; the arrays are then
        // only partly filled.
        if (!done) return 801;
        a[static_cast<size_t>(j - 1)] = z;
        w[static_cast<size_t>(j - 1)] = 2 / (pp * pp);
    }
    for (int32_t i = m + 1; i <= n; ++i) {
        a[static_cast<size_t>(i - 1)] = -a[static_cast<size_t>(n - i)];
        w[static_cast<size_t>(i - 1)] = w[static_cast<size_t>(n - i)];
    }
    return 0;
}

double xt_normal_ratio(int32_t q, double x)
{
    // Far in the tail the density and the distribution function both underflow and their ratio
    // would be 0 / 0, so an asymptotic series in 1 / x^2 takes over. With q = 1 and x = -40, S is
    // about 0.99938 and the ratio about 40.02.
    if (q * x >= -30) return q * dist_normalden(x) / dist_normal(q * x);
    const double e = 1 / (x * x);
    const double S = 1 - e * (1 - 3 * e * (1 - 5 * e * (1 - 7 * e * (1 - 9 * e))));
    return q * std::fabs(x) / S;
}

void xt_panels_from_ids(xt_re_ctx& c, const std::vector<double>& id)
{
    c.pbeg.clear();
    // A panel is a run of equal neighbouring ids, so the rows must be grouped beforehand; an id
    // that comes back later opens a new panel. Ids 1, 1, 2, 2, 2 give starts 0 and 2, and the
    // closing entry 5 lets panel p be read as pbeg[p] to pbeg[p + 1].
    for (int64_t r = 0; r < c.rows; ++r)
        if (r == 0 || id[static_cast<size_t>(r)] != id[static_cast<size_t>(r) - 1]) c.pbeg.push_back(r);
    c.pbeg.push_back(c.rows);
}

void xt_re_linpred(xt_re_ctx& c, const double* b)
{
    c.xb.resize(static_cast<size_t>(c.rows));
    const bool sign = c.family == XT_PROBIT || c.family == XT_LOGIT || c.family == XT_CLOGLOG;
    // The outcome signs are rebuilt along with the predictor, so the binary families need this
    // call before their first evaluation.
    if (sign) c.q.resize(static_cast<size_t>(c.rows));
    const size_t K = static_cast<size_t>(c.K);
    // Missing values are large numbers: a missing regressor times a zero
    // coefficient, or a missing offset plus a negative index, would give a
    // predictor that looks valid. Any missing operand makes it missing.
    bool b_missing = false;
    for (size_t j = 0; j < K + (c.constant ? 1 : 0); ++j) b_missing = b_missing || xt_missing(b[j]);
    par_for(c.rows, 16384, [&](int64_t, int64_t lo, int64_t hi) {
        for (int64_t r = lo; r < hi; ++r) {
            const auto u = static_cast<size_t>(r);
            double v = c.off.empty() ? 0 : c.off[u];
            // Missing values lie above every number: the largest operand tells.
            double top = v;
            const double* x = c.X.data() + u * K;
            for (size_t j = 0; j < K; ++j) {
                v += b[j] * x[j];
                top = std::max(top, x[j]);
            }
            if (c.constant) v += b[K];
            c.xb[u] = b_missing || xt_missing(top) || xt_missing(v) ? MV_SYS : v;
            if (sign) c.q[u] = c.y[u] != 0 ? 1 : -1;
        }
    });
}

int32_t xt_quad_panel(const xt_re_ctx& c, const double* b, int64_t p, bool derivs, const xt_quad_mode& mode,
                      double* ll, double* g, double* H, int32_t ld)
{
    const auto pu = static_cast<size_t>(p);
    const int64_t r0 = c.pbeg[pu], r1 = c.pbeg[pu + 1];
    const auto T = static_cast<size_t>(r1 - r0);
    const auto n = static_cast<size_t>(std::max(c.quad, 0));
    const int32_t m = c.m, np = c.nparm;
    const auto NP = static_cast<size_t>(np);
    const bool intreg = c.family == XT_INTREG;
    // Scale 1 with location 0 is what a collapsed adaptive step leaves behind, so such a panel
    // goes back to the ordinary nodes.
    const bool adaptive = mode.adaptive && !(mode.s == 1 && mode.c == 0);
    const double w = c.pw[pu];
    const double l = c.plog.empty() ? 0 : c.plog[pu];
    double sig, sgu = 1, se = 1, sge = 1;
    if (intreg) {
        // Interval regression carries the standard deviations themselves, and the maximiser may
        // make them negative. The likelihood uses the absolute values, and the signs sgu and sge
        // return the derivatives to the signed parameters.
        sig = std::fabs(b[m]);
        sgu = b[m] >= 0 ? 1 : -1;
        se = std::fabs(b[m + 1]);
        sge = b[m + 1] >= 0 ? 1 : -1;
    } else {
        // The other families carry the log of the variance: a parameter of 0 means sig = 1.
        sig = std::sqrt(std::exp(b[m]));
    }
    xt_work& wk = xt_thread_work();
    xt_grow(wk.u, n);
    xt_grow(wk.fac, n);
    xt_grow(wk.S, n);
    xt_grow(wk.W, n);
    xt_grow(wk.pi, n);
    const size_t cells = T * n;
    if (derivs) {
        xt_grow(wk.D1, cells);
        xt_grow(wk.D2, cells);
        if (intreg) {
            xt_grow(wk.DS, cells);
            xt_grow(wk.DZS, cells);
            xt_grow(wk.DSS, cells);
        }
    }
    for (size_t k = 0; k < n; ++k) {
        const double a = c.a[k];
        if (!adaptive) {
            wk.u[k] = a * XT_SQRT2 * sig;
            wk.fac[k] = c.om[k];
        } else {
            const double uk = XT_SQRT2 * mode.s * a + mode.c;
            // The adaptive node is moved to the panel's own location and scale. Its factor cancels
            // the Hermite weight exp(-a^2), applies the normal density of the random effect at uk
            // and includes the step length of the substitution. It already contains 1 / sqrt(pi),
            // hence no XT_LNSQRTPI for this case further down.
            wk.u[k] = uk;
            wk.fac[k] = c.om[k] * std::exp(a * a) * std::exp(-uk * uk / (2 * sig * sig)) * mode.s /
                        (std::sqrt(M_PI) * sig);
        }
        wk.S[k] = 0;
    }
    // A missing linear predictor leaves the panel's likelihood missing.
    for (int64_t r = r0; r < r1; ++r)
        if (xt_missing(c.xb[static_cast<size_t>(r)])) {
            *ll = MV_SYS;
            return 2;
        }
    xt_obs o;
    for (size_t j = 0; j < T; ++j) {
        const int64_t r = r0 + static_cast<int64_t>(j);
        const double xbj = c.xb[static_cast<size_t>(r)];
        for (size_t k = 0; k < n; ++k) {
            xt_density(c, r, xbj + wk.u[k], se, derivs, o);
            // MV_SYS is only a large number, and adding negative log densities to it could bring
            // the sum back into the valid range. NaN survives every later addition, and the node
            // then gets probability zero.
            wk.S[k] += xt_missing(o.lf) ? NAN : o.lf;
            if (derivs) {
                const size_t at = j * n + k;
                wk.D1[at] = o.d1;
                wk.D2[at] = o.d2;
                if (intreg) {
                    wk.DS[at] = o.ds;
                    wk.DZS[at] = o.dzs;
                    wk.DSS[at] = o.dss;
                }
            }
        }
    }
    double L = 0;
    for (size_t k = 0; k < n; ++k) {
        const double S = wk.S[k];
        double P = 0;
        if (!std::isnan(S)) {
            // Taking the panel's log scale l off before exponentiating keeps long panels in range;
            // it is added back after the logarithm. 2000 observations at -0.69 sum to -1380, whose
            // exponential is 0, but with l = -1380 the node has P = 1.
            P = xt_exp(S - l);
            if (xt_missing(P) && !mode.floor) {
                *ll = MV_SYS;
                return 2;
            }
        }
        // For Poisson each node is floored, not just the panel, so no node drops out of the shares
        // even when its probability underflows.
        if (mode.poisson_floor && P < XT_FLOOR) P = XT_FLOOR;
        wk.W[k] = wk.fac[k] * P;
        L += wk.W[k];
    }
    int32_t status = 0;
    if (!(L > XT_FLOOR) || !std::isfinite(L)) {
        // Without the floor an underflowed panel is reported as missing. With it, the panel is set
        // to XT_FLOOR and status 1 lets the caller count it. Status 2 is returned before g or H is
        // touched.
        if (!mode.floor || std::isnan(L)) {
            *ll = MV_SYS;
            return 2;
        }
        if (!(L > XT_FLOOR)) {
            L = XT_FLOOR;
            status = 1;
        }
    }
    *ll = l + std::log(L) - (adaptive ? 0 : XT_LNSQRTPI);
    if (!derivs) return status;

    // Node shares, then per node the gradient of ln W_k and the ancillary
    // second derivatives; per observation the share-weighted second
    // derivatives that the coefficient block needs.
    xt_grow(wk.gk, n * NP);
    xt_grow(wk.hk, n * 3);
    xt_grow(wk.G, NP);
    xt_grow(wk.Eb, T);
    xt_grow(wk.EA, T);
    xt_grow(wk.EZ, T);
    for (auto* v : {&wk.sd1, &wk.sd2, &wk.sds, &wk.sdzs, &wk.sdss}) {
        xt_grow(*v, n);
        std::fill(v->begin(), v->begin() + static_cast<std::ptrdiff_t>(n), 0.0);
    }
    std::fill(wk.gk.begin(), wk.gk.begin() + static_cast<std::ptrdiff_t>(n * NP), 0.0);
    // The shares weight every average below. When the panel was floored they are taken relative to
    // the floor, and if all node weights are zero the panel adds nothing to the derivatives.
    for (size_t k = 0; k < n; ++k) wk.pi[k] = wk.W[k] / L;
    const int32_t K = c.K;
    const bool cons = c.constant;
    for (size_t j = 0; j < T; ++j) {
        const auto r = static_cast<size_t>(r0) + j;
        const double* x = c.X.data() + r * static_cast<size_t>(K);
        double eb = 0, ea = 0, ez = 0;
        for (size_t k = 0; k < n; ++k) {
            const double pk = wk.pi[k];
            // Skipping nodes without a share also keeps out their stored derivatives, which need
            // not be finite.
            if (!(pk > 0)) continue;
            const size_t at = j * n + k;
            const double d1 = wk.D1[at], d2 = wk.D2[at];
            double* gr = wk.gk.data() + k * NP;
            for (int32_t q = 0; q < K; ++q) gr[q] += d1 * x[q];
            if (cons) gr[K] += d1;
            wk.sd1[k] += d1;
            wk.sd2[k] += d2;
            eb += pk * d2;
            // A node's position grows with the variance parameter in proportion to a, so the cross
            // term of coefficients and variance needs d2 weighted by a as well as by the share.
            // The factor cross_m completes it.
            ea += pk * d2 * c.a[k];
            if (intreg) {
                wk.sds[k] += wk.DS[at];
                wk.sdzs[k] += wk.DZS[at];
                wk.sdss[k] += wk.DSS[at];
                ez += pk * wk.DZS[at];
            }
        }
        wk.Eb[j] = eb;
        wk.EA[j] = ea;
        wk.EZ[j] = ez;
    }
    // hk per node: (m,m), (m,m+1), (m+1,m+1) of the node's own second derivatives.
    double cross_m = 0, cross_e = 0;  // factors of the coefficient-ancillary terms
    for (size_t k = 0; k < n; ++k) {
        double* gr = wk.gk.data() + k * NP;
        double* hr = wk.hk.data() + k * 3;
        const double a = c.a[k], uk = wk.u[k];
        if (!intreg) {
            if (!adaptive) {
                // The node is a * sqrt(2) * sig with sig = exp(b / 2), so each derivative in b
                // halves it: sp and spp are s / 2 and s / 4.
                const double s = XT_SQRT2 * sig, sp = s / 2, spp = s / 4;
                gr[m] = wk.sd1[k] * a * sp;
                hr[0] = wk.sd2[k] * (a * sp) * (a * sp) + wk.sd1[k] * a * spp;
                cross_m = sp;
            } else {
                // Adaptive nodes do not move with the parameters. The variance enters only through
                // the normal density in fac, so the derivatives are those of -v - ln(sig), and
                // there is no cross term with the coefficients.
                const double v = uk * uk / (2 * sig * sig);
                gr[m] = v - 0.5;
                hr[0] = -v;
            }
            hr[1] = hr[2] = 0;
        } else {
            if (!adaptive) {
                gr[m] = wk.sd1[k] * a * XT_SQRT2 * sgu;
                hr[0] = wk.sd2[k] * 2 * a * a;
                hr[1] = wk.sdzs[k] * a * XT_SQRT2 * sgu * sge;
                cross_m = XT_SQRT2 * sgu;
            } else {
                gr[m] = (uk * uk / (sig * sig * sig) - 1 / sig) * sgu;
                hr[0] = 1 / (sig * sig) - 3 * uk * uk / (sig * sig * sig * sig);
                hr[1] = 0;
            }
            gr[m + 1] = wk.sds[k] * sge;
            hr[2] = wk.sdss[k];
            cross_e = sge;
        }
    }
    // The gradient of ln L is the share-weighted mean of the node gradients.
    for (size_t q = 0; q < NP; ++q) {
        double s = 0;
        for (size_t k = 0; k < n; ++k) s += wk.pi[k] * wk.gk[k * NP + q];
        wk.G[q] = s;
    }
    const auto LD = static_cast<size_t>(ld);
    for (size_t q = 0; q < NP; ++q) {
        g[q] += w * wk.G[q];
        for (size_t r = q; r < NP; ++r) {
            double s = 0;
            for (size_t k = 0; k < n; ++k) s += wk.pi[k] * wk.gk[k * NP + q] * wk.gk[k * NP + r];
            // The second derivatives of ln L are the covariance of the node gradients under the
            // shares plus the mean of the nodes' own second derivatives. This loop subtracts the
            // first part, since H collects the negative; the blocks after it subtract the second.
            // Only the upper triangle is written.
            H[q * LD + r] -= w * (s - wk.G[q] * wk.G[r]);
        }
    }
    // The coefficient block's own second derivatives, and its cross terms
    // with the variance parameters.
    const auto M = static_cast<size_t>(m);
    for (size_t j = 0; j < T; ++j) {
        const auto row = static_cast<size_t>(r0) + j;
        const double eb = wk.Eb[j], ea = wk.EA[j] * cross_m, ez = wk.EZ[j] * cross_e;
        for (size_t q = 0; q < M; ++q) {
            const double xq = c.x(static_cast<int64_t>(row), static_cast<int32_t>(q));
            if (xq == 0) continue;
            double* Hq = H + q * LD;
            const double f = w * xq * eb;
            for (size_t r = q; r < M; ++r) Hq[r] -= f * c.x(static_cast<int64_t>(row), static_cast<int32_t>(r));
            // With fixed adaptive nodes this term is zero, and the cross block is complete from
            // the covariance part alone.
            if (!adaptive) Hq[M] -= w * xq * ea;
            if (intreg) Hq[M + 1] -= w * xq * ez;
        }
    }
    double h0 = 0, h1 = 0, h2 = 0;
    for (size_t k = 0; k < n; ++k) {
        h0 += wk.pi[k] * wk.hk[k * 3];
        h1 += wk.pi[k] * wk.hk[k * 3 + 1];
        h2 += wk.pi[k] * wk.hk[k * 3 + 2];
    }
    H[M * LD + M] -= w * h0;
    if (intreg) {
        H[M * LD + M + 1] -= w * h1;
        H[(M + 1) * LD + M + 1] -= w * h2;
    }
    return status;
}

void xt_regress_panel(const xt_re_ctx& c, const double* b, int64_t p, bool derivs, double* ll, double* g,
                      double* H, int32_t ld)
{
    const auto pu = static_cast<size_t>(p);
    const int64_t r0 = c.pbeg[pu], r1 = c.pbeg[pu + 1];
    const int32_t m = c.m;
    const auto M = static_cast<size_t>(m);
    const double w = c.pw[pu];
    const double bu = b[m], be = b[m + 1];
    // U is the variance of the random effect and V that of the residual. Both parameters are
    // squared, so their signs do not affect the likelihood.
    const double U = bu * bu, V = be * be;
    const double T = static_cast<double>(r1 - r0);
    double S1 = 0, S2 = 0;
    xt_work& wk = xt_thread_work();
    if (derivs) {
        xt_grow(wk.G, 2 * M);
        std::fill(wk.G.begin(), wk.G.begin() + static_cast<std::ptrdiff_t>(2 * M), 0.0);
    }
    double* X1 = wk.G.data();
    double* XE = wk.G.data() + M;
    const auto LD = static_cast<size_t>(ld);
    // A missing residual (outcome or linear predictor) leaves the panel's
    // likelihood missing, with nothing added to g or H.
    for (int64_t r = r0; r < r1; ++r)
        if (xt_missing(c.y[static_cast<size_t>(r)]) || xt_missing(c.xb[static_cast<size_t>(r)])) {
            *ll = MV_SYS;
            return;
        }
    // The panel's covariance V I + U 11' has the inverse (I - U / D 11') / V, so the sums S1 and
    // S2 are enough and no matrix is formed. With T = 2, U = V = 1 and residuals 1 and 1, D is 3,
    // A is 1/3 and the quadratic form is 2 - 4/3 = 2/3.
    const double D = V + T * U;
    const double A = U / (V * D);
    for (int64_t r = r0; r < r1; ++r) {
        const double e = c.y[static_cast<size_t>(r)] - c.xb[static_cast<size_t>(r)];
        S1 += e;
        S2 += e * e;
        if (!derivs) continue;
        for (size_t q = 0; q < M; ++q) {
            const double xq = c.x(r, static_cast<int32_t>(q));
            X1[q] += xq;
            XE[q] += e * xq;
            if (xq == 0) continue;
            double* Hq = H + q * LD;
            for (size_t s = q; s < M; ++s) Hq[s] += w * xq * c.x(r, static_cast<int32_t>(s)) / V;
        }
    }
    *ll = -0.5 * (std::log(1 + T * U / V) + S2 / V - (U / (V + T * U)) * S1 * S1 / V + T * std::log(2 * M_PI * V));
    if (!derivs) return;
    // These are derivatives of -2 times the log likelihood in U and V. The factors bu and be
    // further down convert them to the parameters, since dU / dbu = 2 bu and the 2 cancels the one
    // half. AV is the derivative of A in V.
    const double QU = T / D - S1 * S1 / (D * D);
    const double QV = 1 / D - 1 / V - S2 / (V * V) + U * S1 * S1 * (D + V) / (V * V * D * D) + T / V;
    const double QUU = -T * T / (D * D) + 2 * T * S1 * S1 / (D * D * D);
    const double QUV = -T / (D * D) + 2 * S1 * S1 / (D * D * D);
    const double QVV = -1 / (D * D) + (1 - T) / (V * V) + 2 * S2 / (V * V * V) +
                       U * S1 * S1 * (2 / (V * V * D * D) - 2 * (D + V) * (D + V) / (V * V * V * D * D * D));
    const double AV = -U * (D + V) / (V * V * D * D);
    for (size_t q = 0; q < M; ++q) {
        g[q] += w * (XE[q] / V - A * S1 * X1[q]);
        double* Hq = H + q * LD;
        for (size_t s = q; s < M; ++s) Hq[s] -= w * A * X1[q] * X1[s];
        Hq[M] += w * bu * (2 * S1 * X1[q] / (D * D));
        Hq[M + 1] += w * be * (2 * XE[q] / (V * V) + 2 * S1 * X1[q] * AV);
    }
    g[M] -= w * QU * bu;
    g[M + 1] -= w * QV * be;
    // The chain rule on U = bu^2 leaves a second term, QU, because the square has a second
    // derivative of its own.
    H[M * LD + M] += w * (2 * bu * bu * QUU + QU);
    H[M * LD + M + 1] += w * 2 * bu * be * QUV;
    H[(M + 1) * LD + M + 1] += w * (2 * be * be * QVV + QV);
}

int32_t xt_re_sum(xt_re_ctx& c, const double* b, bool derivs, bool floor, const double* scale, const double* loc,
                  std::vector<double>* pll, double* ll, double* g, double* H, int32_t ld)
{
    const int64_t np = c.npanels();
    const auto NP = static_cast<size_t>(c.nparm);
    // Pieces depend on the panel count only.
    const int64_t grain = std::max<int64_t>(32, (np + 255) / 256);
    const int64_t pieces = par_slices(np, grain);
    // Each slice owns a block holding the log likelihood, then NP gradient entries, then an NP x
    // NP matrix; three parameters take 1 + 3 + 9 = 13 doubles.
    const size_t stride = derivs ? NP + NP * NP : 0;
    std::vector<double> part(static_cast<size_t>(pieces) * (stride + 1), 0.0);
    std::vector<int32_t> floored(static_cast<size_t>(pieces), 0);
    std::vector<uint8_t> missing(static_cast<size_t>(pieces), 0);
    if (pll) pll->assign(static_cast<size_t>(np), 0);
    xt_quad_mode mode;
    mode.floor = floor;
    mode.poisson_floor = floor && c.family == XT_POISSON;
    par_for(np, grain, [&](int64_t piece, int64_t lo, int64_t hi) {
        const auto pc = static_cast<size_t>(piece);
        double* base = part.data() + pc * (stride + 1);
        double* pg = base + 1;
        double* pH = base + 1 + NP;
        xt_quad_mode md = mode;
        for (int64_t p = lo; p < hi; ++p) {
            double v = 0;
            if (c.family == XT_REGRESS) {
                xt_regress_panel(c, b, p, derivs, &v, pg, pH, c.nparm);
                // The panel functions add nothing to the derivatives when a panel is missing, so
                // the loop can go on; the flag makes the total missing, and pll shows which panels
                // caused it.
                if (xt_missing(v)) {
                    missing[pc] = 1;
                    if (pll) (*pll)[static_cast<size_t>(p)] = MV_SYS;
                    continue;
                }
            } else {
                if (scale) {
                    md.adaptive = true;
                    md.s = scale[p];
                    md.c = loc[p];
                }
                const int32_t st = xt_quad_panel(c, b, p, derivs, md, &v, pg, pH, c.nparm);
                if (st == 1) ++floored[pc];
                if (st == 2) {
                    missing[pc] = 1;
                    if (pll) (*pll)[static_cast<size_t>(p)] = MV_SYS;
                    continue;
                }
            }
            // The panel's weight is applied here for the value only; the panel functions have
            // already put it into the gradient and H.
            const double wv = c.pw[static_cast<size_t>(p)] * v;
            if (pll) (*pll)[static_cast<size_t>(p)] = wv;
            base[0] += wv;
        }
    });
    double total = 0;
    bool miss = false;
    // Counts the floored panels of this evaluation alone, so it starts from zero each time.
    c.ncd = 0;
    const auto LD = static_cast<size_t>(ld);
    for (int64_t pc = 0; pc < pieces; ++pc) {
        const double* base = part.data() + static_cast<size_t>(pc) * (stride + 1);
        total += base[0];
        miss = miss || missing[static_cast<size_t>(pc)];
        c.ncd += floored[static_cast<size_t>(pc)];
        if (!derivs) continue;
        for (size_t i = 0; i < NP; ++i) {
            g[i] += base[1 + i];
            // Adds to the caller's arrays, which must be cleared first, and moves from the compact
            // layout to the row length ld. The lower triangle is left alone.
            for (size_t j = i; j < NP; ++j) H[i * LD + j] += base[1 + NP + i * NP + j];
        }
    }
    *ll = miss ? MV_SYS : total;
    util_poll_events();
    return break_flag;
}

int32_t xt_rho_ll(xt_re_ctx& c, double rho, double* out)
{
    // Only the variance parameter is read: the linear predictor is current.
    std::vector<double> b(static_cast<size_t>(std::max(c.nparm, c.m + 2)), 0.0);
    // rho is the random effect's share of the total variance when the other part is 1, so the
    // variance is rho / (1 - rho): 0.5 gives 1 and a parameter of 0. A rho of 0 gives minus
    // infinity, hence a standard deviation of 0 and all nodes at the plain predictor. rho must
    // stay below 1.
    b[static_cast<size_t>(c.m)] = rho > 0 ? std::log(rho / (1 - rho)) : -INFINITY;
    double ll = 0;
    // The floor is off, so a panel that underflows gives an error here and cannot pass for a
    // usable starting point.
    if (int32_t rc = xt_re_sum(c, b.data(), false, false, nullptr, nullptr, nullptr, &ll, nullptr, nullptr, 0))
        return rc;
    if (xt_missing(ll)) {
        out_error("cannot compute lnsig2u initial value \n");
        return 430;
    }
    *out = ll;
    return 0;
}

int32_t xt_rho_start(xt_re_ctx& c, bool log, const char* crit, double* rho)
{
    const char* word = c.family == XT_PROBIT ? "rho = " : "tau = ";
    auto show = [&](double r, double ll) {
        out_level_scope lv(OUT_TEXT);
        out_text(word);
        out_set_level(OUT_RESULT);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%4.1f", r);
        out_text(buf);
        out_set_level(OUT_TEXT);
        out_textf("     %s = ", crit);
        out_set_level(OUT_RESULT);
        out_text(fmt_num("%10.0g", ll));
        out_newline();
        out_flush();
    };
    double best = 0;
    if (int32_t rc = xt_rho_ll(c, 0, &best)) return rc;
    if (log) show(0, best);
    double r = 0;
    // Climbs in steps of 0.1 and stops at the first value that does not improve on the best so
    // far; if 0.3 is the first to fall back, 0.2 is returned. The limit of 0.75 lies between grid
    // points, so the rounding in the repeated additions cannot change the number of steps.
    for (;;) {
        r += 0.1;
        double v = 0;
        if (int32_t rc = xt_rho_ll(c, r, &v)) return rc;
        if (log) show(r, v);
        if (v <= best) break;
        best = v;
        if (r >= 0.75) break;
    }
    *rho = std::max(r - 0.1, 0.1);
    return 0;
}

int32_t xt_re_eval(ml_settings* s, const double* bc, double* f, double* g, double* H, int32_t request)
{
    auto& c = *static_cast<xt_re_ctx*>(s->extra);
    const int32_t k = c.nparm;
    // The maximiser's H has rows of length matsize, not of nparm.
    const auto ms = static_cast<size_t>(matsize);
    auto* b = const_cast<double*>(bc);  // the variance parameter is clamped in the maximiser's own vector
    const bool derivs = request != 0;
    if (derivs)
        for (int32_t i = 0; i < k; ++i) {
            g[i] = 0;
            for (int32_t j = 0; j < k; ++j) H[static_cast<size_t>(i) * ms + static_cast<size_t>(j)] = 0;
        }
    // Limits the log variance so that sig stays between exp(-7) and exp(7), about 0.0009 to 1097.
    // The two excluded families carry signed standard deviations, to which such limits do not
    // apply.
    if (c.family != XT_REGRESS && c.family != XT_INTREG) b[c.m] = std::clamp(b[c.m], -14.0, 14.0);
    if (c.xb_stale) xt_re_linpred(c, b);
    double ll = 0;
    // The floor is on, so a trial point at which some panel underflows can still give a finite
    // value and the search can continue.
    const int32_t rc = xt_re_sum(c, b, derivs, true, nullptr, nullptr, nullptr, &ll, g, H, matsize);
    // The coefficients may differ at the next call, so a predictor computed beforehand is good for
    // one evaluation only.
    c.xb_stale = true;
    if (rc) return rc;
    *f = xt_missing(ll) ? MV_SYS : -ll;
    if (derivs)
        for (int32_t i = 0; i < k; ++i) {
            // The maximiser receives the negative log likelihood, so the gradient changes sign. H
            // was accumulated as the negative already and only needs its lower triangle copied
            // from the upper.
            g[i] = -g[i];
            for (int32_t j = 0; j < i; ++j)
                H[static_cast<size_t>(i) * ms + static_cast<size_t>(j)] =
                    H[static_cast<size_t>(j) * ms + static_cast<size_t>(i)];
        }
    return 0;
}
