// The Wishart and inverse Wishart log-density kernels.
#include "trelm/builtins/numeric/tlb_wishart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/missing.h"
#include "trelm/compiler/tlc_types.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vmstate.h"

namespace tl_wishart_test {

using mat = std::vector<double>;

// One density: V and X as working copies, the scratch value holding X for
// the Wishart density and V for the inverse.
double density(bool inverse, int32_t n, mat V, mat X, double df)
{
    mat other = inverse ? V : X;
    tl_matrix scratch{};
    scratch.data = other.data();
    scratch.u1 = scratch.u2 = n;
    scratch.cu2 = TL_REAL;
    scratch.len = other.size() * sizeof(double);
    return inverse ? tl_lniwishartden_core(n, &scratch, V.data(), X.data(), df)
                   : tl_lnwishartden_core(n, &scratch, V.data(), X.data(), df);
}

TEST(Wishart, DensitiesAtKnownPoints)
{
    const double chi2_3_at_1 = -1.4189385332046724;  // the chi-squared(3) log density at 1
    EXPECT_NEAR(density(false, 1, {1}, {1}, 3), chi2_3_at_1, 1e-15);
    EXPECT_NEAR(density(true, 1, {1}, {1}, 3), chi2_3_at_1, 1e-15);
    EXPECT_NEAR(tl_lnmvgamma(2, 2), 0.45158270528945466, 1e-15);

    // p = 2 against the formula worked by hand: V = I, X = diag(2, 3), df 4.
    const double lnG2 = tl_lnmvgamma(2, 2);
    const double lnX = std::log(6.0);
    EXPECT_NEAR(density(false, 2, {1, 0, 0, 1}, {2, 0, 0, 3}, 4),
                0.5 * lnX - 4 * std::log(2.0) - lnG2 - 2.5, 1e-13);
    EXPECT_NEAR(density(true, 2, {1, 0, 0, 1}, {2, 0, 0, 3}, 4),
                -4 * std::log(2.0) - lnG2 - 3.5 * lnX - (0.5 + 1.0 / 3) / 2, 1e-13);
    // A scale that is not the identity: V = diag(2, 2), X = I, df 3.
    EXPECT_NEAR(density(false, 2, {2, 0, 0, 2}, {1, 0, 0, 1}, 3),
                -3 * std::log(2.0) - 1.5 * std::log(4.0) - tl_lnmvgamma(2, 1.5) - 0.5, 1e-13);
}

TEST(Wishart, UpperTrianglesAreNotRead)
{
    const mat V = {2, 0.5, 0.5, 1}, X = {3, 1, 1, 2};
    const mat Vg = {2, 99, 0.5, 1}, Xg = {3, -7, 1, 2};
    for (bool inverse : {false, true}) {
        const double clean = density(inverse, 2, V, X, 5);
        EXPECT_TRUE(std::isfinite(clean));
        EXPECT_EQ(density(inverse, 2, Vg, Xg, 5), clean) << inverse;
    }
}

TEST(Wishart, OutsideTheSupportIsMissing)
{
    struct row {
        const char* what;
        int32_t n;
        mat V, X;
        double df;
    } rows[] = {
        {"df = p - 1", 2, {1, 0, 0, 1}, {1, 0, 0, 1}, 1},
        {"df above 1e100", 1, {1}, {1}, 1e101},
        {"missing df", 1, {1}, {1}, MV_SYS},
        {"X with a negative eigenvalue", 2, {1, 0, 0, 1}, {1, 0, 2, 1}, 4},
        {"V not positive definite", 2, {0, 0, 0, 1}, {1, 0, 0, 1}, 4},
        {"missing element", 2, {1, 0, 0, 1}, {1, 0, mv_ext(3), 1}, 4},
        {"element beyond the largest double", 1, {1}, {-9e307}, 4},
        {"NaN element", 1, {std::nan("")}, {1}, 4},
    };
    tl_errcode = 0;
    for (const row& r : rows)
        for (bool inverse : {false, true})
            EXPECT_EQ(density(inverse, r.n, r.V, r.X, r.df), MV_SYS) << r.what << (inverse ? " (inverse)" : "");
    EXPECT_EQ(tl_errcode, 0);  // none of them is an error
}

}  // namespace tl_wishart_test
