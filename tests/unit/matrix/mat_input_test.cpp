// What no command reaches of matrix input and the storage helpers: running
// out of memory, Break, storage conversion of every type and matrices made
// in another family.
#include <gtest/gtest.h>

#include <vector>

#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "core/tokenizer.h"
#include "interp/interp_fixture.h"
#include "matrix/mat/mat_input.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "support/output_capture.h"

namespace mat_input_test {

// Matrix definitions are given as text to mat_input, and the tests then look at what the object
// store holds, at storage conversion and at matrices made through slot names. Failures are
// provoked through two globals, mem_fail_countdown and break_flag, which a test arms just before a
// call. TearDown clears both along with the matrix kinds, so an armed failure does not outlive its
// test.
class MatInput : public InterpTest {
protected:
    void TearDown() override
    {
        for (int32_t k : {9, 10, 11, 15, 22, 23, 24, 50, 51, 52, 53}) obj_free_type(k);
        mat_cur_kind = OBJ_MATRIX;
        mem_fail_countdown = 0;
        break_flag = 0;
        InterpTest::TearDown();
    }
    static int32_t input(const char* text)
    {
        tok_cursor cur;
        tok_init(&cur, text);
        return mat_input(&cur);
    }
    static double at(const char* name, int32_t i, int32_t j)
    {
        mat_cur_kind = OBJ_MATRIX;
        mat_handle h;
        mat_lookup(name, &h);
        return mat_get(&h, i, j);
    }
    output_capture out;
};

TEST_F(MatInput, FailuresBeforeTheStoreKeepTheOldMatrix)
{
    ASSERT_EQ(input("A = (1, 2 \\ 3, 4)"), 0);
    mem_fail_countdown = 1;
    // The very first allocation is refused, and the later checks show A still 2 x 2 with its old
    // element 3, not the 1 x 1 matrix asked for.
    EXPECT_EQ(input("A = (9)"), 909);
    mem_fail_countdown = 0;
    break_flag = 1;
    // With Break pending the same input returns 1, and again A is not replaced.
    EXPECT_EQ(input("A = (9)"), 1);
    break_flag = 0;
    EXPECT_EQ(at("A", 1, 0), 3);
    mat_handle h;
    mat_lookup("A", &h);
    EXPECT_EQ(h.rows, 2);
    EXPECT_EQ(h.cols, 2);
}

TEST_F(MatInput, StorageConversionKeepsTheValues)
{
    // A mostly empty matrix is stored sparse; each conversion keeps every
    // element, and converting to the type it has changes nothing.
    std::vector<double> ws(static_cast<size_t>(matsize) * static_cast<size_t>(matsize), 0.0);
    // Rows in the work array are matsize apart, so element (4, 1) lies at matsize * 4 + 1 however
    // small the matrix is.
    ws[0] = 1;
    ws[static_cast<size_t>(matsize) * 4 + 4] = 2;
    ws[static_cast<size_t>(matsize) * 4 + 1] = 3;
    mat_cur_kind = OBJ_MATRIX;
    // The row and column bounds are inclusive: 0 to 4 makes a 5 x 5 matrix.
    ASSERT_NE(mat_store_ws("S", MAT_SPARSE, ws.data(), 0, 4, 0, 4), nullptr);
    mat_handle h;
    mat_lookup("S", &h);
    ASSERT_EQ(h.type, MAT_SPARSE);
    // The repeated MAT_DENSE is the conversion to the type already held. The element 3 at (4, 1)
    // lies below the diagonal and so is kept by the symmetric step.
    for (const int32_t type : {MAT_DENSE, MAT_DENSE, MAT_SYMMETRIC, MAT_DENSE}) {
        ASSERT_EQ(mat_set_storage(type, "S", OBJ_MATRIX, ws.data()), 0);
        mat_lookup("S", &h);
        EXPECT_EQ(h.type, type);
        EXPECT_EQ(mat_get(&h, 0, 0), 1);
        EXPECT_EQ(mat_get(&h, 4, 4), 2);
        EXPECT_EQ(mat_get(&h, 4, 1), 3);
        EXPECT_EQ(mat_get(&h, 2, 3), 0);
    }
    EXPECT_EQ(mat_set_storage(MAT_DENSE, "nosuch", OBJ_MATRIX, ws.data()), 111);
    // A matrix wider than matsize does not fit the work array.
    mat_handle wide;
    // Creating the matrix at this size succeeds; it is the conversion through ws that is refused
    // with 908.
    ASSERT_NE(mat_create(&wide, "W", MAT_SYMMETRIC, matsize + 1, matsize + 1), nullptr);
    EXPECT_EQ(mat_set_storage(MAT_DENSE, "W", OBJ_MATRIX, ws.data()), 908);
}

TEST_F(MatInput, SlotsMakeNamedMatricesInTheirFamily)
{
    mat_handle h;
    // The leading r selects kind 22 and is not part of the stored name, which is X. The call also
    // leaves mat_cur_kind at that kind.
    ASSERT_EQ(mat_create_slot(&h, "rX", MAT_DENSE, 2, 3), 0);
    EXPECT_EQ(mat_cur_kind, 22);
    EXPECT_NE(obj_find_plain("X", 22), nullptr);
    EXPECT_EQ(obj_find_plain("X", OBJ_MATRIX), nullptr);
    const ms_stripe* cols = ms_find("X", mat_colstripe_kind(22));
    ASSERT_NE(cols, nullptr);
    char buf[64];
    ASSERT_EQ(ms_text(cols, 0, ms_count(cols), 2, 0, 0, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "c1 c2 c3");
    mem_fail_countdown = 1;
    // An allocation failure here gives 950, unlike the 909 that matrix input returns.
    EXPECT_EQ(mat_create_slot(&h, "mY", MAT_DENSE, 2, 2), 950);
}

}  // namespace mat_input_test
