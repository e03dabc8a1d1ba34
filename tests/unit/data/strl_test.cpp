/*
 * Exercises the long-string store through its public calls, checking after each step both what a
 * cell reads as and what the store's four usage counters say. A value made by a helper is handed
 * to a cell, which keeps a holder linked into a list; the holder points to a record with a link
 * count, and the record points to the bytes. The fixture samples the counters before making its
 * list head and compares them again after freeing it, so a leaked value fails the test that made
 * it. The last test shuts the whole store down and must start it again for whatever runs next.
 */
#include "data/strl.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data_fixture.h"
#include "support/output_capture.h"

namespace {

// Defaulted equality compares the four counts together, so one expectation covers holders,
// records, values and bytes at once.
struct counters {
    uint64_t blob, igso, gso, sgso;
    bool operator==(const counters&) const = default;
};

// The braces fill the members by position, so this order must match the declaration order in
// counters.
counters now() { return {nblob_mem, nigso_mem, ngso_mem, sgso_mem}; }

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails; it has
// to stay in the namespace of counters for that.
void PrintTo(const counters& c, std::ostream* os)
{
    *os << "{blob " << c.blob << ", igso " << c.igso << ", gso " << c.gso << ", sgso " << c.sgso << "}";
}

// The length passed counts the terminating NUL, which c_str() supplies, so "hello" goes in as 6.
// An empty string goes in as 1, for which the maker returns null and not a value.
strl_gso* text(const std::string& s) { return strl_gso_from_bytes(STRL_TEXT, static_cast<int64_t>(s.size()) + 1, s.c_str()); }

// No NUL is counted and zero bytes may occur inside. Unlike text(""), binary("") yields a real
// value of length 0.
strl_gso* binary(const std::string& s) { return strl_gso_from_bytes(STRL_BINARY, static_cast<int64_t>(s.size()), s.data()); }

// The contents of a value: pooled or text without the NUL, binary in full.
std::string bytes_of(const strl_gso* v)
{
    // A status travels in the pointer itself, so it has to be ruled out before type is read
    // through it.
    if (!v || strl_is_status(v)) return "";
    // A pooled value is read up to its NUL, without consulting storlen.
    if (v->type == STRL_POOLED) return strl_gso_bytes(v);
    // strl_textlen takes the NUL off a text length and leaves a binary length alone: 6 stored
    // bytes of "hello" give 5, while 3 binary bytes give 3.
    return std::string(strl_gso_bytes(v), static_cast<size_t>(strl_textlen(v->type, v->storlen)));
}

// What a cell holding this holder reads as.
std::string cell_value(const dsablobdf* h) { return h ? bytes_of(strl_igso_gso(h->igso)) : ""; }

// Lower-case hex without padding, so a null pointer comes out as 0x0, the form the dumps use. The
// output of %p would depend on the platform's library.
std::string hex(const void* p)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "0x%" PRIxPTR, reinterpret_cast<uintptr_t>(p));
    return buf;
}

// The memory in use as the store's ceiling counts it.
uint64_t memory_in_use() { return dsa_seg_bytes + 24 * nblob_mem + 40 * nigso_mem + sgso_mem - 64; }

// A holder list of its own; every test must give back all it took.
class StrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store has to be running before the counters are sampled or a list is made.
        ASSERT_TRUE(long_strings_ready());
        // Sampled before the head exists. The head is itself a counted holder, which is why tests
        // expect baseline.blob + 1 with no cells and + 2 with one.
        baseline = now();
        head = strl_list_new();
        ASSERT_NE(head, nullptr);
    }
    void TearDown() override
    {
        // The list goes first, since its head would otherwise still count against the baseline.
        strl_list_free(head);
        EXPECT_EQ(now(), baseline) << "the store kept something";
    }

    // Stores v in the cell whose holder is h (null for an empty cell) and returns the holder the
    // cell must now keep, null if it became empty. The value passes to the store, so callers do
    // not release it. The old h may have been freed, so use the result.
    dsablobdf* set(dsablobdf* h, strl_gso* v)
    {
        dsablobdf* r = strl_cell_set(head, h, v);
        EXPECT_FALSE(strl_is_status(r)) << strl_status_of(r);
        return r;
    }
    // Makes the target cell h refer to the record of source and returns the target's new holder.
    // As with set, null means the cell is now empty and h must not be used again.
    dsablobdf* share(dsablobdf* h, dsablobdf* source)
    {
        dsablobdf* r = strl_cell_share(head, h, source);
        EXPECT_FALSE(strl_is_status(r)) << strl_status_of(r);
        return r;
    }

    // Counter values from before the list head was made.
    counters baseline{};
    // Head of this test's own list. It has the same type as the holders but stands for no cell;
    // new holders are linked right after it.
    dsablobdf* head = nullptr;
};

// Traces one value through the three levels of holder, record and bytes, then replaces it.
TEST_F(StrlTest, StoringAValueCountsHolderRecordAndBytes)
{
    dsablobdf* a = set(nullptr, text("hello"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cell_value(a), "hello");
    EXPECT_EQ(head->next, a);
    EXPECT_EQ(a->prev, head);
    EXPECT_EQ(a->igso->linkcnt, 1u);
    EXPECT_EQ(a->igso->GSOtype, STRL_TEXT);
    EXPECT_EQ(a->igso->GSOstorlen, 6u);
    // Two holders are the head and a. The 14 bytes are an 8-byte header plus 6 stored bytes,
    // "hello" and its NUL.
    EXPECT_EQ(now(), (counters{baseline.blob + 2, baseline.igso + 1, baseline.gso + 1, baseline.sgso + 14}));

    // A new value replaces the old one in the same holder and record.
    strl_igso* record = a->igso;
    EXPECT_EQ(set(a, binary(std::string("x\0y", 3))), a);
    // Nobody else links to the record, so it can be reused for the new value, even with a change
    // from text to binary.
    EXPECT_EQ(a->igso, record);
    EXPECT_EQ(cell_value(a), std::string("x\0y", 3));
    // Now 8 + 3 = 11 bytes: the old 14 were given back and binary data has no NUL to count.
    EXPECT_EQ(sgso_mem, baseline.sgso + 11);
    EXPECT_EQ(ngso_mem, baseline.gso + 1);
    strl_blob_free(a);
}

// Four ways of saying "empty" must have the same effect: the cell holds null, with no holder left
// behind.
TEST_F(StrlTest, StoringEmptyMakesTheCellNullAndFreesItsHolder)
{
    struct empty_case {
        const char* name;
        // A function and not a value, because each case stores twice and the first store consumes
        // what it is given. Lambdas without captures convert to this pointer type.
        strl_gso* (*make)();
    };
    const empty_case cases[] = {
        {"null", [] { return static_cast<strl_gso*>(nullptr); }},
        {"empty text from bytes", [] { return strl_gso_from_bytes(STRL_TEXT, 1, ""); }},
        {"pooled empty", [] { return strl_gso_new(STRL_TEXT, 0, nullptr); }},
        {"shared empty value", [] { return strl_empty; }},
    };
    for (const empty_case& c : cases) {
        SCOPED_TRACE(c.name);
        dsablobdf* a = set(nullptr, text("abc"));
        ASSERT_NE(a, nullptr);
        // A null result tells the caller to write null into the cell; a itself has been freed by
        // then.
        EXPECT_EQ(set(a, c.make()), nullptr);
        EXPECT_EQ(head->next, nullptr);
        // Just the list head is left: holder, record and bytes of "abc" are all gone.
        EXPECT_EQ(now(), (counters{baseline.blob + 1, baseline.igso, baseline.gso, baseline.sgso}));
        // Empty into an empty cell stays empty without making anything.
        EXPECT_EQ(set(nullptr, c.make()), nullptr);
        EXPECT_EQ(nblob_mem, baseline.blob + 1);
    }
    // The shared empty value is static and was handed to the store like the others, so its fields
    // are checked to show that it was neither released nor altered.
    EXPECT_EQ(strl_empty->storlen, 1);
    EXPECT_EQ(strl_empty->flags, 0x80);
}

// Pool blocks and values owned elsewhere must not end up in a record, since their owner could
// reuse or free them while the cell still points there.
TEST_F(StrlTest, PooledAndStaticValuesAreStoredAsCopies)
{
    dsablobdf* a = set(nullptr, strl_gso_new(STRL_TEXT, 4, "abc"));
    ASSERT_NE(a, nullptr);
    // The value of 4 bytes was made in a pool block with type STRL_POOLED; what the record holds
    // has been turned into typed text.
    EXPECT_EQ(a->igso->GSO->type, STRL_TEXT);
    EXPECT_EQ(cell_value(a), "abc");

    // A value another record holds is copied, not taken over.
    dsablobdf* b = set(nullptr, a->igso->GSO);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->igso, a->igso);
    EXPECT_NE(b->igso->GSO, a->igso->GSO);
    EXPECT_EQ(cell_value(b), "abc");
    // Freeing a releases its bytes, so b would read freed memory here if the store had merely kept
    // the pointer.
    strl_blob_free(a);
    EXPECT_EQ(cell_value(b), "abc");
    strl_blob_free(b);
}

// Follows a link count through sharing, separation and sharing again: 1, 2, 1, 2, and 1 once a is
// freed.
TEST_F(StrlTest, CopyingACellAddsALinkAndALaterStoreSeparatesThem)
{
    dsablobdf* a = set(nullptr, text("alpha"));
    // Usage with a single stored cell, the reference for what a share costs.
    const counters one = now();
    dsablobdf* b = share(nullptr, a);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->igso, a->igso);
    EXPECT_EQ(a->igso->linkcnt, 2u);
    // A share costs one holder; record, value and bytes are not duplicated.
    EXPECT_EQ(now(), (counters{one.blob + 1, one.igso, one.gso, one.sgso}));

    // b keeps its holder but must get a record of its own, because writing into the shared one
    // would change a as well.
    EXPECT_EQ(set(b, text("beta")), b);
    EXPECT_NE(b->igso, a->igso);
    EXPECT_EQ(cell_value(a), "alpha");
    EXPECT_EQ(cell_value(b), "beta");
    EXPECT_EQ(a->igso->linkcnt, 1u);
    EXPECT_EQ(b->igso->linkcnt, 1u);

    // Sharing into a cell that has a value of its own drops that value.
    EXPECT_EQ(share(b, a), b);
    EXPECT_EQ(b->igso, a->igso);
    // Same totals as after the first share, so the record and bytes of "beta" were freed when b
    // was pointed back at a's record.
    EXPECT_EQ(now(), (counters{one.blob + 1, one.igso, one.gso, one.sgso}));
    // Sharing with itself changes nothing.
    EXPECT_EQ(share(a, a), a);
    EXPECT_EQ(a->igso->linkcnt, 2u);

    // The cell that first stored the value goes away, yet the record survives on b's link. It is
    // freed when that link goes too.
    strl_blob_free(a);
    EXPECT_EQ(cell_value(b), "alpha");
    EXPECT_EQ(b->igso->linkcnt, 1u);
    strl_blob_free(b);
}

// With three links, separating one cell must leave the other two joined.
TEST_F(StrlTest, StoreIntoOneOfThreeSharingCellsGivesItItsOwnRecord)
{
    dsablobdf* a = set(nullptr, text("shared"));
    dsablobdf* b = share(nullptr, a);
    // Sharing from a cell that is itself a share does not chain: c links straight to the same
    // record, giving a count of 3.
    dsablobdf* c = share(nullptr, b);
    strl_igso* old = a->igso;
    ASSERT_EQ(old->linkcnt, 3u);

    EXPECT_EQ(set(c, text("own")), c);
    EXPECT_NE(c->igso, old);
    EXPECT_EQ(old->linkcnt, 2u);
    EXPECT_EQ(c->igso->linkcnt, 1u);
    EXPECT_EQ(b->igso, old);
    EXPECT_EQ(cell_value(a), "shared");
    EXPECT_EQ(cell_value(b), "shared");
    EXPECT_EQ(cell_value(c), "own");

    // Storing "" into a sharing cell unlinks only that cell.
    EXPECT_EQ(set(b, nullptr), nullptr);
    // b's link went with its holder, taking the count from 2 to 1, and a still reads its value.
    EXPECT_EQ(old->linkcnt, 1u);
    EXPECT_EQ(cell_value(a), "shared");
    // Frees the holders still in the list, here a and c, but keeps the head for use. The pointers
    // a, c and old are stale afterwards.
    strl_list_clear(head);
    EXPECT_EQ(head->next, nullptr);
}

// Emptiness is passed on like a value: a target given an empty source loses its holder, whether
// the source is null or a holder on the empty record.
TEST_F(StrlTest, SharingAnEmptySourceEmptiesTheTarget)
{
    dsablobdf* a = set(nullptr, text("value"));
    dsablobdf* blank = strl_blob_new(head);  // a holder still on the empty record
    ASSERT_FALSE(strl_is_status(blank));
    EXPECT_EQ(blank->igso, strl_igso_empty);

    EXPECT_EQ(share(a, blank), nullptr);
    EXPECT_EQ(share(nullptr, nullptr), nullptr);
    // The holder of a was unlinked and freed, so blank directly follows the head.
    EXPECT_EQ(head->next, blank);
    EXPECT_EQ(nblob_mem, baseline.blob + 2);

    // An empty binary value is a value: it is shared.
    dsablobdf* bin = set(nullptr, binary(""));
    // Binary data of length 0 keeps its type, which a null cell could not record, so it gets a
    // holder and a record where empty text would not.
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->igso->GSOtype, STRL_BINARY);
    dsablobdf* copy = share(nullptr, bin);
    EXPECT_EQ(copy->igso, bin->igso);
    strl_list_clear(head);
}

// The head shares its type with the holders and could be passed by mistake, so the free call has
// to recognise it.
TEST_F(StrlTest, TheListHeadIsNotFreedAsAHolder)
{
    strl_blob_free(head);
    strl_blob_free(nullptr);
    // The head is still counted, and TearDown still needs it to free the list.
    EXPECT_EQ(nblob_mem, baseline.blob + 1);
    // Without a list to join no holder is made; the pointer returned carries the number 6 and must
    // not be dereferenced.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(strl_blob_new(nullptr)), 6u);
}

// A refused store must act as if it had not been tried: same holders, same record, same counters.
TEST_F(StrlTest, TheMemoryCeilingRefusesAValueAndLeavesTheCellAsItWas)
{
    max_memory_guard guard;
    dsablobdf* a = set(nullptr, text("old"));
    dsablobdf* b = share(nullptr, a);
    strl_igso* record = a->igso;
    const counters before = now();

    // Leaves room for 100 more bytes. The 1000 x's need 1009, being 1001 stored and an 8-byte
    // header, and are refused. The 50 y's stored in a later need 99: 51 + 8 for the bytes and 40
    // for a new record, as b still links to the old one.
    max_memory = memory_in_use() + 100;
    const std::string big(1000, 'x');
    struct refusal {
        const char* name;
        dsablobdf* holder;
    };
    // The three starting points take different ways through the store: replacing in an unshared or
    // shared record and making a new holder. While a and b share, the first two both start from a
    // link count of 2.
    for (const refusal& r : {refusal{"own record", a}, refusal{"shared record", b}, refusal{"no holder", nullptr}}) {
        SCOPED_TRACE(r.name);
        dsablobdf* result = strl_cell_set(head, r.holder, text(big));
        ASSERT_TRUE(strl_is_status(result));
        EXPECT_EQ(strl_status_of(result), 1);
        // text(big) had already been allocated when before was compared, so equal counters also
        // show that the refused value was released by the store and not left to the caller.
        EXPECT_EQ(now(), before);
        EXPECT_EQ(a->igso, record);
        EXPECT_EQ(b->igso, record);
        EXPECT_EQ(cell_value(a), "old");
        EXPECT_EQ(cell_value(b), "old");
    }
    {
        output_capture cap;
        // Status 1 from the store becomes return code 950 together with its message; the output is
        // captured so that the text can be checked.
        EXPECT_EQ(err_dsa_rc(strl_status_of(strl_cell_set(head, a, text(big)))), 950);
        EXPECT_NE(cap.text().find("insufficient memory"), std::string::npos);
    }

    // A value that fits below the ceiling is taken.
    EXPECT_EQ(set(a, text(std::string(50, 'y'))), a);
    EXPECT_EQ(cell_value(a), std::string(50, 'y'));
    // Zero stands for no ceiling, so the same 1000 bytes that were refused above now go in.
    max_memory = 0;
    EXPECT_EQ(set(b, text(big)), b);
    EXPECT_EQ(cell_value(b), big);
    strl_list_clear(head);
}

// A failed maker returns its status in place of a value. The store hands that status back, so
// callers can nest the calls and check once at the end.
TEST_F(StrlTest, StatusesPassThroughUntouched)
{
    dsablobdf* a = set(nullptr, text("keep"));
    dsablobdf* r = strl_cell_set(head, a, strl_status(3));
    EXPECT_EQ(strl_status_of(r), 3);
    EXPECT_EQ(cell_value(a), "keep");
    // Statuses, null and the static empty value own no memory. Release and free have to let them
    // pass, or cleanup code would need a test before each call.
    strl_gso_release(strl_status(1));
    strl_gso_free(strl_status(1));
    strl_gso_release(nullptr);
    strl_gso_free(strl_empty);
    EXPECT_EQ(strl_empty->storlen, 1);
    strl_blob_free(a);
}

// The limit lies at 2046 stored bytes including the NUL; one byte more gets a typed value of its
// own.
TEST_F(StrlTest, NewValuesArePooledUpTo2045TextBytes)
{
    const std::string t2045(2045, 'a'), t2046(2046, 'b');
    strl_gso* pooled = strl_gso_new(STRL_TEXT, 2046, t2045.c_str());
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(pooled->type, STRL_POOLED);
    EXPECT_EQ(bytes_of(pooled), t2045);

    strl_gso* typed = strl_gso_new(STRL_TEXT, 2047, t2046.c_str());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->type, STRL_TEXT);
    EXPECT_EQ(typed->storlen, 2047);
    // Index 2046 is the last of the 2047 stored bytes, so the NUL falls inside storlen.
    EXPECT_EQ(strl_gso_bytes(typed)[2046], '\0');
    EXPECT_EQ(bytes_of(typed), t2046);
    // 2047 stored bytes plus the 8-byte header.
    EXPECT_EQ(strl_gso_size(typed), 2055);

    // The NUL is written even when the bytes run on.
    strl_gso* cut = strl_gso_new(STRL_TEXT, 3, "abcdef");
    // For text the third byte is given up for the NUL, leaving "ab" of "abcdef". Binary data of
    // the same length, below, keeps its three bytes.
    EXPECT_EQ(bytes_of(cut), "ab");
    strl_gso* bin = strl_gso_new(STRL_BINARY, 3, "abcdef");
    EXPECT_EQ(bin->type, STRL_BINARY);
    EXPECT_EQ(bin->storlen, 3);
    EXPECT_EQ(bytes_of(bin), "abc");

    for (strl_gso* v : {pooled, typed, cut, bin}) strl_gso_release(v);
}

// Runs the three makers over text, binary and other type numbers to pin down which type, stored
// length and contents come out.
TEST_F(StrlTest, ValueMakersMapTypesAndLengths)
{
    struct maker_case {
        const char* name;
        strl_gso* value;
        // 130 is text, 129 binary and 0 pooled.
        int type;  // -1: NULL expected
        int32_t storlen;
        std::string contents;
    };
    // The values are made while the array is built and released one by one in the loop. In the
    // first row the fourth byte is replaced by the NUL, so "abcX" reads "abc". Types 128 and 200
    // both come out as 129. The temporary strings last until the array is initialised, long enough
    // for the makers to copy from them.
    const maker_case cases[] = {
        {"from_bytes text", strl_gso_from_bytes(130, 4, "abcX"), 130, 4, "abc"},
        {"from_bytes text of 1 is empty", strl_gso_from_bytes(130, 1, "a"), -1, 0, ""},
        {"from_bytes 128 is binary", strl_gso_from_bytes(128, 2, "ab"), 129, 2, "ab"},
        {"from_bytes 200 is binary", strl_gso_from_bytes(200, 2, "ab"), 129, 2, "ab"},
        {"from_bytes binary of 0", strl_gso_from_bytes(129, 0, ""), 129, 0, ""},
        {"raw text keeps len", strl_gso_raw(130, 3, "ab"), 130, 3, "ab"},
        {"raw text below 2 is empty", strl_gso_raw(130, 1, ""), -1, 0, ""},
        {"make short text is pooled", strl_gso_make(130, 3, "ab"), 0, 0, "ab"},
        {"make binary in a block", strl_gso_make(129, 2040, std::string(2040, 'k').data()), 129, 2040,
         std::string(2040, 'k')},
        {"make binary of its own", strl_gso_make(129, 2041, std::string(2041, 'k').data()), 129, 2041,
         std::string(2041, 'k')},
        {"make long text", strl_gso_make(130, 3000, std::string(3000, 'q').c_str()), 130, 3000,
         std::string(2999, 'q')},
    };
    for (const maker_case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.type < 0) {
            EXPECT_EQ(c.value, nullptr);
            continue;
        }
        ASSERT_NE(c.value, nullptr);
        ASSERT_FALSE(strl_is_status(c.value));
        EXPECT_EQ(c.value->type, c.type);
        // Type 0 is a pooled value, whose length comes from its NUL; the length, style and flags
        // are checked for typed values alone.
        if (c.type) {
            EXPECT_EQ(c.value->storlen, c.storlen);
            EXPECT_EQ(c.value->style, 0);
            EXPECT_EQ(c.value->flags, 0);
        }
        EXPECT_EQ(bytes_of(c.value), c.contents);
        strl_gso_release(c.value);
    }
}

TEST_F(StrlTest, CStringCopiesCutAtTheBufferAndAtABinaryNul)
{
    strl_gso* bin = binary(std::string("ab\0cd", 5));
    strl_gso* txt = text("hello");
    strl_gso* pooled = strl_gso_new(STRL_TEXT, 6, "  pad");
    struct cstr_case {
        const char* name;
        const strl_gso* value;
        // Size of the whole buffer, NUL included: size 3 lets "hello" give "he". Trimming comes
        // before the cut, so "  pad" gives "pa" and not a lone "p".
        int64_t size;
        bool ltrim;
        std::string want;
    };
    const cstr_case cases[] = {
        {"binary stops at its NUL", bin, 100, false, "ab"},
        {"text in full", txt, 100, false, "hello"},
        {"text cut to the buffer", txt, 3, false, "he"},
        {"buffer of one", txt, 1, false, ""},
        {"pooled", pooled, 100, false, "  pad"},
        {"pooled trimmed", pooled, 100, true, "pad"},
        {"trimmed then cut", pooled, 3, true, "pa"},
        {"null", nullptr, 100, false, ""},
        {"status", strl_status(1), 100, false, ""},
    };
    for (const cstr_case& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[128];
        // Filled with a visible character so that a zero already in the buffer cannot pass for the
        // terminator.
        std::memset(buf, '#', sizeof buf);
        char* r = c.ltrim ? strl_gso_cstr_ltrim(buf, c.value, c.size) : strl_gso_cstr(buf, c.value, c.size);
        EXPECT_EQ(r, buf);
        EXPECT_EQ(std::string(buf), c.want);
    }
    char untouched[4] = "xyz";
    // With size 0 there is no room even for a NUL, so the buffer must stay as it was.
    strl_gso_cstr(untouched, txt, 0);
    EXPECT_STREQ(untouched, "xyz");
    for (strl_gso* v : {bin, txt, pooled}) strl_gso_release(v);
}

// A view copies nothing: it returns a pointer into the value and a length, so it must not be used
// after the value is released.
TEST_F(StrlTest, TextViewsGiveTheContentsInPlace)
{
    strl_gso* bin = binary(std::string("ab\0cd", 5));
    strl_gso* txt = text("hello");
    strl_gso* pooled = strl_gso_new(STRL_TEXT, 6, "  pad");
    struct view_case {
        const char* name;
        const strl_gso* value;
        std::string want;
    };
    const view_case cases[] = {
        {"binary in full, its NUL too", bin, std::string("ab\0cd", 5)},
        {"text without its NUL", txt, "hello"},
        {"pooled up to its NUL", pooled, "  pad"},
        {"null", nullptr, ""},
        {"status", strl_status(1), ""},
    };
    for (const view_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at an impossible length so that a call which fails to set it is noticed.
        int64_t n = -1;
        const char* p = strl_gso_text(c.value, &n);
        // Null and status values still give a usable pointer, with length 0.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::string(p, static_cast<size_t>(n)), c.want);
        // An empty result need not point into a value, so the address is compared only when there
        // is content.
        if (!c.want.empty()) {
            EXPECT_EQ(p, strl_gso_bytes(c.value));
        }
    }
    for (strl_gso* v : {bin, txt, pooled}) strl_gso_release(v);
}

// Plain arithmetic with no store behind it, hence no fixture.
TEST(StrlLengths, TextAndStorageLengths)
{
    struct len_case {
        int type;
        int64_t in, textlen, storlen_for;
    };
    // For text one byte comes off or goes on for the NUL: 5 gives 4 characters' bytes one way and
    // 6 stored bytes the other. Negative input counts as 0, so text still needs 1 byte to store
    // and binary 0.
    const len_case cases[] = {
        {130, 0, 0, 1}, {130, 1, 0, 2}, {130, 5, 4, 6}, {130, -3, 0, 1},
        {129, -5, 0, 0}, {129, 0, 0, 0}, {129, 5, 5, 5},
    };
    for (const len_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.in);
        EXPECT_EQ(strl_textlen(c.type, c.in), c.textlen);
        EXPECT_EQ(strl_storlen_for(c.type, c.in), c.storlen_for);
    }
}

// A head is a new value holding at most len leading bytes, independent of the cell. Text comes
// back pooled, binary stays binary.
TEST_F(StrlTest, HeadsCopyThePrefixOfACell)
{
    dsablobdf* t = set(nullptr, text("hello world"));
    dsablobdf* b = set(nullptr, binary("abcdef"));
    struct head_case {
        const char* name;
        dsablobdf* holder;
        int64_t len;
        int type;
        std::string want;
    };
    // A length beyond the value is cut to what is there. An empty cell gives an empty pooled value
    // and not null, so callers can read the result without a check.
    const head_case cases[] = {
        {"text prefix", t, 5, STRL_POOLED, "hello"},
        {"text longer than the value", t, 100, STRL_POOLED, "hello world"},
        {"text of none", t, 0, STRL_POOLED, ""},
        {"binary prefix", b, 3, STRL_BINARY, "abc"},
        {"binary in full", b, 50, STRL_BINARY, "abcdef"},
        {"empty cell", nullptr, 5, STRL_POOLED, ""},
    };
    for (const head_case& c : cases) {
        SCOPED_TRACE(c.name);
        strl_gso* v = nullptr;
        EXPECT_EQ(strl_cell_head(&v, c.holder, c.len), 0);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->type, c.type);
        EXPECT_EQ(bytes_of(v), c.want);
        strl_gso_release(v);
    }

    // A record whose value went to disk cannot be read back without the
    // temporary file.
    strl_igso* paged = strl_igso_new();
    // Mimics a paged-out record by hand: a file position and a length but no bytes in memory.
    paged->Filepos = 4096;
    paged->GSOstorlen = 10;
    strl_gso* v = nullptr;
    EXPECT_EQ(strl_igso_head(&v, paged, 5), 7);
    // Even on failure the output is set to a readable value, the static empty one, which needs no
    // release.
    EXPECT_EQ(v, strl_empty);
    strl_igso_free(paged);
    strl_list_clear(head);
}

// A record starts with no links and goes away when its last link does.
TEST_F(StrlTest, ShareRecordsLiveWhileLinked)
{
    strl_igso* r = strl_igso_new();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->linkcnt, 0u);
    EXPECT_EQ(r->GSOtype, STRL_TEXT);
    EXPECT_EQ(strl_igso_gso(r), nullptr);
    EXPECT_EQ(strl_igso_gso(nullptr), nullptr);
    // Two links set by hand: the plain free is ignored, the first unlink takes the count to 1 and
    // keeps the record, the second reaches 0 and frees it.
    r->linkcnt = 2;
    strl_igso_free(r);  // still linked: kept
    strl_igso_unlink(r);
    EXPECT_EQ(nigso_mem, baseline.igso + 1);
    strl_igso_unlink(r);
    EXPECT_EQ(nigso_mem, baseline.igso);
}

// Marks are per record and are reset by walking the list from its head, whatever value or sign
// they had.
TEST_F(StrlTest, ClearingMarksZeroesEveryRecordsMarks)
{
    dsablobdf* a = set(nullptr, text("a"));
    dsablobdf* b = set(nullptr, text("b"));
    a->igso->gsono_var = 3;
    a->igso->gsono_obs = -1;
    b->igso->gsono_obs = 9;
    strl_list_clear_marks(head);
    EXPECT_EQ(a->igso->gsono_var, 0u);
    EXPECT_EQ(a->igso->gsono_obs, 0);
    EXPECT_EQ(b->igso->gsono_obs, 0);
    strl_list_clear(head);
}

TEST_F(StrlTest, ThePoolKeepsAtMost50Blocks)
{
    // Earlier tests leave blocks in the pool, so it is emptied to give the counts below a known
    // start.
    strl_pool_shutdown();
    EXPECT_EQ(strl_pool_count(), 0);
    std::vector<strl_gso*> values;
    // The 60 values are alive together, so none can reuse another's block. On release 50 blocks
    // are kept and the other 10 are freed.
    for (int i = 0; i < 60; ++i) values.push_back(strl_gso_new(STRL_TEXT, 3, "zz"));
    for (strl_gso* v : values) strl_gso_release(v);
    EXPECT_EQ(strl_pool_count(), 50);

    // Taking a block lowers the count to 49. It comes out starting with two zero bytes and can be
    // released as a value just as it is, which brings the count back to 50.
    char* block = strl_pool_get();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[1], 0);
    EXPECT_EQ(strl_pool_count(), 49);
    strl_gso_release(reinterpret_cast<strl_gso*>(block));
    // Called while the pool still holds blocks, init reports 1.
    EXPECT_EQ(strl_pool_init(2), 1);
    strl_pool_shutdown();
    EXPECT_EQ(strl_pool_count(), 0);
}

// Compares whole dumps character by character, so a change in a label, a space or the order of
// fields shows up here.
TEST_F(StrlTest, DumpsPrintEveryField)
{
    // New holders go in right after the head, so storing a and then b gives the order head, b, a.
    // Hence a has b before it and nothing after it.
    dsablobdf* a = set(nullptr, text("hi"));
    dsablobdf* b = set(nullptr, binary("xyz"));
    strl_igso* r = a->igso;
    strl_gso* g = r->GSO;
    output_capture cap;

    EXPECT_EQ(strl_dump_blob(a, 1), 0);
    const std::string deep = std::string("\n") + "Dsablob at " + hex(a) + "\n" + "  prev Dsablob " + hex(b) + "\n" +
                             "  next Dsablob 0x0\n" + "       Dsaigso " + hex(r) + "\n" + "Dsaigso at " + hex(r) +
                             "\n" + "  GSO          " + hex(g) + "\n" + "  Filepos      0\n" +
                             "  gsono_var    0\n" + "  gsono_obs    0\n" + "  GSOtype      130\n" +
                             "  GSOstorlen   3\n" + "  linkcnt      1\n" + "GSO     at " + hex(g) + "\n" +
                             "  type         130\n" + "  style        0\n" + "  flags        0x40\n" +
                             "  unused       0\n" + "  storlen      3\n" + "  size         11\n" +
                             "  bytes to con 8\n" + "  contents    |hi|\n" + "\n";
    // With depth 1 the dump follows the holder to its record and on to the value. The size 11 is
    // the 8-byte header plus "hi" and its NUL.
    EXPECT_EQ(cap.text(), deep);

    cap.clear();
    // Binary contents are withheld, since they may hold unprintable bytes; the lengths are still
    // given.
    EXPECT_EQ(strl_dump_gso(b->igso->GSO), 0);
    EXPECT_EQ(cap.text(), "GSO     at " + hex(b->igso->GSO) + "\n" + "  type         129\n" + "  style        0\n" +
                              "  flags        0x40\n" + "  unused       0\n" + "  storlen      3\n" +
                              "  size         11\n" + "  bytes to con 8\n" + "  contents     <not shown>\n");

    cap.clear();
    EXPECT_EQ(strl_dump_list(head), 0);
    // The list dump stops at the holders, so its expected text is just the first block for each
    // one. The head is printed too.
    auto shallow = [](const dsablobdf* h) {
        return std::string("\n") + "Dsablob at " + hex(h) + "\n" + "  prev Dsablob " + hex(h->prev) + "\n" +
               "  next Dsablob " + hex(h->next) + "\n" + "       Dsaigso " + hex(h->igso) + "\n";
    };
    EXPECT_EQ(cap.text(), shallow(head) + shallow(b) + shallow(a));

    cap.clear();
    // A null pointer ends each dump after its title line, before a field is read.
    strl_dump_blob(nullptr, 1);
    strl_dump_igso(nullptr, 1);
    strl_dump_gso(nullptr);
    EXPECT_EQ(cap.text(), "\nDsablob at 0x0\nDsaigso at 0x0\nGSO     at 0x0\n");
    strl_list_clear(head);
}

// ---- The registry and the cells of a dataset -------------------------------------

TEST_F(StrlTest, RegistryGivesEachDatasetAListAndReusesFreedSlots)
{
    // Registration only needs the object: plain ones fill the registry.
    const int32_t room = DS_REGISTRY_MAX - ds_registry.count;
    // Held by pointer so that the addresses kept in the registry stay valid while the vector
    // grows.
    std::vector<std::unique_ptr<dsadf>> fillers;
    for (int32_t i = 0; i < room; ++i) {
        fillers.push_back(std::make_unique<dsadf>());
        ASSERT_EQ(ds_register(fillers.back().get()), 0) << i;
        ASSERT_NE(fillers.back()->blobs, nullptr);
        EXPECT_EQ(fillers.back()->blobs->igso, strl_igso_empty);
    }
    EXPECT_EQ(ds_registry.count, DS_REGISTRY_MAX);
    // One list head per registered dataset, on top of the head that the fixture made.
    EXPECT_EQ(nblob_mem, baseline.blob + 1 + static_cast<uint64_t>(room));

    ds_ptr extra = small_dataset(false);
    // A full registry gives 909 and leaves the dataset without a list, so the same object can be
    // started again later.
    EXPECT_EQ(ds_start(extra.get()), 909);
    EXPECT_EQ(extra->blobs, nullptr);
    EXPECT_EQ(ds_registry.count, DS_REGISTRY_MAX);

    // A filler's cells go with its list.
    dsadf* middle = fillers[static_cast<size_t>(room / 2)].get();
    // This value is not cleaned up by hand; the fixture's final comparison would show it if
    // unregistering left it behind.
    ASSERT_FALSE(strl_is_status(strl_cell_set(middle->blobs, nullptr, text("gone with the list"))));
    int32_t slot = -1;
    for (int32_t i = 0; i <= DS_REGISTRY_MAX; ++i)
        if (ds_registry.slot[i] == middle) slot = i;
    ds_unregister(middle);
    EXPECT_EQ(middle->blobs, nullptr);
    // The freed slot becomes the first free one, so the next dataset started must land in exactly
    // that place.
    EXPECT_EQ(ds_registry.first_free, slot);

    ASSERT_EQ(ds_start(extra.get()), 0);
    EXPECT_EQ(ds_registry.slot[slot], extra.get());
    EXPECT_NE(extra->blobs, nullptr);
    extra.reset();

    // This also reaches middle, which was unregistered above. The final count shows that the
    // second call does not lower it again.
    for (auto& f : fillers) ds_unregister(f.get());
    EXPECT_EQ(ds_registry.count, DS_REGISTRY_MAX - room);
    strl_list_clear(head);
}

TEST_F(StrlTest, CellFormsWriteTheHolderIntoTheCell)
{
    // A local of the test body, so it is destroyed before TearDown compares the counters.
    ds_ptr ds = small_dataset(false);
    ASSERT_EQ(ds_start(ds.get()), 0);
    ASSERT_EQ(ds_add_var(ds.get(), ST_STRL, "s", "%9s"), 0);
    ASSERT_EQ(ds_add_obs(ds.get(), 3, 1), 0);
    // The cell's bytes are the holder pointer itself. Copying them out with memcpy avoids assuming
    // that the cell is aligned for a pointer.
    auto holder_at = [&](uint32_t o) {
        dsablobdf* h;
        std::memcpy(&h, ds_cell_ptr(ds.get(), 1, o), sizeof h);
        return h;
    };

    EXPECT_EQ(strl_cell_set_vo(ds.get(), 1, 1, text("first")), 0);
    ASSERT_NE(holder_at(1), nullptr);
    // The holder is linked into the dataset's own list and not the fixture's, so it is freed
    // together with the dataset.
    EXPECT_EQ(holder_at(1)->prev, ds->blobs);
    EXPECT_EQ(cell_value(holder_at(1)), "first");

    // Target first, then source: observation 2 takes the record of observation 1.
    EXPECT_EQ(strl_cell_share_vo(ds.get(), 1, 2, 1, 1), 0);
    EXPECT_EQ(holder_at(2)->igso, holder_at(1)->igso);
    EXPECT_EQ(holder_at(1)->igso->linkcnt, 2u);
    EXPECT_EQ(strl_cell_share_vo(ds.get(), 1, 3, 1, 3), 0);  // an empty source
    EXPECT_EQ(holder_at(3), nullptr);

    {
        max_memory_guard guard;
        // Ten spare bytes against the 109 that 100 characters need. The call returns the status as
        // a number, and the cell must still hold its old pointer.
        max_memory = memory_in_use() + 10;
        dsablobdf* before = holder_at(2);
        EXPECT_EQ(strl_cell_set_vo(ds.get(), 1, 2, text(std::string(100, 'z'))), 1);
        EXPECT_EQ(holder_at(2), before);
        EXPECT_EQ(cell_value(holder_at(2)), "first");
    }

    EXPECT_EQ(strl_cell_set_vo(ds.get(), 1, 2, nullptr), 0);
    EXPECT_EQ(holder_at(2), nullptr);
    EXPECT_EQ(holder_at(1)->igso->linkcnt, 1u);
    EXPECT_EQ(cell_value(holder_at(1)), "first");
    // Releasing the dataset takes its values along (checked by the fixture).
}

// Shutting the store down frees every dataset still registered; it runs
// without the fixture, whose list would go with it.
TEST(StrlStoreLife, ShutdownFreesRegisteredDatasetsAndInitStartsAfresh)
{
    // The shutdown below reaches everything registered, so the test insists on a running store
    // with no dataset left over from elsewhere.
    ASSERT_TRUE(strl_store_started());
    ASSERT_EQ(ds_registry.count, 0) << "another test left a dataset started";
    ASSERT_EQ(ds_current, nullptr);

    // release() gives up ownership because the shutdown frees these datasets; keeping the smart
    // pointers would free them a second time.
    dsadf* current = small_dataset(false).release();
    dsadf* other = small_dataset(false).release();
    ds_make_current(current);
    ASSERT_EQ(ds_start(current), 0);
    ASSERT_EQ(ds_start(other), 0);
    ASSERT_FALSE(strl_is_status(strl_cell_set(other->blobs, nullptr, text("value"))));

    strl_store_shutdown();
    EXPECT_EQ(ds_registry.count, 0);
    EXPECT_EQ(ds_current, nullptr);
    EXPECT_EQ(strl_igso_empty, nullptr);
    // Compared with zero and not with a baseline: even the shared empty record must be gone.
    EXPECT_EQ(now(), (counters{0, 0, 0, 0}));
    EXPECT_EQ(dsa_seg_bytes, 0u);

    // An arbitrary ceiling left from before, to show that starting the store resets it to none.
    max_memory = 12345;
    ASSERT_EQ(strl_store_init(), 0);
    EXPECT_EQ(max_memory, 0u);
    EXPECT_EQ(ds_registry.first_free, 0);
    ASSERT_NE(strl_igso_empty, nullptr);
    EXPECT_EQ(strl_igso_empty->linkcnt, 1u);
    EXPECT_EQ(strl_igso_empty->GSO, nullptr);
    // The empty record is the one record a fresh store owns, which is why the fixture measures
    // against a baseline and not against zero.
    EXPECT_EQ(nigso_mem, 1u);
}

}  // namespace
