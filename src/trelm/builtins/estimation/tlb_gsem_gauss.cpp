// Multivariate Gaussian kernels of the generalized SEM estimator.
//
// Observation i has p outcomes, a mask of those observed and a pattern k;
// pattern k brings W_k, the inverse covariance of its observed outcomes set
// at their rows and columns (zeros elsewhere), and a constant c_k standing
// for ln det Sigma_k plus the normalising term. With r the residuals of the
// observed outcomes and w = W_k r, lnf = -(c_k + r'w)/2. A derivative entry
// is written only when the outcomes it involves are observed; otherwise the
// caller's value stays in its place.
#include "trelm/builtins/estimation/tlb_gsem_gauss.h"

#include "trelm/builtins/estimation/tlb_gsem_args.h"

namespace {

// The checked arguments of one call. The pointers refer to the caller's own storage and own
// nothing. selector stays null unless full is set, and grad and hess stay null unless order
// reaches 1 and 2, so code must test those before using them.
struct gg_args {
    bool full = false;  // __gsem_eval_gaussian(): covariance derivatives too
    int order = 0;
    int32_t N = 0, p = 0;
    // s counts the selected covariance elements and D = p + s is the number of parameters in the
    // full form; without full, s is 0 and D equals p.
    int64_t npat = 0, s = 0, D = 0;
    const double *mask = nullptr, *xb = nullptr, *pat = nullptr, *c = nullptr, *selector = nullptr;
    gsa_reader y;
    tl_matrix* const* W = nullptr;  // npat pointers to p x p real arrays
    double *off = nullptr, *lnf = nullptr, *grad = nullptr, *hess = nullptr;
};

bool gg_fail(int32_t code) { return tl_bi_fail(code); }

// Checks the arguments and fills a, returning false at the first failure. y is checked ahead of
// the mask, although it comes later in the list, because its shape sets the N and p that the
// others must match.
bool gg_check(int32_t nargs, bool full, gg_args* a)
{
    a->full = full;
    tl_matrix* ym;
    double *mask, *xb, npat_v, *pat, *c, *off;
    if (!gsa_order(tl_arg_any(nargs, 1), &a->order) || !gsa_real_matrix(tl_arg_any(nargs, 3), &ym)) return false;
    a->N = ym->u1;
    a->p = ym->u2;
    const int32_t N = a->N, p = a->p;
    if (!gsa_mat(tl_arg_any(nargs, 2), N, p, &mask) || !gsa_mat(tl_arg_any(nargs, 4), N, p, &xb)) return false;
    if (!gsa_scalar(tl_arg_any(nargs, 5), &npat_v)) return false;
    if (!gsa_whole(npat_v)) return gsa_fail_msg(3300, "nmvpat arg has non-integer element value");
    if (!gsa_col(tl_arg_any(nargs, 6), N, &pat) || !gsa_row(tl_arg_any(nargs, 7), -1, &c)) return false;
    // The comparison is made in double, so npat_v is never converted to an integer; the count used
    // afterwards is the length of c.
    if (double(tl_arg(nargs, 7)->u2) != npat_v) return gg_fail(3200);
    a->npat = tl_arg(nargs, 7)->u2;
    void* pv = tl_arg_any(nargs, 8);
    if (!tl_test_matrix(pv)) return false;
    const tl_matrix* P = tl_arg(nargs, 8);
    if (!tl_test_array(P) || !tl_test_rowvector(P) || !tl_test_pointer(P)) return false;
    if (P->u2 != a->npat) return gg_fail(3200);
    a->W = static_cast<tl_matrix* const*>(P->data);
    // Every pattern's matrix is checked here, even one no observation uses, so that gg_run can
    // index W by pattern without testing again.
    for (int64_t k = 0; k < a->npat; ++k) {
        const tl_matrix* Wk = a->W[k];
        if (!Wk) return gg_fail(3010);
        if (!tl_test_matrix(Wk) || !tl_test_array(Wk) || !tl_test_real(Wk)) return false;
        if (Wk->u1 != p || Wk->u2 != p) return gg_fail(3200);
    }
    // The selector takes position 9 only in the full form and shifts the rest by one: off, lnf,
    // grad and hess are arguments 9 to 12 without it and 10 to 13 with it.
    int pos = 9;
    if (full) {
        double* sv;
        const int64_t nv = int64_t(p) * (p + 1) / 2;
        if (!gsa_col(tl_arg_any(nargs, pos++), -1, &sv)) return false;
        if (tl_arg(nargs, pos - 1)->u1 != nv) return gg_fail(3200);
        a->selector = sv;
        // Any value other than 0 selects an element, a missing value included. gg_run must apply
        // the same test when it fills ab, whose size comes from this count.
        for (int64_t t = 0; t < nv; ++t) a->s += sv[t] != 0;
    }
    a->D = p + a->s;
    if (!gsa_mat(tl_arg_any(nargs, pos++), N, p, &off) || !gsa_col(tl_arg_any(nargs, pos++), N, &a->lnf)) return false;
    // The Hessian row is a packed triangle. With p = 2 and three selected elements, the gradient
    // has 5 columns and the Hessian 15; in the means alone they have 2 and 3.
    const int64_t g_cols = full ? a->D : p, h_cols = g_cols * (g_cols + 1) / 2;
    if (a->order >= 1 && !gsa_mat(tl_arg_any(nargs, pos), N, static_cast<int32_t>(g_cols), &a->grad)) return false;
    ++pos;
    if (a->order >= 2) {
        if (h_cols > INT32_MAX) return gg_fail(3200);
        if (!gsa_mat(tl_arg_any(nargs, pos), N, static_cast<int32_t>(h_cols), &a->hess)) return false;
    }
    a->y.set(ym);
    a->mask = mask;
    a->xb = xb;
    a->pat = pat;
    a->c = c;
    a->off = off;
    return true;
}

// The derivatives in the means alone.
void gg_mean_derivs(const gg_args& a, int64_t i, const double* W, const double* w, const double* obs)
{
    const int32_t p = a.p;
    double* g = a.grad + i * p;
    for (int32_t j = 0; j < p; ++j)
        if (obs[j] != 0) g[j] = w[j];
    // Below order 2 hess is null, so the return must come before h is formed.
    if (a.order < 2) return;
    double* h = a.hess + i * (int64_t(p) * (p + 1) / 2);
    // The log density is quadratic in the means, so its Hessian is -W. h advances on skipped pairs
    // too; otherwise later entries would land in the wrong columns.
    for (int32_t j = 0; j < p; ++j)
        for (int32_t m = j; m < p; ++m, ++h)
            if (obs[j] != 0 && obs[m] != 0) *h = -W[j * p + m];
}

// The derivatives in the means and in the selected covariance elements
// (a, b), a <= b, listed in vech order in ab; an off-diagonal element moves
// Sigma_ab and Sigma_ba together.
void gg_full_derivs(const gg_args& a, int64_t i, const double* S, const double* w, const double* obs, const int32_t* ab)
{
    const int32_t p = a.p;
    const int64_t s = a.s, D = a.D;
    auto on = [obs](int32_t j) { return obs[j] != 0; };
    double* g = a.grad + i * D;
    for (int32_t j = 0; j < p; ++j)
        if (on(j)) g[j] = w[j];
    // A variance moves one element of Sigma and gets the factor 0.5; a covariance moves two and
    // gets 1. With S the identity and w = (2, 1), the first variance gives 0.5 * (4 - 1) = 1.5 and
    // the covariance 2 * 1 - 0 = 2.
    for (int64_t t = 0; t < s; ++t) {
        const int32_t x = ab[2 * t], y = ab[2 * t + 1];
        if (x == y) {
            if (on(x)) g[p + t] = 0.5 * (w[x] * w[x] - S[x * p + x]);
        } else if (on(x) && on(y)) {
            g[p + t] = w[x] * w[y] - S[x * p + y];
        }
    }
    if (a.order < 2) return;
    // h walks the packed row once and is never repositioned: for each mean, the remaining means
    // and then all s elements, and after that the covariance pairs. For p = 2 and s = 3 the runs
    // are 5, 4, 3, 2 and 1 long, 15 in all.
    double* h = a.hess + i * (D * (D + 1) / 2);
    for (int32_t j = 0; j < p; ++j) {
        for (int32_t m = j; m < p; ++m, ++h)
            if (on(j) && on(m)) *h = -S[j * p + m];
        for (int64_t t = 0; t < s; ++t, ++h) {
            // These mixed entries are the derivative of w[j], which follows from dW = -W dSigma W.
            // An off-diagonal element contributes one term for each of its two places in Sigma.
            const int32_t x = ab[2 * t], y = ab[2 * t + 1];
            if (x == y) {
                if (on(j) && on(x)) *h = -(S[j * p + x] * w[x]);
            } else if (on(j) && on(x) && on(y)) {
                *h = -(S[j * p + x] * w[y] + S[j * p + y] * w[x]);
            }
        }
    }
    for (int64_t t1 = 0; t1 < s; ++t1) {
        const int32_t a1 = ab[2 * t1], b1 = ab[2 * t1 + 1];
        const bool written = on(a1) && on(b1);
        const double f = a1 == b1 ? 0.5 : 1;
        for (int64_t t2 = t1; t2 < s; ++t2, ++h) {
            // The continue still runs the loop's ++h, which keeps the position right for the pairs
            // that follow.
            if (!written) continue;
            const int32_t a2 = ab[2 * t2], b2 = ab[2 * t2 + 1];
            const bool off2 = a2 != b2;
            // T comes from differentiating the S term of the gradient and U from the product of
            // the two w. For one variance with S = 1 and w = 2, T = 0.5 and U = 2 * 1 * 2 = 4, so
            // the entry is -3.5. The off2 terms add the mirrored place of the second element.
            const double T = f * (S[a1 * p + a2] * S[b1 * p + b2] + (off2 ? S[a1 * p + b2] * S[b1 * p + a2] : 0));
            double U = w[a1] * S[b1 * p + a2] * w[b2] + (off2 ? S[b1 * p + b2] * w[a1] * w[a2] : 0);
            if (a1 != b1) U += S[a1 * p + a2] * w[b1] * w[b2] + (off2 ? w[b1] * S[a1 * p + b2] * w[a2] : 0);
            *h = T - U;
        }
    }
}

// __gsem_Aeval_gaussian() and, with full set, __gsem_eval_gaussian().
void gg_run(int32_t nargs, bool full)
{
    gg_args a;
    if (!gg_check(nargs, full, &a)) return;
    const int32_t p = a.p;
    gsa_work<double> rw(2 * int64_t(p));
    gsa_work<int32_t> ab(2 * a.s);
    if (!rw.ok() || !ab.ok()) return;
    double* r = rw.get();
    double* w = rw.get() + p;
    // n counts vech positions while (x, y) runs over the pairs. For p = 2 the pairs are (0,0),
    // (0,1), (1,1), and a selector of 1, 0, 1 leaves 0, 0, 1, 1 in ab. Testing full keeps the null
    // selector from being read.
    for (int32_t x = 0, t = 0, n = 0; x < p && full; ++x)
        for (int32_t y = x; y < p; ++y, ++n)
            if (a.selector[n] != 0) {
                ab[2 * t] = x;
                ab[2 * t + 1] = y;
                ++t;
            }
    for (int64_t i = 0; i < a.N; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        // Set to missing before anything can fail, so each break below leaves this observation
        // marked. The lnf of later observations is not touched.
        a.lnf[i] = MV_SYS;
        const double kv = a.pat[i];
        // Written so that a missing pattern number fails too. A fraction is cut off: with two
        // patterns, 2.7 passes and selects the second.
        if (!(kv >= 1 && kv < double(a.npat) + 1)) break;
        const int64_t k = static_cast<int64_t>(kv) - 1;
        const double* obs = a.mask + i * p;
        const double* xb = a.xb + i * p;
        double* off = a.off + i * p;
        bool ok = true;
        for (int32_t j = 0; j < p; ++j) {
            // An unobserved outcome gets residual 0, so it adds nothing to the products with W,
            // and its y and xb are not looked at, so they may be missing.
            if (obs[j] == 0) {
                off[j] = 0;
                r[j] = 0;
                continue;
            }
            const double yv = a.y.at(i, j), x = xb[j], o = off[j];
            if (gsa_miss(yv) || gsa_miss(x) || gsa_miss(o)) {
                ok = false;
                break;
            }
            // off is both input and output: it comes in as the offset and leaves as xb plus
            // offset. A second call on the same array without resetting it would add xb twice.
            off[j] = x + o;
            r[j] = yv - off[j];
        }
        if (!ok) break;
        const double* W = static_cast<const double*>(a.W[k]->data);
        double Q = 0;
        // w[d] is 0 for an unobserved outcome, which keeps it out of Q and out of the derivative
        // formulas that use w.
        for (int32_t d = 0; d < p; ++d) {
            double s = 0;
            if (obs[d] != 0)
                for (int32_t j = 0; j < p; ++j) s += W[d * p + j] * r[j];
            w[d] = s;
            Q += s * r[d];
        }
        // For one outcome with W = 1, r = 2 and c = 1.8, Q is 4 and lnf is -0.5 * 5.8 = -2.9.
        a.lnf[i] = -0.5 * (a.c[k] + Q);
        if (a.order < 1 || p < 1) continue;
        if (full) gg_full_derivs(a, i, W, w, obs, ab.get());
        else gg_mean_derivs(a, i, W, w, obs);
    }
    tl_result_empty(nargs);
}

void tlb_gsem_Aeval_gaussian(int32_t nargs)
{
    tl_bi_begin("__gsem_Aeval_gaussian()");
    gg_run(nargs, false);
}

void tlb_gsem_eval_gaussian(int32_t nargs)
{
    tl_bi_begin("__gsem_eval_gaussian()");
    gg_run(nargs, true);
}

}  // namespace

std::span<const tlb_row> tlb_gsem_gauss_rows()
{
    // The table is static, so the returned span stays valid after the call. The argument counts 12
    // and 13 equal the position of hess in gg_check and must change with it.
    static constexpr tlb_row rows[] = {
        {"__gsem_Aeval_gaussian", 2451, tlb_gsem_Aeval_gaussian, 1, 0, 12, 12},
        {"__gsem_eval_gaussian", 2452, tlb_gsem_eval_gaussian, 1, 0, 13, 13},
    };
    return rows;
}
