// hash1(): the one-at-a-time hash of all elements of a matrix, optionally
// scaled into 1..n.
#include "trelm/builtins/numeric/tlb_hash.h"

#include <cstring>

#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_hash.h"
#include "trelm/vm/tlv_view.h"

// Checks arguments in order and stores a code or returns at the first failure, before any element
// is read. The 32-bit state h is then threaded through every element in row-major order, so the
// same values in another order or type can hash differently.
void tlb_hash1(int32_t m)
{
    tl_bi_begin("hash1()");
    tl_matrix* x = tl_arg(m, 1);
    if (!tl_test_matrix(x)) return;
    if (x->cu2 != TL_REAL && x->cu2 != TL_COMPLEX && x->cu2 != TL_STRING && x->cu2 != TL_POINTER) {
        tl_errcode = 3250;
        return;
    }
    for (int32_t k = 2; k <= m; ++k) {
        tl_matrix* a = tl_arg(m, k);
        if (!tl_test_matrix(a) || tl_view_no_opvars(a)) return;
    }
    uint32_t n = 0;
    if (tl_arg_given(m, 2)) {
        tl_matrix* a = tl_arg(m, 2);
        if (!tl_test_real(a) || !tl_test_scalar(a)) return;
        const double v = tl_real_at(a, 0);
        // A missing n leaves n at 0, the same as omitting it. Otherwise the value is truncated:
        // 10.9 gives 10, while 0.5 fails with 3300.
        if (v < MV_SYS) {
            if (!(v >= 1 && v <= 2147483647.0)) {
                tl_errcode = 3300;
                return;
            }
            n = static_cast<uint32_t>(v);
        }
    }
    int order = TL_HASH_LSB_FIRST;
    if (tl_arg_given(m, 3)) {
        tl_matrix* a = tl_arg(m, 3);
        if (!tl_test_real(a) || !tl_test_scalar(a)) return;
        const double v = tl_real_at(a, 0);
        // Only 1 changes the byte order; 2 and missing keep the default, and 1.5 or 3 fails with
        // 3300.
        if (v == 1)
            order = TL_HASH_MSB_FIRST;
        else if (v != 2 && v < MV_SYS) {
            tl_errcode = 3300;
            return;
        }
    }
    if (tl_view_refresh(x)) return;

    uint32_t h = 0;
    // Widened before multiplying, as the product of two 32-bit counts can exceed 32 bits.
    const int64_t count = int64_t(x->u1) * x->u2;
    // Text is fed by length and takes no byte order, so the third argument has no effect on
    // strings.
    if (x->cu3 && x->cu2 == TL_STRING) {
        char buf[TL_VIEW_STRBUF];
        for (int64_t k = 0; k < count; ++k) {
            const char* s = tl_view_get_str_lin(x, k, buf);
            h = tl_hash_feed(h, s, static_cast<int64_t>(strlen(s)));
        }
    } else if (x->cu3) {
        for (int64_t k = 0; k < count; ++k) {
            const double d = tl_view_get_lin(x, k);
            h = tl_hash_step(h, order, &d, 8);
        }
    } else if (x->cu2 == TL_STRING) {
        void* const* s = static_cast<void* const*>(x->data);
        for (int64_t k = 0; k < count; ++k) h = tl_hash_feed(h, tl_str_bytes(s[k]), tl_str_len(s[k]));
    } else if (x->cu2 == TL_COMPLEX) {
        // Complex data is stored as all real parts, then all imaginary parts. With two elements
        // the planes 1,2 and 3,4 are hashed as 1,3,2,4, element by element.
        const auto* d = static_cast<const double*>(x->data);
        for (int64_t k = 0; k < count; ++k) {
            h = tl_hash_step(h, order, &d[k], 8);
            h = tl_hash_step(h, order, &d[count + k], 8);
        }
    } else {
        // Reals and pointers: the 8 bytes of each slot.
        const auto* p = static_cast<const char*>(x->data);
        for (int64_t k = 0; k < count; ++k) h = tl_hash_step(h, order, p + 8 * k, 8);
    }
    // The 1 is added after conversion to double, so the largest 32-bit value cannot wrap to 0.
    const double r = n == 0 ? double(tl_hash_final(h, 0)) + 1 : double(tl_hash_final(h, n)) + 1;
    tl_result_real(m, r);
}

std::span<const tlb_row> tlb_hash_rows()
{
    static constexpr tlb_row rows[] = {
        {"hash1", 1568, tlb_hash1, 1, 1, 1, 3},
    };
    return rows;
}
