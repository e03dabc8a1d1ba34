// The shared steps of the built-in handler frame.
#include "trelm/builtins/tlb_frame.h"

#include <cmath>
#include <cstdint>

#include "core/events.h"
#include "core/missing.h"
#include "trelm/vm/tlv_view.h"

// Converts handler arguments and delivers results. The delivery helpers share one order: release
// the m arguments, place the result, then clear the built-in's name. If placing fails, the name
// stays set, so the error is reported under it.
int32_t* tl_arg_reach = nullptr;

bool tl_dim_ok(double d, int32_t* out)
{
    // The negated comparison also refuses a NaN. 2.9 gives 2, while -0.5 fails instead of becoming
    // 0.
    if (mv_is_missing(d) || !(d >= 0) || d > double(TL_MAX_DIM)) return false;
    *out = static_cast<int32_t>(d);
    return true;
}

int32_t tl_dim_arg(double d)
{
    int32_t n = 0;
    if (!tl_dim_ok(d, &n)) tl_errcode = 3300;
    return n;
}

double tl_real_at(const tl_matrix* v, int64_t k)
{
    if (v->cu3 != 0) return tl_view_get_lin(v, k);
    return static_cast<const double*>(v->data)[k];
}

bool tl_arg_real_scalar(void* p, bool array, double* out)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (array && !tl_test_array(v)) return false;
    if (!tl_test_real(v) || !tl_test_scalar(v)) return false;
    *out = tl_real_at(v, 0);
    return true;
}

int32_t tl_round_int(double d)
{
    if (mv_is_missing(d) || std::isnan(d)) return 2147483647;
    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. The clamps precede the
    // cast, which is undefined outside the int32 range.
    const double r = std::floor(d + 0.5);
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(r);
}

void tl_release_args(int32_t m)
{
    for (int32_t i = 0; i < m; ++i) tl_pop();
}

bool tl_result_real(int32_t m, double x)
{
    tl_release_args(m);
    if (tl_push_real(&x)) return false;
    tl_bi_end();
    return true;
}

bool tl_result_str(int32_t m, const char* bytes, int64_t n)
{
    // bytes must not lie in an argument's storage, which this release may free before the push
    // reads it.
    tl_release_args(m);
    if (tl_push_str(bytes, n)) return false;
    tl_bi_end();
    return true;
}

bool tl_result_empty(int32_t m)
{
    tl_release_args(m);
    // This push gives true on success, the reverse of the two above.
    if (!tl_push_empty()) return false;
    tl_bi_end();
    return true;
}

void tl_result_replace(int32_t m, tl_matrix* r)
{
    // The result is held across the release, so that a result that is one
    // of the arguments (or refers to one) survives it.
    ++r->lc;
    tl_release_args(m);
    if (tl_stk.top + 1 >= tl_stk.limit) {  // only a call without arguments
        // Drops the reference taken above and frees r unless something else still holds it.
        if (--r->lc <= 0) tl_free_matrix(r);
        tl_errcode = 3998;
        return;
    }
    *++tl_stk.top = r;
    tl_bi_end();
}

bool tl_break_poll()
{
    util_poll_tick();
    if (!break_flag) return false;
    tl_errcode = TL_ERR_BREAK;
    return true;
}
