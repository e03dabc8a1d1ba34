#include "trelm/vm/tlv_cx.h"

#include <cmath>

#include "core/missing.h"
#include "numeric/elementary.h"

namespace {

constexpr double PI = 3.141592653589793;

inline bool miss(double x) { return x >= MV_SYS; }

inline void both_missing(double* re, double* im)
{
    *re = MV_SYS;
    *im = MV_SYS;
}

// A finite result pair, or "." in both parts.
inline void put(double* re, double* im, double r, double i)
{
    if (!std::isfinite(r) || !std::isfinite(i) || miss(r) || miss(i)) {
        both_missing(re, im);
        return;
    }
    *re = r;
    *im = i;
}

inline bool whole(double x) { return std::isfinite(x) && x == std::trunc(x); }

}  // namespace

void tlb_cx_mul(double* re, double* im, double a, double b, double c, double d)
{
    if (miss(a) || miss(b) || miss(c) || miss(d)) {
        both_missing(re, im);
        return;
    }
    put(re, im, a * c - b * d, b * c + a * d);
}

void tlb_cx_div(double* re, double* im, double a, double b, double c, double d)
{
    if (miss(a) || miss(b) || miss(c) || miss(d)) {
        both_missing(re, im);
        return;
    }
    // Scaling by |c| + |d| keeps the squares of the divisor from overflowing.
    double s = std::fabs(c) + std::fabs(d);
    if (s == 0) {
        both_missing(re, im);
        return;
    }
    a /= s;
    b /= s;
    c /= s;
    d /= s;
    double h = c * c + d * d;
    put(re, im, (a * c + b * d) / h, (b * c - a * d) / h);
}

void tlb_cx_log(double* re, double* im, double a, double b)
{
    if (miss(a) || miss(b)) {
        both_missing(re, im);
        return;
    }
    if (b == 0) {
        double l = num_log(a);
        if (!miss(l)) {
            *re = l;
            *im = 0;
            return;
        }
    }
    double theta = num_atan2(b, a);
    if (miss(theta)) {
        both_missing(re, im);
        return;
    }
    double s = num_sin(theta);
    if (miss(s)) {
        both_missing(re, im);
        return;
    }
    // The modulus from whichever division is better conditioned.
    double r;
    if (s < -0.3 || s > 0.3) {
        r = b / s;
    } else {
        double co = num_cos(theta);
        if (miss(co)) {
            both_missing(re, im);
            return;
        }
        r = a / co;
    }
    double l = num_log(r);
    if (miss(l) || !std::isfinite(l)) {
        both_missing(re, im);
        return;
    }
    *re = l;
    *im = theta;
}

void tlb_cx_exp(double* re, double* im, double a, double b)
{
    if (miss(a) || miss(b)) {
        both_missing(re, im);
        return;
    }
    double r = num_exp(a);
    if (miss(r)) {
        both_missing(re, im);
        return;
    }
    // Multiples of pi/2 are exact: e to the power i pi is -1, not -1 + 1e-16i.
    if (whole(b / (2 * PI))) {
        *re = r;
        *im = 0;
        return;
    }
    if (whole(b / PI)) {
        *re = -r;
        *im = 0;
        return;
    }
    double t = 2 * b / PI;
    if (whole(t)) {
        *re = 0;
        *im = whole((t - 1) / 4) ? r : -r;
        return;
    }
    double co = num_cos(b), si = num_sin(b);
    if (miss(co) || miss(si)) {
        both_missing(re, im);
        return;
    }
    put(re, im, r * co, r * si);
}

void tlb_cx_pow(double* re, double* im, double a, double b, double c, double d)
{
    if (miss(a) || miss(c)) {
        both_missing(re, im);
        return;
    }
    if (b == 0 && d == 0) {
        double r = num_pow(a, c);
        if (!miss(r)) {
            *re = r;
            *im = 0;
            return;
        }
    }
    if (a == 0 && b == 0) {
        *re = 0;
        *im = 0;
        return;
    }
    if (c == 0 && d == 0) {
        *re = 1;
        *im = 0;
        return;
    }
    double lr, li;
    tlb_cx_log(&lr, &li, a, b);
    if (miss(lr)) {
        both_missing(re, im);
        return;
    }
    double pr, pi;
    tlb_cx_mul(&pr, &pi, lr, li, c, d);
    if (miss(pr)) {
        both_missing(re, im);
        return;
    }
    tlb_cx_exp(re, im, pr, pi);
}
