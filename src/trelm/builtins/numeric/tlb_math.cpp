// The elementary mathematical and rounding built-ins, each a name and a
// scalar routine handed to a mapper (tlb_map), with arg() and chebyeval()
// that have handlers of their own. The scalar routines are the numeric
// library's; only the screens of sqrt(), ln() and the rules of mod() and
// the missing-value passes of the rounding built-ins are written here.
#include <cmath>

#include "core/ibmfloat.h"
#include "core/missing.h"
#include "numeric/convert.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/numeric/tlb_map.h"
#include "trelm/builtins/numeric/tlb_numeric.h"
#include "trelm/vm/tlv_cx.h"
#include "trelm/vm/tlv_view.h"

namespace tlb_math_local {
namespace {

// Missing values are stored as very large doubles, so without the test they would get an ordinary
// root. Any missing or negative x gives MV_SYS; 0 gives 0.
double r_sqrt(double x) { return mv_is_missing(x) || x < 0 ? MV_SYS : std::sqrt(x); }
// Zero is screened out too, as std::log would return minus infinity.
double r_ln(double x) { return mv_is_missing(x) || x <= 0 ? MV_SYS : std::log(x); }
double r_round1(double x) { return num_round(x, 1); }
// Storing the value in a 4-byte float and reading it back is what drops the extra precision.
double r_floatround(double x)
{
    float f;
    num_double_to_float(&f, x);
    return num_float_to_double(&f);
}
// The result takes the sign of y, which must be positive: for x = -7 and y = 3 the quotient floors
// to -3, giving -7 + 9 = 2. A y of 0 or less gives MV_SYS.
double r_mod(double x, double y)
{
    if (mv_is_missing(x) || mv_is_missing(y) || y <= 0) return MV_SYS;
    const double r = x - y * std::floor(x / y);
    // x / y is rounded, so it can land on the next integer up and leave r slightly below 0; adding
    // y brings it back into range.
    return r < 0 ? r + y : r;
}

// The argument's type picks the routine, not its value: a real -1 gives missing through r_sqrt,
// while a complex -1 goes to tlb_cx_sqrt.
void tlb_sqrt(int32_t) { tl_map_numeric("sqrt()", r_sqrt, tlb_cx_sqrt); }
void tlb_exp(int32_t) { tl_map_numeric("exp()", num_exp, tlb_cx_exp); }
void tlb_ln(int32_t) { tl_map_numeric("ln()", r_ln, tlb_cx_log); }
// With nullptr as the complex routine, a complex argument fails with 3253.
void tlb_factorial(int32_t) { tl_map_numeric("factorial()", num_factorial, nullptr); }
void tlb_lnfactorial(int32_t) { tl_map_numeric("lnfactorial()", num_lnfactorial_ml, nullptr); }
void tlb_sin(int32_t) { tl_map_numeric("sin()", num_sin, tlb_cx_sin); }
void tlb_cos(int32_t) { tl_map_numeric("cos()", num_cos, tlb_cx_cos); }
void tlb_tan(int32_t) { tl_map_numeric("tan()", num_tan, tlb_cx_tan); }
void tlb_sinh(int32_t) { tl_map_numeric("sinh()", num_sinh, tlb_cx_sinh); }
void tlb_cosh(int32_t) { tl_map_numeric("cosh()", num_cosh, tlb_cx_cosh); }
void tlb_asinr(int32_t) { tl_map_numeric("asinr()", num_asin, nullptr); }
void tlb_acosr(int32_t) { tl_map_numeric("acosr()", num_acos, nullptr); }
void tlb_atanr(int32_t) { tl_map_numeric("atanr()", num_atan, nullptr); }
void tlb_asinhr(int32_t) { tl_map_numeric("asinhr()", num_asinh, nullptr); }
void tlb_acoshr(int32_t) { tl_map_numeric("acoshr()", num_acosh, nullptr); }
void tlb_lngamma(int32_t) { tl_map_numeric("lngamma()", num_lngamma, tlb_cx_lngamma); }

// tl_map1 and its kin do not set the name, so these handlers must do it before mapping, unlike
// those that use tl_map_numeric.
void tlb_floor(int32_t)
{
    tl_bi_begin("floor()");
    tl_map1(num_floor);
}
void tlb_ceil(int32_t)
{
    tl_bi_begin("ceil()");
    tl_map1(num_ceil);
}
void tlb_trunc(int32_t)
{
    tl_bi_begin("trunc()");
    tl_map1(num_trunc);
}
// The mapper must match the number of arguments, since each reads a fixed number of slots from the
// top of the stack. Without a second argument the unit is 1.
void tlb_round(int32_t m)
{
    tl_bi_begin("round()");
    if (!tl_arg_given(m, 2))
        tl_map1(r_round1);
    else
        tl_map2(num_round);
}
void tlb_floatround(int32_t)
{
    tl_bi_begin("floatround()");
    tl_map1(r_floatround);
}
void tlb_mod(int32_t)
{
    tl_bi_begin("mod()");
    tl_map2(r_mod);
}
void tlb_comb(int32_t)
{
    tl_bi_begin("comb()");
    tl_map2(num_comb);
}
// num_atan2 takes the ordinate first, as the call in tlb_arg shows, while the built-in takes the
// abscissa first. atan2(1, 0) therefore calls num_atan2(0, 1), which is 0.
void tlb_atan2(int32_t)
{
    tl_bi_begin("atan2()");
    tl_map2_rev(num_atan2);
}
void tlb_digamma(int32_t)
{
    tl_bi_begin("digamma()");
    tl_map1(num_digamma);
}
void tlb_trigamma(int32_t)
{
    tl_bi_begin("trigamma()");
    tl_map1(num_trigamma);
}

// The angle of each complex element, in (-pi, pi].
void tlb_arg(int32_t m)
{
    tl_bi_begin("arg()");
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    auto* z = static_cast<tl_matrix*>(p);
    if (!tl_test_array(z) || !tl_test_complex(z)) return;
    if (tl_break_poll()) return;
    tl_matrix* r = tl_new_matrix(TL_REAL, z->u1, z->u2);
    if (!r) return;
    const int64_t n = int64_t(z->u1) * z->u2;
    const auto* d = static_cast<const double*>(z->data);
    auto* out = static_cast<double*>(r->data);
    // Imaginary parts follow all n real parts, so element k is the pair d[k], d[n + k]. For 0 + 1i
    // the angle is pi / 2.
    for (int64_t k = 0; k < n; ++k) out[k] = num_atan2(d[n + k], d[k]);
    tl_result_replace(m, r);
}

// chebyeval(c, a, b, x): the Chebyshev series with coefficients c on
// [a, b] at every element of x, by Clenshaw's recurrence.
void tlb_chebyeval(int32_t m)
{
    tl_bi_begin("chebyeval()");
    tl_matrix* a[4];
    // All four arguments must be matrices before any is tested as real, so a type error in the
    // first does not hide a non-matrix in the last.
    for (int k = 0; k < 4; ++k) {
        if (!tl_test_matrix(tl_arg_any(m, k + 1))) return;
        a[k] = tl_arg(m, k + 1);
    }
    for (auto* v : a)
        if (!tl_test_real(v)) return;
    const tl_matrix *c = a[0], *x = a[3];
    // 3204 is stored last, so it is the code reported whichever of the three shape tests fails.
    if (!tl_test_scalar(a[1]) || !tl_test_scalar(a[2]) || !tl_test_rowvector(c)) {
        tl_errcode = 3204;
        return;
    }
    // The recurrence reads c's first element unconditionally, so at least one coefficient is
    // required; an empty x is refused as well.
    if (c->u2 < 1 || int64_t(x->u1) * x->u2 < 1) {
        tl_bi_fail(3200);
        return;
    }
    tl_matrix* r = tl_new_matrix(TL_REAL, x->u1, x->u2);
    if (!r) return;
    const double lo = tl_real_at(a[1], 0), hi = tl_real_at(a[2], 0);
    const int32_t n = c->u2;
    // A missing bound or coefficient, or lo >= hi, makes every result missing instead of raising
    // an error. It also keeps hi - lo from being 0 in the division below.
    bool bad = mv_is_missing(lo) || mv_is_missing(hi) || lo >= hi;
    for (int32_t k = 0; k < n && !bad; ++k) bad = mv_is_missing(tl_real_at(c, k));
    const int64_t N = int64_t(x->u1) * x->u2;
    auto* out = static_cast<double*>(r->data);
    for (int64_t e = 0; e < N; ++e) {
        const double v = tl_real_at(x, e);
        if (bad || v < lo || v > hi) {  // a missing v lies above hi
            out[e] = MV_SYS;
            continue;
        }
        // Maps [lo, hi] onto [-1, 1]: on [0, 10], v = 7.5 gives (15 - 10) / 10 = 0.5.
        const double y = (2 * v - lo - hi) / (hi - lo);
        double d = 0, f = 0;
        // Runs from the highest coefficient down to the second, with d the latest term and f the
        // one before it. For c = (2, 3, 4) and y = 0.5, d becomes 4, then 4 - 0 + 3 = 7 while f
        // becomes 4.
        for (int32_t k = n - 1; k >= 1; --k) {
            const double t = d;
            d = 2 * y * d - f + tl_real_at(c, k);
            f = t;
        }
        // The first coefficient counts by half. The example ends as 0.5 * 7 - 4 + 1 = 0.5, which
        // equals 1 + 3 * 0.5 + 4 * (-0.5).
        out[e] = y * d - f + tl_real_at(c, 0) / 2;
    }
    tl_result_replace(m, r);
}

// The last two numbers of a row are the fewest and the most arguments. ln and log are one built-in
// under two names and share the number 272.
constexpr tlb_row rows[] = {
    {"sqrt", 270, tlb_sqrt, 4, 0, 1, 1},
    {"exp", 271, tlb_exp, 4, 0, 1, 1},
    {"ln", 272, tlb_ln, 4, 0, 1, 1},
    {"log", 272, tlb_ln, 4, 0, 1, 1},
    {"factorial", 273, tlb_factorial, 1, 0, 1, 1},
    {"lnfactorial", 274, tlb_lnfactorial, 1, 0, 1, 1},
    {"sin", 275, tlb_sin, 4, 0, 1, 1},
    {"cos", 276, tlb_cos, 4, 0, 1, 1},
    {"tan", 277, tlb_tan, 4, 0, 1, 1},
    {"sinh", 278, tlb_sinh, 4, 0, 1, 1},
    {"cosh", 279, tlb_cosh, 4, 0, 1, 1},
    {"asinr", 280, tlb_asinr, 1, 0, 1, 1},
    {"acosr", 281, tlb_acosr, 1, 0, 1, 1},
    {"atanr", 282, tlb_atanr, 1, 0, 1, 1},
    {"asinhr", 283, tlb_asinhr, 1, 0, 1, 1},
    {"acoshr", 284, tlb_acoshr, 1, 0, 1, 1},
    {"lngamma", 285, tlb_lngamma, 4, 0, 1, 1},
    {"floor", 286, tlb_floor, 1, 0, 1, 1},
    {"ceil", 287, tlb_ceil, 1, 0, 1, 1},
    {"trunc", 288, tlb_trunc, 1, 0, 1, 1},
    {"round", 289, tlb_round, 1, 0, 1, 2},
    {"floatround", 290, tlb_floatround, 1, 0, 1, 1},
    {"mod", 291, tlb_mod, 1, 0, 2, 2},
    {"comb", 292, tlb_comb, 1, 0, 2, 2},
    {"atan2", 293, tlb_atan2, 1, 0, 2, 2},
    {"digamma", 294, tlb_digamma, 1, 0, 1, 1},
    {"trigamma", 295, tlb_trigamma, 1, 0, 1, 1},
    {"arg", 296, tlb_arg, 1, 0, 1, 1},
    {"chebyeval", 297, tlb_chebyeval, 1, 0, 4, 4},
};

}  // namespace
}  // namespace tlb_math_local

std::span<const tlb_row> tlb_math_rows() { return tlb_math_local::rows; }
