// Complex values taken apart and put together: conj(), Re(), Im(), C().
// A complex value is missing when its real part is; whatever is produced
// here carries the same missing code in both parts.
#include <cstring>

#include "core/missing.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/numeric/tlb_map.h"
#include "trelm/builtins/numeric/tlb_numeric.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_value.h"

namespace tlb_complex_local {
namespace {

// The cast comes before the multiply, so the product is formed in 64 bits: 50000 by 50000 gives
// 2500000000, more than a signed 32-bit product can hold. Complex data keep this many real parts
// first and then as many imaginary parts, so element k is the pair at k and n + k.
int64_t cx_count_of(const tl_matrix* x) { return int64_t(x->u1) * x->u2; }

void tlb_conj(int32_t m)
{
    tl_bi_begin("conj()");
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    auto* z = static_cast<tl_matrix*>(p);
    if (!tl_test_array(z)) return;
    if (z->cu2 == TL_REAL) {
        tl_result_reuse();
        return;
    }
    if (z->cu2 != TL_COMPLEX) {
        tl_bi_fail(3251);
        return;
    }
    // The sign change is made in place only when lc is 1; otherwise it goes into a duplicate and
    // the argument's own data stay as they were.
    tl_matrix* r = z->lc == 1 ? z : tl_dup(z);
    if (!r) return;
    const int64_t n = cx_count_of(r);
    auto* d = static_cast<double*>(r->data);
    // Only the imaginary half is visited. With n = 2, the values 1+2i and 3-4i lie as 1, 3, 2, -4
    // and become 1, 3, -2, 4. A missing code is left alone, since negating it would turn it into
    // an ordinary negative number.
    for (int64_t k = 0; k < n; ++k)
        if (!mv_is_missing(d[n + k])) d[n + k] = -d[n + k];
    if (r != z)
        tl_result_replace(m, r);
    else
        tl_result_reuse();
}

void tlb_Re(int32_t m)
{
    tl_bi_begin("Re()");
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    auto* z = static_cast<tl_matrix*>(p);
    if (z->cu2 == TL_REAL) {
        tl_result_reuse();
        return;
    }
    if (z->cu2 != TL_COMPLEX) {
        tl_bi_fail(3251);
        return;
    }
    tl_matrix* r = tl_new_matrix(TL_REAL, z->u1, z->u2);
    if (!r) return;
    const int64_t n = cx_count_of(z);
    // The first n doubles are the real half, missing codes included, so one block copy is enough.
    // An empty matrix is skipped because memcpy requires valid pointers even for zero bytes.
    if (n) memcpy(r->data, z->data, size_t(n) * sizeof(double));
    tl_result_replace(m, r);
}

void tlb_Im(int32_t m)
{
    tl_bi_begin("Im()");
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    auto* z = static_cast<tl_matrix*>(p);
    if (!tl_test_array(z)) return;
    if (z->cu2 != TL_REAL && z->cu2 != TL_COMPLEX) {
        tl_bi_fail(3251);
        return;
    }
    const int64_t n = cx_count_of(z);
    if (z->cu2 == TL_REAL && z->lc == 1) {
        auto* d = static_cast<double*>(z->data);
        for (int64_t k = 0; k < n; ++k) d[k] = 0;
        tl_result_reuse();
        return;
    }
    tl_matrix* r = tl_new_matrix(TL_REAL, z->u1, z->u2);
    if (!r) return;
    auto* out = static_cast<double*>(r->data);
    if (z->cu2 == TL_REAL) {
        for (int64_t k = 0; k < n; ++k) out[k] = 0;
    } else {
        const auto* d = static_cast<const double*>(z->data);
        // The real part decides whether an element is missing, so its code is passed on in place
        // of whatever the imaginary half holds.
        for (int64_t k = 0; k < n; ++k) out[k] = mv_is_missing(d[k]) ? d[k] : d[n + k];
    }
    tl_result_replace(m, r);
}

// tlb_C calls this after testing the argument, which is why no test is repeated here.
void c_of_one(int32_t m)
{
    auto* z = tl_arg(m, 1);
    if (z->cu2 == TL_COMPLEX) {
        tl_result_reuse();
        return;
    }
    if (z->cu2 != TL_REAL) {
        tl_bi_fail(3251);
        return;
    }
    tl_matrix* r = tl_new_matrix(TL_COMPLEX, z->u1, z->u2);
    if (!r) return;
    const int64_t n = cx_count_of(z);
    const auto* d = static_cast<const double*>(z->data);
    auto* out = static_cast<double*>(r->data);
    for (int64_t k = 0; k < n; ++k) {
        out[k] = d[k];
        // The imaginary part is 0 unless the real part is missing; then both halves get the same
        // code.
        out[n + k] = mv_is_missing(d[k]) ? d[k] : 0;
    }
    tl_result_replace(m, r);
}

void tlb_C(int32_t m)
{
    tl_bi_begin("C()");
    for (int32_t k = 1; k <= m; ++k) {
        void* p = tl_arg_any(m, k);
        if (!tl_test_matrix(p) || !tl_test_array(static_cast<tl_matrix*>(p))) return;
    }
    if (!tl_arg_given(m, 2)) {
        c_of_one(m);
        return;
    }
    tl_matrix* a[2] = {tl_arg(m, 1), tl_arg(m, 2)};
    // With two arguments both must be real; an already complex value is accepted only in the
    // one-argument form.
    if (!tl_test_real(a[0]) || !tl_test_real(a[1])) return;
    tl_bcast shape;
    if (!tl_bcast_shape(a, 2, &shape)) return;
    tl_matrix* r = tl_new_matrix(TL_COMPLEX, shape.rows, shape.cols);
    if (!r) return;
    const int64_t n = int64_t(shape.rows) * shape.cols;
    const auto* re = static_cast<const double*>(a[0]->data);
    const auto* im = static_cast<const double*>(a[1]->data);
    auto* out = static_cast<double*>(r->data);
    int64_t k = 0;
    for (int32_t i = 0; i < shape.rows; ++i)
        for (int32_t j = 0; j < shape.cols; ++j, ++k) {
            // If either part is missing, its code goes into both; if both are, the real part's
            // code wins.
            double x = re[tl_bcast_index(shape.rows, shape.cols, i, j, a[0])];
            double y = im[tl_bcast_index(shape.rows, shape.cols, i, j, a[1])];
            if (mv_is_missing(x))
                y = x;
            else if (mv_is_missing(y))
                x = y;
            out[k] = x;
            out[n + k] = y;
        }
    tl_result_replace(m, r);
}

// The last two numbers are the fewest and most arguments, so only C() has to ask whether a second
// was given.
constexpr tlb_row rows[] = {
    {"conj", 260, tlb_conj, 4, 0, 1, 1},
    {"Re", 261, tlb_Re, 1, 0, 1, 1},
    {"Im", 262, tlb_Im, 1, 0, 1, 1},
    {"C", 263, tlb_C, 3, 0, 1, 2},
};

}  // namespace
}  // namespace tlb_complex_local

std::span<const tlb_row> tlb_complex_rows() { return tlb_complex_local::rows; }
