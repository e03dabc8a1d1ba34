/*
 * Computes complex arithmetic, elementary functions and the log-gamma function on pairs of
 * doubles, with "." in both parts standing for a missing or unrepresentable result. Arguments
 * arrive by value, so an output place may be one the caller read an argument from. Powers and most
 * square roots go through tlb_cx_log and then tlb_cx_exp; sine, cosine and tangent of non-real
 * arguments are quotients of exponentials. Testing the real part of an intermediate result is
 * enough, because a failing kernel fills both parts. No state is kept between calls.
 */
#include "trelm/vm/tlv_cx.h"

#include <cmath>

#include "core/missing.h"
#include "numeric/elementary.h"

namespace {

constexpr double PI = 3.141592653589793;

// Values from MV_SYS upward count as missing, plus infinity among them. NaN compares false and
// slips through, which is why put() tests isfinite as well.
inline bool miss(double x) { return x >= MV_SYS; }

inline void both_missing(double* re, double* im)
{
    *re = MV_SYS;
    *im = MV_SYS;
}

// A finite result pair, or "." in both parts.
inline void put(double* re, double* im, double r, double i)
{
    // A finite number at or above MV_SYS must become "." too, since stored as it stands it would
    // read back as a missing value.
    if (!std::isfinite(r) || !std::isfinite(i) || miss(r) || miss(i)) {
        both_missing(re, im);
        return;
    }
    *re = r;
    *im = i;
}

// The isfinite test matters because an infinity equals its own truncation.
inline bool whole(double x) { return std::isfinite(x) && x == std::trunc(x); }

}  // namespace

void tlb_cx_mul(double* re, double* im, double a, double b, double c, double d)
{
    if (miss(a) || miss(b) || miss(c) || miss(d)) {
        both_missing(re, im);
        return;
    }
    // For (1 + 2i)(3 + 4i) this gives 3 - 8 = -5 and 6 + 4 = 10.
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
    // After the division |c| + |d| is 1, so h lies between 0.5 and 1 and cannot vanish. For (1 +
    // 2i) / (3 + 4i), s is 7, h is 25/49 and the quotient is 0.44 + 0.08i.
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
    // A real argument with a real logarithm ends here with an imaginary part of exactly 0. A
    // negative one falls through to the polar form, where -1 becomes (0, pi).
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
    // When |sin| is at most 0.3, |cos| is above 0.95, so the divisor stays well away from zero,
    // and no squares are formed that could overflow. For 3 + 4i the sine is 0.8 and r is 4 / 0.8 =
    // 5.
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
    // Even multiples of pi have already returned, so a whole quotient here means an odd one, where
    // the cosine is -1.
    if (whole(b / PI)) {
        *re = -r;
        *im = 0;
        return;
    }
    double t = 2 * b / PI;
    // A whole t is odd by now. t = 1 gives (0, r); t = 3 gives 2/4, which is not whole, so (0,
    // -r); t = -3 gives -1 and again (0, r).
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
    // The general case is exp(w ln z). For -8 to the power 1/3 the logarithm is (2.079, pi), the
    // product (0.693, 1.047) and the result 1 + 1.732i, the principal root and not -2.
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

void tlb_cx_sqrt(double* re, double* im, double a, double b)
{
    if (miss(a)) {
        both_missing(re, im);
        return;
    }
    // Zero has no logarithm, so it must be answered before the general path.
    if (b == 0 && a == 0) {
        *re = 0;
        *im = 0;
        return;
    }
    if (b == 0 && a > 0) {
        *re = num_sqrt(a);
        *im = 0;
        return;
    }
    // Through the logarithm, so that a negative real a gives (0, sqrt|a|)
    // exactly by the exact quarter turns of the exponential.
    double lr, li;
    tlb_cx_log(&lr, &li, a, b);
    if (miss(lr)) {
        both_missing(re, im);
        return;
    }
    // For a = -4 the logarithm (1.386, pi) is halved to (0.693, pi/2), and the exponential returns
    // (0, 2).
    tlb_cx_exp(re, im, lr / 2, li / 2);
}

void tlb_cx_sincos(double* re, double* im, double a, double b, int sine)
{
    if (miss(a) || miss(b)) {
        both_missing(re, im);
        return;
    }
    if (b == 0) {
        *re = sine ? num_sin(a) : num_cos(a);
        *im = miss(*re) ? MV_SYS : 0;
        return;
    }
    // With z = a + bi, iz is (-b, a). The sine is the difference of the two exponentials over 2i,
    // the cosine their sum over 2.
    double e1r, e1i, e2r, e2i;
    tlb_cx_exp(&e1r, &e1i, -b, a);  // e to the power iz
    tlb_cx_exp(&e2r, &e2i, b, -a);  // e to the power -iz
    if (miss(e1r) || miss(e2r)) {
        both_missing(re, im);
        return;
    }
    if (sine)
        tlb_cx_div(re, im, e1r - e2r, e1i - e2i, 0, 2);
    else
        tlb_cx_div(re, im, e1r + e2r, e1i + e2i, 2, 0);
}

void tlb_cx_sin(double* re, double* im, double a, double b) { tlb_cx_sincos(re, im, a, b, 1); }
void tlb_cx_cos(double* re, double* im, double a, double b) { tlb_cx_sincos(re, im, a, b, 0); }

void tlb_cx_tan(double* re, double* im, double a, double b)
{
    if (miss(a) || miss(b)) {
        both_missing(re, im);
        return;
    }
    if (b == 0) {
        *re = num_tan(a);
        *im = miss(*re) ? MV_SYS : 0;
        return;
    }
    // This product is 2iz, that is (-2b, 2a).
    double tr, ti;
    tlb_cx_mul(&tr, &ti, a, b, 0, 2);
    if (miss(tr)) {
        both_missing(re, im);
        return;
    }
    double er, ei;
    tlb_cx_exp(&er, &ei, tr, ti);
    if (miss(er)) {
        both_missing(re, im);
        return;
    }
    // q = (e^2iz - 1) / (e^2iz + 1) equals i tan z. Dividing by i swaps the parts and negates one,
    // hence (qi, -qr) below.
    double qr, qi;
    tlb_cx_div(&qr, &qi, er - 1, ei, er + 1, ei);
    if (miss(qr)) {
        both_missing(re, im);
        return;
    }
    *re = qi;
    *im = -qr;
}

namespace {

void tlb_cx_hyper(double* re, double* im, double a, double b, bool sinh_of)
{
    if (miss(a) || miss(b)) {
        both_missing(re, im);
        return;
    }
    // sinh z is sinh a cos b + i cosh a sin b, and cosh z is cosh a cos b + i sinh a sin b.
    const double sh = num_sinh(a), ch = num_cosh(a), cs = num_cos(b), sn = num_sin(b);
    if (miss(sh) || miss(ch) || miss(cs) || miss(sn)) {
        both_missing(re, im);
        return;
    }
    if (sinh_of)
        put(re, im, sh * cs, ch * sn);
    else
        put(re, im, ch * cs, sh * sn);
}

constexpr double CX_LN_PI = 1.1447298858494002;
constexpr double CX_LN_2 = 0.6931471805599453;
constexpr double CX_LN_SQRT_2PI = 0.9189385332046728;

}  // namespace

void tlb_cx_sinh(double* re, double* im, double a, double b) { tlb_cx_hyper(re, im, a, b, true); }
void tlb_cx_cosh(double* re, double* im, double a, double b) { tlb_cx_hyper(re, im, a, b, false); }

// Below -14 the reflection calls this function once more with 1 - x, which is above 15 and so
// cannot reflect again. From -14 up to 14 the recurrence raises x first, and from 14 on Stirling's
// series applies directly.
void tlb_cx_lngamma(double* re, double* im, double x, double y)
{
    // Storing "." first lets the early returns below report a missing result without another
    // store.
    both_missing(re, im);
    if (miss(x) || miss(y)) return;
    // Conjugate symmetry: work in the upper half plane.
    const bool flip = y < 0;
    if (flip) y = -y;
    double rr = MV_SYS, ri = MV_SYS;
    if (x < -14) {
        // Reflection: ln G(z) = ln pi - ln sin(pi z) - ln G(1 - z).
        if (x == std::floor(x)) return;
        // The sine is taken at the fraction x - f, and the half turns left out come back as f *
        // PI. For x = -15.5, f is -16 and the sine is cosh(pi y) with angle 0, so ri is -16 pi -
        // gi; the asymptote gives the same, -(0.5 + 15.5) pi - gi.
        const double f = std::floor(x);
        double gr, gi;
        if (std::fabs(y) <= 36.7) {
            double sr, si;
            tlb_cx_sincos(&sr, &si, PI * (x - f), PI * y, 1);
            if (miss(sr) || (sr == 0 && si == 0)) return;
            tlb_cx_lngamma(&gr, &gi, 1 - x, -y);
            double lr, li;
            tlb_cx_log(&lr, &li, sr, si);
            if (miss(gr) || miss(lr)) return;
            rr = CX_LN_PI - lr - gr;
            ri = f * PI - li - gi;
        } else {
            // ln sin(pi z) by its asymptote pi y - ln 2 + i (0.5 - x) pi.
            tlb_cx_lngamma(&gr, &gi, 1 - x, -y);
            if (miss(gr)) return;
            rr = CX_LN_PI - (PI * y - CX_LN_2) - gr;
            ri = -(0.5 - x) * PI - gi;
        }
    } else {
        double A = 0, B = 0;
        if (x < 14) {
            // Shift up by the recurrence G(z + 1) = z G(z).
            double pr = 1, pi = 0, theta = 0;
            double xk = x;
            // For x = 12.5 the factors are 12.5 + iy and 13.5 + iy, and the loop ends with xk =
            // 14.5. Computing xk as x + k avoids accumulated rounding.
            for (int k = 0; xk < 14; ++k, xk = x + k) {
                if (xk == 0) return;
                const double nr = pr * xk - pi * y, ni = pr * y + pi * xk;
                pr = nr;
                pi = ni;
                // Summing the angles keeps full turns that a single atan2 of the product would
                // fold back into -pi to pi.
                theta += std::atan2(y, xk);
            }
            A = -std::log(std::sqrt(pr * pr + pi * pi));
            B = -theta;
            x = xk;
        }
        if (x > 2.556348e305) return;
        double lr, li, tr, ti;
        tlb_cx_log(&lr, &li, x, y);
        if (miss(lr)) return;
        tlb_cx_mul(&tr, &ti, x - 0.5, y, lr, li);
        if (miss(tr)) return;
        rr = A + tr - x + CX_LN_SQRT_2PI;
        ri = ti - y + B;
        // The correction is about 1/(12z), below 1e-9 past this modulus. Skipping it there also
        // keeps z * z from overflowing.
        if (std::sqrt(x * x + y * y) <= 1e8) {
            double zr, zi, vr, vi;
            tlb_cx_mul(&zr, &zi, x, y, x, y);
            tlb_cx_div(&vr, &vi, 1, 0, zr, zi);
            double cr = -0.0019175269175269176, ci = 0;
            static const double coef[] = {0.0008417508417508417, -0.0005952380952380953, 0.0007936507936507937,
                                          -0.002777777777777778, 0.08333333333333333};
            // Horner's scheme in 1/z^2, from the highest term down to 1/12; the division by z
            // after the loop completes the series.
            for (double k : coef) {
                double nr, ni;
                tlb_cx_mul(&nr, &ni, cr, ci, vr, vi);
                cr = nr + k;
                ci = ni;
            }
            double sr, si;
            tlb_cx_div(&sr, &si, cr, ci, x, y);
            if (miss(sr)) return;
            rr += sr;
            ri += si;
        }
    }
    if (!std::isfinite(rr) || !std::isfinite(ri) || miss(rr) || miss(ri)) return;
    *re = rr;
    *im = flip ? -ri : ri;
}

double tlb_cx_reldif(double a, double b, double c, double d)
{
    // Equality comes first so that two identical missing values differ by 0. The measure is not
    // symmetric: (3, 4) against (0, 0) gives 5/1, the reverse 5/6.
    if (a == c && b == d) return 0;
    if (miss(a) || miss(c)) return MV_SYS;
    return num_hypot(a - c, b - d) / (num_hypot(c, d) + 1);
}
