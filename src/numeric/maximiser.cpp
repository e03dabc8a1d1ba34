#include "numeric/maximiser.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"

namespace {

constexpr int MAX_HALVINGS = 50;
constexpr int BACKED_UP_AFTER = 5;

inline double& at(double* A, int32_t stride, int32_t i, int32_t j)
{
    return A[static_cast<size_t>(i) * stride + j];
}

// The parameter test: every |d_i| / (|b_i| + 0.001) within the tolerance.
bool params_converged(int32_t k, const double* d, const double* b, double tolerance)
{
    for (int32_t i = 0; i < k; ++i)
        if (!(std::fabs(d[i]) / (std::fabs(b[i]) + 0.001) <= tolerance)) return false;
    return true;
}

// g' Hinv g.
double scaled_gradient(int32_t k, const double* g, double* Hinv, int32_t stride)
{
    double q = 0.0;
    for (int32_t i = 0; i < k; ++i) {
        double row = 0.0;
        for (int32_t j = 0; j < k; ++j) row += at(Hinv, stride, i, j) * g[j];
        q += g[i] * row;
    }
    return q;
}

double normalise(double f) { return std::isfinite(f) && !mv_is_missing(f) ? f : MV_SYS; }

// One line of the iteration log (and the parameters under trace). Returns the
// break flag when printing reports a Break.
int32_t log_iteration(const ml_settings* s, int32_t n, double f, int halvings, const double* b)
{
    char head[32];
    std::snprintf(head, sizeof head, "Iteration %d:", n);
    {
        out_level_scope text(OUT_TEXT);
        out_text(head);
        int used = static_cast<int>(std::strlen(head));
        out_spaces(used < 14 ? 15 - used : 1);
        out_text(s->crittype);
        out_text(" = ");
    }
    {
        out_level_scope result(OUT_RESULT);
        out_text(fmt_num("%10.0g", mv_is_missing(f) ? MV_SYS : -f));
    }
    out_level_scope text(OUT_TEXT);
    if (halvings > BACKED_UP_AFTER) out_text("  (backed up)");
    int32_t rc = out_newline();
    if (s->trace) {
        for (int32_t i = 0; i < s->nparm; ++i) {
            if (i % 5 == 0) out_spaces(12);
            else out_spaces(2);
            {
                out_level_scope result(OUT_RESULT);
                out_text(fmt_num("%9.0g", b[i]));
            }
            if (i % 5 == 4 || i == s->nparm - 1) rc = out_newline();
        }
        util_poll_events();
    }
    if (rc || break_flag) return break_flag ? break_flag : rc;
    out_flush();
    return 0;
}

}  // namespace

namespace {

// Whether the symmetric k x k matrix admits a Cholesky factor, rows and
// columns with a diagonal of exactly 0 left out (the generalised inverse
// drops them).
bool positive_definite(int32_t k, const double* A, int32_t stride)
{
    std::vector<double> L(static_cast<size_t>(k) * static_cast<size_t>(k), 0.0);
    const auto kk = static_cast<size_t>(k);
    for (int32_t j = 0; j < k; ++j) {
        double d = A[static_cast<size_t>(j) * static_cast<size_t>(stride) + j];
        if (d == 0) continue;
        for (int32_t m = 0; m < j; ++m) d -= L[j * kk + m] * L[j * kk + m];
        if (!(d > 0)) return false;
        const double r = std::sqrt(d);
        L[j * kk + j] = r;
        for (int32_t i = j + 1; i < k; ++i) {
            double v = A[static_cast<size_t>(i) * static_cast<size_t>(stride) + j];
            for (int32_t m = 0; m < j; ++m) v -= L[i * kk + m] * L[j * kk + m];
            L[i * kk + j] = v / r;
        }
    }
    return true;
}

}  // namespace

int32_t num_sweep_inv(int32_t k, double* A, int32_t stride)
{
    std::vector<double> diag;
    try {
        diag.resize(static_cast<size_t>(k));
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    for (int32_t i = 0; i < k; ++i) diag[i] = std::fabs(at(A, stride, i, i));
    for (int32_t p = 0; p < k; ++p) {
        double d = at(A, stride, p, p);
        // A pivot that has lost all but a trace of its size is collinear with
        // the ones already swept: drop it from the inverse.
        if (!(std::fabs(d) > 1e-13 * diag[p]) || diag[p] == 0) {
            for (int32_t i = 0; i < k; ++i) at(A, stride, i, p) = at(A, stride, p, i) = 0.0;
            continue;
        }
        for (int32_t i = 0; i < k; ++i) {
            if (i == p) continue;
            double aip = at(A, stride, i, p);
            if (aip == 0) continue;
            for (int32_t j = 0; j < k; ++j)
                if (j != p) at(A, stride, i, j) -= aip * at(A, stride, p, j) / d;
        }
        for (int32_t i = 0; i < k; ++i) {
            if (i == p) continue;
            at(A, stride, i, p) /= d;
            at(A, stride, p, i) /= d;
        }
        at(A, stride, p, p) = -1.0 / d;
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j < k; ++j) at(A, stride, i, j) = -at(A, stride, i, j);
    return 0;
}

int32_t num_inv_ridge(int32_t k, double* A, int32_t stride, int* ridged)
{
    *ridged = 0;
    if (k <= 0) return 0;
    const size_t kk = static_cast<size_t>(k);
    std::vector<double> saved;
    try {
        saved.resize(kk * kk);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j < k; ++j) saved[i * kk + j] = at(A, stride, i, j);
    for (double lambda = 1;; lambda *= 2) {
        // A Hessian that is not positive definite (a saddle, as at the
        // start of a model whose criterion is not concave) would give a
        // step uphill: it is ridged like a singular one.
        const bool definite = positive_definite(k, A, stride);
        int32_t rc = num_sweep_inv(k, A, stride);
        if (rc) return rc;
        bool dropped = !definite && std::isfinite(lambda);
        for (int32_t i = 0; i < k && !dropped; ++i)
            dropped = at(A, stride, i, i) == 0 && saved[i * kk + i] != 0;
        // Beyond the range of doubles the ridge cannot help; keep the
        // generalised inverse.
        if (!dropped || !std::isfinite(lambda)) return 0;
        *ridged = 1;
        for (int32_t i = 0; i < k; ++i)
            for (int32_t j = 0; j < k; ++j)
                at(A, stride, i, j) = saved[i * kk + j] + (i == j ? std::fabs(saved[i * kk + i]) * lambda : 0.0);
        util_poll_events();
        if (break_flag) return break_flag;
    }
}

int32_t num_maximize(int32_t mode, ml_settings* s, ml_evaluator evaluator, double* b, double* g, double* H)
{
    const int32_t k = s->nparm;
    const int32_t stride = matsize;
    std::vector<double> d, b_old;
    try {
        d.assign(static_cast<size_t>(matsize > k ? matsize : k), 0.0);
        b_old.assign(d.size(), 0.0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    int ridged = 0;
    auto invert = [&]() -> int32_t {
        if (mode == 1) return num_sweep_inv(k, H, stride);
        return num_inv_ridge(k, H, stride, &ridged);
    };
    auto flat = []() -> int32_t {
        out_level_scope err(OUT_ERROR);
        out_text("flat region resulting in a missing ");
        out_text("likelihood");
        out_newline();
        out_flush();
        return 430;
    };
    auto evaluate = [&](double* f) -> int32_t {
        int32_t rc = evaluator(s, b, f, g, H, 1);
        *f = normalise(*f);
        return rc;
    };

    int32_t status = s->iterate < 1 ? 3 : 0;
    double f = 0.0;
    int32_t rc = evaluate(&f);
    if (rc) return rc;
    if (s->log && (rc = log_iteration(s, 0, f, 0, b)) != 0) return rc;
    if ((rc = invert()) != 0) return rc;

    int32_t n = 0;
    if (s->iterate >= 1) {
        for (;;) {
            ++n;
            int halvings = 0;
            const double f_old = f;
            double q = 0.0;
            for (int32_t i = 0; i < k; ++i) {
                double di = 0.0;
                for (int32_t j = 0; j < k; ++j) di += at(H, stride, i, j) * g[j];
                d[i] = di;
                q += g[i] * di;
                b_old[i] = b[i];
                b[i] -= di;
            }
            if (params_converged(k, d.data(), b, s->tolerance) && (s->nrtolerance < 0 || q <= s->nrtolerance)) {
                // A step of nothing from a missing criterion (every
                // contribution missing, no gradient) is no convergence.
                if (mv_is_missing(f)) return flat();
                status = 1;
                break;
            }
            if ((rc = evaluate(&f)) != 0) return rc;
            const double slack = 1e-12 * std::fabs(f_old);
            if (f - f_old > slack) {
                double w = 1.0;
                std::vector<double>& step = d;
                for (;;) {
                    if (++halvings > MAX_HALVINGS) return 430;
                    w /= 2;
                    for (int32_t i = 0; i < k; ++i) b[i] = b_old[i] - w * step[i];
                    if ((rc = evaluate(&f)) != 0) return rc;
                    if (f - f_old <= slack) break;
                    bool small = true;
                    for (int32_t i = 0; i < k && small; ++i)
                        small = std::fabs(w * step[i]) / (std::fabs(b[i]) + 0.001) <= s->tolerance;
                    if (small) break;
                }
                for (int32_t i = 0; i < k; ++i) d[i] = b[i] - b_old[i];
            }
            if (mv_is_missing(f)) return flat();
            int32_t candidate;
            if ((s->zero_ll_converges && f == 0) || (f <= f_old && f_old - f <= std::fabs(f_old) * s->ltolerance))
                candidate = 2;
            else if (n < s->iterate)
                candidate = halvings >= MAX_HALVINGS ? 2 : params_converged(k, d.data(), b, s->tolerance) ? 1 : 0;
            else
                candidate = 3;
            if ((rc = invert()) != 0) return rc;
            if ((candidate == 1 || candidate == 2) && s->nrtolerance >= 0 &&
                scaled_gradient(k, g, H, stride) > s->nrtolerance)
                candidate = 0;
            // A criterion that stays put while the gradient test fails
            // would otherwise go round for ever: the limit still holds.
            if (candidate == 0 && n >= s->iterate) candidate = 3;
            if (s->log && (rc = log_iteration(s, n, f, halvings, b)) != 0) return rc;
            util_poll_tick();
            if (break_flag) return break_flag;
            if (candidate != 0) {
                status = candidate;
                break;
            }
        }
    }

    if (mode == 0 && ridged && status == 3) {
        // A fit the iteration limit stopped still posts a variance: the
        // inverse of the last Hessian itself, not of its ridged form, or
        // where it is singular the generalised inverse, whose dropped rows
        // and columns are zero.
        if ((rc = evaluate(&f)) != 0) return rc;
        if ((rc = num_sweep_inv(k, H, stride)) != 0) return rc;
    } else if (mode == 0 && ridged) {
        // A ridged last Hessian leaves no usable variance, but it does not
        // make a converged fit an unconverged one.
        status = 4;
        for (int32_t i = 0; i < k; ++i) at(H, stride, i, i) = 0.0;
    }
    s->iterations = n;
    s->stop = static_cast<uint8_t>(status);
    s->ll = mv_is_missing(f) ? MV_SYS : -f;
    util_poll_events();
    return break_flag;
}
