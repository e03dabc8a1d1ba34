// The Wishart densities of classic matrices when memory runs out, which no
// command can arrange.
#include "trelm/front/tlf_wishart_classic.h"

#include <gtest/gtest.h>

#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "matrix/matrix.h"
#include "tl_heap_clear.h"

namespace {

// Checks that both Wishart densities give the missing value, never a partial number, when one of
// their allocations fails. The matrices are defined first and each density is taken once with
// memory available; the same calls are then repeated with the failure countdown set one allocation
// later each round.
class WishartClassic : public ::testing::Test {
protected:
    void SetUp() override { reset_machine(); }
    void TearDown() override
    {
        mem_fail_countdown = 0;
        for (int32_t k : {9, 10, 11, 50, 51}) obj_free_type(k);
        mat_cur_kind = OBJ_MATRIX;
        reset_machine();
    }
    static void put(const char* name, double a, double b, double c)
    {
        mat_cur_kind = OBJ_MATRIX;
        mat_handle h;
        ASSERT_EQ(mat_define(&h, name, MAT_DENSE, 2, 2), 0);
        mat_put(&h, 0, 0, a);
        mat_put(&h, 0, 1, b);
        mat_put(&h, 1, 0, b);
        mat_put(&h, 1, 1, c);
    }
};

TEST_F(WishartClassic, WithoutMemoryForTheCopiesTheDensityIsMissing)
{
    put("I2", 1, 0, 1);
    put("W", 2, 1, 2);
    const double wishart = expr_lnwishartden("mI2", "mW", 3);
    const double inverse = expr_lniwishartden("mI2", "mW", 3);
    // ln|W| drops out at 3 degrees of freedom, leaving -3 ln 2 - ln(pi/2) - trace(W)/2 = -2.0794 -
    // 0.4516 - 2.
    EXPECT_NEAR(wishart, -4.5310242, 1e-7);
    EXPECT_NEAR(inverse, -6.4935278, 1e-7);
    // Each allocation of a density refused in turn: never a number.
    for (int k = 1; k <= 4; ++k) {
        for (bool inv : {false, true}) {
            mem_fail_countdown = k;
            tl_errcode = 0;
            const double r = inv ? expr_lniwishartden("mI2", "mW", 3) : expr_lnwishartden("mI2", "mW", 3);
            // The countdown reaches 0 only if the density got as far as its k-th allocation;
            // otherwise the result must equal the earlier one exactly.
            const bool refused = mem_fail_countdown == 0;
            mem_fail_countdown = 0;
            if (refused) EXPECT_EQ(r, MV_SYS) << "allocation " << k;
            else EXPECT_EQ(r, inv ? inverse : wishart) << "allocation " << k;
        }
    }
}

}  // namespace
