// The Box-Cox smearing estimate: N^2 powers, with no Break poll (the
// caller's N is that of one prediction).
#include "trelm/builtins/estimation/tlb_boxcox.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/missing.h"
#include "core/output.h"
#include "numeric/elementary.h"
#include "trelm/builtins/tlb_frame.h"

namespace {

// Not an infinity or a NaN (its exponent bits are not all ones).
inline bool bc_finite(double x)
{
    constexpr uint64_t EXP = 0x7ff0000000000000ull;
    return (std::bit_cast<uint64_t>(x) & EXP) != EXP;
}

// A real column array of rows rows (rows < 0: any), its checks in the
// order real (3253), view (3103), column (3203) or, for the first vector,
// real, column, view.
bool bc_column(void* p, int32_t rows, bool view_last, double** out)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_real(v)) return false;
    if (view_last) {
        if (!tl_test_colvector(v) || !tl_test_array(v)) return false;
    } else if (!tl_test_array(v) || !tl_test_colvector(v)) {
        return false;
    }
    if (rows >= 0 && v->u1 != rows) return tl_bi_fail(3200);
    *out = static_cast<double*>(v->data);
    return true;
}

// _boxcox_smearing_u(lambda, xb, u, output): output[i] is the mean over j of
// (lambda (xb[i] + u[j]) + 1)^(1/lambda), over the j whose base is finite
// and positive; missing when there is none or the sum is not a number.
void tlb_boxcox_smearing_u(int32_t nargs)
{
    tl_bi_begin("_boxcox_smearing_u()");
    if (!tl_test_matrix(tl_arg_any(nargs, 1))) return;
    tl_matrix* lv = tl_arg(nargs, 1);
    if (!tl_test_real(lv) || !tl_test_scalar(lv)) return;
    const double lambda = tl_real_at(lv, 0);
    double *xb, *u, *out;
    if (!bc_column(tl_arg_any(nargs, 2), -1, true, &xb)) return;
    const int32_t N = tl_arg(nargs, 2)->u1;
    if (!bc_column(tl_arg_any(nargs, 3), N, false, &u) || !bc_column(tl_arg_any(nargs, 4), N, false, &out)) return;
    if (lambda == 0) {
        out_level_scope level(OUT_ERROR);
        out_text("parameter must not be zero\n");
        return (void)tl_bi_fail(459);
    }
    const double r = 1 / lambda;
    // num_pow(g, r) for g > 0 and an exponent that is not a whole number
    // from 1 to 64 in size is exp(r ln g) within the exponential's limits:
    // written out here, the N^2 powers run without a call and its tests.
    // Whole exponents keep num_pow's repeated products.
    const bool inline_pow = !(std::fabs(r) >= 1 && std::fabs(r) <= 64) || (!num_error_flag && r != std::trunc(r));
    const auto power = [inline_pow, r](double g) {
        if (!inline_pow) return num_pow(g, r);
        const double t = std::log(g) * r;
        if (!(t <= 709)) return MV_SYS;
        return t < -709 ? 0.0 : std::exp(t);
    };
    for (int32_t i = 0; i < N; ++i) {
        const double x = xb[i];
        double sum = 0;
        int32_t count = 0;
        for (int32_t j = 0; j < N; ++j) {
            const double g = (u[j] + x) * lambda + 1;
            if (bc_finite(g) && g > 0) {
                sum += power(g);
                ++count;
            }
        }
        // A power that overflowed came back missing: the mean does not exist.
        out[i] = count >= 1 && bc_finite(sum) && sum < MV_SYS ? sum / count : MV_SYS;
    }
    tl_result_empty(nargs);
}

}  // namespace

std::span<const tlb_row> tlb_boxcox_rows()
{
    static constexpr tlb_row rows[] = {
        {"_boxcox_smearing_u", 2542, tlb_boxcox_smearing_u, 1, 0, 4, 4, TLB_VIEWS_AS_ARRAYS},
    };
    return rows;
}
