/*
 * Fits uniquenesses by maximum likelihood and turns the solution into loadings and stored results.
 * mv_factor_ml loads the correlation matrix into the file-scope mld; num_maximize then calls
 * mv_factor_ml_eval from within mv_factor_ml_fit, which lowers the number of factors when a capped
 * run does not converge. mld holds what the evaluator needs beyond its arguments, so one analysis
 * runs at a time. Evaluations overwrite mld's eigen-decomposition and the loadings are read from
 * it, so mv_factor_ml_at_solution must come between the last maximisation and that step.
 */
#include "stats/multivariate/mv_factor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/matrix.h"
#include "numeric/eigen.h"
#include "numeric/rng.h"

namespace {

// What the likelihood reads and leaves while one analysis runs: the
// correlation matrix and the last evaluation's eigen-decomposition.
struct ml_data {
    // mv_factor_ml_fit may lower m between attempts, so mld.m, not the number asked for, is the
    // one in force.
    int32_t p = 0, m = 0;
    std::vector<double> R;       // p x p
    // Shared by the eigen-decomposition and ginv_times, each overwriting the other's result;
    // eigenvectors are therefore copied to W before any step is solved.
    std::vector<double> ws;      // matsize x matsize scratch
    std::vector<double> theta;   // eigenvalues of the last evaluation, decreasing
    std::vector<double> W;       // their eigenvectors, p x p by row
};
ml_data mld;

// Rows lie matsize apart here but p apart in R and W, so copies between them go element by
// element.
double& at(std::vector<double>& a, int32_t i, int32_t j) { return a[static_cast<size_t>(i) * matsize + j]; }

// The generalised inverse of the p x p block of H (row stride matsize)
// times g into d.
void ginv_times(const double* H, const double* g, int32_t p, double* d)
{
    std::vector<double>& ws = mld.ws;
    // The sweep inverts in place, and H itself is still needed by later passes and by the
    // maximiser.
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) at(ws, i, j) = H[static_cast<size_t>(i) * matsize + j];
    mat_sweep_inv(ws.data(), 0, p - 1, -1);
    for (int32_t i = 0; i < p; ++i) {
        double v = 0;
        for (int32_t j = 0; j < p; ++j) v += at(ws, i, j) * g[j];
        d[i] = v;
    }
}

}  // namespace

// Scales R to R* = R_ij / sqrt(psi_i psi_j), scores its p - m smallest eigenvalues, then edits H
// and g until the step H^-1 g suits the bounds. A rejected point returns 0 with only f set; g and
// H stay as they were.
int32_t mv_factor_ml_eval(ml_settings* s, const double* psi, double* f, double* g, double* H, int32_t)
{
    auto* rec = static_cast<mv_factor_spec*>(s->extra);
    const int32_t p = mld.p, m = mld.m;
    ++rec->evals;
    // The negated comparison also rejects NaN. The criterion is not negative, so twice the lowest
    // value seen cannot pass for an improvement.
    for (int32_t i = 0; i < p; ++i)
        if (!(psi[i] > 0) || psi[i] > 1) {
            // Outside the bounds (0 included, where R* does not exist): the
            // maximiser backs up.
            *f = 2 * rec->best;
            return 0;
        }
    std::vector<double>& ws = mld.ws;
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j)
            at(ws, i, j) = mld.R[static_cast<size_t>(i) * p + j] / std::sqrt(psi[i] * psi[j]);
    mld.theta.assign(static_cast<size_t>(p), 0);
    if (int32_t rc = num_symeigen(p, ws.data(), mld.theta.data())) return rc;
    mld.W.assign(static_cast<size_t>(p) * p, 0);
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) mld.W[static_cast<size_t>(i) * p + j] = at(ws, i, j);
    double crit = 0;
    // Only the eigenvalues beyond the m factors count, and each adds 0 at theta = 1 and more on
    // either side: theta 0.5 gives 0.5 + 0.693 - 1 = 0.193, theta 2 gives 0.307.
    for (int32_t j = m; j < p; ++j) {
        const double t = mld.theta[static_cast<size_t>(j)];
        if (!(t > 0)) {
            *f = 2 * rec->best;
            return 0;
        }
        crit += t - std::log(t) - 1;
    }
    crit *= rec->N / 2.0;
    *f = crit;
    // The first evaluation of a run replaces whatever best an earlier run left.
    if (rec->evals == 1 || crit < rec->best) rec->best = crit;
    const auto W = [&](int32_t i, int32_t j) { return mld.W[static_cast<size_t>(i) * p + j]; };
    for (int32_t i = 0; i < p; ++i) {
        double v = 0;
        for (int32_t j = m; j < p; ++j) v += (1 - mld.theta[static_cast<size_t>(j)]) * W(i, j) * W(i, j);
        // The N / 2 of crit is left out of both g and H, so it cancels in H^-1 g.
        g[i] = v / psi[i];
    }
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) {
            // The eigenvectors are orthonormal, so the identity minus the products of the first m
            // equals the sum of products over the other p - m.
            double e = i == j ? 1 : 0;
            for (int32_t c = 0; c < m; ++c) e -= W(i, c) * W(j, c);
            H[static_cast<size_t>(i) * matsize + j] = e * e / (psi[i] * psi[j]);
        }
    // Keep the Newton step psi - H^-1 g inside [0, 1].
    std::vector<double> d(static_cast<size_t>(p));
    auto h = [&](int32_t i, int32_t j) -> double& { return H[static_cast<size_t>(i) * matsize + j]; };
    int phase = 1;
    double o = 1;
    for (;;) {
        // A uniqueness at a bound whose step points outwards loses its row and column of H, and
        // the rest is solved again without it. Only a diagonal still above 0 asks for another
        // pass, so the loop ends after at most p removals.
        for (;;) {
            ginv_times(H, g, p, d.data());
            rec->boundary = 0;
            bool again = false;
            for (int32_t i = 0; i < p; ++i) {
                if ((psi[i] < 2e-5 && d[static_cast<size_t>(i)] > 0) || (1 - psi[i] < 2e-5 && d[static_cast<size_t>(i)] < 0)) {
                    rec->boundary = 1;
                    if (h(i, i) > 0) again = true;
                    for (int32_t j = 0; j < p; ++j) h(i, j) = h(j, i) = 0;
                }
            }
            if (!again) break;
        }
        // The bounds are 1 apart, so a step longer than 2 shows that H is of no use here.
        if (phase == 1)
            for (int32_t i = 0; i < p; ++i)
                if (std::fabs(d[static_cast<size_t>(i)]) > 2) phase = 2;
        o = 1;
        // o is the largest share of the step, at most 1, that keeps each free uniqueness within
        // its bounds. With psi 0.3 and d 0.6 the full step would reach -0.3, so o = 0.5.
        for (int32_t i = 0; i < p; ++i) {
            if (!(h(i, i) > 0)) continue;
            const double di = d[static_cast<size_t>(i)];
            if (di > 0) o = std::min(o, psi[i] / di);
            else if (di < 0) o = std::min(o, (1 - psi[i]) / -di);
        }
        double t = 0;
        for (int32_t i = 0; i < p; ++i) t += g[i] * (h(i, i) > 0 ? o * d[static_cast<size_t>(i)] : 0);
        // When the step is too long, does not descend or is cut below a hundredth, H becomes c
        // times the identity with c = g'Hg / g'g, which makes the step a multiple of the gradient.
        // Phase 3 bars a second replacement, so the outer loop runs at most twice.
        if (phase == 2 || (phase == 1 && (t <= 0 || o < 0.01))) {
            double ghg = 0, gg = 0;
            for (int32_t i = 0; i < p; ++i) {
                gg += g[i] * g[i];
                for (int32_t j = 0; j < p; ++j) ghg += g[i] * h(i, j) * g[j];
            }
            const double c = gg > 0 ? ghg / gg : 1;
            for (int32_t i = 0; i < p; ++i)
                for (int32_t j = 0; j < p; ++j) h(i, j) = i == j ? c : 0;
            phase = 3;
            continue;
        }
        break;
    }
    // Shrinking g shortens H^-1 g by the same factor without touching H. The 1 - 1e-5 stops just
    // short of the bound: psi 0.3 with d 0.6 lands on 0.000003, not on 0, which the evaluator
    // rejects.
    if (o < 1)
        for (int32_t i = 0; i < p; ++i) g[i] *= (1 - 1e-5) * o;
    return 0;
}

int32_t mv_factor_ml_at_solution(mv_factor_spec* rec, ml_settings* s, const double* psi, double* g, double* H)
{
    // The maximiser's last evaluation may have been a trial point: the
    // loadings and the boundary flag are those of the solution. A
    // uniqueness within reach of a bound counts when the criterion still
    // falls towards it, also where the Hessian gives that uniqueness no
    // step of its own (a loading of 1 leaves its row of the approximation
    // near 0).
    const double best = rec->best;
    const int32_t evals = rec->evals;
    double f = 0;
    // Starting from 1 makes the count 2 inside the evaluator, so this call is not taken for the
    // first of a run; both counters are put back afterwards, even on failure.
    rec->evals = 1;
    const int32_t rc = mv_factor_ml_eval(s, psi, &f, g, H, 2);
    rec->best = best;
    rec->evals = evals;
    if (rc) return rc;
    for (int32_t i = 0; i < mld.p; ++i)
        if ((psi[i] < 2e-5 && g[i] > 0) || (1 - psi[i] < 2e-5 && g[i] < 0)) rec->boundary = 1;
    return 0;
}

void mv_factor_adjusted_note(int32_t m)
{
    out_level_scope lv(OUT_TEXT);
    out_textf("number of factors adjusted to %d", m);
}

int32_t mv_factor_ml_fit(bool log, mv_factor_spec* rec, ml_settings* s, double* psi, double* g, double* H)
{
    const int32_t iterate = s->iterate;
    // With more than one factor and no number given, 25 iterations decide whether this many
    // factors can be fitted. iterate and log are restored before any return.
    const bool limited = rec->factors_not_given && mld.m > 1;
    if (limited) s->iterate = 25;
    const uint8_t old_log = s->log;
    s->log = log;
    rec->evals = 0;
    const int32_t rc = num_maximize(1, s, mv_factor_ml_eval, psi, g, H);
    s->log = old_log;
    if (limited) s->iterate = iterate;
    if (rc) return rc;
    const bool converged = s->stop != 3;
    if (limited) {
        if (!converged) {
            out_newline();
            // The lower count goes to both mld.m, which the evaluator reads, and the record, which
            // the tables read.
            --mld.m;
            rec->k_f = mld.m;
            mv_factor_adjusted_note(mld.m);
            if (s->log) out_newline();
            return -1;
        }
        return 0;
    }
    if (!converged) {
        out_level_scope lv(OUT_ERROR);
        if (!s->log) out_text(", ");
        out_text("convergence not achieved\n");
    }
    return 0;
}

void mv_factor_random_psi(const char* name, double* psi, int32_t p)
{
    // Takes p draws from the shared generator, so the order of calls affects the starting values.
    for (int32_t i = 0; i < p; ++i) psi[i] = rng_kiss32_uniform();
    mat_store_rowvec(name, psi, 0, p - 1);
}

int32_t mv_factor_ml(mv_factor_spec* rec, ml_settings* s, int64_t n, bool random, bool* multiple)
{
    *multiple = false;
    const int32_t p = rec->p;
    mld.p = p;
    mld.m = rec->k_f;
    mld.ws.assign(static_cast<size_t>(matsize) * matsize, 0);
    mld.R.assign(static_cast<size_t>(p) * p, 0);
    {
        mat_handle h;
        mat_lookup("Co", &h);
        for (int32_t i = 0; i < p; ++i)
            for (int32_t j = 0; j < p; ++j) mld.R[static_cast<size_t>(i) * p + j] = mat_get(&h, i, j);
    }
    const double q = static_cast<double>(std::min<int64_t>(p, n - 1));
    // The largest m for which (q - m)^2 - q - m is not negative. For p = 6 and n = 100, q = 6 and
    // 6.5 - 3.5 gives 3; for p = 1 it gives 0, which ends in 2001.
    const auto m_max = static_cast<int32_t>(0.5 + q - std::sqrt(2 * q + 0.25));
    if (mld.m > m_max) {
        mld.m = m_max;
        rec->k_f = m_max;
        mv_factor_adjusted_note(mld.m);
        out_newline();
    }
    if (mld.m < 1) return err_rc(2001);
    std::vector<double> psibest(static_cast<size_t>(p)), psi(static_cast<size_t>(p)), g(static_cast<size_t>(p));
    std::vector<double> H(static_cast<size_t>(matsize) * matsize, 0);
    if (random) mv_factor_random_psi("Psibest", psibest.data(), p);
    else if (mat_get_vec("Psibest", psibest.data())) return 950;
    s->nparm = p;
    s->extra = rec;
    const auto run = [&](bool log, std::vector<double>& start) -> int32_t {
        // Each -1 has lowered mld.m by one, and at one factor the cap no longer applies, so the
        // repetition ends. start is passed on as the failed attempt left it.
        for (;;) {
            const int32_t rc = mv_factor_ml_fit(log, rec, s, start.data(), g.data(), H.data());
            if (rc != -1) return rc;
        }
    };
    int32_t distinct = 0;
    if (rec->protect > 0) {
        const int32_t iterate = s->iterate;
        double best_ll = -MV_SYS;
        bool have = false;
        for (int32_t i = 0; i <= rec->protect; ++i) {
            s->iterate = 1000;
            {
                out_level_scope lv(OUT_TEXT);
                out_textf("Likelihood verification %d", i);
                if (s->trace) out_newline();
            }
            if (i == 0) {
                psi = psibest;
                // Lifts starting values off the lower bound, where a uniqueness could be held from
                // the outset.
                for (double& v : psi) v = std::max(v, 5e-4);
            } else {
                mv_factor_random_psi("Psitry", psi.data(), p);
                // From the second run on the number of factors is fixed at what the first settled
                // on, so the likelihoods compared belong to the same m.
                rec->factors_not_given = 0;
            }
            const int32_t rc = run(s->trace, psi);
            s->iterate = iterate;
            if (rc) return rc;
            if (!s->trace) {
                if (s->stop == 3) {
                    out_newline();
                    continue;
                }
                out_level_scope lv(OUT_TEXT);
                out_text(", maximum = ");
                out_textf("%9.4f", s->ll);
                out_newline();
            }
            // Likelihoods within 1e-4 count as the same maximum: -120.5, -120.50005 and -118.2
            // leave distinct at 2 and the third as best. Only whether distinct exceeds 1 is used.
            if (!have || s->ll > best_ll + 1e-4) {
                best_ll = s->ll;
                psibest = psi;
                mat_store_rowvec("Psibest", psibest.data(), 0, p - 1);
                ++distinct;
                have = true;
            } else if (s->ll < best_ll - 1e-4) {
                ++distinct;
            }
        }
        if (distinct > 1) {
            out_newline();
            out_text("Differing maxima obtained.\n");
            out_newline();
        }
    }
    // The closing fit starts from the best point found and uses the caller's own iteration limit;
    // without verification runs it is the only fit.
    psi = psibest;
    if (int32_t rc = run(s->log, psi)) return rc;
    if (int32_t rc = mv_factor_ml_at_solution(rec, s, psi.data(), g.data(), H.data())) return rc;

    // Loadings from the last evaluation: Psi^1/2 Omega diag(sqrt(theta - 1)).
    const int32_t m = mld.m;
    rec->k_f = m;
    std::vector<double> L(static_cast<size_t>(p) * m), ev(static_cast<size_t>(p), MV_SYS);
    for (int32_t c = 0; c < m; ++c) {
        // An eigenvalue below 1 gives a column of zeros instead of the root of a negative number.
        // With psi 0.36, an eigenvector element 0.5 and theta 5 the loading is 0.6 * 0.5 * 2 =
        // 0.6.
        const double sc = std::sqrt(std::max(mld.theta[static_cast<size_t>(c)] - 1, 0.0));
        double ss = 0;
        for (int32_t i = 0; i < p; ++i) {
            const double v = std::sqrt(psi[static_cast<size_t>(i)]) * mld.W[static_cast<size_t>(i) * p + c] * sc;
            L[static_cast<size_t>(i) * m + c] = v;
            ss += v * v;
        }
        // Entries past m stay missing, which is where the eigenvalue table stops.
        ev[static_cast<size_t>(c)] = ss;
    }
    mat_store_rowvec("Psi", psi.data(), 0, p - 1);
    mat_store_rowvec("M2", mld.theta.data(), 0, p - 1);
    mat_store_block("W", MAT_DENSE, mld.W.data(), p, 0, p - 1, 0, p - 1);
    mat_store_block("Ld", MAT_DENSE, L.data(), m, 0, p - 1, 0, m - 1);
    mat_store_rowvec("Ev", ev.data(), 0, p - 1);
    // ll_0 from the eigenvalues of R.
    std::vector<double>& ws = mld.ws;
    // The decomposition overwrites its input, so R is copied again; ln det(R) is the sum of the
    // logs of its eigenvalues.
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) at(ws, i, j) = mld.R[static_cast<size_t>(i) * p + j];
    std::vector<double> lam(static_cast<size_t>(p));
    if (int32_t rc = num_symeigen(p, ws.data(), lam.data())) return rc;
    double logdet = 0;
    for (double v : lam) logdet += std::log(v);
    rec->ll_0 = rec->N * logdet / 2;
    s->ll_0 = rec->ll_0;
    // The stored copy outlives this call, so it must not carry a pointer to the caller's record.
    s->extra = nullptr;
    alignas(8) unsigned char bytes[MV_FACTOR_ML_BYTES] = {};
    static_assert(sizeof(ml_settings) <= MV_FACTOR_ML_BYTES);
    std::memcpy(bytes, s, sizeof(ml_settings));
    obj_free(obj_find_plain("facml", 5));
    if (!obj_new_copy_attr("facml", 5, 0, static_cast<int16_t>(p), 3, bytes, MV_FACTOR_ML_BYTES)) return 950;
    *multiple = distinct > 1;
    return 0;
}
