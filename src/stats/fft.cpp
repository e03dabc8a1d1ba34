/*
 * Sums the transform directly, at a cost proportional to n times the number of outputs. Cosines
 * and sines are tabulated once, and inputs j and n - j are folded into a sum and a difference, so
 * half the length is enough for each output. For real input the outputs beyond n / 2 are copied as
 * conjugates of earlier ones. n must be at least 1 and kk no more than n, and a break leaves the
 * outputs partly filled.
 */
#include "stats/fft.h"

#include <cmath>
#include <numbers>

#include "core/events.h"

int32_t stat_dft(const double* x, const double* y, int64_t n, int64_t kk, bool inverse, std::vector<double>* re_out,
                 std::vector<double>* im_out)
{
    const double sgn = inverse ? 1.0 : -1.0;
    const int64_t h = n / 2;
    const bool even = n % 2 == 0;
    std::vector<double> c(static_cast<size_t>(n)), s(static_cast<size_t>(n));
    std::vector<double> p(static_cast<size_t>(n)), q(y ? static_cast<size_t>(n) : 0);
    const double step = 2 * std::numbers::pi / static_cast<double>(n);
    c[0] = 1;
    s[0] = 0;
    for (int64_t j = 1; j <= h; ++j) {
        c[static_cast<size_t>(j)] = std::cos(static_cast<double>(j) * step);
        s[static_cast<size_t>(j)] = sgn * std::sin(static_cast<double>(j) * step);
        // At j = n - j, the middle of an even length, the mirror step would flip the sign of the
        // sine just stored.
        if (j != n - j) {
            c[static_cast<size_t>(n - j)] = c[static_cast<size_t>(j)];
            s[static_cast<size_t>(n - j)] = -s[static_cast<size_t>(j)];
        }
    }
    // P_j = x_j + x_(N-j) at j, P'_j = x_j - x_(N-j) at N - j; the middle
    // of an even length holds 2 x_h and is corrected after the sum.
    p[0] = x[0];
    if (y) q[0] = y[0];
    for (int64_t j = 1; j <= h; ++j) {
        const size_t a = static_cast<size_t>(j), b = static_cast<size_t>(n - j);
        const double xs = x[a] + x[b], xd = x[a] - x[b];
        p[a] = xs;
        if (a != b) p[b] = xd;
        if (y) {
            const double ys = y[a] + y[b], yd = y[a] - y[b];
            q[a] = ys;
            if (a != b) q[b] = yd;
        }
    }
    // The middle of an even length holds 2 x_h in both roles; its sine is
    // sin(pi) as computed.
    auto pd = [&](int64_t j) { return p[static_cast<size_t>(n - j)]; };
    auto qd = [&](int64_t j) { return q[static_cast<size_t>(n - j)]; };
    re_out->assign(static_cast<size_t>(kk), 0);
    im_out->assign(static_cast<size_t>(kk), 0);
    const int64_t direct = y ? kk : std::min<int64_t>(kk, h + 1);
    for (int64_t k = 0; k < direct; ++k) {
        double re = x[0], im = y ? y[0] : 0;
        int64_t m = 0;
        for (int64_t j = 1; j <= h; ++j) {
            // m is j * k mod n, kept by addition; one subtraction is enough because k < n. With n
            // = 8 and k = 3 it runs 3, 6, 1, 4.
            m += k;
            if (m >= n) m -= n;
            const double cm = c[static_cast<size_t>(m)], sm = s[static_cast<size_t>(m)];
            if (y) {
                re += p[static_cast<size_t>(j)] * cm - qd(j) * sm;
                im += q[static_cast<size_t>(j)] * cm + pd(j) * sm;
            } else {
                re += p[static_cast<size_t>(j)] * cm;
                im += pd(j) * sm;
            }
            if ((j & 1023) == 0) {
                poll_counter += 1000;
                util_poll_tick();
                if (break_flag) return break_flag;
            }
        }
        if (even && h > 0) {
            // After the loop m is h * k mod n, the table index the middle element was added with,
            // so this takes off its second copy.
            re -= x[static_cast<size_t>(h)] * c[static_cast<size_t>(m)];
            if (y) im -= y[static_cast<size_t>(h)] * c[static_cast<size_t>(m)];
        }
        (*re_out)[static_cast<size_t>(k)] = re;
        (*im_out)[static_cast<size_t>(k)] = im;
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    // Real input: the upper half is the conjugate of the lower.
    for (int64_t k = direct; k < kk; ++k) {
        (*re_out)[static_cast<size_t>(k)] = (*re_out)[static_cast<size_t>(n - k)];
        (*im_out)[static_cast<size_t>(k)] = -(*im_out)[static_cast<size_t>(n - k)];
    }
    return 0;
}
