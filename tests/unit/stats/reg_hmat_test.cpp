// The estimable-function matrix of least squares: G L for the raw moments L
// and their generalized inverse G, read exactly where it is integral.
#include "stats/regress/reg_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The raw moments X'X (row-major) of the columns of X, one row an
// observation.
std::vector<double> moments(const std::vector<std::vector<double>>& X)
{
    const size_t k = X[0].size();
    std::vector<double> L(k * k, 0);
    for (const auto& row : X)
        for (size_t i = 0; i < k; ++i)
            for (size_t j = 0; j < k; ++j) L[i * k + j] += row[i] * row[j];
    return L;
}

// Columns x, 2x and the constant: the larger x2 is pivoted first by the
// largest diagonal, so x is the dropped column and its coefficient reads as
// half of x2's; listing x first drops x2 instead. The constant's row is the
// identity either way, and no entry is left a hair off its integer.
TEST(RegHmat, CollinearColumnsGiveIntegralEstimableFunctions)
{
    std::vector<std::vector<double>> X;
    for (double x : {1.0, 2.0, 4.0, 7.0, 11.0}) X.push_back({x, 2 * x, 1});
    const std::vector<double> L = moments(X);
    struct {
        std::vector<int32_t> order;
        std::vector<double> want;
    } cases[] = {
        {{}, {0, 0, 0, 0.5, 1, 0, 0, 0, 1}},
        {{0, 1, 2, -1}, {1, 2, 0, 0, 0, 0, 0, 0, 1}},
        {{2, 0, 1, -1}, {1, 2, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        std::vector<double> H;
        ASSERT_EQ(reg_hmat(L, 3, c.order.empty() ? nullptr : &c.order, H), 0);
        ASSERT_EQ(H.size(), 9u);
        for (size_t i = 0; i < 9; ++i) EXPECT_EQ(H[i], c.want[i]) << "entry " << i << ", order size " << c.order.size();
    }
}

// Full rank gives the identity exactly, though G L is computed in floating
// point from badly scaled columns.
TEST(RegHmat, FullRankIsTheIdentity)
{
    std::vector<std::vector<double>> X;
    for (double x : {1.0, 3.0, 4.0, 9.0}) X.push_back({x * 1e4, x * x, 1});
    std::vector<double> H;
    ASSERT_EQ(reg_hmat(moments(X), 3, nullptr, H), 0);
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) EXPECT_EQ(H[i * 3 + j], i == j ? 1.0 : 0.0) << i << "," << j;
}

}  // namespace
