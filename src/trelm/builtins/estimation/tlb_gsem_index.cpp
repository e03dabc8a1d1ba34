// Index scatters, vech-row kernels and loading-matrix products of the
// generalized SEM estimator. Index matrices hold 1-based positions as reals,
// truncated toward zero; a vech row holds a symmetric matrix's lower
// triangle column by column (gsem_vech_pos).
#include "trelm/builtins/estimation/tlb_gsem_index.h"

#include <cstring>

#include "trelm/builtins/estimation/tlb_gsem_args.h"

namespace {

// The index loops poll ten times as often as the evaluators: their rows are
// short.
constexpr int32_t GI_POLL = 100;

// The 0-based place of a 1-based index value within 1..k (truncated); false
// when it lies outside (a missing value included).
inline bool gi_index(double x, int64_t k, int64_t* out)
{
    if (!(x >= 1 && x < double(k) + 1)) return false;
    *out = static_cast<int64_t>(x) - 1;
    return true;
}

inline bool gi_fail(int32_t code) { return tl_bi_fail(code); }

// The index matrix and its fellow of the same shape: (I, M) of the gather
// and the scatters, checked in argument order with the row vector at vpos.
struct gi_scatter {
    double* I;
    double* M;
    double* v;
    int64_t n, m, k;
};

bool gi_scatter_args(int32_t nargs, int vpos, gi_scatter* s)
{
    if (!gsa_mat(tl_arg_any(nargs, 1), -1, -1, &s->I)) return false;
    const tl_matrix* Im = tl_arg(nargs, 1);
    for (int pos = 2; pos <= 3; ++pos) {
        if (pos == vpos) {
            if (!gsa_row(tl_arg_any(nargs, pos), -1, &s->v)) return false;
            s->k = tl_arg(nargs, pos)->u2;
        } else if (!gsa_mat(tl_arg_any(nargs, pos), Im->u1, Im->u2, &s->M)) {
            return false;
        }
    }
    s->n = Im->u1;
    s->m = Im->u2;
    return true;
}

void tlb_gsem_vec2mat(int32_t nargs)
{
    tl_bi_begin("__gsem_vec2mat()");
    gi_scatter s;
    if (!gi_scatter_args(nargs, 2, &s)) return;
    for (int64_t i = 0; i < s.n; ++i) {
        if (gsa_poll(GI_POLL)) return;
        for (int64_t j = 0; j < s.m; ++j) {
            int64_t p;
            if (!gi_index(s.I[i * s.m + j], s.k, &p)) return (void)gi_fail(3300);
            s.M[i * s.m + j] = s.v[p];
        }
    }
    tl_result_empty(nargs);
}

void tlb_gsem_mat2vec(int32_t nargs)
{
    tl_bi_begin("__gsem_mat2vec()");
    gi_scatter s;
    if (!gi_scatter_args(nargs, 3, &s)) return;
    gsa_work<uint8_t> filled(s.k);
    if (!filled.ok()) return;
    std::memset(filled.get(), 0, static_cast<size_t>(s.k));
    int64_t unfilled = s.k;
    for (int64_t i = 0; i < s.n; ++i) {
        if (gsa_poll(GI_POLL)) return;
        for (int64_t j = 0; j < s.m; ++j) {
            int64_t p;
            if (!gi_index(s.I[i * s.m + j], s.k, &p)) return (void)gi_fail(3300);
            if (filled[p]) continue;  // the first occurrence wins
            s.v[p] = s.M[i * s.m + j];
            filled[p] = 1;
            // Once every entry is filled the remaining indices are not read.
            if (--unfilled == 0) return (void)tl_result_empty(nargs);
        }
    }
    tl_result_empty(nargs);
}

void tlb_gsem_accum_mat2vec(int32_t nargs)
{
    tl_bi_begin("__gsem_accum_mat2vec()");
    gi_scatter s;
    if (!gi_scatter_args(nargs, 3, &s)) return;
    for (int64_t i = 0; i < s.n; ++i) {
        if (gsa_poll(GI_POLL)) return;
        for (int64_t j = 0; j < s.m; ++j) {
            int64_t p;
            if (!gi_index(s.I[i * s.m + j], s.k, &p)) return (void)gi_fail(3300);
            s.v[p] += s.M[i * s.m + j];
        }
    }
    tl_result_empty(nargs);
}

void tlb_gsem_accum_vechmat2mat(int32_t nargs)
{
    tl_bi_begin("__gsem_accum_vechmat2mat()");
    double *I, *V, *A;
    if (!gsa_mat(tl_arg_any(nargs, 1), -1, -1, &I)) return;
    const int64_t n = tl_arg(nargs, 1)->u1, q = tl_arg(nargs, 1)->u2;
    if (!gsa_mat(tl_arg_any(nargs, 2), -1, -1, &V)) return;
    const int64_t vc = tl_arg(nargs, 2)->u2;
    if (tl_arg(nargs, 2)->u1 != n || vc != q * (q + 1) / 2) return (void)gi_fail(3200);
    if (!gsa_mat(tl_arg_any(nargs, 3), -1, -1, &A) || !tl_test_square(tl_arg(nargs, 3))) return;
    const int64_t a = tl_arg(nargs, 3)->u1;
    for (int64_t i = 0; i < n; ++i) {
        if (gsa_poll(GI_POLL)) return;
        const double* Ii = I + i * q;
        const double* Vi = V + i * vc;
        int64_t t = 0;
        for (int64_t j = 0; j < q; ++j) {
            for (int64_t mm = j; mm < q; ++mm, ++t) {
                // The column index is the row index of the pair (j, j),
                // already checked when mm was j.
                int64_t r, c;
                if (!gi_index(Ii[mm], a, &r)) return (void)gi_fail(3300);
                c = static_cast<int64_t>(Ii[j]) - 1;
                A[r * a + c] += Vi[t];
            }
        }
    }
    tl_result_empty(nargs);
}

// Each row of S, read as vech(V), becomes vech(A'VA), column j of the
// result written as soon as it is known. The row is read while it is being
// overwritten, which is exact for the lower-triangular A callers pass: column
// j then reads only elements (k, l) with l >= j, which no earlier column has
// replaced.
void tlb_qform_in_vech_rows(int32_t nargs)
{
    tl_bi_begin("__qform_in_vech_rows()");
    double *S, *A;
    if (!gsa_mat(tl_arg_any(nargs, 1), -1, -1, &S)) return;
    const int64_t r = tl_arg(nargs, 1)->u1, sc = tl_arg(nargs, 1)->u2;
    if (!gsa_mat(tl_arg_any(nargs, 2), -1, -1, &A)) return;
    const int64_t n = tl_arg(nargs, 2)->u1;
    if (tl_arg(nargs, 2)->u2 != n || sc != n * (n + 1) / 2) return (void)gi_fail(3200);
    gsa_work<double> w(n);
    if (!w.ok()) return;
    for (int64_t i = 0; i < r; ++i) {
        if (gsa_poll(GI_POLL)) return;
        double* row = S + i * sc;
        bool missing = false;
        for (int64_t j = 0; j < n && !missing; ++j) {
            for (int64_t k = 0; k < n && !missing; ++k) {
                double s = 0;
                for (int64_t l = 0; l < n; ++l) {
                    const double x = row[gsem_vech_pos(n, k, l)], y = A[l * n + j];
                    if (gsa_miss(x) || gsa_miss(y)) {
                        missing = true;
                        break;
                    }
                    s += x * y;
                }
                w[k] = s;
            }
            if (missing) break;
            for (int64_t l = 0; l <= j; ++l) {
                double s = 0;
                for (int64_t mm = 0; mm < n; ++mm) s += A[mm * n + l] * w[mm];
                row[gsem_vech_pos(n, j, l)] = s;
            }
        }
        // A missing element anywhere makes the whole row missing.
        if (missing)
            for (int64_t t = 0; t < sc; ++t) row[t] = MV_SYS;
    }
    tl_result_empty(nargs);
}

// --- loading-matrix products -----------------------------------------------------

// The covariates, the constant and the selection shared by __gsem_XL() and
// __gsem_dXL(): the augmented row has p + cons elements, and element k takes
// part when sel[k] is not 0 (a missing value counts as not 0).
struct gi_rows {
    gsa_reader X;
    const double* sel = nullptr;
    int64_t p = 0;
    bool cons = false;
};

// A column index argument: a whole number (3250) from 1 to hi (3300).
bool gi_col(double col, int64_t hi)
{
    if (!(gsa_miss(col) || col == std::trunc(col))) return gi_fail(3250);
    if (!(col >= 1 && col <= double(hi))) return gi_fail(3300);
    return true;
}

void tlb_gsem_XL(int32_t nargs)
{
    tl_bi_begin("__gsem_XL()");
    double *R, col, cons, *L;
    tl_matrix* Xm;
    gi_rows g;
    if (!gsa_mat(tl_arg_any(nargs, 1), -1, -1, &R) || !gsa_scalar(tl_arg_any(nargs, 2), &col)) return;
    const int64_t N = tl_arg(nargs, 1)->u1, c = tl_arg(nargs, 1)->u2;
    if (!gsa_real_matrix(tl_arg_any(nargs, 3), &Xm) || !gsa_scalar(tl_arg_any(nargs, 4), &cons)) return;
    double* sel;
    if (!gsa_row(tl_arg_any(nargs, 5), -1, &sel) || !gsa_mat(tl_arg_any(nargs, 6), -1, -1, &L)) return;
    if (!gi_col(col, c)) return;
    const tl_matrix* Lm = tl_arg(nargs, 6);
    g.p = Xm->u2;
    g.cons = cons != 0;
    const int64_t b = g.p + (g.cons ? 1 : 0), f = Lm->u1;
    // Output column j reads rows j..p of L, so L must be at least of the
    // augmented row's order.
    if ((g.p > 0 && Xm->u1 != N) || tl_arg(nargs, 5)->u2 != b || Lm->u2 != f || f < b ||
        !(g.p > 0 || (f == 1 && g.cons)) || int64_t(col) - 1 + f > c)
        return (void)gi_fail(3200);
    g.X.set(Xm);
    g.sel = sel;
    const int64_t c0 = int64_t(col) - 1;
    const bool cons_on = g.cons && sel[g.p] != 0;
    for (int64_t i = 0; i < N; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        double* Ri = R + i * c + c0;
        for (int64_t j = 0; j < f; ++j) {
            double s = 0;
            const double* Lkj = L + j * f + j;
            for (int64_t k = j; k < g.p; ++k, Lkj += f)
                if (sel[k] != 0) s += g.X.at(i, static_cast<int32_t>(k)) * *Lkj;
            if (cons_on) s += j <= g.p ? L[g.p * f + j] : L[j * f + j];
            Ri[j] = s;
        }
    }
    tl_result_empty(nargs);
}

void tlb_gsem_dXL(int32_t nargs)
{
    tl_bi_begin("__gsem_dXL()");
    double *D, cons, *V, col;
    tl_matrix* Xm;
    double* sel;
    if (!gsa_mat(tl_arg_any(nargs, 1), -1, -1, &D) || !gsa_real_matrix(tl_arg_any(nargs, 2), &Xm)) return;
    if (!gsa_scalar(tl_arg_any(nargs, 3), &cons) || !gsa_row(tl_arg_any(nargs, 4), -1, &sel)) return;
    if (!gsa_mat(tl_arg_any(nargs, 5), -1, -1, &V) || !gsa_scalar(tl_arg_any(nargs, 6), &col)) return;
    const int64_t N = tl_arg(nargs, 1)->u1, b = tl_arg(nargs, 1)->u2;
    const int64_t p = Xm->u2, vr = tl_arg(nargs, 5)->u1, e = tl_arg(nargs, 5)->u2;
    const bool cf = cons != 0;
    bool ok = (p == 0 || Xm->u1 == N) && p + (cf ? 1 : 0) == b && tl_arg(nargs, 4)->u2 == b;
    if (p > 0) ok = ok && vr == b * (b + 1) / 2;
    else if (cf) ok = ok && vr == 1;
    if (!ok) return (void)gi_fail(3200);
    if (!gi_col(col, e)) return;
    gsa_reader X;
    X.set(Xm);
    const double* Vc = V + (int64_t(col) - 1);
    const bool cons_on = cf && sel[p] != 0;
    for (int64_t i = 0; i < N; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        double* Di = D + i * b;
        for (int64_t j = 0; j < b; ++j) {
            // dL[k, j] sits in row j b - j (j - 1)/2 + k - j of V: down a
            // column of dL the rows of V follow one another.
            const int64_t top = j * b - j * (j - 1) / 2;
            const double* dL = Vc + top * e;
            double s = 0;
            for (int64_t k = j; k < p; ++k, dL += e)
                if (sel[k] != 0) s += X.at(i, static_cast<int32_t>(k)) * *dL;
            if (cons_on) s += Vc[(top + p - j) * e];
            Di[j] = s;
        }
    }
    tl_result_empty(nargs);
}

void tlb_gsem_xpSy(int32_t nargs)
{
    tl_bi_begin("__gsem_xpSy()");
    double *R, col, *x, *S, *y;
    if (!gsa_mat(tl_arg_any(nargs, 1), -1, -1, &R) || !gsa_scalar(tl_arg_any(nargs, 2), &col)) return;
    if (!gsa_col(tl_arg_any(nargs, 3), -1, &x) || !gsa_mat(tl_arg_any(nargs, 4), -1, -1, &S)) return;
    if (!gsa_col(tl_arg_any(nargs, 5), -1, &y)) return;
    const int64_t N = tl_arg(nargs, 1)->u1, c = tl_arg(nargs, 1)->u2, q = tl_arg(nargs, 3)->u1;
    const tl_matrix* Sm = tl_arg(nargs, 4);
    if (!(col >= 1 && col < double(c) + 1) || tl_arg(nargs, 5)->u1 != q || Sm->u1 != N || Sm->u2 != q * (q + 1) / 2)
        return (void)gi_fail(3200);
    const int64_t c0 = static_cast<int64_t>(col) - 1, sc = Sm->u2;
    for (int64_t i = 0; i < N; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        const double* Si = S + i * sc;
        double v = 0;
        for (int64_t j = 0; j < q; ++j) {
            v += *Si++ * x[j] * y[j];
            for (int64_t k = j + 1; k < q; ++k, ++Si) v += *Si * (x[j] * y[k] + x[k] * y[j]);
        }
        R[i * c + c0] += v;
    }
    tl_result_empty(nargs);
}

}  // namespace

std::span<const tlb_row> tlb_gsem_index_rows()
{
    static constexpr tlb_row rows[] = {
        {"__gsem_vec2mat", 2440, tlb_gsem_vec2mat, 1, 0, 3, 3},
        {"__gsem_mat2vec", 2441, tlb_gsem_mat2vec, 1, 0, 3, 3},
        {"__gsem_accum_mat2vec", 2442, tlb_gsem_accum_mat2vec, 1, 0, 3, 3},
        {"__gsem_accum_vechmat2mat", 2443, tlb_gsem_accum_vechmat2mat, 1, 0, 3, 3},
        {"__qform_in_vech_rows", 2444, tlb_qform_in_vech_rows, 1, 0, 2, 2},
        {"__gsem_XL", 2445, tlb_gsem_XL, 1, 0, 6, 6, TLB_VIEWS_AS_ARRAYS},
        {"__gsem_dXL", 2446, tlb_gsem_dXL, 1, 0, 6, 6},
        {"__gsem_xpSy", 2447, tlb_gsem_xpSy, 1, 0, 5, 5},
    };
    return rows;
}
