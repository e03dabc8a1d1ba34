// The matrix engine's fixture: the interpreter with the matrix engine
// installed, the matrices and results of each test dropped after it, and
// 3 x 3 matrices made in any storage type.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/object_store.h"
#include "core/results.h"
#include "interp/interp_fixture.h"
#include "matrix/matrix.h"

class Matrix : public InterpTest {
protected:
    static void SetUpTestSuite()
    {
        InterpTest::SetUpTestSuite();
        matrix_install();
    }
    void TearDown() override
    {
        for (int32_t k : {9, 10, 11, 15, 22, 23, 24}) obj_free_type(k);
        res_r_clear_all();
        InterpTest::TearDown();
    }
    // A 3 x 3 matrix of the storage type holding a(i,j) = 10 i + j (from
    // 1) in its stored cells, a(1,3) and a(3,1) being 0.
    static mat_handle make(const char* name, int32_t type)
    {
        mat_cur_kind = OBJ_MATRIX;
        mat_handle h;
        if (type != MAT_SPARSE) {
            EXPECT_EQ(mat_define(&h, name, type, 3, 3), 0);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    if (type == MAT_DENSE || j <= i) mat_put(&h, i, j, (i - j == 2 || j - i == 2) ? 0 : 10 * (i + 1) + j + 1);
            return h;
        }
        // Sparse: the nonzero cells as triplets, by row.
        struct trip {
            double v;
            int16_t r, c;
        };
        std::string bytes(8, '\0');
        int32_t nnz = 0;
        for (int16_t i = 0; i < 3; ++i)
            for (int16_t j = 0; j < 3; ++j) {
                if (i - j == 2 || j - i == 2) continue;
                const double v = 10 * (i + 1) + j + 1;
                char t[12];
                memcpy(t, &v, 8);
                memcpy(t + 8, &i, 2);
                memcpy(t + 10, &j, 2);
                bytes.append(t, 12);
                ++nnz;
            }
        const mat_head head{nnz, 3, 3};
        memcpy(bytes.data(), &head, sizeof head);
        void* p = obj_new_copy_attr(name, OBJ_MATRIX, MAT_SPARSE, 1, -1, bytes.data(), static_cast<int64_t>(bytes.size()));
        EXPECT_NE(p, nullptr);
        mat_lookup(name, &h);
        return h;
    }
};
