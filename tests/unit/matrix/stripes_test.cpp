#include "matrix/stripes/stripes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/interp_fixture.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/fv/fv_parse.h"
#include "matrix/fv/fv_sample.h"
#include "matrix/fv/fv_toc.h"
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
    // Name lists carry the omitted mark.
    EXPECT_EQ(text(s, 2), "x L2.x o.x _cons w");
    EXPECT_EQ(text(s, 0), "y y z y _");
    EXPECT_EQ(text(s, 3), "y:x y:L2.x z:o.x y:_cons _:w");
    EXPECT_EQ(text(s, 3, 1), "[y]x [y]L2.x [z]o.x [y]_cons [_]w");
    EXPECT_EQ(text(s, 3, 2), "`\"\"y\":x\"' `\"\"y\":L2.x\"' `\"\"z\":o.x\"' `\"\"y\":_cons\"' `\"\"_\":w\"'");
    int32_t first, end;
    ASSERT_EQ(ms_eq_range(s, 1, 1, &first, &end), 0);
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
    EXPECT_EQ(text(ms_find("dst", 24), 3), "a:oD.x b:y");
    char buf[64];
    ms_elem_text(ms_find("dst", 24), 0, 3, 0, 0, 1, buf, sizeof buf);
    EXPECT_STREQ(buf, "a:oD.x");
    // A missing source reports 950 and, with drop, drops the target.
    capture_->clear();
    EXPECT_EQ(ms_copy("dst", 24, "none", 11, 1), 950);
    EXPECT_EQ(ms_find("dst", 24), nullptr);

    // A pool kind is no stripe kind: the stripe stays where it was.
    EXPECT_EQ(ms_move("moved", 53, "src", 11), 1000);
    EXPECT_EQ(text(ms_find("src", 11), 2), "oD.x y");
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
        {"Q2.x", 0, "q2.x"},
        {"X2.x", 198, nullptr},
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
    EXPECT_EQ(ms_find_elem(nullptr, s, -1, "other:", 2, 1, &at), 0);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(ms_find_range(s, "eq:", 1, &at, &end), 0);
    EXPECT_EQ(end, 2);
    capture_->clear();
    EXPECT_EQ(ms_find_elem(nullptr, s, -1, "z", 0, 0, &at), 111);
    EXPECT_EQ(capture_->text(), "z not found\n");
    ms_free(s);
}

// ---- Factor-variable elements ---------------------------------------------------------

class FvStripes : public Stripes {
protected:
    void SetUp() override
    {
        Stripes::SetUp();
        spec_ = std::make_unique<ms_spec>();
    }
    // Appends the element written as text: the parse's or the append's code.
    int32_t add(ms_stripe* s, const char* text)
    {
        if (int32_t rc = ms_parse_spec(nullptr, spec_.get(), text, MS_SYNTAX_LEVEL, 1, 0, 1)) return rc;
        return ms_append_spec(s, spec_.get());
    }
    static std::string elem(const ms_stripe* s, int32_t i, int marks = 1)
    {
        char buf[256];
        EXPECT_EQ(ms_elem_text(s, i, 2, 0, 1, marks, buf, sizeof buf), 0);
        return buf;
    }
    std::unique_ptr<ms_spec> spec_;
};

// Levels of one variable share a factor record; members of one interaction
// share a record and a combination of levels one cell, in any order.
TEST_F(FvStripes, InterningSharesRecordsAndCells)
{
    ms_stripe* s = ms_new(nullptr, 11, 6);
    for (const char* t : {"2.x", "3.x", "1.a#2.b", "2.b#1.a", "2.a#2.b", "L.w"}) ASSERT_EQ(add(s, t), 0) << t;
    EXPECT_EQ(s->n_factor, 3);
    EXPECT_EQ(s->n_inter, 1);
    EXPECT_EQ(ms_elem_at(s, 0)->namerec, ms_elem_at(s, 1)->namerec);
    EXPECT_EQ(ms_elem_at(s, 1)->index, 1);
    EXPECT_EQ(ms_elem_at(s, 2)->namerec, ms_elem_at(s, 3)->namerec);
    EXPECT_EQ(ms_elem_at(s, 3)->index, 0);
    EXPECT_EQ(ms_elem_at(s, 4)->index, 1);
    // The first level of a factor without a base and with two or more
    // levels is written bn.
    EXPECT_EQ(text(s, 2), "2bn.x 3.x 1bn.a#2.b 1bn.a#2.b 2.a#2.b L.w");
    EXPECT_EQ(ms_has_fvinfo(s), 1);
    EXPECT_EQ(ms_has_tsops(s), 1);
    char names[256];
    ASSERT_EQ(ms_names_text(s, names, sizeof names), 0);
    EXPECT_STREQ(names, "2.x 3.x 1.a 2.a 2.b L.w");
    ms_free(s);
}

// A refused level (a second base, a conflicting coding) leaves the stripe
// exactly as it was: no element, no record, no level.
TEST_F(FvStripes, RefusedLevelsLeaveTheStripeWhole)
{
    struct refusal {
        const char* first;
        const char* second;
        const char* message;
    };
    const refusal cases[] = {
        {"1b.x", "2b.x", "too many base levels specified\n"},
        {"1b.x", "3.y#2b.x", "too many base levels specified\n"},
        {"2.z", "1b.x*2b.x", "too many base levels specified\n"},
    };
    for (const refusal& c : cases) {
        ms_stripe* s = ms_new(nullptr, 11, 4);
        ASSERT_EQ(add(s, c.first), 0);
        const ms_stripe before = *s;
        capture_->clear();
        EXPECT_EQ(add(s, c.second), 198) << c.second;
        EXPECT_EQ(capture_->text(), c.message);
        EXPECT_EQ(s->n_elem, before.n_elem);
        EXPECT_EQ(s->n_namerecs, before.n_namerecs);
        EXPECT_EQ(s->n_factor, before.n_factor);
        const int32_t r = ms_elem_at(s, 0)->namerec;
        EXPECT_EQ(ms_fterm_of(s, r)->n_levels, 1);
        // The stripe goes on being used.
        ASSERT_EQ(add(s, "3.x"), 0);
        EXPECT_EQ(text(s, 2), std::string(c.first) + " 3.x");
        ms_free(s);
    }
    // Two codings of one variable are two records in this version.
    ms_stripe* s = ms_new(nullptr, 11, 2);
    ASSERT_EQ(add(s, "r2vs1.x"), 0);
    ASSERT_EQ(add(s, "a1vs2.x"), 0);
    EXPECT_EQ(s->n_factor, 2);
    EXPECT_EQ(text(s, 2), "r2vs1.x a1vs2.x");
    ms_free(s);
}

// The base marks and omitted flags of factor elements, and bn on the first
// level of a factor without a base.
TEST_F(FvStripes, BaseAndOmittedMarks)
{
    ms_stripe* s = ms_new(nullptr, 11, 6);
    for (const char* t : {"1b.x", "2.x", "3o.x", "1.g", "2.g", "o.w"}) ASSERT_EQ(add(s, t), 0) << t;
    EXPECT_EQ(s->n_omitted, 3);
    EXPECT_EQ(ms_elem_is_omitted(s, 0), 1);
    EXPECT_EQ(text(s, 2), "1b.x 2.x 3o.x 1bn.g 2.g o.w");
    EXPECT_EQ(elem(s, 0, 0), "1.x");
    ms_free(s);
}

// Base cells: the cells with every factor at its base, and, when a lower
// term of the same members is in the equation, the cells with the other
// factors at base (the fully-factorial mark).
TEST_F(FvStripes, BaseCells)
{
    struct cells_case {
        std::vector<const char*> elems;
        std::vector<int> base;  // per element from the first interaction one
        int fully;
    };
    const cells_case cases[] = {
        {{"1b.a#1b.b", "1.a#2.b", "2.a#1.b"}, {1, 0, 0}, 0},
        {{"1b.a#1b.b", "1.a#2.b", "2.a#1.b", "2.a"}, {1, 0, 1}, 1},
        {{"1b.a#c.x", "2.a#c.x", "x"}, {1, 0}, 1},
        {{"1b.a#c.x", "2.a#c.x"}, {0, 0}, 0},
    };
    for (const cells_case& c : cases) {
        ms_stripe* s = ms_new(nullptr, 11, static_cast<int32_t>(c.elems.size()));
        for (const char* t : c.elems) ASSERT_EQ(add(s, t), 0) << t;
        ASSERT_EQ(ms_finish(s), 0);
        EXPECT_EQ(ms_get_state(s), 1);
        const int32_t r = ms_elem_at(s, 0)->namerec;
        for (size_t k = 0; k < c.base.size(); ++k)
            EXPECT_EQ(ms_cell_is_base(s, r, ms_elem_at(s, static_cast<int32_t>(k))->index), c.base[k])
                << c.elems[k] << " in case of " << c.elems.size();
        EXPECT_EQ(ms_iterm_of(s, r)->fully, c.fully);
        ms_free(s);
    }
    // Without factor records finishing leaves the state at 0.
    ms_stripe* s = ms_new(nullptr, 11, 1);
    ASSERT_EQ(add(s, "x"), 0);
    ASSERT_EQ(ms_finish(s), 0);
    EXPECT_EQ(ms_get_state(s), 0);
    capture_->clear();
    EXPECT_EQ(ms_finish_eq(s, -1, 1), 1000);
    ms_free(s);
}

// Level arrays grow by 32 entries keeping what they held; 1,000 levels of
// one factor all stay findable.
TEST_F(FvStripes, LevelArraysGrow)
{
    ms_stripe* s = ms_new(nullptr, 11, 1000);
    char t[32];
    for (int32_t k = 1; k <= 1000; ++k) {
        snprintf(t, sizeof t, "%d.x", k);
        ASSERT_EQ(add(s, t), 0);
        ms_set_mean(s, k - 1, k / 2.0);
        const ms_fterm* f = ms_fterm_of(s, ms_elem_at(s, 0)->namerec);
        if (k == 32) EXPECT_EQ(f->cap, 32);
        if (k == 33) EXPECT_EQ(f->cap, 64);
    }
    const int32_t r = ms_elem_at(s, 0)->namerec;
    for (int32_t k : {0, 31, 32, 999}) {
        EXPECT_EQ(ms_level_value(s, r, k), k + 1);
        EXPECT_EQ(ms_level_vs(s, r, k), -1);
        EXPECT_EQ(ms_get_mean(s, k), (k + 1) / 2.0);
    }
    EXPECT_EQ(ms_find_level(s, r, 1000, -1), 999);
    ms_free(s);
}

// Element texts refuse an index outside the elements, negative ones too,
// and a buffer one byte short.
TEST_F(FvStripes, ElementTextBounds)
{
    ms_stripe* s = ms_new(nullptr, 11, 2);
    ASSERT_EQ(add(s, "eq:x*1.a"), 0);
    ASSERT_EQ(add(s, "M1[class<school]"), 0);
    char buf[64];
    for (int32_t i : {-1, 2}) {
        capture_->clear();
        EXPECT_EQ(ms_elem_text(s, i, 2, 0, 0, 0, buf, sizeof buf), 9000);
        EXPECT_EQ(capture_->text(), "matrix stripe index out of range\n");
    }
    // "eq:1.a*x" is 8 characters and its terminator.
    EXPECT_EQ(ms_elem_text(s, 0, 3, 0, 0, 0, buf, 8), 1000);
    EXPECT_EQ(ms_elem_text(s, 0, 3, 0, 0, 0, buf, 9), 0);
    EXPECT_STREQ(buf, "eq:1.a*x");
    // The parsed element keeps the order it was written in; the element puts factors first.
    ASSERT_EQ(ms_parse_spec(nullptr, spec_.get(), "x*1.a", MS_SYNTAX_LEVEL, 1, 0, 1), 0);
    ASSERT_EQ(ms_spec_text(spec_.get(), 2, 0, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "x*1.a");
    EXPECT_EQ(ms_elem_text(s, 1, 4, 2, 0, 0, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "`\"\"_\":M1[school>class]\"'");
    EXPECT_EQ(ms_list_text(s, -1, 1, 2, 0, 0, 0, buf, sizeof buf), 1000);
    ms_free(s);
}

// Operator prefixes of coefficient names: the decoded fields and the
// refusals.
TEST_F(FvStripes, OperatorPrefixes)
{
    struct prefix_case {
        const char* text;
        int32_t rc;
        size_t used;
        const char* ts;
        int32_t level, contrast, vs;
        uint8_t base, bn;
    };
    const prefix_case cases[] = {
        {"income", 0, 0, "", 0, 0, -1, 0, 0},
        {"2b.g", 0, 3, "", 2, 0, -1, 1, 0},
        {"2bn.g", 0, 4, "", 2, 0, -1, 0, 1},
        {"L2.D.x", 0, 5, "L2D", 0, 0, -1, 0, 0},
        {"ar2vs1.g", 0, 7, "", 2, 2, 1, 0, 0},
        {"r2vs2.g", 198, 0, "", 0, 0, 0, 0, 0},
        {"a2vs1.g", 198, 0, "", 0, 0, 0, 0, 0},
        {"i2.i2.g", 0, 6, "", 2, 0, -1, 0, 0},
        {"i2.i3.g", 198, 0, "", 0, 0, 0, 0, 0},
        {"gr1.g", 198, 0, "", 0, 0, 0, 0, 0},
        {"2.D.g", 198, 0, "", 0, 0, 0, 0, 0},
        {"b.g", 198, 0, "", 0, 0, 0, 0, 0},
        {"e.2.g", 198, 0, "", 0, 0, 0, 0, 0},
    };
    for (const prefix_case& c : cases) {
        fv_opspec op;
        char ts[MS_TS_MAX + 1];
        size_t used = 0;
        ASSERT_EQ(fv_op_parse_stripe(c.text, &used, ts, &op, 1), c.rc) << c.text;
        if (c.rc) continue;
        EXPECT_EQ(used, c.used) << c.text;
        EXPECT_STREQ(ts, c.ts) << c.text;
        EXPECT_EQ(op.level.kind == 1 ? op.level.value : 0, c.level) << c.text;
        EXPECT_EQ(op.contrast, c.contrast) << c.text;
        EXPECT_EQ(op.vs_level, c.vs) << c.text;
        EXPECT_EQ(op.base, c.base) << c.text;
        EXPECT_EQ(op.bn, c.bn) << c.text;
    }
    // 79 time-series characters are one too many.
    fv_opspec op;
    char ts[MS_TS_MAX + 1];
    size_t used;
    const std::string long_ops = std::string(79, 'L') + ".x";
    EXPECT_EQ(fv_op_parse_stripe(long_ops.c_str(), &used, ts, &op, 1), 1000);
}

// Element texts that parse, with their canonical form, and those refused
// with their messages.
TEST_F(FvStripes, ParsingElements)
{
    struct parse_case {
        const char* text;
        int32_t rc;
        const char* out;  // canonical text, or the message
    };
    const parse_case cases[] = {
        {"/sigma", 0, "sigma:_cons"},
        {"eq:", 0, "eq:"},
        {":x", 0, "x"},
        {"1b.x#1b.y", 0, "1b.x#1b.y"},
        {"x#1.a", 0, "1.a#c.x"},
        {"i2.co.x", 198, ""},
        {"L.x#c.y", 0, "cL.x#c.y"},
        {"a#b", 0, "c.a#c.b"},
        {"cov(x,x):_cons", 0, "var(x):_cons"},
        {"sd(1.a):y", 0, "sd(1.a):y"},
        {"1.a@x", 198, "invalid interaction specification;\n'@' may not be used with continuous variables\n"},
        {"x*1.a#2.b", 198, "invalid interaction specification;\n'*' may not be used in an interaction\n"},
        {"M1[a>b>c>d>e>f>g>h>i]", 198,
         "invalid latent variable specification;\ntoo many level variables specified\n"},
        {"M1[a>2b]", 198, "invalid latent variable specification;\n'2b' found '<', '>', or ']' expected\n"},
        {"L.M1[a]", 198, "invalid latent variable specification;\ntime-series operators are not allowed\n"},
        {"/sigma x", 198, "invalid matrix stripe;\n x\n"},
    };
    for (const parse_case& c : cases) {
        capture_->clear();
        const int32_t rc = ms_parse_spec(nullptr, spec_.get(), c.text, MS_SYNTAX_LEVEL, 0, 0, 1);
        ASSERT_EQ(rc, c.rc) << c.text;
        if (rc) {
            if (*c.out) EXPECT_EQ(capture_->text(), c.out) << c.text;
            continue;
        }
        char buf[256];
        ASSERT_EQ(ms_spec_text(spec_.get(), 3, 0, buf, sizeof buf), 0);
        EXPECT_STREQ(buf, c.out) << c.text;
    }
    // 1b.x#1b.y is omitted (every factor at a base), 1b.x#2.y is not, nor
    // 1b.x#2bn.y (bn: no base).
    ASSERT_EQ(ms_parse_spec(nullptr, spec_.get(), "1b.x#2bn.y", MS_SYNTAX_LEVEL, 1, 0, 1), 0);
    EXPECT_EQ(spec_->omitted, 0);
    ASSERT_EQ(ms_parse_spec(nullptr, spec_.get(), "1b.x#1b.y", MS_SYNTAX_LEVEL, 1, 0, 1), 0);
    EXPECT_EQ(spec_->omitted, 1);
    ASSERT_EQ(ms_parse_spec(nullptr, spec_.get(), "1b.x#2.y", MS_SYNTAX_LEVEL, 1, 0, 1), 0);
    EXPECT_EQ(spec_->omitted, 0);
}

// A latent variable and its error term are two records, so each element
// is written as it was given, an omitted latent included.
TEST_F(FvStripes, LatentAndItsErrorTerm)
{
    ms_stripe* s = ms_new(nullptr, 11, 3);
    for (const char* t : {"e.M1[s>c]", "o.M1[s>c]", "2bno.w"}) ASSERT_EQ(add(s, t), 0) << t;
    EXPECT_EQ(s->n_latent, 2);
    // A factor of one level has no bn mark.
    EXPECT_EQ(text(s, 2), "e.M1[s>c] o.M1[s>c] 2o.w");
    ms_free(s);
}

// Elements read back as specs append to another stripe unchanged; copies
// keep the level statistics.
TEST_F(FvStripes, ReadBackAndCopy)
{
    ms_stripe* s = ms_new("src", 11, 5);
    for (const char* t : {"y:1b.a", "y:2.a#c.x", "y:r3vs1.g", "z:e.M1[s>c]", "z:w*2.a"}) ASSERT_EQ(add(s, t), 0) << t;
    ms_set_mean(s, 0, 0.25);
    ms_set_sumw(s, 1, 7);
    ASSERT_EQ(ms_copy("dst", 24, "src", 11, 0), 0);
    const ms_stripe* d = ms_find("dst", 24);
    EXPECT_EQ(text(d, 3), text(s, 3));
    EXPECT_EQ(text(d, 3), "y:1b.a y:2.a#c.x y:r3vs1.g z:e.M1[s>c] z:2.a*w");
    EXPECT_EQ(ms_get_mean(d, 0), 0.25);
    EXPECT_EQ(ms_get_sumw(d, 1), 7);
    EXPECT_EQ(ms_elem_is_omitted(d, 0), 1);
    int32_t at = -1;
    EXPECT_EQ(ms_find_elem(nullptr, d, -1, "z:2.a*w", 0, 1, &at), 0);
    EXPECT_EQ(at, 4);
    EXPECT_EQ(ms_find_elem(nullptr, d, -1, "y:1b.a", 0, 1, &at), 0);
    EXPECT_EQ(at, 0);
}

// Balancing takes the listed factors out of every term.
TEST_F(FvStripes, BalancedCopy)
{
    ms_stripe* s = ms_new(nullptr, 11, 3);
    for (const char* t : {"1.a#2.b#3.c", "1.a#2.b", "x"}) ASSERT_EQ(add(s, t), 0);
    ms_stripe* d = ms_new(nullptr, 11, 3);
    const char* one[] = {"b"};
    ASSERT_EQ(ms_balance_append(d, s, 1, nullptr, one, "_cons"), 0);
    EXPECT_EQ(text(d, 2), "1.a#3.c 1.a x");
    ms_stripe* e = ms_new(nullptr, 11, 3);
    const char* two[] = {"a", "b"};
    ASSERT_EQ(ms_balance_append(e, s, 2, nullptr, two, "_cons"), 0);
    EXPECT_EQ(text(e, 2), "3.c _cons x");
    ms_free(s);
    ms_free(d);
    ms_free(e);
}

// Equation values come from a 1 x n_eq row; another shape is 503.
TEST_F(FvStripes, EquationValues)
{
    ms_stripe* s = ms_new(nullptr, 11, 3);
    for (const char* t : {"a:x", "b:x", "c:x"}) ASSERT_EQ(add(s, t), 0);
    const double row[] = {1, 2, 5};
    ASSERT_EQ(ms_set_eq_values(s, row, 1, 3), 0);
    EXPECT_EQ(ms_eq_value(s, 2), 5);
    capture_->clear();
    const double two_rows[6] = {};
    EXPECT_EQ(ms_set_eq_values(s, two_rows, 2, 3), 503);
    EXPECT_EQ(ms_eq_value(s, 0), 1);
    EXPECT_TRUE(ms_any_exist());
    ms_free(s);
}

// The debug listing writes each element with its marks and statistics.
TEST_F(FvStripes, DebugDump)
{
    capture_->clear();
    EXPECT_EQ(ms_debug_dump(nullptr, 0, -1), 0);
    EXPECT_EQ(capture_->text(), "matstripe: debug: loc == NULL\n");
    ms_stripe* s = ms_new("D", 11, 1);
    ASSERT_EQ(add(s, "y:1b.a"), 0);
    ms_set_mean(s, 0, 0.5);
    capture_->clear();
    ASSERT_EQ(ms_debug_dump_named("D", 11), 0);
    const std::string out = capture_->text();
    EXPECT_NE(out.find("matstripe: debug: name: D\nmatstripe: debug: type: 11\n"), std::string::npos);
    EXPECT_NE(out.find("matstripe: debug: stripe 0: '[y]1b.a'\nmatstripe: debug: mean   0: 0.500000\n"),
              std::string::npos);
    capture_->clear();
    EXPECT_EQ(ms_debug_heap_named("none", 11, 0), 111);
    EXPECT_EQ(capture_->text(), "none - matrix stripe not found\n");
}

// Parameter names: the five forms take a canonical inside; other texts
// are rewritten as element texts.
TEST_F(FvStripes, ParameterNames)
{
    struct parm_case {
        const char* in;
        const char* out;
        int is_parm;
        int32_t kind;
    };
    const parm_case cases[] = {
        {"cov(x,x)", "var(x)", 1, 2},   {"cov(x,y)", "cov(x,y)", 1, 3},     {"corr(e.y,x)", "corr(e.y,x)", 1, 4},
        {"mean(M1[a])", "mean(M1[a])", 1, 1}, {"sd(1.a)", "sd(1.a)", 0, 0}, {"D.L.x", "LD.x", 0, 0},
        {"var(x#y)", "var(x#y)", 0, 0},
    };
    for (const parm_case& c : cases) {
        char buf[64];
        snprintf(buf, sizeof buf, "%s", c.in);
        int is_parm = -1;
        int32_t kind = -1;
        ASSERT_EQ(ms_parm_canon(buf, sizeof buf, &is_parm, &kind, 1), 0) << c.in;
        EXPECT_STREQ(buf, c.out) << c.in;
        EXPECT_EQ(is_parm, c.is_parm) << c.in;
        EXPECT_EQ(kind, c.kind) << c.in;
    }
}

// Varlist prefixes: level lists, base choices and the checks of the
// combinations.
TEST_F(FvStripes, VarlistPrefixes)
{
    struct varlist_case {
        const char* text;
        int e_ok;
        int32_t rc;
        size_t used;
        const char* ts;
        int32_t level_kind, level_value;
        std::vector<int32_t> levels, omitted;
        uint8_t factor, continuous;
        const char* message;  // printed even when quiet, or null
    };
    const varlist_case cases[] = {
        {"income", 1, 0, 0, "", 0, 0, {}, {}, 0, 0, nullptr},
        {"i.income", 1, 0, 2, "", 0, 0, {}, {}, 1, 0, nullptr},
        {"L2.D.x", 1, 0, 5, "L2D", 0, 0, {}, {}, 0, 0, nullptr},
        {"L(1/3).x", 1, 0, 7, "L(1/3)", 0, 0, {}, {}, 0, 0, nullptr},
        {"ib(freque).g", 1, 0, 11, "", 4, 0, {}, {}, 1, 0, nullptr},
        {"ib(first).g", 1, 0, 10, "", 3, 0, {}, {}, 1, 0, nullptr},
        {"ib3.g", 1, 0, 4, "", 1, 3, {}, {}, 1, 0, nullptr},
        {"ibn.g", 1, 0, 4, "", 6, 0, {}, {}, 1, 0, nullptr},
        {"ib(\"low\").g", 1, 0, 10, "", 7, 0, {}, {}, 1, 0, nullptr},
        {"i(3 1 2).g", 1, 0, 9, "", 0, 0, {1, 2, 3}, {}, 1, 0, nullptr},
        {"i(1 2)group", 1, 0, 6, "", 0, 0, {1, 2}, {}, 1, 0, nullptr},
        {"io(2).g", 1, 0, 6, "", 0, 0, {2}, {2}, 1, 0, nullptr},
        {"b2.g", 1, 0, 3, "", 1, 2, {}, {}, 1, 0, nullptr},
        {"2b.g", 1, 0, 3, "", 1, 2, {2}, {2}, 1, 0, nullptr},
        {"o.x", 1, 0, 2, "", 0, 0, {}, {}, 0, 1, nullptr},
        {"D.x", 1, 0, 2, "D", 0, 0, {}, {}, 0, 0, nullptr},
        // D on a factor variable is the varlist parser's to report
        {"D.i.g", 1, 0, 4, "D", 0, 0, {}, {}, 1, 0, nullptr},
        {"io.g", 1, 198, 0, "", 0, 0, {}, {}, 0, 0, "invalid varlist\n"},
        {"i(1/101).g", 1, 198, 0, "", 0, 0, {}, {}, 0, 0, nullptr},
        {"e.x", 0, 198, 0, "", 0, 0, {}, {}, 0, 0, "invalid varlist;\noperator 'e' not allowed\n"},
        {"ib(middle).g", 1, 198, 0, "", 0, 0, {}, {}, 0, 0, "invalid varlist\n"},
    };
    for (const varlist_case& c : cases) {
        auto op = std::make_unique<fv_opspec>();
        char ts[MS_TS_MAX + 1];
        size_t used = 0;
        capture_->clear();
        ASSERT_EQ(fv_op_parse(c.text, &used, ts, op.get(), 1, 1, c.e_ok, 1), c.rc) << c.text;
        if (c.message) EXPECT_EQ(capture_->text(), c.message) << c.text;
        if (c.rc) continue;
        EXPECT_EQ(used, c.used) << c.text;
        EXPECT_STREQ(ts, c.ts) << c.text;
        EXPECT_EQ(op->level.kind, c.level_kind) << c.text;
        if (c.level_kind == 1) EXPECT_EQ(op->level.value, c.level_value) << c.text;
        EXPECT_EQ(std::vector<int32_t>(op->levels.levels, op->levels.levels + op->levels.count), c.levels) << c.text;
        EXPECT_EQ(std::vector<int32_t>(op->levels.omitted, op->levels.omitted + op->levels.omit_count), c.omitted)
            << c.text;
        EXPECT_EQ(op->factor, c.factor) << c.text;
        EXPECT_EQ(op->continuous, c.continuous) << c.text;
    }
    EXPECT_EQ(fv_op_check_inter_ts("L2", 0), 0);
    capture_->clear();
    EXPECT_EQ(fv_op_check_inter_ts("L2S4", 1), 198);
    EXPECT_NE(capture_->text().find("the 'S' operator is not allowed with factor variables"), std::string::npos);
}

// The union of two level lists; common levels are kept once.
TEST_F(FvStripes, LevelListsMerge)
{
    const int32_t a[] = {1, 3, 5}, b[] = {2, 3, 6};
    const uint8_t fa[] = {1, 0, 0}, fb[] = {0, 1, 1};
    int32_t out[8], n = 0, flagged = 0;
    uint8_t flags[8];
    ASSERT_EQ(fv_levels_merge(out, nullptr, nullptr, flags, &n, &flagged, 8, a, nullptr, nullptr, fa, 3, 0, b, fb, 3, 1),
              0);
    EXPECT_EQ(std::vector<int32_t>(out, out + n), (std::vector<int32_t>{1, 2, 3, 5, 6}));
    EXPECT_EQ(std::vector<uint8_t>(flags, flags + n), (std::vector<uint8_t>{1, 0, 1, 0, 1}));
    EXPECT_EQ(flagged, 3);
    ASSERT_EQ(fv_levels_merge(out, nullptr, nullptr, flags, &n, &flagged, 8, a, nullptr, nullptr, fa, 3, 1, b, fb, 3, 0),
              0);
    EXPECT_EQ(std::vector<int32_t>(out, out + n), (std::vector<int32_t>{2, 3, 6}));
    EXPECT_EQ(fv_levels_merge(out, nullptr, nullptr, flags, &n, &flagged, 4, a, nullptr, nullptr, fa, 3, 0, b, fb, 3, 0),
              123);
}

// Abbreviated record look-ups: a name matches when the shorter of the two
// begins the longer; one partial match is found, two are ambiguous.
TEST_F(FvStripes, AbbreviatedLookups)
{
    ms_stripe* s = ms_new(nullptr, 11, 5);
    for (const char* t : {"price", "prize", "x", "L.mpg", "2.rep78"}) ASSERT_EQ(add(s, t), 0);
    struct lookup_case {
        const char *op, *name;
        int32_t want;  // element whose record is found, or -1, -2
    };
    const lookup_case cases[] = {
        {"", "pri", -2}, {"", "pric", 0}, {"", "x", 2}, {"", "prizes", 1}, {"L", "mp", 3}, {"", "mp", -1}, {"", "q", -1},
    };
    for (const lookup_case& c : cases) {
        const int32_t r = ms_find_sterm(s, c.op, c.name, 1);
        EXPECT_EQ(r, c.want < 0 ? c.want : ms_elem_at(s, c.want)->namerec) << c.name;
    }
    EXPECT_EQ(ms_find_sterm(s, "", "pric", 0), -1);
    EXPECT_EQ(ms_find_fterm(s, "", "rep", -1, 1), ms_elem_at(s, 4)->namerec);
    // Texts written one after another into one buffer.
    char buf[32];
    size_t pos = 0;
    ASSERT_EQ(ms_elem_text_at(s, 3, 2, 0, 0, 0, buf, sizeof buf, &pos), 0);
    ASSERT_EQ(ms_elem_text_at(s, 4, 2, 0, 0, 0, buf, sizeof buf, &pos), 0);
    EXPECT_STREQ(buf, "L.mpg2.rep78");
    EXPECT_EQ(pos, 12u);
    ms_free(s);
}

// Equations are found by name, by #k and by outcome value; a stripe without
// equations is one equation spanning its capacity.
TEST_F(FvStripes, EquationLookup)
{
    ms_stripe* plain = ms_new(nullptr, 11, 3);
    for (const char* t : {"x", "y"}) ASSERT_EQ(add(plain, t), 0);
    ms_stripe* s = ms_new(nullptr, 11, 6);
    for (const char* t : {"a:x", "a:y", "b:x", "b:y", "b:z", "c:x"}) ASSERT_EQ(add(s, t), 0);
    const double values[] = {1, 2, 3};
    ASSERT_EQ(ms_set_eq_values(s, values, 1, 3), 0);
    struct eq_case {
        const ms_stripe* s;
        const char* text;
        int32_t rc, n;
        const char* message;
    };
    const eq_case cases[] = {
        {plain, "", 0, 1, ""},           {plain, "#1", 0, 1, ""},
        {plain, "#2", 303, -1, "equation #2 not found\n"},
        {plain, "x", 303, -1, "equation x not found\n"},
        {s, "b", 0, 2, ""},              {s, "#3", 0, 3, ""},
        {s, "2", 0, 2, ""},              {s, "3", 0, 3, ""},
        {s, "2.5", 303, -1, "equation 2.5 not found\n"},
        {s, "d", 303, -1, "equation d not found\n"},
        {s, "#1.5", 198, -1, "invalid syntax\n"},
    };
    for (const eq_case& c : cases) {
        capture_->clear();
        int32_t n = 0;
        EXPECT_EQ(ms_find_eq(nullptr, c.s, c.text, 0, &n), c.rc) << c.text;
        if (c.rc == 0) EXPECT_EQ(n, c.n) << c.text;
        EXPECT_EQ(capture_->text(), c.message) << c.text;
        EXPECT_EQ(ms_find_eq(nullptr, c.s, c.text, 1, &n), c.rc) << c.text;
    }
    int32_t first = -1, end = -1;
    ASSERT_EQ(ms_eq_range(plain, 1, 0, &first, &end), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(end, 3);
    ASSERT_EQ(ms_eq_range_by_name(nullptr, s, "b", 0, &first, &end), 0);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(end, 5);
    capture_->clear();
    EXPECT_EQ(ms_eq_range(s, 4, 0, &first, &end), 111);
    EXPECT_EQ(capture_->text(), "equation 4 not found\n");
    EXPECT_EQ(ms_elems_same_eq(s, 2, 4), 1);
    EXPECT_EQ(ms_elems_same_eq(s, 1, 2), 0);
    EXPECT_EQ(ms_elems_same_eq(s, -1, -1), 0);
    ms_free(plain);
    ms_free(s);
}

// Elements are found exactly, by abbreviation (one partial match, or an
// exact one among several), by equation alone, and with their marks: o.x
// finds only an omitted x, 2b.x no level 2 that is not the base.
TEST_F(FvStripes, ElementLookup)
{
    ms_stripe* s = ms_new(nullptr, 11, 8);
    for (const char* t : {"price", "prize", "a:x", "b:o.x", "b:1b.f", "b:2.f", "b:3.f", "cov(u,v):_cons"})
        ASSERT_EQ(add(s, t), 0) << t;
    struct find_case {
        const char* text;
        int mode;
        int32_t rc, index;
        const char* message;
    };
    const find_case cases[] = {
        {"pri", 1, 111, 0, "pri ambiguous abbreviation\n"},
        {"pric", 1, 0, 0, ""},
        {"prize", 1, 0, 1, ""},
        {"pric", 0, 111, 0, "pric not found\n"},
        {"o.x", 2, 0, 3, ""},
        {"x", 2, 0, 2, ""},
        {"b:x", 0, 0, 3, ""},
        {"a:o.x", 0, 111, 0, "a:o.x not found\n"},
        {"b:", 2, 0, 3, ""},
        {"z:", 2, 111, 0, "z: not found\n"},
        {"b:2.f", 0, 0, 5, ""},
        {"b:1.f", 0, 0, 4, ""},
        {"b:2b.f", 0, 111, 0, "b:2b.f not found\n"},
        {"cov(v,u):_cons", 0, 0, 7, ""},
        {"", 0, 0, 0, ""},
    };
    for (const find_case& c : cases) {
        capture_->clear();
        int32_t at = -5;
        EXPECT_EQ(ms_find_elem(nullptr, s, -1, c.text, c.mode, 0, &at), c.rc) << c.text;
        if (c.rc == 0) EXPECT_EQ(at, c.index) << c.text;
        EXPECT_EQ(capture_->text(), c.message) << c.text;
    }
    // The limit bounds the search.
    int32_t at = 0;
    EXPECT_EQ(ms_find_elem(nullptr, s, 1, "prize", 0, 1, &at), 111);
    // An equation alone gives its range; an element its index and no end.
    int32_t first = 0, end = 0;
    ASSERT_EQ(ms_lookup_elem(s, "b:", 1, &first, &end), 0);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(end, 7);
    ASSERT_EQ(ms_lookup_elem(s, "b:3.f", 1, &first, &end), 0);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(end, -1);
    EXPECT_EQ(ms_name_cmp(nullptr, "var(x)", "cov(x,x)", 0), 0);
    EXPECT_EQ(ms_name_cmp(nullptr, "price", "pri", 1), 0);
    EXPECT_NE(ms_name_cmp(nullptr, "price", "pri", 0), 0);
    EXPECT_EQ(ms_find_cons(s, 0, 8), 7);
    EXPECT_EQ(ms_find_cons(s, 0, 7), -1);
    EXPECT_EQ(ms_find_cons(s, -1, 8), -1000);
    ms_free(s);
}

// Every accessor refuses an index outside the elements, below as above,
// with 1000; the answers inside.
TEST_F(FvStripes, ElementProperties)
{
    ms_stripe* s = ms_new(nullptr, 11, 9);
    for (const char* t : {"y:L2.x", "y:1b.f", "y:2.f", "y:3o.f", "2.z", "3.z", "1.a#2.b", "c.u#c.w", "e.v"})
        ASSERT_EQ(add(s, t), 0) << t;
    char eq[64], op[64], name[64];
    double value = 0;
    for (int32_t i : {-1, -1000, 9}) {
        EXPECT_EQ(ms_get_eqname(s, i, eq, sizeof eq), 1000) << i;
        EXPECT_EQ(ms_get_eqvalue(s, i, &value), 1000) << i;
        EXPECT_EQ(ms_get_optext(s, i, 1, op, sizeof op), 1000) << i;
        EXPECT_EQ(ms_get_basename(s, i, name, sizeof name), 1000) << i;
        EXPECT_EQ(ms_get_name(s, i, "c", name, sizeof name), 1000) << i;
        EXPECT_EQ(ms_get_parts(s, i, eq, sizeof eq, op, sizeof op, name, sizeof name), 1000) << i;
        EXPECT_EQ(ms_is_omitted(s, i), 0) << i;
        EXPECT_EQ(ms_is_base(s, i), 0) << i;
    }
    const char* const optexts[] = {"L2", "1b", "2", "3o", "2bn", "3", "1#2", "c", "e"};
    const char* const basenames[] = {"x", "f", "f", "f", "z", "z", "", "", "v"};
    for (int32_t i = 0; i < 9; ++i) {
        ASSERT_EQ(ms_get_optext(s, i, 1, op, sizeof op), 0);
        EXPECT_STREQ(op, optexts[i]) << i;
        ASSERT_EQ(ms_get_basename(s, i, name, sizeof name), 0);
        EXPECT_STREQ(name, basenames[i]) << i;
    }
    ASSERT_EQ(ms_get_parts(s, 3, eq, sizeof eq, op, sizeof op, name, sizeof name), 0);
    EXPECT_EQ(std::string(eq) + ":" + op + "." + name, "y:3o.f");
    EXPECT_EQ(ms_get_name(s, 0, nullptr, name, sizeof name), 0);
    EXPECT_STREQ(name, "x");
    EXPECT_EQ(ms_get_name(s, 1, nullptr, name, sizeof name), 198);
    // A none stripe answers with empty texts.
    EXPECT_EQ(ms_get_eqname(nullptr, 0, eq, sizeof eq), 0);
    EXPECT_STREQ(eq, "");
    EXPECT_EQ(ms_get_optext(nullptr, 0, 1, op, sizeof op), 0);
    EXPECT_EQ(ms_get_name(nullptr, 2, "c", name, sizeof name), 0);
    EXPECT_STREQ(name, "c3");
    EXPECT_EQ(ms_get_name(nullptr, 2, nullptr, name, sizeof name), 0);
    EXPECT_STREQ(name, "3");
    EXPECT_EQ(ms_is_base(s, 1), 1);
    EXPECT_EQ(ms_is_base(s, 2), 0);
    EXPECT_EQ(ms_is_omitted(s, 3), 1);
    ms_free(s);
}

// A factor's levels become plain names in its level elements and in the
// interactions that hold it; a refusal leaves the stripe as it was.
TEST_F(FvStripes, SplitFactor)
{
    const char* const names[] = {"f1", "f2", "f3"};
    const int32_t levels[] = {1, 2, 3};
    ms_stripe* s = ms_new("S", 11, 5);
    for (const char* t : {"y:1b.f", "y:2.f", "y:3.f", "y:2.f#c.w", "y:1.g"}) ASSERT_EQ(add(s, t), 0) << t;
    ms_set_mean(s, 1, 0.5);
    const int32_t t = ms_elem_at(s, 0)->namerec;
    EXPECT_EQ(ms_split_factor(&s, t, 2, names, levels), 1000);
    EXPECT_EQ(ms_split_factor(&s, ms_elem_at(s, 4)->namerec, 3, names, levels), 1000);
    EXPECT_EQ(text(s, 3), "y:1b.f y:2.f y:3.f y:2.f#c.w y:1.g");
    const int32_t omitted = s->n_omitted;
    ASSERT_EQ(ms_split_factor(&s, t, 3, names, levels), 0);
    EXPECT_EQ(s, ms_find("S", 11));
    EXPECT_EQ(text(s, 3), "y:f1 y:f2 y:f3 y:c.w#c.f2 y:1.g");
    EXPECT_EQ(ms_is_omitted(s, 0), 0);
    EXPECT_EQ(s->n_omitted, omitted);
    EXPECT_EQ(ms_get_mean(s, 1), 0.5);
    EXPECT_EQ(ms_get_state(s), 0);
}

TEST_F(FvStripes, SplitRefusedKeepsTheStripe)
{
    const char* const names[] = {"f1", "f2"};
    const int32_t levels[] = {1, 2};
    ms_stripe* s = ms_new("S", 11, 3);
    for (const char* t : {"1.f", "2.f", "2.f#c.a#c.b#c.c#c.d#c.e#c.g#c.h#c.k"}) ASSERT_EQ(add(s, t), 0) << t;
    const std::string before = text(s, 3);
    const int32_t records = s->n_namerecs;
    capture_->clear();
    EXPECT_EQ(ms_split_factor(&s, ms_elem_at(s, 0)->namerec, 2, names, levels), 103);
    EXPECT_EQ(capture_->text(), "too many variables in interaction\n");
    EXPECT_EQ(s, ms_find("S", 11));
    EXPECT_EQ(text(s, 3), before);
    EXPECT_EQ(s->n_namerecs, records);
}

// Stripe elements become dataset variables with their operators and back;
// "_cons" and empty names hold a place with variable 0.
TEST_F(FvStripes, VariableLists)
{
    ds_ptr ds;
    ASSERT_TRUE(start_fresh_current_dataset(ds));
    for (const char* n : {"price", "mpg", "weight"}) ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, n, "%9.0g"), 0);
    syn_local_block lb;
    ASSERT_EQ(lb.init_rc(), 0);
    syn_block* b = lb.get();
    ms_stripe* s = ms_new(nullptr, 11, 7);
    for (const char* t : {"y:L.mpg", "y:price", "y:_cons", "y:L2D.weight", "y:nosuch", "y:1.x", "y:pri"})
        ASSERT_EQ(add(s, t), 0) << t;
    int ops = -1;
    ASSERT_EQ(ms_to_varlist(b, s, 0, 4, 0, &ops), 0);
    EXPECT_EQ(ops, 1);
    ASSERT_EQ(b->vl_n, 4);
    EXPECT_EQ((std::vector<int32_t>{syn_var_base(b, 0), syn_var_base(b, 1), syn_var_base(b, 2), syn_var_base(b, 3)}),
              (std::vector<int32_t>{2, 1, 0, 3}));
    EXPECT_STREQ(syn_tsop_text(syn_var_tsop(b, 0), 0), "L");
    EXPECT_EQ(syn_var_tsop(b, 1), nullptr);
    EXPECT_STREQ(syn_tsop_text(syn_var_tsop(b, 3), 0), "L2D");

    // And back: the operators and names of the list.
    ms_stripe* t = ms_new(nullptr, 11, 3);
    ASSERT_EQ(ms_append_varlist(b, t, "eq", 0, 2, 1), 0);
    EXPECT_EQ(text(t, 3), "eq:L.mpg eq:price eq:_cons");

    // An unknown name: -1 when quiet, else its message; a factor level is
    // no variable (198, quietly); a bad range 1000.
    b->vl_n = 0;
    ASSERT_EQ(ms_to_varlist(b, s, 4, 5, 1, &ops), 0);
    EXPECT_EQ(b->vl_vr[0], -1);
    EXPECT_EQ(ops, 0);
    capture_->clear();
    EXPECT_EQ(ms_to_varlist(b, s, 4, 5, 0, &ops), 111);
    EXPECT_EQ(capture_->text(), "variable nosuch not found\n");
    capture_->clear();
    EXPECT_EQ(ms_to_varlist(b, s, 5, 6, 0, &ops), 198);
    EXPECT_EQ(capture_->text(), "");
    EXPECT_EQ(ms_to_varlist(b, s, -1, 2, 1, &ops), 1000);
    EXPECT_EQ(ms_to_varlist(b, s, 0, 8, 1, &ops), 1000);
    // Before version 8 names may be abbreviated.
    b->vl_n = 0;
    EXPECT_EQ(ms_to_varlist(b, s, 6, 7, 1, &ops), 0);
    EXPECT_EQ(b->vl_vr[0], -1);
    const int16_t version = set_userversion;
    set_userversion = 700;
    b->vl_n = 0;
    EXPECT_EQ(ms_to_varlist(b, s, 6, 7, 1, &ops), 0);
    EXPECT_EQ(b->vl_vr[0], 1);
    set_userversion = version;
    ms_free(s);
    ms_free(t);
    ds.reset();
}

// Equation names count once there are two equations, or one named; factor
// information includes latent variables and omitted elements.
TEST_F(FvStripes, StripeFlags)
{
    struct flag_case {
        std::vector<const char*> elems;
        int eqnames, fvinfo;
    };
    const flag_case cases[] = {
        {{"x", "y"}, 0, 0},      {{"a:x", "b:y"}, 1, 0}, {{"a:x"}, 1, 0},
        {{"o.x"}, 0, 1},         {{"M1[s]"}, 0, 1},      {{"2.f"}, 0, 1},
        {{"1.a#c.x"}, 0, 1},     {{"L.x"}, 0, 0},
    };
    for (const flag_case& c : cases) {
        ms_stripe* s = ms_new(nullptr, 11, 2);
        for (const char* t : c.elems) ASSERT_EQ(add(s, t), 0) << t;
        EXPECT_EQ(ms_has_eqnames(s), c.eqnames) << c.elems[0];
        EXPECT_EQ(ms_has_fvinfo(s), c.fvinfo) << c.elems[0];
        ms_free(s);
    }
    // The current estimates' coefficient stripe.
    EXPECT_EQ(res_b_has_opinfo(), 0);
    ms_stripe* b = ms_new("colnames", 49, 2);
    ASSERT_EQ(add(b, "x"), 0);
    EXPECT_EQ(res_b_has_opinfo(), 0);
    ASSERT_EQ(add(b, "L.x"), 0);
    EXPECT_EQ(res_b_has_opinfo(), 1);
    ms_drop("colnames", 49);
}

// An expanded factor-variable list becomes elements with base and omitted
// marks, each with its mean and weight; interactions keep their members'
// level statistics.
TEST_F(FvStripes, ExpandedListToStripe)
{
    ds_ptr ds;
    ASSERT_TRUE(start_fresh_current_dataset(ds));
    for (const char* n : {"a", "x"}) ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, n, "%9.0g"), 0);
    ASSERT_EQ(ds_add_obs(ds.get(), 6, 1), 0);
    for (uint32_t o = 1; o <= 6; ++o) {
        ds_set_num(ds.get(), 1, o, (o - 1) % 3 + 1);
        ds_set_num(ds.get(), 2, o, o);
    }
    fvl::fv_toc* t = nullptr;
    ASSERT_EQ(fvl::fv_parse_text("i.a x c.x#c.x", fvl::fv_parse_opts{}, &t), 0);
    ASSERT_EQ(fvl::fv_toc_sample(t, fvl::fv_sample_spec{}), 0);
    ASSERT_EQ(fvl::fv_toc_expand(t), 0);
    ms_stripe* s = ms_new(nullptr, 11, 6);
    EXPECT_EQ(ms_append_fvlist(s, "y", t, 0, t->ncols + 1, 1, 0), 1000);
    ASSERT_EQ(ms_append_fvlist(s, "y", t, 0, t->ncols, 1, 1), 0);
    auto all = [&] {
        std::string out;
        for (int32_t i = 0; i < ms_count(s); ++i) out += (i ? " " : "") + elem(s, i);
        return out;
    };
    EXPECT_EQ(all(), "1b.a 2.a 3.a x c.x#c.x _cons");
    EXPECT_EQ(ms_is_base(s, 0), 1);
    EXPECT_DOUBLE_EQ(ms_get_mean(s, 1), 1.0 / 3);
    EXPECT_DOUBLE_EQ(ms_get_mean(s, 3), 3.5);
    EXPECT_DOUBLE_EQ(ms_get_mean(s, 5), 1.0);
    EXPECT_EQ(s->nobs, 6);
    EXPECT_EQ(ms_get_sumw(s, 3), 6.0);
    ms_free(s);
    // With the main effects the base cell is left out and written so.
    ASSERT_EQ(fvl::fv_parse_text("i.a##c.x", fvl::fv_parse_opts{}, &t), 0);
    ASSERT_EQ(fvl::fv_toc_sample(t, fvl::fv_sample_spec{}), 0);
    ASSERT_EQ(fvl::fv_toc_expand(t), 0);
    s = ms_new(nullptr, 11, 7);
    ASSERT_EQ(ms_append_fvlist(s, "y", t, 0, t->ncols, 1, 0), 0);
    EXPECT_EQ(all(), "1b.a 2.a 3.a x 1b.a#co.x 2.a#c.x 3.a#c.x");
    EXPECT_DOUBLE_EQ(ms_get_mean(s, 5), 7.0 / 6);  // (2 + 5) / 6
    // The cell statistics land on the factor's level and the variable.
    const double means[2 * MS_MEMBERS] = {0.25, 0, 0, 0, 0, 0, 0, 0, 9.5};
    ms_set_cell_means(s, 5, means);
    EXPECT_EQ(ms_get_mean(s, 1), 0.25);
    EXPECT_EQ(ms_get_mean(s, 3), 9.5);
    ms_free(s);
    fvl::fv_free_level(nullptr, 0);

    // Statistics taken anew from the data, over the in range.
    s = ms_new(nullptr, 11, 6);
    for (const char* e : {"1b.a", "2.a", "3.a", "x", "2.a#c.x", "_cons"}) ASSERT_EQ(add(s, e), 0) << e;
    ASSERT_EQ(ms_fvinfo_refresh(s, nullptr), 0);
    EXPECT_EQ(ms_get_state(s), 2);
    EXPECT_EQ(s->nobs, 6);
    EXPECT_DOUBLE_EQ(ms_get_mean(s, 1), 1.0 / 3);
    EXPECT_DOUBLE_EQ(ms_get_sumw(s, 1), 2.0);
    EXPECT_DOUBLE_EQ(ms_get_mean(s, 3), 3.5);
    EXPECT_DOUBLE_EQ(ms_get_mean(s, 4), 7.0 / 6);
    syn_local_block lb;
    ASSERT_EQ(lb.init_rc(), 0);
    lb.get()->in_first = 4;
    lb.get()->in_last = 6;
    ms_set_state(s, 0);
    ASSERT_EQ(ms_fvinfo_refresh(s, lb.get()), 0);
    EXPECT_EQ(s->nobs, 3);
    EXPECT_DOUBLE_EQ(ms_get_mean(s, 3), 5.0);
    ms_free(s);
    // A stripe that is not the table's shape: 198, the state stays.
    s = ms_new(nullptr, 11, 3);
    for (const char* e : {"1b.a", "2.a"}) ASSERT_EQ(add(s, e), 0) << e;
    capture_->clear();
    EXPECT_EQ(ms_fvinfo_refresh(s, nullptr), 198);
    EXPECT_LT(ms_get_state(s), 2);
    ms_free(s);
    ds.reset();
}

}  // namespace
