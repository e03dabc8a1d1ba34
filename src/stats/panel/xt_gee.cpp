/*
 * Builds one panel's contribution to a generalized estimating equations fit. stat_gee_panel turns
 * the linear predictor into means and derivatives, standardises residuals and derivative rows by
 * the family's variance, applies the inverse working correlation and adds the cross products to
 * the accumulators in stat_gee_model. In fitting mode the sums form the normal equations for new
 * coefficients; in variance mode they form the two matrices of a sandwich estimate, plus the scale
 * and optional scores. The accumulators are only added to, so the caller sizes and clears them
 * before a pass over the panels.
 */
#include "stats/panel/xt_gee.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "numeric/normal.h"

namespace {

// The values must equal the one-based positions in the word list of stat_gee_link_code. The gap at
// 5 is GEE_LINK_IDENTITY from the header.
enum : int { L_LOG = 1, L_LOGIT = 2, L_RECIP = 3, L_PROBIT = 4, L_CLOGLOG = 6, L_NBINOM = 7, L_POWER = 8, L_OPOWER = 9 };
enum : int { F_POISS = 1, F_BINOM = 2, F_GAMMA = 3, F_GAUSS = 4, F_NBINOM = 5, F_IGAUSS = 6 };

// Codes are one-based positions in the list, matched on the whole word, so reordering a list
// changes the codes: "gamma" as the third family word gives 3.
int gee_code(const char* word, const char* const* words, int n, int other)
{
    for (int i = 0; i < n; ++i)
        if (std::strcmp(word, words[i]) == 0) return i + 1;
    return other;
}

// Standard normal density, the derivative of dist_normal that both the probit mean and its score
// factor need.
double gee_phi(double eta) { return num_exp(-0.5 * eta * eta) / 2.5066282746310002; }

double gee_variance(const stat_gee_model& m, double mu, double N)
{
    // For the binomial family mu is a count out of N, hence the division to get p. The floor keeps
    // the variance positive at p of 0 or 1: N = 10 and mu = 10 give 1e-23 instead of 0, so the
    // inverse square root taken later stays finite.
    switch (m.family) {
    case F_POISS: return mu;
    case F_BINOM: {
        const double p = mu / N;
        const double v = p * (1 - p);
        return N * (v > 1e-24 ? v : 1e-24);
    }
    case F_GAMMA: return mu * mu;
    case F_NBINOM: return mu + mu * mu / m.k_nb;
    case F_IGAUSS: return mu * mu * mu;
    default: return 1;
    }
}

// The score factor of the link and family.
double gee_score_factor(const stat_gee_model& m, double eta, double mu, double d, double N)
{
    const double a = m.a_pow, k = m.k_nb;
    // A power this close to zero is treated as its limit, because 1 / a would blow up: the power
    // link becomes the log and the odds-power link the logit. gee_link uses the same threshold,
    // and the two have to agree.
    const bool small = std::fabs(a) <= 1e-15;
    // The factor is the mean's derivative over its variance with common terms cancelled by hand.
    // Log with Poisson is mu / mu = 1; reciprocal with gamma is -mu^2 / mu^2 = -1.
    switch (m.link) {
    case L_LOG:
        switch (m.family) {
        case F_POISS: return 1;
        case F_BINOM: return eta == 1 ? 1 : 1 / ((1 - mu) * N);
        case F_GAMMA: return 1 / mu;
        case F_GAUSS: return mu;
        case F_NBINOM: return 1 / (k * mu + 1);
        default: return 1 / (mu * mu);
        }
    case L_RECIP:
        switch (m.family) {
        case F_POISS: return -mu;
        case F_BINOM: return -N / (N / mu - 1);
        case F_GAMMA: return -1;
        case F_GAUSS: return -mu * mu;
        case F_NBINOM: return -1 / (1 / mu + k);
        default: return -1 / mu;
        }
    case L_POWER:
        if (small) {
            switch (m.family) {
            case F_POISS: return 1;
            case F_BINOM: return 1 / (1 - mu / N);
            case F_GAMMA: return 1 / mu;
            case F_GAUSS: return mu;
            case F_NBINOM: return 1 / (mu * k + 1);
            default: return 1 / (mu * mu);
            }
        }
        switch (m.family) {
        case F_POISS: return 1 / (a * eta);
        case F_BINOM: return 1 / (a * eta * (1 - mu / N));
        case F_GAMMA: return 1 / (a * eta * mu);
        case F_GAUSS: return d;
        case F_NBINOM: return 1 / (a * eta * (k * eta * eta + 1));
        default: return 1 / (a * eta * mu * mu);
        }
    // The binomial ratio is used whatever the family; N appears in both the derivative and the
    // variance and cancels.
    case L_PROBIT: {
        const double P = dist_normal(eta);
        return gee_phi(eta) / (P * (1 - P));
    }
    case L_CLOGLOG: return num_exp(eta) * N / mu;
    case L_OPOWER:
        if (!small) {
            const double h = 1 + a * eta, u = num_pow(h, 1 / a);
            return N / (h * ((1 + u) * N - u));
        }
        return 1;
    default: return 1;  // logit, nbinom
    }
}

// The mean and its derivative at eta; the constant column's derivative
// apart (probit). False when a value diverges.
bool gee_link(const stat_gee_model& m, double eta, double N, double* mu, double* d, double* dcons)
{
    const double a = m.a_pow, k = m.k_nb;
    const bool small = std::fabs(a) <= 1e-15;
    // Intermediates that get the same divergence test as the results. In the cloglog case a huge q
    // would leave mu at N and the derivative at zero, which look like valid numbers.
    double extra1 = 0, extra2 = 0;
    int link = m.link;
    if (link == L_POWER && small) link = L_LOG;
    if (link == L_OPOWER && small) link = L_LOGIT;
    switch (link) {
    case L_LOG:
        *mu = num_exp(eta);
        *d = *mu;
        break;
    case L_LOGIT: {
        // At eta = 0 and N = 10, e is 1, the mean 5 and the derivative 5 * (1 - 0.5) = 2.5.
        const double e = num_exp(eta);
        *mu = N * e / (e + 1);
        *d = *mu * (1 - *mu / N);
        extra1 = e;
        break;
    }
    case L_RECIP:
        *mu = 1 / eta;
        *d = -*mu * *mu;
        extra1 = 1 / *mu;
        extra2 = *d;
        break;
    case L_PROBIT: {
        const double P = dist_normal(eta), f = gee_phi(eta);
        *mu = N * P;
        *d = N * f;
        *dcons = f;
        extra1 = P;
        extra2 = f;
        break;
    }
    case L_CLOGLOG: {
        const double q = num_exp(eta);
        *mu = N * (1 - num_exp(-q));
        *d = num_exp(eta - q);
        extra1 = q;
        break;
    }
    case L_NBINOM: {
        const double e = num_exp(eta);
        *mu = k * e / (1 - e);
        *d = *mu / (1 - e);
        extra1 = e;
        break;
    }
    // With a = 0.5 and eta = 3 the mean is 3^2 = 9 and the derivative 9 / 1.5 = 6, that is 2 *
    // eta.
    case L_POWER:
        *mu = num_pow(eta, 1 / a);
        *d = *mu / (a * eta);
        break;
    case L_OPOWER: {
        const double h = 1 + a * eta, u = num_pow(h, 1 / a);
        *mu = N * u / (1 + u);
        *d = N * u / (h * (1 + u) * (1 + u));
        extra1 = u;
        break;
    }
    default:
        *mu = eta;
        *d = 1;
        break;
    }
    if (link != L_PROBIT) *dcons = *d;
    return !(stat_gee_diverges(*mu) || stat_gee_diverges(*d) || stat_gee_diverges(extra1) ||
             stat_gee_diverges(extra2));
}

}  // namespace

int stat_gee_corr_code(const char* word)
{
    static const char* const w[] = {"indep", "exchan", "statm", "arm", "nonst", "unstr", "fixed"};
    return gee_code(word, w, 7, 0);
}

int stat_gee_family_code(const char* word)
{
    static const char* const w[] = {"poiss", "binom", "gamma", "gauss", "nbinom", "igauss"};
    return gee_code(word, w, 6, 0);
}

int stat_gee_link_code(const char* word)
{
    // The fifth slot belongs to the identity link, which keeps the words after it on codes 6 to 9.
    static const char* const w[] = {"log", "logit", "recip", "probit", "", "cloglog", "nbinom", "power", "opower"};
    if (!*word) return GEE_LINK_IDENTITY;
    return gee_code(word, w, 9, GEE_LINK_IDENTITY);
}

bool stat_gee_diverges(double x)
{
    // The exponent bits are tested because a NaN compares false with MV_SYS and minus infinity
    // lies below it; all exponent bits set means one or the other, or plus infinity.
    return x >= MV_SYS || ((std::bit_cast<uint64_t>(x) >> 52) & 0x7FF) == 0x7FF;
}

int32_t stat_gee_panel(stat_gee_model& m, int32_t T, const double* X, const double* eta, const double* y,
                       const double* N, const double* w, const double* rinv, double* mu, double* sc)
{
    const int32_t k = m.k, p = k + (m.cons ? 1 : 0);
    const auto P = static_cast<size_t>(p), TT = static_cast<size_t>(T);
    // Rows D (T x p), residuals, variances and score factors: small, on the
    // stack of a panel's call when they fit.
    thread_local std::vector<double> D, s, V, isv, cf, M;
    // D starts as the covariate rows plus a column of ones and is then scaled in place, first by
    // the mean's derivative, later by the inverse standard deviation.
    D.assign(TT * P, 0);
    s.resize(TT);
    V.resize(TT);
    isv.resize(TT);
    cf.resize(TT);
    M.assign(P * TT, 0);
    for (int32_t j = 0; j < T; ++j) {
        double* row = D.data() + static_cast<size_t>(j) * P;
        for (int32_t c = 0; c < k; ++c) row[c] = X[static_cast<size_t>(j) * static_cast<size_t>(k) + c];
        if (m.cons) row[k] = 1;
    }
    for (int32_t j = 0; j < T; ++j) {
        double* row = D.data() + static_cast<size_t>(j) * P;
        // The derivative is 1 here, so the row of D already holds its final value before
        // standardising.
        if (m.link == GEE_LINK_IDENTITY) {
            mu[j] = eta[j];
            cf[j] = 1;
            continue;
        }
        double d, dcons;
        // Both exits with 430 in this loop, and the one in the next, come before anything is added
        // to m, which is what leaves the accumulators untouched on failure.
        if (!gee_link(m, eta[j], N[j], &mu[j], &d, &dcons)) return 430;
        if (m.variance && m.score) {
            cf[j] = gee_score_factor(m, eta[j], mu[j], d, N[j]);
            if (stat_gee_diverges(cf[j])) return 430;
        }
        for (int32_t c = 0; c < k; ++c) row[c] *= d;
        if (m.cons) row[k] = dcons;
    }
    for (int32_t j = 0; j < T; ++j) {
        const double* row = D.data() + static_cast<size_t>(j) * P;
        double r = y[j] - mu[j];
        // Adding D * b1 to the residual gives the working response, so solving the accumulated
        // equations yields the new coefficients themselves and not a step. With the identity link
        // and no offset in eta it reduces to y. Variance mode keeps the plain residual.
        if (!m.variance)
            for (int32_t c = 0; c < p; ++c) r += m.b1[static_cast<size_t>(c)] * row[c];
        s[j] = r;
        V[j] = gee_variance(m, mu[j], N[j]);
        isv[j] = 1 / std::sqrt(V[j]);
        // A mean whose variance is not positive has no weight: the
        // estimates have left the family's range.
        if (m.family != F_GAUSS && stat_gee_diverges(isv[j])) return 430;
    }
    // The Gaussian variance is 1, so scaling its rows would change nothing.
    if (m.family != F_GAUSS)
        for (int32_t j = 0; j < T; ++j) {
            double* row = D.data() + static_cast<size_t>(j) * P;
            for (int32_t c = 0; c < p; ++c) row[c] *= isv[j];
            s[j] *= isv[j];
        }
    if (m.variance) {
        double ss = 0;
        for (int32_t j = 0; j < T; ++j) ss += s[j] * s[j];
        // Adds the panel's mean squared standardised residual times its weight; division by the
        // total weight is left to the caller.
        if (w[0] != 0) m.scale += w[0] * ss / T;
    }
    // M = D*' R^-1 (p x T).
    for (int32_t c = 0; c < p; ++c)
        for (int32_t j = 0; j < T; ++j) {
            double v;
            // A null rinv stands for the identity matrix, so M is just D transposed.
            if (!rinv) {
                v = D[static_cast<size_t>(j) * P + c];
            } else {
                v = 0;
                for (int32_t u = 0; u < T; ++u) v += D[static_cast<size_t>(u) * P + c] * rinv[static_cast<size_t>(u) * TT + j];
            }
            M[static_cast<size_t>(c) * TT + j] = v;
        }
    if (!m.variance) {
        // Fitting mode weights row by row with w[j], whereas the variance branch below uses w[0]
        // for the whole panel.
        for (int32_t c = 0; c < p; ++c) {
            const double* Mc = M.data() + static_cast<size_t>(c) * TT;
            double g = 0;
            for (int32_t j = 0; j < T; ++j) g += Mc[j] * w[j] * s[j];
            m.xy[static_cast<size_t>(c)] += g;
        }
        for (int32_t c = 0; c < p; ++c)
            for (int32_t e = c; e < p; ++e) {
                const double* Me = M.data() + static_cast<size_t>(e) * TT;
                double v = 0;
                for (int32_t j = 0; j < T; ++j) v += Me[j] * w[j] * D[static_cast<size_t>(j) * P + c];
                m.xx[static_cast<size_t>(c) * P + e] += v;
            }
    } else {
        const double wi = w[0];
        // With robust set and fwt not, the weight multiplies the panel's score vector g and so
        // enters its outer product squared: a weight of 2 adds 4 g g'. Otherwise it enters once
        // and adds 2 g g'. The matrix xx takes the plain weight in both cases.
        const double wg = m.robust && !m.fwt ? wi * wi : wi;
        thread_local std::vector<double> g;
        g.assign(P, 0);
        for (int32_t c = 0; c < p; ++c)
            for (int32_t j = 0; j < T; ++j) g[static_cast<size_t>(c)] += M[static_cast<size_t>(c) * TT + j] * s[j];
        for (int32_t c = 0; c < p; ++c)
            for (int32_t e = c; e < p; ++e) {
                m.xy[static_cast<size_t>(c) * P + e] += wg * g[static_cast<size_t>(c)] * g[static_cast<size_t>(e)];
                const double* Me = M.data() + static_cast<size_t>(e) * TT;
                double v = 0;
                for (int32_t j = 0; j < T; ++j) v += Me[j] * D[static_cast<size_t>(j) * P + c];
                m.xx[static_cast<size_t>(c) * P + e] += wi * v;
            }
        if (m.score)
            for (int32_t j = 0; j < T; ++j) {
                double v = 0;
                if (rinv) {
                    for (int32_t u = 0; u < T; ++u) v += rinv[static_cast<size_t>(j) * TT + u] * s[u];
                } else {
                    v = s[j];
                }
                // cf * V * isv is the mean's derivative over the standard deviation, which for the
                // identity link is isv alone. The score is not weighted, and sc is written only
                // when score is set.
                sc[j] = m.link == GEE_LINK_IDENTITY ? isv[j] * v : cf[j] * V[j] * isv[j] * v;
            }
    }
    return 0;
}
