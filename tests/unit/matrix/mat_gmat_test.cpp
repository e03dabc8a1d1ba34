// The dense kernels of the VAR standard-error commands: the messages no
// command reaches and the symmetric target of the in-place sum.
#include "matrix/mat/mat_gmat.h"

#include <gtest/gtest.h>

#include "matrix_fixture.h"
#include "support/output_capture.h"

namespace gmat_test {

// These tests call the dense kernels on matrix handles directly and check return codes, the exact
// message text and the resulting cells. dense makes an operand whose values encode their position,
// so a cell that lands in the wrong place shows in its value. Messages are read through an
// output_capture that lives only for the scope of one check.
class Gmat : public Matrix {
protected:
    static mat_handle dense(const char* name, int32_t rows, int32_t cols, double start)
    {
        mat_cur_kind = OBJ_MATRIX;
        mat_handle h;
        EXPECT_EQ(mat_define(&h, name, MAT_DENSE, rows, cols), 0);
        // With start = 100, cell (2, 1) holds 100 + 20 + 1 = 121.
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) mat_put(&h, i, j, start + 10 * i + j);
        return h;
    }
};

TEST_F(Gmat, KroneckerAllocationMessage)
{
    // A 2 x 2 matrix with a 1 x 2 one needs a 2 x 4 result. The first target is wrong in columns
    // only, the second in both dimensions.
    mat_handle a = dense("ga", 2, 2, 1), b = dense("gb", 1, 2, 1);
    {
        output_capture cap;
        mat_handle r = dense("gr", 2, 3, 0);
        EXPECT_EQ(gmat_kronecker(&a, &b, &r), 503);
        EXPECT_EQ(cap.text(), "space for kroneker product improperly allocated\nconformability error\n");
    }
    {
        output_capture cap;
        mat_handle r = dense("gr", 3, 3, 0);
        EXPECT_EQ(gmat_kronecker(&a, &b, &r), 503);
        EXPECT_NE(cap.text().find("expected"), std::string::npos) << cap.text();
        EXPECT_NE(cap.text().find("expected 2 by 4; received 3"), std::string::npos) << cap.text();
    }
}

TEST_F(Gmat, QuadraticFormNeedsARow)
{
    output_capture cap;
    mat_handle a = dense("ga", 2, 2, 1), w = dense("gw", 2, 2, 1), wk = dense("gk", 2, 1, 0);
    double x = 0;
    // The first operand has two rows, while a scalar result needs a single row vector on the
    // outside.
    EXPECT_EQ(gmat_qform_scalar(&a, &w, &a, &x, &wk), 503);
    EXPECT_EQ(cap.text(), "first matrix in quadratic form is not a vector\n");
}

TEST_F(Gmat, SymmetricTargetTakesEachCellOnce)
{
    mat_handle s = make("gs", MAT_SYMMETRIC);
    mat_handle b = dense("gb", 3, 3, 100);
    ASSERT_EQ(gmat_add_into(&s, &b), 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= i; ++j) {
            // The fixture's symmetric matrix holds 10 * (i + 1) + j + 1, except for 0 at (2, 0).
            // Cell (1, 0) must become 21 + 110 = 131; adding the mirrored cell as well would give
            // 21 + 110 + 101 = 232.
            const double before = (i - j == 2) ? 0 : 10 * (i + 1) + j + 1;
            EXPECT_EQ(mat_get(&s, i, j), before + 100 + 10 * i + j) << i << "," << j;
        }
}

}  // namespace gmat_test
