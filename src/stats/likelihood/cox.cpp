/*
 * Computes the Cox partial likelihood, with gradient and Hessian, in one pass over time-sorted
 * records. cox_sort must run first: it turns each row into an entry record and an exit record and
 * marks where strata begin. cox_value then builds a walk, whose run() adds rows to the risk-set
 * sums on entry, takes them off on exit, and hands each set of tied failures to the tie method in
 * d.method. When covariates vary with time, the sums are instead rebuilt from the linked risk-set
 * list at each failure time. The walk changes the list and the ties flag inside cox_data, so two
 * evaluations must not share one cox_data at the same time.
 */
#include "stats/likelihood/cox.h"

#include <algorithm>
#include <cmath>

#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/par.h"
#include "interp/rng/sortseed.h"
#include "numeric/gamma.h"
#include "numeric/ksum.h"
#include "stats/likelihood/subset_sums.h"

namespace {

// Gauss-Laguerre nodes and weights for integrals of exp(-x) f(x) over x > 0.
constexpr double GL_NODE[15] = {0.093307812017, 0.492691740302, 1.215595412071, 2.269949526204, 3.667622721751,
                                5.425336627414, 7.565916226613, 10.120228568019, 13.130282482176, 16.65440770833,
                                20.776478899449, 25.623894226729, 31.407519169754, 38.530683306486, 48.026085572686};
// Weight m belongs to node m. The weights add up to 1 within rounding, the integral of exp(-x)
// itself.
constexpr double GL_WEIGHT[15] = {0.21823488594,     0.342210177923,    0.263027577942,    0.126425818106,
                                  0.040206864921,    0.00856387780361,  0.00121243614721,  0.000111674392344,
                                  6.45992676202e-06, 2.2263169071e-07,  4.22743038498e-09, 3.92189726704e-11,
                                  1.45651526407e-13, 1.48302705111e-16, 1.60059490621e-20};

inline void ksum_add(double& sum, double& comp, double x, bool plain)
{
    // In plain mode comp stays 0, so readers can add it in either mode. Otherwise it collects the
    // digits lost in rounding: adding 1e16, 1 and -1e16 leaves sum at 0 and comp at 1.
    if (plain) {
        sum += x;
        return;
    }
    const double old = sum;
    sum = old + x;
    stat_neumaier_step(&comp, &sum, &old, &x);
}

// The running sums over the risk set: S0 = sum r, S1 = sum r x, S2 = sum r
// x x' (lower triangle), each with its compensation.
struct risk_acc {
    int32_t k = 0;
    bool plain = true;
    double S0 = 0, c0 = 0;
    std::vector<double> S1, c1, S2, c2;
    void init(int32_t kk, bool pl)
    {
        k = kk;
        plain = pl;
        S1.assign(static_cast<size_t>(k), 0);
        c1.assign(static_cast<size_t>(k), 0);
        S2.assign(static_cast<size_t>(k) * k, 0);
        c2.assign(static_cast<size_t>(k) * k, 0);
        S0 = c0 = 0;
    }
    void reset()
    {
        S0 = c0 = 0;
        std::fill(S1.begin(), S1.end(), 0.0);
        std::fill(c1.begin(), c1.end(), 0.0);
        std::fill(S2.begin(), S2.end(), 0.0);
        std::fill(c2.begin(), c2.end(), 0.0);
    }
    void add(double r, const double* x, bool derivs)
    {
        // A negative r takes a row out again, so r and x must be the same as when the row was
        // added. Without derivs S1 and S2 stay at zero.
        ksum_add(S0, c0, r, plain);
        if (!derivs) return;
        const auto uk = static_cast<size_t>(k);
        for (size_t i = 0; i < uk; ++i) {
            const double ri = r * x[i];
            ksum_add(S1[i], c1[i], ri, plain);
            double* row = S2.data() + i * uk;
            double* crow = c2.data() + i * uk;
            if (plain)
                for (size_t j = 0; j <= i; ++j) row[j] += ri * x[j];
            else
                for (size_t j = 0; j <= i; ++j) ksum_add(row[j], crow[j], ri * x[j], false);
        }
    }
    double s0() const { return S0 + c0; }
    double s1(size_t i) const { return S1[i] + c1[i]; }
    // Valid for j <= i only, because add() fills the lower triangle.
    double s2(size_t i, size_t j) const { return S2[i * k + j] + c2[i * k + j]; }
};

// The state of one walk over the list.
struct walk {
    // Held by reference and modified: the walk relinks the risk-set list and may set ties.
    cox_data& d;
    const double* b;
    bool derivs;
    int32_t k;
    risk_acc acc;
    double LL = 0;
    std::vector<double> g, H;   // of f = -LL, H lower triangle k x k
    std::vector<double> x, wx, xbar, xm, em, centre, a1, a2;
    subset_work sub;
    // Without time-varying covariates each row's linear predictor and
    // relative hazard are formed once per walk.
    std::vector<double> xbs, ebs;
    const double* xrow(int32_t row, double tv, double* xb)
    {
        if (!xbs.empty()) {
            *xb = xbs[static_cast<size_t>(row)];
            // The cached predictors exist only when d.q is 0, so a stored row is exactly p values
            // long and can be used in place. With frailty columns the row has to be expanded into
            // x, and that pointer is good only until x is filled again.
            if (d.G == 0) return d.X.data() + static_cast<size_t>(row) * static_cast<size_t>(d.p);
            cox_xb(d, b, row, 0, x.data());
            return x.data();
        }
        *xb = cox_xb(d, b, row, tv, x.data());
        return x.data();
    }
    double rel(int32_t row, double xb) const
    {
        return ebs.empty() ? std::exp(xb) : ebs[static_cast<size_t>(row)];
    }
    walk(cox_data& dd, const double* bb, bool dv) : d(dd), b(bb), derivs(dv), k(dd.k)
    {
        // The vectors below get one spare element, so their data pointers can be used even when k
        // is 0.
        acc.init(k, d.plain);
        const auto uk = static_cast<size_t>(k);
        g.assign(uk, 0);
        H.assign(uk * uk, 0);
        x.resize(uk + 1);
        wx.resize(uk + 1);
        xbar.resize(uk + 1);
        centre.resize(uk + 1);
        a1.resize(uk + 1);
        a2.resize(uk * uk + 1);
    }
    // The Breslow-form term of one risk set: weight dw, the failures' sum
    // of w x in wx.
    void breslow_term(double dw, double S0, const std::vector<double>& S1, const std::vector<double>& S2)
    {
        // The failures' own w * xb is added by the caller, once per tied set, because the Efron
        // method calls this several times for one set.
        LL -= dw * std::log(S0);
        if (!derivs) return;
        const auto uk = static_cast<size_t>(k);
        for (size_t j = 0; j < uk; ++j) xbar[j] = S1[j] / S0;
        for (size_t j = 0; j < uk; ++j) {
            g[j] -= wx[j] - dw * xbar[j];
            for (size_t i = 0; i <= j; ++i) H[j * uk + i] += dw * (S2[j * uk + i] / S0 - xbar[j] * xbar[i]);
        }
    }
    // Takes a copy with the compensation folded in, which the Efron steps can reduce without
    // touching the running sums.
    void sums_now(std::vector<double>& S1, std::vector<double>& S2, double* S0)
    {
        const auto uk = static_cast<size_t>(k);
        *S0 = acc.s0();
        if (!derivs) return;
        for (size_t i = 0; i < uk; ++i) {
            S1[i] = acc.s1(i);
            for (size_t j = 0; j <= i; ++j) S2[i * uk + j] = acc.s2(i, j);
        }
    }
    std::vector<double> S1t, S2t;

    // Failures at records F..L-1 (time value tv).
    void failures(size_t F, size_t L, double tv)
    {
        const auto uk = static_cast<size_t>(k);
        const size_t nd = L - F;
        double wxb = 0, dw = 0;
        std::fill(wx.begin(), wx.end(), 0.0);
        for (size_t r = F; r < L; ++r) {
            const int32_t row = d.recs[r].row;
            const double w = d.w[static_cast<size_t>(row)];
            double xb;
            const double* xp = xrow(row, tv, &xb);
            wxb += w * xb;
            dw += w;
            for (size_t j = 0; j < uk; ++j) wx[j] += w * xp[j];
        }
        S1t.resize(uk);
        S2t.resize(uk * uk);
        const int method = d.method;
        // With one failure there is no tie to resolve and the Breslow form is exact. The marginal
        // method is the exception when the weight is not 1, because there the weight is a power
        // inside the integral.
        const bool single = nd == 1 && (method != COX_EXACTM || d.w[static_cast<size_t>(d.recs[F].row)] == 1);
        if (single || method == COX_BRESLOW) {
            double S0;
            sums_now(S1t, S2t, &S0);
            LL += wxb;
            breslow_term(dw, S0, S1t, S2t);
            // Failures belong to their own risk set, so they leave it only after the term is
            // formed.
            remove_failures(F, L, tv);
            return;
        }
        if (method == COX_EFRON) {
            double S0;
            sums_now(S1t, S2t, &S0);
            double A0 = 0;
            std::fill(a1.begin(), a1.end(), 0.0);
            std::fill(a2.begin(), a2.end(), 0.0);
            const double dd = static_cast<double>(nd);
            for (size_t r = F; r < L; ++r) {
                const int32_t row = d.recs[r].row;
                double xb;
                const double* xp = xrow(row, tv, &xb);
                // a is the row's share of the average failure, so each pass below takes one
                // average failure out of the risk set. Two tied failures with weighted hazards 2
                // and 4 and S0 = 10 give A0 = 3 and denominators 10 and 7.
                const double a = d.w[static_cast<size_t>(row)] * rel(row, xb) / dd;
                A0 += a;
                if (derivs)
                    for (size_t i = 0; i < uk; ++i) {
                        a1[i] += a * xp[i];
                        for (size_t j = 0; j <= i; ++j) a2[i * uk + j] += a * xp[i] * xp[j];
                    }
            }
            LL += wxb;
            // The failures' total weight and covariate sum are spread evenly over the nd passes,
            // so together they count once.
            for (double& v : wx) v /= dd;
            for (size_t l = 0; l < nd; ++l) {
                breslow_term(dw / dd, S0, S1t, S2t);
                S0 -= A0;
                if (derivs)
                    for (size_t i = 0; i < uk; ++i) {
                        S1t[i] -= a1[i];
                        for (size_t j = 0; j <= i; ++j) S2t[i * uk + j] -= a2[i * uk + j];
                    }
            }
            remove_failures(F, L, tv);
            return;
        }
        if (method == COX_EXACTP) {
            exact_partial(F, L, tv, wxb);
            return;
        }
        // The marginal form compares the failures with the rows that outlast them, so with d.q at
        // 0 the failures leave the sums before these are read.
        remove_failures(F, L, tv);
        exact_marginal(F, L, tv);
    }

    void remove_failures(size_t F, size_t L, double tv)
    {
        // The test comes before the decrement, so the unsigned index can count down to F = 0
        // without wrapping.
        for (size_t r = L; r-- > F;) {
            const int32_t row = d.recs[r].row;
            // With time-varying covariates the sums are rebuilt at the next failure time, so only
            // the list needs updating.
            if (d.q == 0) {
                double xb;
                const double* xp = xrow(row, 0, &xb);
                acc.add(-d.w[static_cast<size_t>(row)] * rel(row, xb), xp, derivs);
            }
            if (!d.next.empty()) risk_link_remove(d, row);
        }
        (void)tv;
    }

    void exact_partial(size_t F, size_t L, double tv, double sumxb)
    {
        const auto uk = static_cast<size_t>(k);
        const auto nd = static_cast<int32_t>(L - F);
        int64_t n = 0;
        double xbmax = 0;
        xm.clear();
        em.clear();
        for (int32_t u = d.head; u >= 0; u = d.next[static_cast<size_t>(u)]) {
            double xb;
            const double* xp = xrow(u, tv, &xb);
            // The row is copied because xrow may hand back the same buffer on its next call.
            xm.insert(xm.end(), xp, xp + k);
            em.push_back(xb);
            if (n == 0 || xb > xbmax) xbmax = xb;
            ++n;
            util_poll_tick();
        }
        // If the whole risk set fails, there is one possible set of failures; its probability is 1
        // and its log adds nothing.
        if (n > nd) {
            std::fill(centre.begin(), centre.end(), 0.0);
            for (int64_t m = 0; m < n; ++m) {
                // Dividing by the largest hazard keeps the weights at or below 1, which delays
                // overflow in the recursion.
                em[static_cast<size_t>(m)] = std::exp(em[static_cast<size_t>(m)] - xbmax);
                for (size_t j = 0; j < uk; ++j) centre[j] += xm[static_cast<size_t>(m) * uk + j];
            }
            for (size_t j = 0; j < uk; ++j) centre[j] /= static_cast<double>(n);
            sub.fit(nd, k, derivs);
            if (!stat_subset_sums(xm.data(), k, n, nd, em.data(), centre.data(), -1, derivs ? 2 : 0, sub)) {
                // Overflow makes the log likelihood missing. The test in the next branch then
                // skips later tied sets, and cox_value returns MV_SYS as the value.
                LL = MV_SYS;
            } else if (LL < MV_SYS) {
                const double B = sub.B[static_cast<size_t>(nd)];
                // nd * xbmax undoes the scaling of the weights. For predictors 1, 0, 0 with the
                // first two rows failing, B = 0.871 and ln B + 2 = 1.862, the log of e + e + 1, so
                // the term is 1 - 1.862 = -0.862.
                LL += sumxb - (std::log(B) + nd * xbmax);
                if (derivs) {
                    const double* P = sub.P.data() + static_cast<size_t>(nd) * uk;
                    const double* R = sub.R.data() + static_cast<size_t>(nd) * uk * uk;
                    for (size_t j = 0; j < uk; ++j) {
                        // P is built from centred columns, so nd times the centre goes back in for
                        // the mean; the covariance in the next step does not depend on the centre.
                        g[j] -= wx[j] - (P[j] / B + nd * centre[j]);
                        for (size_t i = 0; i <= j; ++i) H[j * uk + i] += R[j * uk + i] / B - P[j] * P[i] / (B * B);
                    }
                }
            }
        }
        remove_failures(F, L, tv);
    }

    void exact_marginal(size_t F, size_t L, double tv)
    {
        const auto uk = static_cast<size_t>(k);
        double S0;
        sums_now(S1t, S2t, &S0);
        // With nobody left in the risk set the ratio to S0 has no value, and the tied set adds
        // nothing.
        if (!(S0 > 0)) return;
        if (derivs)
            for (size_t j = 0; j < uk; ++j) xbar[j] = S1t[j] / S0;
        double I = 0;
        std::vector<double> I1(uk, 0), I2(uk * uk, 0), A(uk), dA(uk * uk);
        for (int m = 0; m < 15; ++m) {
            double prod = 1, A0 = 0;
            std::fill(A.begin(), A.end(), 0.0);
            std::fill(dA.begin(), dA.end(), 0.0);
            for (size_t r = F; r < L; ++r) {
                const int32_t row = d.recs[r].row;
                const double w = d.w[static_cast<size_t>(row)];
                const double xb = cox_xb(d, b, row, tv, x.data());
                // The likelihood is the integral of exp(-t) times the product of (1 - exp(-t r /
                // S0)) to the power w over the failures, r being a failure's hazard. With one
                // failure, w = 1 and r = S0, it is 1 - 1/2 = 1/2, the chance of failing before an
                // equal competitor.
                const double z = std::exp(xb) / S0 * GL_NODE[m];
                prod *= std::pow(-std::expm1(-z), w);
                if (!derivs) continue;
                // a = z / (exp(z) - 1) is the derivative of ln(1 - exp(-z)) in ln z, and ap is the
                // derivative of a in z. Near zero both formulas become 0 / 0, so their limits 1
                // and -1/2 are used; beyond 700 exp(z) nears overflow and both are effectively 0.
                double a = 1, ap = -0.5;
                if (z > 700) {
                    a = ap = 0;
                } else if (z > 1e-8) {
                    const double em1 = std::expm1(z);
                    a = z / em1;
                    ap = (em1 - z * std::exp(z)) / (em1 * em1);
                }
                A0 += w * a;
                for (size_t j = 0; j < uk; ++j) {
                    // S0 moves with the coefficients too, so the derivative of ln z is the
                    // covariate less its risk-set mean.
                    const double cj = x[j] - xbar[j];
                    A[j] += w * a * cj;
                    for (size_t i = 0; i <= j; ++i) dA[j * uk + i] += w * ap * z * cj * (x[i] - xbar[i]);
                }
            }
            const double wp = GL_WEIGHT[m] * prod;
            I += wp;
            if (!derivs) continue;
            for (size_t j = 0; j < uk; ++j) {
                I1[j] += wp * A[j];
                for (size_t i = 0; i <= j; ++i) {
                    // V is the risk-set covariance, minus the second derivative of ln z; A0
                    // carries its weight over the failures at this node.
                    const double V = S2t[j * uk + i] / S0 - xbar[j] * xbar[i];
                    I2[j * uk + i] += wp * (A[j] * A[i] + dA[j * uk + i] - A0 * V);
                }
            }
        }
        if (!(I > 0)) return;
        LL += std::log(I);
        if (!derivs) return;
        for (size_t j = 0; j < uk; ++j) {
            g[j] -= I1[j] / I;
            // This is minus the second derivative of ln I, that is (I1 / I)(I1 / I)' - I2 / I.
            for (size_t i = 0; i <= j; ++i) H[j * uk + i] += I1[j] * I1[i] / (I * I) - I2[j * uk + i] / I;
        }
    }

    // With time-varying covariates the sums are those of the risk-set list
    // at the failure's time value.
    void rebuild(double tv)
    {
        // The list must have been kept up to date by the entries and exits so far, since this
        // starts from zero and adds just the rows linked from d.head.
        acc.reset();
        for (int32_t u = d.head; u >= 0; u = d.next[static_cast<size_t>(u)]) {
            const double xb = cox_xb(d, b, u, tv, x.data());
            acc.add(d.w[static_cast<size_t>(u)] * std::exp(xb), x.data(), derivs);
            util_poll_tick();
        }
    }

    int32_t run()
    {
        if (d.q == 0) {
            xbs.resize(static_cast<size_t>(d.n));
            ebs.resize(static_cast<size_t>(d.n));
            // Each r writes its own two slots and a piece has its own scratch row, so the result
            // does not depend on how the rows are split.
            par_for(d.n, 16384, [&](int64_t, int64_t lo, int64_t hi) {
                std::vector<double> xs(static_cast<size_t>(k) + 1);
                for (int64_t r = lo; r < hi; ++r) {
                    const double xb = cox_xb(d, b, static_cast<int32_t>(r), 0, xs.data());
                    xbs[static_cast<size_t>(r)] = xb;
                    ebs[static_cast<size_t>(r)] = std::exp(xb);
                }
            });
        }
        const size_t R = d.recs.size();
        const bool use_list = !d.next.empty();
        for (size_t r = 0; r < R;) {
            util_poll_tick();
            if (break_flag) return break_flag;
            // Risk sets do not cross strata, so both the sums and the list start empty.
            if (d.new_stratum[r]) {
                acc.reset();
                d.head = -1;
            }
            const cox_rec rc = d.recs[r];
            if (rc.code == COX_ENTRY) {
                if (d.q == 0) {
                    double xb;
                    const double* xp = xrow(rc.row, 0, &xb);
                    acc.add(d.w[static_cast<size_t>(rc.row)] * rel(rc.row, xb), xp, derivs);
                }
                if (use_list) risk_link_insert(d, rc.row);
                ++r;
            } else if (rc.code == COX_CENSOR) {
                if (d.q == 0) {
                    double xb;
                    const double* xp = xrow(rc.row, 0, &xb);
                    acc.add(-d.w[static_cast<size_t>(rc.row)] * rel(rc.row, xb), xp, derivs);
                }
                if (use_list) risk_link_remove(d, rc.row);
                ++r;
            } else {
                const double t = d.t[static_cast<size_t>(rc.row)];
                size_t L = r + 1;
                // Tied failures are neighbours because the sort orders by stratum, time and code;
                // the loop stops at any change in these.
                while (L < R && d.recs[L].code == COX_FAIL && !d.new_stratum[L] &&
                       d.t[static_cast<size_t>(d.recs[L].row)] == t)
                    ++L;
                if (L - r > 1) d.ties = true;
                // The first failure's value serves the whole tied set.
                const double tv = d.q ? d.tv[static_cast<size_t>(rc.row)] : 0;
                if (d.q) rebuild(tv);
                failures(r, L, tv);
                r = L;
            }
        }
        return 0;
    }
};

}  // namespace

double cox_xb(const cox_data& d, const double* b, int32_t row, double tv, double* x)
{
    const auto u = static_cast<size_t>(row);
    const int32_t pq = d.p + d.q;
    const double* xr = d.X.data() + u * static_cast<size_t>(pq);
    double xb = 0;
    for (int32_t j = 0; j < d.p; ++j) {
        x[j] = xr[j];
        xb += b[j] * xr[j];
    }
    for (int32_t j = d.p; j < pq; ++j) {
        x[j] = xr[j] * tv;
        xb += b[j] * x[j];
    }
    if (d.G) {
        // Frailty groups count from 1, and a row with a lower number sets no indicator. With p =
        // 2, q = 1 and group 2 the indicator is column 3 + 2 - 1 = 4. x must have room for d.k
        // values.
        for (int32_t j = pq; j < d.k; ++j) x[j] = 0;
        const int32_t gi = d.frail[u];
        if (gi >= 1) {
            x[pq + gi - 1] = 1;
            xb += b[pq + gi - 1];
        }
    }
    if (!d.off.empty()) xb += d.off[u];
    return xb;
}

void cox_sort(cox_data& d, bool with_entries)
{
    const auto N = static_cast<int32_t>(d.n);
    // The pre-shuffle of the record range draws from the integer generator;
    // the order itself is fully determined by the keys.
    const int32_t first = with_entries ? 1 : N + 1, last = 2 * N;
    if (last >= first) {
        // The drawn values are discarded; what matters is that the generator moves on by two draws
        // per pair of records. Five records make 5 / 2 = 2 pairs, hence four draws.
        rng_lcg_range(first, last);
        for (int32_t i = 0; i < (last - first + 1) / 2; ++i) {
            rng_lcg_draw();
            rng_lcg_draw();
        }
    }
    auto time_of = [&](const cox_rec& r) {
        return r.code == COX_ENTRY ? d.t0[static_cast<size_t>(r.row)] : d.t[static_cast<size_t>(r.row)];
    };
    auto less = [&](const cox_rec& a, const cox_rec& c) {
        const int32_t sa = d.stratum[static_cast<size_t>(a.row)], sc = d.stratum[static_cast<size_t>(c.row)];
        if (sa != sc) return sa < sc;
        const double ta = time_of(a), tc = time_of(c);
        if (ta != tc) return ta < tc;
        // At equal times the numeric values of the record codes decide the order, so renumbering
        // them would change who is in a risk set.
        if (a.code != c.code) return a.code < c.code;
        return d.obs[static_cast<size_t>(a.row)] < d.obs[static_cast<size_t>(c.row)];
    };
    d.recs.clear();
    d.recs.reserve(static_cast<size_t>(2 * d.n));
    for (int32_t r = 0; r < N; ++r) d.recs.push_back({r, COX_ENTRY});
    for (int32_t r = 0; r < N; ++r)
        d.recs.push_back({r, static_cast<uint8_t>(d.fail[static_cast<size_t>(r)] ? COX_FAIL : COX_CENSOR)});
    // Without with_entries the entry records stay in row order at the front, and only the exits
    // are sorted.
    std::sort(d.recs.begin() + (with_entries ? 0 : N), d.recs.end(), less);
    d.new_stratum.assign(d.recs.size(), 0);
    for (size_t r = 0; r < d.recs.size(); ++r)
        d.new_stratum[r] = r == 0 || d.stratum[static_cast<size_t>(d.recs[r].row)] !=
                                         d.stratum[static_cast<size_t>(d.recs[r - 1].row)];
}

int32_t cox_value(cox_data& d, const double* b, double* f, double* g, double* H, int32_t ld, bool derivs)
{
    walk wk(d, b, derivs);
    if (int32_t rc = wk.run()) return rc;
    const auto uk = static_cast<size_t>(d.k);
    double LL = wk.LL;
    if (d.G && LL < MV_SYS) {
        // theta must be positive. The term c * (b - exp(b)) peaks at b = 0, which pulls the group
        // effects toward 0; it touches only the group's own gradient element and diagonal entry.
        const double c = 1 / d.theta;
        const int32_t pq = d.p + d.q;
        for (int32_t gi = 0; gi < d.G; ++gi) {
            const auto j = static_cast<size_t>(pq + gi);
            const double eb = std::exp(b[j]);
            LL += c * (b[j] - eb);
            wk.g[j] -= c * (1 - eb);
            wk.H[j * uk + j] += c * eb;
        }
        // D holds each group's weighted failures. The terms built from it do not depend on b, so
        // they have no part in g or H. For a group with D = 0 they reduce to c, which cancels the
        // -c that the penalty gives at b = 0.
        std::vector<double> D(static_cast<size_t>(d.G), 0);
        for (int64_t r = 0; r < d.n; ++r)
            if (d.fail[static_cast<size_t>(r)] && d.frail[static_cast<size_t>(r)] >= 1)
                D[static_cast<size_t>(d.frail[static_cast<size_t>(r)] - 1)] += d.w[static_cast<size_t>(r)];
        for (double Dg : D)
            LL += (c + Dg) * (1 - std::log(c + Dg)) + c * std::log(c) + num_lngamma(Dg + c) - num_lngamma(c);
    }
    *f = LL < MV_SYS && std::isfinite(LL) ? -LL : MV_SYS;
    // The derivatives are copied even when the value is missing, so *f has to be checked before
    // they are used.
    if (derivs) {
        for (size_t i = 0; i < uk; ++i) {
            g[i] = wk.g[i];
            for (size_t j = 0; j <= i; ++j)
                H[i * static_cast<size_t>(ld) + j] = H[j * static_cast<size_t>(ld) + i] = wk.H[i * uk + j];
        }
    }
    return 0;
}

int32_t cox_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request)
{
    // s->extra must point to a cox_data, which the evaluation modifies; the Hessian's rows are
    // matsize apart.
    auto& d = *static_cast<cox_data*>(s->extra);
    return cox_value(d, b, f, g, H, matsize, request != 0);
}
