// The sub-block kernels of the diagonal-vech family: each operand block is
// named by its matrix, the 1-based row and column of its top-left corner
// and its size. All of them check every argument's type, then every block
// against its matrix (3301) and the shapes fixed by the size (3200), before
// the first write; only _dvech_iphp() refuses late, from inside its
// routine, and still completes its stack exchange.
#include <cstdint>

#include "trelm/builtins/estimation/tlb_bk_call.h"
#include "trelm/builtins/estimation/tlb_diagvech.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"

// The first rectangle is given by inclusive corners and fixes the size of all three, so an n x n
// block starting at column k*n ends at column (k+1)*n - 1. With n = 2 and k = 1 that is columns 2
// to 3, and dr = dc = 1.
int tlb_hadamard_acc(const tl_matrix* A, int64_t r1, int64_t c1, int64_t r2, int64_t c2, const tl_matrix* B,
                     int64_t rB, int64_t cB, tl_matrix* G, int64_t rG, int64_t cG)
{
    // This comes before the bounds test, so an empty rectangle gives 0 even when its corners lie
    // outside the matrices. The no-gaps likelihood passes r2 = n - 1, which is -1 for n = 0, and
    // ends here.
    if (r2 < r1 || c2 < c1) return 0;
    const int64_t dr = r2 - r1, dc = c2 - c1;
    // Testing only the low corner against 0 and the high corner against the shape is enough,
    // because dr and dc are not negative by now.
    const auto inside = [](const tl_matrix* X, int64_t r, int64_t c, int64_t lr, int64_t lc) {
        return r >= 0 && c >= 0 && lr < X->u1 && lc < X->u2;
    };
    // All three rectangles are tested before the loop, so a refusal leaves G as it was.
    if (!inside(A, r1, c1, r2, c2) || !inside(B, rB, cB, rB + dr, cB + dc) || !inside(G, rG, cG, rG + dr, cG + dc))
        return 3200;
    const double* a = static_cast<const double*>(A->data);
    const double* b = static_cast<const double*>(B->data);
    double* g = tlk_d(G);
    const int64_t wa = A->u2, wb = B->u2, wg = G->u2;
    // G is updated in place, row by row. If it shares storage with A or B, later products read
    // elements that have already been changed.
    for (int64_t i = 0; i <= dr; ++i)
        for (int64_t j = 0; j <= dc; ++j)
            g[(rG + i) * wg + cG + j] += a[(r1 + i) * wa + c1 + j] * b[(rB + i) * wb + cB + j];
    return 0;
}

// _dvech_gapsfast_tdist_u() calls this inside its observation loop. It has already fixed the
// shapes and held each lag within the blocks of its history. Lag 3 with n = 2 gives cB = 4, the
// third block. For n = 0 nothing is touched.
void tlb_hadamard_acc_sq(const tl_matrix* A, int64_t rA, int64_t cA, const tl_matrix* B, int64_t rB, int64_t cB,
                         int64_t n, tl_matrix* G, int64_t rG, int64_t cG)
{
    // The pointers move to the block corners, but the loop still steps rows by the full width of
    // each matrix, not by n.
    const double* a = static_cast<const double*>(A->data) + rA * A->u2 + cA;
    const double* b = static_cast<const double*>(B->data) + rB * B->u2 + cB;
    double* g = tlk_d(G) + rG * G->u2 + cG;
    const int64_t wa = A->u2, wb = B->u2, wg = G->u2;
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) g[i * wg + j] += a[i * wa + j] * b[i * wb + j];
}

namespace {

// Whether the nr x nc block at the 1-based corner (r, c) lies inside X.
bool bk_inside(const tl_matrix* X, int64_t r, int64_t c, int64_t nr, int64_t nc)
{
    // r - 1 + nr is the 1-based last row. In a matrix of 4 rows, a 2-row block fits at row 3 (2 +
    // 2 = 4) but not at row 4 (3 + 2 = 5). A block of size 0 may start one past the end, and a
    // negative size is refused, so callers need no sign test of their own unless they square n
    // first.
    return r >= 1 && c >= 1 && nr >= 0 && nc >= 0 && r - 1 + nr <= X->u1 && c - 1 + nc <= X->u2;
}

bool bk_fail(int32_t code) { return tl_bi_fail(code); }

// Element q (0-based) of vec of the n x n block of X at the 0-based corner.
inline double bk_vec(const double* x, int64_t w, int64_t r0, int64_t c0, int64_t n, int64_t q)
{
    // vec runs down the columns while storage runs along the rows, hence the remainder for the row
    // and the quotient for the column. With n = 3, q = 5 is row 2, column 1 of the block. Callers
    // loop q below n * n, so n = 0 never reaches the division.
    return x[(r0 + q % n) * w + c0 + q / n];
}

// This takes the inclusive 1-based corners of the first block and leaves bounds and size to
// tlb_hadamard_acc(), so a block outside its matrix gives 3200 here and not 3301.
void bi_iphp(int32_t m)
{
    tl_bi_begin("_dvech_iphp()");
    const bk_call a{m, "MSSSSMSSMSS"};
    if (!a.check({1, 6, 9, 11, 10, 8, 7, 5, 4, 3, 2})) return;
    const int64_t r1 = a.idx(2), c1 = a.idx(3), r2 = a.idx(4), c2 = a.idx(5);
    const int64_t rB = a.idx(7), cB = a.idx(8), rG = a.idx(10), cG = a.idx(11);
    // The code starts as a refusal, so a start corner below 1 keeps 3200 without the routine being
    // called. r2 and c2 need no such test: a value below the start corner means an empty block,
    // which succeeds and changes nothing.
    int code = 3200;
    if (r1 >= 1 && c1 >= 1 && rB >= 1 && cB >= 1 && rG >= 1 && cG >= 1)
        code = tlb_hadamard_acc(a.at(1), r1 - 1, c1 - 1, r2 - 1, c2 - 1, a.at(6), rB - 1, cB - 1, a.at(9), rG - 1,
                                cG - 1);
    // The result is put in place first and the code is set afterwards, which is how the stack
    // exchange completes even on a refusal. If tl_result_empty() reports false, tl_errcode is not
    // overwritten here.
    if (tl_result_empty(m) && code) tl_errcode = code;
}

// This adds the elementwise product of two n x n blocks to a block of G, with the size given once
// instead of by a second corner.
void bi_iphpk(int32_t m)
{
    tl_bi_begin("_dvech_iphpk()");
    const bk_call a{m, "MSSMSSSMSS"};
    if (!a.check_all()) return;
    const int64_t rA = a.idx(2), cA = a.idx(3), rB = a.idx(5), cB = a.idx(6), n = a.idx(7);
    const int64_t rG = a.idx(9), cG = a.idx(10);
    if (!bk_inside(a.at(1), rA, cA, n, n) || !bk_inside(a.at(4), rB, cB, n, n) || !bk_inside(a.at(8), rG, cG, n, n))
        return void(bk_fail(3301));
    const double* A = a.d(1);
    const double* B = a.d(4);
    double* G = a.d(8);
    const int64_t wa = a.at(1)->u2, wb = a.at(4)->u2, wg = a.at(8)->u2;
    const auto upd = [&](int64_t i, int64_t j) {
        G[(rG - 1 + i) * wg + cG - 1 + j] += A[(rA - 1 + i) * wa + cA - 1 + j] * B[(rB - 1 + i) * wb + cB - 1 + j];
    };
    // Elements are visited in mirrored pairs and then on the diagonal: for n = 2 the order is
    // (0,0), (1,0), (0,1), (1,1). Each is updated exactly once, so the order matters only if G
    // shares storage with A or B.
    for (int64_t i = 0; i < n; ++i) {
        for (int64_t j = 0; j < i; ++j) {
            upd(i, j);
            upd(j, i);
        }
        upd(i, i);
    }
    tl_result_empty(m);
}

// This forms the symmetric n x n block u'w + w'u, where u and w are two stretches of the same row
// r of X. The block is overwritten, not accumulated.
void bi_svop(int32_t m)
{
    tl_bi_begin("_dvech_svop()");
    const bk_call a{m, "MSSSSMSS"};
    if (!a.check_all()) return;
    const tl_matrix* X = a.at(1);
    const int64_t r = a.idx(2), c1 = a.idx(3), c2 = a.idx(4), n = a.idx(5), r0 = a.idx(7), c0 = a.idx(8);
    if (!bk_inside(X, r, c1, 1, n) || !bk_inside(X, r, c2, 1, n) || !bk_inside(a.at(6), r0, c0, n, n))
        return void(bk_fail(3301));
    // u and w point into X itself, so the target block must not cover those elements if they are
    // to keep their values during the loop.
    const double* u = a.d(1) + (r - 1) * X->u2 + c1 - 1;
    const double* w = a.d(1) + (r - 1) * X->u2 + c2 - 1;
    double* M = a.d(6) + (r0 - 1) * a.at(6)->u2 + c0 - 1;
    const int64_t wm = a.at(6)->u2;
    // Each off-diagonal value is computed once and stored on both sides, which keeps the block
    // exactly symmetric. With u = (1, 2) and w = (3, 4), the off-diagonal is 1*4 + 3*2 = 10 and
    // the diagonal is 6 and 16.
    for (int64_t i = 0; i < n; ++i) {
        for (int64_t j = 0; j < i; ++j) M[i * wm + j] = M[j * wm + i] = u[j] * w[i] + w[j] * u[i];
        M[i * wm + i] = (u[i] * 2) * w[i];
    }
    tl_result_empty(m);
}

// This computes the scalar vec(X)' W vec(Y) for two n x n blocks and stores it in argument 9.
void bi_vqprod(int32_t m)
{
    tl_bi_begin("_dvech_vqprod()");
    const bk_call a{m, "MSSMMSSSS"};
    if (!a.check_all()) return;
    const tl_matrix* X = a.at(1);
    const tl_matrix* W = a.at(4);
    const tl_matrix* Y = a.at(5);
    const int64_t r1 = a.idx(2), c1 = a.idx(3), r2 = a.idx(6), c2 = a.idx(7), n = a.idx(8);
    if (!bk_inside(X, r1, c1, n, n) || !bk_inside(Y, r2, c2, n, n)) return void(bk_fail(3301));
    const int64_t nn = n * n;
    // The size must match exactly because the rows of W are stepped by nn below, not by its own
    // width.
    if (W->u1 != nn || W->u2 != nn) return void(bk_fail(3200));
    const double* x = a.d(1);
    const double* w = a.d(4);
    const double* y = a.d(5);
    double out = 0;
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) {
            // i is the column and j the row, so i * n + j is the position of this element in vec X
            // and picks the matching row of W. The k, l loops walk vec Y in the same way.
            const double xv = x[(r1 - 1 + j) * X->u2 + c1 - 1 + i];
            // A zero weight skips the whole row of W, so a NaN or infinity in that row does not
            // reach the result.
            if (xv == 0) continue;
            const double* wr = w + (i * n + j) * nn;
            double h = 0;
            for (int64_t k = 0; k < n; ++k)
                for (int64_t l = 0; l < n; ++l) h += wr[k * n + l] * y[(r2 - 1 + l) * Y->u2 + c2 - 1 + k];
            out += xv * h;
        }
    a.d(9)[0] = out;
    tl_result_empty(m);
}

// This is the row-vector form of the product above: x W y', with x and y stretches of n elements
// from one row of X and one row of Y.
void bi_qprod(int32_t m)
{
    tl_bi_begin("_dvech_qprod()");
    const bk_call a{m, "MSSMMSSSS"};
    if (!a.check_all()) return;
    const tl_matrix* X = a.at(1);
    const tl_matrix* W = a.at(4);
    const tl_matrix* Y = a.at(5);
    const int64_t r1 = a.idx(2), c1 = a.idx(3), r2 = a.idx(6), c2 = a.idx(7), n = a.idx(8);
    if (!bk_inside(X, r1, c1, 1, n) || !bk_inside(Y, r2, c2, 1, n)) return void(bk_fail(3301));
    // W may be larger than n x n. Only its leading block is used, and its rows are stepped by
    // W->u2.
    if (W->u1 < n || W->u2 < n) return void(bk_fail(3200));
    const double* x = a.d(1) + (r1 - 1) * X->u2 + c1 - 1;
    const double* y = a.d(5) + (r2 - 1) * Y->u2 + c2 - 1;
    const double* w = a.d(4);
    double out = 0;
    for (int64_t i = 0; i < n; ++i) {
        if (x[i] == 0) continue;
        double s = 0;
        for (int64_t j = 0; j < n; ++j) s += w[i * W->u2 + j] * y[j];
        out += x[i] * s;
    }
    a.d(9)[0] = out;
    tl_result_empty(m);
}

// Row erow of E gains or loses (vec(A)' B) diag(vec D), where A and D are n x n blocks and B
// supplies its leading nn x nn part.
void bi_vabdvc(int32_t m)
{
    tl_bi_begin("_dvech_vabdvc()");
    const bk_call a{m, "MSSMMSSSSSM"};
    if (!a.check_all()) return;
    const tl_matrix* A = a.at(1);
    const tl_matrix* B = a.at(4);
    const tl_matrix* D = a.at(5);
    const tl_matrix* E = a.at(11);
    const int64_t rA = a.idx(2), cA = a.idx(3), rD = a.idx(6), cD = a.idx(7), n = a.idx(8), erow = a.idx(9);
    const bool add = a.idx(10) != 0;
    const int64_t nn = n * n;
    // The sign of n is tested by itself because squaring hides it: n = -2 would give nn = 4 and
    // could match the width of E.
    if (n < 0 || erow < 1 || erow > E->u1 || E->u2 != nn) return void(bk_fail(3301));
    if (!bk_inside(A, rA, cA, n, n) || !bk_inside(D, rD, cD, n, n)) return void(bk_fail(3301));
    if (B->u1 < nn || B->u2 < nn) return void(bk_fail(3200));
    const double* av = a.d(1);
    const double* bv = a.d(4);
    const double* dv = a.d(5);
    double* e = a.d(11) + (erow - 1) * E->u2;
    for (int64_t q = 0; q < nn; ++q) {
        const double delta = bk_vec(dv, D->u2, rD - 1, cD - 1, n, q);
        // A zero factor leaves e[q] untouched and saves the sum down column q of B.
        if (delta == 0) continue;
        double h = 0;
        // k * n + mm is the vec position of row mm, column k of A, so h is vec(A) times column q
        // of B.
        for (int64_t k = 0; k < n; ++k)
            for (int64_t mm = 0; mm < n; ++mm) h += av[(rA - 1 + mm) * A->u2 + cA - 1 + k] * bv[(k * n + mm) * B->u2 + q];
        e[q] = add ? e[q] + delta * h : e[q] - delta * h;
    }
    tl_result_empty(m);
}

// This adds the row vector v times an n x n block of X to the first n elements of row orow of Out.
// With v = (1, 2) and block rows (3, 4) and (5, 6), it adds 13 and 16.
void bi_vbx(int32_t m)
{
    tl_bi_begin("_dvech_vbx()");
    const bk_call a{m, "VMSSSSM"};
    if (!a.check_all()) return;
    const tl_matrix* X = a.at(2);
    const tl_matrix* Out = a.at(7);
    const int64_t r0 = a.idx(3), c0 = a.idx(4), n = a.idx(5), orow = a.idx(6);
    // n must equal the element count of v, since the inner loop reads v up to n. Out may be wider
    // than n, and its further columns keep their values.
    if (n != tlk_count(a.at(1)) || !bk_inside(X, r0, c0, n, n)) return void(bk_fail(3301));
    if (orow < 1 || orow > Out->u1 || Out->u2 < n) return void(bk_fail(3301));
    const double* v = a.d(1);
    const double* x = a.d(2);
    double* o = a.d(7) + (orow - 1) * Out->u2;
    for (int64_t i = 0; i < n; ++i) {
        double s = 0;
        for (int64_t j = 0; j < n; ++j) s += v[j] * x[(r0 - 1 + j) * X->u2 + c0 - 1 + i];
        o[i] = s + o[i];
    }
    tl_result_empty(m);
}

// Row orow of Out gains or loses the elementwise product of row vrow of V and vec of an X block. A
// nonzero first argument selects adding.
void bi_vidvbx(int32_t m)
{
    tl_bi_begin("_dvech_vidvbx()");
    const bk_call a{m, "SMSMSSSMS"};
    if (!a.check({1, 2, 3, 4, 5, 6, 7, 9, 8})) return;
    const tl_matrix* V = a.at(2);
    const tl_matrix* X = a.at(4);
    const tl_matrix* Out = a.at(8);
    const bool add = a.idx(1) != 0;
    const int64_t vrow = a.idx(3), r0 = a.idx(5), c0 = a.idx(6), n = a.idx(7), orow = a.idx(9);
    const int64_t nn = n * n;
    if (n < 0 || vrow < 1 || vrow > V->u1 || V->u2 != nn || !bk_inside(X, r0, c0, n, n)) return void(bk_fail(3301));
    if (orow < 1 || orow > Out->u1 || Out->u2 != nn) return void(bk_fail(3301));
    const double* v = a.d(2) + (vrow - 1) * V->u2;
    const double* x = a.d(4);
    double* o = a.d(8) + (orow - 1) * Out->u2;
    // Both rows are in vec order: with n = 2, q = 1 pairs v[1] with row 1, column 0 of the block.
    for (int64_t q = 0; q < nn; ++q) {
        const double t = v[q] * bk_vec(x, X->u2, r0 - 1, c0 - 1, n, q);
        o[q] = add ? t + o[q] : o[q] - t;
    }
    tl_result_empty(m);
}

// This adds diag(vec X) times a block of B to V, so row q of the B block is scaled by element q of
// vec X. The X block is n x n but the B block is nn x nn: 2 x 2 and 4 x 4 for n = 2.
void bi_vaxbx(int32_t m)
{
    tl_bi_begin("_dvech_vaxbx()");
    const bk_call a{m, "MSSMSSSM"};
    if (!a.check_all()) return;
    const tl_matrix* X = a.at(1);
    const tl_matrix* B = a.at(4);
    const tl_matrix* V = a.at(8);
    const int64_t rX = a.idx(2), cX = a.idx(3), rB = a.idx(5), cB = a.idx(6), n = a.idx(7);
    const int64_t nn = n * n;
    if (V->u1 != nn || V->u2 != nn) return void(bk_fail(3200));
    if (n < 0 || !bk_inside(B, rB, cB, nn, nn) || !bk_inside(X, rX, cX, n, n)) return void(bk_fail(3301));
    const double* x = a.d(1);
    const double* b = a.d(4);
    double* v = a.d(8);
    for (int64_t q = 0; q < nn; ++q) {
        const double xv = bk_vec(x, X->u2, rX - 1, cX - 1, n, q);
        // Row q of V stays as it is when its factor is zero.
        if (xv == 0) continue;
        const double* br = b + (rB - 1 + q) * B->u2 + cB - 1;
        for (int64_t t = 0; t < nn; ++t) v[q * nn + t] = br[t] * xv + v[q * nn + t];
    }
    tl_result_empty(m);
}

// This writes A + diag(vec X) over the cc x cc block of M, replacing what was there. With c = 2,
// diagonal element p = 2 of the 4 x 4 block receives row 0, column 1 of the X block.
void bi_advbxcx(int32_t m)
{
    tl_bi_begin("_dvech_advbxcx()");
    const bk_call a{m, "MMSSSMSS"};
    if (!a.check_all()) return;
    const tl_matrix* A = a.at(1);
    const tl_matrix* X = a.at(2);
    const tl_matrix* M = a.at(6);
    const int64_t r1 = a.idx(3), c1 = a.idx(4), c = a.idx(5), r0 = a.idx(7), c0 = a.idx(8);
    const int64_t cc = c * c;
    if (A->u1 != cc || A->u2 != cc) return void(bk_fail(3200));
    if (c < 0 || !bk_inside(X, r1, c1, c, c) || !bk_inside(M, r0, c0, cc, cc)) return void(bk_fail(3301));
    const double* av = a.d(1);
    const double* x = a.d(2);
    double* mv = a.d(6) + (r0 - 1) * M->u2 + c0 - 1;
    for (int64_t p = 0; p < cc; ++p)
        for (int64_t q = 0; q < cc; ++q)
            mv[p * M->u2 + q] = p == q ? av[p * cc + q] + bk_vec(x, X->u2, r1 - 1, c1 - 1, c, p) : av[p * cc + q];
    tl_result_empty(m);
}

// M block -= 1/2 (diag(J) K_s + diag(vec X_s) B diag(vec Y_s)); without J
// the first term is left out.
void bk_vaxbvcx(const bk_call& a, int32_t iX, int32_t iB, int32_t iY, int32_t in, int32_t iJ, int32_t iM)
{
    // The i-parameters are argument positions, not values. The row and column of a block corner
    // are expected in the two positions right after its matrix, so both built-ins can share this
    // body.
    const tl_matrix* X = a.at(iX);
    const tl_matrix* B = a.at(iB);
    const tl_matrix* Y = a.at(iY);
    const tl_matrix* M = a.at(iM);
    const int64_t rX = a.idx(iX + 1), cX = a.idx(iX + 2), rY = a.idx(iY + 1), cY = a.idx(iY + 2), n = a.idx(in);
    const int64_t r0 = a.idx(iM + 1), c0 = a.idx(iM + 2), nn = n * n;
    if (n < 0 || !bk_inside(X, rX, cX, n, n) || !bk_inside(Y, rY, cY, n, n) || !bk_inside(M, r0, c0, nn, nn))
        return void(bk_fail(3301));
    // Positions count from 1, which leaves 0 free to mean that there is no J. Otherwise K and its
    // corner follow J directly, in iJ + 1 to iJ + 3.
    const tl_matrix* J = iJ ? a.at(iJ) : nullptr;
    const tl_matrix* K = iJ ? a.at(iJ + 1) : nullptr;
    int64_t rK = 0, cK = 0;
    if (J) {
        if (J->u1 != nn || J->u2 != 1) return void(bk_fail(3200));
        rK = a.idx(iJ + 2);
        cK = a.idx(iJ + 3);
        if (!bk_inside(K, rK, cK, nn, nn)) return void(bk_fail(3301));
    }
    // B has no corner argument: its leading nn x nn part is used, and it may be larger.
    if (B->u1 < nn || B->u2 < nn) return void(bk_fail(3200));
    const double* x = a.d(iX);
    const double* y = a.d(iY);
    const double* b = a.d(iB);
    const double* jv = J ? static_cast<const double*>(J->data) : nullptr;
    const double* kv = K ? static_cast<const double*>(K->data) : nullptr;
    double* mv = a.d(iM) + (r0 - 1) * M->u2 + c0 - 1;
    // p scales the rows through vec X and q the columns through vec Y. With factors 2 and 4, b =
    // 3, J = 1 and K = 6, the element falls by 0.5 * (6 + 24) = 15.
    for (int64_t p = 0; p < nn; ++p) {
        const double xp = bk_vec(x, X->u2, rX - 1, cX - 1, n, p);
        for (int64_t q = 0; q < nn; ++q) {
            const double xby = xp * b[p * B->u2 + q] * bk_vec(y, Y->u2, rY - 1, cY - 1, n, q);
            double& out = mv[p * M->u2 + q];
            if (J) out -= 0.5 * (jv[p] * kv[(rK - 1 + p) * K->u2 + cK - 1 + q] + xby);
            else out -= 0.5 * xby;
        }
    }
    tl_result_empty(a.m);
}

void bi_vaxbvcx(int32_t m)
{
    tl_bi_begin("_dvech_vaxbvcx()");
    const bk_call a{m, "MSSMMSSSMSS"};
    if (!a.check_all()) return;
    // The 0 leaves out the J term; n is argument 8 and the target block starts at argument 9.
    bk_vaxbvcx(a, 1, 4, 5, 8, 0, 9);
}

void bi_vaxbvcxp(int32_t m)
{
    tl_bi_begin("_dvech_vaxbvcxp()");
    const bk_call a{m, "MSSMMSSSVMSSMSS"};
    if (!a.check_all()) return;
    // J is argument 9, K is 10 with its corner in 11 and 12, and the target moves to 13 with its
    // corner in 14 and 15.
    bk_vaxbvcx(a, 1, 4, 5, 8, 9, 13);
}

// The last two numbers of each row equal the length of the argument string in its handler, so a
// change to one handler's arguments must be made in both places.
constexpr tlb_row dvech_block_rows[] = {
    {"_dvech_iphp", 1720, bi_iphp, 0, 0, 11, 11},
    {"_dvech_iphpk", 1721, bi_iphpk, 0, 0, 10, 10},
    {"_dvech_svop", 1722, bi_svop, 0, 0, 8, 8},
    {"_dvech_vqprod", 1723, bi_vqprod, 0, 0, 9, 9},
    {"_dvech_qprod", 1724, bi_qprod, 0, 0, 9, 9},
    {"_dvech_vabdvc", 1725, bi_vabdvc, 0, 0, 11, 11},
    {"_dvech_vbx", 1726, bi_vbx, 0, 0, 7, 7},
    {"_dvech_vidvbx", 1727, bi_vidvbx, 0, 0, 9, 9},
    {"_dvech_vaxbx", 1728, bi_vaxbx, 0, 0, 8, 8},
    {"_dvech_advbxcx", 1729, bi_advbxcx, 0, 0, 8, 8},
    {"_dvech_vaxbvcx", 1730, bi_vaxbvcx, 0, 0, 11, 11},
    {"_dvech_vaxbvcxp", 1731, bi_vaxbvcxp, 0, 0, 15, 15},
};

}  // namespace

// The span refers to a constant array with static storage, so it stays valid after the call.
std::span<const tlb_row> tlb_dvech_block_rows() { return dvech_block_rows; }
