// The SVG export device: the document head and end, fills, escapes, pie
// slices, markers and the serset scatter, and that what it writes is
// well-formed XML.
#include <expat.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/missing.h"
#include "core/temp_names.h"
#include "data/dataset.h"
#include "graph/gr_ctx.h"
#include "graph/text/text_markup.h"
#include "graph/gr_settings.h"
#include "graph/serset/serset_store.h"
#include "graph/devices/gdev_svg.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"
#include "support/output_capture.h"

namespace {

// The registers and options in ctx_ are the input: a test fills them, then calls svg_device_op
// with the number of an operation, which writes through st_ to out_. Output can still be held back
// until svg_flush, so the file is read after that.
class Svg : public ::testing::Test {
protected:
    void SetUp() override
    {
        snprintf(tmpdir_path, sizeof tmpdir_path, "%s", ::testing::TempDir().c_str());
        size_t n = strlen(tmpdir_path);
        if (n > 1 && tmpdir_path[n - 1] == '/') tmpdir_path[n - 1] = 0;
        process_number = getpid() % 100000;
        serset_table_init();
        gr_settings_defaults();
        path_ = std::string(tmpdir_path) + "/svg_test_" + std::to_string(getpid()) + ".svg";
        out_ = std::make_unique<svg_out>();
        out_->fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(out_->fd, 0);
        // The graph is 32000 by 21333 units and 6 by 4 inches, and the document maps it to 4320 by
        // 2880, 720 to the inch. One graph unit is 0.135 of the document's, so x = 3200 comes out
        // as 432.
        ctx_.opt.xmetric = 32000;
        ctx_.opt.ymetric = 21333;
        ctx_.opt.xsize = 6;
        ctx_.opt.ysize = 4;
        // Black texts and fills unless a test selects others.
        ctx_.regs.curtext.r = ctx_.regs.curtext.g = ctx_.regs.curtext.b = 0;
        ctx_.regs.curshade.r = ctx_.regs.curshade.g = ctx_.regs.curshade.b = 0;
        svg_setup(&st_, &ctx_, out_.get());
    }
    void TearDown() override
    {
        if (out_->fd >= 0) close(out_->fd);
        unlink(path_.c_str());
        serset_drop_all();
    }
    // Ends the document and returns its text.
    std::string finish()
    {
        // 5001 ends the document and the flush then sends what is still held to the file; reading
        // before it could miss the closing tag.
        svg_device_op(&st_, 5001);
        EXPECT_EQ(svg_flush(out_.get()), 0);
        std::ifstream in(path_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Whether an XML parser reads the whole file without an error.
    bool well_formed()
    {
        std::ifstream in(path_);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string doc = ss.str();
        XML_Parser p = XML_ParserCreate(nullptr);
        // The last argument marks the text as complete, so an element left open counts as an
        // error. The file is read as it stands: finish() or svg_flush must have come first.
        const bool ok = XML_Parse(p, doc.data(), static_cast<int>(doc.size()), 1) == XML_STATUS_OK;
        if (!ok) ADD_FAILURE() << XML_ErrorString(XML_GetErrorCode(p)) << " at line " << XML_GetCurrentLineNumber(p);
        XML_ParserFree(p);
        return ok;
    }
    // The registers must be set before this, since operation 148 takes over the one that sub
    // names: 9 the fill, 5 the pen, 15 the text.
    void select(int sub)
    {
        ctx_.opt.sub = sub;
        svg_device_op(&st_, 148);
    }
    ginfodf ctx_;
    svg_state st_;
    std::unique_ptr<svg_out> out_;
    std::string path_;
    output_capture cap_;
};

TEST_F(Svg, HeadSizesAndEnd)
{
    svg_device_op(&st_, 5000);
    svg_device_op(&st_, 0);
    std::string doc = finish();
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<!-- This is a Orvel 14.2 generated SVG file (https://www.orvel.org) -->\n"
        "\n"
        "<svg version=\"1.1\" width=\"6.00in\" height=\"4.00in\" viewBox=\"0 0 4320 2880\" "
        "xmlns=\"http://www.w3.org/2000/svg\">\n";
    EXPECT_EQ(doc.substr(0, head.size()), head);
    EXPECT_EQ(doc.substr(doc.size() - 7), "</svg>\n");
    EXPECT_TRUE(well_formed());
}

TEST_F(Svg, RequestedSizes)
{
    // A size of -1 asks for nothing in that direction; unit 1 is pixels, 2 is inches. One size
    // alone keeps the 6 by 4 shape: 600 wide gives 600 * 4 / 6 = 400, and 2 inches high gives 3
    // wide. With both given the viewBox changes instead, to 4320 * 300 / 600 = 2160 high.
    struct {
        double w, h;
        int wu, hu;
        const char* attrs;
    } rows[] = {
        {600, -1, 1, 0, "width=\"600px\" height=\"400px\" viewBox=\"0 0 4320 2880\""},
        {600, 300, 1, 1, "width=\"600px\" height=\"300px\" viewBox=\"0 0 4320 2160\""},
        {-1, 2, 0, 2, "width=\"3.00in\" height=\"2.00in\" viewBox=\"0 0 4320 2880\""},
    };
    for (const auto& r : rows) {
        svg_out out;
        out.fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(out.fd, 0);
        svg_state s;
        svg_setup(&s, &ctx_, &out);
        s.req_w = r.w;
        s.req_h = r.h;
        s.req_w_unit = r.wu;
        s.req_h_unit = r.hu;
        svg_device_op(&s, 0);
        // Set just when both sizes are asked for. Ending the document must clear it again, as ctx_
        // outlives this row and the next one would inherit it.
        EXPECT_EQ(ctx_.fixed_size, r.wu && r.hu ? 1 : 0);
        svg_device_op(&s, 15);
        EXPECT_EQ(ctx_.fixed_size, 0);
        ASSERT_EQ(svg_flush(&out), 0);
        close(out.fd);
        std::ifstream in(path_);
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_NE(ss.str().find(r.attrs), std::string::npos) << r.attrs << "\n" << ss.str();
    }
}

TEST_F(Svg, FillsEscapesPieAndEndingOnce)
{
    // Goes into the desc element of the head, so it must be in place before operation 0. In
    // element text the quotes can stay, while the angle brackets and the ampersand are escaped.
    strcpy(ctx_.name, "a \"<&>\" b");
    svg_device_op(&st_, 0);
    ctx_.regs.curshade.pattern = 4;
    ctx_.regs.curshade.r = 0;
    ctx_.regs.curshade.g = 0;
    // With this pattern and level the blue comes out halfway to white: red and green go from 0 to
    // 128, which is 80 in hex, and blue stays at 255, so #8080FF.
    ctx_.regs.curshade.b = 255;
    ctx_.regs.curshade.level = 100;
    ctx_.out.printcolor = 1;  // asis
    select(9);
    ctx_.regs.curpen.width = 0.001;
    select(5);
    EXPECT_DOUBLE_EQ(st_.pen_width, 3.0);
    ctx_.opt.x1 = 16000;
    ctx_.opt.y1 = 10000;
    ctx_.opt.size = 1000;
    // 270 degrees is more than half a turn and needs the large-arc flag 1; 90 degrees needs 0. The
    // two searches below look for the rotation, large-arc and sweep values of the arc command.
    ctx_.opt.angle1 = 0;
    ctx_.opt.angle2 = 270;
    svg_device_op(&st_, 151);
    ctx_.opt.angle2 = 90;
    svg_device_op(&st_, 151);
    ctx_.opt.angle2 = 360;  // a full turn is a circle, not an arc back to its start
    svg_device_op(&st_, 151);
    // Has a byte that can't occur in UTF-8, 0xFF, which must become U+FFFD or the document would
    // not parse, and two spaces in a row, kept by xml:space.
    strcpy(ctx_.opt.text, "R&D <1>  \xff end");
    ctx_.opt.textlen = static_cast<int32_t>(strlen(ctx_.opt.text));
    st_.nbsp = 0;
    select(15);
    svg_device_op(&st_, 150);
    ctx_.regs.curtext.size = 0;
    select(15);
    svg_device_op(&st_, 150);  // size 0: no text element
    EXPECT_EQ(svg_device_op(&st_, 15), 1);
    svg_device_op(&st_, 5001);  // already ended: nothing more
    ASSERT_EQ(svg_flush(out_.get()), 0);
    std::ifstream in(path_);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string doc = ss.str();
    EXPECT_NE(doc.find("<desc>Orvel Graph - a \"&lt;&amp;&gt;\" b</desc>"), std::string::npos);
    EXPECT_NE(doc.find("fill:#8080FF;"), std::string::npos);
    EXPECT_NE(doc.find(" 0 1 0 "), std::string::npos);  // 0 -> 270: large arc
    EXPECT_NE(doc.find(" 0 0 0 "), std::string::npos);  // 0 -> 90
    EXPECT_NE(doc.find("<circle cx=\"2160.00\""), std::string::npos);  // a full turn
    EXPECT_NE(doc.find(" xml:space=\"preserve\">R&amp;D &lt;1&gt;  \xEF\xBF\xBD end</text>"), std::string::npos)
        << doc;
    // First and last place being equal means one closing tag at most; that there is one at all
    // comes from the parse below.
    EXPECT_EQ(doc.find("</svg>"), doc.rfind("</svg>"));
    EXPECT_EQ(doc.find("<text", doc.find("<text") + 1), std::string::npos);
    EXPECT_TRUE(well_formed());
}

TEST_F(Svg, MarkersAndScatterGroup)
{
    svg_device_op(&st_, 0);
    // A serset of two points.
    serset_header_clear();
    serset_add_var("y", "%9.0g", ST_DOUBLE);
    serset_add_var("x", "%9.0g", ST_DOUBLE);
    ASSERT_EQ(serset_new(), 0);
    for (int i = 0; i < 3; ++i) {
        uint8_t* row = serset_append_row();
        ASSERT_NE(row, nullptr);
        serset_put_num(row, 0, i == 2 ? MV_SYS : 1000.0 * (i + 1));
        serset_put_num(row, 1, 2000.0 * (i + 1));
    }
    serset_finish_minmax();
    int32_t id = serset_current_id();
    // The device selects the serset by its id and puts it away again, so none is current before
    // operation 147 or after it.
    ASSERT_EQ(serset_release(), 0);
    ctx_.opt.serset = id;
    ctx_.opt.xvar = 1;
    ctx_.opt.yvar = 0;
    ctx_.regs.symbol = 1;
    svg_device_op(&st_, 147);
    EXPECT_EQ(serset_current_id(), -1);
    // Marker 13 of size 10: a square of half-side round(sqrt(2) * 5) = 7.
    ctx_.regs.symbol = 13;
    ctx_.opt.x1 = 3200;
    ctx_.opt.y1 = 2133;
    ctx_.opt.size = 10;
    st_.verbose = 1;
    svg_device_op(&st_, 61);
    ctx_.regs.symbol = 10;
    svg_device_op(&st_, 61);
    std::string doc = finish();
    size_t g = doc.find("<g style=\"fill:");
    ASSERT_NE(g, std::string::npos) << doc;
    size_t ge = doc.find("</g>", g);
    std::string group = doc.substr(g, ge - g);
    EXPECT_EQ(group.find("style", 10), std::string::npos);  // markers inside carry no style
    size_t first = group.find("<circle"), second = group.find("<circle", first + 1);
    EXPECT_NE(second, std::string::npos);
    EXPECT_EQ(group.find("<circle", second + 1), std::string::npos);  // the missing row is skipped
    // 7 graph units are 0.945 in the document, so the square's left edge lies that far to the left
    // of its centre at 432.
    const double half = 4320.0 * 7 / 32000;
    char want[128];
    snprintf(want, sizeof want, "<rect class=\"symSmallSquare\" x=\"%.2f\"", 432.0 - half);
    EXPECT_NE(doc.find(want), std::string::npos) << doc;
    size_t p1 = doc.find("class=\"symPlus\""), p2 = doc.find("class=\"symPlus\"", p1 + 1);
    EXPECT_NE(p2, std::string::npos);
    EXPECT_TRUE(well_formed());
}

TEST_F(Svg, MarkupTextRunsAndTheSymbolFace)
{
    svg_device_op(&st_, 0);
    select(15);
    auto text = [&](int op, const char* t) {
        ctx_.opt.x1 = 3200;
        ctx_.opt.y1 = 2133;
        snprintf(ctx_.opt.text, sizeof ctx_.opt.text, "%s", t);
        ctx_.opt.textlen = static_cast<int32_t>(strlen(t));
        svg_device_op(&st_, op);
    };
    // The raised 2 is 0.583 of the size and goes up by 11/21 of it, a dy of about -62.87. A dy
    // moves the text after it too, so the b needs the same amount back down.
    text(155, "a{sup:2}b");
    text(155, "{bf:Hi}");
    text(155, "x{fontface \"ovSymbol\":ab}");
    // Operation 155 differs here from 150, which writes no element at size 0.
    ctx_.regs.curtext.size = 0;
    select(15);
    text(155, "zero");
    std::string doc = finish();
    // m = round(21333 * 12 / 288) = 889 graph units.
    const double m = 889, L = 4320.0 / 32000, H = 2880.0 / 21333;
    char want[256];
    snprintf(want, sizeof want,
             "<tspan style=\"font-family:'Helvetica';font-size:%.2fpx\">a</tspan>\n"
             "\t\t<tspan dy=\"%.2fpx\" style=\"font-family:'Helvetica';font-size:%.2fpx\">2</tspan>\n"
             "\t\t<tspan dy=\"%.2fpx\" style=\"font-family:'Helvetica';font-size:%.2fpx\">b</tspan>\n\t</text>",
             L * m, -H * 11 * m / 21, L * 0.583 * m, H * 11 * m / 21, L * m);
    EXPECT_NE(doc.find(want), std::string::npos) << doc;
    // One plain run: a single element with the run's style.
    snprintf(want, sizeof want, "style=\"font-family:'Helvetica';font-weight:bold;font-size:%.2fpx;fill:#000000\">Hi</text>",
             L * m);
    EXPECT_NE(doc.find(want), std::string::npos) << doc;
    // The Symbol face: its codes become Greek letters.
    EXPECT_NE(doc.find("font-family:'Symbol';font-size:"), std::string::npos);
    EXPECT_NE(doc.find(">\xCE\xB1\xCE\xB2</tspan>"), std::string::npos) << doc;
    // Size 0: a markup text still writes its element.
    EXPECT_NE(doc.find("font-size:0.00px;fill:#000000\">zero</text>"), std::string::npos) << doc;
    EXPECT_TRUE(well_formed());
}

TEST(SymbolEncoding, MapsToUnicode)
{
    uint16_t u[8];
    ASSERT_EQ(gdev_symbol_to_unicode(u, 8, "aW\xA5\xD6\x80", 5), 5);
    EXPECT_EQ(u[0], 0x03B1);
    EXPECT_EQ(u[1], 0x03A9);
    EXPECT_EQ(u[2], 0x221E);
    EXPECT_EQ(u[3], 0x221A);
    EXPECT_EQ(u[4], 0xFFFD);  // no character at that code
    EXPECT_EQ(gdev_symbol_to_unicode(u, 2, "abc", 3), -1);
    char b[4];
    // Alpha takes two bytes in UTF-8. Room for 3 holds one letter and the result is 2; two letters
    // need 4 and give -1, though b itself has 4 bytes, because the size passed is what counts.
    EXPECT_EQ(gdev_symbol_to_utf8(b, 3, "a", 1), 2);
    EXPECT_EQ(gdev_symbol_to_utf8(b, 3, "aa", 2), -1);
}

// Exported files carry the standard encoding's characters, the screen the
// Mac OS character set's; the two part where a code has no portable
// character or the Mac set a sequence.
TEST(SymbolEncoding, ExportAndScreenMappingsAtTheCodesTheyPartOn)
{
    struct row {
        uint8_t code;
        uint16_t exported, screen;
    };
    const row rows[] = {
        {0x44, 0x0394, 0x0394},  // Delta, not the increment sign
        {0x57, 0x03A9, 0x03A9},  // Omega, not the ohm sign
        {0xD2, 0x00AE, 0x00AE},  // what {&reg} writes reads back as the sign
        {0xE1, 0x2329, 0x3008},
        {0xE2, 0xF8E8, 0x00E2},  // sans-serif registered, copyright, trade mark
        {0xE3, 0xF8E9, 0x00E3},
        {0xE4, 0xF8EA, 0x00E4},
        {0xF0, 0xFFFD, 0xF8FF},  // nothing in the standard encoding
    };
    for (const row& r : rows) {
        const char text[2] = {static_cast<char>(r.code), 0};
        // Filled with 1 so that the final 0 in u[1] has to come from a call and can't be left
        // over.
        uint16_t u[2] = {1, 1};
        ASSERT_EQ(gdev_symbol_to_unicode(u, 2, text, 1), 1);
        EXPECT_EQ(u[0], r.exported) << std::hex << int(r.code);
        gr_symbol_to_unicode(u, text);
        EXPECT_EQ(u[0], r.screen) << std::hex << int(r.code);
        EXPECT_EQ(u[1], 0);
    }
}

TEST_F(Svg, ValueAndCodedLabels)
{
    svg_device_op(&st_, 0);
    select(15);
    serset_header_clear();
    serset_add_var("y", "%9.0g", ST_DOUBLE);
    serset_add_var("x", "%9.0g", ST_DOUBLE);
    serset_add_var("v", "%9.0g", ST_DOUBLE);
    ASSERT_EQ(serset_new(), 0);
    const double ys[] = {1000, MV_SYS, 3000};
    for (int i = 0; i < 3; ++i) {
        uint8_t* row = serset_append_row();
        ASSERT_NE(row, nullptr);
        serset_put_num(row, 0, ys[i]);
        serset_put_num(row, 1, 2000.0 * (i + 1));
        // The last row's 1.25 serves twice: as a value it prints as 1.25, as a code it loses its
        // fraction and finds label 1. The first row's 2 finds label 2.
        serset_put_num(row, 2, i == 2 ? 1.25 : 2);
    }
    serset_finish_minmax();
    const int32_t id = serset_current_id();
    ASSERT_EQ(serset_release(), 0);
    ctx_.opt.serset = id;
    ctx_.opt.xvar = 1;
    ctx_.opt.yvar = 0;
    ctx_.opt.wvar = 2;
    ctx_.opt.labvar = 2;
    strcpy(ctx_.opt.format, "%9.2f");
    svg_device_op(&st_, 152);
    svg_device_op(&st_, 157);
    cls_init();
    cls_key arr;
    ASSERT_EQ(cls_new_array(&arr, "labs_svg"), 0);
    ASSERT_EQ(cls_array_set_string(arr, 1, "one"), 0);
    ASSERT_EQ(cls_array_set_string(arr, 2, "two & more"), 0);
    // The array has to live until operation 153 has run, so cls_reset comes after the document is
    // finished.
    ctx_.opt.labels = cls_find("labs_svg");
    svg_device_op(&st_, 153);
    std::string doc = finish();
    cls_reset();
    // Trimmed values, each observation with a position; the missing one skipped.
    EXPECT_NE(doc.find(">2.00</text>"), std::string::npos) << doc;
    EXPECT_NE(doc.find(">1.25</text>"), std::string::npos) << doc;
    size_t n = 0;
    for (size_t p = doc.find("<text"); p != std::string::npos; p = doc.find("<text", p + 1)) ++n;
    EXPECT_EQ(n, 6u);  // two value labels twice, two coded labels
    EXPECT_NE(doc.find(">two &amp; more</text>"), std::string::npos) << doc;
    EXPECT_NE(doc.find(">one</text>"), std::string::npos) << doc;
    EXPECT_TRUE(well_formed());
}

TEST_F(Svg, FailedWriteIsReported)
{
    close(out_->fd);
    // /dev/full opens for writing but refuses what is written as if the disk were full. The
    // results of the two operations are not looked at: svg_flush is what must report the failure.
    out_->fd = open("/dev/full", O_WRONLY);
    if (out_->fd < 0) GTEST_SKIP() << "no /dev/full";
    svg_device_op(&st_, 0);
    svg_device_op(&st_, 15);
    EXPECT_EQ(svg_flush(out_.get()), 1);
}

}  // namespace
