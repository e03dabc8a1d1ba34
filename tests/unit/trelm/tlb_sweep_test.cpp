// The sweep's element reader and the pivot-order switch, which no command
// reaches (tol r is a debug setting).
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings.h"
#include "trelm/builtins/tlb_sweep.h"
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

}  // namespace
