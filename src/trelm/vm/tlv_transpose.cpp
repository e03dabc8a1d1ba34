// In-place transposition of an array's storage. Square arrays swap across
// the diagonal; others follow the permutation's cycles (element k of an r x
// c row-major array belongs at k * r mod (rc - 1)), marking visited
// positions in a bit map: on the stack for small arrays, else one bit per
// element from the heap, far below a second copy of the data.
#include "trelm/vm/tlv_transpose.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

constexpr int64_t STACK_BITS = 2040;

void transpose_square(double* a, int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = i + 1; j < n; ++j) std::swap(a[i * n + j], a[j * n + i]);
}

void transpose_cycles(double* a, int64_t r, int64_t c, uint8_t* seen)
{
    const int64_t n = r * c;
    const uint64_t m = static_cast<uint64_t>(n - 1);
    auto mark = [&](uint64_t k) { seen[k >> 3] |= static_cast<uint8_t>(1u << (k & 7)); };
    auto marked = [&](uint64_t k) { return (seen[k >> 3] >> (k & 7)) & 1u; };
    for (uint64_t s = 1; s < m; ++s) {
        if (marked(s)) continue;
        double carry = a[s];
        uint64_t k = s;
        do {
            k = static_cast<uint64_t>((static_cast<unsigned __int128>(k) * static_cast<uint64_t>(r)) % m);
            std::swap(carry, a[k]);
            mark(k);
        } while (k != s);
    }
}

// One plane of r x c doubles, seen holding at least rc bits.
void transpose_plane(double* a, int64_t r, int64_t c, uint8_t* seen)
{
    if (r == c) {
        transpose_square(a, r);
        return;
    }
    memset(seen, 0, static_cast<size_t>(r * c / 8 + 1));
    transpose_cycles(a, r, c, seen);
}

}  // namespace

int tlb_transpose_data(void* p)
{
    if (obj_kind_of(p) == TL_KIND_FUNCTION) {
        tl_errcode = 3102;
        return 1;
    }
    auto* v = static_cast<tl_matrix*>(p);
    if (v->cu2 != TL_REAL && v->cu2 != TL_COMPLEX) {
        tl_errcode = 3251;
        return 1;
    }
    if (v->cu3 != 0) {
        tl_errcode = 3103;
        return 1;
    }
    const int64_t r = v->u1, c = v->u2;
    if (r <= 1 || c <= 1) return 0;  // a vector reads the same either way
    // The bit map is taken before anything moves, so a failure leaves the
    // array as it was.
    uint8_t small[STACK_BITS / 8 + 1];
    uint8_t* seen = small;
    if (r != c && r * c >= STACK_BITS) {
        seen = static_cast<uint8_t*>(mem_alloc(r * c / 8 + 1));
        if (!seen) {
            tl_errcode = 3900;
            return 1;
        }
    }
    auto* d = static_cast<double*>(v->data);
    transpose_plane(d, r, c, seen);
    if (v->cu2 == TL_COMPLEX) transpose_plane(d + r * c, r, c, seen);
    if (seen != small) free(seen);
    return 0;
}
