// The two derivative loops of the instrumental-variables probit: per
// observation, derivatives with respect to the n(n+1)/2 distinct elements
// of a symmetric n x n covariance, pairs (a, b), a <= b, ordered by a then
// b. D is overwritten row by row; missing values enter the arithmetic as
// numbers.
#include "trelm/builtins/estimation/tlb_mopt.h"

namespace {

// Views are refused along with other types, because both loops step through the data with raw
// pointers and fixed row strides.
bool ivp_args(int32_t m)
{
    for (int32_t i = 1; i <= m; ++i)
        if (!mo_real_array(tl_arg_any(m, i))) return false;
    return true;
}

}  // namespace

void tlb___ivfprobit_DlnrDV_loop(int32_t m)
{
    tl_bi_begin("__ivfprobit_DlnrDV_loop()");
    if (!ivp_args(m)) return;
    tl_matrix* D = tl_arg(m, 1);
    const tl_matrix *R = tl_arg(m, 2), *S = tl_arg(m, 3);
    // The width of R sets n, and n sets the width that D must already have: n = 3 needs 6 columns.
    // D is not resized, and its row count decides how many rows of R are read.
    const int64_t n = R->u2, mm = n * (n + 1) / 2, N = D->u1;
    if (D->u2 != mm || S->u1 != 1 || S->u2 != mm || R->u1 < N) return void(mo_fail(3200));
    double* d = static_cast<double*>(D->data);
    const double* r = static_cast<const double*>(R->data);
    const double* s = static_cast<const double*>(S->data);
    for (int64_t i = 0; i < N; ++i) {
        if (mo_break(1)) return;
        const double* ri = r + i * n;
        double* di = d + i * mm;
        int64_t t = 0;
        // t advances with each pair and so walks the columns of D. For n = 2 and a row of R
        // holding 2 and 3, the products are 2, 6 and 4.5, from which s is subtracted.
        for (int64_t a = 0; a < n; ++a)
            for (int64_t b = a; b < n; ++b, ++t)
                di[t] = (a < b ? ri[a] * ri[b] : ri[a] * ri[a] / 2) - s[t];
    }
    // With no rows the loop never polls for a break, so it is done once here.
    if (N == 0 && mo_break(0)) return;
    tl_result_empty(m);
}

void tlb___ivfprobit_DxbDV_loop(int32_t m)
{
    tl_bi_begin("__ivfprobit_DxbDV_loop()");
    if (!ivp_args(m)) return;
    tl_matrix* D = tl_arg(m, 1);
    const tl_matrix *Q = tl_arg(m, 2), *G = tl_arg(m, 3), *dm = tl_arg(m, 4), *F = tl_arg(m, 5), *E = tl_arg(m, 6);
    // Here D gives both N and the number of pairs, and the width of Q must agree with that number.
    const int64_t N = D->u1, mm = D->u2, n = Q->u2;
    if (Q->u1 != 1 || n * (n + 1) / 2 != mm) return void(mo_fail(3200));
    if (G->u1 != N || G->u2 != n) return void(mo_fail(3200));
    if (!tl_test_scalar(dm)) return;
    if (F->u1 != N || F->u2 != 1 || E->u1 != 1 || E->u2 != mm) return void(mo_fail(3200));
    double* d = static_cast<double*>(D->data);
    const double* q = static_cast<const double*>(Q->data);
    const double* g = static_cast<const double*>(G->data);
    const double dd = static_cast<const double*>(dm->data)[0];
    const double* f = static_cast<const double*>(F->data);
    const double* e = static_cast<const double*>(E->data);
    for (int64_t i = 0; i < N; ++i) {
        if (mo_break(1)) return;
        const double* gi = g + i * n;
        double* di = d + i * mm;
        int64_t t = 0;
        // An off-diagonal element stands for two equal entries of the covariance, so it takes both
        // cross products. With q = (1, 2), g = (3, 4), dd = 2, f = 0.5 and all e equal to 1, the
        // row is -1, -4.5, -3.5.
        for (int64_t a = 0; a < n; ++a)
            for (int64_t b = a; b < n; ++b, ++t)
                di[t] = a < b ? -((q[a] * gi[b] + q[b] * gi[a]) / dd - f[i] * e[t])
                              : -(q[a] * gi[a] / dd - f[i] * e[t]);
    }
    // As in the other loop, an empty D still gets one poll, and a break returns without setting a
    // result.
    if (N == 0 && mo_break(0)) return;
    tl_result_empty(m);
}
