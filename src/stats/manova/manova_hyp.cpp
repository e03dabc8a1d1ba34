// Hypothesis and error SSCP matrices of a multivariate linear hypothesis and
// the eigenvalues of inv(E) H. E is factored by Cholesky and H sandwiched
// between the inverse factors, so the eigen problem stays symmetric.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/output.h"
#include "core/results.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "numeric/eigen.h"
#include "numeric/ksum.h"
#include "stats/manova/manova.h"

namespace {

using dvec = std::vector<double>;

using dense = mv_dense;

// The matrix (name, kind) read whole, the estimation kind current
// afterwards; false when it does not exist.
bool load(const char* name, int32_t kind, dense* out)
{
    const bool ok = mv_dense_load(name, kind, out);
    mat_cur_kind = RES_K_EST;
    return ok;
}

dense mul(const dense& A, const dense& B, bool at = false)
{
    // at: A' B.
    const int32_t n = at ? A.c : A.r, inner = at ? A.r : A.c;
    dense C{n, B.c, dvec(static_cast<size_t>(n) * B.c, 0)};
    for (int32_t i = 0; i < n; ++i)
        for (int32_t l = 0; l < inner; ++l) {
            const double x = at ? A.at(l, i) : A.at(i, l);
            if (x == 0) continue;
            for (int32_t j = 0; j < B.c; ++j) C.at(i, j) += x * B.at(l, j);
        }
    return C;
}

dense transpose(const dense& A)
{
    dense T{A.c, A.r, dvec(A.a.size())};
    for (int32_t i = 0; i < A.r; ++i)
        for (int32_t j = 0; j < A.c; ++j) T.at(j, i) = A.at(i, j);
    return T;
}

// A B A'.
dense sandwich(const dense& A, const dense& B) { return mul(mul(A, B), transpose(A)); }

// W is one work array with matsize doubles per row, whatever the order of the matrix held in it,
// so element (1, 0) sits at index matsize. A matrix must pass fits before it is put here.
double& ws(double* W, int32_t i, int32_t j) { return W[static_cast<size_t>(i) * matsize + j]; }

void to_ws(const dense& A, double* W)
{
    for (int32_t i = 0; i < A.r; ++i)
        for (int32_t j = 0; j < A.c; ++j) ws(W, i, j) = A.at(i, j);
}

int32_t rc_506() { return err_rc(506); }

// Lower Cholesky factor in place; a zero diagonal leaves its column alone.
int32_t cholesky(double* W, int32_t n)
{
    // Column i is finished before later columns use it, and only the lower triangle is read. For
    // the lower triangle 4; 2, 3 the first column becomes 2 and 1, then the second pivot is 3 - 1
    // = 2 with root 1.414.
    for (int32_t i = 0; i < n; ++i) {
        const double d0 = ws(W, i, i);
        if (d0 == 0) continue;
        for (int32_t j = i; j < n; ++j) {
            if (ws(W, j, j) == 0) continue;
            stat_ksum s;
            s.add(ws(W, j, i));
            for (int32_t l = 0; l < i; ++l) s.add(-(ws(W, i, l) * ws(W, j, l)));
            const double v = s.total();
            if (j == i) {
                // The pivot must stay above a rounding bound relative to the untouched diagonal
                // d0. A variable that is a linear combination of the earlier ones leaves v near
                // zero and ends in 506; the negated comparison makes a NaN fail too.
                if (!(v > d0 * 1.176836507e-16 * (i + 1))) return rc_506();
                ws(W, i, i) = std::sqrt(v);
            } else {
                ws(W, j, i) = v / ws(W, i, i);
            }
        }
        for (int32_t l = i + 1; l < n; ++l) ws(W, i, l) = 0;
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    return 0;
}

// Inverts the lower factor in place, column by column; the columns to the right of i and their
// diagonals still hold the factor when they are read. Rows (2, 0) and (1, 4) give 0.5, then -(1 /
// 4) * (1 * 0.5) = -0.125, then 0.25. A zero diagonal, which cholesky passes over, ends here in
// 506.
int32_t tri_inverse(double* W, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        if (ws(W, i, i) == 0) return rc_506();
        ws(W, i, i) = 1 / ws(W, i, i);
        for (int32_t j = i + 1; j < n; ++j) {
            double s = ws(W, j, i) * ws(W, i, i);
            for (int32_t l = i + 1; l < j; ++l) s += ws(W, j, l) * ws(W, l, i);
            ws(W, j, i) = -(1 / ws(W, j, j)) * s;
        }
    }
    return 0;
}

// W (holding inv(G), lower) becomes inv(G) S inv(G)'.
void tri_sandwich(double* W, const dense& S, int32_t n)
{
    // The result grows in the upper triangle, since the lower one still holds inv(G) for the rows
    // to come. The diagonal belongs to both, so its new values wait in diag until the last row is
    // done; then the upper half is mirrored down.
    dvec v(static_cast<size_t>(n)), diag(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            double s = 0;
            for (int32_t l = 0; l <= i; ++l) s += ws(W, i, l) * S.at(l, j);
            v[static_cast<size_t>(j)] = s;
        }
        for (int32_t k = 0; k <= i; ++k) {
            double w = 0;
            for (int32_t l = 0; l <= k; ++l) w += v[static_cast<size_t>(l)] * ws(W, k, l);
            if (k == i) diag[static_cast<size_t>(i)] = w;
            else ws(W, k, i) = w;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        ws(W, i, i) = diag[static_cast<size_t>(i)];
        for (int32_t j = 0; j < i; ++j) ws(W, i, j) = ws(W, j, i);
    }
}

// Posts the symmetric S under (name, kind), named by the dependent
// variables when it is of their order.
int32_t post(const char* name, int32_t kind, const dense& S, const std::vector<std::string>& depnames)
{
    mat_cur_kind = kind;
    mat_drop_kind(name, kind);
    const int32_t n = S.r;
    int32_t rc = 0;
    if (!mat_store_block(name, MAT_SYMMETRIC, S.a.data(), S.c, 0, n - 1, 0, n - 1)) rc = 950;
    for (int col = 0; rc == 0 && col < 2; ++col) {
        if (static_cast<int32_t>(depnames.size()) != n) {
            rc = ms_default_stripe(name, kind, col, col ? "c" : "r");
            continue;
        }
        ms_stripe* s = ms_reset(name, kind, col, n);
        if (!s) {
            rc = 950;
            break;
        }
        for (const std::string& d : depnames)
            if (ms_append(s, nullptr, 0, nullptr, d.c_str()) != 0) rc = 950;
        if (rc == 0 && ms_finish(s)) rc = 950;
    }
    mat_cur_kind = RES_K_EST;
    return rc;
}

// inv(L V L') by the sweep into W; q counts the pivots kept.
int32_t constraint_inverse(const dense& L, const dense& V, double* W, int32_t* q, bool report, dense* Zinv)
{
    const dense Z = sandwich(L, V);
    to_ws(Z, W);
    if (int32_t rc = mat_sweep_inv(W, 0, L.r - 1, -1)) return rc;
    *q = 0;
    // A row of L that depends on the others leaves a zero pivot on the swept diagonal. It is not
    // counted in q and, with report on, is named by its one-based number.
    for (int32_t i = 0; i < L.r; ++i) {
        if (ws(W, i, i) != 0) {
            ++*q;
        } else if (report) {
            char line[48];
            std::snprintf(line, sizeof line, " Constraint %d dropped\n", i + 1);
            out_level_scope lv(OUT_TEXT);
            out_text(line);
        }
    }
    *Zinv = dense{L.r, L.r, dvec(static_cast<size_t>(L.r) * L.r)};
    for (int32_t i = 0; i < L.r; ++i)
        for (int32_t j = 0; j < L.r; ++j) Zinv->at(i, j) = ws(W, i, j);
    return 0;
}

// The SSCP (L B)' inv(L V L') (L B) of the constraints L, transformed by Y
// when given; *q counts L's independent rows (H is left empty when none).
int32_t constraint_sscp(const dense& L, const dense& B, const dense& V, const dense* Y, double* W, bool report,
                        int32_t* q, dense* H)
{
    dense Zinv;
    if (int32_t rc = constraint_inverse(L, V, W, q, report, &Zinv)) return rc;
    if (*q == 0) return 0;
    // RB has one row per constraint and one column per dependent variable. Applying Y to the
    // finished product equals testing L B Y', so H then comes out of order Y.r.
    const dense RB = mul(L, B);
    *H = mul(RB, mul(Zinv, RB), true);
    if (Y) *H = sandwich(*Y, *H);
    return 0;
}

// Stops at the first value not above tol, so the count is right only for eigenvalues sorted from
// the largest down: 3, 0.5, 1e-14 with tol 1e-10 gives 2.
int32_t leading_above(const double* eig, int32_t n, double tol)
{
    int32_t k = 0;
    while (k < n && eig[k] > tol) ++k;
    return k;
}

// prank from E + H, then the eigenvalues of inv(E) H into eig.
int32_t eigen_step(const dense& E, const dense& H, double* W, double* eig, int32_t* prank, int32_t* kpos,
                   int32_t fail_code)
{
    const int32_t n = E.r;
    // W and eig serve two eigen problems in turn. The first, on E + H, leaves only prank behind;
    // what eig holds on a successful return belongs to inv(E) H.
    dense S = E;
    for (size_t i = 0; i < S.a.size(); ++i) S.a[i] += H.a[i];
    to_ws(S, W);
    if (num_symeigen(n, W, eig) != 0) return break_flag ? break_flag : 9329;
    *prank = leading_above(eig, n, 1e-10);
    to_ws(E, W);
    if (int32_t rc = cholesky(W, n)) return rc;
    if (int32_t rc = tri_inverse(W, n)) return rc;
    // With E = G G', the symmetric inv(G) H inv(G)' has the same eigenvalues as inv(E) H. For one
    // variable with E = 4 and H = 12, G is 2 and the value is 0.5 * 12 * 0.5 = 3, which is 12 / 4.
    tri_sandwich(W, H, n);
    if (num_symeigen(n, W, eig) != 0) return break_flag ? break_flag : fail_code;
    if (eig[0] > 1e13) return rc_506();
    *kpos = leading_above(eig, n, 1e-10);
    return 0;
}

bool fits(const dense& A) { return A.r <= matsize && A.c <= matsize; }

}  // namespace

bool mv_dense_load(const char* name, int32_t kind, mv_dense* out)
{
    const int32_t old = mat_cur_kind;
    mat_cur_kind = kind;
    mat_handle h;
    mat_lookup(name, &h);
    mat_cur_kind = old;
    if (!h.object) return false;
    out->r = h.rows;
    out->c = h.cols;
    out->a.assign(static_cast<size_t>(h.rows) * h.cols, 0);
    for (int32_t i = 0; i < h.rows; ++i)
        for (int32_t j = 0; j < h.cols; ++j) out->at(i, j) = mat_get(&h, i, j);
    return true;
}

int32_t mv_hyp_test(const std::vector<std::string>& depnames, const mv_hyp_names& nm, double* eig, double* W,
                    int32_t* q, int32_t* ne, int32_t* prank, const char* result, int32_t kind, bool test,
                    bool report)
{
    *q = *ne = *prank = 0;
    dense Y, L, B, E, V;
    const bool ytr = load("ytransform", RES_K_EST, &Y) && Y.r > 0 && Y.c > 0;
    // A constraint matrix that does not exist or has no rows is not an error: the counts stay zero
    // and the return is 0 unless Break is pending.
    if (!load(nm.L, RES_K_EST, &L) || L.r == 0) return break_flag;
    load("B", RES_K_E_MATRIX, &B);
    load("E", RES_K_E_MATRIX, &E);
    // L needs a column for each row of B, E must be square in the dependent variables, and Y needs
    // a column for each of them. mul compares no shapes itself, so a mismatch would index outside
    // the arrays.
    if (E.r != B.c || L.c != B.r || E.r != E.c || (ytr && Y.c != E.r)) return 9322;
    if (!load("xpxinv", RES_K_E_MATRIX, &V) || V.r != B.r || V.c != B.r) return 9322;
    // Every matrix that passes through the work array must fit into it.
    if (!fits(L) || !fits(E) || (ytr && !fits(Y))) return err_rc(908);

    dense H;
    int32_t qq = 0;
    if (int32_t rc = constraint_sscp(L, B, V, ytr ? &Y : nullptr, W, report, &qq, &H)) return rc;
    if (qq == 0) return break_flag;
    if (int32_t rc = post(result, kind, H, depnames)) return rc;
    if (!test) {
        *q = qq;
        return break_flag;
    }
    if (ytr) E = sandwich(Y, E);
    // kpos is cut to qq below because H has rank at most qq: with one constraint, a second
    // eigenvalue above 1e-10 can only be rounding, and ne is 1.
    int32_t kpos = 0;
    if (int32_t rc = eigen_step(E, H, W, eig, prank, &kpos, 9323)) return rc;
    *ne = std::min(kpos, qq);
    *q = qq;
    util_poll_events();
    return break_flag;
}

int32_t mv_hyp_test_errterm(const std::vector<std::string>& depnames, const mv_hyp_names& nm, double* eig, double* W,
                            int32_t* q, int32_t* nu, int32_t* ne, int32_t* prank, const char* result,
                            const char* errname, int32_t kind)
{
    *q = *nu = *ne = *prank = 0;
    dense Y, L, L2, B, V;
    const bool ytr = load("ytransform", RES_K_EST, &Y) && Y.r > 0 && Y.c > 0;
    const bool have_l2 = load(nm.L2, RES_K_EST, &L2);
    load("xpxinv", RES_K_E_MATRIX, &V);
    load("B", RES_K_E_MATRIX, &B);
    if (!load(nm.L, RES_K_EST, &L) || L.r == 0) return break_flag;
    const int32_t p = B.c;
    if (ytr && Y.c != p) return 9330;
    // The error matrix built from L2 has rank at most L2.r, so with three dependent variables and
    // two rows it would be singular and could not be factored.
    if (L2.r < (ytr ? Y.r : p)) return rc_506();
    if (!have_l2 || L2.c != B.r || L2.c != L.c) return 9320;
    if (V.r != B.r || V.c != B.r) return 9320;
    if (!fits(L) || !fits(L2) || p > matsize || (ytr && !fits(Y))) return err_rc(908);

    dense E2;
    int32_t v = 0;
    if (int32_t rc = constraint_sscp(L2, B, V, ytr ? &Y : nullptr, W, false, &v, &E2)) return rc;
    if (v == 0) return 506;
    // The error matrix is posted before the hypothesis is computed, so it remains under errname
    // even when L turns out to have no independent row.
    if (errname)
        if (int32_t rc = post(errname, kind, E2, depnames)) return rc;

    dense H;
    int32_t qq = 0;
    if (int32_t rc = constraint_sscp(L, B, V, ytr ? &Y : nullptr, W, false, &qq, &H)) return rc;
    if (qq == 0) return break_flag;
    if (int32_t rc = post(result, kind, H, depnames)) return rc;
    int32_t kpos = 0;
    if (int32_t rc = eigen_step(E2, H, W, eig, prank, &kpos, 9324)) return rc;
    *ne = std::min(kpos, qq);
    *q = qq;
    *nu = v;
    util_poll_events();
    return break_flag;
}
