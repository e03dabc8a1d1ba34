#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/results.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "interp/class/class_scan.h"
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

// ---- Storage: making, copying and freeing whole values -----------------------

int live_nodes()
{
    int n = 0;
    cls_each_node(false, [&](cls_key, cls_node*, int) { return ++n, true; });
    return n;
}

// A value as text, members and elements in order, so that a copy can be
// compared with its source and a source with itself before and after.
std::string render(cls_key key, int depth = 0)
{
    cls_node* n = cls_get(key);
    if (!n) return "-";
    if (depth > 20) return "...";
    std::string name = n->has_name ? n->name + "=" : "";
    switch (n->type) {
    case CLS_DOUBLE: return name + std::to_string(n->d);
    case CLS_STRING: return name + "\"" + n->s + "\"";
    case CLS_BLOB: return name + "blob" + std::to_string(n->s.size());
    case CLS_REF: return name + "&" + render(n->ref, depth + 1);
    case CLS_ARRAY: {
        std::string t = name + "[";
        if (n->arrp)
            for (int32_t i = 0; i <= n->arrp->nels; ++i) t += render(n->arrp->el[static_cast<size_t>(i)], depth + 1) + ",";
        return t + "]";
    }
    case CLS_OBJECT:
        return name + "obj " + cls_class_name(key) + "{" + render(n->obj.attrib_array, depth + 1) + ";" +
               render(n->obj.dynamic_array, depth + 1) + "}";
    default: return name + "type" + std::to_string(n->type);
    }
}

// Every node reachable from a value, classes aside.
void reach(cls_key key, std::vector<cls_key>* out)
{
    cls_node* n = cls_get(key);
    if (!n || n->type == CLS_CLASS) return;
    out->push_back(key);
    if (n->type == CLS_REF) reach(n->ref, out);
    if (n->type == CLS_ARRAY && n->arrp)
        for (int32_t i = 0; i <= n->arrp->nels; ++i) reach(n->arrp->el[static_cast<size_t>(i)], out);
    if (n->type == CLS_OBJECT) {
        reach(n->obj.attrib_array, out);
        reach(n->obj.dynamic_array, out);
    }
}

using maker = cls_key (*)();

cls_key anon_string(const char* text)
{
    cls_nest_scope nest;
    cls_key k;
    EXPECT_EQ(cls_new_string(&k, nullptr, text), 0);
    return k;
}

cls_key anon_array()
{
    cls_nest_scope nest;
    cls_key a;
    EXPECT_EQ(cls_new_array(&a, nullptr), 0);
    return a;
}

// An object of a class with an instance member, holding dynamic members of
// every kind: a double, a text, a blob, an array with a gap, and an object.
cls_key an_object()
{
    cls_key cls = CLS_NULL;
    int type = CLS_CLASS;
    if (!cls_lookup_name("nodecase", &type, &cls)) {
        EXPECT_EQ(cls_new_class(&cls, "nodecase"), 0);
        cls_key v;
        {
            cls_nest_scope nest;
            EXPECT_EQ(cls_new_double(&v, nullptr, 7), 0);
        }
        EXPECT_EQ(cls_add_member(nullptr, cls, v, "x", false), 0);
    }
    cls_key obj;
    {
        cls_nest_scope nest;
        EXPECT_EQ(cls_copy(&obj, cls, false), 0);
    }
    EXPECT_EQ(cls_add_double(obj, "d", 2.5), 0);
    EXPECT_EQ(cls_add_string(obj, "s", "a text longer than a short string's room"), 0);
    EXPECT_EQ(cls_add_blob(obj, "b", "\0\1\2", 3), 0);
    EXPECT_EQ(cls_add_array(obj, "arr"), 0);
    cls_key arr = cls_member(obj, "arr", nullptr);
    EXPECT_EQ(cls_array_store(arr, 0, anon_string("e0")), 0);
    EXPECT_EQ(cls_array_store(arr, 3, anon_string("e3")), 0);
    cls_key inner;
    {
        cls_nest_scope nest;
        EXPECT_EQ(cls_copy(&inner, cls, false), 0);
    }
    EXPECT_EQ(cls_add_string(inner, "deep", "in"), 0);
    EXPECT_EQ(cls_add_dynamic(obj, inner, "child", false), 0);
    return obj;
}

struct storage_case {
    const char* what;
    maker make;
};

const storage_case storage_cases[] = {
    {"a double",
     [] {
         cls_nest_scope nest;
         cls_key k;
         EXPECT_EQ(cls_new_double(&k, nullptr, -3), 0);
         return k;
     }},
    {"a text", [] { return anon_string("text"); }},
    {"a named reference",
     [] {
         cls_key r;
         EXPECT_EQ(cls_new_ref(&r, anon_string("target"), "alias"), 0);
         return r;
     }},
    {"an empty array", anon_array},
    {"arrays in arrays, with gaps",
     [] {
         cls_key outer = anon_array();
         cls_key mid = anon_array();
         cls_key leaf = anon_array();
         EXPECT_EQ(cls_array_store(leaf, 1, anon_string("leaf")), 0);
         EXPECT_EQ(cls_array_store(mid, 0, leaf), 0);
         EXPECT_EQ(cls_array_store(mid, 2, anon_string("mid")), 0);
         EXPECT_EQ(cls_array_store(outer, 4, mid), 0);
         for (int32_t i = 5; i < 60; ++i) EXPECT_EQ(cls_array_store(outer, i, anon_string("many")), 0);
         return outer;
     }},
    {"an object with members of every kind", an_object},
    {"an array of objects",
     [] {
         cls_key a = anon_array();
         for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(cls_array_store(a, i, an_object()), 0);
         return a;
     }},
};

// A copy is equal to its source and shares none of its nodes; freeing the
// copy and then the source gives back every node either made.
TEST_F(ClassNodes, CopiesAreWholeAndFreeEverythingTheyMade)
{
    for (const storage_case& c : storage_cases) {
        SCOPED_TRACE(c.what);
        cls_reset();
        const int empty = live_nodes();
        cls_key src = c.make();
        cls_ref_inc(src);
        const int with_source = live_nodes();
        const std::string before = render(src);

        cls_key copy;
        ASSERT_EQ(cls_copy(&copy, src, true), 0);
        cls_ref_inc(copy);
        EXPECT_EQ(render(copy), before);
        EXPECT_EQ(render(src), before) << "the source is untouched";
        std::vector<cls_key> mine, theirs;
        reach(src, &mine);
        reach(copy, &theirs);
        EXPECT_EQ(theirs.size(), mine.size());
        for (cls_key k : theirs) EXPECT_EQ(std::count(mine.begin(), mine.end(), k), 0) << "shared node";

        cls_release(copy);
        for (cls_key k : theirs) EXPECT_EQ(cls_get(k), nullptr) << "a node of the copy outlived it";
        EXPECT_EQ(live_nodes(), with_source);
        EXPECT_EQ(render(src), before);
        cls_release(src);
        for (cls_key k : mine) EXPECT_EQ(cls_get(k), nullptr);
        // A class goes with its last object.
        EXPECT_EQ(live_nodes(), empty);
    }
}

// A copy that meets a value it cannot copy deep inside frees what it had
// made and leaves its source as it was.
TEST_F(ClassNodes, AFailedCopyFreesWhatItMade)
{
    cls_key outer = anon_array();
    cls_ref_inc(outer);
    EXPECT_EQ(cls_array_store(outer, 0, an_object()), 0);
    cls_key inner = anon_array();
    EXPECT_EQ(cls_array_store(inner, 0, anon_string("made first")), 0);
    cls_key odd;
    {
        cls_nest_scope nest;
        ASSERT_EQ(cls_node_new(CLS_ATTRIBUTE, nullptr, &odd), 0);
    }
    EXPECT_EQ(cls_array_store(inner, 1, odd), 0);
    EXPECT_EQ(cls_array_store(outer, 1, inner), 0);
    const int live = live_nodes();
    const std::string before = render(outer);

    cls_key copy;
    EXPECT_EQ(cls_copy(&copy, outer, false), 4305);
    EXPECT_EQ(copy, CLS_NULL);
    EXPECT_EQ(live_nodes(), live);
    EXPECT_EQ(render(outer), before);
}

// A freed slot comes back as a new node: nothing of the value it held.
TEST_F(ClassNodes, AReusedSlotHoldsNothingOfItsLastNode)
{
    cls_key obj = an_object();
    cls_ref_inc(obj);
    const int live = live_nodes();
    cls_release(obj);
    const int freed = live - live_nodes();
    ASSERT_GT(freed, 10);
    for (int i = 0; i < freed; ++i) {
        cls_key fresh;
        cls_nest_scope nest;
        ASSERT_EQ(cls_node_new(CLS_ARRAY, nullptr, &fresh), 0);
        cls_node* n = cls_get(fresh);
        EXPECT_FALSE(n->has_name);
        EXPECT_TRUE(n->name.empty());
        EXPECT_TRUE(n->s.empty());
        EXPECT_EQ(n->refcount, 0);
        EXPECT_EQ(n->arrp, nullptr);
        EXPECT_EQ(n->obj.attrib_array, CLS_NULL);
        EXPECT_EQ(n->obj.dynamic_array, CLS_NULL);
        EXPECT_EQ(n->obj.classtype, CLS_NULL);
        EXPECT_EQ(n->obj.num_attribs, 0);
    }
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
