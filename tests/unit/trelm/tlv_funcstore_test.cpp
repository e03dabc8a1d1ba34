/*
 * Creates, finds, counts, releases and lists functions and values on one shared heap. The fixture
 * resets the machine before and after each test, so the counts and byte totals expected here are
 * absolute figures. Functions are found again by file key, name and member, while the reference
 * count lc decides whether a release or a sweep destroys an object. The later tests read the same
 * state through the statistics, the clear test and the dump.
 */
#include "trelm/vm/tlv_funcstore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/object_store.h"
#include "support/output_capture.h"
#include "trelm/tl_heap_clear.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

class TlStore : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() { reset_machine(); }
};

TEST_F(TlStore, PrivateFunctionsShareTheirFileKeyAndFallBackToGlobals)
{
    tl_generation = 7;
    tl_function* f = tl_fn_new("ado1", "f", nullptr, 16);
    tl_function* g = tl_fn_new("ado1", "g", "", 16);
    tl_function* h = tl_fn_new(nullptr, "h", nullptr, 16);
    tl_function* kn = tl_fn_new("", "K", "new", 16);
    ASSERT_TRUE(f && g && h && kn);
    EXPECT_STREQ(obj_name(g), "ado1");
    EXPECT_EQ(f->name->stamp, 7);
    EXPECT_EQ(f->name->ctx, 1);
    EXPECT_EQ(h->name->ctx, 0);
    EXPECT_EQ(f->lc, 1);
    EXPECT_EQ(f->lvl, -1);

    // A null member and an empty one are the same key: g was made with "" and is found with null,
    // f the other way round.
    EXPECT_EQ(tl_fn_find("ado1", "g", nullptr), g);
    EXPECT_EQ(tl_fn_find("ado1", "f", ""), f);
    // The fallback runs one way: a lookup under ado1 reaches the global h, but a lookup without a
    // file key does not reach ado1's g.
    EXPECT_EQ(tl_fn_find("ado1", "h", nullptr), h);
    EXPECT_EQ(tl_fn_find(nullptr, "g", nullptr), nullptr);
    EXPECT_EQ(tl_fn_find(nullptr, "K", "new"), kn);
    EXPECT_EQ(tl_fn_find(nullptr, "K", nullptr), nullptr);

    // tl_fn_qualname() returns 0 with the name written, or 1 with the buffer empty. It does not
    // fall back to globals, so ado1 with h gives 1 here although tl_fn_find() succeeds with the
    // same pair.
    struct row {
        const char* ns;
        const char* name;
        const char* member;
        int rc;
        const char* text;
    } rows[] = {{"ado1", "h", nullptr, 1, ""},
                {nullptr, "K", "new", 0, "K::new"},
                {"ado1", "f", nullptr, 0, "ado1.f"},
                {nullptr, "h", "", 0, "h"},
                {nullptr, "zz", nullptr, 1, ""}};
    for (const row& w : rows) {
        char buf[300] = "";
        EXPECT_EQ(tl_fn_qualname(w.ns, w.name, w.member, buf), w.rc) << w.name;
        EXPECT_STREQ(buf, w.text);
    }

    tl_fn_rename(h, "h2");
    EXPECT_EQ(tl_fn_find(nullptr, "h", nullptr), nullptr);
    EXPECT_EQ(tl_fn_find(nullptr, "h2", nullptr), h);
    EXPECT_STREQ(obj_name(h), "h2");
}

TEST_F(TlStore, PointersToFunctionsAreCountedAndReleased)
{
    tl_function* f = tl_fn_new(nullptr, "f", nullptr, 8);
    f->loaded = 1;
    // The 8 bytes of the loaded function are entered in the total by hand, so its destruction must
    // bring the total back to exactly 0.
    t_albytes = 8;
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 1);
    tl_ptr_slot_set(static_cast<void**>(p->data), 0, f);
    EXPECT_EQ(f->lc, 2);
    f->lc = 1;  // dropped from the store: the pointer is the last holder
    tl_free_matrix(p);
    EXPECT_EQ(tl_fn_find(nullptr, "f", nullptr), nullptr);
    EXPECT_EQ(t_albytes, 0);
}

TEST_F(TlStore, SweepDestroysOnlyUnreferencedValues)
{
    tl_call_depth = 0;
    tl_matrix* held = tl_new_real(1);
    held->lc = 1;
    // A chain of temporaries left by an error: each pointer holds the next.
    tl_matrix* first = tl_new_matrix(TL_POINTER, 1, 1);
    tl_matrix* prev = first;
    for (int i = 0; i < 1000; ++i) {
        tl_matrix* next = tl_new_matrix(TL_POINTER, 1, 1);
        tl_ptr_slot_set(static_cast<void**>(prev->data), 0, next);
        prev = next;
    }
    tl_ptr_slot_set(static_cast<void**>(prev->data), 0, held);
    for (int i = 0; i < 700; ++i) tl_new_real(i);
    EXPECT_EQ(held->lc, 2);

    tl_stmt_level = 2;  // nested statement: nothing is swept
    tl_sweep_unreferenced();
    // One held value, 1 + 1000 chained pointers and 700 reals make 1702. The sweep at level 1
    // destroys 1701 of them, and the last pointer's release takes held from 2 back to 1.
    EXPECT_EQ(tl_heap_count(), 1702);
    tl_stmt_level = 1;
    tl_sweep_unreferenced();
    EXPECT_EQ(tl_heap_count(), 1);
    EXPECT_EQ(tl_value_next(nullptr), held);
    EXPECT_EQ(held->lc, 1);
    EXPECT_EQ(tl_hdr_cache_count(), TL_HDR_CACHE);
}

TEST_F(TlStore, StatisticsAndClearTest)
{
    tl_fn_new("ado1", "a", nullptr, 40);
    tl_matrix* s = tl_new_matrix(TL_STRING, 1, 2);
    tl_str_set(static_cast<void**>(s->data), 0, "abcde", 5);
    tl_free_matrix(tl_new_real(0));
    // Two 8-byte string slots give 16 and the five characters of the first string add 5; the unset
    // second slot adds nothing.
    EXPECT_EQ(tl_value_bytes(s), 16 + 5);

    tl_heap_stats_rec st;
    tl_heap_stats(&st);
    EXPECT_EQ(st.n_ado, 1);
    EXPECT_EQ(st.bytes_ado, 40);
    EXPECT_EQ(st.n_mat, 1);
    EXPECT_EQ(st.bytes_mat, 21);
    EXPECT_EQ(st.n_total, 2);
    EXPECT_EQ(st.total, 40 + 21 + 96);
    EXPECT_EQ(tl_heap_total_bytes(), 61);
    int64_t small[4];
    tl_heap_stats_init(small);
    EXPECT_EQ(small[2], 250);
    EXPECT_EQ(small[3], 1);

    // 0 means clear and 1 means that something remains. The string matrix s still lives, so the
    // answer is 1 and the cached header stays.
    EXPECT_EQ(tl_heap_is_clear(), 1);
    EXPECT_EQ(tl_hdr_cache_count(), 1);
    tl_free_matrix(s);
    // Only ado functions remain: clear, and the caches are emptied.
    EXPECT_EQ(tl_heap_is_clear(), 0);
    EXPECT_EQ(tl_hdr_cache_count(), 0);
    EXPECT_EQ(tl_block_cache_count(), 0);
    tl_fn_new(nullptr, "d", nullptr, 4);
    EXPECT_EQ(tl_heap_is_clear(), 1);
}

TEST_F(TlStore, DumpListsEveryObjectAndRepairsTheLoadedTotal)
{
    tl_function* f = tl_fn_new(nullptr, "f", nullptr, 12);
    // Marked as loaded without adding its 12 bytes to t_albytes, which gives the dump a wrong
    // total to correct; the second dump then finds 12 and reports it as verified.
    f->loaded = 1;
    tl_new_named("x", TL_REAL, 2, 3);
    tl_free_matrix(tl_new_real(0));
    output_capture cap(200);
    tl_heap_dump();
    std::string out = cap.text();
    EXPECT_EQ(out.rfind("al      key     ukey  name               len typ lvl     u1     u2 cu2 cu3  lc\n", 0), 0u)
        << out;
    EXPECT_NE(out.find("'f'                  12  44  -1      3      0   0   1   1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("'x'                  48  43  -1      2      3   0   0   0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("1 scalars free\n1 headers free\nt_albytes = 0  actual = 12; reset\n"), std::string::npos)
        << out;
    EXPECT_EQ(t_albytes, 12);
    cap.clear();
    tl_heap_dump();
    EXPECT_NE(cap.text().find("t_albytes = 12 verified"), std::string::npos);
}

}  // namespace
