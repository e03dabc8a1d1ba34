// The sweep's element reader and the pivot-order switch, which no command
// reaches (tol r is a debug setting).
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/par.h"
#include "core/settings.h"
#include "trelm/builtins/linalg/tlb_sweep.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

tl_matrix square(std::vector<double>& d, int32_t n)
{
    tl_matrix m{};
    m.data = d.data();
    m.u1 = n;
    m.u2 = n;
    m.cu2 = TL_REAL;
    m.len = d.size() * sizeof(double);
    return m;
}

TEST(TlSweepElem, MirrorsBelowTheDiagonalWithTheSignOfTheStates)
{
    // Stored upper triangle; the lower triangle holds values never to be read.
    std::vector<double> d = {1, 0.0, -3, 99, 5, 6, 99, 99, 9};
    tl_matrix m = square(d, 3);
    struct Case {
        uint8_t si, sj;
        int32_t i, j;
        double want;
        bool sign_bit;
    } cases[] = {
        {1, 1, 0, 0, 1, false},    // the diagonal as stored
        {1, 0, 0, 2, -3, true},    // above the diagonal as stored, whatever the states
        {1, 0, 1, 0, -0.0, true},  // one swept: the sign bit of +0.0 flips
        {0, 1, 1, 0, -0.0, true},
        {2, 0, 1, 0, 0.0, false},  // a dropped index counts as not swept
        {2, 2, 1, 0, 0.0, false},
        {1, 1, 1, 0, 0.0, false},
        {1, 2, 2, 0, 3, false},    // (1, 2): one swept, so -(-3)
        {0, 0, 2, 1, 6, false},
    };
    for (const Case& c : cases) {
        uint8_t state[3] = {0, 0, 0};
        state[c.i] = c.si;
        state[c.j] = c.sj;
        const double got = tl_sweep_elem(&m, state, c.i, c.j);
        EXPECT_EQ(got, c.want) << c.i << "," << c.j;
        EXPECT_EQ(std::signbit(got), c.sign_bit || std::signbit(c.want)) << c.i << "," << c.j;
    }
}

TEST(TlSweepInverse, PivotOrderFollowsTolR)
{
    // Column 3 = column 1 + column 2 of X: X'X loses one column.
    const std::vector<double> xtx = {67, 78, 145, 78, 93, 171, 145, 171, 316};
    std::vector<double> order_d = {3, 1};
    tl_matrix order{};
    order.data = order_d.data();
    order.u1 = 1;
    order.u2 = 2;
    order.cu2 = TL_REAL;
    struct Case {
        int32_t tol_r;
        bool with_order;
        int dropped;
    } cases[] = {
        {1, true, 1},   // 3 and 1 swept first, 2 dropped
        {0, true, 2},   // order ignored: 1, 2 swept, 3 dropped
        {0, false, 2},
    };
    const int32_t saved = set_tol_r;
    for (const Case& c : cases) {
        std::vector<double> s = xtx;
        tl_matrix m = square(s, 3);
        set_tol_r = c.tol_r;
        tl_errcode = 0;
        ASSERT_EQ(tlb_sweep_inverse(&m, c.with_order ? &order : nullptr), 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(s[c.dropped * 3 + k], 0.0) << c.tol_r;
            EXPECT_EQ(s[k * 3 + c.dropped], 0.0) << c.tol_r;
        }
        EXPECT_NE(s[((c.dropped + 1) % 3) * 4], 0.0) << c.tol_r;
    }
    // An invalid order still fails when the order is not used.
    order_d = {2, 2};
    std::vector<double> s = xtx;
    tl_matrix m = square(s, 3);
    set_tol_r = 0;
    tl_errcode = 0;
    EXPECT_EQ(tlb_sweep_inverse(&m, &order), 1);
    EXPECT_EQ(tl_errcode, 3300);
    tl_errcode = 0;
    set_tol_r = saved;
}

// A cross product of n columns built from a few generators, with columns
// that are sums of earlier ones (dropped wherever they fall in a block),
// a column of zeros and a negative diagonal.
std::vector<double> sweep_fixture(int32_t n, uint32_t seed)
{
    const int32_t r = n + 5;
    std::vector<double> x(static_cast<size_t>(r) * n);
    uint32_t st = seed;
    auto next = [&st] {
        st = st * 1664525u + 1013904223u;
        return double(st >> 8) / double(1u << 24) - 0.5;
    };
    for (int32_t i = 0; i < r; ++i)
        for (int32_t j = 0; j < n; ++j) {
            double v = next();
            if (j % 7 == 5 && j >= 2) v = x[static_cast<size_t>(i) * n + j - 1] + x[static_cast<size_t>(i) * n + j - 2];
            if (j == n / 2 && n > 6) v = 0;
            x[static_cast<size_t>(i) * n + j] = v;
        }
    std::vector<double> s(static_cast<size_t>(n) * n);
    for (int32_t a = 0; a < n; ++a)
        for (int32_t b = 0; b < n; ++b) {
            double t = 0;
            for (int32_t i = 0; i < r; ++i) t += x[static_cast<size_t>(i) * n + a] * x[static_cast<size_t>(i) * n + b];
            s[static_cast<size_t>(a) * n + b] = t;
        }
    if (n > 3) s[3 * static_cast<size_t>(n) + 3] = -1;  // set to 0, then dropped
    return s;
}

TEST(TlSweepInverse, BlocksGiveTheSameBitsAsSinglePivots)
{
    // Orders around the register tiles (4 rows by 8 columns) and block
    // sizes that split them anywhere, with and without an order list and
    // with tol r 0; collinear columns fall inside and at the edges of blocks.
    const int32_t orders[] = {1, 2, 3, 5, 8, 9, 13, 17, 31, 40, 70};
    const int32_t blocks[] = {1, 2, 3, 4, 7, 16, 64};
    std::vector<double> order_d = {5, 1, 3};
    tl_matrix order{};
    order.data = order_d.data();
    order.u1 = 3;
    order.u2 = 1;
    order.cu2 = TL_REAL;
    const int32_t saved = set_tol_r;
    const double saved_tol[2] = {set_tol[0], set_tol[1]};
    for (const int32_t n : orders)
        for (int mode = 0; mode < 4; ++mode) {
            set_tol_r = mode == 2 ? 0 : 1;
            // Mode 3: no tolerance at all, so zero pivots are swept (infinities, NaNs).
            set_tol[0] = mode == 3 ? 0 : saved_tol[0];
            set_tol[1] = mode == 3 ? 0 : saved_tol[1];
            const tl_matrix* ord = mode >= 1 && n >= 5 ? &order : nullptr;
            const std::vector<double> a = sweep_fixture(n, 17u + uint32_t(n));
            std::vector<double> want = a;
            tl_matrix mw = square(want, n);
            tl_errcode = 0;
            ASSERT_EQ(tlb_sweep_inverse_nb(&mw, ord, 0), 0);
            int32_t zero_rows = 0;
            for (int32_t i = 0; i < n; ++i) zero_rows += want[static_cast<size_t>(i) * n + i] == 0;
            if (n >= 13 && mode < 3) EXPECT_GE(zero_rows, 3) << n;  // the fixture drops columns
            for (const int32_t nb : blocks)
                for (const unsigned threads : {1u, 4u}) {
                    par_set_threads(threads);
                    std::vector<double> got = a;
                    tl_matrix mg = square(got, n);
                    ASSERT_EQ(tlb_sweep_inverse_nb(&mg, ord, nb), 0);
                    EXPECT_EQ(std::memcmp(got.data(), want.data(), want.size() * sizeof(double)), 0)
                        << "n " << n << " nb " << nb << " mode " << mode << " threads " << threads;
                }
        }
    par_set_threads(0);
    set_tol_r = saved;
    set_tol[0] = saved_tol[0];
    set_tol[1] = saved_tol[1];
}

}  // namespace
