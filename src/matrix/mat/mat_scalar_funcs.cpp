/*
 * Computes single numbers from stored matrices: trace, determinant, sizes, counts, tests, elements
 * and a normal log density. A matrix is named by a slot text, which is split into a kind and a
 * name; mat_lookup reads the kind from the global mat_cur_kind, so that must be set before each
 * lookup. Functions that hold a kind_keeper put the caller's kind back on every return. Failures
 * such as an absent matrix or a wrong shape give the system missing value, not an error code,
 * except that mat_el_checked also returns a flag.
 */
#include "matrix/mat/mat_scalar_funcs.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "matrix/mat/mat_expr.h"
#include "matrix/mat/mat_ops.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "numeric/mvnormal.h"

namespace {


// Puts mat_cur_kind back as it was found.
struct kind_keeper {
    // Taken when the object is constructed, so a kind_keeper must be declared before the first
    // lookup() in a function. Copying is disabled because a second copy would restore the kind
    // again at some other moment.
    int32_t old = mat_cur_kind;
    ~kind_keeper() { mat_cur_kind = old; }
    kind_keeper() = default;
    kind_keeper(const kind_keeper&) = delete;
    kind_keeper& operator=(const kind_keeper&) = delete;
};

// Leaves mat_cur_kind at the slot's kind, which is why callers hold a kind_keeper. False means
// that no such matrix exists, and the handle must then not be read.
bool lookup(const char* slot, mat_handle* h)
{
    mat_cur_kind = mat_slot_kind(slot);
    mat_lookup(mat_slot_name(slot), h);
    return h->object != nullptr;
}

// Blocks come from mem_alloc and are given back with free, so the default delete of unique_ptr
// would be wrong here.
struct free_block {
    void operator()(double* p) const { std::free(p); }
};
using block = std::unique_ptr<double, free_block>;
// The result can be null, which the caller has to test.
block doubles(int64_t n) { return block(static_cast<double*>(mem_alloc(n * static_cast<int64_t>(sizeof(double))))); }

// Accepts either orientation; a 1 x 1 matrix is a vector of length 1.
bool is_vector_of(const mat_handle& h, int32_t k) { return (h.rows == 1 && h.cols == k) || (h.cols == 1 && h.rows == k); }

}  // namespace

// Only the diagonal is read, so missing values elsewhere do not matter, while one on the diagonal
// makes the whole trace missing.
double mat_trace(const char* slot)
{
    kind_keeper keep;
    mat_handle h;
    if (!lookup(slot, &h) || h.rows != h.cols) return MV_SYS;
    double s = 0.0;
    for (int32_t i = 0; i < h.rows; ++i) {
        const double x = mat_get(&h, i, i);
        if (mv_is_missing(x)) return MV_SYS;
        s += x;
    }
    return s;
}

// Gaussian elimination with row swaps; the determinant is the product of the pivots, negated once
// per swap. For rows (0, 2) and (3, 4) the swap makes p -1, the pivots are 3 and 2, and the result
// is -6.
double mat_det(const char* slot)
{
    kind_keeper keep;
    mat_handle h;
    if (!lookup(slot, &h) || h.rows != h.cols) return MV_SYS;
    const int32_t n = h.rows;
    for (int32_t i = 0; i < n; ++i) {
        // A symmetric matrix repeats its lower triangle, so checking that half is enough.
        const int32_t end = h.type == MAT_SYMMETRIC ? i + 1 : n;
        for (int32_t j = 0; j < end; ++j)
            if (mv_is_missing(mat_get(&h, i, j))) return MV_SYS;
    }
    // The elimination works on a dense copy, the scratch "<mat1>", dropped
    // on every way out.
    struct scratch_drop {
        // Declared after keep and so destroyed before it: the scratch is dropped first, then the
        // caller's kind is restored. Standing before the copy, it also covers a copy that fails.
        ~scratch_drop() { mat_drop_kind(MAT_SCRATCH1, OBJ_MATRIX); }
    } drop;
    if (mat_copy_kind(MAT_SCRATCH1, OBJ_MATRIX, mat_slot_name(slot), mat_slot_kind(slot), 0)) return MV_SYS;
    mat_cur_kind = OBJ_MATRIX;
    mat_handle w;
    mat_lookup(MAT_SCRATCH1, &w);
    // The indexing below assumes n full rows one after another, which only dense storage gives.
    if (!w.data || w.type != MAT_DENSE) return MV_SYS;
    double* a = w.data;
    auto at = [&](int32_t i, int32_t j) -> double& { return a[static_cast<int64_t>(i) * n + j]; };
    double p = 1.0;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = i + 1; j < n; ++j) {
            // Swapping at each larger element leaves the largest of the column as pivot at the
            // end, and every swap flips the sign.
            if (std::fabs(at(j, i)) > std::fabs(at(i, i))) {
                for (int32_t k = 0; k < n; ++k) std::swap(at(i, k), at(j, k));
                p = -p;
            }
        }
        const double pivot = at(i, i);
        // The pivot is the largest in size from row i down, so zero here means nothing is left to
        // eliminate with and the determinant is zero. It also prevents a division by zero.
        if (pivot == 0.0) return 0.0;
        for (int32_t j = i + 1; j < n; ++j) {
            const double f = at(j, i) / pivot;
            for (int32_t k = 0; k < n; ++k) at(j, k) -= f * at(i, k);
        }
        p *= pivot;
    }
    return p;
}

// Zero asks for the rows, any other value for the columns.
double mat_dim(int which, const char* slot)
{
    kind_keeper keep;
    mat_handle h;
    if (!lookup(slot, &h)) return MV_SYS;
    return which ? h.cols : h.rows;
}

// The comparison is exact: a tiny nonzero diagonal element is not counted.
double mat_diag0cnt(const char* slot)
{
    kind_keeper keep;
    mat_handle h;
    if (!lookup(slot, &h) || h.rows != h.cols) return MV_SYS;
    int32_t count = 0;
    for (int32_t i = 0; i < h.rows; ++i)
        if (mat_get(&h, i, i) == 0.0) ++count;
    return count;
}

double mat_has_missing(const char* slot)
{
    kind_keeper keep;
    mat_handle h;
    if (!lookup(slot, &h)) return MV_SYS;
    for (int32_t i = 0; i < h.rows; ++i)
        for (int32_t j = 0; j < h.cols; ++j)
            if (mv_is_missing(mat_get(&h, i, j))) return 1.0;
    return 0.0;
}

// Symmetric storage settles the answer without reading elements. A matrix that is not square is a
// plain 0, not missing, and the comparison allows no tolerance.
double mat_issym_exact(const char* slot)
{
    kind_keeper keep;
    mat_handle h;
    if (!lookup(slot, &h)) return MV_SYS;
    if (h.type == MAT_SYMMETRIC) return 1.0;
    if (h.rows != h.cols) return 0.0;
    for (int32_t i = 0; i < h.rows; ++i)
        for (int32_t j = 0; j < i; ++j)
            if (!(mat_get(&h, i, j) == mat_get(&h, j, i))) return 0.0;
    return 1.0;
}

// Largest |x - y| / (|y| + 1) over all elements. The second matrix sets the scale, so order
// matters: 3 against 1 gives 2/2 = 1, but 1 against 3 gives 2/4 = 0.5.
double mat_mreldif(const char* a, const char* b)
{
    kind_keeper keep;
    mat_handle ha, hb;
    if (!lookup(a, &ha) || !lookup(b, &hb) || ha.rows != hb.rows || ha.cols != hb.cols) return MV_SYS;
    const bool skip_equal = set_version >= 800;
    double r = 0.0;
    for (int32_t i = 0; i < ha.rows; ++i)
        for (int32_t j = 0; j < ha.cols; ++j) {
            const double x = mat_get(&ha, i, j), y = mat_get(&hb, i, j);
            // From version 8 on, equal elements are passed over before the missing test, so the
            // same missing value in both places counts as no difference. Under older versions it
            // makes the result missing.
            if (skip_equal && x == y) continue;
            if (mv_is_missing(x) || mv_is_missing(y)) return MV_SYS;
            const double d = std::fabs(x - y) / (std::fabs(y) + 1.0);
            if (d > r) r = d;
        }
    return r;
}

double mat_stripe_pos(int which, const char* slot, const char* text)
{
    kind_keeper keep;
    const ms_stripe* s = ms_find(mat_slot_name(slot), which ? mat_slot_colstripe_kind(slot) : mat_slot_rowstripe_kind(slot));
    if (!s) return MV_SYS;
    // Empty text stands for the first element, but only once the stripe is known to exist.
    if (!*text) return 1.0;
    // An element, or an equation alone for its first element.
    int32_t at = 0;
    // The search counts from 0, the result from 1.
    return ms_find_elem(nullptr, s, -1, text, 2, 1, &at) ? MV_SYS : at + 1.0;
}

double mat_el(const char* slot, double i, double j)
{
    kind_keeper keep;
    mat_handle h;
    if (!lookup(slot, &h) || std::isnan(i) || std::isnan(j)) return MV_SYS;
    const double r = std::floor(i), c = std::floor(j);
    // Subscripts are rounded down first, so 2.9 means 2 and 0.5 falls outside. The range is tested
    // on the doubles, before the casts, because a huge value would not fit an int32_t.
    if (!(r >= 1 && c >= 1 && r <= h.rows && c <= h.cols)) return MV_SYS;
    return mat_get(&h, static_cast<int32_t>(r) - 1, static_cast<int32_t>(c) - 1);
}

// Tells a failed lookup (1) from an element that is itself missing (0), which mat_el cannot do.
// Slots that do not begin with m are refused before any lookup.
int mat_el_checked(const char* slot, double i, double j, double* out)
{
    *out = MV_SYS;
    if (slot[0] != 'm') return 1;
    kind_keeper keep;
    mat_handle h;
    if (!lookup(slot, &h) || std::isnan(i) || std::isnan(j)) return 1;
    const double r = std::floor(i), c = std::floor(j);
    if (!(r >= 1 && c >= 1 && r <= h.rows && c <= h.cols)) return 1;
    *out = mat_get(&h, static_cast<int32_t>(r) - 1, static_cast<int32_t>(c) - 1);
    return 0;
}

double mat_lnmvnormalden(const char* m, const char* v, const char* x)
{
    mat_handle hm, hv, hx;
    if (mat_find_operand(mat_slot_name(m), mat_slot_kind(m), &hm)) return MV_SYS;
    if (mat_find_operand(mat_slot_name(v), mat_slot_kind(v), &hv)) return MV_SYS;
    if (mat_find_operand(mat_slot_name(x), mat_slot_kind(x), &hx)) return MV_SYS;
    for (const mat_handle* h : {&hm, &hv, &hx})
        if (h->rows < 1 || h->cols < 1 || h->rows > matsize || h->cols > matsize) return MV_SYS;
    // The mean sets the dimension k, and the other two operands must fit it. A 3 x 2 mean gives k
    // = 3 and then fails the vector test.
    const int32_t k = hm.rows == 1 ? hm.cols : hm.rows;
    if (!is_vector_of(hm, k) || hv.rows != k || hv.cols != k || !is_vector_of(hx, k)) return MV_SYS;
    // The element-by-element symmetry test is needed only when the storage does not already
    // guarantee it.
    if (hv.type != MAT_SYMMETRIC && !mat_is_symmetric(mat_slot_name(v), mat_slot_kind(v))) return MV_SYS;
    // The lookups again: the symmetry test may have moved the current kind.
    mat_cur_kind = mat_slot_kind(m);
    mat_lookup(mat_slot_name(m), &hm);
    mat_cur_kind = mat_slot_kind(v);
    mat_lookup(mat_slot_name(v), &hv);
    mat_cur_kind = mat_slot_kind(x);
    mat_lookup(mat_slot_name(x), &hx);
    // Working copies; without memory for them there is no density to give.
    block mean = doubles(k), var = doubles(static_cast<int64_t>(k) * k), at = doubles(k);
    if (!mean || !var || !at) return MV_SYS;
    for (int32_t i = 0; i < k; ++i) {
        // Mean and point may each be a row or a column, independently of each other; both are
        // flattened to plain arrays of length k.
        mean.get()[i] = hm.rows == 1 ? mat_get(&hm, 0, i) : mat_get(&hm, i, 0);
        at.get()[i] = hx.rows == 1 ? mat_get(&hx, 0, i) : mat_get(&hx, i, 0);
        for (int32_t j = 0; j < k; ++j) var.get()[static_cast<int64_t>(i) * k + j] = mat_get(&hv, i, j);
    }
    return dist_lnmvnormalden(k, mean.get(), var.get(), at.get());
}
