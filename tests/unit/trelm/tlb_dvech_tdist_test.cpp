// The rolling-history t likelihood against a recursion written out by hand,
// and the two numerical services under it (tolerant lower inversion, sums
// of outer products), which no command reaches on their own.
#include <array>
#include <cmath>
#include <vector>

#include "core/missing.h"
#include "trelm/builtins/estimation/tlb_semkern.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/tl_ops_fixture.h"

namespace {

using blk = std::array<double, 4>;  // a 2 x 2 block, row-major

class TlDvechTdist : public TlOperators {
protected:
    void SetUp() override
    {
        TlOperators::SetUp();
        ASSERT_EQ(tlc_builtins_init(), 0);
    }
    void TearDown() override
    {
        TlOperators::TearDown();
        tlc_builtins_free();
    }
    static tl_matrix* mat(int32_t rows, int32_t cols, const std::vector<double>& xs)
    {
        tl_matrix* v = tl_new_matrix(TL_REAL, rows, cols);
        for (size_t k = 0; k < xs.size(); ++k) static_cast<double*>(v->data)[k] = xs[k];
        return v;
    }
    // The blocks of a 2 x (2 count) history, side by side.
    static tl_matrix* history(const std::vector<blk>& blocks)
    {
        const auto m = static_cast<int32_t>(blocks.size());
        tl_matrix* v = tl_new_matrix(TL_REAL, 2, 2 * m);
        auto* d = static_cast<double*>(v->data);
        for (int32_t l = 0; l < m; ++l)
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) d[i * 2 * m + 2 * l + j] = blocks[size_t(l)][size_t(i * 2 + j)];
        return v;
    }
    static blk block(const tl_matrix* h, int32_t l)
    {
        const auto* d = static_cast<const double*>(h->data);
        return {d[2 * l], d[2 * l + 1], d[h->u2 + 2 * l], d[h->u2 + 2 * l + 1]};
    }
};

TEST_F(TlDvechTdist, GapsfastFollowsTheHandRecursion)
{
    const int32_t T = 20;
    const double nu = 6, kappa = 0.25;
    const blk Om = {0.8, 0.1, 0.1, 0.6}, A = {0.15, 0.05, 0.05, 0.1}, B = {0.6, 0.2, 0.2, 0.7};
    const blk F = {0.3, 0.05, 0.05, 0.2};
    std::vector<double> R, s;
    for (int32_t t = 0; t < T; ++t) {
        R.push_back(std::sin(1.3 * t) * 1.5);
        R.push_back(std::cos(0.7 * t + 0.4));
        s.push_back(t == 3 || t == 8 || t == 9 || t == 15 ? 0.0 : 1.0);  // the gaps
    }
    struct Case {
        int32_t alag, me, blag, mh;
    } cases[] = {{1, 1, 1, 1}, {2, 2, 3, 3}, {2, 3, 1, 2}};
    for (const Case& c : cases) {
        // Starting histories: block l of E a scaled F, of Hh a scaled Omega.
        std::vector<blk> Eh, Hh;
        for (int32_t l = 1; l <= c.me; ++l) Eh.push_back({0.4 * l, 0.1, 0.1, 0.3 * l});
        for (int32_t l = 1; l <= c.mh; ++l) Hh.push_back({1.0 + l, 0.2, 0.2, 0.9 + l});
        tl_matrix* E = history(Eh);
        tl_matrix* Hhm = history(Hh);
        tl_matrix* out = mat(T, 1, std::vector<double>(T, 99.0));

        std::vector<double> want;
        for (int32_t t = 0; t < T; ++t) {
            const blk& e = Eh[size_t(c.alag - 1)];
            const blk& h = Hh[size_t(c.blag - 1)];
            blk H;
            for (int k = 0; k < 4; ++k) H[size_t(k)] = Om[size_t(k)] + A[size_t(k)] * e[size_t(k)] + B[size_t(k)] * h[size_t(k)];
            const double det = H[0] * H[3] - H[1] * H[2];
            const double r1 = R[size_t(2 * t)], r2 = R[size_t(2 * t + 1)];
            const double q = (H[3] * r1 * r1 - 2 * H[1] * r1 * r2 + H[0] * r2 * r2) / det;
            want.push_back(s[size_t(t)] != 0 ? -0.5 * std::log(det) + kappa - (2 + nu) / 2 * std::log(1 + q / (nu - 2)) : 0.0);
            // Histories shift right; an unselected row contributes F.
            Eh.insert(Eh.begin(), s[size_t(t)] != 0 ? blk{r1 * r1, r1 * r2, r2 * r1, r2 * r2} : F);
            Eh.pop_back();
            Hh.insert(Hh.begin(), H);
            Hh.pop_back();
        }

        // E, Hh and out are the caller's variables: held across the call.
        const outcome r = run_code(
            {1420, 1420, TL_OP_BUILTIN, 1740, 22, TL_OP_RET}, {real(2), real(T), real(nu), real(kappa), mat(2, 2, {0, 0, 0, 0}), mat(2, 2, {0, 0, 0, 0}), real(1),
                   mat(1, 1, {double(c.alag)}), real(c.me), mat(2, 2, {A.begin(), A.end()}), E, real(1),
                   mat(1, 1, {double(c.blag)}), real(c.mh), mat(2, 2, {B.begin(), B.end()}), Hhm,
                   mat(2, 2, {Om.begin(), Om.end()}), mat(2, 2, {0, 0, 0, 0}), mat(2, 2, {F.begin(), F.end()}),
                   mat(T, 2, R), mat(T, 1, s), out},
            {E, Hhm, out});
        ASSERT_EQ(r.code, 0) << r.out;
        ASSERT_NE(r.v, nullptr);
        EXPECT_EQ(real_at(r.v, 0), 0.0);
        const auto* o = static_cast<const double*>(out->data);
        for (int32_t t = 0; t < T; ++t) EXPECT_NEAR(o[t], want[size_t(t)], 1e-12 * (1 + std::fabs(want[size_t(t)]))) << t;
        EXPECT_EQ(o[3], 0.0);
        for (int32_t l = 0; l < c.me; ++l)
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(block(E, l)[size_t(k)], Eh[size_t(l)][size_t(k)], 1e-15) << l;
        for (int32_t l = 0; l < c.mh; ++l)
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(block(Hhm, l)[size_t(k)], Hh[size_t(l)][size_t(k)], 1e-13) << l;
        drain();
        let_go({E, Hhm, out});
    }
}

TEST(TlInvlowerTol, RowsAtOrBelowTheThresholdAreLeftOut)
{
    const double M = 99;  // the strict upper triangle, never touched
    struct Case {
        std::vector<double> L;
        double tol;
        int64_t rank;
        std::vector<double> want;
    } cases[] = {
        {{2, M, 1, 4}, 0, 2, {0.5, M, -0.125, 0.25}},
        // Threshold 1e-13 times the mean |diagonal|: a pivot of 1e-14 falls.
        {{2, M, 1, 1e-14}, 0, 1, {0.5, M, 0, 1e-14}},
        // tol > 0 scales it (3e-13 x 1e13 = 3), a negative tol is the threshold:
        // row 1 is skipped and row 2 is inverted with L(1,1) as it was.
        {{2, M, 1, 4}, 1e13, 1, {2, M, -0.5, 0.25}},
        {{2, M, 1, 4}, -2.5, 1, {2, M, -0.5, 0.25}},
        {{2, M, 1, 4}, -1.5, 2, {0.5, M, -0.125, 0.25}},
        {{}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> L = c.L;
        const auto n = static_cast<int64_t>(std::sqrt(double(L.size())));
        EXPECT_EQ(tlb_invlower_tol(n, L.data(), c.tol), c.rank) << c.tol;
        for (size_t k = 0; k < L.size(); ++k) EXPECT_DOUBLE_EQ(L[k], c.want[k]) << c.tol << " at " << k;
    }
    // A full 3 x 3 factor: its inverse times itself is the identity.
    const std::vector<double> L0 = {3, 0, 0, -1, 2, 0, 0.5, 4, -1.5};
    std::vector<double> Li = L0;
    EXPECT_EQ(tlb_invlower_tol(3, Li.data(), 0), 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k) s += Li[size_t(i * 3 + k)] * L0[size_t(k * 3 + j)];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-15) << i << "," << j;
        }
}

TEST(TlVvOuter, SumsOuterProductsAndZeroesRowsOfZeros)
{
    // The first row sets every element (rows of a zero element to 0, whatever
    // the output held or the row's missing element); later rows add.
    std::vector<double> out(9, 7.0);
    const std::vector<double> v = {0, MV_SYS, 2, 1, 0, 3};
    tlb_vv_outer(2, 3, v.data(), out.data());
    const std::vector<double> want = {1, 0, 3, 0, MV_SYS * MV_SYS, MV_SYS * 2, 3, 2 * MV_SYS, 4 + 9};
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(out[k], want[k]) << k;
    EXPECT_EQ(out[6], want[6]);
    EXPECT_EQ(out[8], want[8]);
    std::vector<double> none(4, 7.0);
    tlb_vv_outer(0, 2, v.data(), none.data());
    for (double x : none) EXPECT_EQ(x, 0.0);
}

}  // namespace
