/*
 * Finds, for one panel at a time, where the integrand over the random effect is centred and how
 * wide it is. Two routes share panel_terms, which sums log probabilities and derivatives, and
 * integrand, which multiplies in the normal density of the effect. xt_getadap searches for the
 * mode, takes the scale from the curvature there and writes both to the panel's observations.
 * xt_re_adapt_panel instead iterates the mean and standard deviation on the caller's quadrature
 * nodes and hands them back in its step record.
 */
#include "stats/panel/xt_adapt.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "numeric/gamma.h"
#include "numeric/normal.h"
#include "stats/sample.h"

namespace {

// panel_terms sends any code other than the first four to its interval branch.
enum family { FAM_PROBIT = 1, FAM_LOGIT = 2, FAM_CLOGLOG = 3, FAM_POISSON = 4, FAM_INTREG = 6 };

// One panel's data and the model: xb, y (y1), y2, the censoring type and
// the outcome sign per observation of the panel (T of each).
struct xt_panel_rec {
    // The pointers are borrowed and must stay valid while the record is used. y2 and c are read
    // only by the interval branch, q only by logit and probit.
    int fam = FAM_LOGIT;
    size_t T = 0;
    const double *xb = nullptr, *y = nullptr, *y2 = nullptr, *c = nullptr;
    const int8_t* q = nullptr;
    // Subtracted from the log sum before exponentiating, to keep long panels in range. It
    // multiplies L and its derivatives by one constant, which cancels in the ratios used for
    // location and scale.
    double F = 0;
    double sigma_u = 1, sigma_e = 1;
};

// Once the cumulative probability underflows to 0, the ratio is replaced by its limiting form -z:
// at z = -40 that gives 40, against a true value of about 40.02.
double lambda(double z)
{
    const double P = dist_normal(z);
    return P > 0 ? dist_normalden(z) / P : -z;
}

// The sum over the panel of log p and of its first two derivatives in u.
void panel_terms(const xt_panel_rec& pr, double u, double* S, double* S1, double* S2)
{
    double s = 0, s1 = 0, s2 = 0;
    for (size_t t = 0; t < pr.T; ++t) {
        const double eta = pr.xb[t] + u;
        const double y = pr.y[t];
        switch (pr.fam) {
        case FAM_LOGIT: {
            // q is 1 or -1, so p is the probability of the outcome that was observed and a single
            // formula serves both outcomes.
            const double qe = pr.q[t] * eta;
            const double p = 1 / (1 + std::exp(-qe));
            s += -std::log1p(std::exp(-qe));
            s1 += pr.q[t] * (1 - p);
            s2 -= p * (1 - p);
            break;
        }
        case FAM_PROBIT: {
            const double qe = pr.q[t] * eta;
            const double l = lambda(qe);
            s += dist_lnnormal(qe);
            s1 += pr.q[t] * l;
            s2 -= l * (qe + l);
            break;
        }
        case FAM_CLOGLOG: {
            const double a = std::exp(eta);
            if (y != 0) {
                // expm1 keeps small rates alive: for a = 1e-20, 1 - exp(-a) would round to 0 and
                // its log would be infinite.
                const double P = -std::expm1(-a);
                const double g = a * std::exp(-a) / P;
                s += std::log(P);
                s1 += g;
                s2 += g * (1 - a) - g * g;
            } else {
                // The log probability of a zero outcome is -exp(eta), which is its own first and
                // second derivative.
                s -= a;
                s1 -= a;
                s2 -= a;
            }
            break;
        }
        case FAM_POISSON: {
            const double a = std::exp(eta);
            s += y * eta - a - num_lngamma(y + 1);
            s1 += y - a;
            s2 -= a;
            break;
        }
        default: {
            const double se = pr.sigma_e;
            // Code 1 is an exact value y, 2 lies below y2, 3 lies above y, and any other code lies
            // between y and y2.
            const double z1 = (y - eta) / se, z2 = (pr.y2[t] - eta) / se;
            const double c = pr.c[t];
            if (c == 1) {
                s += -0.5 * (z1 * z1 + std::log(2 * M_PI * se * se));
                s1 += z1 / se;
                s2 -= 1 / (se * se);
            } else if (c == 2) {
                const double l = lambda(z2);
                s += dist_lnnormal(z2);
                s1 -= l / se;
                s2 -= l * (z2 + l) / (se * se);
            } else if (c == 3) {
                // The sign is turned because the upper tail beyond y equals the cumulative normal
                // at (eta - y) / se; the first derivative is therefore added here and subtracted
                // for code 2.
                const double w = -z1, l = lambda(w);
                s += dist_lnnormal(w);
                s1 += l / se;
                s2 -= l * (w + l) / (se * se);
            } else {
                const double D = dist_normal(z2) - dist_normal(z1);
                const double p1 = dist_normalden(z1), p2 = dist_normalden(z2);
                const double g = (p1 - p2) / (se * D);
                s += std::log(D);
                s1 += g;
                s2 += (z1 * p1 - z2 * p2) / (se * se * D) - g * g;
            }
            break;
        }
        }
    }
    *S = s;
    *S1 = s1;
    *S2 = s2;
}

// L(u), L'(u), L''(u) of the panel.
void integrand(const xt_panel_rec& pr, double u, double* L, double* L1, double* L2)
{
    double S, S1, S2;
    panel_terms(pr, u, &S, &S1, &S2);
    const double su2 = pr.sigma_u * pr.sigma_u;
    double v = std::exp(S - pr.F) * std::exp(-u * u / (2 * su2)) / (std::sqrt(2 * M_PI) * pr.sigma_u);
    // An outcome impossible at this u gives an infinite log sum; the integrand is then set to 0.
    if (!std::isfinite(S)) v = 0;
    // a is the slope of log L, so L' = L a and L'' = L (a * a + a'), with a' = S2 - 1 / su2. L1
    // and L2 may be null, L may not.
    const double a = S1 - u / su2;
    *L = v;
    if (L1) *L1 = v * a;
    if (L2) *L2 = v * (a * a + S2 - 1 / su2);
}

double deriv(const xt_panel_rec& pr, double u)
{
    double L, L1;
    integrand(pr, u, &L, &L1, nullptr);
    return L1;
}

// NaN gives 0, so the search treats it as a point without a usable sign.
int sign_of(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Moves p to a point where L' has the other sign than at p; done set when
// none was found (or L'(p) is 0).
void xt_bracket_root(const xt_panel_rec& pr, double* p, bool* done, double* h)
{
    *done = false;
    const double dp = deriv(pr, *p);
    if (dp == 0) {
        *done = true;
        return;
    }
    const int ref = sign_of(dp);
    // Steps outwards on both sides, up to 12 steps of h, and tries the left point first. If no
    // sign change turns up, h shrinks tenfold: from h = 1 it tests 1 to 12 away, then 0.1 to 1.2.
    for (;;) {
        double lo = *p - *h, hi = *p + *h;
        for (int round = 0; round < 12; ++round) {
            const double dl = deriv(pr, lo), dh = deriv(pr, hi);
            if (sign_of(dl) != 0 && sign_of(dl) != ref) {
                *p = lo;
                return;
            }
            if (sign_of(dh) != 0 && sign_of(dh) != ref) {
                *p = hi;
                return;
            }
            // Both sides are exactly flat, as when L has underflowed, so going further out is
            // given up for a smaller step.
            if (dl == 0 && dh == 0) break;
            lo -= *h;
            hi += *h;
        }
        if (!(*h > 1e-7)) break;
        *h /= 10;
    }
    *done = true;
}

// The location and scale of one panel.
void panel_adapt(const xt_panel_rec& pr, double* hh, double* s)
{
    *hh = 0;
    *s = 1;
    // L is never negative, so -1 lets any finite value win. The strict comparison below keeps u0
    // at 0 on ties.
    double best = -1, u0 = 0, L;
    integrand(pr, 0, &L, nullptr, nullptr);
    if (std::isfinite(L)) best = L;
    for (int u = -15; u <= 15; ++u) {
        integrand(pr, u, &L, nullptr, nullptr);
        if (std::isfinite(L) && L > best) {
            best = L;
            u0 = u;
        }
    }
    double p = u0, h = 1;
    bool done = false;
    xt_bracket_root(pr, &p, &done, &h);
    // From here on each early return leaves location 0 and scale 1, since the results are written
    // only at the end.
    if (done || p == u0) return;
    double lo = std::min(u0, p), hi = std::max(u0, p);
    double dlo = deriv(pr, lo);
    if (dlo == 0 || deriv(pr, hi) == 0) return;
    // Eleven halvings cut a bracket of width 1 to about 0.0005. lo keeps the sign L' had at the
    // lower end.
    for (int i = 0; i < 11; ++i) {
        const double m = (lo + hi) / 2, dm = deriv(pr, m);
        if (dm == 0) {
            lo = hi = m;
            break;
        }
        if (sign_of(dm) == sign_of(dlo)) {
            lo = m;
            dlo = dm;
        } else {
            hi = m;
        }
    }
    const double m = (lo + hi) / 2;
    double Lm, L1m, L2m;
    integrand(pr, m, &Lm, &L1m, &L2m);
    const double u1 = m - L1m / L2m;
    // The Newton step must stay within the bracket; the negated comparison also turns away NaN.
    if (!(u1 >= lo) || !std::isfinite(u1) || u1 > hi) return;
    double L0, L1, L2;
    integrand(pr, u1, &L0, &L1, &L2);
    // The step is kept only if it did not steepen the slope, and the next test requires that L
    // does not curve upwards.
    if (std::fabs(L1) > std::fabs(L1m)) return;
    if (L2 > 0) return;
    const double r = L1 / L0;
    // The bracket holds the second derivative of log L, so this is the standard deviation of a
    // matching normal curve. If the data terms were flat and sigma_u were 2, it would be -1/4 and
    // the scale 2.
    double sc = std::sqrt(-1 / (L2 / L0 - r * r));
    if (!std::isfinite(sc)) return;
    if (sc < 1e-6) sc = 1e-6;
    *s = sc;
    *hh = u1;
}

// The sum over the panel of log p at u (missing stays NaN-free: the
// caller tests finiteness).
double panel_logsum(const xt_panel_rec& pr, double u)
{
    double S, S1, S2;
    panel_terms(pr, u, &S, &S1, &S2);
    return S;
}

}  // namespace

int32_t xt_getadap(const est_sample& s, const xt_getadap_opts& opts)
{
    // Columns are the one or two outcomes followed by the regressors. beta holds the regressor
    // coefficients, the constant if there is one, and the scale parameters last.
    const var_cols& b = s.cols;
    const std::vector<double>& beta = opts.beta;
    const auto ncols = static_cast<int32_t>(beta.size());
    const int fam = opts.family;
    const int32_t ndep = fam == FAM_INTREG ? 2 : 1;
    const int32_t nreg = b.n - ndep;
    const int32_t shat = opts.shat, hh = opts.hh, ivar = opts.ivar, logF = opts.logF, offset = opts.offset;
    const int32_t cvar = opts.cvar;
    const bool cons = opts.constant;
    const double last = beta[static_cast<size_t>(ncols - 1)];
    xt_panel_rec pr;
    std::vector<double> pxb, py, py2, pc;
    std::vector<int8_t> pq;
    pr.fam = fam;
    if (fam == FAM_INTREG) {
        pr.sigma_u = beta[static_cast<size_t>(ncols - 2)];
        pr.sigma_e = last;
    } else {
        // The last coefficient is a log variance: 0 gives a sigma_u of 1 and 1.386 gives about 2.
        // The interval model stores both sigmas directly.
        pr.sigma_u = std::exp(last / 2);
    }

    const int64_t first = std::max<int64_t>(1, s.first), lastobs = std::min<int64_t>(ds_N, s.last);
    auto value = [&](int32_t e, int64_t o) { return var_col_value(b, e, o); };
    auto xb_of = [&](int64_t o) {
        double v = offset ? ds_get_num(ds_current, static_cast<uint32_t>(offset), static_cast<uint32_t>(o)) : 0;
        for (int32_t j = 0; j < nreg; ++j) v += beta[static_cast<size_t>(j)] * value(ndep + j, o);
        if (cons) v += beta[static_cast<size_t>(nreg)];
        return v;
    };
    int64_t o = first;
    int64_t polled = 0;
    while (o <= lastobs) {
        const double id = ds_get_num(ds_current, static_cast<uint32_t>(ivar), static_cast<uint32_t>(o));
        int64_t e = o;
        // A panel is a run of equal ids, so the data must be sorted by ivar; an id split into two
        // runs would be adapted twice, each time on part of its data.
        while (e + 1 <= lastobs &&
               ds_get_num(ds_current, static_cast<uint32_t>(ivar), static_cast<uint32_t>(e + 1)) == id)
            ++e;
        pxb.clear();
        py.clear();
        py2.clear();
        pc.clear();
        pq.clear();
        for (int64_t t = o; t <= e; ++t) {
            const double y = value(0, t);
            pxb.push_back(xb_of(t));
            py.push_back(y);
            pq.push_back(y != 0 ? 1 : -1);
            if (fam == FAM_INTREG) {
                py2.push_back(value(1, t));
                pc.push_back(ds_get_num(ds_current, static_cast<uint32_t>(cvar), static_cast<uint32_t>(t)));
            }
        }
        // Set again for each panel, after the vectors are filled, because push_back may have moved
        // their storage.
        pr.T = pxb.size();
        pr.xb = pxb.data();
        pr.y = py.data();
        pr.y2 = py2.data();
        pr.c = pc.data();
        pr.q = pq.data();
        // Taken from the panel's first observation only, so it has to be constant within the
        // panel; a missing value counts as 0.
        pr.F = logF ? ds_get_num(ds_current, static_cast<uint32_t>(logF), static_cast<uint32_t>(o)) : 0;
        if (!(pr.F < MV_SYS)) pr.F = 0;
        double loc = 0, sc = 1;
        panel_adapt(pr, &loc, &sc);
        for (int64_t t = o; t <= e; ++t) {
            ds_set_num(ds_current, static_cast<uint32_t>(shat), static_cast<uint32_t>(t), sc);
            ds_set_num(ds_current, static_cast<uint32_t>(hh), static_cast<uint32_t>(t), loc);
        }
        o = e + 1;
        if (++polled % 256 == 0) {
            util_poll_events();
            if (break_flag) return break_flag;
        }
    }
    return 0;
}

// Expects Gauss-Hermite nodes x and weights w. st receives s and hh only at the end, so a break
// leaves them as they were.
int32_t xt_re_adapt_panel(int32_t n, const double* x, const double* w, xt_adapt_step* st)
{
    xt_panel_rec pr;
    pr.fam = st->fam;
    pr.T = static_cast<size_t>(st->T);
    pr.xb = st->xb;
    pr.y = st->y;
    pr.y2 = st->y2;
    pr.c = st->ct;
    pr.q = st->q;
    pr.sigma_u = st->sigma_u;
    pr.sigma_e = st->sigma_e;
    pr.F = st->has_logF && st->logF < MV_SYS ? st->logF : 0;
    const bool intreg = st->fam == FAM_INTREG;
    const double f0 = std::ldexp(1.0, -18);
    double a = 0, s = 1, ap = 0, sp = 0;
    int fails = 0;
    // A relative test, so a location of exactly 0 settles only when the previous one was 0 too.
    auto settled = [](double v, double prev) { return std::fabs(v - prev) <= std::ldexp(1.0, -17) * std::fabs(v); };
    for (int it = 0; it < 1000; ++it) {
        if (it > 0 && settled(a, ap) && settled(s, sp)) break;
        if ((it & 63) == 63) {
            util_poll_events();
            if (break_flag) return break_flag;
        }
        ap = a;
        sp = s;
        const double s1 = std::max(f0, s);
        double sm = 0, sum = 0, su2m = 0;
        for (int32_t j = 0; j < n; ++j) {
            // The nodes are centred at the current a and spread by s1, which is held at f0 or more
            // so that they cannot fall together.
            const double u = std::sqrt(2.0) * s1 * x[j] + a;
            double L;
            integrand(pr, u, &L, nullptr, nullptr);
            // exp(x * x) undoes the weight function built into w, and sqrt(2) * s1 is the change
            // of variable. The three sums thus approximate the integrals of L, u L and u * u * L.
            const double mj = std::exp(x[j] * x[j]) * std::sqrt(2.0) * s1 * w[j] * L;
            sm += mj;
            sum += u * mj;
            su2m += u * u * mj;
        }
        const double an = sum / sm;
        const double sn = std::sqrt(su2m / sm - an * an);
        // Taken above all when L is 0 at every node and the mean becomes 0/0. The first failure
        // restarts from location 0, the second resets the scaling, and the third ends the loop.
        if (!std::isfinite(an) || !(an < MV_SYS)) {
            ++fails;
            if (fails == 2) {
                // The scaling may have pushed every node out of range: drop
                // it, and for interval data restart from the best log sum.
                pr.F = 0;
                s = f0;
                a = 0;
                if (intreg) {
                    double best = -INFINITY;
                    for (int v = -15; v <= 15; ++v) {
                        const double S = panel_logsum(pr, v);
                        if (std::isfinite(S) && S > best) {
                            best = S;
                            a = v;
                        }
                    }
                    if (std::isfinite(best)) pr.F = best;
                }
                if (fails >= 3) break;
                continue;
            }
            a = 0;
        } else {
            a = an;
        }
        s = std::isfinite(sn) && sn < MV_SYS ? sn : f0;
        // Rescales so that exp(S - F) is 1 at the new centre; the next pass is unaffected because
        // F cancels in its ratios.
        if (intreg) {
            const double S = panel_logsum(pr, a);
            if (std::isfinite(S)) pr.F = S;
        }
        if (fails >= 3) break;
    }
    // A width this small counts as a collapse, so the unadapted pair 0 and 1 is returned.
    if (s < f0 / 2) {
        s = 1;
        a = 0;
    }
    // The fallback width together with location 0 is the mark of a restart, so the width goes back
    // to 1.
    if (s == f0 && a == 0) s = 1;
    st->s = s;
    st->hh = a;
    return 0;
}
