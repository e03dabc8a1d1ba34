#include "numeric/ratios.h"

#include <cmath>

#include "numeric/boost_policy.h"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>

namespace {

constexpr double br_eps = 1e-15;  // max(machine epsilon, 1e-15)

// A value Boost could not form (it reports by errno under the policy) comes
// back as NaN or an infinity; the ratios are then limits we can still give.
double ratio_clamp01(double v)
{
    if (!(v >= 0.0)) return 0.0;
    if (v > 1.0) return 1.0;
    return v;
}

}  // namespace

void dist_bratio(const double* a_, const double* b_, const double* x_, const double* y_, double* w,
                 double* w1, int* ierr)
{
    double a = *a_, b = *b_, x = *x_, y = *y_;
    *w = 0.0;
    *w1 = 0.0;
    if (!(a >= 0.0) || !(b >= 0.0)) {
        *ierr = 1;
        return;
    }
    if (a == 0.0 && b == 0.0) {
        *ierr = 2;
        return;
    }
    if (!(x >= 0.0 && x <= 1.0)) {
        *ierr = 3;
        return;
    }
    if (!(y >= 0.0 && y <= 1.0)) {
        *ierr = 4;
        return;
    }
    if (std::fabs(x + y - 0.5 - 0.5) > 3.0 * br_eps) {
        *ierr = 5;
        return;
    }
    *ierr = 0;
    if (x == 0.0) {
        if (a == 0.0) {
            *ierr = 6;
            return;
        }
        *w1 = 1.0;
        return;
    }
    if (y == 0.0) {
        if (b == 0.0) {
            *ierr = 7;
            return;
        }
        *w = 1.0;
        return;
    }
    if (a == 0.0) {
        *w = 1.0;
        return;
    }
    if (b == 0.0) {
        *w1 = 1.0;
        return;
    }
    // Form the smaller tail directly: its complement then loses nothing. The
    // upper tail is I_y(b, a), read from the caller's own y.
    namespace bm = boost::math;
    const auto pol = num_boost_policy();
    if (x <= a / (a + b)) {
        double lo = ratio_clamp01(bm::ibeta(a, b, x, pol));
        if (lo <= 0.5) {
            *w = lo;
            *w1 = 0.5 - lo + 0.5;
            return;
        }
        double hi = ratio_clamp01(bm::ibeta(b, a, y, pol));
        *w = 0.5 - hi + 0.5;
        *w1 = hi;
        return;
    }
    double hi = ratio_clamp01(bm::ibeta(b, a, y, pol));
    if (hi <= 0.5) {
        *w1 = hi;
        *w = 0.5 - hi + 0.5;
        return;
    }
    double lo = ratio_clamp01(bm::ibeta(a, b, x, pol));
    *w = lo;
    *w1 = 0.5 - lo + 0.5;
}

void dist_gratio(const double* a_, const double* x_, double* ans, double* qans, const int* ind)
{
    (void)ind;
    double a = *a_, x = *x_;
    if (!(a >= 0.0) || !(x >= 0.0) || (a == 0.0 && x == 0.0) || std::isinf(a) || std::isinf(x)) {
        *ans = 2.0;
        return;
    }
    if (a * x == 0.0) {
        if (x <= a) {
            *ans = 0.0;
            *qans = 1.0;
        } else {
            *ans = 1.0;
            *qans = 0.0;
        }
        return;
    }
    namespace bm = boost::math;
    const auto pol = num_boost_policy();
    // The distribution's bulk lies near x = a: below it P is the smaller
    // tail, above it Q.
    if (x < a) {
        double p = ratio_clamp01(bm::gamma_p(a, x, pol));
        if (p <= 0.5) {
            *ans = p;
            *qans = 0.5 - p + 0.5;
            return;
        }
        double q = ratio_clamp01(bm::gamma_q(a, x, pol));
        *ans = 0.5 - q + 0.5;
        *qans = q;
        return;
    }
    double q = ratio_clamp01(bm::gamma_q(a, x, pol));
    if (q <= 0.5) {
        *qans = q;
        *ans = 0.5 - q + 0.5;
        return;
    }
    double p = ratio_clamp01(bm::gamma_p(a, x, pol));
    *ans = p;
    *qans = 0.5 - p + 0.5;
}
