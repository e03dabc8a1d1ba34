/*
 * Pins how the heap creates, counts, names, copies and frees values, and what it reports when an
 * allocation fails. Two globals steer the tests: tl_call_depth affects the count and level that a
 * new value gets, and mem_fail_countdown makes a chosen allocation fail. Freed headers and scalar
 * blocks go to bounded caches, so tests can look at a value after freeing it and expect its
 * address to come back. What the caches hold depends on the earlier steps, so the order of steps
 * inside a test matters.
 */
#include "trelm/vm/tlv_value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "support/output_capture.h"
#include "trelm/tl_heap_clear.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

class TlHeap : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override
    {
        // Switched off before the reset, because a test left early by an ASSERT may still have it
        // armed, and an allocation during the reset could then fail.
        mem_fail_countdown = 0;
        reset();
    }
    static void reset() { reset_machine(); }
    static int64_t live() { return tl_heap_count(); }
    static void** slots(tl_matrix* v) { return static_cast<void**>(v->data); }
};

TEST_F(TlHeap, CreationGivesShapeStorageAndCounts)
{
    // len is rows x columns x 8 bytes, or x 16 for complex: 2 x 3 reals give 48. String, pointer
    // and class cells are one pointer each, and 0 x 0 gives no bytes at all.
    struct row {
        int16_t type;
        int32_t r, c;
        uint64_t len;
    } rows[] = {{TL_REAL, 2, 3, 48}, {TL_COMPLEX, 1, 1, 16}, {TL_STRING, 2, 3, 48}, {TL_POINTER, 1, 4, 32},
                {TL_CLASS, 3, 1, 24}, {TL_REAL, 0, 0, 0}};
    tl_call_depth = 1;
    for (const row& w : rows) {
        tl_matrix* v = tl_new_matrix(w.type, w.r, w.c);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->len, w.len);
        EXPECT_EQ(v->u1, w.r);
        EXPECT_EQ(v->u2, w.c);
        EXPECT_EQ(v->cu2, w.type);
        EXPECT_EQ(v->lc, 0);
        EXPECT_EQ(v->lvl, 1);
        EXPECT_EQ(v->al, 1);
        // Type codes run downwards from real at 0, so this picks string, pointer, struct and
        // class, whose cells are pointers and have to start as null.
        if (w.type <= TL_STRING)
            for (int i = 0; i < w.r * w.c; ++i) EXPECT_EQ(slots(v)[i], nullptr);
        tl_free_matrix(v);
    }
    // A complex scalar never enters the block cache.
    EXPECT_EQ(tl_block_cache_count(), 0);

    // Count 1 with no statement running, 0 inside one.
    tl_call_depth = -1;
    tl_matrix* s = tl_new_real(2.5);
    EXPECT_EQ(s->lc, 1);
    EXPECT_EQ(*static_cast<double*>(s->data), 2.5);
    tl_call_depth = 0;
    tl_matrix* t = tl_new_scalar();
    EXPECT_EQ(t->lc, 0);
    // An argument of 0 still gives an 8-byte block.
    tl_matrix* tmp = tl_new_tmp(0);
    EXPECT_EQ(tmp->len, 8u);
    EXPECT_EQ(tmp->cu2, TL_TMP);
}

TEST_F(TlHeap, NamedAndExternalValues)
{
    tl_call_depth = 0;
    tl_matrix* g = tl_new_named("g", TL_REAL, 1, 1);
    EXPECT_EQ(g->lc, 1);
    EXPECT_EQ(g->lvl, -1);
    EXPECT_STREQ(g->name->name, "g");
    g->lvl = 0;  // declared by an interactive statement
    tl_call_depth = 2;
    tl_matrix* local = tl_new_named("loc", TL_REAL, 1, 1);
    // Inside a statement a named value starts with count 0, whereas an external one gets count 1
    // and level -1 even at depth 2.
    EXPECT_EQ(local->lc, 0);
    tl_matrix* e = tl_new_external("e", TL_REAL, 1, 1);
    EXPECT_EQ(e->lc, 1);
    EXPECT_EQ(e->lvl, -1);
    *static_cast<double*>(e->data) = 7;

    // Level 0 instead of -1 hides g from the lookup of externals, though it is still found by
    // name.
    EXPECT_EQ(tl_find_external("g"), nullptr);
    EXPECT_EQ(tl_find_named_value("g"), g);
    EXPECT_EQ(tl_find_external("e"), e);
    EXPECT_EQ(tl_external_real("e", 1), 7);
    // No external has this name, so the second argument comes back as the default.
    EXPECT_EQ(tl_external_real("zz", 1), 1);

    // Held elsewhere: only loses its name and its own reference.
    e->lc = 2;
    tl_drop_external("e");
    EXPECT_EQ(e->lc, 1);
    EXPECT_EQ(e->name, nullptr);
    EXPECT_EQ(tl_find_external("e"), nullptr);
    tl_matrix* f = tl_new_external("f", TL_REAL, 1, 1);
    tl_drop_external("f");
    // Its own reference was the last one, so the value dies. Reading al afterwards works because
    // the freed header goes to the cache and not back to the allocator.
    EXPECT_EQ(f->al, 0);
}

TEST_F(TlHeap, AllocationFailuresReportAndLeaveNothing)
{
    output_capture cap(200);
    tl_call_depth = 0;
    // The size would be close to 2 to the power 65 bytes, more than 64 bits hold, so it has to be
    // refused and must not wrap round to a small block.
    EXPECT_EQ(tl_new_matrix(TL_REAL, 2147483647, 2147483647), nullptr);
    EXPECT_EQ(tl_first_errcode, 3900);
    EXPECT_EQ(tl_errcode, TL_ERR_SHOWN);
    EXPECT_NE(cap.text().find("3900  unable to allocate real <tmp>[2147483647,2147483647]"), std::string::npos)
        << cap.text();

    // The data block refused: the header returns to the cache, nothing
    // stays live, and the message names the value.
    cap.clear();
    int64_t before = live();
    tl_free_matrix(tl_new_matrix(TL_REAL, 4, 4));  // one header in the cache
    // The header comes from the cache and uses up no allocation, which is why the second one is
    // the data block. Without the freed matrix above, the countdown would hit a different step.
    mem_fail_countdown = 2;                         // name record, then data
    EXPECT_EQ(tl_new_named("x", TL_STRING, 3, 4), nullptr);
    mem_fail_countdown = 0;
    EXPECT_EQ(live(), before);
    EXPECT_EQ(tl_hdr_cache_count(), 1);
    EXPECT_NE(cap.text().find("unable to allocate string x[3,4]"), std::string::npos) << cap.text();

    cap.clear();
    // With 1 the very next allocation fails. No scalar block is cached at this point, so
    // tl_new_tmp has to ask the allocator.
    mem_fail_countdown = 1;
    EXPECT_EQ(tl_new_tmp(0), nullptr);
    mem_fail_countdown = 1;
    EXPECT_EQ(tl_alloc_work(10), nullptr);
    mem_fail_countdown = 0;
    EXPECT_NE(cap.text().find("unable to allocate <tmp> of 8 bytes"), std::string::npos) << cap.text();
    EXPECT_NE(cap.text().find("unable to allocate working space"), std::string::npos);
}

TEST_F(TlHeap, ScalarsAreRecycledThroughTheCaches)
{
    tl_call_depth = 0;
    tl_matrix* a = tl_new_real(1);
    void* block = a->data;
    tl_free_matrix(a);
    EXPECT_EQ(tl_hdr_cache_count(), 1);
    EXPECT_EQ(tl_block_cache_count(), 1);
    EXPECT_EQ(a->al, 0);
    // After warm-up no scalar reaches the system allocator.
    mem_fail_countdown = 1;
    tl_matrix* b = tl_new_real(2);
    mem_fail_countdown = 0;
    // A request to the allocator would have failed and given null, so equality with a shows that
    // the header was reused.
    ASSERT_EQ(b, a);
    EXPECT_EQ(b->data, block);

    // Resizing to 0 x 0 gives an 8-byte block, taken from the cache.
    tl_matrix* m = tl_new_matrix(TL_REAL, 0, 0);
    // Frees a scalar just to leave one 8-byte block in the cache for the resize to take.
    tl_free_matrix(tl_new_real(3));
    EXPECT_EQ(tl_block_cache_count(), 1);
    ASSERT_EQ(tl_resize(m, TL_STRING, 0, 0, 0), 0);
    EXPECT_EQ(m->len, 8u);
    EXPECT_EQ(tl_block_cache_count(), 0);

    // The caches are bounded.
    for (int i = 0; i < 600; ++i) tl_new_real(i);
    tl_call_depth = 1;
    // Counts are zeroed by hand so that the sweep takes every value. 602 are live: b, m and the
    // 600 new ones. That has to be enough to fill both caches, so a larger cache limit needs a
    // larger loop.
    for (tl_matrix* v = tl_value_next(nullptr); v; v = tl_value_next(v)) v->lc = 0;
    tl_sweep_unreferenced();
    EXPECT_EQ(live(), 0);
    EXPECT_EQ(tl_hdr_cache_count(), TL_HDR_CACHE);
    EXPECT_EQ(tl_block_cache_count(), TL_BLOCK_CACHE);
    tl_heap_release_caches();
    EXPECT_EQ(tl_hdr_cache_count(), 0);
    EXPECT_EQ(obj_next(nullptr, nullptr, TL_KIND_VALUE, nullptr), nullptr);
}

TEST_F(TlHeap, StringElements)
{
    tl_matrix* s = tl_new_matrix(TL_STRING, 1, 2);
    ASSERT_EQ(tl_str_set(slots(s), 0, "hello", 5), 0);
    void* block = slots(s)[0];
    // A block is an int32 length that counts the closing NUL, then the text: "hello" gives 5 + 1 =
    // 6, with its letters at bytes 4 to 8 and the NUL at 9.
    EXPECT_EQ(*static_cast<int32_t*>(block), 6);
    EXPECT_EQ(static_cast<char*>(block)[9], '\0');
    ASSERT_EQ(tl_str_set(slots(s), 0, "world", 5), 0);
    // The new text has the same length, so the block is overwritten in place.
    EXPECT_EQ(slots(s)[0], block);
    EXPECT_EQ(std::string(tl_str_bytes(block), 5), "world");
    ASSERT_EQ(tl_str_set(slots(s), 1, "a\0b", 3), 0);
    EXPECT_EQ(tl_str_len(slots(s)[1]), 3);
    ASSERT_EQ(tl_str_set(slots(s), 0, "", 0), 0);
    // An empty string has no block and is stored as a null slot.
    EXPECT_EQ(slots(s)[0], nullptr);

    output_capture cap(200);
    // Slot 0 is null by now, so storing text needs a new block and runs into the failure.
    mem_fail_countdown = 1;
    EXPECT_EQ(tl_str_set(slots(s), 0, "xy", 2), 1);
    mem_fail_countdown = 0;
    EXPECT_NE(cap.text().find("unable to allocate string"), std::string::npos);
    tl_free_strings(s);
    // Slots are nulled as they are freed, which keeps tl_free_matrix from freeing the same block
    // again.
    EXPECT_EQ(slots(s)[1], nullptr);
    tl_free_matrix(s);
}

TEST_F(TlHeap, StringComparisonOrdersByBytesThenLength)
{
    // Listed in the expected order, so the indexes predict the sign for all 36 pairs. The empty
    // string takes part as a null slot, and e9 comes last only if bytes are compared as unsigned.
    const char* ordered[] = {"", "a", "ab", "abc", "b", "\xe9"};
    tl_matrix* s = tl_new_matrix(TL_STRING, 1, 6);
    for (int i = 0; i < 6; ++i) tl_str_set(slots(s), i, ordered[i], static_cast<int64_t>(strlen(ordered[i])));
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            int c = tl_str_compare(slots(s)[i], slots(s)[j]);
            EXPECT_EQ(c < 0, i < j) << i << " " << j;
            EXPECT_EQ(c == 0, i == j) << i << " " << j;
        }
    // Bytes after an embedded NUL count.
    tl_str_set(slots(s), 0, "a\0b", 3);
    tl_str_set(slots(s), 1, "a\0c", 3);
    EXPECT_LT(tl_str_compare(slots(s)[0], slots(s)[1]), 0);
    tl_free_matrix(s);
}

TEST_F(TlHeap, PointerSlotsCountTheirTargets)
{
    tl_call_depth = 0;
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 2);
    tl_matrix* t = tl_new_real(1);
    tl_ptr_slot_set(slots(p), 0, t);
    EXPECT_EQ(t->lc, 1);
    // The count is 1 here, so releasing the old reference before taking the new one would free t
    // while it is being stored.
    tl_ptr_slot_set(slots(p), 0, t);
    EXPECT_EQ(t->lc, 1);
    tl_ptr_slot_set(slots(p), 1, t);
    EXPECT_EQ(t->lc, 2);
    // Taking hands the slot's reference to the caller, so the count stays at 2. tl_release then
    // lowers it to 1, and clearing slot 0 lowers it to 0 and frees t.
    EXPECT_EQ(tl_ptr_slot_take(slots(p), 1), t);
    EXPECT_EQ(t->lc, 2);
    tl_release(t);
    tl_ptr_slot_set(slots(p), 0, nullptr);
    EXPECT_EQ(t->al, 0);

    // A matrix whose element points back at itself dies exactly once.
    tl_matrix* self = tl_new_matrix(TL_POINTER, 1, 1);
    // This 1 stands for a holder outside, and the slot adds the second count. Freeing then
    // releases a reference to the very value being freed; a header cache grown by exactly one
    // shows that it was not freed twice.
    self->lc = 1;
    tl_ptr_slot_set(slots(self), 0, self);
    EXPECT_EQ(self->lc, 2);
    int32_t cached = tl_hdr_cache_count();
    tl_free_matrix(self);
    EXPECT_EQ(tl_hdr_cache_count(), cached + 1);
    EXPECT_EQ(self->al, 0);
    tl_free_matrix(p);
}

TEST_F(TlHeap, ReleasingElementsKeepsReleasesOfTheHolder)
{
    tl_call_depth = 0;
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 2);
    tl_matrix* q = tl_new_matrix(TL_POINTER, 1, 1);
    p->lc = 2;
    tl_ptr_slot_set(slots(p), 0, q);  // q's only holder is p
    tl_ptr_slot_set(slots(q), 0, p);  // and q holds p: p->lc 3
    // p lets go of q, q reaches 0 and dies, and that gives back q's reference to p, so 3 becomes
    // 2. Restoring a count saved before the release would wrongly leave 3.
    tl_release_elements(p);
    // q died and released its reference to p.
    EXPECT_EQ(q->al, 0);
    EXPECT_EQ(p->lc, 2);
    EXPECT_EQ(p->al, 1);
    ASSERT_EQ(tl_resize(p, TL_REAL, 0, 1, 1), 0);
    tl_free_matrix(p);
}

TEST_F(TlHeap, AssignmentCopiesStealsAndSwaps)
{
    tl_call_depth = 0;
    tl_matrix* lhs = tl_new_named("x", TL_REAL, 1, 1);
    lhs->lvl = 0;
    tl_matrix* rhs = tl_new_matrix(TL_REAL, 1, 3);
    double vals[] = {1, 2, 3};
    memcpy(rhs->data, vals, sizeof vals);
    void* rdata = rhs->data;

    // Copying a value onto itself changes nothing, even with steal set.
    EXPECT_EQ(tl_copy_into(lhs, lhs, 1), 0);
    EXPECT_EQ(lhs->u2, 1);

    // The storage moves only if steal is set and rhs has a single holder; with count 2 another
    // holder still relies on the data, so it is copied. The stealing row has to come last, because
    // after it rdata belongs to lhs.
    struct row {
        int steal;
        int32_t count;
        bool stolen;
    } rows[] = {{1, 2, false}, {0, 1, false}, {1, 1, true}};
    for (const row& w : rows) {
        rhs->lc = w.count;
        ASSERT_EQ(tl_copy_into(lhs, rhs, w.steal), 0);
        EXPECT_EQ(lhs->data == rdata, w.stolen);
        EXPECT_EQ(lhs->u2, 3);
        EXPECT_EQ(memcmp(lhs->data, vals, sizeof vals), 0);
        // Name, count and level stay with each value.
        EXPECT_STREQ(lhs->name->name, "x");
        EXPECT_EQ(lhs->lc, 1);
        EXPECT_EQ(lhs->lvl, 0);
        EXPECT_EQ(rhs->lc, w.count);
    }

    // Strings and pointers are copied element by element.
    tl_matrix* s = tl_new_matrix(TL_STRING, 1, 2);
    tl_str_set(slots(s), 1, "abc", 3);
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 1);
    tl_ptr_slot_set(slots(p), 0, rhs);
    // This is 2: 1 from the last row of the loop and 1 for p. Duplicating p raises it to 3 until
    // pd is freed.
    int32_t rc = rhs->lc;
    tl_matrix* sd = tl_dup(s);
    tl_matrix* pd = tl_dup(p);
    EXPECT_EQ(slots(sd)[0], nullptr);
    // The duplicate has a block of its own, so freeing or changing one string leaves the other
    // alone.
    EXPECT_NE(slots(sd)[1], slots(s)[1]);
    EXPECT_EQ(tl_str_compare(slots(sd)[1], slots(s)[1]), 0);
    EXPECT_EQ(rhs->lc, rc + 1);
    ASSERT_EQ(tl_copy_into(lhs, s, 0), 0);
    EXPECT_EQ(lhs->cu2, TL_STRING);
    EXPECT_EQ(tl_str_len(slots(lhs)[1]), 3);
    tl_free_matrix(pd);
    EXPECT_EQ(rhs->lc, rc);
}

TEST_F(TlHeap, SizeArithmetic)
{
    // With a positive second number the largest sum accepted is 2147483620, and the smallest with
    // a negative one is -2147483647. The last row passes with 2147483642, so the upper limit does
    // not apply when the second number is negative.
    struct row {
        int32_t a, b;
        int fails;
    } adds[] = {{2147483619, 1, 0}, {2147483620, 1, 1}, {-2147483646, -1, 0}, {-2147483647, -1, 1},
                {2147483647, -5, 0}};
    for (const row& w : adds) {
        // A refused sum leaves the output alone, so -99 has to survive.
        int32_t out = -99;
        EXPECT_EQ(tl_int_add_checked(&out, w.a, w.b), w.fails) << w.a << "+" << w.b;
        EXPECT_EQ(out, w.fails ? -99 : w.a + w.b);
    }
    int32_t out;
    EXPECT_EQ(tl_int_mul_checked(&out, 0, 2147483647), 0);
    EXPECT_EQ(out, 0);
    // 46341 squared is 2147488281, just past the int32 maximum of 2147483647; 46340 squared is
    // 2147395600 and fits.
    EXPECT_EQ(tl_int_mul_checked(&out, 46341, 46341), 1);
    EXPECT_EQ(tl_int_mul_checked(&out, 46340, 46340), 0);
    EXPECT_EQ(tl_check_mul(-1, 2), 1);
    EXPECT_EQ(tl_errcode, 3300);
    // 65536 x 32767 is 2147418112, which still fits; one more column block of 65536 would reach 2
    // to the power 31.
    EXPECT_EQ(tl_check_mul(65536, 32767), 0);
    // Indexed by the negated type code, so string is -3 and class -6. The unused code -2 and the
    // first one past the end, -7, both give unknown.
    const char* names[] = {"real", "complex", "unknown", "string", "pointer", "struct", "class", "unknown"};
    for (int t = 0; t >= -7; --t) EXPECT_STREQ(tl_eltype_name(t), names[-t]);
}

}  // namespace
