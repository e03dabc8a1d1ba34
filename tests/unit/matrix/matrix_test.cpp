#include "matrix/matrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/object_store.h"
#include "core/results.h"
#include "interp/interp_fixture.h"
#include "interp/macro.h"
#include "matrix/cmd/install.h"
#include "support/temp_files.h"

namespace {

class Matrix : public InterpTest {
protected:
    static void SetUpTestSuite()
    {
        InterpTest::SetUpTestSuite();
        matrix_install();
        matrix_cmd_install();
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

TEST_F(Matrix, ElementsReadAlikeInEveryStorageType)
{
    for (int32_t type : {MAT_DENSE, MAT_SYMMETRIC, MAT_SPARSE}) {
        const mat_handle h = make("A", type);
        ASSERT_EQ(h.rows, 3);
        ASSERT_EQ(h.type, type);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double want = (i - j == 2 || j - i == 2) ? 0 : 10 * (i + 1) + j + 1;
                // The symmetric matrix holds the lower triangle for both.
                if (type == MAT_SYMMETRIC && j > i) want = (j - i == 2) ? 0 : 10 * (j + 1) + i + 1;
                EXPECT_EQ(mat_get(&h, i, j), want) << "type " << type << " (" << i << "," << j << ")";
            }
        mat_drop("A");
    }
    // Writing (0,1) of a symmetric matrix changes (1,0).
    mat_handle s = make("S", MAT_SYMMETRIC);
    mat_put(&s, 0, 1, 99);
    EXPECT_EQ(mat_get(&s, 1, 0), 99);
}

TEST_F(Matrix, AbsentAndDamagedMatricesReadAsNone)
{
    mat_cur_kind = OBJ_MATRIX;
    mat_handle h;
    mat_lookup("none", &h);
    EXPECT_EQ(h.data, nullptr);
    EXPECT_EQ(h.rows, 0);
    EXPECT_EQ(h.type, MAT_DENSE);
    // A head that promises more elements than the object holds.
    const mat_head head{0, 100, 100};
    obj_new_copy_attr("short", OBJ_MATRIX, MAT_DENSE, 1, -1, &head, sizeof head);
    mat_lookup("short", &h);
    EXPECT_EQ(h.object, nullptr);
}

TEST_F(Matrix, CreateKeepsAMatchingObjectAndDropTakesItsFamily)
{
    mat_cur_kind = OBJ_MATRIX;
    mat_handle h;
    void* first = mat_create(&h, "M", MAT_DENSE, 2, 2);
    mat_put(&h, 1, 1, 7);
    EXPECT_EQ(mat_create(&h, "M", MAT_SPARSE, 2, 2), first);  // sparse is made dense
    EXPECT_EQ(mat_get(&h, 1, 1), 7);
    mat_create(&h, "M", MAT_DENSE, 2, 3);
    EXPECT_EQ(h.cols, 3);
    EXPECT_EQ(mat_get(&h, 1, 1), 0);

    obj_new("M", 10, 0, 1);
    obj_new("M", OBJ_SCALAR, 0, 8);
    mat_drop("M");
    for (int32_t k : {9, 10, 15}) EXPECT_EQ(obj_find_plain("M", k), nullptr) << k;

    // The r() family drops its stripes and its scalar of the name.
    mat_cur_kind = RES_K_R_MATRIX;
    mat_create(&h, "R", MAT_DENSE, 1, 1);
    obj_new("R", RES_K_R_ROWS, 0, 1);
    mat_drop_kind("R", RES_K_R_MATRIX);
    EXPECT_EQ(obj_find_plain("R", RES_K_R_MATRIX), nullptr);
    EXPECT_EQ(obj_find_plain("R", RES_K_R_ROWS), nullptr);
    mat_cur_kind = OBJ_MATRIX;
}

TEST_F(Matrix, EstimationMatricesAreSeenThroughTheEFamilyOnly)
{
    obj_new("_b", RES_K_EST, MAT_DENSE, 16);
    EXPECT_EQ(mat_est_exists(RES_K_E_MATRIX, 'b'), 1);
    EXPECT_EQ(mat_est_exists(RES_K_E_MATRIX, 'V'), 0);
    EXPECT_EQ(mat_est_exists(RES_K_R_MATRIX, 'b'), 0);
    EXPECT_EQ(mat_est_exists(RES_K_E_MATRIX, 'x'), 0);
    obj_free_type(RES_K_EST);
    mat_cur_kind = OBJ_MATRIX;
}

// el() reads elements from 1; outside the matrix it is . .
TEST_F(Matrix, ExpressionsReadElements)
{
    make("A", MAT_SPARSE);
    struct read_case {
        const char* line;
        const char* shows;
    };
    const read_case cases[] = {
        {"el(A, 2, 1)", "21"}, {"el(A, 1, 3)", "0"},  {"el(A, 2.7, 3.2)", "23"}, {"el(A, 4, 1)", "."},
        {"el(A, 0, 1)", "."},  {"el(A, ., 1)", "."},
    };
    for (const read_case& c : cases) {
        const std::string out = run((std::string("global g = ") + c.line).c_str());
        const char* g = mac_find("g");
        EXPECT_STREQ(g ? g : "", c.shows) << c.line << ":\n" << out;
        mac_drop("g");
    }
}

// return matrix moves a matrix into the program's results, which become
// r(); with copy the matrix stays.
TEST_F(Matrix, ReturnMatrixMovesOrCopies)
{
    make("A", MAT_DENSE);
    make("B", MAT_DENSE);
    const std::string file =
        write_temp_file("tm.do", "program tm, rclass\nreturn matrix moved = A\nreturn hidden matrix copied B, copy\nend\ntm\n");
    run(("do " + file).c_str());
    remove(file.c_str());
    EXPECT_EQ(obj_find_plain("A", OBJ_MATRIX), nullptr);
    EXPECT_NE(obj_find_plain("B", OBJ_MATRIX), nullptr);
    const std::string listed = run("return list, all");
    EXPECT_NE(listed.find("matrices:\n              r(moved) :  3 x 3\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Hidden"), std::string::npos) << listed;
    run("global g = el(r(copied), 3, 2)");
    EXPECT_STREQ(mac_find("g"), "32");
    mac_drop("g");
    EXPECT_NE(run("return list moved").find("matrix r(moved)"), std::string::npos);
    run("program drop tm");
}

// The e() listing shows b and V from the estimation matrices before the
// other e() matrices, and leaves hidden matrices out of the ordinary block.
TEST_F(Matrix, EListingShowsTheEstimationMatricesFirst)
{
    mat_handle h;
    mat_cur_kind = RES_K_EST;
    mat_create(&h, "_b", MAT_DENSE, 1, 3);
    mat_create(&h, "VCE", MAT_SYMMETRIC, 3, 3);
    mat_cur_kind = RES_K_E_MATRIX;
    mat_create(&h, "other", MAT_DENSE, 2, 1);
    mat_create(&h, "secret", MAT_DENSE, 1, 1);
    obj_set_attrs(h.object, 1, RES_HIDDEN);
    mat_cur_kind = OBJ_MATRIX;
    const std::string listed = run("ereturn list");
    EXPECT_EQ(listed, "\nmatrices:\n                  e(b) :  1 x 3\n                  e(V) :  3 x 3\n"
                      "              e(other) :  2 x 1\n");
    EXPECT_NE(run("ereturn list, all").find("e(secret) :  1 x 1"), std::string::npos);
    run("ereturn clear");
    EXPECT_EQ(run("ereturn list"), "");
}

}  // namespace
