// Value-label sets, variable labels and the dataset label.
#include "data/vlabels.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "data/dataset.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

// Sets live in the object store under their names, so the fixture only has to empty that type
// after a test for names to be usable again.
class VlabelsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { obj_store_init(); }
    void TearDown() override { obj_free_type(OBJ_VALUE_LABEL); }

    // A set built by inserting (value, text) pairs where a search puts them.
    static vl_set* build(const char* name, const std::vector<std::pair<double, const char*>>& entries)
    {
        // Continues an existing set of that name, so a test can call this twice to add entries.
        vl_set* s = vl_find(name);
        if (!s) s = vl_create(name, 0, 0);
        for (const auto& [v, t] : entries) {
            // A miss returns the bitwise complement of the insert position, so it is negative even
            // for position 0, and ~at recovers the position.
            const int32_t at = vl_lookup(s, nullptr, 0, 0, v);
            EXPECT_LT(at, 0) << "value " << v << " twice";
            // Inserting may move the set to a larger block, so the old pointer is replaced by the
            // returned one.
            s = vl_insert(s, ~at, t, v);
            EXPECT_NE(s, nullptr);
        }
        return s;
    }
    static std::string label(const vl_set* s, double x)
    {
        char buf[64];
        return vl_label_of(s, buf, -1, sizeof buf, x) ? std::string(buf) : std::string("<none>");
    }
};

// Entries are added out of order to show that codes are kept sorted while texts stay in order of
// arrival.
TEST_F(VlabelsTest, InsertKeepsCodesSortedWithExtendedMissingLast)
{
    vl_set* s = build("yesno", {{mv_ext(2), "refused"}, {1, "yes"}, {mv_ext(1), "dunno"}, {-5, "minus"}, {0, "no"}});
    ASSERT_EQ(s->n, 5);
    const int32_t* val = vl_val(s);
    // Extended missing values are coded just above VL_CODE_DOT, .a as + 1 and .b as + 2, which
    // places them after the ordinary numbers.
    const std::vector<int32_t> want = {-5, 0, 1, VL_CODE_DOT + 1, VL_CODE_DOT + 2};
    EXPECT_EQ(std::vector<int32_t>(val, val + 5), want);
    EXPECT_EQ(label(s, 1), "yes");
    EXPECT_EQ(label(s, mv_ext(2)), "refused");
    EXPECT_EQ(label(s, mv_ext(1)), "dunno");
    EXPECT_EQ(label(s, 2), "<none>");
    EXPECT_EQ(label(s, MV_SYS), "<none>");  // . never carries a label
    EXPECT_EQ(label(s, 0.5), "<none>");
    // Texts stay in the order they were added.
    EXPECT_EQ(vl_off(s)[4], 0);
    // Layout of a set: two int32 counts, then n offsets, n codes and the texts. Here that is 8 +
    // 40 + 27 = 75 bytes, NULs included.
    EXPECT_EQ(vl_bytes(s), 8 + 8 * 5 + s->textbytes);
    double v = 0;
    EXPECT_EQ(vl_value_of(s, "dunno", &v), 0);
    EXPECT_EQ(v, mv_ext(1));
    // An unknown text gives the system missing value, which cannot be mistaken for a hit because
    // it cannot be labelled.
    EXPECT_EQ(vl_value_of_text(s, "nothing"), MV_SYS);
    EXPECT_EQ(vl_value_of_text(vl_find("yesno"), "no"), 0.0);
}

TEST_F(VlabelsTest, MissReportsInsertPosition)
{
    // A null set answers like an empty one: not found, insert at 0.
    EXPECT_EQ(vl_lookup(nullptr, nullptr, 0, 0, 1), -1);
    vl_set* s = vl_create("e", 0, 0);
    EXPECT_EQ(vl_lookup(s, nullptr, 0, 0, 3), -1);  // insert position 0
    s = build("e", {{10, "a"}, {20, "b"}, {30, "c"}});
    // A hit gives the index, a miss the complement of the position: 15 belongs at 1, so ~1 = -2.
    // Both 35 and .a sort after 30, at position 3, hence -4.
    const struct {
        double x;
        int32_t want;
    } cases[] = {{5, -1}, {10, 0}, {15, -2}, {20, 1}, {25, -3}, {30, 2}, {35, -4}, {mv_ext(1), -4}};
    for (const auto& c : cases) EXPECT_EQ(vl_lookup(s, nullptr, 0, 0, c.x), c.want) << c.x;
}

TEST_F(VlabelsTest, FullSetRefusesAnotherEntryAndStaysIntact)
{
    const int32_t n = VL_MAX_ENTRIES;
    // Room for n entries and 2n text bytes is asked for up front and filled directly, which is
    // much quicker than 65536 inserts.
    vl_set* s = vl_create("big", n, 2 * n);
    ASSERT_NE(s, nullptr);
    for (int32_t k = 0; k < n; ++k) {
        // Each text is "x" and its NUL, so entry k starts at byte 2k. The codes are written in
        // rising order because lookups rely on that.
        vl_off(s)[k] = 2 * k;
        vl_val(s)[k] = k;
        vl_text(s)[2 * k] = 'x';
        vl_text(s)[2 * k + 1] = 0;
    }
    // The refusal returns null but does not free the set, so a caller that overwrites its pointer
    // with the result has to look the set up again.
    EXPECT_EQ(vl_insert(s, n, "more", n), nullptr);
    EXPECT_EQ(vl_last_rc_raw(), 134);
    EXPECT_EQ(vl_find("big"), s);
    EXPECT_EQ(s->n, n);
    output_capture cap;
    // Gives the same code as the raw form and also prints the message for it.
    EXPECT_EQ(vl_last_rc(), 134);
    EXPECT_NE(cap.text().find("too many values"), std::string::npos);
}

TEST_F(VlabelsTest, DeleteCutsTextAndLowersLaterOffsets)
{
    vl_set* s = build("d", {{1, "one"}, {2, "two"}, {3, "three"}});
    s = vl_delete(s, 0);  // "one" was the first text
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->n, 2);
    // The texts took 4 + 4 + 6 = 14 bytes, and cutting "one" with its NUL leaves 10. The offsets
    // of the other two drop by 4, without which their labels would start in the wrong place.
    EXPECT_EQ(s->textbytes, 10);
    EXPECT_EQ(label(s, 2), "two");
    EXPECT_EQ(label(s, 3), "three");
    EXPECT_EQ(vl_table_check(s, vl_bytes(s)), 0);
    // Index 1 goes before index 0 because deleting shifts the later entries down. A set with no
    // entries remains a valid object and is not removed.
    s = vl_delete(s, 1);
    s = vl_delete(s, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->n, 0);
    EXPECT_EQ(s->textbytes, 0);
    // Null in gives null out, with the reason left in the last return code.
    EXPECT_EQ(vl_delete(nullptr, 0), nullptr);
    EXPECT_EQ(vl_last_rc_raw(), 9270);
}

// Sets changed in place must give the image that rebuilding each set
// would: codes in order, texts in the order added, an entry's removal
// cutting its text out and lowering the offsets above it. Two sets grow in
// turn so that their blocks move as they outgrow their room.
TEST_F(VlabelsTest, InsertAndDeleteInPlaceGiveTheRebuiltImage)
{
    // An independent copy of the same data in ordinary containers, from which the expected bytes
    // are rebuilt at each step.
    struct model {
        std::vector<int32_t> off, val;
        std::string text;
        // Puts the parts together in the set's own layout and this machine's byte order: n, text
        // bytes, offsets, codes, texts.
        std::string image() const
        {
            const auto n = static_cast<int32_t>(val.size());
            const auto tb = static_cast<int32_t>(text.size());
            std::string b(reinterpret_cast<const char*>(&n), 4);
            b.append(reinterpret_cast<const char*>(&tb), 4);
            b.append(reinterpret_cast<const char*>(off.data()), 4 * off.size());
            b.append(reinterpret_cast<const char*>(val.data()), 4 * val.size());
            return b + text;
        }
    };
    const char* names[] = {"p", "q"};
    model m[2];
    for (const char* nm : names) vl_create(nm, 0, 0);
    // A fixed seed, so that a failing step number can be reached again.
    uint32_t seed = 12345;
    auto rnd = [&seed](uint32_t k) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat after short periods, so they are dropped
        // before the remainder is taken.
        return (seed >> 8) % k;
    };
    for (int step = 0; step < 3000; ++step) {
        const int w = static_cast<int>(rnd(2));
        model& mm = m[w];
        vl_set* s = vl_find(names[w]);
        // About one step in four deletes, so the sets grow overall and keep outgrowing their
        // blocks.
        if (!mm.val.empty() && rnd(4) == 0) {
            const auto i = static_cast<int32_t>(rnd(static_cast<uint32_t>(mm.val.size())));
            // The offset and the text's length have to be read before the erasures below destroy
            // them.
            const int32_t o = mm.off[static_cast<size_t>(i)];
            const auto cut = static_cast<int32_t>(strlen(mm.text.c_str() + o)) + 1;
            mm.text.erase(static_cast<size_t>(o), static_cast<size_t>(cut));
            mm.off.erase(mm.off.begin() + i);
            mm.val.erase(mm.val.begin() + i);
            // Only texts stored after the removed one move. With offsets 0, 4, 8 and the text at 4
            // removed, 0 stays and 8 becomes 4.
            for (int32_t& x : mm.off)
                if (x > o) x -= cut;
            s = vl_delete(s, i);
        } else {
            // One value in ten is an extended missing from .a to .z; the others are whole numbers
            // from -2500 to 2499.
            const double v = rnd(10) == 0 ? mv_ext(1 + static_cast<int>(rnd(26))) : static_cast<double>(rnd(5000)) - 2500;
            const int32_t at = vl_lookup(s, nullptr, 0, 0, v);
            // vl_insert expects a position for a new value, so values already labelled are passed
            // over.
            if (at >= 0) continue;
            const std::string t(rnd(40), static_cast<char>('a' + rnd(26)));
            const auto pos = static_cast<size_t>(~at);
            // The new text will start where the text area now ends, so the offset is taken before
            // the append.
            mm.off.insert(mm.off.begin() + static_cast<long>(pos), static_cast<int32_t>(mm.text.size()));
            mm.val.insert(mm.val.begin() + static_cast<long>(pos), vl_code_of(v));
            // One byte more than the size, which brings the NUL along.
            mm.text.append(t.c_str(), t.size() + 1);
            s = vl_insert(s, ~at, t.c_str(), v);
        }
        ASSERT_NE(s, nullptr) << "step " << step;
        // After a move the name must lead to the new block, not the old one.
        ASSERT_EQ(vl_find(names[w]), s);
        // The object's reported size must follow the contents, without counting spare room in its
        // block.
        ASSERT_EQ(obj_size(s), vl_bytes(s));
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(s), static_cast<size_t>(vl_bytes(s))), mm.image())
            << "step " << step;
    }
    for (const char* nm : names) EXPECT_EQ(vl_table_check(vl_find(nm), vl_bytes(vl_find(nm))), 0);
}

// The pairs of one definition, applied one at a time the long way: the
// image a batch must reproduce, and the code the long way stops with.
int32_t define_slowly(const char* name, const std::vector<std::pair<double, std::string>>& pairs)
{
    // Starts from the set as it stands, so a later batch builds on the earlier ones.
    vl_set* s = vl_find(name);
    for (const auto& [v, t] : pairs) {
        const int32_t at = vl_lookup(s, nullptr, 0, 0, v);
        // A repeated value is removed and inserted anew, which moves its text to the end of the
        // text area. An empty text removes an existing label, but for a value not yet labelled it
        // is stored as an empty label.
        if (at >= 0) {
            s = vl_delete(s, at);
            if (t.empty()) continue;
        }
        // After the deletion the old index is also the right insert position, since the neighbours
        // still enclose it.
        vl_set* next = vl_insert(s, at >= 0 ? at : ~at, t.c_str(), v);
        // The result goes into a separate pointer because a refused insert leaves the set in place
        // with the pairs applied so far.
        if (!next) return vl_last_rc_raw();
        s = next;
    }
    return 0;
}

std::string image_of(const char* name)
{
    // The set is looked up by name at the time of the call, as earlier changes may have moved it.
    const vl_set* s = vl_find(name);
    return std::string(reinterpret_cast<const char*>(s), static_cast<size_t>(vl_bytes(s)));
}

// Batches small and large, over empty and filled sets, with values repeated
// within a batch, values already labelled, empty texts and .a to .z.
TEST_F(VlabelsTest, DefinePairsGivesTheImageOfOneByOne)
{
    uint32_t seed = 777;
    auto rnd = [&seed](uint32_t k) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % k;
    };
    // From single pairs to thousands, so that both tiny and bulk definitions are held to the same
    // result.
    const int32_t sizes[] = {1, 3, 16, 17, 40, 300, 2000};
    for (int32_t count : sizes) {
        for (int round = 0; round < 4; ++round) {
            obj_free_type(OBJ_VALUE_LABEL);
            vl_create("fast", 0, 0);
            vl_create("slow", 0, 0);
            // Earlier rounds leave the set filled for the next batch.
            for (int batch = 0; batch < 3; ++batch) {
                std::vector<std::pair<double, std::string>> pairs;
                for (int32_t j = 0; j < count; ++j) {
                    // Values range from -2 to count + 2, about as many as there are pairs, which
                    // makes repeats within a batch and hits on earlier batches common.
                    const double v = rnd(8) == 0 ? mv_ext(1 + static_cast<int>(rnd(26)))
                                                 : static_cast<double>(rnd(static_cast<uint32_t>(count) + 5)) - 2;
                    std::string t = rnd(5) == 0 ? "" : std::string(1 + rnd(12), static_cast<char>('a' + rnd(26)));
                    pairs.emplace_back(v, t);
                }
                // Pointers are taken only after pairs has stopped growing. Short strings keep
                // their characters inside the object, so a reallocation would have left earlier
                // c_str() pointers stale.
                std::vector<double> values;
                std::vector<const char*> texts;
                for (const auto& p : pairs) {
                    values.push_back(p.first);
                    texts.push_back(p.second.c_str());
                }
                vl_set* fast = vl_find("fast");
                // The set is passed by address because the call may move it and must hand back the
                // new location.
                ASSERT_EQ(vl_define_pairs(&fast, count, values.data(), texts.data()), 0);
                ASSERT_EQ(fast, vl_find("fast"));
                ASSERT_EQ(define_slowly("slow", pairs), 0);
                const std::string want = image_of("slow");
                ASSERT_EQ(image_of("fast"), want) << count << " pairs, round " << round << ", batch " << batch;
                ASSERT_EQ(obj_size(fast), vl_bytes(fast));
            }
        }
    }
}

// A batch that would take the set past 65536 entries keeps the pairs
// before the one that would, as one-by-one insertion does.
TEST_F(VlabelsTest, DefinePairsStopsAtTheLimit)
{
    // A small and a larger batch, so that the limit is met both near the end of the input and
    // early in it.
    for (int32_t count : {5, 100}) {
        obj_free_type(OBJ_VALUE_LABEL);
        std::vector<std::pair<double, std::string>> fill;
        std::vector<double> values;
        std::vector<const char*> texts;
        // Fills the set to three short of the limit.
        for (int32_t v = 1; v <= VL_MAX_ENTRIES - 3; ++v) values.push_back(v);
        texts.assign(values.size(), "t");
        for (const char* nm : {"fast", "slow"}) {
            vl_set* s = vl_create(nm, 0, 0);
            ASSERT_EQ(vl_define_pairs(&s, static_cast<int32_t>(values.size()), values.data(), texts.data()), 0);
        }
        // A relabel, then new values: the fourth new one is refused.
        std::vector<std::pair<double, std::string>> pairs = {{1, "one"}};
        // Relabelling 1 uses no room. With count 5 there are four new values: three bring the set
        // to 65536 and the fourth is refused.
        for (int32_t j = 1; j < count; ++j) pairs.emplace_back(100000 + j, "new");
        std::vector<double> pv;
        std::vector<const char*> pt;
        for (const auto& p : pairs) {
            pv.push_back(p.first);
            pt.push_back(p.second.c_str());
        }
        vl_set* fast = vl_find("fast");
        EXPECT_EQ(vl_define_pairs(&fast, count, pv.data(), pt.data()), 134);
        EXPECT_EQ(vl_last_rc_raw(), 134);
        EXPECT_EQ(define_slowly("slow", pairs), 134);
        // The pointer must be usable after the refusal too, because the set may have moved while
        // the accepted pairs went in.
        EXPECT_EQ(fast->n, VL_MAX_ENTRIES);
        EXPECT_EQ(label(fast, 1), "one");
        EXPECT_EQ(image_of("fast"), image_of("slow")) << count;
    }
}

TEST_F(VlabelsTest, CheckValue)
{
    // Accepted are whole numbers from -2147483647 to 2147483620 and the extended missing values.
    // Fractions, the system missing value and numbers outside that range give 198.
    const struct {
        double x;
        int32_t rc;
        const char* msg;
    } cases[] = {
        {3, 0, ""},
        {-2147483647.0, 0, ""},
        {2147483620.0, 0, ""},
        {mv_ext(2), 0, ""},
        {2.5, 198, "may not label 2.5\n"},
        {MV_SYS, 198, "may not label .\n"},
        {2147483621.0, 198, "may not label 2147483621\n"},
        // Values past the integers are refused before any conversion.
        {-2147483648.0, 198, "may not label -2147483648\n"},
        {-1e270, 198, "may not label -1.0000e+270\n"},
        {1e300, 198, "may not label 1.0000e+300\n"},
    };
    for (const auto& c : cases) {
        output_capture cap;
        EXPECT_EQ(vl_check_value(1, c.x), c.rc) << c.x;
        // The comparison is exact, so an accepted value must also print nothing.
        EXPECT_EQ(cap.text(), c.msg);
    }
}

TEST_F(VlabelsTest, AppendNextAddsOneAboveTheLargestPositiveValue)
{
    // Without a set name there is nowhere to append, and 0 says that no value was assigned.
    EXPECT_EQ(vl_append_next("", "x"), 0);
    // The set is created on first use and numbering starts at 1.
    EXPECT_EQ(vl_append_next("fresh", "first"), 1);
    EXPECT_EQ(vl_append_next("fresh", "second"), 2);
    build("neg", {{-3, "m3"}});
    // The largest value is -3, but the search starts from 0, so the next one is 1 and not -2.
    EXPECT_EQ(vl_append_next("neg", "next"), 1);
    build("miss", {{5, "five"}, {mv_ext(1), "a"}});
    // .a has the highest code yet does not count as the largest value: 5 + 1 = 6.
    EXPECT_EQ(vl_append_next("miss", "six"), 6);
    EXPECT_EQ(label(vl_find("miss"), 6), "six");
    EXPECT_EQ(vl_table_check(vl_find("miss"), vl_bytes(vl_find("miss"))), 0);
}

TEST_F(VlabelsTest, FromInt16KeepsTheFirstTextOfARepeatedValue)
{
    const int16_t values[] = {3, 1, 3, -2};
    // Texts sit in fields of 8 bytes, one per value in the same order, so "again" belongs to the
    // second 3 and is dropped, leaving three entries.
    const char texts[] = "three\0\0\0one\0\0\0\0\0again\0\0\0eightchr";  // the last fills its 8 bytes
    ASSERT_EQ(vl_from_int16("old", 4, values, texts), 0);
    const vl_set* s = vl_find("old");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->n, 3);
    EXPECT_EQ(label(s, 3), "three");
    EXPECT_EQ(label(s, -2), "eightchr");
    EXPECT_EQ(vl_table_check(s, vl_bytes(s)), 0);
}

TEST_F(VlabelsTest, SwapBytesTurnsAForeignTableIntoThisMachinesOrder)
{
    vl_set* s = build("sw", {{1, "a"}, {300, "bb"}, {-7, "c"}});
    const std::string native(reinterpret_cast<const char*>(s), static_cast<size_t>(vl_bytes(s)));
    // The table as the other byte order stores it: every int32 reversed.
    std::string foreign = native;
    // The first 32 bytes are the eight int32 numbers: two counts, three offsets and three codes.
    // The text after them is single bytes and has no byte order.
    for (size_t k = 0; k < 8 + 8 * 3; k += 4) std::reverse(foreign.begin() + k, foreign.begin() + k + 4);
    // The entry count is stored in foreign order as well, so it has to be turned round before it
    // can tell how many numbers follow.
    vl_swap_bytes(reinterpret_cast<vl_set*>(foreign.data()));
    EXPECT_EQ(foreign, native);
}

// Tables as a damaged file could deliver them.
TEST_F(VlabelsTest, TableCheckRefusesInconsistentTables)
{
    // The counts are written as given, without regard to the vectors, so that a table can claim
    // something its contents do not bear out.
    auto table = [](int32_t n, int32_t tb, std::vector<int32_t> off, std::vector<int32_t> val, std::string txt) {
        std::string b(8, '\0');
        memcpy(b.data(), &n, 4);
        memcpy(b.data() + 4, &tb, 4);
        for (int32_t o : off) b.append(reinterpret_cast<const char*>(&o), 4);
        for (int32_t v : val) b.append(reinterpret_cast<const char*>(&v), 4);
        return b + txt;
    };
    // 8 bytes of counts, 8 of offsets, 8 of codes and 4 of text make 28, the length used for most
    // cases below.
    const std::string good = table(2, 4, {0, 2}, {1, 2}, std::string("a\0b\0", 4));
    EXPECT_EQ(vl_table_check(good.data(), static_cast<int64_t>(good.size())), 0);
    // The rows with length 28 fit their counts, so it is the contents that must be refused. Equal
    // codes are refused like falling ones, so the order has to be strictly rising. In the last row
    // the length is right, but offset 0 already lies past an empty text.
    const struct {
        const char* what;
        std::string bytes;
        // The length handed to the check, which may differ from the size of the bytes built.
        int64_t L;
    } cases[] = {
        {"length one short", good, static_cast<int64_t>(good.size()) - 1},
        {"too short for counts", good, 7},
        {"negative n", table(-1, 4, {}, {}, std::string("a\0b\0", 4)), 12},
        {"n above the limit", table(65537, 0, {}, {}, ""), 8},
        {"negative text bytes", table(0, -4, {}, {}, ""), 4},
        {"offset past the text", table(2, 4, {0, 4}, {1, 2}, std::string("a\0b\0", 4)), 28},
        {"negative offset", table(2, 4, {0, -1}, {1, 2}, std::string("a\0b\0", 4)), 28},
        {"text without its NUL", table(2, 4, {0, 2}, {1, 2}, std::string("a\0bc", 4)), 28},
        {"values out of order", table(2, 4, {0, 2}, {2, 1}, std::string("a\0b\0", 4)), 28},
        {"repeated value", table(2, 4, {0, 2}, {1, 1}, std::string("a\0b\0", 4)), 28},
        {"entries without text", table(1, 0, {0}, {1}, ""), 16},
    };
    for (const auto& c : cases) EXPECT_EQ(vl_table_check(c.bytes.data(), c.L), 1) << c.what;
}

TEST_F(VlabelsTest, LookupCutsAtACharacterStart)
{
    vl_set* s = build("u", {{1, "ab\xc3\xa9z"}, {2, "\xe4\xb8\xad\xe6\x96\x87"}});
    char buf[16];
    vl_lookup(s, buf, 3, sizeof buf, 1);  // byte 3 is inside the two-byte e-acute
    EXPECT_STREQ(buf, "ab");
    // No limit but the buffer: 5 bytes hold 4 and the NUL, just enough for "ab" and the two-byte
    // character.
    vl_lookup(s, buf, -1, 5, 1);
    EXPECT_STREQ(buf, "ab\xc3\xa9");
    // The limit here counts characters, so one character brings its three bytes.
    vl_lookup_chars(s, buf, 1, sizeof buf, 2);
    EXPECT_STREQ(buf, "\xe4\xb8\xad");
    // Two columns are used after the first character and the second would need four, so it is left
    // out whole.
    vl_lookup_cols(s, buf, 3, sizeof buf, 2);  // each character takes two columns
    EXPECT_STREQ(buf, "\xe4\xb8\xad");
    // The three maxima may come from different labels: 6 bytes from the second, 4 characters from
    // the first. In columns both come to 4.
    EXPECT_EQ(vl_max_textlen(s), 6);
    EXPECT_EQ(vl_max_chars(s), 4);
    EXPECT_EQ(vl_max_width(s), 4);
}

// Minimum and maximum cover ordinary values alone; extended missing values set the flag and count
// towards n. With no ordinary value both ends are the system missing value.
TEST_F(VlabelsTest, MinMax)
{
    double lo, hi;
    int miss;
    int32_t n;
    vl_minmax(nullptr, &lo, &hi, &miss, &n);
    EXPECT_TRUE(lo == MV_SYS && hi == MV_SYS && miss == 0 && n == 0);
    vl_minmax(build("m1", {{-1, "a"}, {7, "b"}}), &lo, &hi, &miss, &n);
    EXPECT_TRUE(lo == -1 && hi == 7 && miss == 0 && n == 2);
    vl_minmax(build("m2", {{-1, "a"}, {7, "b"}, {mv_ext(3), "c"}}), &lo, &hi, &miss, &n);
    EXPECT_TRUE(lo == -1 && hi == 7 && miss == 1 && n == 3);
    vl_minmax(build("m3", {{mv_ext(3), "c"}}), &lo, &hi, &miss, &n);
    EXPECT_TRUE(lo == MV_SYS && hi == MV_SYS && miss == 1 && n == 1);
}

TEST_F(VlabelsTest, WriteDefineQuotesByVersion)
{
    build("q", {{1, "say \"hi\" `now'"}, {mv_ext(1), "long text here"}});
    // A global setting that other tests read, so it is put back at the end.
    const int16_t saved = set_version;
    // At 1400 the text goes in compound quotes and a backslash protects the left quote inside it.
    // At 500 plain quotes are used, so inner double quotes become bars and the text is cut to 8
    // characters.
    const struct {
        int16_t version;
        const char* want;
    } cases[] = {
        {1400,
         "label define q 1 `\"say \"hi\" \\`now'\"', modify\n"
         "label define q .a `\"long text here\"', modify\n"},
        {500,
         "label define q 1 \"say |hi|\", modify\n"
         "label define q .a \"long tex\", modify\n"},
    };
    for (const auto& c : cases) {
        set_version = c.version;
        const std::string path = temp_path("vldefine.do");
        FILE* fp = fopen(path.c_str(), "wb");
        ASSERT_NE(fp, nullptr);
        EXPECT_EQ(vl_write_define(fileno(fp), vl_find("q")), 0);
        fclose(fp);
        fp = fopen(path.c_str(), "rb");
        // Zero-filled and read one byte short, so the contents form a terminated string.
        char buf[512] = {0};
        fread(buf, 1, sizeof buf - 1, fp);
        fclose(fp);
        unlink(path.c_str());
        EXPECT_EQ(std::string(buf), c.want) << c.version;
    }
    set_version = saved;
    EXPECT_EQ(label(vl_find("q"), 1), "say \"hi\" `now'");  // the stored text is unchanged
}

TEST_F(VlabelsTest, ListShowsValueAndText)
{
    output_capture cap;
    EXPECT_EQ(vl_list(build("l", {{1, "one"}, {mv_ext(26), "zed"}})), 0);
    // Values are set right-aligned in 12 columns, then a space and the text.
    EXPECT_EQ(cap.text(), "           1 one\n          .z zed\n");
}

TEST_F(VlabelsTest, StrlReferenceByRelease)
{
    // Release 118 packs the reference as 2 bytes of variable and 6 of observation, release 117 as
    // 4 and 4. Release 116 has no such reference, so both numbers are lost and come back as 0.
    const struct {
        int release;
        const char* bytes;  // little-endian machine
    } cases[] = {
        {118, "\x03\x00\x05\x00\x00\x00\x00\x00"},
        {117, "\x03\x00\x00\x00\x05\x00\x00\x00"},
        {116, "\x00\x00\x00\x00\x00\x00\x00\x00"},
    };
    for (const auto& c : cases) {
        unsigned char b[8];
        ds_strl_ref_encode(b, 3, 5, c.release);
        // Compared by length because the zero bytes would end a string comparison early.
        EXPECT_EQ(memcmp(b, c.bytes, 8), 0) << c.release;
        int32_t v;
        uint32_t o;
        ds_strl_ref_decode(&v, &o, b, c.release);
        EXPECT_EQ(v, c.release >= 117 ? 3 : 0);
        EXPECT_EQ(o, c.release >= 117 ? 5u : 0u);
    }
}

// Adds a current dataset with one variable, price, which the tests address as variable 1.
class VarLabelsTest : public VlabelsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start_fresh_current_dataset(ds_, ds_tune_defaults_startup));
        ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, "price", "%9.0g"), 0);
    }
    // Replaces the base class's cleanup: these tests create variable labels and no value-label
    // sets.
    void TearDown() override
    {
        obj_free_type(OBJ_VAR_LABEL);
        ds_.reset();
    }
    ds_ptr ds_;
};

TEST_F(VarLabelsTest, LabelIsCutToEightyCharacters)
{
    std::string two_byte;
    // 80 characters but 160 bytes, so a limit counted in bytes would wrongly cut this text.
    for (int k = 0; k < 80; ++k) two_byte += "\xc3\xa9";
    const struct {
        std::string text;
        std::string stored;
        bool cut;
    } cases[] = {
        {std::string(100, 'a'), std::string(80, 'a'), true},
        {two_byte, two_byte, false},
        {two_byte + "x", two_byte, true},
        {std::string(90, '\xff'), std::string(80, '\xff'), true},  // not UTF-8: bytes
        {"short", "short", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        // Preset to the opposite of the expected answer, so the call has to write it in both
        // cases.
        bool cut = !c.cut;
        const int32_t before = ds_varlabel_change_count;
        ds_set_varlabel(1, c.text.c_str(), &cut);
        EXPECT_EQ(cut, c.cut);
        // Counts one change per call, even when the label is cut or removed.
        EXPECT_EQ(ds_varlabel_change_count, before + 1);
        char buf[DS_VARLABEL_BYTES + 1];
        EXPECT_EQ(std::string(ds_get_varlabel(1, buf)), c.stored);
        // An empty label is not stored as an empty object: setting "" removes the entry kept under
        // the variable's name.
        EXPECT_EQ(ds_varlabel_find("price") != nullptr, !c.stored.empty());
    }
    // The cut flag is optional. Reading into 6 bytes gives five characters and the NUL.
    ds_set_varlabel(1, "Price in dollars", nullptr);
    char small[6];
    EXPECT_STREQ(ds_get_varlabel_n(1, small, sizeof small), "Price");
    char none[8];
    EXPECT_STREQ(ds_get_varlabel(2, none), "");  // no such variable
}

TEST_F(VarLabelsTest, DatasetLabelIsKeptApartFromVariables)
{
    char buf[DS_DATALABEL_BYTES + 1];
    EXPECT_STREQ(ds_get_datalabel(buf), "");
    ds_set_datalabel(std::string(400, 'L').c_str());
    // 400 characters are cut to 320, the dataset label's own limit.
    EXPECT_EQ(std::string(ds_get_datalabel(buf)), std::string(320, 'L'));
    // Setting or clearing one kind of label must leave the other as it was, so both directions are
    // tried.
    ds_set_varlabel(1, "var", nullptr);
    EXPECT_EQ(std::string(ds_get_datalabel(buf)), std::string(320, 'L'));
    ds_set_datalabel("");
    EXPECT_STREQ(ds_get_datalabel(buf), "");
    EXPECT_STREQ(ds_get_varlabel(1, buf), "var");
}

}  // namespace
