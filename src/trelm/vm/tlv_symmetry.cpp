/*
 * Decides whether a square array equals its transpose or its conjugate transpose. Both tests first
 * go through square_array, so null, functions, views and non-square arrays answer 0. The element
 * type then picks a comparison, which mirrored applies to the pairs below the diagonal until one
 * differs. Complex data lies in two planes, all real parts and then all imaginary parts, hence the
 * n * n offset.
 */
#include "trelm/vm/tlv_symmetry.h"

#include <cstdint>

#include "core/missing.h"
#include "trelm/vm/tlv_ops_rel.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"

namespace {

const tl_matrix* square_array(const void* p)
{
    // The function test must come before the cast, since a function object is not a tl_matrix.
    if (!p || tl_is_function(p)) return nullptr;
    const auto* v = static_cast<const tl_matrix*>(p);
    if (v->cu3 != 0 || v->u1 != v->u2) return nullptr;
    return v;
}

// Element (i, j) equals element (j, i) for every pair below the diagonal.
template <typename Eq>
bool mirrored(int32_t n, Eq eq)
{
    // For n = 3 the index pairs are 3/1, 6/2 and 7/5; n = 0 or 1 has no pairs and counts as
    // mirrored.
    for (int64_t i = 1; i < n; ++i)
        for (int64_t j = 0; j < i; ++j)
            if (!eq(i * n + j, j * n + i)) return false;
    return true;
}

// The conjugate keeps a missing imaginary part as it is.
inline double conj_part(double x) { return x >= MV_SYS ? x : -x; }

}  // namespace

int tlb_is_symmetric(const void* p)
{
    const tl_matrix* v = square_array(p);
    if (!v) return 0;
    const int32_t n = v->u1;
    const int64_t nn = int64_t(n) * n;
    switch (v->cu2) {
    case TL_REAL:
    case TL_COMPLEX:
    {
        const auto* x = static_cast<const double*>(v->data);
        const bool cx = v->cu2 == TL_COMPLEX;
        return mirrored(n, [&](int64_t a, int64_t b) {
            return x[a] == x[b] && (!cx || x[nn + a] == x[nn + b]);
        });
    }
    case TL_STRING:
    {
        auto* s = static_cast<void* const*>(v->data);
        return mirrored(n, [&](int64_t a, int64_t b) { return tl_str_compare(s[a], s[b]) == 0; });
    }
    case TL_POINTER:
    {
        auto* s = static_cast<void* const*>(v->data);
        // Pointers match by identity: equal matrices at different addresses are a mismatch,
        // whereas strings above compare by text.
        return mirrored(n, [&](int64_t a, int64_t b) { return s[a] == s[b]; });
    }
    case TL_STRUCT:
    case TL_CLASS:
    {
        auto* s = static_cast<void* const*>(v->data);
        return mirrored(n, [&](int64_t a, int64_t b) { return tl_struct_equal(s[a], s[b]); });
    }
    default: return 0;
    }
}

int tlb_is_hermitian(const void* p)
{
    const tl_matrix* v = square_array(p);
    if (!v) return 0;
    if (v->cu2 == TL_REAL) return tlb_is_symmetric(p);
    if (v->cu2 != TL_COMPLEX) return 0;
    const int32_t n = v->u1;
    const int64_t nn = int64_t(n) * n;
    const auto* x = static_cast<const double*>(v->data);
    const double* im = x + nn;
    // The diagonal must be real (or missing) ...
    for (int64_t i = 0; i < n; ++i) {
        double d = im[i * n + i];
        if (d != 0 && d < MV_SYS) return 0;
    }
    // ... and each element the conjugate of its mirror.
    return mirrored(n, [&](int64_t a, int64_t b) { return x[a] == x[b] && im[a] == conj_part(im[b]); });
}
