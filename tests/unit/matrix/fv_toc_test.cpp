// Factor-variable tables: shared records, capacity, levels of objects,
// copies and merges.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/object_store.h"
#include "data/dataset.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/stripes/stripes.h"
#include "matrix_fixture.h"

namespace {

using namespace fvl;

// Tables sit in the object store under a name and level and are not owned by the test, so the
// fixture empties all levels before the base teardown. The tests share level 0 and the default
// name, so a table left behind could be found by the next one.
class FvToc : public Matrix {
protected:
    void TearDown() override
    {
        fv_free_all_levels();
        Matrix::TearDown();
    }
    // Parses operator text such as "ib2." and hands the spec to the caller. ASSERT macros need a
    // void function, so a helper with a result uses EXPECT: a bad text fails the test, but the
    // spec is still returned.
    static std::unique_ptr<fv_opspec> prefix(const char* text)
    {
        auto op = std::make_unique<fv_opspec>();
        size_t used = 0;
        char ts[MS_TS_MAX + 1];
        EXPECT_EQ(fv_op_parse(text, &used, ts, op.get(), 1, 1, 0, 1), 0) << text;
        return op;
    }
    // Starts from a null position and steps until the store returns null, counting the objects of
    // one family at one level. The names and kinds written on the way are not used.
    static int count_kind(int32_t family, int32_t level)
    {
        char name[OBJ_NAME_MAX + 1];
        int32_t kind = 0;
        int n = 0;
        for (void* p = obj_next(nullptr, name, fv_kind(family, level), &kind); p;
             p = obj_next(p, name, fv_kind(family, level), &kind))
            ++n;
        return n;
    }
};

TEST_F(FvToc, RecordsAreSharedByIdentity)
{
    fv_toc* t = fv_toc_new("");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->state, FVS_EMPTY);
    syn_tsop lag{};
    lag.lag = 1;
    fv_term *a = nullptr, *b = nullptr, *c = nullptr;
    // The sixth argument marks a mention as omitted. x, o.x and L.x make three terms, one of them
    // omitted, over two records, because a record is chosen by variable and operator and not by
    // the mark.
    ASSERT_EQ(fv_toc_add_var(t, &a, "x", 1, nullptr, 0, 0), 0);
    ASSERT_EQ(fv_toc_add_var(t, &b, "x", 1, nullptr, 1, 0), 0);
    ASSERT_EQ(fv_toc_add_var(t, &c, "x", 1, &lag, 0, 0), 0);
    EXPECT_EQ(t->nterms, 3);
    EXPECT_EQ(t->nvterms, 3);
    EXPECT_EQ(t->novterms, 1);
    EXPECT_EQ(a->rec, b->rec);             // x x: one record
    EXPECT_NE(a->rec, c->rec);             // L.x is another identity
    EXPECT_EQ(t->nsvars, 2);
    // Two terms point at this record and the count is still 1, so it must not be read as a number
    // of terms.
    EXPECT_EQ(static_cast<fv_svar*>(a->rec)->refs, 1);
    EXPECT_STREQ(obj_name(c->rec), "x");
    EXPECT_EQ(t->has_tsops, 1);

    fv_term *f1 = nullptr, *f2 = nullptr;
    auto i = prefix("i.");
    // Factor terms behave differently from variable terms: the second mention returns the existing
    // term, so the table goes from 3 terms to 4, not 5.
    ASSERT_EQ(fv_toc_add_factor(t, &f1, "x", 1, nullptr, i.get(), 0), 0);
    ASSERT_EQ(fv_toc_add_factor(t, &f2, "x", 1, nullptr, i.get(), 0), 0);
    EXPECT_EQ(f1, f2);  // i.x i.x: one factor term
    EXPECT_EQ(t->nfterms, 1);
    EXPECT_EQ(t->nterms, 4);

    // Inside an interaction an o. variable goes to its omission record.
    ASSERT_EQ(fv_toc_add_var(t, nullptr, "z", 2, &lag, 1, 1), 0);
    EXPECT_EQ(t->novterms, 1);
    fv_comit* om = fv_comit_find("z", &lag);
    ASSERT_NE(om, nullptr);
    EXPECT_EQ(om->omitted, 1);
    // The operator is part of the key: the omission was stored for L.z, so a search for plain z
    // finds nothing.
    EXPECT_EQ(fv_comit_find("z", nullptr), nullptr);
}

TEST_F(FvToc, BasesFromPrefixesAgreeOrConflict)
{
    // The first prefix makes the record and the second is checked against it. "i." names no base
    // and agrees with any of them; two different explicit bases give 198 and the record keeps the
    // first. base_value is a number for FVB_VALUE and -1 for the other modes, even for "#2".
    struct {
        const char* first;
        const char* second;
        int32_t rc;
        uint32_t mode;
        int32_t base_value;
    } cases[] = {
        {"ib2.", "ib3.", 198, FVB_VALUE, 2},
        {"ib2.", "i.", 0, FVB_VALUE, 2},
        {"i.", "ib(last).", 0, FVB_LAST, -1},
        {"ib(#2).", "ib(#2).", 0, FVB_KTH, -1},
        {"ib(first).", "ib(freq).", 198, FVB_FIRST, -1},
    };
    for (const auto& c : cases) {
        fv_toc* t = fv_toc_new("");
        ASSERT_NE(t, nullptr);
        fv_fvar* r = nullptr;
        ASSERT_EQ(fv_fvar_get(t, &r, "a", 1, nullptr, prefix(c.first).get(), 0), 0) << c.first;
        std::string out = capture_->text();
        EXPECT_EQ(fv_fvar_get(t, &r, "a", 1, nullptr, prefix(c.second).get(), 0), c.rc) << c.second;
        if (c.rc == 198) EXPECT_NE(capture_->text().find("a:  factor variable base category conflict"), std::string::npos);
        EXPECT_EQ(r->base_mode, c.mode) << c.first << " " << c.second;
        EXPECT_EQ(r->base_value, c.base_value) << c.first;
        // Empties level 0 so that the next case does not meet the record of "a" made by this one.
        fv_free_level(nullptr, 0);
    }
}

TEST_F(FvToc, ListedLevelsTakeTheBaseValue)
{
    fv_toc* t = fv_toc_new("");
    fv_fvar* r = nullptr;
    // The list names 1 and 3 and the base is 2, so 2 is inserted in order and gets the omission
    // flag: levels 1 2 3, flags 0 1 0.
    ASSERT_EQ(fv_fvar_get(t, &r, "a", 1, nullptr, prefix("i(1 3)b2.").get(), 0), 0);
    ASSERT_EQ(r->nlevels, 3);
    int32_t want[3] = {1, 2, 3};
    uint8_t flags[3] = {0, 1, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(r->levels[k], want[k]);
        EXPECT_EQ(r->omit[k], flags[k]);
    }
    EXPECT_EQ(r->explicit_levels, 1u);
    // A later mention's levels join the record's.
    ASSERT_EQ(fv_fvar_get(t, &r, "a", 1, nullptr, prefix("i(5).").get(), 0), 0);
    EXPECT_EQ(r->nlevels, 4);
    EXPECT_EQ(r->levels[3], 5);
}

TEST_F(FvToc, CapacityBoundsTheTerms)
{
    fv_toc* t = fv_toc_new("");
    ASSERT_NE(t, nullptr);
    // Bare terms use up the capacity without counting as variable terms. The add that follows must
    // fail with 103 before it counts anything, so nterms stays at capacity and nvterms at 0.
    for (int32_t k = 0; k < t->capacity; ++k) {
        fv_term* term = nullptr;
        ASSERT_EQ(fv_toc_new_term(t, &term), 0) << k;
    }
    EXPECT_EQ(fv_toc_add_var(t, nullptr, "x", 1, nullptr, 0, 0), 103);
    EXPECT_EQ(t->nterms, t->capacity);
    EXPECT_EQ(t->nvterms, 0);
}

TEST_F(FvToc, LevelsMoveAndFreeFamilies)
{
    fv_toc* t = fv_toc_new("");
    fv_term *v = nullptr, *f = nullptr;
    ASSERT_EQ(fv_toc_add_var(t, &v, "x", 1, nullptr, 0, 0), 0);
    ASSERT_EQ(fv_toc_add_factor(t, &f, "a", 2, nullptr, prefix("ib2.").get(), 0), 0);
    void* frec = f->rec;
    fv_toc_move_level(t, 18);
    EXPECT_EQ(fv_toc_level(t), 18);
    EXPECT_EQ(fv_toc_find("_toc", 18), t);
    EXPECT_EQ(fv_toc_find("_toc", 0), nullptr);
    EXPECT_EQ(count_kind(FVK_FVAR_PART, 18), 2);
    // A record of level 0 is not one of level 18: a new table makes its own.
    fv_toc* u = fv_toc_new("");
    fv_term* f2 = nullptr;
    ASSERT_EQ(fv_toc_add_factor(u, &f2, "a", 2, nullptr, prefix("ib3.").get(), 0), 0);
    EXPECT_NE(f2->rec, frec);
    fv_toc_move_level(t, 0);
    // Moving a table away and back keeps its objects in place: pointers to terms and records taken
    // before the move still hold. Level 0 now has two records for "a", one per table, and they are
    // not joined although their bases differ.
    EXPECT_EQ(t->terms[1], f);
    EXPECT_EQ(f->rec, frec);
    EXPECT_EQ(count_kind(FVK_FVAR, 0), 2);
    // With t moved away again, the free of level 18 must empty all families there, and the find at
    // level 0 can give no table but u.
    fv_toc_move_level(t, 18);
    fv_free_level(nullptr, 18);
    EXPECT_EQ(fv_toc_find("_toc", 18), nullptr);
    for (int32_t k = 0; k < FVK_FAMILIES; ++k) EXPECT_EQ(count_kind(k, 18), 0) << k;
    EXPECT_EQ(fv_toc_find("_toc", 0), u);
}

TEST_F(FvToc, CopyIsDeepAndOutlivesItsSource)
{
    fv_toc* t = fv_toc_new("");
    fv_term *v = nullptr, *f = nullptr;
    ASSERT_EQ(fv_toc_add_var(t, &v, "x", 1, nullptr, 0, 0), 0);
    ASSERT_EQ(fv_toc_add_factor(t, &f, "a", 2, nullptr, prefix("i(1/3).").get(), 0), 0);
    ASSERT_EQ(fv_toc_add_col(t, nullptr, v, 0, 0), 0);
    for (int32_t k = 0; k < 3; ++k) ASSERT_EQ(fv_toc_add_col(t, nullptr, f, k, k == 0), 0);
    // State and totals are set by hand, since no data is read here; the copy must carry them over
    // with the columns.
    t->state = FVS_EXPANDED;
    t->N = 7;
    t->sumw = 7;
    fv_toc* c = fv_toc_copy(t);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->state, FVS_EXPANDED);
    EXPECT_EQ(c->ncols, 4);
    EXPECT_EQ(c->nocols, 1);
    // Column pointers must lead to the copy's own terms. One still aimed at the source would
    // dangle after the free below, after which the levels are read through the copy.
    EXPECT_EQ(c->cols[0]->term, c->terms[0]);
    for (int32_t k = 1; k < 4; ++k) EXPECT_EQ(c->cols[k]->term, c->terms[1]) << k;
    EXPECT_NE(c->terms[1], f);
    EXPECT_EQ(c->refs, 0);
    fv_toc_free(t, 1);
    auto* r = static_cast<fv_fvar*>(c->terms[1]->rec);
    ASSERT_EQ(r->nlevels, 3);
    EXPECT_EQ(r->levels[2], 3);
    EXPECT_EQ(c->N, 7);
    fv_toc_release(c);  // count 0: freed
    EXPECT_EQ(fv_toc_find("_toc", 0), nullptr);
    EXPECT_EQ(count_kind(FVK_FVAR, 0), 0);
    EXPECT_EQ(count_kind(FVK_TERM, 0), 0);
}

TEST_F(FvToc, MergeDropsRepeatedRecords)
{
    // Without dedup the second x is kept, giving 4 terms with one omitted. With dedup it is
    // dropped together with its omission mark, giving 3. The repeated i.a is dropped both ways, so
    // there are 2 factor terms in either case.
    for (int dedup : {0, 1}) {
        fv_toc* d = fv_toc_new("");
        ASSERT_EQ(fv_toc_add_var(d, nullptr, "x", 1, nullptr, 0, 0), 0);
        ASSERT_EQ(fv_toc_add_factor(d, nullptr, "a", 2, nullptr, prefix("i.").get(), 0), 0);
        fv_toc* s = fv_toc_new("");
        ASSERT_EQ(fv_toc_add_var(s, nullptr, "x", 1, nullptr, 1, 0), 0);
        ASSERT_EQ(fv_toc_add_factor(s, nullptr, "a", 2, nullptr, prefix("i.").get(), 0), 0);
        ASSERT_EQ(fv_toc_add_factor(s, nullptr, "b", 3, nullptr, prefix("i.").get(), 0), 0);
        ASSERT_EQ(fv_toc_merge(d, s, dedup), 0);
        EXPECT_EQ(d->nterms, dedup ? 3 : 4) << dedup;
        EXPECT_EQ(d->nvterms, dedup ? 1 : 2);
        EXPECT_EQ(d->novterms, dedup ? 0 : 1);
        EXPECT_EQ(d->nfterms, 2);
        EXPECT_EQ(d->nfvars, 2);
        EXPECT_EQ(s->nterms, 0);
        EXPECT_EQ(s->state, FVS_EMPTY);
        // The source's terms have either moved or been freed: the store holds no more terms than
        // the destination lists.
        EXPECT_EQ(count_kind(FVK_TERM, 0), d->nterms);
        fv_free_level(nullptr, 0);
    }
}

TEST_F(FvToc, StateChecksAndNames)
{
    EXPECT_EQ(fv_toc_new("abcdefghijk"), nullptr);
    EXPECT_NE(capture_->text().find("internal name error"), std::string::npos);
    fv_toc* t = fv_toc_new("");
    // The table is walked up through its states: empty gives 172 for terms, parsed gives 171 for
    // levels, and levels gives 171 for columns.
    EXPECT_EQ(fv_toc_need_terms(t), 172);
    t->state = FVS_PARSED;
    EXPECT_EQ(fv_toc_need_terms(t), 0);
    EXPECT_EQ(fv_toc_need_levels(t), 171);
    t->state = FVS_LEVELS;
    EXPECT_EQ(fv_toc_need_cols(t), 171);
    EXPECT_NE(capture_->text().find("internal FV error: FV information not complete"), std::string::npos);
    // Rename and move together change the key, so the table is found under the new name at 19 and
    // not at another level.
    fv_toc_rename(t, "varlist");
    fv_toc_move_level(t, 19);
    EXPECT_EQ(fv_toc_find("varlist", 19), t);
    EXPECT_EQ(fv_toc_find("varlist", 50), nullptr);
    EXPECT_EQ(fv_lvar_get(t, nullptr, "", nullptr, 0, nullptr, 0, 0), 9999);
    int16_t many[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(fv_lvar_get(t, nullptr, "L", nullptr, 0, many, 9, 0), 103);
}

}  // namespace
