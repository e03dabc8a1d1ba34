/*
 * Checks how a written matrix reference such as A, r(x) or e(b) is parsed into a family letter and
 * a name, and how dimensions, values and stripe names are then read through it. Estimation results
 * are built by hand from matrices of kind RES_K_EST and a column stripe of kind 49, and must be
 * posted before an e() matrix can be read. The macro functions run through the interpreter, so
 * their tests compare the text it yields or the error it prints. Equation ranges are tested on a
 * stripe of their own.
 */
#include "matrix/mat/mat_ref.h"

#include <gtest/gtest.h>

#include <string>

#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/expr/est_results.h"
#include "interp/interp_fixture.h"
#include "interp/macro/macro.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

class MatRef : public InterpTest {
protected:
    static void SetUpTestSuite()
    {
        InterpTest::SetUpTestSuite();
        matrix_install();
    }
    void TearDown() override
    {
        for (int32_t k : {5, 9, 10, 11, 15, 49, 50, 51, 56}) obj_free_type(k);
        // Type 0 means no estimation results, so each test starts with e(b) refused until it posts
        // its own.
        est_set_type(0, false);
        mat_cur_kind = OBJ_MATRIX;
        InterpTest::TearDown();
    }
    // The local c is stored as _c. It is dropped first so that a failing call cannot return the
    // previous value; with no _c set, the printed error is returned instead.
    std::string macro(const char* function)
    {
        mac_drop("_c");
        const std::string out = run((std::string("local c : ") + function).c_str());
        const char* v = mac_find("_c");
        return v ? std::string(v) : out;
    }
    // Estimation results: e(b) 1 x 3 over y:x y:_cons z:_cons, e(V) and
    // two constraints.
    static void post_estimates()
    {
        mat_handle h;
        // Matrices stored in this family as _b, VCE and Cns are read back as e(b), e(V) and
        // e(Cns).
        mat_cur_kind = RES_K_EST;
        mat_create(&h, "_b", MAT_DENSE, 1, 3);
        for (int j = 0; j < 3; ++j) mat_put(&h, 0, j, j + 1);
        mat_create(&h, "VCE", MAT_SYMMETRIC, 3, 3);
        mat_put(&h, 2, 1, 5);
        mat_create(&h, "Cns", MAT_DENSE, 2, 4);
        mat_cur_kind = OBJ_MATRIX;
        ms_stripe* s = ms_new("colnames", 49, 3);
        ms_append(s, "y", 0, nullptr, "x");
        ms_append(s, "y", 0, nullptr, "_cons");
        ms_append(s, "z", 0, nullptr, "_cons");
        est_set_type(3, false);
    }
};

TEST_F(MatRef, ReferencesParseByMode)
{
    // The parsed form is a family letter and the name: r, e, R for return() and m for a plain
    // name, so "mymat" gives "mmymat". Mode 1 takes all four; mode 2 takes the plain name and
    // refuses r(), return() and e() with 198, 151 and 152.
    struct parse_case {
        const char* text;
        int mode;
        int32_t rc;
        const char* ref;
    };
    const parse_case cases[] = {
        {"r(mymat)", 1, 0, "rmymat"}, {"e(b)", 1, 0, "eb"},     {"return(x)", 1, 0, "Rx"},
        {"mymat", 1, 0, "mmymat"},    {"f(x)", 1, 198, ""},     {"r(x)", 0, 198, ""},
        {"r(x", 1, 198, ""},          {"r(x)", 2, 198, ""},     {"return(x)", 2, 151, ""},
        {"e(x)", 2, 152, ""},         {"A", 2, 0, "mA"},        {"", 1, 198, ""},
    };
    for (const parse_case& c : cases) {
        tok_cursor cur;
        tok_init(&cur, c.text);
        char out[MAT_REF_SIZE];
        EXPECT_EQ(mat_ref_parse(&cur, out, c.mode), c.rc) << c.text << " mode " << c.mode;
        if (!c.rc) EXPECT_STREQ(out, c.ref) << c.text;
    }
    char buf[MAT_REF_SIZE + 80];
    mat_ref_text(buf, "Rx");
    EXPECT_STREQ(buf, "return(x)");
    mat_ref_describe(buf, "matrix", "eb");
    EXPECT_STREQ(buf, "matrix e(b)");
    capture_->clear();
    EXPECT_EQ(scalar_ref_not_found("rs"), 111);
    EXPECT_EQ(capture_->text(), "scalar r(s) not found\n");
}

// The extended macro functions read the stripes of an ordinary matrix.
TEST_F(MatRef, MacroFunctionsGiveStripeTexts)
{
    mat_handle h;
    mat_define(&h, "A", MAT_DENSE, 2, 3);
    EXPECT_EQ(macro("colnames A"), "c1 c2 c3");
    EXPECT_EQ(macro("rownames A"), "r1 r2");
    EXPECT_EQ(macro("roweq A"), "_ _");
    // Replaces the default column names c1 to c3. An element appended without an equation reads as
    // "_".
    ms_stripe* s = ms_reset("A", OBJ_MATRIX, 1, 3);
    ms_append(s, "eq1", 0, "L", "x");
    ms_append(s, "eq1", 1, nullptr, "y");
    ms_append(s, nullptr, 0, nullptr, "_cons");
    // An omitted element carries its mark.
    EXPECT_EQ(macro("colfullnames A"), "eq1:L.x eq1:o.y _:_cons");
    EXPECT_EQ(macro("coleq A"), "eq1 eq1 _");
    EXPECT_EQ(macro("colnames A, quoted"), "`\"L.x\"' `\"o.y\"' `\"_cons\"'");
    EXPECT_EQ(macro("colprefix A"), "_ _ _");
    EXPECT_EQ(macro("colnames nosuch"), "matrix nosuch not found\nr(111);\n");
}

// e(b), e(V) and e(Cns) are seen with their names through "<mat1>".
TEST_F(MatRef, EstimationMatricesAreMaterialised)
{
    int32_t n = 0;
    capture_->clear();
    EXPECT_EQ(mat_dim_by_ref("e(foo)", &n, 1), 1);
    EXPECT_EQ(n, -1);
    post_estimates();
    ASSERT_EQ(mat_dim_by_ref("e(V)", &n, 2), 0);
    EXPECT_EQ(n, 3);
    double v[9];
    ASSERT_EQ(mat_values_by_ref("e(V)", v), 0);
    EXPECT_EQ(v[5], 5);  // (1,2) mirrored from (2,1)
    // No stripe was made for e(V) or e(Cns): their names come from the columns of e(b), and the
    // fourth column of e(Cns) gets _Cns:_r.
    EXPECT_EQ(macro("rowfullnames e(V)"), "y:x y:_cons z:_cons");
    EXPECT_EQ(macro("rownames e(b)"), "y1");
    EXPECT_EQ(macro("colfullnames e(Cns)"), "y:x y:_cons z:_cons _Cns:_r");
    EXPECT_EQ(macro("rownames e(Cns)"), "r1 r2");
    ASSERT_EQ(mat_values_by_ref("e(b)", v), 0);
    EXPECT_EQ(v[2], 3);

    // Pointers at each element's text.
    char buffer[256];
    char* pointers[4];
    // One pointer is needed for each of the 4 columns. They point into buffer, which must outlive
    // them.
    ASSERT_EQ(mat_names_by_ref("e(Cns)", pointers, buffer, sizeof buffer, 1, 0), 0);
    EXPECT_STREQ(pointers[0], "y");
    EXPECT_STREQ(pointers[3], "_Cns");

    // Without equations in e(b) the constraint column is plain "_r".
    obj_free_type(49);
    obj_free_type(56);
    ms_stripe* s = ms_new("colnames", 49, 3);
    for (const char* name : {"a", "b", "_cons"}) ms_append(s, nullptr, 0, nullptr, name);
    EXPECT_EQ(macro("colfullnames e(Cns)"), "a b _cons _r");

    // Without results e(b) is refused.
    est_set_type(0, false);
    capture_->clear();
    // The matrix _b is still stored; the estimation type of 0 is enough to refuse it.
    EXPECT_EQ(mat_dim_by_ref("e(b)", &n, 1), 301);
}

TEST_F(MatRef, EquationRanges)
{
    ms_stripe* s = ms_new(nullptr, 11, 4);
    ms_append(s, "a", 0, nullptr, "x");
    ms_append(s, "b", 0, nullptr, "x");
    ms_append(s, "b", 0, nullptr, "_cons");
    ms_append(s, "c", 0, nullptr, "x");
    struct range_case {
        const char* spec;
        int32_t rc, first, last;
    };
    // Positions count from 0 and both ends are included. The equations are a, b, b, c, so "#2" is
    // the second distinct one, b, at 1 to 2, and an empty spec takes the first. "#1.5" is not a
    // whole number, and "#9" is past the three equations.
    const range_case cases[] = {{"", 0, 0, 0}, {"#2", 0, 1, 2}, {"c", 0, 3, 3}, {"#1.5", 198, 0, 0}, {"#9", 303, 0, 0}};
    for (const range_case& c : cases) {
        int32_t first = -1, last = -1;
        capture_->clear();
        EXPECT_EQ(mat_eq_range_spec(nullptr, &first, &last, c.spec, s), c.rc) << c.spec;
        if (c.rc) continue;
        EXPECT_EQ(first, c.first) << c.spec;
        EXPECT_EQ(last, c.last) << c.spec;
    }
    // The stripe was made without a name, so the test frees it through its pointer.
    ms_free(s);
}

}  // namespace
