// A graph's PDF page and the files a graph window saves, read back: the
// page's size in points from the graph's inches and the export
// percentages, the first pass's area for a view outside a window, a read
// error that writes nothing, the as-is file that replays and keeps the old
// file when its write fails, bitmaps of the size asked for, and the format
// and command a Save As picks from the name and the chosen entry.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "graph/devices/gdev_cairo.h"
#include "graph/devices/gdev_pdf.h"
#include "graph/devices/gdev_saveas.h"
#include "graph/devices/gdev_view.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_settings.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_record.h"
#include "support/output_capture.h"

// fontconfig's cache is suppressed for the leak check beside the Cairo tests.

namespace {

std::string gwp_read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void gwp_write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The page's width and height from the PDF's MediaBox.
std::pair<double, double> gwp_media(const std::string& pdf)
{
    const size_t at = pdf.find("/MediaBox");
    if (at == std::string::npos) return {-1, -1};
    double x0, y0, x1, y1;
    if (sscanf(pdf.c_str() + at, "/MediaBox [ %lf %lf %lf %lf", &x0, &y0, &x1, &y1) != 4) return {-2, -2};
    return {x1 - x0, y1 - y0};
}

// The page's content stream, inflated.
std::string gwp_content(const std::string& pdf)
{
    const size_t at = pdf.find("stream\n");
    if (at == std::string::npos) return {};
    const size_t from = at + 7, to = pdf.find("endstream", from);
    std::string buf(1 << 20, 0);
    uLongf n = buf.size();
    if (to == std::string::npos ||
        uncompress(reinterpret_cast<Bytef*>(buf.data()), &n, reinterpret_cast<const Bytef*>(pdf.data() + from), to - from) != Z_OK)
        return {};
    buf.resize(n);
    return buf;
}

int gwp_pages(const std::string& pdf)
{
    int n = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++n;
    return n;
}

gw_recording_view* gwp_view = nullptr;
gw_view* gwp_view_of(ginfodf*) { return gwp_view; }

class GraphPdf : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        gr_settings_defaults();
        gr_init();
        dir = ::testing::TempDir();
        if (!dir.empty() && dir.back() == '/') dir.pop_back();
    }
    void TearDown() override
    {
        gw_window.view_of = nullptr;
        gwp_view = nullptr;
    }
    // A bar-like graph of w by h inches: a frame, two bars and a title.
    ginfodf* graph(double w, double h)
    {
        EXPECT_EQ(gr_open_graph(255, 255, 255, 0, 1, w, h, ""), 0);
        ginfodf* c = gr_cur_ctx;
        gr_set_linergb(c, 0, 0, 0);
        gr_penchange(c);
        gc_line(1000, 1000, 31000, 1000);
        gr_set_shadergb(c, 0, 0, 200);
        gr_set_shadepattern(c, 9);
        gr_shadechange(c);
        gc_area(4000, 1000, 12000, 15000);
        gc_area(16000, 1000, 24000, 9000);
        gr_close_current();
        return c;
    }
};

TEST_F(GraphPdf, ThePageIsTheGraphsInchesScaledByTheExportPercentages)
{
    ginfodf* c = graph(5.5, 4);
    const struct {
        uint8_t copy, exporting;
        int32_t mag, xmag, ymag;
        double w, h;
    } rows[] = {
        {0, 0, 200, 100, 50, 396, 288},  // the percentages count only for a copy or an export
        {0, 1, 200, 100, 50, 792, 288},
        {1, 0, 100, 150, 100, 594, 288},
        {0, 1, 100, 100, 100, 396, 288},
    };
    for (const auto& r : rows) {
        gw_export_state dev;
        dev.target = r.exporting ? GR_TARGET_EXPORT : r.copy ? GR_TARGET_BITMAP : GR_TARGET_SCREEN;
        dev.out = c->out;
        dev.out.mag = r.mag;
        dev.out.xmag = r.xmag;
        dev.out.ymag = r.ymag;
        std::string pdf;
        uint8_t err = 9;
        ASSERT_TRUE(gw_graph_pdf(c, &c->stream, &dev, &pdf, &err));
        EXPECT_EQ(err, 0);
        EXPECT_EQ(gwp_pages(pdf), 1);
        const auto m = gwp_media(pdf);
        EXPECT_DOUBLE_EQ(m.first, r.w) << int(r.copy) << int(r.exporting) << " " << r.mag;
        EXPECT_DOUBLE_EQ(m.second, r.h) << int(r.copy) << int(r.exporting) << " " << r.mag;
        // The second pass drew the bars, scaled onto the page.
        const std::string content = gwp_content(pdf);
        EXPECT_NE(content.find("0 0 0.784314 rg"), std::string::npos) << content.substr(0, 400);
        EXPECT_NE(content.find(" cm"), std::string::npos);
    }
}

TEST_F(GraphPdf, AViewOutsideAWindowDrawsOnItsOwnAreaFirst)
{
    ginfodf* c = graph(5.5, 4);
    gw_recording_view v;
    v.r = 620;
    v.b = 420;
    gwp_view = &v;
    gw_window.view_of = gwp_view_of;
    std::string pdf;
    gw_export_state dev = gw_export_state_for(c, GR_TARGET_SCREEN);
    // In a window, the view's bounds; outside one (and with no view at
    // all), 550 by 400; the page keeps the graph's size either way.
    ASSERT_TRUE(gw_graph_pdf(c, &c->stream, &dev, &pdf));
    EXPECT_EQ(dev.rect.right, 620);
    EXPECT_EQ(dev.rect.bottom, 420);
    EXPECT_EQ(gwp_media(pdf), std::make_pair(396.0, 288.0));
    v.windowed = false;
    ASSERT_TRUE(gw_graph_pdf(c, &c->stream, &dev, &pdf));
    EXPECT_EQ(dev.rect.left, 0);
    EXPECT_EQ(dev.rect.top, 0);
    EXPECT_EQ(dev.rect.right, 550);
    EXPECT_EQ(dev.rect.bottom, 400);
    EXPECT_EQ(gwp_media(pdf), std::make_pair(396.0, 288.0));
    gwp_view = nullptr;
    dev.rect = {0, 0, 1, 1};
    ASSERT_TRUE(gw_graph_pdf(c, &c->stream, &dev, &pdf));
    EXPECT_EQ(dev.rect.right, 550);
}

// Whether two output blocks hold the same settings.
bool gwp_same_out(const gipendf& a, const gipendf& b)
{
    for (int i = 0; i < 10; ++i) {
        const winpendf &p = a.pens[i], &q = b.pens[i];
        if (p.r != q.r || p.g != q.g || p.b != q.b || p.width != q.width || p.color.red != q.color.red ||
            p.color.green != q.color.green || p.color.blue != q.color.blue)
            return false;
    }
    for (int i = 0; i < 5; ++i)
        if (strcmp(a.faces[i], b.faces[i]) != 0) return false;
    return std::equal(a.symmag, a.symmag + 8, b.symmag) && a.schemepens == b.schemepens && a.vfont == b.vfont &&
           a.xsize == b.xsize && a.ysize == b.ysize && a.resx == b.resx && a.resy == b.resy &&
           a.usegphsize == b.usegphsize && a.thickpens == b.thickpens && a.mag == b.mag && a.xmag == b.xmag &&
           a.ymag == b.ymag && a.printcolor == b.printcolor && a.copycolor == b.copycolor;
}

// What a window repainting during an export's event pump does to its
// context: it checks the settings it finds, then loads others of its own.
ginfodf* gwp_pump_ctx = nullptr;
gipendf gwp_pump_want;
int gwp_pumps = 0, gwp_pump_same = 0;
bool gwp_pump_scribble = false;
void gwp_pump()
{
    ++gwp_pumps;
    gwp_pump_same += gwp_same_out(gwp_pump_ctx->out, gwp_pump_want);
    if (gwp_pump_scribble) {
        gwp_pump_ctx->out.mag = 300;
        for (winpendf& p : gwp_pump_ctx->out.pens) p.width = 9;
    }
}

TEST_F(GraphPdf, AnExportDrawsThroughItsOwnStateAndLeavesTheContextAlone)
{
    ginfodf* c = graph(6, 4);
    // Export settings unlike the window's: a page half again as large.
    gr_gpct.mag = 150;
    gr_dev_setup(c, GR_TARGET_SCREEN);
    const gipendf out = c->out;
    const gregdf cache = c->cache;
    const gr_device device = c->device;
    const gr_rect rect = c->devrect;
    const uint8_t complete = c->complete;
    auto unchanged = [&] {
        EXPECT_TRUE(gwp_same_out(c->out, out));
        EXPECT_EQ(c->cache.shade_pattern, cache.shade_pattern);
        EXPECT_EQ(c->cache.back_pattern, cache.back_pattern);
        EXPECT_EQ(c->cache.pen_width, cache.pen_width);
        EXPECT_EQ(c->device.fn, device.fn);
        EXPECT_EQ(c->device.data, device.data);
        EXPECT_EQ(c->devrect.right, rect.right);
        EXPECT_EQ(c->devrect.bottom, rect.bottom);
        EXPECT_EQ(c->complete, complete);
    };
    const auto keep_pump = gui_hooks.pump_events;
    const uint8_t keep_disabled = gui_pump_disabled;
    gui_pump_disabled = 0;
    gui_hooks.pump_events = gwp_pump;
    gwp_pump_ctx = c;
    gwp_pump_want = out;
    gwp_pumps = gwp_pump_same = 0;

    // While the export runs the window finds its own settings, and after
    // it nothing of the context has changed.
    const std::string a = dir + "/own_a.pdf", b = dir + "/own_b.pdf", png = dir + "/own.png";
    gwp_pump_scribble = false;
    ASSERT_EQ(gw_write_pdf_path(c, &c->stream, a.c_str()), 0);
    EXPECT_EQ(gwp_pumps, 1);
    EXPECT_EQ(gwp_pump_same, 1);
    unchanged();
    ASSERT_EQ(gw_write_image_path(c, png.c_str(), 300, 200, GW_IMAGE_PNG), 0);
    unchanged();
    // A window that loads other settings meanwhile changes nothing the
    // export draws.
    gwp_pump_scribble = true;
    ASSERT_EQ(gw_write_pdf_path(c, &c->stream, b.c_str()), 0);
    gui_hooks.pump_events = keep_pump;
    gui_pump_disabled = keep_disabled;
    c->out = out;
    const std::string pa = gwp_read(a), pb = gwp_read(b);
    EXPECT_EQ(gwp_media(pa), std::make_pair(648.0, 432.0));
    EXPECT_EQ(gwp_media(pb), gwp_media(pa));
    ASSERT_FALSE(gwp_content(pa).empty());
    EXPECT_EQ(gwp_content(pb), gwp_content(pa));
}

TEST_F(GraphPdf, APdfFileLandsWhereItsTildeSaysAndAReadErrorWritesNothing)
{
    ginfodf* c = graph(6, 4);
    const std::string home = dir + "/home";
    mkdir(home.c_str(), 0700);
    const char* keep_home = getenv("HOME");
    const std::string saved_home = keep_home ? keep_home : "";
    setenv("HOME", home.c_str(), 1);
    const int32_t keep_mag = c->out.mag;
    ASSERT_EQ(gw_write_pdf_path(c, &c->stream, "~/g.pdf"), 0);
    setenv("HOME", saved_home.c_str(), 1);
    const std::string pdf = gwp_read(home + "/g.pdf");
    EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    EXPECT_EQ(gwp_pages(pdf), 1);
    EXPECT_EQ(gwp_media(pdf), std::make_pair(432.0, 288.0));
    // The export's settings are not the context's after it.
    EXPECT_EQ(c->out.mag, keep_mag);
    EXPECT_EQ(c->complete, 1);

    // The graph as a file, cut inside its records: a replay that fails.
    const std::string gph = dir + "/cut.gph";
    const char* why = nullptr;
    ASSERT_EQ(gw_write_asis_path(c, gph.c_str(), &why), 0);
    std::string bytes = gwp_read(gph);
    ASSERT_GT(bytes.size(), 200u);
    gwp_write(gph, bytes.substr(0, bytes.size() - 40));
    // Each replay reads a fresh copy: a failed stream stays failed.
    struct opened {
        std::unique_ptr<ginfodf> c = std::make_unique<ginfodf>();
        explicit opened(const std::string& path)
        {
            gr_ctx_init(c.get());
            c->stream.from_file = 1;
            EXPECT_EQ(gr_rec_open_file(&c->stream, path.c_str()), 0);
        }
        ~opened() { close(c->stream.fd); }
    };
    const std::string out = dir + "/cut.pdf";
    gwp_write(out, "old");
    {
        output_capture cap;
        std::string data;
        uint8_t err = 0;
        int32_t readerr = 0;
        opened a(gph);
        gw_export_state dev = gw_export_state_for(a.c.get(), GR_TARGET_SCREEN);
        EXPECT_FALSE(gw_graph_pdf(a.c.get(), &a.c->stream, &dev, &data, &err, &readerr));
        EXPECT_EQ(err, 1);
        EXPECT_EQ(readerr, 692);
        EXPECT_TRUE(data.empty());
        EXPECT_EQ(cap.text(), "error reading gph file\n");
        // Without an error flag the part drawn comes back.
        opened b(gph);
        EXPECT_TRUE(gw_graph_pdf(b.c.get(), &b.c->stream, &dev, &data, nullptr, &readerr));
        EXPECT_EQ(readerr, 692);
        EXPECT_EQ(gwp_pages(data), 1);
        opened w(gph);
        EXPECT_EQ(gw_write_pdf_path(w.c.get(), &w.c->stream, out.c_str()), 1);
        // Nor does a stream that failed before.
        EXPECT_EQ(gw_write_pdf_path(w.c.get(), &w.c->stream, out.c_str()), 1);
    }
    EXPECT_EQ(gwp_read(out), "old");
}

TEST_F(GraphPdf, TheAsIsFileIsTheStreamAndAnEndByteAndReplays)
{
    ginfodf* c = graph(6, 4);
    std::string stream;
    ASSERT_EQ(gr_rec_rewind(&c->stream), 0);
    for (int32_t b; (b = gr_rec_get_byte(&c->stream)) >= 0;) stream += static_cast<char>(b);
    const std::string gph = dir + "/u.gph";
    gwp_write(gph, "an older file");
    const char* why = nullptr;
    ASSERT_EQ(gw_write_asis_path(c, gph.c_str(), &why), 0);
    const std::string bytes = gwp_read(gph);
    EXPECT_EQ(bytes, stream + '\x0f');
    // No temporary is left beside it.
    EXPECT_EQ(access((dir + "/.u.gph").c_str(), F_OK), -1);

    // It reads back as a whole graph.
    auto f = std::make_unique<ginfodf>();
    gr_ctx_init(f.get());
    f->stream.from_file = 1;
    ASSERT_EQ(gr_rec_open_file(&f->stream, gph.c_str()), 0);
    EXPECT_EQ(gr_rec_replay(f.get(), &f->stream, {gr_null_device, nullptr}), 1);
    close(f->stream.fd);

    // A folder that is not there; a closed stream.
    const std::string nowhere = dir + "/no/u.gph";
    EXPECT_EQ(gw_write_asis_path(c, nowhere.c_str(), &why), 1);
    EXPECT_STREQ(why, "MSGBOX_UNABLE_TO_OPEN_FILE_FOR_WRITING");
    ginfodf idle;
    gr_ctx_init(&idle);
    EXPECT_EQ(gw_write_asis_path(&idle, gph.c_str(), &why), 1);
    EXPECT_STREQ(why, "GRAPH_MSGBOX_UNABLE_TO_REPLAY_GRAPH");
    EXPECT_EQ(gwp_read(gph), bytes);
}

TEST_F(GraphPdf, AnAsIsWriteThatFailsKeepsTheOldFile)
{
    ginfodf* c = graph(6, 4);
    const std::string gph = dir + "/full.gph";
    gwp_write(gph, "the old graph");
    // Files may grow to 100 bytes: the write of the graph falls short.
    struct sigaction ign {}, keep_sig {};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ign, &keep_sig);
    rlimit keep_lim{}, lim{};
    getrlimit(RLIMIT_FSIZE, &keep_lim);
    lim = keep_lim;
    lim.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &lim);
    const char* why = nullptr;
    const int rc = gw_write_asis_path(c, gph.c_str(), &why);
    setrlimit(RLIMIT_FSIZE, &keep_lim);
    sigaction(SIGXFSZ, &keep_sig, nullptr);
    EXPECT_EQ(rc, 1);
    EXPECT_STREQ(why, "MSGBOX_UNABLE_TO_WRITE_TO_FILE");
    EXPECT_EQ(gwp_read(gph), "the old graph");
}

TEST_F(GraphPdf, BitmapsHaveTheSizeAskedForAndJpegsTheirQuality)
{
    ginfodf* c = graph(6, 4);
    const std::string png = dir + "/g.png";
    ASSERT_EQ(gw_write_image_path(c, png.c_str(), 600, 300, GW_IMAGE_PNG), 0);
    const std::string p = gwp_read(png);
    ASSERT_GT(p.size(), 24u);
    EXPECT_EQ(p.compare(1, 3, "PNG"), 0);
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(p[at])) << 24) | (uint32_t(uint8_t(p[at + 1])) << 16) |
               (uint32_t(uint8_t(p[at + 2])) << 8) | uint32_t(uint8_t(p[at + 3]));
    };
    EXPECT_EQ(be32(16), 600u);
    EXPECT_EQ(be32(20), 300u);

    const std::string j90 = dir + "/g90.jpg", j100 = dir + "/g100.jpg";
    ASSERT_EQ(gw_write_image_path(c, j90.c_str(), 600, 400, GW_IMAGE_JPEG, gw_save_jpeg_quality(GW_SAVE_JPEG_HIGH)), 0);
    ASSERT_EQ(gw_write_image_path(c, j100.c_str(), 600, 400, GW_IMAGE_JPEG, gw_save_jpeg_quality(GW_SAVE_JPEG_MAX)), 0);
    const std::string a = gwp_read(j90), b = gwp_read(j100);
    ASSERT_GT(a.size(), 2u);
    EXPECT_EQ(uint8_t(a[0]), 0xff);
    EXPECT_EQ(uint8_t(a[1]), 0xd8);
    // The finer quantisation of quality 100 costs bytes.
    EXPECT_GT(b.size(), a.size());
    EXPECT_EQ(gw_write_image_path(c, (dir + "/no/g.png").c_str(), 600, 300, GW_IMAGE_PNG), 1);
}

// Solid round markers on a page are drawn as runs of one disc glyph: the
// page rendered (by poppler, as a reader would) has the pixels of the same
// markers drawn in full into an image, a frame widening each disc by half
// its width; hollow ones stay paths.
TEST_F(GraphPdf, SolidMarkersOnAPageLookAsDrawnInFull)
{
    if (system("pdftoppm -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm";
    // 5.5 by 4 inches on a 550 by 400 area: the page's scale is the same
    // both ways, as the image's is.
    ASSERT_EQ(gr_open_graph(255, 255, 255, 0, 1, 5.5, 4, ""), 0);
    ginfodf* c = gr_cur_ctx;
    gr_set_linergb(c, 0, 0, 120);
    gr_set_linewidth(c, 300);
    gr_penchange(c);
    gr_set_shadergb(c, 0, 0, 120);
    gr_set_shadelevel(c, 100);
    gr_set_shadepattern(c, 9);
    gr_shadechange(c);
    gr_set_symbol(c, 0);
    for (int i = 0; i < 6; ++i) gr_sizedpoint(c, 3000 + 4500 * i, 6000 + 2000 * i, 900 + 200 * i);
    gr_set_symbol(c, 1);
    gr_sizedpoint(c, 16000, 3000, 900);
    gr_close_current();

    const std::string pdf_path = dir + "/discs.pdf", png_path = dir + "/discs.png";
    ASSERT_EQ(gw_write_pdf_path(c, &c->stream, pdf_path.c_str()), 0);
    const std::string content = gwp_content(gwp_read(pdf_path));
    EXPECT_NE(gwp_read(pdf_path).find("/Type3"), std::string::npos);
    EXPECT_NE(content.find("Tj"), std::string::npos);
    const std::string cmd = "pdftoppm -r 72 -gray -singlefile " + pdf_path + " " + dir + "/discs";
    ASSERT_EQ(system(cmd.c_str()), 0);
    // The same graph drawn in full into an image of the page's size.
    gr_dev_setup(c, GR_TARGET_EXPORT);
    gw_image_marks full;
    full.stamp = false;
    {
        const int fd = open(png_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(gw_export_image(c, fd, 550, 400, GW_IMAGE_PNG, full), 0);
        close(fd);
    }
    const std::string pgm = gwp_read(dir + "/discs.pgm");
    int W = 0, H = 0, maxv = 0, off = 0;
    ASSERT_EQ(sscanf(pgm.c_str(), "P5 %d %d %d%n", &W, &H, &maxv, &off), 3);
    ASSERT_EQ(W, 396);
    ASSERT_EQ(H, 288);
    const unsigned char* page = reinterpret_cast<const unsigned char*>(pgm.data()) + off + 1;
    // The image, scaled to the page: 550 by 400 pixels onto 396 by 288.
    cairo_surface_t* img = cairo_image_surface_create_from_png(png_path.c_str());
    ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS);
    cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(small);
    cairo_scale(cr, 396.0 / 550, 288.0 / 400);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(small);
    const unsigned char* d = cairo_image_surface_get_data(small);
    const int stride = cairo_image_surface_get_stride(small);
    int dark_page = 0, dark_image = 0, apart = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint32_t p = *reinterpret_cast<const uint32_t*>(d + y * stride + 4 * x);
            const int grey = static_cast<int>(((p >> 16) & 255) * 0.299 + ((p >> 8) & 255) * 0.587 + (p & 255) * 0.114);
            const int q = page[y * W + x];
            dark_page += q < 128;
            dark_image += grey < 128;
            apart += std::abs(q - grey) > 128;
        }
    cairo_surface_destroy(small);
    cairo_surface_destroy(img);
    EXPECT_GT(dark_image, 300);
    // Edges antialiased apart by two renderers differ in a few pixels.
    EXPECT_LT(std::abs(dark_page - dark_image), dark_image / 20) << dark_page << " " << dark_image;
    EXPECT_LT(apart, dark_image / 20);
}

TEST(GraphSaveAs, TheNameAndTheChosenEntryPickTheFormat)
{
    // choice: the 0-based entry of the list shown (a named graph's list
    // starts with the live graph file, the other with the as-is one).
    const struct {
        const char* path;
        int choice;
        bool named;
        int format;
    } rows[] = {
        {"/t/u.gph", 0, false, GW_SAVE_ASIS},
        {"/t/x.gph", 2, false, GW_SAVE_ASIS},  // PNG chosen: still the as-is file
        {"/t/x.png", 1, false, GW_SAVE_PNG},   // PDF chosen: the extension decides
        {"/t/x.pdf", 0, false, GW_SAVE_PDF},
        {"/t/x", 1, false, GW_SAVE_PDF},
        {"/t/a.gph", 0, true, GW_SAVE_LIVE},
        {"/t/a.gph", 1, true, GW_SAVE_ASIS},
        {"/t/a.gph", 4, true, GW_SAVE_LIVE},
        {"/t/a.ps", 0, true, GW_SAVE_PS},
        {"/t/a.eps", 10, true, GW_SAVE_EPS},  // plain EPS chosen
        {"/t/a.eps", 9, true, GW_SAVE_EPS_PREVIEW},
        {"/t/a.EPS", 2, true, GW_SAVE_EPS_PREVIEW},
        {"/t/x.jpg", 6, true, GW_SAVE_JPEG_MAX},
        {"/t/x.jpeg", 5, true, GW_SAVE_JPEG_HIGH},
        {"/t/x.jpg", 2, true, GW_SAVE_JPEG_HIGH},  // PDF chosen
        {"/t/x.jpg", 5, false, GW_SAVE_JPEG_MAX},
        {"/t/x", 2, true, GW_SAVE_PDF},
        {"/t/x.tiff", 0, true, GW_SAVE_TIFF},
        {"/t/x.gif", 0, false, GW_SAVE_GIF},
        {"/t/x.dat", 3, true, GW_SAVE_PNG},  // another extension: the choice
        {"/t.d/x", 9, false, GW_SAVE_EPS},
    };
    for (const auto& r : rows) {
        const int entry = gw_save_type_from_filename(r.path, r.choice, r.named);
        EXPECT_EQ(gw_save_format_of(entry, r.named), r.format) << r.path << " " << r.choice << " " << r.named;
    }
    EXPECT_EQ(gw_save_jpeg_quality(GW_SAVE_JPEG_MAX), 100);
    EXPECT_EQ(gw_save_jpeg_quality(GW_SAVE_JPEG_HIGH), 90);
}

TEST(GraphSaveAs, TheListsAndTheTypedCommands)
{
    auto count = [](const char* const* l) {
        int n = 0;
        while (l[n]) ++n;
        return n / 2;
    };
    EXPECT_EQ(count(gw_save_filters(true, true)), 11);
    EXPECT_EQ(count(gw_save_filters(false, true)), 10);
    EXPECT_STREQ(gw_save_filters(false, true)[0], "FILE_TYPE_GPH_ASIS");
    EXPECT_STREQ(gw_save_filters(true, true)[20], "FILE_TYPE_EPS");
    EXPECT_EQ(count(gw_save_filters(true, false)), 1);
    const struct {
        int format;
        bool exists;
        const char* command;
    } rows[] = {
        {GW_SAVE_LIVE, true, "graph save g1 \"/t/a.x\", replace"},
        {GW_SAVE_LIVE, false, "graph save g1 \"/t/a.x\""},
        {GW_SAVE_PS, true, "graph export \"/t/a.x\", as(ps) replace"},
        {GW_SAVE_EPS, true, "graph export \"/t/a.x\", as(eps) preview(off) replace"},
        {GW_SAVE_EPS_PREVIEW, false, "graph export \"/t/a.x\", as(eps) preview(on)"},
        {GW_SAVE_PDF, true, ""},
    };
    for (const auto& r : rows) EXPECT_EQ(gw_save_command(r.format, "g1", "\"/t/a.x\"", r.exists), r.command);
}

}  // namespace
