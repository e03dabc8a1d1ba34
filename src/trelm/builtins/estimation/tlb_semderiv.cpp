// The SEM derivative kernels. Pairs (i, j), i <= j, of a d x d symmetric
// matrix are numbered first index major, (0,0), (0,1), ..., (1,1), ...; A
// and B are read as stored, never assumed symmetric, so the index order of
// every product below matters.
#include "trelm/builtins/estimation/tlb_semderiv.h"

#include <cmath>
#include <cstring>

#include "core/events.h"
#include "core/missing.h"
#include "trelm/builtins/tlb_frame.h"

namespace {

// A real array (3102, 3103, 3253).
bool sdv_array(void* v, const tl_matrix** out)
{
    // The cast below is valid only once the value has passed as a matrix, so this test comes
    // first. *out is written last, which leaves the caller's pointer alone on failure.
    if (!tl_test_matrix(v)) return false;
    const auto* a = static_cast<const tl_matrix*>(v);
    if (!tl_test_array(a) || !tl_test_real(a)) return false;
    *out = a;
    return true;
}

// A real array of rows x cols (3200 otherwise).
bool sdv_sized(void* v, int32_t rows, int32_t cols, const double** out)
{
    const tl_matrix* a;
    if (!sdv_array(v, &a)) return false;
    if (a->u1 != rows || a->u2 != cols) return tl_bi_fail(3200);
    *out = static_cast<const double*>(a->data);
    return true;
}

// A real 1 x 1 array below missing (3102, 3204, 3103, 3253, 3351).
bool sdv_scalar(void* v, double* out)
{
    if (!tl_test_matrix(v)) return false;
    const auto* a = static_cast<const tl_matrix*>(v);
    // Element 0 is read only after the scalar test, since an empty matrix has none.
    if (!tl_test_scalar(a) || !tl_test_array(a) || !tl_test_real(a)) return false;
    *out = static_cast<const double*>(a->data)[0];
    return !mv_is_missing(*out) || tl_bi_fail(3351);
}

// A count truncated toward zero, within lo..hi (3300 otherwise).
bool sdv_index(double x, int64_t lo, int64_t hi, int64_t* out)
{
    const double t = std::trunc(x);
    // The negated range test makes a NaN fail too. With lo = 1, 2.9 becomes 2 and passes, while
    // 0.9 becomes 0 and fails.
    if (!(t >= double(lo) && t <= double(hi))) return tl_bi_fail(3300);
    *out = int64_t(t);
    return true;
}

// Polls at the given limit; true (1 stored) on Break.
inline bool sdv_break(int32_t limit)
{
    // break_flag is tested on every call, even when the counter has not yet reached the limit and
    // no events are polled.
    if (++poll_counter >= limit) util_poll_events();
    if (!break_flag) return false;
    tl_errcode = TL_ERR_BREAK;
    return true;
}

// A zeroed real n x n result (3900 when it cannot be had).
tl_matrix* sdv_square(int64_t n)
{
    // 46340 squared is 2147395600, which still fits int32_t; 46341 squared does not. For the
    // d(d+1)/2 wide result this allows d up to 303.
    if (n > 46340) {  // n squared would pass the largest count of elements
        tl_bi_fail(3900);
        return nullptr;
    }
    tl_matrix* r = tl_new_matrix(TL_REAL, int32_t(n), int32_t(n));
    if (!r) {
        tl_bi_fail(3900);
        return nullptr;
    }
    // The zeros are part of the contract: tlb_sem_AtBA() accumulates into them, and
    // tlb_sem_d2L_dth2() skips the entries that stay zero.
    std::memset(r->data, 0, size_t(n * n) * sizeof(double));
    return r;
}

// Takes over r either way: a failed computation frees the partly filled matrix, a good one hands
// it over in place of the arguments.
void sdv_finish(int32_t nargs, bool ok, tl_matrix* r)
{
    if (!ok) return tl_free_value(r);
    tl_result_replace(nargs, r);
}

// The covariance block of the second derivatives, d x d matrices A [and
// B], written at offset off of the ld-wide result; false on a missing
// product (3351) or Break.
bool sdv_cov_block(double scale, int64_t K, int64_t d, const double* A, const double* B, double* R, int64_t ld,
                   int64_t off)
{
    // r1 numbers the pair (i, j) and r2 the pair (k, m). With d = 2 the pairs (0,0), (0,1), (1,1)
    // get 0, 1, 2.
    int64_t r1 = 0;
    for (int64_t i = 0; i < d; ++i)
        for (int64_t j = i; j < d; ++j, ++r1) {
            if (sdv_break(poll_every_slow)) return false;
            // Starting (k, m) at (i, j) visits the upper triangle r2 >= r1; the mirrored store
            // below fills the rest.
            int64_t r2 = r1;
            for (int64_t k = i; k < d; ++k)
                for (int64_t m = (k == i ? j : k); m < d; ++m, ++r2) {
                    double x = 0.0;
                    // i is the smallest of the four indices, so an entry is nonzero only if one of
                    // its two pairs starts below K. The other pair may lie wholly at or above K.
                    if (i < K) {
                        x = -(A[k * d + i] * A[j * d + m]);
                        if (j > i) x = x - A[k * d + j] * A[i * d + m];
                        if (B) {
                            // With B the sign of the pure A products flips to plus, and the mixed
                            // A and B products are subtracted from them.
                            x = -x - B[m * d + i] * A[j * d + k] - A[m * d + i] * B[j * d + k];
                            if (j > i) x = x - (A[m * d + j] * B[i * d + k] + B[m * d + j] * A[i * d + k]);
                        }
                        // Every product is negated on the way, so a missing
                        // factor can arrive as a large negative number.
                        if (!(std::fabs(x) < MV_SYS)) return tl_bi_fail(3351);
                        if (k == m) x /= 2.0;
                        x *= scale;
                    }
                    R[(off + r1) * ld + off + r2] = x;
                    R[(off + r2) * ld + off + r1] = x;
                }
        }
    return true;
}

void tlb_sem_d2L_dS2(int32_t nargs)
{
    tl_bi_begin("__sem_d2L_dS2()");
    double scale, kv;
    const tl_matrix* Am;
    if (!sdv_scalar(tl_arg_any(nargs, 1), &scale) || !sdv_scalar(tl_arg_any(nargs, 2), &kv)) return;
    if (!sdv_array(tl_arg_any(nargs, 3), &Am)) return;
    if (Am->u1 != Am->u2) return (void)tl_bi_fail(3200);
    const int64_t d = Am->u1;
    int64_t K;
    // K counts from 1, so a 0 x 0 matrix fails here: the range 1..0 is empty.
    if (!sdv_index(kv, 1, d, &K)) return;
    const double* B = nullptr;
    if (tl_arg_given(nargs, 4) && !sdv_sized(tl_arg_any(nargs, 4), int32_t(d), int32_t(d), &B)) return;
    const int64_t q = d * (d + 1) / 2;
    tl_matrix* r = sdv_square(q);
    if (!r) return;
    const bool ok =
        sdv_cov_block(scale, K, d, static_cast<const double*>(Am->data), B, static_cast<double*>(r->data), q, 0);
    sdv_finish(nargs, ok, r);
}

void tlb_sem_d2L_dth2(int32_t nargs)
{
    tl_bi_begin("__sem_d2L_dth2()");
    double scale, kv;
    const tl_matrix* rm;
    if (!sdv_scalar(tl_arg_any(nargs, 1), &scale) || !sdv_scalar(tl_arg_any(nargs, 2), &kv)) return;
    if (!sdv_array(tl_arg_any(nargs, 3), &rm)) return;
    if (rm->u1 != 1) return (void)tl_bi_fail(3200);
    const int64_t n = rm->u2;
    int64_t K;
    if (!sdv_index(kv, 1, n, &K)) return;
    const double *A, *B = nullptr;
    if (!sdv_sized(tl_arg_any(nargs, 4), int32_t(n), int32_t(n), &A)) return;
    if (tl_arg_given(nargs, 5) && !sdv_sized(tl_arg_any(nargs, 5), int32_t(n), int32_t(n), &B)) return;
    // The first n rows and columns belong to the means, the next q to the pairs. With n = 2, q is
    // 3 and the result is 5 x 5.
    const int64_t q = n * (n + 1) / 2, ld = n + q;
    tl_matrix* res = sdv_square(ld);
    if (!res) return;
    auto* R = static_cast<double*>(res->data);
    const auto* rv = static_cast<const double*>(rm->data);
    // The means block reads the upper triangle of A and mirrors it; K does not restrict it.
    for (int64_t i = 0; i < n; ++i)
        for (int64_t l = i; l < n; ++l) R[i * ld + l] = R[l * ld + i] = -(A[i * n + l] * scale);
    bool ok = true;
    int64_t pr = 0;
    // The break below leaves just the inner loop; ok in the outer condition ends the walk.
    for (int64_t i = 0; ok && i < n; ++i)
        for (int64_t l = i; l < n; ++l, ++pr) {
            if (sdv_break(poll_every_slow)) {
                ok = false;
                break;
            }
            if (i >= K) continue;  // the result is zero there already
            double h = 0.0, g = 0.0;
            for (int64_t p = 0; p < n; ++p)
                if (rv[p] != 0) h += rv[p] * A[p * n + i];
            if (i < l)
                for (int64_t p = 0; p < n; ++p)
                    if (rv[p] != 0) g += rv[p] * A[p * n + l];
            const int64_t c = n + pr;
            for (int64_t t = 0; t < n; ++t) {
                double y = A[t * n + l] * h;
                if (i < l) y = y + A[t * n + i] * g;
                R[t * ld + c] = R[c * ld + t] = -(y * scale);
            }
        }
    // The covariance block goes below and to the right of the means block, hence the offset n. If
    // it fails, the parts already filled are discarded with it.
    if (ok) ok = sdv_cov_block(scale, K, n, A, B, R, ld, n);
    sdv_finish(nargs, ok, res);
}

inline bool sdv_finite(double x) { return std::isfinite(x); }

void tlb_sem_AtBA(int32_t nargs)
{
    tl_bi_begin("__sem_AtBA()");
    const tl_matrix *Am, *Gm;
    if (!sdv_array(tl_arg_any(nargs, 1), &Am) || !sdv_array(tl_arg_any(nargs, 2), &Gm)) return;
    // The second argument is the c x a right-hand factor. The product is taken to be symmetric:
    // its upper triangle is copied from the lower one, not computed.
    if (Gm->u1 != Am->u2 || Gm->u2 != Am->u1) return (void)tl_bi_fail(3200);
    const int64_t a = Am->u1, c = Am->u2;
    const auto* A = static_cast<const double*>(Am->data);
    const auto* G = static_cast<const double*>(Gm->data);
    tl_matrix* res = sdv_square(a);
    if (!res) return;
    auto* R = static_cast<double*>(res->data);
    bool ok = true;
    // Only the lower triangle of A G is formed.
    for (int64_t t = 0; ok && t < a; ++t) {
        if (sdv_break(poll_every_slow)) {
            ok = false;
            break;
        }
        const double* at = A + t * c;
        double* rt = R + t * a;
        bool miss = false;
        // A missing element in row t of A makes that row missing up to the diagonal, with no
        // arithmetic done on it.
        for (int64_t k = 0; k < c && !miss; ++k) miss = mv_is_missing(at[k]);
        if (miss) {
            for (int64_t s = 0; s <= t; ++s) rt[s] = MV_SYS;
            continue;
        }
        for (int64_t k = 0; k < c; ++k) {
            // Skipping zeros saves a whole row of G, but it also hides missing values in that row.
            // The pass over the columns of G below puts them back.
            if (at[k] == 0) continue;
            if (sdv_break(poll_every_fast)) {
                ok = false;
                break;
            }
            const double* gk = G + k * a;
            for (int64_t s = 0; s <= t; ++s) rt[s] += gk[s] * at[k];
        }
    }
    if (ok) {
        // A missing value in column s of G marks column s from the diagonal down. This must run
        // before the mirroring, which carries the marks to the upper triangle.
        for (int64_t s = 0; s < a; ++s) {
            bool miss = false;
            for (int64_t k = 0; k < c && !miss; ++k) miss = mv_is_missing(G[k * a + s]);
            if (miss)
                for (int64_t t = s; t < a; ++t) R[t * a + s] = MV_SYS;
        }
        for (int64_t t = 0; t < a; ++t)
            for (int64_t s = 0; s <= t; ++s) {
                double& x = R[t * a + s];
                // Overflow and NaN become missing before the value is copied across the diagonal,
                // so both halves agree.
                if (!sdv_finite(x)) x = MV_SYS;
                R[s * a + t] = x;
            }
    }
    sdv_finish(nargs, ok, res);
}

void tlb_sem_dLdt_vechD(int32_t nargs)
{
    tl_bi_begin("__sem_dLdt_vechD()");
    const tl_matrix *Dm, *Em;
    double iv, jv;
    if (!sdv_array(tl_arg_any(nargs, 1), &Dm)) return;
    if (Dm->u1 != Dm->u2) return (void)tl_bi_fail(3200);
    const int64_t a = Dm->u1;
    int64_t i, j;
    if (!sdv_scalar(tl_arg_any(nargs, 2), &iv) || !sdv_index(iv, 1, a, &i)) return;
    if (!sdv_scalar(tl_arg_any(nargs, 3), &jv) || !sdv_index(jv, 1, a, &j)) return;
    // Argument 5 is checked before argument 4 because its size f fixes the length required of the
    // vector.
    if (!sdv_array(tl_arg_any(nargs, 5), &Em)) return;
    if (Em->u1 != Em->u2) return (void)tl_bi_fail(3200);
    const int64_t f = Em->u1;
    const double* v;
    if (!sdv_sized(tl_arg_any(nargs, 4), 1, int32_t(f * (f + 1) / 2), &v)) return;
    const auto* E = static_cast<const double*>(Em->data);
    double s = 0.0;
    int64_t pos = 0;  // the pair (c, r) of the walk, first index major
    for (int64_t c = 0; c < f; ++c)
        for (int64_t r = c; r < f; ++r, ++pos) {
            const double e = E[r * f + c];
            if (e != 0) s += e * v[pos];
        }
    // The caller's matrix is changed in place, at (i, j) alone and not at (j, i). Every argument
    // check comes earlier, so a failed call leaves it as it was.
    double& dij = static_cast<double*>(Dm->data)[(i - 1) * a + j - 1];
    dij = dij + s;
    tl_result_empty(nargs);
}

}  // namespace

std::span<const tlb_row> tlb_semderiv_rows()
{
    // Static storage is needed because the returned span points into this table. The last two
    // numbers of a row agree with the fewest and most arguments its function reads.
    static constexpr tlb_row rows[] = {
        {"__sem_d2L_dS2", 2569, tlb_sem_d2L_dS2, 1, 0, 3, 4},
        {"__sem_d2L_dth2", 2570, tlb_sem_d2L_dth2, 1, 0, 4, 5},
        {"__sem_AtBA", 2571, tlb_sem_AtBA, 1, 0, 2, 2},
        {"__sem_dLdt_vechD", 2572, tlb_sem_dLdt_vechD, 1, 0, 5, 5},
    };
    return rows;
}
