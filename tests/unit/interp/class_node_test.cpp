#include <gtest/gtest.h>

#include <string>

#include "core/results.h"
#include "interp/class_obj.h"
#include "interp/class_path.h"
#include "interp/class_scan.h"
#include "interp_fixture.h"

namespace {

class ClassNodes : public InterpTest {
protected:
    void TearDown() override
    {
        cls_reset();
        InterpTest::TearDown();
    }
    static cls_key text_node(const char* text)
    {
        cls_key k;
        EXPECT_EQ(cls_new_string(&k, nullptr, text), 0);
        return k;
    }
};

// A key kept after its node died must not reach the node that reuses its
// slot, neither directly nor through its text.
TEST_F(ClassNodes, StaleKeysDoNotReachTheNodeInTheirSlot)
{
    cls_key old = text_node("old");
    ASSERT_EQ(cls_key_register(old), 0);
    std::string old_text = cls_key_text(old);
    cls_key k;
    ASSERT_EQ(cls_key_parse(&k, old_text.c_str()), 0);
    EXPECT_EQ(k, old);

    cls_force_free(old);
    cls_key fresh = text_node("new");
    ASSERT_EQ(fresh & 0xffffffffu, old & 0xffffffffu) << "the slot is reused";
    cls_key_register(fresh);
    EXPECT_EQ(cls_get(old), nullptr);
    EXPECT_EQ(cls_key_parse(&k, old_text.c_str()), 4009);
    EXPECT_EQ(k, CLS_NULL);
    EXPECT_EQ(cls_key_parse(&k, cls_key_text(fresh).c_str()), 0);

    // Handed out as text or not decides too.
    cls_key unregistered = text_node("u");
    EXPECT_EQ(cls_key_parse(&k, cls_key_text(unregistered).c_str()), 4009);
    for (const char* bad : {"__key()", "__key(zz)", "key(1)", "__key(1"})
        EXPECT_EQ(cls_key_parse(&k, bad), 4009) << bad;
}

TEST_F(ClassNodes, ArraysGrowTrimAndReportTheirCapacity)
{
    cls_key a;
    ASSERT_EQ(cls_new_array(&a, nullptr), 0);
    cls_ref_inc(a);
    cls_node* n = cls_get(a);
    EXPECT_EQ(n->arr().size, 0);
    cls_array_pop(a);  // popping an empty array does nothing
    EXPECT_EQ(cls_array_last(a), -1);

    ASSERT_EQ(cls_array_store(a, 0, text_node("a")), 0);
    EXPECT_EQ(n->arr().size, 10);
    EXPECT_EQ(n->arr().nels, 0);
    ASSERT_EQ(cls_array_store(a, 2, text_node("c")), 0);
    ASSERT_EQ(cls_array_store(a, 5, CLS_NULL), 0);
    EXPECT_EQ(n->arr().nels, 2) << "a null key does not raise the count";
    ASSERT_EQ(cls_array_store(a, 10, text_node("k")), 0);
    EXPECT_EQ(n->arr().size, 100);

    // Dropping the last element trims every empty one before it.
    EXPECT_EQ(cls_array_drop(a, 10), 0);
    EXPECT_EQ(cls_array_last(a), 2);
    EXPECT_EQ(cls_array_drop(a, 2), 0);
    EXPECT_EQ(cls_array_last(a), 0);
    EXPECT_EQ(cls_array_text(a, 0), "a");

    // An element held only by the array dies with it.
    cls_key held = cls_array_get(a, 0);
    cls_release(a);
    EXPECT_EQ(cls_get(held), nullptr);
}

TEST_F(ClassNodes, RekeyingGrowsAStringForEveryHolder)
{
    cls_key s = text_node("abc");
    EXPECT_EQ(cls_get(s)->length, 8);
    cls_key holder;
    ASSERT_EQ(cls_new_ref(&holder, s, "h"), 0);
    ASSERT_EQ(cls_set_string(s, "twenty characters ok"), 0);
    EXPECT_EQ(cls_get(s)->type, CLS_REF) << "too small: the node refers to the new text";
    EXPECT_STREQ(cls_get_string(holder), "twenty characters ok");
    ASSERT_EQ(cls_set_string(s, "short"), 0);
    EXPECT_STREQ(cls_get_string(holder), "short");
}

// A class lives while its objects do; its last object takes it along.
TEST_F(ClassNodes, AClassGoesWithItsLastObject)
{
    cls_key cls;
    ASSERT_EQ(cls_new_class(&cls, "lone"), 0);
    cls_key v;
    {
        cls_nest_scope nest;
        ASSERT_EQ(cls_new_double(&v, nullptr, 4), 0);
    }
    ASSERT_EQ(cls_add_member(nullptr, cls, v, "x", false), 0);
    cls_key obj;
    ASSERT_EQ(cls_copy(&obj, cls, false), 0);
    cls_ref_inc(obj);
    EXPECT_EQ(*cls_get_double(cls_member(obj, "x", nullptr)), 4);
    EXPECT_EQ(cls_ref_count(cls), 1);
    cls_release(obj);
    EXPECT_EQ(cls_get(obj), nullptr);
    EXPECT_EQ(cls_get(cls), nullptr);
    int type = 0;
    cls_key found;
    EXPECT_EQ(cls_lookup_name("lone", &type, &found), nullptr);
}

TEST_F(ClassNodes, TemporaryNamesSetTheFlagOnlyAtTopLevel)
{
    cls_temporaries = false;
    cls_key k;
    {
        cls_nest_scope nest;
        ASSERT_EQ(cls_new_double(&k, "__000001", 1), 0);
    }
    EXPECT_FALSE(cls_temporaries);
    ASSERT_EQ(cls_new_double(&k, "__000002", 1), 0);
    EXPECT_TRUE(cls_temporaries);
}

}  // namespace

namespace {

// The dump is reached from another subsystem's debug command.
TEST_F(ClassNodes, TheDumpOfAnEmptySystemCountsNothing)
{
    cls_reset();
    capture_->clear();
    ASSERT_EQ(cls_dump(false, false, 0), 0);
    std::string out = capture_->text();
    EXPECT_NE(out.find("                        name m v y  len rct      type      key value\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("cls system summary:\n   Number of items/objects=0       \n"), std::string::npos) << out;
    EXPECT_NE(out.find("total=0         data=0         overhead=0         names=0"), std::string::npos) << out;
    ASSERT_NE(res_r_scalar("N"), nullptr);
    EXPECT_EQ(*res_r_scalar("N"), 0);

    // A string longer than fifteen characters is cut in the listing.
    cls_key k;
    ASSERT_EQ(cls_new_string(&k, "longname", "sixteen chars ok and more"), 0);
    capture_->clear();
    cls_dump(true, false, 0);
    EXPECT_NE(capture_->text().find(" sixteen chars o\n"), std::string::npos) << capture_->text();
    EXPECT_EQ(*res_r_scalar("N"), 1);
}

}  // namespace

namespace {

// Only whole leading "Global" parts go, compared case-sensitively; dots in
// front are skipped whether or not a prefix follows.
TEST(ClassScope, GlobalPrefixesAndLeadingDotsAreSkipped)
{
    struct row {
        const char* in;
        const char* rest;
        int removed;
    };
    const row rows[] = {
        {"Global.a.b", "a.b", 1},   {".Global.Global.x.y", "x.y", 1}, {"Global", "Global", 0},
        {"a.Global.b", "a.Global.b", 0}, {"global.a", "global.a", 0}, {"..a.b", "a.b", 0},
        {"Globalx.a", "Globalx.a", 0}, {"Global.", "", 1},
    };
    for (const row& r : rows) {
        const char* at = r.in;
        EXPECT_EQ(cls_strip_global_scope(&at), r.removed) << r.in;
        EXPECT_STREQ(at, r.rest) << r.in;
        EXPECT_EQ(cls_strip_scope(r.in), r.rest) << r.in;
    }
}

} // namespace
