// Band matrices in band storage: an n x n matrix A with kl sub- and ku
// super-diagonals is held as a (kl + ku + 1) x n real array S with
// S[ku + r - c][c] = A[r][c]; row ku holds the diagonal, the corners that
// stand for no element of A are 0. The bandwidths travel as separate
// scalar arguments.
#include "trelm/builtins/linalg/tlb_banded.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/missing.h"
#include "numeric/lapack_bridge.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

double* bnd_bd(tl_matrix* v) { return static_cast<double*>(v->data); }

// A band or full matrix argument. The conversions, the transposition and
// the trace test the element type before the view; the others after.
bool bnd_band_mat(void* p, bool four)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (four) {
        if (v->cu2 == TL_COMPLEX) return tl_bi_fail(3253);
        if (v->cu2 != TL_REAL) return tl_bi_fail(3251);
        return tl_test_array(v);
    }
    return tl_test_array(v) && tl_test_real(v);
}

// A bandwidth: a real 1 x 1, truncated; missing counts as -1.
bool bnd_band_width(void* p, int64_t* out)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_scalar(v) || !tl_test_real(v)) return false;
    if (v->cu3 && tl_view_refresh(v)) return false;
    const double x = tl_real_at(v, 0);
    if (mv_is_missing(x) || x != x) *out = -1;
    else if (x >= 4e18) *out = int64_t(4e18);
    else if (x <= -4e18) *out = -int64_t(4e18);
    else *out = static_cast<int64_t>(x);
    return true;
}

// One band operand: its storage and its bandwidths.
struct bnd_band {
    tl_matrix* S = nullptr;
    int64_t kl = 0, ku = 0;
    const double* s() const { return static_cast<const double*>(S->data); }
    // Element (r, r + d) of the diagonal d; the caller keeps it in range.
    double at(int64_t n, int64_t r, int64_t d) const { return s()[(ku - d) * n + r + d]; }
    bool has(int64_t d) const { return d >= -kl && d <= ku; }
};

// Arguments (k, k + 1, k + 2) of m: a band storage and its bandwidths.
bool bnd_band_arg(int32_t m, int32_t k, bool four, bnd_band* b)
{
    if (!bnd_band_mat(tl_arg_any(m, k), four)) return false;
    if (!bnd_band_width(tl_arg_any(m, k + 1), &b->kl) || !bnd_band_width(tl_arg_any(m, k + 2), &b->ku)) return false;
    b->S = tl_arg(m, k);
    return true;
}

// The shape rule of the operations other than the conversions: 3001.
bool bnd_band_shape(const bnd_band& b, int64_t n)
{
    if (b.kl < 0 || b.ku < 0 || b.kl >= n || b.ku >= n) return tl_bi_fail(3001);
    if (b.S->u1 != b.kl + b.ku + 1 || b.S->u2 != n) return tl_bi_fail(3001);
    return true;
}

// A new zeroed band storage.
tl_matrix* bnd_band_new(int64_t kl, int64_t ku, int64_t n)
{
    tl_matrix* r = tl_new_matrix(TL_REAL, static_cast<int32_t>(kl + ku + 1), static_cast<int32_t>(n));
    if (r) std::memset(r->data, 0, sizeof(double) * size_t(kl + ku + 1) * size_t(n));
    return r;
}

// The rows r of a diagonal d of an n x n matrix.
inline int64_t bnd_diag_lo(int64_t d) { return d < 0 ? -d : 0; }
inline int64_t bnd_diag_hi(int64_t n, int64_t d) { return d > 0 ? n - d : n; }

void bnd_bi_make(int32_t m)
{
    tl_bi_begin("SPMATbandedmake()");
    if (!bnd_band_mat(tl_arg_any(m, 1), true)) return;
    int64_t kl, ku;
    if (!bnd_band_width(tl_arg_any(m, 2), &kl) || !bnd_band_width(tl_arg_any(m, 3), &ku)) return;
    tl_matrix* A = tl_arg(m, 1);
    const int64_t n = A->u2;
    if (n <= 0 || A->u1 != n || kl < 0 || kl >= n || ku < 0 || ku >= n) return void(tl_bi_fail(3200));
    if (tl_break_poll()) return;
    tl_matrix* S = bnd_band_new(kl, ku, n);
    if (!S) return;
    const double* a = bnd_bd(A);
    double* s = bnd_bd(S);
    for (int64_t d = -kl; d <= ku; ++d)
        for (int64_t r = bnd_diag_lo(d); r < bnd_diag_hi(n, d); ++r) s[(ku - d) * n + r + d] = a[r * n + r + d];
    tl_result_replace(m, S);
}

void bnd_bi_unmake(int32_t m)
{
    tl_bi_begin("SPMATbandedunmake()");
    bnd_band b;
    if (!bnd_band_arg(m, 1, true, &b)) return;
    const int64_t n = b.S->u2;
    if (n <= 0 || b.S->u1 != b.kl + b.ku + 1 || b.kl < 0 || b.kl >= n || b.ku < 0 || b.ku >= n)
        return void(tl_bi_fail(3200));
    if (tl_break_poll()) return;
    tl_matrix* A = tl_new_matrix(TL_REAL, static_cast<int32_t>(n), static_cast<int32_t>(n));
    if (!A) return;
    double* a = bnd_bd(A);
    std::memset(a, 0, sizeof(double) * size_t(n) * size_t(n));
    for (int64_t d = -b.kl; d <= b.ku; ++d)
        for (int64_t r = bnd_diag_lo(d); r < bnd_diag_hi(n, d); ++r) a[r * n + r + d] = b.at(n, r, d);
    tl_result_replace(m, A);
}

void bnd_bi_transpose(int32_t m)
{
    tl_bi_begin("_SPMATbandedtranspose()");
    bnd_band b;
    if (!bnd_band_arg(m, 1, true, &b)) return;
    const int64_t n = b.S->u2;
    if (!bnd_band_shape(b, n)) return;
    if (tl_break_poll()) return;
    // Diagonal d of A' is diagonal -d of A: A'[r][r + d] = A[r + d][r].
    const int64_t rows = b.kl + b.ku + 1;
    std::vector<double> old(b.s(), b.s() + rows * n);
    double* s = bnd_bd(b.S);
    std::memset(s, 0, sizeof(double) * size_t(rows * n));
    const int64_t ku2 = b.kl;
    for (int64_t d = -b.ku; d <= b.kl; ++d)
        for (int64_t r = bnd_diag_lo(d); r < bnd_diag_hi(n, d); ++r)
            s[(ku2 - d) * n + r + d] = old[(b.ku + d) * n + r];
    tl_result_empty(m);
}

void bnd_bi_trace(int32_t m)
{
    tl_bi_begin("SPMATbandedtrace()");
    bnd_band b;
    if (!bnd_band_arg(m, 1, true, &b)) return;
    const int64_t n = b.S->u2;
    if (!bnd_band_shape(b, n)) return;
    if (tl_break_poll()) return;
    double t = 0;
    for (int64_t c = 0; c < n; ++c) t += b.s()[b.ku * n + c];
    tl_result_real(m, t);
}

// Two band operands (arguments 1 to 6) of one order n.
bool bnd_two_bands(int32_t m, bnd_band* A, bnd_band* B, int64_t* n)
{
    if (!bnd_band_arg(m, 1, false, A) || !bnd_band_arg(m, 4, false, B)) return false;
    *n = A->S->u2;
    return bnd_band_shape(*A, *n) && bnd_band_shape(*B, *n);
}

void bnd_bi_tracemult(int32_t m)
{
    tl_bi_begin("SPMATbandedtracemult()");
    bnd_band A, B;
    int64_t n;
    if (!bnd_two_bands(m, &A, &B, &n)) return;
    double t = 0;
    for (int64_t d = A.ku; d >= -A.kl; --d) {
        if (tl_break_poll()) return;
        if (!B.has(-d)) continue;
        for (int64_t r = bnd_diag_lo(d); r < bnd_diag_hi(n, d); ++r) t += A.at(n, r, d) * B.at(n, r + d, -d);
    }
    tl_result_real(m, t);
}

void bnd_bi_cross(int32_t m)
{
    tl_bi_begin("SPMATbandedcross()");
    bnd_band A;
    if (!bnd_band_arg(m, 1, false, &A)) return;
    const int64_t n = A.S->u2;
    if (!bnd_band_shape(A, n)) return;
    const int64_t c = std::min(A.kl + A.ku, n - 1);
    tl_matrix* R = bnd_band_new(c, c, n);
    if (!R) return;
    double* s = bnd_bd(R);
    // (A'A)[i][i + d] = sum over the rows r that both columns reach.
    for (int64_t d = 0; d <= c; ++d) {
        if (tl_break_poll()) {
            tl_free_matrix(R);
            return;
        }
        for (int64_t i = 0; i + d < n; ++i) {
            const int64_t j = i + d;
            const int64_t r0 = std::max<int64_t>(0, j - A.ku), r1 = std::min(n - 1, i + A.kl);
            double x = 0;
            for (int64_t r = r0; r <= r1; ++r) x += A.at(n, r, i - r) * A.at(n, r, j - r);
            s[(c - d) * n + j] = x;
            s[(c + d) * n + i] = x;
        }
    }
    tl_result_replace(m, R);
}

void bnd_bi_mult(int32_t m)
{
    tl_bi_begin("SPMATbandedmult()");
    bnd_band A, B;
    int64_t n;
    if (!bnd_two_bands(m, &A, &B, &n)) return;
    const int64_t ku = std::min(A.ku + B.ku, n - 1), kl = std::min(A.kl + B.kl, n - 1);
    tl_matrix* R = bnd_band_new(kl, ku, n);
    if (!R) return;
    double* s = bnd_bd(R);
    for (int64_t d1 = -A.kl; d1 <= A.ku; ++d1) {
        if (tl_break_poll()) {
            tl_free_matrix(R);
            return;
        }
        for (int64_t d2 = -B.kl; d2 <= B.ku; ++d2) {
            const int64_t d = d1 + d2;
            if (d <= -n || d >= n) continue;
            // rows r with r, r + d1 and r + d all inside 0 ... n - 1
            const int64_t lo = std::max({int64_t(0), -d1, -d}), hi = std::min({n, n - d1, n - d});
            for (int64_t r = lo; r < hi; ++r) s[(ku - d) * n + r + d] += A.at(n, r, d1) * B.at(n, r + d1, d2);
        }
    }
    tl_result_replace(m, R);
}

void bnd_plus_minus(int32_t m, const char* name, double sign)
{
    tl_bi_begin(name);
    bnd_band A, B;
    int64_t n;
    if (!bnd_two_bands(m, &A, &B, &n)) return;
    const int64_t kl = std::max(A.kl, B.kl), ku = std::max(A.ku, B.ku);
    tl_matrix* R = bnd_band_new(kl, ku, n);
    if (!R) return;
    double* s = bnd_bd(R);
    for (int64_t d = -kl; d <= ku; ++d) {
        if (tl_break_poll()) {
            tl_free_matrix(R);
            return;
        }
        double* row = s + (ku - d) * n;
        for (int64_t r = bnd_diag_lo(d); r < bnd_diag_hi(n, d); ++r) {
            if (A.has(d)) row[r + d] = A.at(n, r, d);
            if (B.has(d)) row[r + d] += sign * B.at(n, r, d);
        }
    }
    tl_result_replace(m, R);
}

void bnd_bi_plus(int32_t m) { bnd_plus_minus(m, "SPMATbandedplus()", 1.0); }
void bnd_bi_minus(int32_t m) { bnd_plus_minus(m, "SPMATbandedminus()", -1.0); }

void bnd_bi_multfull(int32_t m)
{
    tl_bi_begin("SPMATbandedmultfull()");
    bnd_band A;
    if (!bnd_band_arg(m, 1, false, &A)) return;
    if (!bnd_band_mat(tl_arg_any(m, 4), false)) return;
    tl_matrix* X = tl_arg(m, 4);
    const int64_t n = A.S->u2;
    if (!bnd_band_shape(A, n)) return;
    if (X->u1 != n) return void(tl_bi_fail(3001));
    const int64_t k = X->u2;
    tl_matrix* R = tl_new_matrix(TL_REAL, static_cast<int32_t>(n), static_cast<int32_t>(k));
    if (!R) return;
    if (k == 0) return tl_result_replace(m, R);
    // The row-major band storage, read column by column, is the
    // column-major band layout of the BLAS with leading dimension
    // kl + ku + 1.
    const int64_t ld = A.kl + A.ku + 1;
    std::vector<double> ab(static_cast<size_t>(ld * n));
    for (int64_t r = 0; r < ld; ++r)
        for (int64_t c = 0; c < n; ++c) ab[c * ld + r] = A.s()[r * n + c];
    const la_int N = static_cast<la_int>(n), KL = static_cast<la_int>(A.kl), KU = static_cast<la_int>(A.ku),
                 LDA = static_cast<la_int>(ld), ONE = 1;
    const double one = 1.0, zero = 0.0;
    // Each column of X goes to the BLAS as a contiguous vector: the band
    // product with strided vectors is many times slower.
    std::vector<double> xc(static_cast<size_t>(n)), yc(static_cast<size_t>(n));
    const double* x = bnd_bd(X);
    double* y = bnd_bd(R);
    int32_t status = 0;
    {
        lapack_guard guard(true);
        for (int64_t j = 0; j < k && status == 0; ++j) {
            for (int64_t i = 0; i < n; ++i) xc[i] = x[i * k + j];
            dgbmv_("N", &N, &N, &KL, &KU, &one, ab.data(), &LDA, xc.data(), &ONE, &zero, yc.data(), &ONE, 1);
            status = guard.status();
            for (int64_t i = 0; i < n; ++i) y[i * k + j] = yc[i];
        }
    }
    if (status != 0) {
        tl_free_matrix(R);
        return void(tl_bi_fail(3930));
    }
    tl_result_replace(m, R);
}

// Built-in numbers 1810 to 1819.
constexpr tlb_row bnd_banded_rows[] = {
    {"SPMATbandedmake", 1810, bnd_bi_make, 1, 0, 3, 3, TLB_VIEWS_AS_ARRAYS},
    {"SPMATbandedunmake", 1811, bnd_bi_unmake, 1, 0, 3, 3},
    {"_SPMATbandedtranspose", 1812, bnd_bi_transpose, 0, 0, 3, 3},
    {"SPMATbandedtrace", 1813, bnd_bi_trace, 1, 1, 3, 3},
    {"SPMATbandedtracemult", 1814, bnd_bi_tracemult, 1, 1, 6, 6},
    {"SPMATbandedcross", 1815, bnd_bi_cross, 1, 0, 3, 3},
    {"SPMATbandedmult", 1816, bnd_bi_mult, 1, 0, 6, 6},
    {"SPMATbandedplus", 1817, bnd_bi_plus, 1, 0, 6, 6},
    {"SPMATbandedminus", 1818, bnd_bi_minus, 1, 0, 6, 6},
    {"SPMATbandedmultfull", 1819, bnd_bi_multfull, 1, 0, 4, 4},
};

}  // namespace

std::span<const tlb_row> tlb_banded_rows() { return bnd_banded_rows; }
