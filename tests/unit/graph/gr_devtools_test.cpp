// Line patterns and the dash tracker, point jitter, the stroke font's widths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graph/gdev_stroke.h"
#include "graph/gr_jitter.h"
#include "graph/gr_linesty.h"

namespace {

// Gathers positions up to the first zero after index 0 and never looks at the count, which goes
// out through the pointer. The first entry is itself 0, so it is added before the loop.
std::vector<int32_t> period(const char* text, int32_t* count)
{
    linestydf p;
    gr_linesty_parse(&p, text);
    *count = p.count;
    std::vector<int32_t> v{p.positions[0]};
    for (int i = 1; i < 20 && p.positions[i] != 0; ++i) v.push_back(p.positions[i]);
    return v;
}

TEST(LinePattern, ParsesPatternStrings)
{
    struct row {
        const char* text;
        int32_t count;
        std::vector<int32_t> pos;
    } rows[] = {
        {"-", 3, {0, 900, 1300}},
        {"ll", 4, {0, 3000, 3000, 6000}},
        {"#-", 3, {0, 900, 1300}},
        {"-#", 3, {0, 900, 1600}},
        {"-.", 5, {0, 900, 1100, 1275, 1425, 1800}},
        {"l", 0, {0}},
        {"", 0, {0}},
        {"-x-", 0, {0}},
        // The tenth dash would need index 20: the period ends after the ninth.
        {"----------", 17, {0, 900, 1100, 1300, 2200, 2400, 2600, 3500, 3700, 3900, 4800, 5000, 5200, 6100,
                            6300, 6500, 7400, 7600, 8500}},
    };
    // The text is streamed into both checks, because a failure inside the loop would not otherwise
    // tell which row it belongs to.
    for (const auto& r : rows) {
        int32_t count;
        std::vector<int32_t> pos = period(r.text, &count);
        EXPECT_EQ(count, r.count) << r.text;
        EXPECT_EQ(pos, r.pos) << r.text;
    }
    EXPECT_EQ(period(nullptr, new int32_t), std::vector<int32_t>{0});
}

// Holds the callbacks in the order they arrive. The leading letter tells a move, a line and a
// segment apart, so a wrong kind of call fails as surely as a wrong point.
struct recorder {
    std::vector<std::string> ops;
};

void rec_move(void* u, int32_t x, int32_t y, int32_t) { static_cast<recorder*>(u)->ops.push_back("M" + std::to_string(x) + "," + std::to_string(y)); }
void rec_line(void* u, int32_t x, int32_t y, int32_t) { static_cast<recorder*>(u)->ops.push_back("L" + std::to_string(x) + "," + std::to_string(y)); }
void rec_seg(void* u, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t)
{
    // Both ends go into one entry, so a dash split in two shows up as an extra string.
    static_cast<recorder*>(u)->ops.push_back("S" + std::to_string(x1) + "," + std::to_string(y1) + "-" +
                                             std::to_string(x2) + "," + std::to_string(y2));
}

// Replaces the three drawing callbacks and their user pointer together. rec_move, rec_line and
// rec_seg cast that pointer to a recorder, so setting the functions without the data would break
// them.
void hook(lstrackdf* t, recorder* r)
{
    gr_lstrack_set_move(t, rec_move);
    gr_lstrack_set_line(t, rec_line);
    gr_lstrack_set_segment(t, rec_seg);
    gr_lstrack_set_data(t, r);
}

TEST(LineTracker, SolidLineMovesOnceThenLines)
{
    // A pattern that was never parsed is tracked as a solid line, through move and line calls and
    // not through segments.
    linestydf solid;
    lstrackdf t;
    recorder r;
    gr_lstrack_init(&t, &solid, 0, 65000, 0, 65000);
    hook(&t, &r);
    // Arguments are y then x, while the callbacks get x then y, hence "M1,5". This first point is
    // only remembered.
    gr_lstrack_to(&t, 5, 1);
    EXPECT_TRUE(r.ops.empty());
    gr_lstrack_to(&t, 6, 2);
    gr_lstrack_to(&t, 7, 3);
    EXPECT_EQ(r.ops, (std::vector<std::string>{"M1,5", "L2,6", "L3,7"}));
}

TEST(LineTracker, DashesCarryAcrossVerticesAndSkipGaps)
{
    linestydf dash;
    gr_linesty_parse(&dash, "-");  // 900 dash, 400 gap
    lstrackdf t;
    recorder r;
    gr_lstrack_init(&t, &dash, 0, 65000, 0, 65000);  // caller units = 65000 units
    hook(&t, &r);
    gr_lstrack_to(&t, 0, 0);
    gr_lstrack_to(&t, 0, 500);   // inside the first dash
    gr_lstrack_to(&t, 0, 500);   // zero-length step: nothing, phase kept
    gr_lstrack_to(&t, 0, 2000);  // rest of the dash, a gap, a new dash
    // Segments break at vertices as well as at gaps: the first dash is 900 long but arrives as 0
    // to 500 and 500 to 900. The repeated point at 500 adds no entry.
    EXPECT_EQ(r.ops, (std::vector<std::string>{"S0,0-500,0", "S500,0-900,0", "S1300,0-2000,0"}));
    // Of the last step, 400 units finish the dash, 400 are the gap and 700 go into the next dash,
    // which is where the following step would resume.
    EXPECT_EQ(t.ppos, 700);
    EXPECT_EQ(t.k, 0);
}

TEST(LineTracker, EmptyRangeEmitsNothingVisible)
{
    linestydf dash;
    gr_linesty_parse(&dash, "-");
    lstrackdf t;
    recorder r;
    // With no width in either range there is nothing to scale by, so distinct points must neither
    // draw nor move the last position away from 0,0.
    gr_lstrack_init(&t, &dash, 3, 3, 0, 0);
    hook(&t, &r);
    gr_lstrack_to(&t, 1, 1);
    gr_lstrack_to(&t, 100, 100);
    EXPECT_TRUE(r.ops.empty());
    EXPECT_EQ(t.lastx, 0);
    EXPECT_EQ(t.lasty, 0);
}

TEST(LineTracker, DefaultOpsGetUnroundedCallerUnits)
{
    linestydf dash;
    gr_linesty_parse(&dash, "l");  // solid
    lstrackdf t;
    gr_lstrack_init_gr7(&t, "_");
    EXPECT_NE(t.pat.count, 0);
    EXPECT_DOUBLE_EQ(t.xscale, 65000.0 / 32000);
    EXPECT_DOUBLE_EQ(t.yscale, 65000.0 / -31988);
    std::vector<double> got;
    gr_data_sink sink;
    // The sink gets doubles and appends four of them for a segment, so a size of 4 below means
    // that exactly one segment arrived.
    sink.segment = [](void* u, double x1, double y1, double x2, double y2) {
        auto* v = static_cast<std::vector<double>*>(u);
        v->insert(v->end(), {x1, y1, x2, y2});
    };
    sink.user = &got;
    gr_data_set_sink(&sink);
    gr_lstrack_to(&t, 0, 0);
    gr_lstrack_to(&t, 0, 1000);  // 2031 units: the 2400 dash after a 300 gap ... first dash from 0
    // The sink and the vector are locals, so the registration is cleared before they go out of
    // scope.
    gr_data_set_sink(nullptr);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_DOUBLE_EQ(got[0], 0);
    // The end is about 999.88 and not 1000, because the tracker keeps whole units (2031) and only
    // the conversion back is fractional.
    EXPECT_NEAR(got[2], 2031 * 32000.0 / 65000, 1e-9);
}

TEST(Jitter, SeedSequenceClampAndNoOp)
{
    double x = 10, y = 10;
    int32_t seed = 1;
    // Neither a zero nor a negative radius may use up a step of the seed, or later points would
    // depend on calls that moved nothing.
    gr_jitter(&x, &y, &seed, 0, 100, 0, 100, 0);
    EXPECT_EQ(seed, 1);
    EXPECT_EQ(x, 10);
    gr_jitter(&x, &y, &seed, 0, 100, 0, 100, -1);
    EXPECT_EQ(seed, 1);
    gr_jitter(&x, &y, &seed, 0, 100, 0, 100, 4);
    EXPECT_EQ(seed, 461755665);
    EXPECT_LE(std::abs(x - 10), 2.0);
    // Seed 0 stays 0 and moves by (-r, 0); a point on the edge stays on it,
    // with the bounds in either order.
    for (double b1 : {0.0, 100.0}) {
        double px = 0, py = 50;
        int32_t s0 = 0;
        // The second pass gives the x bounds as (100, 0). The push to the left from x = 0 must
        // still be clamped to 0, so the bounds cannot be taken as sorted.
        gr_jitter(&px, &py, &s0, b1, 100 - b1, 0, 100, 10);
        EXPECT_EQ(s0, 0);
        EXPECT_EQ(px, 0);
        EXPECT_EQ(py, 50);
    }
}

TEST(StrokeFont, SpacingAndWidths)
{
    struct {
        int32_t d, e;
    } rows[] = {{30, 55}, {31, 61}, {1599, 198}, {1600, 194}, {5, 55}};
    // Neighbouring inputs check both sides of a step: 30 and 31, then 1599 and 1600. The 5 shows
    // that small inputs share the result for 30.
    for (auto r : rows) EXPECT_EQ(gdev_stroke_e(r.d), r.e) << r.d;
    gr_ctx c;
    gdev_stroke_set_cell(50);
    // 25 graph units a nominal character: d = 1280 across 32000.
    c.xextent = 32000;
    int32_t gap = gdev_stroke_spacing(&c);
    // 4331 / 1258 is an integer division giving 3, so the expected gap is 177.
    EXPECT_EQ(gap, static_cast<int32_t>((200 - 4331 / 1258) * 90 / 100.0 + 0.5));
    EXPECT_EQ(gdev_stroke_width(&c, " ", 1), 25 + gap);
    EXPECT_EQ(gdev_stroke_width(&c, "|", 1), gap);
    EXPECT_EQ(gdev_stroke_width(&c, "\x01", 1), gdev_stroke_width(&c, " ", 1));
    // d = 30 -> e = 55, gap 50; d = 1600 -> 194, gap 175.
    c.xextent = 30 * 50 * 29.0 / 57;
    EXPECT_EQ(gdev_stroke_spacing(&c), 50);
    c.xextent = 31 * 50 * 29.0 / 57;
    EXPECT_EQ(gdev_stroke_spacing(&c), 55);
    c.xextent = 1600 * 50 * 29.0 / 57;
    // 194 * 90 / 100 is 174.6, and adding a half before the cut gives 175.
    EXPECT_EQ(gdev_stroke_spacing(&c), 175);
}

TEST(StrokeFont, DrawsStrokesAndRightAlignment)
{
    gr_ctx c;
    c.xextent = 30 * 50 * 29.0 / 57;  // gap 50
    gdev_stroke_setup(&c, 0, 2, 2, 0);
    gdev_stroke_set_cell(50);
    struct rec {
        gr_ctx* c;
        std::vector<std::string> ops;
    } r{&c, {}};
    // Op 50 is read from x1, y1 and the others from x2, y2, at the time of the call, since the
    // context holds only the current stroke.
    auto fn = [](void* d, int op) {
        auto* q = static_cast<rec*>(d);
        if (op == 50) q->ops.push_back("M" + std::to_string(int(q->c->x1)) + "," + std::to_string(int(q->c->y1)));
        else q->ops.push_back("L" + std::to_string(int(q->c->x2)) + "," + std::to_string(int(q->c->y2)));
    };
    // Setup, cell size and extent must all be in place first, because the start at 925 depends on
    // the width, which depends on the gap.
    gdev_stroke_text(&c, 1000, 1000, 1, "A", &r, fn);
    // Right alignment shifts by the full width (25 + gap 50).
    EXPECT_EQ(r.ops, (std::vector<std::string>{"M925,1000", "L938,1039", "L950,1000", "M928,1009", "L947,1009"}));
}

}  // namespace
