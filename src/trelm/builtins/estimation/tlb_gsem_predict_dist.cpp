// The distribution function P(Y <= y) of each selected observation's
// response (__gsem_predict_dist(), ids 1 to 26) and the survivor function
// P(T > t) of the survival ids (__gsem_predict_surv()), in the frame of the
// density pass: every output element first missing, a failed step leaving
// it so, an unusable ancillary value stopping the call after the first.
#include <cmath>

#include "numeric/convert.h"
#include "numeric/dist_beta.h"
#include "numeric/dist_beta_old.h"
#include "numeric/elementary.h"
#include "numeric/gammadist.h"
#include "numeric/normal.h"
#include "trelm/builtins/estimation/tlb_gsem_predict_frame.h"
#include "trelm/builtins/estimation/tlb_gsem_shape.h"

namespace {

// Holds x within -b to b; a NaN fails both comparisons and passes through. With b = 18 an eta of
// 40 becomes 18, so e / (e + 1) stays about 1.5e-8 short of 1 and the exponential cannot overflow.
inline double pq_clamp(double x, double b) { return x < -b ? -b : (x > b ? b : x); }

// The pass: f(i, eta) is row i's output, MV_SYS where a step fails; an
// unselected row gets idle (missing, or 0 in some survivor functions).
template <class F>
void pq_loop(const gp_args& g, double idle, F f)
{
    const double *sel = g.sel, *xb = g.xb, *off = g.off;
    double* out = g.out;
    for (int32_t i = 0; i < g.N; ++i) {
        // The poll comes before the row is touched, so on Break the rows from i onward keep
        // whatever out held before the call.
        if (gp_poll()) return;
        out[i] = MV_SYS;
        // Only an exact 0 deselects; a selector holding a missing code counts as selected.
        if (sel[i] == 0) {
            out[i] = idle;
            continue;
        }
        out[i] = f(i, xb[i] + off[i]);
    }
}

// The gamma shape k of ancillary value a; false when a or k is unusable.
bool pq_gamma_k(double a, double* k)
{
    double km1, c, dk, dc, d2k, d2c;
    // The missing test must come first, so the shape routine is not run on a missing a. Its six
    // further outputs are dropped, and k is to be used only when the result is true.
    return !gsa_miss(a) && gsem_gamma_shape(0, a, k, &km1, &c, &dk, &dc, &d2k, &d2c) == 0;
}

// Ids 4 to 6: P(K <= floor(y)) for floor(n) trials; y must lie in 0..n.
double pq_binomial(int id, double y, double n, double eta)
{
    const double d = n - y;
    // d <= n is y >= 0 and d >= 0 is y <= n: for n = 10, y = 3 gives d = 7 and passes, y = -1
    // gives 11 and fails. The negated form also turns a NaN into missing.
    if (!(d <= n && d >= 0)) return MV_SYS;
    double p;
    if (id == 4) {
        const double h = gp_exp(eta);
        if (gsa_miss(h)) return MV_SYS;
        const double m = gp_exp(-h);
        if (gsa_miss(m)) return MV_SYS;
        // Complementary log-log: eta = 0 gives h = 1, m = 0.368 and p = 0.632.
        p = 1 - m;
    } else if (id == 5) {
        const double e = gp_exp(pq_clamp(eta, 18));
        if (gsa_miss(e)) return MV_SYS;
        p = e / (e + 1);
    } else {
        p = dist_normal(pq_clamp(eta, 6));
        if (gsa_miss(p)) return MV_SYS;
    }
    return dist_binomial(num_floor(n), num_floor(y), p);
}

// Ids 24 to 26: P(y <= j) for category j (1 to K + 1), 1 for the highest;
// a number that names no category gives missing.
double pq_ordinal(int id, const double* c, int32_t K, double y, double eta)
{
    // Fractions are cut off, so 2.9 names category 2 and 0.5 becomes 0, which the next test
    // refuses.
    const double j = std::trunc(y);
    if (!(j >= 1 && j <= double(K) + 1)) return MV_SYS;
    // This has to return before the lookup, since c holds K cut points and none for category K +
    // 1; the result does not depend on eta.
    if (j == double(K) + 1) return 1;
    const double cj = c[static_cast<int32_t>(j) - 1];
    if (id == 26) return dist_normal(cj - eta);
    const double e = gp_exp(eta - cj);
    if (gsa_miss(e)) return MV_SYS;
    // At eta = cj, e is 1, so id 24 gives exp(-1) = 0.368 and id 25 gives 0.5.
    return id == 24 ? gp_exp(-e) : 1 / (1 + e);
}

// The ids with one ancillary value (10 to 21); false when it is unusable.
bool pq_scale(const gp_args& g)
{
    const double a = g.a;
    // One buffer under two names: y[i] reads a single-column response, t[3i] the first column of a
    // three-column survival row. The index is widened to 64 bits because 3i can exceed int32_t for
    // large N.
    const double *y = g.y, *t = g.y;
    switch (g.id) {
    case 10: {
        double k;
        if (!pq_gamma_k(a, &k)) return false;
        pq_loop(g, MV_SYS, [=](int32_t i, double eta) {
            const double m = gp_exp(-eta);
            if (gsa_miss(m)) return MV_SYS;
            // A gamma with shape k and mean exp(eta) is evaluated at k t / mean: t = 2, eta = 0, k
            // = 3 gives 6.
            return dist_gammap(k, t[int64_t(i) * 3] * m * k);
        });
        return true;
    }
    case 11: case 12: {
        // The ancillary value is a variance here, so a = 4 gives s = 2.
        const double s = num_sqrt(a);
        if (gsa_miss(a) || gsa_miss(s)) return false;
        const bool log_link = g.id == 12;
        pq_loop(g, MV_SYS, [=](int32_t i, double eta) {
            if (gsa_miss(eta)) return MV_SYS;
            const double mu = log_link ? gp_exp(eta) : eta;
            if (gsa_miss(mu)) return MV_SYS;
            return dist_normal((y[i] - mu) / s);
        });
        return true;
    }
    case 13: {
        const double m = gp_exp(-a);
        // a needs its own test: a missing code is a very large number, so gp_exp(-a) returns 0 for
        // it, not missing.
        if (gsa_miss(a) || gsa_miss(m)) return false;
        pq_loop(g, MV_SYS, [=](int32_t i, double eta) {
            const double mu = gp_exp(eta);
            if (gsa_miss(mu)) return MV_SYS;
            // The probability equals m / (m + mu), which makes the mean mu: m = 2 and mu = 2 give
            // 0.5.
            return dist_nbinomial(m, y[i], 1 / (1 + mu / m));
        });
        return true;
    }
    case 14: {
        if (gsa_miss(a)) return false;
        const double delta = gp_exp(a);
        pq_loop(g, MV_SYS, [=](int32_t i, double eta) {
            const double mu = gp_exp(eta);
            if (gsa_miss(mu)) return MV_SYS;
            // Here the size varies by row and the probability does not: mean mu, variance mu (1 +
            // delta). For mu = 4 and delta = 1 the size is 4 and the probability 0.5.
            return dist_nbinomial(mu / delta, y[i], 1 / (1 + delta));
        });
        return true;
    }
    case 15: case 16: {
        const double p = gp_exp(a);
        if (gsa_miss(a) || gsa_miss(p)) return false;
        const bool aft = g.id == 16;
        pq_loop(g, MV_SYS, [=](int32_t i, double eta) {
            const double L = gp_log(t[int64_t(i) * 3]);
            if (gsa_miss(L)) return MV_SYS;
            // Cumulative hazard worked out on the log scale: t^p exp(eta), or (t exp(-eta))^p for
            // id 16. With p = 2, t = 3 and eta = 0 both give 9. An overflow comes back missing and
            // must be caught before the subtraction below.
            const double H = gp_exp(aft ? p * L - p * eta : p * L + eta);
            if (gsa_miss(H)) return MV_SYS;
            return 1 - gp_exp(-H);
        });
        return true;
    }
    case 17: {
        const double sigma = gp_exp(a);
        if (gsa_miss(a) || gsa_miss(sigma)) return false;
        pq_loop(g, MV_SYS, [=](int32_t i, double eta) {
            const double L = gp_log(t[int64_t(i) * 3]);
            if (gsa_miss(L)) return MV_SYS;
            return dist_normal((L - eta) / sigma);
        });
        return true;
    }
    case 18: {
        const double gm = gp_exp(a);
        // gp_exp gives 0 for a below -709, and the rows divide by gm.
        if (gsa_miss(a) || gsa_miss(gm) || gm == 0) return false;
        pq_loop(g, MV_SYS, [=](int32_t i, double eta) {
            const double L = gp_log(t[int64_t(i) * 3]);
            if (gsa_miss(L)) return MV_SYS;
            const double e = gp_exp(-(L - eta) / gm);
            if (gsa_miss(e)) return MV_SYS;
            return 1 / (1 + e);
        });
        return true;
    }
    default: {  // 19 to 21, beta
        const double phi = gp_exp(a);
        if (gsa_miss(a) || gsa_miss(phi)) return false;
        const int id = g.id;
        pq_loop(g, MV_SYS, [=](int32_t i, double eta) {
            if (gsa_miss(eta)) return MV_SYS;
            const double mu = gp_beta_mean(id, eta);
            if (gsa_miss(mu)) return MV_SYS;
            // Mean and precision become the two beta shapes: mu = 0.25 and phi = 8 give 2 and 6.
            const double A = mu * phi;
            return dist_ibeta_old(A, phi - A, y[i]);
        });
        return true;
    }
    }
}

}  // namespace

void gp_dist(const gp_args& g)
{
    const double *y = g.y, *t = g.y;
    switch (g.id) {
    case 1:
        return pq_loop(g, MV_SYS, [y](int32_t i, double eta) {
            const double h = gp_exp(eta);
            if (gsa_miss(h)) return MV_SYS;
            const double m = gp_exp(-h);
            if (gsa_miss(m)) return MV_SYS;
            // The checks on h and m run before y is looked at, so a row whose exponential is
            // missing stays missing even where y is not 0. Id 3 below differs: it gives 1 for a
            // nonzero y whatever eta is.
            return y[i] != 0 ? 1 : m;
        });
    case 2:
        return pq_loop(g, MV_SYS, [y](int32_t i, double eta) {
            const double e = gp_exp(pq_clamp(eta, 18));
            if (gsa_miss(e)) return MV_SYS;
            return y[i] != 0 ? 1 : 1 / (e + 1);  // 1 - p without the cancellation
        });
    case 3:
        return pq_loop(g, MV_SYS, [y](int32_t i, double eta) { return y[i] != 0 ? 1 : dist_normal(-pq_clamp(eta, 6)); });
    case 4: case 5: case 6: {
        const double* n = g.denom;
        const int id = g.id;
        return pq_loop(g, MV_SYS, [y, n, id](int32_t i, double eta) { return pq_binomial(id, y[i], n[i], eta); });
    }
    case 7:
        return pq_loop(g, MV_SYS, [y](int32_t i, double eta) {
            const double mu = gp_exp(eta);
            if (gsa_miss(mu)) return MV_SYS;
            // P(Y <= y) = Q(y + 1, mu); a y that the incomplete gamma
            // refuses leaves the row missing rather than 1 - missing.
            const double P = dist_gammap(y[i] + 1, mu);
            // For y = 0 and mu = 2 this is 1 - P(1, 2) = exp(-2) = 0.135.
            return gsa_miss(P) ? MV_SYS : 1 - P;
        });
    case 8: case 9: {
        const bool aft = g.id == 9;
        return pq_loop(g, MV_SYS, [t, aft](int32_t i, double eta) {
            const double lam = gp_exp(aft ? -eta : eta);
            if (gsa_miss(lam)) return MV_SYS;
            return 1 - gp_exp(-t[int64_t(i) * 3] * lam);
        });
    }
    case 22: case 23: {
        const double c = g.id == 22 ? g.a : num_invlogit(g.a);
        const bool usable = !gsa_miss(c) && c >= 0 && c <= 1;
        return pq_loop(g, MV_SYS, [y, c, usable](int32_t i, double eta) {
            // Tested inside the row step, not before the pass, so an unusable c still has the
            // whole output written, unlike ids 10 to 21, where the pass never starts.
            if (!usable) return MV_SYS;
            const double e = gp_exp(pq_clamp(eta, 18));
            if (gsa_miss(e)) return MV_SYS;
            // c is a floor under the success probability, leaving (1 - c)(1 - p) for a response of
            // 0: c = 0.2 and eta = 0 give 0.4.
            return y[i] != 0 ? 1 : (1 - c) / (e + 1);
        });
    }
    case 24: case 25: case 26: {
        const double* c = g.cut;
        const int32_t K = g.K;
        const int id = g.id;
        return pq_loop(g, MV_SYS, [y, c, K, id](int32_t i, double eta) { return pq_ordinal(id, c, K, y[i], eta); });
    }
    default:  // 10 to 21
        // Written ahead of pq_scale() because that may return without entering the loop; its
        // result can then be ignored, and rows after the first keep their old contents.
        if (g.N >= 1) g.out[0] = MV_SYS;
        pq_scale(g);
        return;
    }
}

void gp_surv(const gp_args& g)
{
    const double* t = g.y;
    const double a = g.a;
    if (g.id == 8 || g.id == 9) {
        const bool aft = g.id == 9;
        return pq_loop(g, MV_SYS, [t, aft](int32_t i, double eta) {
            const double lam = gp_exp(aft ? -eta : eta);
            if (gsa_miss(lam)) return MV_SYS;
            // The tail is computed directly, not as 1 minus the distribution function: at t lam =
            // 40 this keeps 4.2e-18, where the subtraction would round to 0.
            return gp_exp(-t[int64_t(i) * 3] * lam);
        });
    }
    if (g.N >= 1) g.out[0] = MV_SYS;
    switch (g.id) {
    case 10: {
        double k;
        if (!pq_gamma_k(a, &k)) return;
        return pq_loop(g, MV_SYS, [t, k](int32_t i, double eta) {
            const double m = gp_exp(-eta);
            if (gsa_miss(m)) return MV_SYS;
            return dist_gammaptail(k, t[int64_t(i) * 3] * m * k);
        });
    }
    case 15: case 16: {
        const double p = gp_exp(a);
        if (gsa_miss(a) || gsa_miss(p)) return;
        const bool aft = g.id == 16;
        // Ids 15 to 18 give unselected rows 0, while ids 8 to 10 give them missing.
        return pq_loop(g, 0, [t, p, aft](int32_t i, double eta) {
            const double L = gp_log(t[int64_t(i) * 3]);
            if (gsa_miss(L)) return MV_SYS;
            const double H = gp_exp(aft ? p * L - p * eta : p * L + eta);
            if (gsa_miss(H)) return MV_SYS;
            return gp_exp(-H);
        });
    }
    case 17: {
        const double sigma = gp_exp(a);
        if (gsa_miss(a) || gsa_miss(sigma)) return;
        return pq_loop(g, 0, [t, sigma](int32_t i, double eta) {
            const double L = gp_log(t[int64_t(i) * 3]);
            if (gsa_miss(L)) return MV_SYS;
            // The upper tail comes from flipping the sign of the argument that id 17 uses in
            // pq_scale(), so small probabilities are not lost to a subtraction.
            return dist_normal(-(L - eta) / sigma);
        });
    }
    default: {  // 18
        const double gm = gp_exp(a);
        if (gsa_miss(a) || gsa_miss(gm) || gm == 0) return;
        return pq_loop(g, 0, [t, gm](int32_t i, double eta) {
            const double L = gp_log(t[int64_t(i) * 3]);
            if (gsa_miss(L)) return MV_SYS;
            // The exponent has the opposite sign to the one in pq_scale(), which makes the two
            // results sum to 1: e = 3 here gives 0.25, and 1/3 there gives 0.75. An exponent above
            // 709 makes the row missing, not 0.
            const double e = gp_exp((L - eta) / gm);
            if (gsa_miss(e)) return MV_SYS;
            return 1 / (1 + e);
        });
    }
    }
}
