// Graphs drawn through the Cairo view into PNG images and PDF documents and
// read back: pie slices on the side of the circle their angles name, the
// documents' shades of the fill kinds, a title on the page's bottom row
// whose descenders stay on the page, markers stamped from one drawn copy
// that give the very pixels of each marker drawn in full, and a document's
// markers drawn once and placed.
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graph/gr7/gr7_layer.h"
#include "graph/gr7/gr7_layout.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_prim.h"
#include "graph/record/rec_record.h"
#include "graph/gr_settings.h"
#include "graph/devices/gdev_cairo.h"
#include "graph/devices/gdev_stamp.h"

// Cairo's text goes through fontconfig, whose process-wide cache lives
// until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig"; }

namespace {

// What write puts into a scratch file for the graph c, read back whole.
template <class F>
std::string gwc_written(ginfodf* c, F write)
{
    const std::string path = ::testing::TempDir() + "/gw_cairo_" + std::to_string(getpid());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(gr_rec_rewind(&c->stream), 0);
    EXPECT_EQ(write(fd), 0);
    close(fd);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    unlink(path.c_str());
    return ss.str();
}

// A PNG read back into an image surface.
struct gwc_png {
    cairo_surface_t* s = nullptr;
    explicit gwc_png(const std::string& bytes)
    {
        struct src {
            const std::string* b;
            size_t at = 0;
        } in{&bytes};
        s = cairo_image_surface_create_from_png_stream(
            [](void* u, unsigned char* data, unsigned int n) {
                src* r = static_cast<src*>(u);
                if (r->at + n > r->b->size()) return CAIRO_STATUS_READ_ERROR;
                memcpy(data, r->b->data() + r->at, n);
                r->at += n;
                return CAIRO_STATUS_SUCCESS;
            },
            &in);
        EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    }
    ~gwc_png() { cairo_surface_destroy(s); }
    int w() const { return cairo_image_surface_get_width(s); }
    int h() const { return cairo_image_surface_get_height(s); }
    // 0xRRGGBB
    uint32_t at(int x, int y) const
    {
        const unsigned char* d = cairo_image_surface_get_data(s);
        return *reinterpret_cast<const uint32_t*>(d + static_cast<size_t>(y) * cairo_image_surface_get_stride(s) +
                                                  4 * static_cast<size_t>(x)) &
               0xffffff;
    }
};

// The deflated streams of a PDF, inflated and joined.
std::string gwc_pdf_content(const std::string& pdf)
{
    std::string out;
    for (size_t at = pdf.find("stream\n"); at != std::string::npos; at = pdf.find("stream\n", at + 1)) {
        if (at >= 3 && pdf.compare(at - 3, 3, "end") == 0) continue;
        const size_t from = at + 7, to = pdf.find("endstream", from);
        if (to == std::string::npos) break;
        std::vector<unsigned char> buf(1 << 20);
        uLongf n = buf.size();
        if (uncompress(buf.data(), &n, reinterpret_cast<const Bytef*>(pdf.data() + from), to - from) == Z_OK)
            out.append(reinterpret_cast<const char*>(buf.data()), n);
    }
    return out;
}

std::vector<std::string> gwc_words(const std::string& content)
{
    std::istringstream in(content);
    std::vector<std::string> w;
    for (std::string t; in >> t;) w.push_back(t);
    return w;
}

// The fill colours the content sets ("r g b rg"), as 8-bit triples.
std::set<std::vector<int>> gwc_fill_colours(const std::string& content)
{
    std::set<std::vector<int>> out;
    const std::vector<std::string> w = gwc_words(content);
    for (size_t i = 3; i < w.size(); ++i)
        if (w[i] == "rg") {
            std::vector<int> c;
            for (size_t k = i - 3; k < i; ++k) c.push_back(static_cast<int>(std::lround(atof(w[k].c_str()) * 255)));
            out.insert(c);
        }
    return out;
}

// The points of the first path with a curve: its move, then every point
// of its lines and curves up to its close.
std::vector<std::pair<double, double>> gwc_curved_path(const std::string& content)
{
    const std::vector<std::string> w = gwc_words(content);
    std::vector<double> nums;
    std::vector<std::pair<double, double>> path;
    bool curved = false;
    for (const std::string& t : w) {
        char* end;
        const double v = strtod(t.c_str(), &end);
        if (*end == 0 && end != t.c_str()) {
            nums.push_back(v);
            continue;
        }
        if (t == "m") path.clear(), curved = false;
        if (t == "m" || t == "l" || t == "c")
            for (size_t k = 0; k + 1 < nums.size(); k += 2) path.push_back({nums[k], nums[k + 1]});
        if (t == "c") curved = true;
        if (t == "h" && curved) return path;
        nums.clear();
    }
    return {};
}

class CairoExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        gr_settings_defaults();
        gr_init();
    }
};

TEST_F(CairoExport, PieSlicesLieOnTheSideTheirAnglesName)
{
    ASSERT_EQ(gr_open_graph(255, 255, 255, 0, 1, 6, 4, ""), 0);
    ginfodf* c = gr_cur_ctx;
    gr_set_linergb(c, 0, 0, 0);
    gr_penchange(c);
    gr_set_shadergb(c, 255, 0, 0);
    gr_set_shadepattern(c, 9);
    gr_shadechange(c);
    // Angles count counter-clockwise from the right; old-style pies pass
    // angles past a full turn.
    const struct {
        double x, a1, a2;
        int dx, dy;  // towards the slice, in pixels; the opposite side stays white
    } rows[] = {
        {6000, 0, 90, 10, -10},     // upper right
        {14000, 180, 270, -10, 10}, // lower left
        {22000, 270, 390, 10, 10},  // from the bottom to above the right
        {28000, 360, 450, 10, -10}, // upper right again
    };
    for (const auto& r : rows) gc_pieslice(r.x, 8000, 1500, r.a1, r.a2);
    gr_close_current();

    const int W = 641, H = 428;
    gwc_png png(gwc_written(c, [&](int fd) { return gw_export_image(c, fd, W, H); }));
    ASSERT_EQ(png.w(), W);
    const double cy = H - (8000.0 * (H - 1) / c->regs.ymetric + 0.5);
    for (const auto& r : rows) {
        const double cx = r.x * (W - 1) / c->regs.xmetric + 0.5;
        EXPECT_EQ(png.at(static_cast<int>(cx + r.dx), static_cast<int>(cy + r.dy)), 0xff0000u) << r.a1 << "-" << r.a2;
        EXPECT_EQ(png.at(static_cast<int>(cx - r.dx), static_cast<int>(cy - r.dy)), 0xffffffu) << r.a1 << "-" << r.a2;
    }

    // The PDF page draws the first slice's outline from its centre up and
    // to the right (the page's content runs with y growing downwards).
    const std::string content = gwc_pdf_content(gwc_written(c, [&](int fd) { return gw_write_pdf(c, fd); }));
    const std::vector<std::pair<double, double>> path = gwc_curved_path(content);
    ASSERT_GE(path.size(), 3u) << content;
    const double px = path[0].first, py = path[0].second;
    double right = 0, up = 0;
    for (const auto& p : path) {
        EXPECT_GE(p.first, px - 0.01);
        EXPECT_LE(p.second, py + 0.01);
        right = std::max(right, p.first - px);
        up = std::max(up, py - p.second);
    }
    EXPECT_GT(right, 10);
    EXPECT_GT(up, 10);
}

TEST_F(CairoExport, FillKindsTakeTheDocumentsShadesUnderOneColouredPens)
{
    // The pens of the page: the monochrome scheme, every pen black.
    ASSERT_EQ(gr_open_graph(255, 255, 255, 1, 1, 6, 4, ""), 0);
    ginfodf* c = gr_cur_ctx;
    const struct {
        uint8_t kind;
        int grey;  // 255 (1 - 0.1 (kind + 1)), rounded
    } rows[] = {{2, 179}, {0, 230}, {3, 153}, {9, 0}};
    double x = 1000;
    for (const auto& r : rows) {
        gr_set_pen(c, 2);
        gr_penchange(c);
        gr_set_shadepattern(c, r.kind);
        gr_shadechange(c);
        gc_area(x, 2000, x + 6000, 12000);
        x += 7000;
    }
    gr_close_current();
    gr_dev_setup(c, GR_TARGET_EXPORT);
    ASSERT_EQ(c->out.pens[2].r + c->out.pens[2].g + c->out.pens[2].b, 0u);

    const std::set<std::vector<int>> fills =
        gwc_fill_colours(gwc_pdf_content(gwc_written(c, [&](int fd) { return gw_write_pdf(c, fd); })));
    for (const auto& r : rows)
        EXPECT_TRUE(fills.count({r.grey, r.grey, r.grey})) << "kind " << int(r.kind) << ": no fill of grey " << r.grey;

    const int W = 641, H = 428;
    gwc_png png(gwc_written(c, [&](int fd) { return gw_export_image(c, fd, W, H); }));
    x = 1000;
    for (const auto& r : rows) {
        const int px = static_cast<int>((x + 3000) * (W - 1) / c->regs.xmetric);
        const int py = static_cast<int>(H - 7000.0 * (H - 1) / c->regs.ymetric);
        const uint32_t g = static_cast<uint32_t>(r.grey);
        EXPECT_EQ(png.at(px, py), g << 16 | g << 8 | g) << "kind " << int(r.kind);
        x += 7000;
    }
}

TEST_F(CairoExport, ABottomTitleKeepsItsDescendersOnThePage)
{
    ASSERT_EQ(gr7_begin_plot(nullptr, 6, 4), 0);
    ginfodf* c = gr_cur_ctx;
    gr7_box plot;
    gr7_box_init(&plot, nullptr, 23063, 32000);
    gr7_frame f;
    gr7_frame_clear(&f, plot);
    f.used[2][0] = 1;
    gr7_frame_layout(&f);
    ASSERT_EQ(f.slot[2][0].v[2], 23063);
    gr7_box_put_text(f.slot[2][0], "gjpqy", 0);
    gr7_end_plot(0, 0);

    gwc_png png(gwc_written(c, [&](int fd) { return gw_export_image(c, fd, 1800, 1200); }));
    const uint32_t bg = png.at(0, 0);
    auto ink = [&](int y) {
        int n = 0;
        for (int x = 0; x < png.w(); ++x) n += png.at(x, y) != bg;
        return n;
    };
    EXPECT_EQ(ink(png.h() - 1), 0);
    int drawn = 0;
    for (int y = png.h() - 60; y < png.h(); ++y) drawn += ink(y);
    EXPECT_GT(drawn, 0);
}

// ---- Stamped markers ----------------------------------------------------------------

// Where two images first differ ("" when nowhere), with the count.
std::string gwc_first_difference(const gwc_png& a, const gwc_png& b)
{
    if (a.w() != b.w() || a.h() != b.h()) return "sizes differ";
    int n = 0;
    std::string first;
    for (int y = 0; y < a.h(); ++y)
        for (int x = 0; x < a.w(); ++x)
            if (a.at(x, y) != b.at(x, y)) {
                if (n++ == 0) {
                    char buf[96];
                    snprintf(buf, sizeof buf, "at (%d, %d) %06x stamped, %06x drawn", x, y, a.at(x, y), b.at(x, y));
                    first = buf;
                }
            }
    return n ? first + " (" + std::to_string(n) + " pixels)" : "";
}

// The graph c exported at W by H with its markers stamped and with each
// drawn in full: the pixels must be the same. The counts of the stamped
// export are returned.
gw_stamp_counts gwc_expect_stamps_exact(ginfodf* c, int W, int H)
{
    gw_stamp_counts n;
    gw_image_marks stamped, drawn;
    stamped.counts = &n;
    drawn.stamp = false;
    gwc_png a(gwc_written(c, [&](int fd) { return gw_export_image(c, fd, W, H, GW_IMAGE_PNG, stamped); }));
    gwc_png b(gwc_written(c, [&](int fd) { return gw_export_image(c, fd, W, H, GW_IMAGE_PNG, drawn); }));
    EXPECT_EQ(gwc_first_difference(a, b), "");
    return n;
}

// How the markers of a graph are drawn.
struct gwc_look {
    const char* name;
    int bg[3];
    int pen[3];
    double width;  // graph units: 32 are a pixel at 1001 pixels across
    uint8_t fill_kind;
    int fill[3];
    bool antialias;
};

void gwc_set_look(ginfodf* c, const gwc_look& L)
{
    gr_set_linergb(c, L.pen[0], L.pen[1], L.pen[2]);
    gr_set_linewidth(c, L.width);
    gr_penchange(c);
    gr_set_shadergb(c, L.fill[0], L.fill[1], L.fill[2]);
    gr_set_shadelevel(c, 100);
    gr_set_shadepattern(c, L.fill_kind);
    gr_shadechange(c);
    if (!L.antialias) gr_set_antialias(c, 0);
}

// A marker three times at (x, y) (drawn in full, stamp made, stamped) and
// twice at four points around it, overlapping it at other subpixel
// positions.
void gwc_cluster(ginfodf* c, int32_t x, int32_t y, int32_t size)
{
    static const int32_t near[5][2] = {{0, 0}, {7, 3}, {-11, 5}, {19, -13}, {3, 29}};
    for (int k = 0; k < 5; ++k)
        for (int t = 0; t < (k == 0 ? 3 : 2); ++t) gr_sizedpoint(c, x + near[k][0], y + near[k][1], size);
}

TEST_F(CairoExport, StampedMarkersAreThePixelsOfMarkersDrawnInFull)
{
    // Every symbol at four sizes (the smallest below a pixel, drawn as a
    // dot) in each look: hollow and filled, thin pens (below a pixel: one
    // pixel wide), thick pens and none, the highlight colours, over a dark
    // page, without antialiasing.
    const gwc_look looks[] = {
        {"hollow", {255, 255, 255}, {200, 30, 90}, 40, 99, {0, 0, 0}, true},
        {"filled", {255, 255, 255}, {200, 30, 90}, 40, 0, {20, 160, 120}, true},
        {"yellow, thin pen", {0, 0, 0}, {255, 255, 0}, 10, 0, {255, 255, 0}, true},
        {"no pen, highlight fill", {255, 255, 255}, {79, 128, 255}, 0, 0, {0, 255, 0}, true},
        {"thick white pen on black", {0, 0, 0}, {255, 255, 255}, 130, 0, {79, 128, 255}, true},
        {"no antialiasing", {240, 240, 240}, {10, 10, 10}, 60, 99, {0, 0, 0}, false},
        // Blended over itself at some coverages this blue turns a shade
        // darker: a stamp may not skip the pixels that already hold it.
        {"filled in the page's colour, no pen", {79, 128, 255}, {0, 0, 0}, 0, 0, {79, 128, 255}, true},
    };
    const int32_t sizes[] = {30, 90, 200, 400};
    for (const gwc_look& L : looks) {
        SCOPED_TRACE(L.name);
        gr_init();
        ASSERT_EQ(gr_open_graph(L.bg[0], L.bg[1], L.bg[2], 0, 1, 6, 4, ""), 0);
        ginfodf* c = gr_cur_ctx;
        // A box of another colour under the left columns.
        gr_set_linergb(c, 90, 60, 30);
        gr_penchange(c);
        gr_set_shadergb(c, 90, 60, 30);
        gr_set_shadelevel(c, 100);
        gr_set_shadepattern(c, 0);
        gr_shadechange(c);
        gr_rectangle(c, 0, 0, 9000, 21333);
        gwc_set_look(c, L);
        for (int sym = 0; sym <= 18; ++sym) {
            gr_set_symbol(c, static_cast<uint8_t>(sym));
            for (int k = 0; k < 4; ++k) gwc_cluster(c, 800 + sym * 1650, 2500 + k * 5000, sizes[k]);
        }
        gr_close_current();
        const gw_stamp_counts n = gwc_expect_stamps_exact(c, 1001, 668);
        EXPECT_GT(n.made, 19 * 4);
        EXPECT_GT(n.stamped, n.drawn);
    }
}

TEST_F(CairoExport, StampedMarkersAreExactAtAndBeyondTheImagesEdges)
{
    // Partly outside the image on every side and in the corners: at the
    // right and bottom edges stamps are cut at the edge; at the top and
    // left ones the markers are drawn in full.
    ASSERT_EQ(gr_open_graph(255, 255, 255, 0, 1, 6, 4, ""), 0);
    ginfodf* c = gr_cur_ctx;
    gwc_set_look(c, {"", {}, {0, 0, 160}, 50, 0, {250, 200, 0}, true});
    const int32_t xs[] = {0, 40, 16000, 31990, 32000}, ys[] = {0, 25, 10000, 21320, 21333};
    for (int sym : {0, 1, 2, 3, 7, 9, 10}) {
        gr_set_symbol(c, static_cast<uint8_t>(sym));
        for (int32_t x : xs)
            for (int32_t y : ys) gwc_cluster(c, x, y, 400);
    }
    // Towards the right and bottom edges a pixel at a time: the last
    // stamps end on the edge.
    gr_set_symbol(c, 1);
    for (int32_t x = 30800; x <= 32000; x += 32) gwc_cluster(c, x, 6000, 400);
    gr_set_symbol(c, 9);
    for (int32_t y = 20300; y <= 21333; y += 32) gwc_cluster(c, 12000, y, 400);
    gr_close_current();
    const gw_stamp_counts n = gwc_expect_stamps_exact(c, 1001, 668);
    EXPECT_GT(n.stamped, 0);
}

TEST_F(CairoExport, MarkersAroundTheStampsSizeLimitStayExact)
{
    // Circles and squares whose stamps grow from below the largest side a
    // stamp may have to above it, and a pen too wide for any stamp: the
    // smaller are stamped, the larger drawn in full, all alike.
    ASSERT_EQ(gr_open_graph(255, 255, 255, 0, 1, 6, 4, ""), 0);
    ginfodf* c = gr_cur_ctx;
    gwc_set_look(c, {"", {}, {30, 30, 30}, 40, 0, {120, 180, 240}, true});
    int shapes = 0;
    for (int sym : {1, 2}) {
        gr_set_symbol(c, static_cast<uint8_t>(sym));
        for (int32_t size = 800; size <= 1300; size += 25, ++shapes)
            for (int t = 0; t < 3; ++t) gr_sizedpoint(c, 4000 + (size - 800) * 50, 4000 + sym * 8000, size);
    }
    gr_set_linewidth(c, 1300);
    gr_penchange(c);
    for (int t = 0; t < 3; ++t) gr_sizedpoint(c, 16000, 18000, 300);
    gr_close_current();
    const gw_stamp_counts n = gwc_expect_stamps_exact(c, 1001, 668);
    EXPECT_GT(n.stamped, 0);
    EXPECT_GT(n.drawn, shapes + 1);
}

TEST_F(CairoExport, StampsStayExactWhenTheirCacheStartsAfresh)
{
    // More dots at distinct subpixel positions than the cache keeps
    // shapes, each twice (drawn in full, then stamped): each still gets
    // its stamp, once.
    ASSERT_EQ(gr_open_graph(255, 255, 255, 0, 1, 6, 4, ""), 0);
    ginfodf* c = gr_cur_ctx;
    gwc_set_look(c, {"", {}, {200, 30, 90}, 40, 99, {0, 0, 0}, true});
    gr_set_symbol(c, 0);
    const int nx = 32, ny = GW_STAMP_MAX_SHAPES / nx + 50;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            for (int t = 0; t < 2; ++t) gr_sizedpoint(c, 1000 + 33 * i, 1000 + 17 * j, 100);
    gr_close_current();
    const gw_stamp_counts n = gwc_expect_stamps_exact(c, 1001, 668);
    EXPECT_EQ(n.made, nx * ny);
}

// Where the content places the glyphs of its text runs (Tm, Td, Tj and
// TJ of one-byte codes whose advance is nil, as the marker faces' glyphs
// are), in page units with the text matrix's scale.
std::vector<std::pair<double, double>> gwc_glyph_places(const std::string& content)
{
    std::vector<std::pair<double, double>> out, pending;
    std::vector<double> nums;
    double a = 1, d = 1, lx = 0, ly = 0, x = 0;
    bool in_array = false;
    static const std::regex token(R"((-?[0-9]*\.?[0-9]+)|<([0-9a-fA-F]*)>|(\[)|(\])|([A-Za-z]+))");
    for (std::sregex_iterator it(content.begin(), content.end(), token), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            const double v = atof(m[1].str().c_str());
            if (in_array) x -= v / 1000 * a;
            else nums.push_back(v);
        } else if (m[2].matched) {
            for (size_t k = 0; k < m[2].length() / 2; ++k) pending.push_back({in_array ? x : lx, ly});
        } else if (m[3].matched) {
            in_array = true;
            x = lx;
        } else if (m[4].matched) {
            in_array = false;
        } else {
            const std::string op = m[5].str();
            if (op == "Tm" && nums.size() >= 6) {
                a = nums[nums.size() - 6], d = nums[nums.size() - 3];
                lx = nums[nums.size() - 2], ly = nums[nums.size() - 1];
            } else if (op == "Td" && nums.size() >= 2) {
                lx += a * nums[nums.size() - 2], ly += d * nums[nums.size() - 1];
            } else if (op == "Tj" || op == "TJ") {
                out.insert(out.end(), pending.begin(), pending.end());
            }
            pending.clear();
            nums.clear();
        }
    }
    return out;
}

TEST_F(CairoExport, DocumentsDrawAMarkerOnceAndPlaceIt)
{
    // Circles along a line, hollow and solid: one ring or disc is drawn (a
    // ring is the page's only stroke) and placed at each point, in order
    // along the line, as vectors and with no text of their own.
    struct {
        int symbol;
        int strokes;
    } const cases[] = {{1, 1}, {0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.symbol);
        ASSERT_EQ(gr_open_graph(255, 255, 255, 0, 1, 6, 4, ""), 0);
        ginfodf* c = gr_cur_ctx;
        gwc_set_look(c, {"", {}, {0, 0, 0}, 40, 99, {0, 0, 0}, true});
        gr_set_symbol(c, k.symbol);
        for (int i = 0; i < 40; ++i) gr_sizedpoint(c, 1000 + 700 * i, 2000 + 150 * i, 200);
        gr_close_current();
        const std::string pdf = gwc_written(c, [&](int fd) { return gw_write_pdf(c, fd); });
        EXPECT_EQ(pdf.find("/Image"), std::string::npos);
        const std::string content = gwc_pdf_content(pdf);
        int curves = 0, strokes = 0;
        for (const std::string& w : gwc_words(content)) curves += w == "c", strokes += w == "S";
        EXPECT_GE(curves, 2);
        EXPECT_EQ(strokes, k.strokes);
        EXPECT_NE(content.find("/ActualText <feff>"), std::string::npos);
        const std::vector<std::pair<double, double>> at = gwc_glyph_places(content);
        EXPECT_EQ(at.size(), 40u);
        if (at.size() != 40) continue;
        // The drawing lies on whole device units: each glyph is on the line
        // through the first and the last to within one.
        const double dx = (at.back().first - at.front().first) / 39, dy = (at.back().second - at.front().second) / 39;
        EXPECT_GT(dx, 5);
        EXPECT_LT(dy, -0.5);
        for (size_t i = 1; i < at.size(); ++i) {
            EXPECT_NEAR(at[i].first, at[0].first + static_cast<double>(i) * dx, 1.0) << i;
            EXPECT_NEAR(at[i].second, at[0].second + static_cast<double>(i) * dy, 1.0) << i;
        }
    }
}

TEST_F(CairoExport, DocumentsOfManyMarkerSizesKeepEveryMarker)
{
    // Hollow circles of 200 sizes: a page keeps a bounded number of ring
    // glyphs and draws the rest in full, every circle there once.
    ASSERT_EQ(gr_open_graph(255, 255, 255, 0, 1, 6, 4, ""), 0);
    ginfodf* c = gr_cur_ctx;
    gwc_set_look(c, {"", {}, {0, 0, 0}, 40, 99, {0, 0, 0}, true});
    gr_set_symbol(c, 1);
    for (int i = 0; i < 200; ++i) gr_sizedpoint(c, 1000 + 140 * i, 8000, 100 + 20 * i);
    gr_close_current();
    const std::string pdf = gwc_written(c, [&](int fd) { return gw_write_pdf(c, fd); });
    size_t faces = 0;
    for (size_t at = pdf.find("/Type3"); at != std::string::npos; at = pdf.find("/Type3", at + 1)) ++faces;
    EXPECT_GE(faces, 1u);
    EXPECT_LE(faces, 64u);
    const std::string content = gwc_pdf_content(pdf);
    int strokes = 0;
    for (const std::string& w : gwc_words(content)) strokes += w == "S";
    // Each glyph's own stroke, and one for each circle drawn in full.
    EXPECT_EQ(gwc_glyph_places(content).size() + static_cast<size_t>(strokes) - faces, 200u);
}

}  // namespace
