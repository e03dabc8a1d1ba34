// Bitmap glyph tracing and the BDF front end: staircase outlines of small
// bitmaps and their vectorised form, the header and characters of tests/fixtures/fonts/fixed.bdf
// (written by hand), and fonts that must be refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "font/bdf_reader.h"
#include "font/t1_smooth.h"
#include "font/t1_trace.h"

namespace bdf_reader_test {

// Flattens a path to one string so a test can compare it whole. Each element gives its letter and
// its end point, held at index 2 of fx and fy; P carries no point. The cast to long drops
// fractions, and a C element shows only where it ends, not its control points.
std::string outline(const t1_glyph& g)
{
    std::string s;
    for (const t1_pathel* e = g.first; e; e = e->next) {
        if (!s.empty()) s += ' ';
        s += e->type;
        if (e->type != 'P') s += std::to_string((long)e->fx[2]) + "," + std::to_string((long)e->fy[2]);
    }
    return s;
}

// Signed areas of the contours (positive counter-clockwise).
std::vector<double> areas(const t1_glyph& g)
{
    // Shoelace sum, with one entry pushed at each P. The unit square M0,1 L1,1 L1,0 L0,0 L0,1 adds
    // -1, -1, 0 and 0, so its area is -2 / 2 = -1, negative because it runs clockwise.
    std::vector<double> out;
    double a = 0, x0 = 0, y0 = 0;
    for (const t1_pathel* e = g.first; e; e = e->next) {
        if (e->type == 'M') a = 0, x0 = e->fx[2], y0 = e->fy[2];
        else if (e->type == 'L') a += x0 * e->fy[2] - e->fx[2] * y0, x0 = e->fx[2], y0 = e->fy[2];
        else if (e->type == 'P') out.push_back(a / 2);
    }
    return out;
}

// Rows given top first, '#' ink.
std::string trace(const std::vector<std::string>& rows, int32_t s, int32_t xoff = 0, int32_t yoff = 0,
                  t1_glyph* keep = nullptr)
{
    // The width comes from the first row, so all rows must be equally long. With no rows at all,
    // rows[0] must not be touched, and both sizes become 0.
    int32_t h = (int32_t)rows.size(), w = h ? (int32_t)rows[0].size() : 0;
    std::vector<uint8_t> bm((size_t)w * (size_t)h);
    // The tracer takes the bottom row first while the tests write the top row first, so rows are
    // copied in reverse. {".#", "#."} becomes the bytes 1, 0, 0, 1.
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) bm[(size_t)r * (size_t)w + (size_t)c] = rows[(size_t)(h - 1 - r)][(size_t)c] == '#';
    t1_glyph local;
    // A caller that needs flags, areas or curves passes its own glyph; otherwise the path lives
    // only until the string is made.
    t1_glyph& g = keep ? *keep : local;
    // This word cannot be mistaken for a result, since an outline is either empty or starts with
    // M.
    if (t1_trace_bitmap(g, s, bm.data(), w, h, xoff, yoff) != 0) return "failed";
    return outline(g);
}

TEST(T1Trace, Staircases)
{
    // A pixel in column c and row r, counted from the bottom, covers (c + xoff) * s to (c + xoff +
    // 1) * s across and likewise upwards. With s = 10 and offsets 2, -1, the single pixel spans x
    // 20 to 30 and y -10 to 0. Blank and empty bitmaps give an empty path, not a failure.
    struct { std::vector<std::string> rows; int32_t s, xoff, yoff; const char* want; } cases[] = {
        {{"..", ".."}, 10, 0, 0, ""},
        {{}, 10, 0, 0, ""},
        {{"#"}, 62, 0, 0, "M0,62 L62,62 L62,0 L0,0 L0,62 P"},
        {{"#"}, 10, 2, -1, "M20,0 L30,0 L30,-10 L20,-10 L20,0 P"},
        {{"###"}, 1, 0, 0, "M0,1 L3,1 L3,0 L0,0 L0,1 P"},  // no points along a straight run
        // touching at a corner only: one contour through (1,1) twice
        {{".#", "#."}, 1, 0, 0, "M1,2 L2,2 L2,1 L1,1 L1,0 L0,0 L0,1 L1,1 L1,2 P"},
    };
    for (auto& c : cases) EXPECT_EQ(trace(c.rows, c.s, c.xoff, c.yoff), c.want) << c.want;

    // The 3 by 3 outer square has area 9 and the missing middle pixel 1. The opposite signs show
    // that the hole runs against the outer contour.
    t1_glyph ring;
    ASSERT_NE(trace({"###", "#.#", "###"}, 1, 0, 0, &ring), "failed");
    std::vector<double> a = areas(ring);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0], -9);  // outer, clockwise
    EXPECT_EQ(a[1], 1);   // hole, counter-clockwise
    EXPECT_TRUE(ring.flags & T1_GF_FLOAT);
}

// Points along an outline (curves sampled), one list per contour.
std::vector<std::vector<t1_trace_point>> polyline(const t1_glyph& g)
{
    // A C element yields 32 points: 31 samples strictly inside the curve here, then its end point
    // from the branch that all elements but P share. The path must open with M, because out.back()
    // needs a contour to exist.
    std::vector<std::vector<t1_trace_point>> out;
    double x = 0, y = 0;
    for (const t1_pathel* e = g.first; e; e = e->next) {
        if (e->type == 'M') out.emplace_back();
        if (e->type == 'C')
            for (int k = 1; k < 32; ++k) {
                // Cubic Bezier weights; x and y still hold the end of the previous element, which
                // is where this curve starts.
                double t = k / 32.0, u = 1 - t;
                out.back().push_back({u * u * u * x + 3 * u * u * t * e->fx[0] + 3 * u * t * t * e->fx[1] + t * t * t * e->fx[2],
                                      u * u * u * y + 3 * u * u * t * e->fy[0] + 3 * u * t * t * e->fy[1] + t * t * t * e->fy[2]});
            }
        if (e->type != 'P') {
            x = e->fx[2], y = e->fy[2];
            out.back().push_back({x, y});
        }
    }
    return out;
}

// The largest distance from a point of a to the outline b (both sampled).
double farthest(const std::vector<std::vector<t1_trace_point>>& a, const std::vector<std::vector<t1_trace_point>>& b)
{
    // The measure is one-sided: a detail that only b has goes unnoticed, so callers measure both
    // ways. If a has no contours the result is 0; if only b has none, the huge starting value
    // survives and breaks the caller's limit.
    double worst = 0;
    for (const auto& ca : a)
        for (const t1_trace_point& p : ca) {
            double best = 1e300;
            for (const auto& cb : b)
                for (size_t i = 0; i < cb.size(); ++i) {
                    const t1_trace_point& q = cb[i];
                    // The modulo joins the last point to the first, so the closing edge counts
                    // even when the path leaves it to P.
                    const t1_trace_point& r = cb[(i + 1) % cb.size()];
                    best = std::fmin(best, t1_dist_to_segment(q.x, q.y, r.x, r.y, p.x, p.y));
                }
            worst = std::fmax(worst, best);
        }
    // Distances are compared as squares throughout, and one root at the end brings the result back
    // to glyph units.
    return std::sqrt(worst);
}

int count(const t1_glyph& g, char type)
{
    int n = 0;
    for (const t1_pathel* e = g.first; e; e = e->next) n += e->type == type;
    return n;
}

// Vectorised tracing keeps within about a pixel of the staircase (both
// ways), keeps each contour's direction, turns round shapes into curves and
// slanted strokes into lines, and leaves square corners alone.
TEST(T1Trace, VectorisedStaircases)
{
    // Pixels within 8 of the centre (8, 8). Row 0 has ink only in column 8, since 64 + 0 just
    // meets the limit.
    std::vector<std::string> disc;
    for (int r = 0; r < 17; ++r) {
        std::string row;
        for (int c = 0; c < 17; ++c) row += (r - 8) * (r - 8) + (c - 8) * (c - 8) <= 64 ? '#' : '.';
        disc.push_back(row);
    }
    // Three pixels per row, moving one column left with each row down: columns 11 to 13 at the
    // top, 0 to 2 at the bottom.
    std::vector<std::string> stroke;
    for (int r = 0; r < 12; ++r) {
        std::string row(14, '.');
        row[(size_t)(11 - r)] = row[(size_t)(12 - r)] = row[(size_t)(13 - r) % 14] = '#';
        stroke.push_back(row);
    }
    std::vector<std::string> ring = {"######", "#....#", "#....#", "######"};
    // The ring's limit of 8 is two rectangles of four lines. Ring and block have no steps to
    // merge, so their staircases are already that short and a strict "fewer" could not hold.
    struct {
        const char* what;
        std::vector<std::string> rows;
        int min_curves, max_elements;
        bool fewer;  // than the staircase's lines
    } cases[] = {
        {"disc", disc, 4, 24, true},  // four quarter arcs
        {"stroke", stroke, 0, 12, true},
        {"ring", ring, 0, 8, false},
        {"block", {"###", "###"}, 0, 4, false},
    };
    for (auto& c : cases) {
        t1_glyph steps, vec;
        ASSERT_NE(trace(c.rows, 10, 1, -2, &steps), "failed") << c.what;
        // The switch is global and outlives the call. It goes off again before the next ASSERT,
        // which would leave the test at once and hand vectorised tracing to the tests that follow.
        t1_trace_vectorize(true);
        std::string v = trace(c.rows, 10, 1, -2, &vec);
        t1_trace_vectorize(false);
        ASSERT_NE(v, "failed") << c.what;
        EXPECT_TRUE(vec.flags & T1_GF_FLOAT) << c.what;
        EXPECT_EQ(t1_path_check(vec.first), 0) << c.what;
        EXPECT_GE(count(vec, 'C'), c.min_curves) << c.what << ": " << v;
        EXPECT_LE(count(vec, 'L') + count(vec, 'C'), c.max_elements) << c.what << ": " << v;
        if (c.fewer) EXPECT_LT(count(vec, 'L') + count(vec, 'C'), count(steps, 'L')) << c.what;
        std::vector<double> as = areas(steps), av = areas(vec);
        ASSERT_EQ(as.size(), av.size()) << c.what;
        // Only the signs are compared, since smoothing changes the areas themselves. The size
        // check above keeps both indexes valid.
        for (size_t k = 0; k < as.size(); ++k) EXPECT_EQ(as[k] > 0, av[k] > 0) << c.what << " contour " << k;
        auto ps = polyline(steps), pv = polyline(vec);
        EXPECT_LE(farthest(ps, pv), 15.0) << c.what << ": " << v;  // s = 10: a pixel and a half
        EXPECT_LE(farthest(pv, ps), 10.0) << c.what << ": " << v;
    }
    // A block keeps its four corners exactly (the contour starts in the
    // middle of its top edge).
    t1_trace_vectorize(true);
    EXPECT_EQ(trace({"###", "###"}, 10), "M15,20 L30,20 L30,0 L0,0 L0,20 P");
    t1_trace_vectorize(false);
    EXPECT_EQ(trace({"#"}, 62), "M0,62 L62,62 L62,0 L0,0 L0,62 P");  // off again: staircases
}

// Random bitmaps (noise, blobs, touching corners) vectorise without
// failing and stay near their staircases.
TEST(T1Trace, VectorisedRandomBitmaps)
{
    // A fixed seed gives the same 200 bitmaps on every run, so the n printed with a failure
    // identifies its bitmap.
    uint64_t seed = 99;
    auto next = [&seed]() {
        // Unsigned overflow wraps, which the generator relies on. The shift keeps the top 53 bits,
        // and dividing by 2^53 gives a value from 0 up to but not including 1.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return (double)(seed >> 11) / 9007199254740992.0;
    };
    for (int n = 0; n < 200; ++n) {
        // Sizes run from 1 to 14, because the product stays below 14 before it is truncated.
        int w = 1 + (int)(next() * 14), h = 1 + (int)(next() * 14);
        // Drawing the density per bitmap covers everything from nearly blank to nearly solid. A
        // blank one has no contours, so both distances are 0.
        double density = next();
        std::vector<std::string> rows((size_t)h, std::string((size_t)w, '.'));
        for (auto& r : rows)
            for (char& c : r) c = next() < density ? '#' : '.';
        t1_glyph steps, vec;
        ASSERT_NE(trace(rows, 10, 0, 0, &steps), "failed");
        t1_trace_vectorize(true);
        std::string v = trace(rows, 10, 0, 0, &vec);
        t1_trace_vectorize(false);
        ASSERT_NE(v, "failed") << n;
        ASSERT_EQ(t1_path_check(vec.first), 0) << n;
        EXPECT_EQ(areas(steps).size(), areas(vec).size()) << n;
        EXPECT_LE(farthest(polyline(steps), polyline(vec)), 15.0) << n << ": " << v;
        EXPECT_LE(farthest(polyline(vec), polyline(steps)), 15.0) << n << ": " << v;
    }
}

// A curve is trimmed back to a point between its ends, and only then.
TEST(T1Trace, CutCurve)
{
    // The control points are evenly spaced on a line, so x = 30t and the target (15, 3) is nearest
    // to t = 0.5. With end 3 the first half stays, with end 0 the second. A target beyond the end
    // returns 0 and an end other than 0 or 3 returns -1; both leave the points alone.
    struct {
        double target[2];
        int end, rc;
        double want[4][2];
    } cases[] = {
        {{15, 3}, 3, 1, {{0, 0}, {5, 0}, {10, 0}, {15, 0}}},
        {{15, 3}, 0, 1, {{15, 0}, {20, 0}, {25, 0}, {30, 0}}},
        {{40, 0}, 3, 0, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
        {{15, 0}, 1, -1, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
    };
    for (auto& c : cases) {
        // Set up afresh for each case, since the call changes the points in place.
        double p[4][2] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
        EXPECT_EQ(t1_cut_curve(p, c.target, c.end), c.rc) << c.end;
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 2; ++k) EXPECT_NEAR(p[i][k], c.want[i][k], 1e-3) << c.end << " point " << i;
    }
    // The end near the target on an axis takes the target's value there.
    double q[4][2] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // This is the curve's own midpoint: x = (3 * 10 + 10) / 8 = 5 and y = (3 * 10 + 3 * 10) / 8 =
    // 7.5.
    const double t[2] = {5, 7.5};
    EXPECT_EQ(t1_cut_curve(q, t, 3), 1);
    // One exact coordinate is enough; the next check makes sure the end has really moved up from y
    // = 0.
    EXPECT_TRUE(q[3][0] == 5 || q[3][1] == 7.5);
    EXPECT_GT(q[3][1], 7);
}

// Runs that do not follow each other along the contour are refused.
TEST(T1Trace, RunsMustFollowEachOther)
{
    std::vector<t1_trace_point> square = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // A run has to start at the point where the one before it ended. Here the first ends at 1 and
    // the second starts at 2, leaving a gap.
    std::vector<t1_trace_run> runs = {{0, 1, T1_RUN_STEPS, {}}, {2, 3, T1_RUN_STEPS, {}}};
    EXPECT_EQ(t1_trace_runs_fix(square, runs, 4), -1);
    std::vector<t1_trace_run> backwards = {{2, 1, T1_RUN_STEPS, {}}};
    EXPECT_EQ(t1_trace_runs_fix(square, backwards, 4), -1);
    std::vector<t1_trace_run> good = {{0, 1, T1_RUN_STEPS, {}}, {1, 2, T1_RUN_STEPS, {}}};
    EXPECT_EQ(t1_trace_runs_fix(square, good, 4), 0);
    EXPECT_EQ(good[0].kind, T1_RUN_STEPS);
}

std::string fixture_path(const char* name)
{
    // Cuts the path of this source at its last "/unit/", so tests/unit/font leads to
    // tests/fixtures/fonts. If the compiler was given a relative path, the result is relative too
    // and depends on the working directory.
    std::string here = __FILE__;
    return here.substr(0, here.rfind("/unit/")) + "/fixtures/fonts/" + name;
}

// Opens a font for one test and resets the reader on leaving. The reader's functions take no
// handle, so they answer for the font opened last. A string literal picks the fixture constructor,
// a std::string the one that parses the text itself.
struct font {
    std::vector<t1_glyph> glyphs;
    int open_rc;
    explicit font(const std::string& text) { open_rc = bdf_open_stream(fmemopen_copy(text)); init(); }
    explicit font(const char* fixture) { open_rc = bdf_open(fixture_path(fixture).c_str(), ""); init(); }
    ~font() { bdf_reset(); }
    void init()
    {
        // The vector is sized only after a successful open; after a refusal it stays empty and
        // must not be indexed.
        if (open_rc == 0) glyphs.resize((size_t)bdf_glyph_count());
    }
    std::string buf;
    FILE* fmemopen_copy(const std::string& t)
    {
        // fmemopen reads from the caller's memory and does not copy it, so the text is kept in the
        // object for as long as the reader may use the stream. The argument is often a temporary.
        buf = t;
        return fmemopen(buf.data(), buf.size(), "rb");
    }
};

TEST(BdfReader, HeaderOfFixed)
{
    font f("fixed.bdf");
    ASSERT_EQ(f.open_rc, 0);
    EXPECT_EQ(bdf_scale(), 62);
    EXPECT_EQ(bdf_glyph_count(), 5);
    t1_font_metrics fm;
    bdf_font_metrics(fm);
    // 16 pixels of 62 units each; the remaining metrics are pixel counts times the same 62.
    EXPECT_EQ(fm.units_per_em, 992);
    EXPECT_STREQ(fm.full_name, "FixedBoldItalic");
    EXPECT_STREQ(fm.ps_name, "FixedBoldItalic");
    EXPECT_STREQ(fm.notice, "Public \"domain\" [none]");
    EXPECT_STREQ(fm.version, "1.0");
    EXPECT_EQ(fm.fixed_pitch, 1);
    EXPECT_EQ(fm.ascender, 12 * 62);
    EXPECT_EQ(fm.descender, -4 * 62);  // the box's y offset when not given
    EXPECT_EQ(fm.underline_thickness, 62);
    EXPECT_EQ(fm.underline_position, (1 - 4 + 16 - 16) * 62);
    const int16_t box[4] = {0, -4 * 62, 8 * 62, 12 * 62};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(fm.bbox[k], box[k]) << k;
}

TEST(BdfReader, CharactersOfFixed)
{
    font f("fixed.bdf");
    ASSERT_EQ(f.open_rc, 0);
    // Loads the characters, which the checks on names, widths and boxes below depend on. The
    // font's own characters begin at index 2, after .notdef and .null.
    ASSERT_EQ(bdf_glyph_names(f.glyphs), 0);
    EXPECT_EQ(bdf_read_glyphs(f.glyphs), 0);  // read once only
    EXPECT_EQ(f.glyphs[0].name, ".notdef");
    EXPECT_EQ(f.glyphs[0].width, 496);
    EXPECT_EQ(f.glyphs[0].box[2], 396);
    EXPECT_EQ(f.glyphs[0].box[3], 595);
    EXPECT_EQ(f.glyphs[1].name, ".null");
    EXPECT_EQ(f.glyphs[2].name, "dot");
    EXPECT_EQ(f.glyphs[4].name, "unencoded");
    EXPECT_EQ(f.glyphs[2].width, 496);
    // One pixel is 62 units: the dot is a single pixel on the baseline, the bar 8 pixels wide with
    // one row above the baseline and one below.
    const int32_t dot_box[4] = {0, 0, 62, 62}, bar_box[4] = {0, -62, 496, 62};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f.glyphs[2].box[k], dot_box[k]);
        EXPECT_EQ(f.glyphs[3].box[k], bar_box[k]);
    }
    EXPECT_EQ(f.glyphs[2].outline_size, 1);
    EXPECT_EQ(f.glyphs[4].outline_size, 0);

    struct { int32_t n; const char* want; } paths[] = {
        {0, "M0,0 L0,595 L396,595 L396,0 L0,0 P"},
        {2, "M0,62 L62,62 L62,0 L0,0 L0,62 P"},
        // FF00 fills the 8 pixels from its first two digits
        {3, "M0,62 L496,62 L496,-62 L0,-62 L0,62 P"},
        {4, ""},
    };
    for (auto& p : paths) {
        ASSERT_EQ(bdf_glyph_path(p.n, f.glyphs), 0);
        EXPECT_EQ(outline(f.glyphs[(size_t)p.n]), p.want) << p.n;
    }

    t1_map map;
    int32_t enc[1024];
    // -1 marks a code without a glyph. The table is filled beforehand so that codes the font
    // lacks, such as 255, can be seen to stay untouched.
    for (int32_t& e : enc) e = -1;
    EXPECT_EQ(bdf_encoding(f.glyphs, enc, map), 0);
    EXPECT_EQ(enc[46], 2);
    EXPECT_EQ(enc[201], 3);  // ENCODING -1 201
    EXPECT_EQ(enc[255], -1);
}

// Everything up to and including CHARS. The extra lines go in before CHARS, so they are still read
// as header and can repeat or spoil a keyword.
std::string header(const std::string& extra, int chars, int size = 16)
{
    return "STARTFONT 2.1\nSIZE " + std::to_string(size) +
           " 75 75\nFONTBOUNDINGBOX 8 8 0 0\nFAMILY_NAME \"T\"\nWEIGHT_NAME \"Medium\"\nSLANT \"R\"\n" + extra +
           "CHARS " + std::to_string(chars) + "\n";
}
// The rows must bring their own line ends, as ENDCHAR follows directly. The code is text so that a
// malformed one can be passed. ENDFONT is left to the caller, which lets a test end the file
// early.
std::string glyph(const std::string& enc, const std::string& rows, int w = 8, int h = 1)
{
    return "STARTCHAR g\nENCODING " + enc + "\nDWIDTH 8 0\nBBX " + std::to_string(w) + " " + std::to_string(h) +
           " 0 0\nBITMAP\n" + rows + "ENDCHAR\n";
}

TEST(BdfReader, RefusedFonts)
{
    // at_open tells where the refusal must appear: header errors when the font is opened,
    // character errors only once the glyphs are read.
    struct { const char* what; std::string text; bool at_open; } cases[] = {
        {"no SIZE", "FONTBOUNDINGBOX 8 8 0 0\nFAMILY_NAME \"T\"\nWEIGHT_NAME \"M\"\nSLANT \"R\"\nCHARS 0\n", true},
        {"repeated keyword", header("SLANT \"I\"\n", 0), true},
        {"unparsed value", header("FONT_ASCENT x\n", 0), true},
        {"size 0", header("", 0, 0), true},
        {"end in the header", "SIZE 16\n", true},
        {"line too long", header("COMMENT " + std::string(10240, 'x') + "\n", 0), true},
        {"one digit for 8 pixels", header("", 1) + glyph("65", "F\n") + "ENDFONT\n", false},
        {"not a digit", header("", 1) + glyph("65", "FG\n") + "ENDFONT\n", false},
        {"too many rows", header("", 1) + glyph("65", "FF\nFF\n") + "ENDFONT\n", false},
        {"too few characters", header("", 2) + glyph("65", "FF\n") + "ENDFONT\n", false},
        {"too many characters", header("", 1) + glyph("65", "FF\n") + glyph("66", "FF\n") + "ENDFONT\n", false},
        {"bad ENCODING", header("", 1) + glyph("x", "FF\n") + "ENDFONT\n", false},
        {"end inside the characters", header("", 1) + glyph("65", "FF\n"), false},
        {"negative BBX", header("", 1) + glyph("65", "FF\n", -1, 1) + "ENDFONT\n", false},
        {"BBX offset past any font", header("", 1) + "STARTCHAR g\nENCODING 65\nBBX 8 1 2000000000 0\nBITMAP\nFF\nENDCHAR\nENDFONT\n", false},
        {"DWIDTH past any font", header("", 1) + "STARTCHAR g\nENCODING 65\nDWIDTH 2000000000 0\nENDCHAR\nENDFONT\n", false},
    };
    for (auto& c : cases) {
        // Built inside the loop so that its destructor resets the reader before the next font is
        // opened.
        font f(c.text);
        if (c.at_open) {
            EXPECT_EQ(f.open_rc, -1) << c.what;
            continue;
        }
        ASSERT_EQ(f.open_rc, 0) << c.what;
        EXPECT_EQ(bdf_glyph_names(f.glyphs), -1) << c.what;
        // The failure has to last: asking for a path after the failed read must fail as well.
        EXPECT_EQ(bdf_glyph_path(2, f.glyphs), -1) << c.what;
    }
}

TEST(BdfReader, ScaleAndWideCodes)
{
    // At size 400 one pixel is one unit, so the em is 400, where size 16 gave 992.
    font f(header("", 1, 400) + glyph("300", "FF\n") + "ENDFONT\n");
    ASSERT_EQ(f.open_rc, 0);
    EXPECT_EQ(bdf_scale(), 1);
    t1_font_metrics fm;
    bdf_font_metrics(fm);
    EXPECT_EQ(fm.units_per_em, 400);
    EXPECT_STREQ(fm.full_name, "T");  // Medium and an upright slant add nothing
    ASSERT_EQ(bdf_glyph_names(f.glyphs), 0);
    t1_map map;
    int32_t enc[1024];
    for (int32_t& e : enc) e = -1;
    EXPECT_EQ(bdf_encoding(f.glyphs, enc, map), 2);
    // The 2 here is a glyph index, the font's first own character; code 300 shows that the table
    // reaches past one byte.
    EXPECT_EQ(enc[300], 2);

    // A Unicode font looks its codes up in the map.
    font u(header("CHARSET_REGISTRY \"iso10646\"\nCHARSET_ENCODING \"1\"\n", 1) + glyph("353", "FF\n") +
           "ENDFONT\n");
    ASSERT_EQ(u.open_rc, 0);
    ASSERT_EQ(bdf_glyph_names(u.glyphs), 0);
    // Slot 0x9A now stands for code 353, so the glyph encoded 353 must turn up at 0x9A. The map is
    // changed before the two calls that use it.
    map.uni[0x9A] = 353;
    t1_unicode_bitmap(map);
    // Clears what the first font left behind, such as enc[300], before the table is used again.
    for (int32_t& e : enc) e = -1;
    EXPECT_EQ(bdf_encoding(u.glyphs, enc, map), 1);
    EXPECT_EQ(enc[0x9A], 2);
}

}  // namespace bdf_reader_test
