// Martingale, efficient score and Schoenfeld residuals and the baseline
// survivor, hazard-contribution and cumulative-hazard functions at the
// final coefficients: one more walk over the event list, with compensated
// running sums.
#include <algorithm>
#include <cmath>

#include "core/events.h"
#include "core/missing.h"
#include "numeric/ksum.h"
#include "stats/likelihood/cox.h"

namespace {

// The Kalbfleisch-Prentice survival factor of tied failures with relative
// hazards e (exp(xb)) and weights w at risk-set sum S0: closed form for one
// failure, otherwise the root of sum r / (1 - alpha^e) = S0 by bisection.
double base_alpha(const std::vector<double>& e, const std::vector<double>& w, double S0, bool testb)
{
    // For one failure, w*e / (1 - alpha^e) = S0 solves directly: w = 1, e = 2, S0 = 8 gives alpha
    // = 0.75^(1/2), about 0.866. With testb set, even a single failure goes through the bisection.
    if (e.size() == 1 && !testb) return std::pow(1 - w[0] * e[0] / S0, 1 / e[0]);
    double lo = 0, hi = 1, alpha = 0.5, gv = 0, sumr = 0;
    for (size_t i = 0; i < e.size(); ++i) sumr += w[i] * e[i];
    // The sum t rises with alpha, from sum r at alpha = 0 without bound as alpha nears 1, so a
    // negative gv means the root lies above the midpoint. The search stops once gv is within 1e-7
    // of S0 in relative terms.
    for (int it = 0; it < 4000; ++it) {
        alpha = (lo + hi) / 2;
        double t = 0;
        for (size_t i = 0; i < e.size(); ++i) t += w[i] * e[i] / (1 - std::pow(alpha, e[i]));
        gv = t - S0;
        if (gv < 0) {
            lo = alpha;
            if (gv > -1e-7 * S0) break;
        } else {
            hi = alpha;
            if (gv < 1e-7 * S0) break;
        }
        // While lo is still 0 the relative width test cannot fire, so the absolute one bounds the
        // halving towards a root at zero.
        if (hi - lo < 1e-64 || hi - lo < 1e-15 * lo) break;
        if (it % 100 == 99) {
            util_poll_events();
            if (break_flag) return 0;
        }
    }
    // Midpoints never reach 0 exactly, yet 0 is the root when the failures make up the whole risk
    // set (S0 = sum r). The misfit at alpha = 0 is |sumr - S0|, and 0 is taken if that beats the
    // last midpoint.
    if (alpha < 0.1 && std::fabs(sumr - S0) < std::fabs(gv)) alpha = 0;
    return alpha;
}

}  // namespace

// Returns 0, or break_flag when interrupted, in which case out is only partly filled. Results are
// stored by data row, not by event position. Equal failure times within a stratum must be adjacent
// in d.recs, and a row's entry must come before its exit.
int32_t cox_residuals(cox_data& d, const double* b, bool want_mgale, bool want_esr, bool want_sch, bool want_base,
                      cox_resids& out)
{
    const int32_t k = d.p + d.q;  // residual columns: no frailty terms
    const int32_t kk = d.k;
    const auto uk = static_cast<size_t>(k);
    const auto n = static_cast<size_t>(d.n);
    if (want_mgale) out.mgale.assign(n, 0);
    if (want_esr) out.esr.assign(n * uk, 0);
    // Rows that never fail keep the missing value here and in basehc; basesurv and basechazard are
    // also filled at censoring.
    if (want_sch) out.sch.assign(n * uk, MV_SYS);
    if (want_base) {
        out.basesurv.assign(n, MV_SYS);
        out.basehc.assign(n, MV_SYS);
        out.basechazard.assign(n, MV_SYS);
    }
    const bool efron = d.method == COX_EFRON;
    // With d.q > 0 the relative hazard depends on the failure time, so running sums would go
    // stale. The risk set is then kept as a linked list and summed afresh at each failure time.
    const bool list_mode = d.q > 0;
    std::vector<double> x(static_cast<size_t>(kk) + 1), xf(static_cast<size_t>(kk) + 1);
    // Running risk sums (compensated).
    stat_ksum S0;
    std::vector<stat_ksum> S1(uk);
    // Per stratum: the cumulative hazard coefficient and its xbar-weighted
    // companions (members not failing at a time), entry snapshots per row.
    double CA = 0;
    // The snapshots let a row be charged just for hazard built up since it entered: with CA = 0.3
    // at entry, 0.8 at censoring and e = 2, its martingale residual is -2 * 0.5 = -1.
    std::vector<double> CB(uk, 0), eCA(n, 0), eCB(n * uk, 0);
    double P = 1, Q = 0;
    std::vector<double> xbar(uk), abar(uk), A1(uk), S1l(uk), tiedA(uk), te, tw;
    const size_t R = d.recs.size();
    auto rel = [&](int32_t row, double tv, double* xv) {
        return std::exp(cox_xb(d, b, row, tv, xv));
    };
    // Sign 1 enters a row and -1 takes the same recomputed amount out again. Time 0 is passed
    // because this runs just when there are no time-varying terms. It overwrites x.
    auto sums_add = [&](int32_t row, double sign) {
        const double r = d.w[static_cast<size_t>(row)] * rel(row, 0, x.data()) * sign;
        S0.add(r);
        for (size_t j = 0; j < uk; ++j) S1[j].add(r * x[j]);
    };
    auto reset = [&]() {
        S0 = stat_ksum{};
        for (auto& s : S1) s = stat_ksum{};
        CA = 0;
        std::fill(CB.begin(), CB.end(), 0.0);
        P = 1;
        Q = 0;
    };
    for (size_t r = 0; r < R;) {
        util_poll_tick();
        if (break_flag) return break_flag;
        if (d.new_stratum[r]) {
            reset();
            d.head = -1;
        }
        const cox_rec rc = d.recs[r];
        const auto ur = static_cast<size_t>(rc.row);
        if (rc.code == COX_ENTRY) {
            if (!list_mode) sums_add(rc.row, 1);
            else risk_link_insert(d, rc.row);
            eCA[ur] = CA;
            for (size_t j = 0; j < uk; ++j) eCB[ur * uk + j] = CB[j];
            ++r;
            continue;
        }
        if (rc.code == COX_CENSOR) {
            if (!list_mode) {
                sums_add(rc.row, -1);
                const double e = rel(rc.row, 0, x.data());
                // A censored row has no event to count, so its residual is minus its expected
                // events since entry. In list mode this was already charged failure by failure.
                if (want_mgale) out.mgale[ur] = -e * (CA - eCA[ur]);
                if (want_esr)
                    for (size_t j = 0; j < uk; ++j)
                        out.esr[ur * uk + j] =
                            -d.w[ur] * e * (x[j] * (CA - eCA[ur]) - (CB[j] - eCB[ur * uk + j]));
            } else {
                risk_link_remove(d, rc.row);
            }
            if (want_base) {
                out.basesurv[ur] = P;
                out.basechazard[ur] = Q;
            }
            ++r;
            continue;
        }
        // Tied failures F..L-1.
        const double t = d.t[ur];
        size_t L = r + 1;
        // The stratum check keeps equal times in neighbouring strata from being pooled as ties.
        while (L < R && d.recs[L].code == COX_FAIL && !d.new_stratum[L] && d.t[static_cast<size_t>(d.recs[L].row)] == t)
            ++L;
        const size_t nd = L - r;
        // The first failing row supplies the time value for the whole tied group and for all
        // members of the risk set.
        const double tv = d.q ? d.tv[ur] : 0;
        double s0 = 0;
        std::vector<double> s1(uk, 0);
        if (list_mode) {
            stat_ksum a0;
            std::vector<stat_ksum> a1(uk);
            for (int32_t u = d.head; u >= 0; u = d.next[static_cast<size_t>(u)]) {
                const double rr = d.w[static_cast<size_t>(u)] * rel(u, tv, x.data());
                a0.add(rr);
                for (size_t j = 0; j < uk; ++j) a1[j].add(rr * x[j]);
            }
            s0 = a0.total();
            for (size_t j = 0; j < uk; ++j) s1[j] = a1[j].total();
        } else {
            s0 = S0.total();
            for (size_t j = 0; j < uk; ++j) s1[j] = S1[j].total();
        }
        double dw = 0, A0 = 0;
        std::fill(A1.begin(), A1.end(), 0.0);
        te.clear();
        tw.clear();
        for (size_t f = r; f < L; ++f) {
            const int32_t row = d.recs[f].row;
            const double e = rel(row, tv, x.data());
            const double w = d.w[static_cast<size_t>(row)];
            dw += w;
            A0 += w * e;
            for (size_t j = 0; j < uk; ++j) A1[j] += w * e * x[j];
            te.push_back(e);
            tw.push_back(w);
        }
        // The steps: one (Breslow, exact) or d (Efron).
        const size_t steps = efron && nd > 1 ? nd : 1;
        double cA = 0, cAt = 0;  // sums of hw over the steps: all, and weighted by (d - l)/d
        std::vector<double> cB(uk, 0), cBt(uk, 0);
        std::fill(abar.begin(), abar.end(), 0.0);
        double Pmul = 1, Qinc = 0, hc = 0;
        for (size_t l = 0; l < steps; ++l) {
            // Efron removes l/d of the failures' own sum at step l. With two unit-weight failures,
            // s0 = 10 and A0 = 4, the denominators are 10 and 8, so hw is 0.1 and 0.125; cA =
            // 0.225 for survivors, and cAt = 0.1 + 0.5 * 0.125 = 0.1625 for the failing rows.
            const double frac = steps > 1 ? static_cast<double>(l) / static_cast<double>(nd) : 0;
            const double s0l = s0 - frac * A0;
            for (size_t j = 0; j < uk; ++j) {
                S1l[j] = s1[j] - frac * A1[j];
                xbar[j] = S1l[j] / s0l;
                abar[j] += xbar[j] / static_cast<double>(steps);
            }
            const double hw = (dw / static_cast<double>(steps)) / s0l;
            const double ct = steps > 1 ? static_cast<double>(nd - l) / static_cast<double>(nd) : 1;
            cA += hw;
            cAt += ct * hw;
            for (size_t j = 0; j < uk; ++j) {
                cB[j] += hw * xbar[j];
                cBt[j] += ct * hw * xbar[j];
            }
            // Efron solves for one failure per step against the reduced sum, multiplying the
            // factors and adding up 1 - alpha; otherwise a single factor covers the whole tied
            // group.
            if (want_base) {
                double alpha;
                if (steps > 1) {
                    alpha = base_alpha({te[l]}, {tw[l]}, s0l, d.testb);
                    hc += 1 - alpha;
                } else {
                    alpha = base_alpha(te, tw, s0l, d.testb);
                    hc = 1 - alpha;
                }
                Pmul *= alpha;
                Qinc += hw;
            }
        }
        if (steps == 1) abar = xbar;
        if (want_base) {
            // Updated before the failing rows are written, so they hold the curve just after their
            // own failure time.
            P *= Pmul;
            Q += Qinc;
        }
        // Members of the risk set that do not fail now.
        if (list_mode && (want_mgale || want_esr)) {
            std::vector<uint8_t> tied;
            for (int32_t u = d.head; u >= 0; u = d.next[static_cast<size_t>(u)]) {
                bool is_tied = false;
                for (size_t f = r; f < L; ++f) is_tied = is_tied || d.recs[f].row == u;
                const double rr = d.w[static_cast<size_t>(u)] * rel(u, tv, x.data());
                const double a = is_tied ? cAt : cA;
                const std::vector<double>& bb = is_tied ? cBt : cB;
                const auto uu = static_cast<size_t>(u);
                if (want_mgale) out.mgale[uu] -= rr * a / d.w[uu];
                if (want_esr)
                    for (size_t j = 0; j < uk; ++j) out.esr[uu * uk + j] -= rr * (x[j] * a - bb[j]);
            }
        }
        for (size_t f = r; f < L; ++f) {
            const int32_t row = d.recs[f].row;
            const auto uf = static_cast<size_t>(row);
            const double e = rel(row, tv, xf.data());
            const double w = d.w[uf];
            if (want_sch)
                for (size_t j = 0; j < uk; ++j) out.sch[uf * uk + j] = xf[j] - abar[j];
            if (!list_mode) {
                // CA still excludes the current time here, so the failing row's own share is added
                // as cAt. With e = 2 and dA = 0.4 the residual is 1 - 0.8 = 0.2.
                const double dA = CA - eCA[uf] + cAt;
                if (want_mgale) out.mgale[uf] = 1 - e * dA;
                if (want_esr)
                    for (size_t j = 0; j < uk; ++j)
                        out.esr[uf * uk + j] =
                            w * (xf[j] - abar[j]) - w * e * (xf[j] * dA - (CB[j] - eCB[uf * uk + j] + cBt[j]));
            } else {
                // The walk over the list has already subtracted this row's hazard, so what remains
                // is the event's own contribution.
                if (want_mgale) out.mgale[uf] += 1;
                if (want_esr)
                    for (size_t j = 0; j < uk; ++j) out.esr[uf * uk + j] += w * (xf[j] - abar[j]);
            }
            if (want_base) {
                out.basesurv[uf] = P;
                out.basehc[uf] = hc;
                out.basechazard[uf] = Q;
            }
        }
        // Must follow the failing rows' residuals, or they would be charged cA on top of cAt.
        CA += cA;
        for (size_t j = 0; j < uk; ++j) CB[j] += cB[j];
        // Failures leave the risk set after their own time has been processed. The test compares
        // before decrementing, so the unsigned index is safe to run down to r = 0.
        for (size_t f = L; f-- > r;) {
            if (!list_mode) sums_add(d.recs[f].row, -1);
            else risk_link_remove(d, d.recs[f].row);
        }
        r = L;
    }
    return 0;
}
