// The count, proportion and guessing families of __gsem_eval_scale() and
// __gsem_Aeval_scale(): negative binomial with mean or constant dispersion
// (ids 13, 14), beta with the cloglog, logit and probit links (19 to 21)
// and the three-parameter logistic item response model with its guessing
// probability given directly or as a logit (22, 23). y has one column.
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/normal.h"
#include "trelm/builtins/estimation/tlb_gsem_scale_frame.h"

namespace {

// Id 13; a = x = ln alpha, m = 1/alpha.
struct ct_nb_mean {
    // The overdispersion enters the density through m = exp(-x), so dm/dx = -m. That is where the
    // m factors in the derivatives with respect to a come from.
    double x = 0, m = 0;
    bool init(const gsc_args& a)
    {
        x = a.a;
        m = num_exp(-x);
        return !gsa_miss(x);
    }
    // With e = mu * alpha and q = 1/(1 + e), o holds lnf, d/d eta, d/da, d2/d eta2, d2/(d eta da)
    // and d2/da2, in that order. The other kernels here use the same order. The slots for a (2, 4
    // and 5) are filled only when E is set.
    template <bool E>
    int eval(const double* yp, double eta, double* o) const
    {
        const double y = yp[0];
        const double mu = num_exp(eta);
        if (gsa_miss(mu)) return GSC_STOP;
        const double G1 = num_lngamma(m + y), G2 = num_lngamma(y + 1), G3 = num_lngamma(m);
        if (gsa_miss(G1) || gsa_miss(G2) || gsa_miss(G3)) return GSC_STOP;
        const double e = num_exp(eta + x);
        if (gsa_miss(e)) return GSC_STOP;
        const double q = 1 / (1 + e);
        o[0] = y * (eta + x) + G1 - G2 - G3 - (m + y) * num_log(1 + e);
        // This is the short form of y - (m + y) e q, using m e = mu. For y = 2, alpha = 1 and eta
        // = 0: mu = e = 1 and q = 0.5, so ge = 0.5 and o[3] = -(1 + 0.5) * 1 * 0.5 = -0.75.
        const double ge = (y - mu) * q;
        o[1] = ge;
        o[3] = -(1 + ge / m) * mu * q;
        if constexpr (E) {
            // B is the part of d/da that comes through m alone. Here -ln q stands for ln(1 + e),
            // and o[5] needs B again because differentiating the factor m brings back -B.
            const double B = m * (num_digamma(m) - num_digamma(m + y) - num_log(q));
            o[2] = ge + B;
            o[4] = -(y - mu) * q * q * mu / m;
            o[5] = (1 - ge / m) * mu * q - B - (num_trigamma(m) - num_trigamma(m + y)) * m * m;
        }
        return GSC_OK;
    }
};

// Id 14; a = x = ln delta.
struct ct_nb_const {
    double x = 0, delta = 0, l1d = 0;
    bool init(const gsc_args& a)
    {
        x = a.a;
        delta = num_exp(x);
        // ln(1 + delta) does not depend on the observation, so it is taken once here and reused by
        // each eval call.
        l1d = num_log(1 + delta);
        return !gsa_miss(x) && (!a.E || !gsa_miss(delta));
    }
    template <bool E>
    int eval(const double* yp, double eta, double* o) const
    {
        const double y = yp[0];
        const double mu = num_exp(eta);
        if (gsa_miss(mu)) return GSC_STOP;
        // The gamma shape r moves with both parameters: dr/d eta = r and dr/da = -r. Hence ge
        // carries a factor r, he carries r * r, and the terms in a below contain -ge, -he and +he.
        const double r = mu / delta;
        const double G1 = num_lngamma(y + r), G2 = num_lngamma(y + 1), G3 = num_lngamma(r);
        if (gsa_miss(G1) || gsa_miss(G2) || gsa_miss(G3)) return GSC_STOP;
        o[0] = y * x + G1 - G2 - G3 - (y + r) * l1d;
        const double ge = (num_digamma(y + r) - num_digamma(r) - l1d) * r;
        const double he = ge + (num_trigamma(y + r) - num_trigamma(r)) * r * r;
        o[1] = ge;
        o[3] = he;
        if constexpr (E) {
            const double d1 = 1 + delta;
            // For y = 2, delta = 1 and mu = 1, r is 1 and ge = 1.5 - ln 2 = 0.807, so o[2] = 2 - 1
            // * 3 / 2 - 0.807 = -0.307.
            o[2] = y - delta * (y + r) / d1 - ge;
            o[4] = -delta * r / d1 - he;
            o[5] = he - (y - (2 * delta + 1) * r) * delta / (d1 * d1);
        }
        return GSC_OK;
    }
};

// Ids 19 to 21; a = x = ln phi, the precision.
struct ct_beta {
    int id = 0;
    double phi = 0, phi2 = 0, lgphi = 0, psiphi = 0, psi1phi = 0;
    // phi2 is tested separately because the square can overflow while phi itself is still finite.
    // The digamma and trigamma of phi are computed only with a.E set; without it they stay 0, and
    // only the E branch of eval reads them.
    bool init(const gsc_args& a)
    {
        id = a.id;
        phi = num_exp(a.a);
        phi2 = phi * phi;
        lgphi = num_lngamma(phi);
        if (gsa_miss(a.a) || gsa_miss(phi) || !gsa_finite(phi2) || gsa_miss(lgphi)) return false;
        if (!a.E) return true;
        psiphi = num_digamma(phi);
        psi1phi = num_trigamma(phi);
        return !gsa_miss(psiphi) && !gsa_miss(psi1phi);
    }
    template <bool E>
    int eval(const double* yp, double eta, double* o) const
    {
        const double y = yp[0];
        const double ly = num_log(y);
        if (gsa_miss(ly)) return GSC_STOP;
        const double l1 = num_log(1 - y);
        if (gsa_miss(l1) || gsa_miss(eta)) return GSC_STOP;
        // Each link supplies the mean mu and its first and second derivatives in eta. Everything
        // after this block is common to the three links, so another link would need only these
        // three values.
        double mu, mu1, mu2;
        if (id == 21) {
            mu = dist_normal(eta);
            if (gsa_miss(mu)) return GSC_STOP;
            mu1 = dist_normalden(eta);
            mu2 = -eta * mu1;
        } else {
            const double e = num_exp(eta);
            if (gsa_miss(e)) return GSC_STOP;
            if (id == 19) {
                const double s = num_exp(-e);
                if (gsa_miss(s)) return GSC_STOP;
                mu = 1 - s;
                mu1 = s * e;
                mu2 = mu1 * (1 - e);
            } else {
                mu = e / (1 + e);
                mu1 = mu * (1 - mu);
                mu2 = mu1 * (1 - 2 * mu);
            }
        }
        // The beta shapes are mu * phi and (1 - mu) * phi. With the logit link, eta = 0 and phi =
        // 4, mu is 0.5 and both shapes are 2; y = 0.5 then gives lnf = ln 6 + 2 ln 0.5 = ln 1.5.
        const double a1 = mu * phi, b1 = phi - a1;
        const double ga = num_lngamma(a1), gb = num_lngamma(b1);
        if (gsa_miss(ga) || gsa_miss(gb)) return GSC_STOP;
        o[0] = (b1 - 1) * l1 + (a1 - 1) * ly + lgphi - ga - gb;
        const double pa = num_digamma(a1), pb = num_digamma(b1), p1a = num_trigamma(a1), p1b = num_trigamma(b1);
        // phi * T is the derivative of lnf in mu. o[1] multiplies it by mu1; o[3] is the chain
        // rule, first derivative times mu2 plus second derivative times mu1 squared.
        const double T = pb - pa + ly - l1;
        o[1] = phi * T * mu1;
        o[3] = phi * T * mu2 - phi2 * (p1a + p1b) * mu1 * mu1;
        if constexpr (E) {
            o[2] = phi * psiphi - a1 * pa - b1 * pb + a1 * ly + b1 * l1;
            o[4] = phi * mu1 * (T + b1 * p1b - a1 * p1a);
            o[5] = a1 * ly + b1 * l1 + phi2 * psi1phi + phi * psiphi - a1 * a1 * p1a - a1 * pa - b1 * b1 * p1b -
                   b1 * pb;
        }
        return GSC_OK;
    }
};

// Ids 22 and 23; a is the guessing probability c (22) or its logit (23).
struct ct_3pl {
    bool logit = false;
    double c = 0;
    bool init(const gsc_args& a)
    {
        logit = a.id == 23;
        c = logit ? num_invlogit(a.a) : a.a;
        // A directly given c of 1 is refused because 1 - c would be 0: a wrong answer would have
        // probability 0, and the derivatives divide by that probability.
        return logit ? !gsa_miss(c) : c != 1;
    }
    template <bool E>
    int eval(const double* yp, double eta, double* o) const
    {
        const bool s = yp[0] != 0;
        // The test for missing has to come before the one against 18, since missing values are
        // very large numbers and would pass as a high eta.
        if (gsa_miss(eta)) return GSC_STOP;
        // A correct answer far above the item's difficulty adds nothing. A
        // wrong one far below it is evaluated: its probability tends to
        // 1 - c, not to 1.
        if (s && eta > 18) return GSC_OK;
        const double p = num_invlogit(eta);
        if (gsa_miss(p)) return GSC_STOP;
        // q from -eta keeps its digits where 1 - p would round to 0.
        const double q = num_invlogit(-eta), c1 = 1 - c, pq = p * q;
        // For c = 0.2 and eta = 0, p = q = 0.5, so a right answer has probability 0.2 + 0.8 * 0.5
        // = 0.6 and a wrong one 0.8 * 0.5 = 0.4.
        const double P = s ? c + c1 * p : c1 * q;
        o[0] = num_log(P);
        if (!logit) {
            const double ge = (s ? 1 : -1) * c1 * pq / P, gc = (s ? 1 : -1) * q / P;
            o[1] = ge;
            o[2] = gc;
            o[3] = (s ? 1 : -1) * c1 * pq * (q - p) / P - ge * ge;
            o[4] = (s ? -1 : 1) * pq / P - ge * gc;
            o[5] = -gc * gc;
        } else if (s) {
            // With c on the logit scale, dc/da = c (1 - c), which brings the factor c * c1 into
            // each term in a. Differentiating that factor again gives the 1 - 2c in o[5].
            const double ge = c1 * pq / P, ga = c * c1 * q / P;
            o[1] = ge;
            o[2] = ga;
            o[3] = c1 * pq * (q - p) / P - ge * ge;
            o[4] = -c * c1 * pq / P - ge * ga;
            o[5] = c * c1 * (1 - 2 * c) * q / P - ga * ga;
        } else {
            // A wrong answer has ln P = ln(1 - c) + ln q, a sum in which eta and a separate. The
            // cross derivative is therefore exactly 0 and no division by P is needed.
            o[1] = -p;
            o[2] = -c;
            o[3] = -pq;
            o[4] = 0;
            o[5] = -c * c1;
        }
        return GSC_OK;
    }
};

}  // namespace

// Picks the kernel by id and hands gsc_run a fresh one. The default branch takes 22 and 23 but
// also any id not listed, which ct_3pl would treat as a directly given probability, so callers
// must pass only the ids of these families.
bool gsc_counts(const gsc_args& a)
{
    switch (a.id) {
    case 13: return gsc_run(a, ct_nb_mean{});
    case 14: return gsc_run(a, ct_nb_const{});
    case 19:
    case 20:
    case 21: return gsc_run(a, ct_beta{});
    default: return gsc_run(a, ct_3pl{});
    }
}
