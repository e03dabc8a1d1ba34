// The diagonal-vech multivariate t log-likelihood over all observations in
// one call: the conditional covariance
//   H_t = Omega + sum_k A_k o (r r')_{t-a_k} + sum_k B_k o H_{t-b_k}
// is formed, factored and inverted in the caller's work matrices, and one
// log-density per observation is written into out. A covariance that
// cannot be factored (missing, not positive definite, or a triangular
// factor of lower rank) is no error: every element of out becomes missing
// and the caller tests out. Every argument is checked before anything is
// read or written through it, lags against the history they index
// included, so the loop itself allocates nothing and cannot step outside a
// matrix.
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "trelm/builtins/estimation/tlb_diagvech.h"
#include "trelm/builtins/linalg/tlb_factor.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/builtins/estimation/tlb_semkern.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_value.h"

namespace {

// The argument walk: one argument after the other in call order, the
// counts read as they pass so that later shapes can use them.
struct td_args {
    int32_t m;

    tl_matrix* at(int32_t k) const { return tl_arg(m, k); }

    // A real scalar (a view read through it); false with the code set.
    bool scalar(int32_t k, double* out) const
    {
        void* p = at(k);
        if (!tl_test_matrix(p)) return false;
        auto* v = static_cast<tl_matrix*>(p);
        if (!tl_test_real(v) || !tl_test_scalar(v)) return false;
        *out = tl_real_at(v, 0);
        return true;
    }
    // A count: a real scalar under the dimension rule (3300).
    bool count(int32_t k, int64_t* out) const
    {
        double d;
        if (!scalar(k, &d)) return false;
        int32_t c = 0;
        if (!tl_dim_ok(d, &c)) return tl_bi_fail(3300);
        *out = c;
        return true;
    }
    // A real array of exactly rows x cols.
    bool shaped(int32_t k, int64_t rows, int64_t cols) const
    {
        void* p = at(k);
        if (!tl_test_matrix(p)) return false;
        auto* v = static_cast<tl_matrix*>(p);
        if (!tl_test_real(v) || !tl_test_array(v)) return false;
        return (v->u1 == rows && v->u2 == cols) || tl_bi_fail(3200);
    }
    // A square real array of order n.
    bool square(int32_t k, int64_t n) const
    {
        void* p = at(k);
        if (!tl_test_matrix(p)) return false;
        auto* v = static_cast<tl_matrix*>(p);
        if (!tl_test_real(v) || !tl_test_array(v) || !tl_test_square(v)) return false;
        return v->u1 == n || tl_bi_fail(3200);
    }
    // A lag vector of exactly 1 x len.
    bool lags(int32_t k, int64_t len) const
    {
        void* p = at(k);
        if (!tl_test_matrix(p)) return false;
        auto* v = static_cast<tl_matrix*>(p);
        if (!tl_test_real(v) || !tl_test_vector(v) || !tl_test_array(v)) return false;
        return (v->u1 == 1 && v->u2 == len) || tl_bi_fail(3200);
    }
    // The lags of argument k, truncated, each within lo..hi (3301).
    bool lag_values(int32_t k, int64_t lo, int64_t hi, std::vector<int64_t>* out) const
    {
        const tl_matrix* v = at(k);
        const double* d = static_cast<const double*>(v->data);
        out->assign(static_cast<size_t>(v->u2), 0);
        for (int32_t i = 0; i < v->u2; ++i) {
            const double x = std::trunc(d[i]);
            if (!(x >= double(lo) && x <= double(hi))) return tl_bi_fail(3301);
            (*out)[static_cast<size_t>(i)] = static_cast<int64_t>(x);
        }
        return true;
    }
};

void td_all_missing(tl_matrix* out)
{
    double* o = tlk_d(out);
    for (int64_t t = 0; t < out->u1; ++t) o[t] = MV_SYS;
}

struct td_model {
    int64_t n;
    double nu, kappa;
    tl_matrix* H;
    const tl_matrix* R;
    const double* s;
    tl_matrix* out;
};

// Steps 1 to 6 of one observation's log-density, H holding H_t (already
// copied where the caller keeps it). False when H_t cannot be factored:
// out is then all missing and the loop must end.
bool td_density(const td_model& md, int64_t t, int* code)
{
    int not_pd = 0;
    tlb_cholesky_inplace(md.H, &not_pd);
    // A factor that LAPACK abandoned part way is as unusable as a missing
    // one: treat "not positive definite" like a rank below n.
    if (not_pd || tl_any_missing(md.H, 0)) {
        td_all_missing(md.out);
        return false;
    }
    const double det = tlb_diag_sq_product(md.H);
    if (tlb_invlower_tol(md.n, tlk_d(md.H), 0) < md.n) {
        td_all_missing(md.out);
        return false;
    }
    double q = 0;
    if (const int c = tlb_lower_sqnorm(md.H, md.R, t, &q)) *code = c;
    double& o = tlk_d(md.out)[t - 1];
    if (md.s[t - 1] != 0)
        o = (-0.5 * num_log(det) + md.kappa) - ((double(md.n) + md.nu) * 0.5) * num_log(q / (md.nu - 2) + 1);
    else
        o = 0;
    return true;
}

// Shifts the blocks of the n x (blocks n) history right by one block,
// dropping the last: block l becomes block l + 1.
void td_shift(tl_matrix* h, int64_t n, int64_t blocks)
{
    double* d = tlk_d(h);
    const int64_t w = blocks * n;
    for (int64_t i = 0; i < n; ++i) std::memmove(d + i * w + n, d + i * w, size_t(w - n) * sizeof(double));
}

// Block 1 of the n x ... history := the n x n row-major src.
void td_put_block1(tl_matrix* h, int64_t n, const double* src)
{
    double* d = tlk_d(h);
    const int64_t w = h->u2;
    for (int64_t i = 0; i < n; ++i) std::memcpy(d + i * w, src + i * n, size_t(n) * sizeof(double));
}

void bi_gapsfast(int32_t m)
{
    tl_bi_begin("_dvech_gapsfast_tdist_u()");
    const td_args a{m};
    int64_t n, T, p, me, q, mh;
    double nu, kappa;
    if (!a.count(1, &n) || !a.count(2, &T) || !a.scalar(3, &nu) || !a.scalar(4, &kappa)) return;
    if (!a.square(5, n) || !a.square(6, n) || !a.count(7, &p) || !a.lags(8, p) || !a.count(9, &me)) return;
    if (!a.shaped(10, n, p * n) || !a.shaped(11, n, me * n) || !a.count(12, &q) || !a.lags(13, q)) return;
    if (!a.count(14, &mh) || !a.shaped(15, n, q * n) || !a.shaped(16, n, mh * n) || !a.square(17, n)) return;
    if (!a.square(18, n) || !a.square(19, n) || !a.shaped(20, T, n) || !a.shaped(21, T, 1) || !a.shaped(22, T, 1))
        return;
    std::vector<int64_t> alag, blag;
    if (!a.lag_values(8, 1, me, &alag) || !a.lag_values(13, 1, mh, &blag)) return;

    tl_matrix* SA = a.at(5);
    tl_matrix* SB = a.at(6);
    const tl_matrix* A = a.at(10);
    tl_matrix* E = a.at(11);
    const tl_matrix* B = a.at(15);
    tl_matrix* Hh = a.at(16);
    const tl_matrix* Om = a.at(17);
    const tl_matrix* F = a.at(19);
    const td_model md{n, nu, kappa, a.at(18), a.at(20), tlk_d(a.at(21)), a.at(22)};

    // The row r_t, the outer product r_t r_t' and H_t before factoring.
    std::vector<double> work;
    try {
        work.resize(static_cast<size_t>(n + 2 * n * n));
    } catch (const std::bad_alloc&) {
        return void(tl_bi_fail(3900));
    }
    double* row = work.data();
    double* outer = row + n;
    double* Hs = outer + n * n;

    int code = 0;
    const double* r = static_cast<const double*>(md.R->data);
    for (int64_t t = 1; t <= T; ++t) {
        tlb_fill_value(SA, 0);
        tlb_fill_value(SB, 0);
        for (int64_t k = 0; k < p; ++k) tlb_hadamard_acc_sq(A, 0, k * n, E, 0, (alag[size_t(k)] - 1) * n, n, SA, 0, 0);
        for (int64_t k = 0; k < q; ++k) tlb_hadamard_acc_sq(B, 0, k * n, Hh, 0, (blag[size_t(k)] - 1) * n, n, SB, 0, 0);
        if (const int c = tlb_add3(Om, SA, SB, md.H)) code = c;
        if (n > 0) std::memcpy(Hs, md.H->data, size_t(n * n) * sizeof(double));
        if (!td_density(md, t, &code)) break;
        if (me > 1) td_shift(E, n, me);
        if (me > 0) {
            if (md.s[t - 1] != 0) {
                std::memcpy(row, r + (t - 1) * n, size_t(n) * sizeof(double));
                tlb_vv_outer(1, n, row, outer);
                td_put_block1(E, n, outer);
            } else {
                td_put_block1(E, n, static_cast<const double*>(F->data));
            }
        }
        if (mh > 1) td_shift(Hh, n, mh);
        if (mh > 0 && n > 0) td_put_block1(Hh, n, Hs);
    }
    if (tl_errcode) return;
    if (code) return void(tl_bi_fail(code));
    tl_result_real(m, 0);
}

void bi_nogaps(int32_t m)
{
    tl_bi_begin("_dvech_nogaps_tdist_u()");
    const td_args a{m};
    int64_t n, T, p, q;
    double nu, kappa;
    if (!a.count(1, &n) || !a.count(2, &T) || !a.scalar(3, &nu) || !a.scalar(4, &kappa)) return;
    if (!a.square(5, n) || !a.square(6, n) || !a.count(7, &p) || !a.lags(8, p) || !a.shaped(9, n, p * n)) return;
    if (!a.shaped(10, n, T * n) || !a.count(11, &q) || !a.lags(12, q) || !a.shaped(13, n, q * n)) return;
    if (!a.shaped(14, n, T * n) || !a.square(15, n) || !a.square(16, n) || !a.square(17, n)) return;
    if (!a.shaped(18, T, n) || !a.shaped(19, T, 1) || !a.shaped(20, T, 1)) return;
    // A lag of 0 reads the current block; a negative one would read past
    // the last observation.
    std::vector<int64_t> alag, blag;
    const double big = 4e18;
    if (!a.lag_values(8, 0, int64_t(big), &alag) || !a.lag_values(12, 0, int64_t(big), &blag)) return;

    tl_matrix* SA = a.at(5);
    tl_matrix* SB = a.at(6);
    const tl_matrix* A = a.at(9);
    tl_matrix* E = a.at(10);
    const tl_matrix* B = a.at(13);
    tl_matrix* Hh = a.at(14);
    const tl_matrix* Om = a.at(15);
    const tl_matrix* P0 = a.at(17);
    const td_model md{n, nu, kappa, a.at(16), a.at(18), tlk_d(a.at(19)), a.at(20)};

    int code = 0;
    const auto acc = [&](const tl_matrix* coef, int64_t k, const tl_matrix* hist, int64_t l, tl_matrix* S) {
        const int c = l >= 1 ? tlb_hadamard_acc(coef, 0, k * n, n - 1, (k + 1) * n - 1, hist, 0, (l - 1) * n, S, 0, 0)
                             : tlb_hadamard_acc(coef, 0, k * n, n - 1, (k + 1) * n - 1, P0, 0, 0, S, 0, 0);
        if (c) code = c;
    };
    for (int64_t t = 1; t <= T; ++t) {
        tlb_fill_value(SA, 0);
        tlb_fill_value(SB, 0);
        if (const int c = tlb_row_outer_block(md.R, t, E)) code = c;
        if (md.s[t - 1] != 0) {
            for (int64_t k = 0; k < p; ++k) acc(A, k, E, t - alag[size_t(k)], SA);
            for (int64_t k = 0; k < q; ++k) acc(B, k, Hh, t - blag[size_t(k)], SB);
        }
        if (const int c = tlb_add3(Om, SA, SB, md.H)) code = c;
        double* hh = tlk_d(Hh) + (t - 1) * n;
        const double* h = tlk_d(md.H);
        for (int64_t i = 0; i < n; ++i) std::memcpy(hh + i * Hh->u2, h + i * n, size_t(n) * sizeof(double));
        if (!td_density(md, t, &code)) break;
    }
    if (tl_errcode) return;
    if (code) return void(tl_bi_fail(code));
    tl_result_real(m, 0);
}

constexpr tlb_row tdist_rows[] = {
    {"_dvech_gapsfast_tdist_u", 1740, bi_gapsfast, 1, 1, 22, 22, TLB_VIEWS_AS_ARRAYS},
    {"_dvech_nogaps_tdist_u", 1741, bi_nogaps, 1, 1, 20, 20, TLB_VIEWS_AS_ARRAYS},
};

}  // namespace

std::span<const tlb_row> tlb_dvech_tdist_rows() { return tdist_rows; }
