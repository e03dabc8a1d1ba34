// The scroll-back ring: wrapping, eviction, numbering and fetching held
// lines from either end and from the cache.
#include "help/line_ring.h"

#include "help/results_ring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the scroll-back ring through its append, replace and fetch calls and checks which line
// numbers stay readable as old lines are overwritten. Helpers build numbered texts, append them
// and fetch them back as strings, so a wrong line shows up as a wrong number in the text. Line
// numbers start at 1 and keep growing; lines from first up to but not including next are held. The
// last test feeds the results ring, which outlives a single call, so it counts from the number it
// finds there.
struct ring_deleter {
    void operator()(circbufdf* r) const { view_ring_free(r); }
};
using ring_ptr = std::unique_ptr<circbufdf, ring_deleter>;

std::string line_text(circbufdf* r, int32_t k)
{
    // Starting at -1 shows whether a failed fetch really sets the length to 0; if it leaves n
    // alone, the result is "<bad length>".
    int32_t n = -1;
    const uint8_t* p = view_ring_line(r, k, &n);
    if (!p) return n == 0 ? "<null>" : "<bad length>";
    return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
}

std::string nth(int i, int len)
{
    std::string s = "#" + std::to_string(i) + ":";
    // Pads or cuts to exactly len bytes: nth(1, 40) is "#1:" and 37 letters b, while nth(180, 3)
    // is cut to "#18".
    s.resize(static_cast<size_t>(len), static_cast<char>('a' + i % 26));
    return s;
}

int32_t append(circbufdf* r, const std::string& s)
{
    // The length goes in without a terminating null, and the result is the new line's number, or 0
    // when the record is refused.
    return view_ring_append(r, s.data(), static_cast<int32_t>(s.size()));
}

TEST(LineRing, FillsToTheEndThenWrapsAndDropsTheOldestItOverlaps)
{
    ring_ptr r(view_ring_new(1000, nullptr));
    ASSERT_TRUE(r);
    // Each 100-byte line takes 112 bytes; eight fit before the ninth
    // would reach the end.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(append(r.get(), nth(i, 100)), i);
    EXPECT_EQ(r->first, 1);
    EXPECT_EQ(append(r.get(), nth(9, 100)), 9);
    EXPECT_EQ(r->write, r->begin + 112) << "the ninth went to the start";
    EXPECT_EQ(r->first, 3) << "lines 1 and 2 lay where the ninth and its slot went";
    EXPECT_EQ(line_text(r.get(), 2), "<null>");
    for (int i = 3; i <= 9; ++i) EXPECT_EQ(line_text(r.get(), i), nth(i, 100)) << i;
    EXPECT_EQ(line_text(r.get(), 10), "<null>");
}

TEST(LineRing, EveryHeldLineReadsBackThroughManyWraps)
{
    // Line lengths vary so that records and wrap points fall everywhere.
    for (int32_t size : {1000, 1234, 4096}) {
        ring_ptr r(view_ring_new(size, nullptr));
        ASSERT_TRUE(r);
        // Index 0 is a filler, so that lines[k] is the text of line k.
        std::vector<std::string> lines(1);
        for (int i = 1; i <= 400; ++i) {
            lines.push_back(nth(i, 3 + (i * 37) % 90));
            ASSERT_EQ(append(r.get(), lines.back()), i);
        }
        ASSERT_GT(r->first, 1);
        EXPECT_EQ(line_text(r.get(), r->first - 1), "<null>");
        // Forward, backward and jumping about (the cache and both ends).
        for (int32_t k = r->first; k < r->next; ++k) ASSERT_EQ(line_text(r.get(), k), lines[k]) << size << " " << k;
        for (int32_t k = r->next - 1; k >= r->first; --k) ASSERT_EQ(line_text(r.get(), k), lines[k]) << k;
        for (int32_t k : {r->first, r->next - 1, (r->first + r->next) / 2, r->first + 1, r->next - 2})
            EXPECT_EQ(line_text(r.get(), k), lines[k]) << k;
    }
}

TEST(LineRing, TooLargeARecordIsRefusedAndChangesNothing)
{
    ring_ptr r(view_ring_new(1000, nullptr));
    append(r.get(), "kept");
    // With its slot, 984 bytes take 992, while 985 would be padded to 992 and take the whole 1000.
    const std::string fits(984, 'x'), too_big(985, 'x');
    EXPECT_EQ(append(r.get(), too_big), 0);
    EXPECT_EQ(r->first, 1);
    EXPECT_EQ(r->next, 2);
    EXPECT_EQ(line_text(r.get(), 1), "kept");
    EXPECT_EQ(append(r.get(), fits), 2) << "the area less 16 bytes fits";
    // The largest record leaves no room for another, so "kept" is dropped.
    EXPECT_EQ(r->first, 2);
    EXPECT_EQ(line_text(r.get(), 2), fits);
}

TEST(LineRing, RecordsTakeTheirSlotAndPadToEightBytes)
{
    struct {
        int len, bytes;
    } cases[] = {{0, 8}, {1, 16}, {8, 16}, {9, 24}, {16, 24}};
    // A record is an 8-byte slot plus the text rounded up to a multiple of 8: 9 bytes give 8 + 16
    // = 24.
    for (auto c : cases) {
        ring_ptr r(view_ring_new(1000, nullptr));
        append(r.get(), std::string(static_cast<size_t>(c.len), 'q'));
        EXPECT_EQ(r->write - r->begin, c.bytes) << c.len;
    }
}

TEST(LineRing, ReplacingTheLastLineKeepsItsNumber)
{
    ring_ptr r(view_ring_new(1000, nullptr));
    EXPECT_EQ(view_ring_replace_last(r.get(), "first", 5), 1) << "an empty ring simply appends";
    append(r.get(), "partial");
    EXPECT_EQ(view_ring_replace_last(r.get(), "partial line", 12), 2);
    EXPECT_EQ(view_ring_replace_last(r.get(), "partial line, now longer", 24), 2);
    EXPECT_EQ(r->next, 3);
    EXPECT_EQ(line_text(r.get(), 1), "first");
    EXPECT_EQ(line_text(r.get(), 2), "partial line, now longer");
    EXPECT_EQ(append(r.get(), "next"), 3);
    EXPECT_EQ(line_text(r.get(), 2), "partial line, now longer");

    // The only line held, and a line that lies just past the wrap.
    ring_ptr one(view_ring_new(1000, nullptr));
    append(one.get(), "a");
    EXPECT_EQ(view_ring_replace_last(one.get(), "b", 1), 1);
    EXPECT_EQ(line_text(one.get(), 1), "b");
    ring_ptr w(view_ring_new(1000, nullptr));
    for (int i = 1; i <= 9; ++i) append(w.get(), nth(i, 100));
    EXPECT_EQ(view_ring_replace_last(w.get(), "short", 5), 9);
    EXPECT_EQ(line_text(w.get(), 9), "short");
    EXPECT_EQ(line_text(w.get(), 8), nth(8, 100));
    EXPECT_EQ(append(w.get(), "ten"), 10);
    for (int i = w->first; i <= 8; ++i) EXPECT_EQ(line_text(w.get(), i), nth(i, 100));
}

TEST(LineRing, TheCallersMemoryHoldsTheRingAndIsNotOwned)
{
    // Elements of uint64_t give the block 8-byte alignment; 125 of them make 1000 bytes.
    std::vector<uint64_t> block(1000 / 8);
    EXPECT_EQ(view_ring_new(999, block.data()), nullptr);
    circbufdf* r = view_ring_new(1000, block.data());
    ASSERT_EQ(static_cast<void*>(r), static_cast<void*>(block.data()));
    EXPECT_EQ(r->alloc_size, 0);
    EXPECT_LE(r->end, reinterpret_cast<uint8_t*>(block.data()) + 1000);
    // Fifty lines of 48 bytes need 2400, so the ring wraps inside the caller's block.
    for (int i = 1; i <= 50; ++i) ASSERT_EQ(append(r, nth(i, 40)), i);
    EXPECT_EQ(line_text(r, 50), nth(50, 40));
    view_ring_free(r);  // does nothing: the vector frees the block
}

// A fake rendered-line record: its total length in the first two bytes.
std::vector<uint8_t> record(const std::string& text)
{
    std::vector<uint8_t> r(2 + text.size());
    // The total counts the two length bytes too, low byte first: "whole" gives 7, 0.
    r[0] = static_cast<uint8_t>(r.size() & 0xff);
    r[1] = static_cast<uint8_t>(r.size() >> 8);
    memcpy(r.data() + 2, text.data(), text.size());
    return r;
}

TEST(ResultsRing, ALineRenderedAgainAfterAPartialOneReplacesIt)
{
    circbufdf* r = view_results_ring();
    ASSERT_TRUE(r);
    // Lines already in the ring would shift fixed numbers, so the expectations are relative to
    // next.
    const int32_t start = r->next;
    const auto whole = record("whole"), part = record(". disp"), done = record(". display 1");
    view_results_feed(whole.data(), 1);
    view_results_feed(part.data(), 2);
    view_results_feed(part.data(), 3);  // a flush notice is not a line
    // The partial line took number start + 1, and this finished one takes over the same number, so
    // five calls add three lines.
    view_results_feed(done.data(), 1);
    view_results_feed(whole.data(), 1);
    EXPECT_EQ(r->next, start + 3);
    EXPECT_EQ(line_text(r, start + 1).substr(2), ". display 1");
    EXPECT_EQ(line_text(r, start + 2).substr(2), "whole");
}

}  // namespace
