// Graphs drawn through the Cairo view into PNG images and PDF documents and
// read back: pie slices on the side of the circle their angles name, the
// documents' shades of the fill kinds, and a title on the page's bottom row
// whose descenders stay on the page.
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graph/gr7_layer.h"
#include "graph/gr7_layout.h"
#include "graph/gr_layer.h"
#include "graph/gr_prim.h"
#include "graph/gr_record.h"
#include "graph/gr_settings.h"
#include "graph/gw_cairo.h"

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
    c->exporting = 1;
    gr_dev_setup(c);
    c->exporting = 0;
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

}  // namespace
