#include "matrix/stripes.h"

#include <gtest/gtest.h>

#include <string>

#include "core/missing.h"
#include "core/object_store.h"
#include "core/results.h"
#include "interp/interp_fixture.h"
#include "matrix/matrix.h"

namespace {

class Stripes : public InterpTest {
protected:
    void TearDown() override
    {
        for (int32_t k : {9, 10, 11, 15, 22, 23, 24, 49, 50, 51, 52, 53, 56}) obj_free_type(k);
        InterpTest::TearDown();
    }
    static std::string text(const ms_stripe* s, int what, int quoting = 0)
    {
        char buf[512];
        EXPECT_EQ(ms_text(s, 0, ms_count(s), what, quoting, 0, buf, sizeof buf), 0);
        return buf;
    }
};

// Elements join the last equation when they name it again; a name that
// comes back after another equation opens a second one.
TEST_F(Stripes, EquationsAreRunsOfElements)
{
    ms_stripe* s = ms_new("A", 11, 5);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(ms_append(s, "y", 0, nullptr, "x"), 0);
    ASSERT_EQ(ms_append(s, "y", 0, "L2", "x"), 0);
    ASSERT_EQ(ms_append(s, "z", 1, nullptr, "x"), 0);
    ASSERT_EQ(ms_append(s, "y", 0, nullptr, "_cons"), 0);
    ASSERT_EQ(ms_append(s, nullptr, 0, nullptr, "w"), 0);
    EXPECT_EQ(s->n_eq, 4);
    // x in y and x in z share one record.
    EXPECT_EQ(s->n_namerecs, 4);
    EXPECT_EQ(ms_has_eqnames(s), 1);
    EXPECT_EQ(ms_has_tsops(s), 1);
    EXPECT_EQ(text(s, 2), "x L2.x x _cons w");
    EXPECT_EQ(text(s, 0), "y y z y _");
    EXPECT_EQ(text(s, 3), "y:x y:L2.x z:x y:_cons _:w");
    EXPECT_EQ(text(s, 3, 1), "[y]x [y]L2.x [z]x [y]_cons [_]w");
    EXPECT_EQ(text(s, 3, 2), "`\"\"y\":x\"' `\"\"y\":L2.x\"' `\"\"z\":x\"' `\"\"y\":_cons\"' `\"\"_\":w\"'");
    int32_t first, end;
    ASSERT_EQ(ms_eq_range(s, 0, &first, &end), 0);
    EXPECT_EQ(end, 2);
    EXPECT_EQ(ms_same_eq(s, 0, 3), 0);
    // The element beyond the capacity.
    capture_->clear();
    EXPECT_EQ(ms_append(s, nullptr, 0, nullptr, "v"), 1000);
    EXPECT_EQ(ms_elem_is_omitted(s, 2), 1);
    char one[64];
    ASSERT_EQ(ms_elem_text(s, 2, 3, 0, 0, 1, one, sizeof one), 0);
    EXPECT_STREQ(one, "z:o.x");
    EXPECT_EQ(ms_elem_text(s, 5, 3, 0, 0, 1, one, sizeof one), 9000);
    // A buffer one character short.
    EXPECT_EQ(ms_elem_text(s, 1, 3, 0, 0, 0, one, 6), 1000);
    ms_drop("A", 11);
    EXPECT_EQ(obj_find_plain("A", 51), nullptr);
}

TEST_F(Stripes, CapacityZeroTakesNoElement)
{
    ms_stripe* s = ms_new(nullptr, 10, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ms_append(s, nullptr, 0, nullptr, "a"), 1000);
    ms_free(s);
}

// Without equations the names text has no equation part; the prefixes are
// the equation labels.
TEST_F(Stripes, DefaultNamesAndLabels)
{
    mat_handle h;
    mat_cur_kind = OBJ_MATRIX;
    ASSERT_EQ(mat_define(&h, "M", MAT_DENSE, 2, 3), 0);
    EXPECT_EQ(text(ms_find("M", 10), 2), "r1 r2");
    EXPECT_EQ(text(ms_find("M", 11), 3), "c1 c2 c3");
    EXPECT_EQ(text(ms_find("M", 11), 1), "_ _ _");
    ms_stripe* c = ms_find("M", 11);
    ASSERT_EQ(ms_set_elem_eq(c, 1, "eq", "label", MV_SYS), 0);
    EXPECT_EQ(text(c, 3), "_:c1 eq:c2 _:c3");
    EXPECT_EQ(text(c, 1), "_ label _");
    ASSERT_EQ(ms_default_stripe("M", OBJ_MATRIX, 1, nullptr), 0);
    EXPECT_EQ(text(ms_find("M", 11), 2), "1 2 3");
}

// Copies keep equations, omitted marks and names; moves and renames carry
// the pool with the header.
TEST_F(Stripes, CopyMoveAndRename)
{
    ms_stripe* s = ms_new("src", 11, 2);
    ms_append(s, "a", 1, "D", "x");
    ms_append(s, "b", 0, nullptr, "y");
    ASSERT_EQ(ms_copy("dst", 24, "src", 11, 0), 0);
    EXPECT_EQ(text(ms_find("dst", 24), 3), "a:D.x b:y");
    char buf[64];
    ms_elem_text(ms_find("dst", 24), 0, 3, 0, 0, 1, buf, sizeof buf);
    EXPECT_STREQ(buf, "a:oD.x");
    // A missing source reports 950 and, with drop, drops the target.
    capture_->clear();
    EXPECT_EQ(ms_copy("dst", 24, "none", 11, 1), 950);
    EXPECT_EQ(ms_find("dst", 24), nullptr);

    // A pool kind is no stripe kind: the stripe stays where it was.
    EXPECT_EQ(ms_move("moved", 53, "src", 11), 1000);
    EXPECT_EQ(text(ms_find("src", 11), 2), "D.x y");
}

TEST_F(Stripes, MovedStripesKeepTheirPool)
{
    ms_stripe* s = ms_new("src", 11, 1);
    ms_append(s, "eq", 0, nullptr, "longer_name");
    ASSERT_EQ(ms_move("moved", 24, "src", 11), 0);
    EXPECT_EQ(obj_find_plain("src", 51), nullptr);
    EXPECT_EQ(text(ms_find("moved", 24), 3), "eq:longer_name");
    // The store's own retyping of a family moves header and pool together.
    obj_retype_all(24, 11);
    obj_retype_all(53, 51);
    EXPECT_EQ(text(ms_find("moved", 11), 3), "eq:longer_name");
}

TEST_F(Stripes, KindMap)
{
    struct kind_case {
        int32_t kind, slot, base, companion, rc;
    };
    const kind_case cases[] = {
        {10, 0, 10, 50, 0},         {49, 7, 49, 56, 0},         {965, 300, 1265, 3673, 0},
        {1567, 2, 1569, 4278, 0},   {1870, 0, 1870, 3977, 0},   {5435, 63, 5498, 5626, 0},
        {5731, 10, 0, 0, 1000},     {12, 0, 0, 0, 1000},        {5724, 0, 5724, 5744, 0},
    };
    for (const kind_case& c : cases) {
        int32_t base = 0, comp = 0;
        capture_->clear();
        EXPECT_EQ(ms_kind_map(c.kind, c.slot, &base, &comp), c.rc) << c.kind;
        if (c.rc) continue;
        EXPECT_EQ(base, c.base) << c.kind;
        EXPECT_EQ(comp, c.companion) << c.kind;
    }
}

// Element texts parse into specs and back.
TEST_F(Stripes, SpecsParseAndWrite)
{
    struct spec_case {
        const char* text;
        int32_t rc;
        const char* full;  // style 3, kind 0
    };
    const spec_case cases[] = {
        {"x", 0, "x"},
        {"eq:L2.x", 0, "eq:L2.x"},
        {"/sigma", 0, "sigma:_cons"},
        {":x", 0, "x"},
        {"\"my eq\":x", 0, "my eq:x"},
        {"`\"a:b\"'", 0, "a:b"},
        {"o.x", 0, "o.x"},
        {"e.y", 0, "e.y"},
        {"eq:", 0, "eq:"},
        {"/sigma x", 198, nullptr},
        {"a b", 198, nullptr},
        {"Q2.x", 198, nullptr},
    };
    for (const spec_case& c : cases) {
        ms_spec spec;
        capture_->clear();
        EXPECT_EQ(ms_parse_spec(nullptr, &spec, c.text, 1420, 1, 0, 1), c.rc) << c.text;
        if (c.rc) continue;
        char buf[128];
        ASSERT_EQ(ms_spec_text(&spec, 3, 0, buf, sizeof buf), 0);
        EXPECT_STREQ(buf, c.full) << c.text;
    }
    // Left-over text is shown after the message.
    ms_spec spec;
    capture_->clear();
    EXPECT_EQ(ms_parse_spec(nullptr, &spec, "a b", 1420, 0, 0, 1), 198);
    EXPECT_EQ(capture_->text(), "invalid matrix stripe;\n b\n");

    // A parsed spec appends, reads back and is found again.
    ms_stripe* s = ms_new(nullptr, 10, 3);
    for (const char* t : {"eq:L.x", "eq:e.y", "other:x"}) {
        ASSERT_EQ(ms_parse_spec(nullptr, &spec, t, 1420, 1, 0, 1), 0);
        ASSERT_EQ(ms_append_spec(s, &spec), 0);
    }
    ASSERT_EQ(ms_get_spec(s, 1, &spec), 0);
    EXPECT_EQ(spec.type, 1u);
    EXPECT_STREQ(spec.eq, "eq");
    int32_t at = -1, end = 0;
    EXPECT_EQ(ms_find_elem(nullptr, s, -1, "other:x", 0, 1, &at), 0);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(ms_find_elem(nullptr, s, -1, "eq:y", 0, 1, &at), 111);
    EXPECT_EQ(ms_find_elem(nullptr, s, -1, "other:", 0, 1, &at), 0);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(ms_find_range(s, "eq:", 1, &at, &end), 0);
    EXPECT_EQ(end, 2);
    capture_->clear();
    EXPECT_EQ(ms_find_elem(nullptr, s, -1, "z", 0, 0, &at), 111);
    EXPECT_EQ(capture_->text(), "z not found\n");
    ms_free(s);
}

}  // namespace
