#include "matrix/matrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/object_store.h"
#include "core/results.h"
#include "interp/macro/macro.h"
#include "matrix/matrix_fixture.h"
#include "matrix/stripes/stripes.h"
#include "core/missing.h"
#include "core/settings.h"
#include "support/temp_files.h"

namespace {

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

}  // namespace

namespace {

// A matsize-strided work array.
std::vector<double> work_array() { return std::vector<double>(static_cast<size_t>(set_matsize) * set_matsize, 0.0); }

double& ws_at(std::vector<double>& ws, int32_t i, int32_t j) { return ws[static_cast<size_t>(i) * set_matsize + j]; }

}  // namespace

// Storing a block picks its storage, and loading gives the full matrix back
// whatever the storage.
TEST_F(Matrix, StoredBlocksLoadBackWhole)
{
    std::vector<double> ws = work_array();
    // Rows and columns 1..3 of ws: a symmetric block with two zeros.
    const double block[3][3] = {{4, 0, 1}, {0, 5, 2}, {1, 2, 6}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ws_at(ws, 1 + i, 1 + j) = block[i][j];
    struct store_case {
        int32_t type;
        int32_t stored;
        int32_t nnz;
    };
    // 7 nonzero of 9: 12 * 7 >= 8 * 9, so automatic storage stays dense.
    const store_case cases[] = {{MAT_DENSE, MAT_DENSE, 0}, {MAT_SYMMETRIC, MAT_SYMMETRIC, 0}, {MAT_SPARSE, MAT_DENSE, 0}};
    mat_cur_kind = OBJ_MATRIX;
    for (const store_case& c : cases) {
        ASSERT_NE(mat_store_ws("S", c.type, ws.data(), 1, 3, 1, 3), nullptr);
        mat_handle h;
        mat_lookup("S", &h);
        EXPECT_EQ(h.type, c.stored);
        EXPECT_EQ(h.nnz, c.nnz);
        std::vector<double> back = work_array();
        ASSERT_EQ(mat_load_ws("S", back.data()), 0);
        std::vector<double> out(9);
        mat_copy_out(&h, out.data());
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(ws_at(back, i, j), block[i][j]) << c.type << " " << i << j;
                EXPECT_EQ(out[static_cast<size_t>(3 * i + j)], block[i][j]);
            }
        mat_drop("S");
    }

    // Sparse when smaller: two nonzero elements of 9; an all-zero block keeps
    // only the head.
    std::vector<double> sparse = work_array();
    ws_at(sparse, 0, 2) = 3;
    ws_at(sparse, 2, 0) = -1;
    ASSERT_NE(mat_store_ws("P", MAT_SPARSE, sparse.data(), 0, 2, 0, 2), nullptr);
    mat_handle p;
    mat_lookup("P", &p);
    EXPECT_EQ(p.type, MAT_SPARSE);
    EXPECT_EQ(p.nnz, 2);
    EXPECT_EQ(mat_get(&p, 0, 2), 3);
    EXPECT_EQ(mat_get(&p, 2, 0), -1);
    EXPECT_EQ(mat_get(&p, 1, 1), 0);
    std::vector<double> zero = work_array();
    void* z = mat_store_ws("Z", MAT_SPARSE, zero.data(), 0, 1, 0, 1);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(obj_size(z), 8);
    // Exactly 2/3 nonzero: 12 * 4 == 8 * 6 is no saving, so dense.
    std::vector<double> two_thirds = work_array();
    for (int j = 0; j < 2; ++j) ws_at(two_thirds, 0, j) = ws_at(two_thirds, 1, j) = 1;
    mat_store_ws("T", MAT_SPARSE, two_thirds.data(), 0, 1, 0, 2);
    mat_handle t;
    mat_lookup("T", &t);
    EXPECT_EQ(t.type, MAT_DENSE);

    // A matrix wider than the load's stride loads nothing; an absent one
    // loads nothing and succeeds.
    double small[4] = {9, 9, 9, 9};
    EXPECT_EQ(mat_load_ld("P", small, 2), 1);
    EXPECT_EQ(small[0], 9);
    EXPECT_EQ(mat_load_ld("absent", small, 2), 0);
    EXPECT_EQ(mat_get_vec("absent", small), 0);
    for (const char* n : {"P", "Z", "T"}) mat_drop(n);
}

// Re-storing keeps the object and a result's category; a new shape keeps
// the category on the new object.
TEST_F(Matrix, RestoringKeepsTheCategory)
{
    std::vector<double> ws = work_array();
    mat_cur_kind = RES_K_R_MATRIX;
    void* first = mat_store_full("m", ws.data(), 2, 2);
    obj_set_attrs(first, 1, RES_HIDDEN);
    EXPECT_EQ(mat_store_full("m", ws.data(), 2, 2), first);
    void* second = mat_store_full("m", ws.data(), 3, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(obj_attr2(second), RES_HIDDEN);
    mat_drop_kind("m", RES_K_R_MATRIX);
    mat_cur_kind = OBJ_MATRIX;
}

TEST_F(Matrix, SymmetricSwapExchangesWithTheWorkArray)
{
    std::vector<double> ws = work_array();
    const double a[2][2] = {{1, 2}, {2, 3}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) ws_at(ws, i, j) = a[i][j];
    mat_cur_kind = OBJ_MATRIX;
    mat_store_sym("S", ws.data(), 0, 1);
    ws_at(ws, 0, 0) = 7;
    ws_at(ws, 1, 0) = ws_at(ws, 0, 1) = 8;
    ws_at(ws, 1, 1) = 9;
    double tmp[2];
    ASSERT_EQ(mat_swap_sym_ws("S", ws.data(), set_matsize, 0, 1, tmp), 0);
    mat_handle h;
    mat_lookup("S", &h);
    EXPECT_EQ(mat_get(&h, 0, 1), 8);
    EXPECT_EQ(mat_get(&h, 1, 1), 9);
    EXPECT_EQ(ws_at(ws, 0, 1), 2);
    EXPECT_EQ(ws_at(ws, 1, 1), 3);
    // The block must match the matrix's order.
    EXPECT_EQ(mat_swap_sym_ws("S", ws.data(), set_matsize, 0, 2, tmp), 1);
    // A 1 x 1 symmetric matrix becomes dense.
    mat_store_sym("one", ws.data(), 0, 0);
    mat_lookup("one", &h);
    mat_sym1_to_dense(&h);
    mat_lookup("one", &h);
    EXPECT_EQ(h.type, MAT_DENSE);
    EXPECT_EQ(mat_get(&h, 0, 0), 1);
    mat_drop("S");
    mat_drop("one");
}

TEST_F(Matrix, SymmetryAllowsRoundingOnly)
{
    struct sym_case {
        double a12, a21, a11;
        int symmetric;
    };
    const sym_case cases[] = {
        {1, 1 + 1e-12, 1, 1}, {1, 1.001, 1, 0}, {MV_SYS, 1, 1, 0}, {MV_SYS, MV_SYS, 1, 1},
        // A zero diagonal falls back to the relative test.
        {1, 1 + 1e-9, 0, 1}, {1, 1.1, 0, 0},
    };
    mat_cur_kind = OBJ_MATRIX;
    for (const sym_case& c : cases) {
        mat_handle h;
        mat_define(&h, "A", MAT_DENSE, 2, 2);
        mat_put(&h, 0, 0, c.a11);
        mat_put(&h, 1, 1, 1);
        mat_put(&h, 0, 1, c.a12);
        mat_put(&h, 1, 0, c.a21);
        EXPECT_EQ(mat_is_symmetric("A", OBJ_MATRIX), c.symmetric) << c.a12 << " " << c.a21 << " " << c.a11;
    }
    mat_handle h;
    mat_define(&h, "A", MAT_DENSE, 2, 3);
    EXPECT_EQ(mat_is_symmetric("A", OBJ_MATRIX), 0);
    mat_define(&h, "A", MAT_DENSE, 0, 0);
    EXPECT_EQ(mat_is_symmetric("A", OBJ_MATRIX), 1);
    mat_drop("A");
}

// Missing values are found where the scan looks, with the label before the
// message.
TEST_F(Matrix, MissingValuesAreReportedWithTheirLabel)
{
    mat_cur_kind = OBJ_MATRIX;
    mat_handle h;
    mat_define(&h, "A", MAT_DENSE, 2, 2);
    mat_put(&h, 0, 1, MV_SYS);
    EXPECT_EQ(mat_check_missing(&h, 1, nullptr), 0);
    capture_->clear();
    EXPECT_EQ(mat_check_missing(&h, 0, "A"), 504);
    EXPECT_EQ(capture_->text(), "A: matrix has missing values\n");
    mat_drop("A");
}

// Names are checked before the matrix is looked up.
TEST_F(Matrix, NamesAreCheckedThenFound)
{
    mat_cur_kind = OBJ_MATRIX;
    mat_handle h;
    mat_define(&h, "A", MAT_DENSE, 1, 1);
    EXPECT_EQ(mat_find_checked("A", &h), 0);
    EXPECT_EQ(mat_find_checked("1A", nullptr), 198);
    capture_->clear();
    EXPECT_EQ(mat_find_checked("B", &h), 111);
    EXPECT_EQ(capture_->text(), "matrix B not found\n");
    int32_t rows = 0, cols = 0;
    EXPECT_EQ(mat_header_plausible(obj_find_plain("A", OBJ_MATRIX), &rows, &cols), 1);
    EXPECT_EQ(rows, 1);
    mat_drop("A");
}

// A temporary result replaces the target with its stripes.
TEST_F(Matrix, ReplacingMovesTheStripes)
{
    mat_cur_kind = OBJ_MATRIX;
    mat_handle h;
    mat_define(&h, "old", MAT_DENSE, 1, 1);
    mat_define(&h, "<mat1>", MAT_DENSE, 2, 3);
    mat_replace_by("old", "<mat1>");
    mat_lookup("old", &h);
    EXPECT_EQ(h.cols, 3);
    EXPECT_EQ(obj_find_plain("<mat1>", OBJ_MATRIX), nullptr);
    char buf[64];
    ASSERT_EQ(ms_text(ms_find("old", 11), 0, 3, 2, 0, 0, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "c1 c2 c3");
    EXPECT_EQ(ms_find("<mat1>", 10), nullptr);
    mat_drop("old");
    EXPECT_EQ(obj_find_plain("old", 50), nullptr);
}
