// The density or probability of each selected observation's response under
// the fitted model, for every family-link id (__gsem_predict_dens()).
//
// Every output element of the pass is first set to missing; a step that
// fails (an exponential or logarithm that comes back missing, a response
// outside its range) leaves it so and the pass goes on. An unusable
// ancillary value of ids 10 to 21 stops the call after setting only the
// first element missing.
#include <cmath>

#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/normal.h"
#include "trelm/builtins/estimation/tlb_gsem_predict_frame.h"
#include "trelm/builtins/estimation/tlb_gsem_shape.h"

namespace {

// Enters the normal and lognormal log densities below as -0.5 times this constant.
constexpr double PD_LN_2PI = 1.8378770664093453;

// Limits x to the range -b to b, so 25 with b = 18 becomes 18. A NaN fails both comparisons and
// passes through unchanged.
inline double pd_clamp(double x, double b) { return x < -b ? -b : (x > b ? b : x); }

// The pass: f(i, eta) is row i's output, MV_SYS where a step fails.
template <class F>
void pd_loop(const gp_args& g, F f)
{
    const double *sel = g.sel, *xb = g.xb, *off = g.off;
    double* out = g.out;
    for (int32_t i = 0; i < g.N; ++i) {
        // The stop is tested before the row is touched, so a stopped pass leaves this row and the
        // later ones as the caller supplied them.
        if (gp_poll()) return;
        // Set before the selection test, so an unselected row ends as missing, not as the 0 that
        // the likelihood kernels give it.
        out[i] = MV_SYS;
        if (sel[i] == 0) continue;
        // A missing linear predictor gives a missing density, never the
        // one at a bound the families clamp to.
        const double eta = xb[i] + off[i];
        if (!gsa_miss(eta)) out[i] = f(i, eta);
    }
}

// Ids 4 to 6: the binomial probability of y successes in n trials, from p
// and ln(1 - p); the counts need not be whole.
double pd_binomial(int id, double y, double n, double eta)
{
    const double d = n - y;
    // Together the two tests ask for 0 <= y <= n: with n = 10, y = 3 gives d = 7 and passes, while
    // y = 11 gives d = -1 and is refused. The negated form also refuses a NaN.
    if (!(d <= n && d >= 0)) return MV_SYS;
    double p = 0, lq;
    if (id == 4) {
        const double h = gp_exp(eta);
        if (gsa_miss(h)) return MV_SYS;
        // With this link 1 - p = exp(-h), so its logarithm is -h directly, without rounding
        // through p. For y = 0 the formula below never reads p, which may stay 0.
        lq = -h;
        if (y != 0) {
            const double m = gp_exp(-h);
            if (gsa_miss(m)) return MV_SYS;
            p = 1 - m;
        }
    } else if (id == 5) {
        // The bound on eta keeps q well above 0, so ln(1 - p) stays finite even for an extreme
        // predictor.
        const double e = gp_exp(pd_clamp(eta, 18));
        if (gsa_miss(e)) return MV_SYS;
        const double q = 1 / (e + 1);
        lq = gp_log(q);
        p = e * q;
    } else {
        const double z = pd_clamp(eta, 6);
        p = dist_normal(z);
        if (gsa_miss(p)) return MV_SYS;
        // Taking the opposite tail keeps the digits that 1 - p would lose when p is close to 1.
        lq = gp_log(dist_normal(-z));
    }
    double lp;
    // At y = 0 and y = n the binomial coefficient is 1 and one power drops out, so the logarithm
    // that is not needed is never taken; n = 0 gives exp(0) = 1. Otherwise the log-gamma terms
    // supply the coefficient: n = 5, y = 2 adds ln(120 / (2 * 6)) = ln 10.
    if (y == 0)
        lp = d * lq;
    else if (y == n)
        lp = y * gp_log(p);
    else
        lp = d * lq + y * gp_log(p) + num_lngamma(n + 1) - num_lngamma(y + 1) - num_lngamma(d + 1);
    return gp_exp(lp);
}

// Ids 24 to 26: the probability of category j (1 to K + 1) between the cut
// points c[0 .. K-1]; a number that names no category gives missing.
double pd_ordinal(int id, const double* c, int32_t K, double y, double eta)
{
    // The fraction is dropped before the range test: with K = 3, a response of 4.9 is category 4,
    // while 5 is refused.
    const double j = std::trunc(y);
    if (!(j >= 1 && j <= double(K) + 1)) return MV_SYS;
    // This must come before the branches below, which read c[0] or c[K - 1].
    if (K == 0) return 1;  // no cut points: a single category
    const auto J = static_cast<int32_t>(j);
    // Here P(y <= j) = exp(-exp(eta - kappa_j)). As c counts from 0, category J lies between c[J -
    // 2] and c[J - 1]; category 2 uses c[0] and c[1].
    if (id == 24) {
        if (J == 1) {
            const double m = gp_exp(eta - c[0]);
            return gsa_miss(m) ? MV_SYS : gp_exp(-m);
        }
        const double v = gp_exp(eta - c[J - 2]);
        if (gsa_miss(v)) return MV_SYS;
        const double B = gp_exp(-v);
        if (gsa_miss(B)) return MV_SYS;
        if (J == K + 1) {
            const double r = 1 - B;
            return r > 0 ? r : MV_SYS;
        }
        const double D = gp_exp(eta - c[J - 1]);
        if (gsa_miss(D)) return MV_SYS;
        const double E = gp_exp(-D);
        if (gsa_miss(E)) return MV_SYS;
        const double r = E - B;
        if (r < 0) return MV_SYS;
        // Two cumulative probabilities that coincide give 1, the convention go_cloglog() follows
        // in the likelihood, where the log is then 0. Cut points in falling order make r negative
        // and were refused above.
        return r == 0 ? 1 : r;
    }
    if (id == 25) {
        if (J == 1 || J == K + 1) {
            // The last category turns the exponent round instead of subtracting from 1, which
            // keeps precision when its probability is small.
            const double e = J == 1 ? gp_exp(eta - c[0]) : gp_exp(c[K - 1] - eta);
            return gsa_miss(e) ? MV_SYS : 1 / (1 + e);
        }
        const double e1 = gp_exp(eta - c[J - 2]);
        if (gsa_miss(e1)) return MV_SYS;
        const double e2 = gp_exp(eta - c[J - 1]);
        if (gsa_miss(e2)) return MV_SYS;
        // With eta = 0 and cut points -1 and 1 this is 0.731 - 0.269 = 0.462.
        const double r = 1 / (1 + e2) - 1 / (1 + e1);
        return r >= 0 ? r : MV_SYS;
    }
    // By the symmetry of the normal, 1 - F(c - eta) is F(eta - c), so neither end category needs a
    // subtraction. A missing from dist_normal() is passed on as the result.
    if (J == 1 || J == K + 1) return J == 1 ? dist_normal(c[0] - eta) : dist_normal(eta - c[K - 1]);
    const double A = dist_normal(c[J - 2] - eta);
    if (gsa_miss(A)) return MV_SYS;
    const double B = dist_normal(c[J - 1] - eta);
    if (gsa_miss(B)) return MV_SYS;
    const double r = B - A;
    return r >= 0 ? r : MV_SYS;
}

// Id 27: the probability of the observed outcome among the base (value 1)
// and the M others (exp of their predictor); a response that is the base
// or names no outcome gets the base's.
void pd_multinomial(const gp_args& g)
{
    const int32_t M = g.M, k = g.base;
    // This pass has its own loop because pd_loop() reads one predictor per row, and here each row
    // has M.
    for (int32_t i = 0; i < g.N; ++i) {
        if (gp_poll()) return;
        g.out[i] = MV_SYS;
        if (g.sel[i] == 0) continue;
        const double o = std::trunc(g.y[i]) - 1;
        // The row offset is formed in 64 bits, since i * M can exceed the 32-bit range.
        const double *xb = g.xb + int64_t(i) * M, *off = g.off + int64_t(i) * M;
        double den = 1, num = 1;
        for (int32_t j = 0; j < M; ++j) {
            const double t = gp_exp(xb[j] + off[j]);
            if (gsa_miss(t)) continue;
            den += t;
            // The columns skip the base. With k = 1 and M = 2, column 0 is outcome 0 and column 1
            // is outcome 2.
            if (o != k && o == double(j < k ? j : j + 1)) num = t;
        }
        g.out[i] = num / den;
    }
}

// Ids 10 to 21: one ancillary value a, turned into the family's constants
// before the pass; false when a or one of them is unusable.
bool pd_scale(const gp_args& g)
{
    const double a = g.a;
    // Both names point at the same data: y[i] is for one-column responses, t[i * 3] for the first
    // of three columns in the survival ids.
    const double *y = g.y, *t = g.y;
    switch (g.id) {
    case 10: {
        double k, km1, c, dk, dc, d2k, d2c;
        if (gsa_miss(a) || gsem_gamma_shape(0, a, &k, &km1, &c, &dk, &dc, &d2k, &d2c) != 0) return false;
        pd_loop(g, [=](int32_t i, double eta) {
            const double m = gp_exp(-eta);
            if (gsa_miss(m)) return MV_SYS;
            const double ti = t[int64_t(i) * 3], L = gp_log(ti);
            if (gsa_miss(L)) return MV_SYS;
            double s = c - (eta + ti * m) * k;
            // The power of t vanishes when km1 is 0, but the time must still have passed the
            // logarithm test above.
            if (km1 != 0) s += km1 * L;
            return gp_exp(s);
        });
        return true;
    }
    case 11: case 12: {
        // The ancillary value is the variance itself, not its logarithm. A residual of 2 with s2 =
        // 4 gives exp(-0.5 * (1.838 + 1.386 + 1)) = 0.121.
        const double s2 = a, ls = gp_log(s2);
        if (gsa_miss(a) || gsa_miss(ls)) return false;
        const bool log_link = g.id == 12;
        pd_loop(g, [=](int32_t i, double eta) {
            if (gsa_miss(eta)) return MV_SYS;
            const double mu = log_link ? gp_exp(eta) : eta;
            if (gsa_miss(mu)) return MV_SYS;
            const double r = y[i] - mu;
            return gp_exp(-0.5 * (PD_LN_2PI + ls + r * r / s2));
        });
        return true;
    }
    case 13: {
        const double m = gp_exp(-a);
        if (gsa_miss(a) || gsa_miss(m)) return false;
        // A missing g3 is tested inside the pass, so it makes each selected row missing; returning
        // false here would set only the first element.
        const double g3 = num_lngamma(m);  // the same for every row
        pd_loop(g, [=](int32_t i, double eta) {
            const double mu = gp_exp(eta);
            if (gsa_miss(mu)) return MV_SYS;
            const double yi = y[i], g1 = num_lngamma(m + yi);
            if (gsa_miss(g1)) return MV_SYS;
            const double g2 = num_lngamma(1 + yi);
            if (gsa_miss(g2) || gsa_miss(g3)) return MV_SYS;
            const double v = gp_exp(eta + a);
            if (gsa_miss(v)) return MV_SYS;
            return gp_exp(g1 - g2 - g3 - (m + yi) * gp_log(1 + v) + yi * (eta + a));
        });
        return true;
    }
    case 14: {
        if (gsa_miss(a)) return false;
        const double delta = gp_exp(a), Ld = gp_log(1 + delta);
        if (gsa_miss(Ld)) return false;
        pd_loop(g, [=](int32_t i, double eta) {
            const double mu = gp_exp(eta);
            if (gsa_miss(mu)) return MV_SYS;
            // The gamma argument r depends on the row's mean, so unlike id 13 its log-gamma cannot
            // be computed once before the pass.
            const double yi = y[i], r = mu / delta, g1 = num_lngamma(yi + r);
            if (gsa_miss(g1)) return MV_SYS;
            const double g2 = num_lngamma(1 + yi);
            if (gsa_miss(g2)) return MV_SYS;
            const double g3 = num_lngamma(r);
            if (gsa_miss(g3)) return MV_SYS;
            return gp_exp(g1 - g2 - g3 - (yi + r) * Ld + yi * a);
        });
        return true;
    }
    case 15: case 16: {
        const double p = gp_exp(a);
        if (gsa_miss(a) || gsa_miss(p)) return false;
        const bool aft = g.id == 16;
        pd_loop(g, [=](int32_t i, double eta) {
            const double L = gp_log(t[int64_t(i) * 3]);
            if (gsa_miss(L)) return MV_SYS;
            // H is the cumulative hazard and z its logarithm: t^p * exp(eta) for id 15, (t *
            // exp(-eta))^p for id 16. The density is hazard times exp(-H); p = 1, eta = 0, t = 2
            // gives exp(-2) = 0.135.
            const double z = aft ? p * L - p * eta : p * L + eta, H = gp_exp(z);
            if (gsa_miss(H)) return MV_SYS;
            return gp_exp(z + a - L - H);
        });
        return true;
    }
    case 17: {
        const double sigma = gp_exp(a);
        if (gsa_miss(a) || gsa_miss(sigma)) return false;
        pd_loop(g, [=](int32_t i, double eta) {
            const double L = gp_log(t[int64_t(i) * 3]);
            if (gsa_miss(L)) return MV_SYS;
            const double z = (L - eta) / sigma;
            // Subtracting L and a divides by t and by sigma, turning the normal density of z into
            // a density of t.
            return gp_exp(-0.5 * PD_LN_2PI - L - a - 0.5 * z * z);
        });
        return true;
    }
    case 18: {
        // An exponential that underflows to 0 is refused because z divides by gm.
        const double gm = gp_exp(a);
        if (gsa_miss(a) || gsa_miss(gm) || gm == 0) return false;
        pd_loop(g, [=](int32_t i, double eta) {
            const double L = gp_log(t[int64_t(i) * 3]);
            if (gsa_miss(L)) return MV_SYS;
            const double z = (L - eta) / gm, e = gp_exp(z);
            if (gsa_miss(e)) return MV_SYS;
            const double w = gp_log(1 / (1 + e));
            if (gsa_miss(w)) return MV_SYS;
            // As w is the log of the survivor function, 2 * w supplies the squared denominator: z
            // = 0, t = 1 and a = 0 give 0.25.
            return gp_exp(z + 2 * w - L - a);
        });
        return true;
    }
    default: {  // 19 to 21, beta
        const double phi = gp_exp(a);
        if (gsa_miss(a) || gsa_miss(phi) || !(phi * phi < MV_SYS)) return false;
        const double G = num_lngamma(phi);
        if (gsa_miss(G)) return false;
        const int id = g.id;
        pd_loop(g, [=](int32_t i, double eta) {
            const double yi = y[i], ly = gp_log(yi);
            if (gsa_miss(ly)) return MV_SYS;
            const double l1 = gp_log(1 - yi);
            if (gsa_miss(eta)) return MV_SYS;
            const double mu = gp_beta_mean(id, eta);
            if (gsa_miss(mu)) return MV_SYS;
            // A + B is always phi, which is why G serves every row; mu = 0.25 with phi = 8 gives A
            // = 2 and B = 6.
            const double A = mu * phi, B = phi - A;
            return gp_exp(G - num_lngamma(A) - num_lngamma(B) + (A - 1) * ly + (B - 1) * l1);
        });
        return true;
    }
    }
}

}  // namespace

// Picks the family by id and relies on the handler having filled the fields that id reads. The
// handler also refuses id 28, which would otherwise reach the default branch and be treated as
// beta.
void gp_dens(const gp_args& g)
{
    const double *y = g.y, *t = g.y;
    switch (g.id) {
    case 1:
        return pd_loop(g, [y](int32_t i, double eta) {
            const double h = gp_exp(eta);
            if (gsa_miss(h)) return MV_SYS;
            const double m = gp_exp(-h);
            if (gsa_miss(m)) return MV_SYS;
            // The response is only tested against 0, so 1 and 0.5 both count as a success.
            return y[i] != 0 ? 1 - m : m;
        });
    case 2:
        return pd_loop(g, [y](int32_t i, double eta) {
            const double e = gp_exp(pd_clamp(eta, 18));
            if (gsa_miss(e)) return MV_SYS;
            // 1 - p taken as 1/(e + 1): no cancellation where p is near 1.
            return y[i] != 0 ? e / (e + 1) : 1 / (e + 1);
        });
    case 3:
        return pd_loop(g, [y](int32_t i, double eta) {
            const double z = pd_clamp(eta, 6);
            return y[i] != 0 ? dist_normal(z) : dist_normal(-z);
        });
    case 4: case 5: case 6: {
        const double* n = g.denom;
        const int id = g.id;
        return pd_loop(g, [y, n, id](int32_t i, double eta) { return pd_binomial(id, y[i], n[i], eta); });
    }
    case 7:
        return pd_loop(g, [y](int32_t i, double eta) {
            const double mu = gp_exp(eta);
            if (gsa_miss(mu)) return MV_SYS;
            // The log-gamma term is ln y!, so y = 2 at eta = 0 gives exp(-1) / 2 = 0.184.
            return gp_exp(y[i] * eta - mu - num_lngamma(y[i] + 1));
        });
    case 8:
        return pd_loop(g, [t](int32_t i, double eta) {
            const double lam = gp_exp(eta);
            if (gsa_miss(lam)) return MV_SYS;
            return gp_exp(eta - t[int64_t(i) * 3] * lam);
        });
    case 9:
        return pd_loop(g, [t](int32_t i, double eta) {
            // Id 9 is id 8 with the sign of eta reversed: the predictor raises the mean time
            // instead of the hazard.
            const double lam = gp_exp(-eta);
            if (gsa_miss(lam)) return MV_SYS;
            return gp_exp(-eta - t[int64_t(i) * 3] * lam);
        });
    case 22: case 23: {
        const double c = g.id == 22 ? g.a : num_invlogit(g.a);
        // Checked once but applied in the pass, so an unusable c makes every row reached missing,
        // unlike ids 10 to 21.
        const bool usable = !gsa_miss(c) && c >= 0 && c <= 1;
        return pd_loop(g, [y, c, usable](int32_t i, double eta) {
            if (!usable) return MV_SYS;
            const double e = gp_exp(pd_clamp(eta, 18));
            if (gsa_miss(e)) return MV_SYS;
            // c is the floor of the success probability: c = 0.2 and eta = 0 give 0.2 + 0.8 * 0.5
            // = 0.6, against 0.4 for y = 0.
            return y[i] != 0 ? c + (1 - c) * (e / (e + 1)) : (1 - c) / (e + 1);
        });
    }
    case 24: case 25: case 26: {
        const double* c = g.cut;
        const int32_t K = g.K;
        const int id = g.id;
        return pd_loop(g, [y, c, K, id](int32_t i, double eta) { return pd_ordinal(id, c, K, y[i], eta); });
    }
    case 27: return pd_multinomial(g);
    default:  // 10 to 21
        // Must precede pd_scale(), which may return without writing; a pass that runs overwrites
        // this element. With no rows there is no element to set.
        if (g.N >= 1) g.out[0] = MV_SYS;
        pd_scale(g);
        return;
    }
}
