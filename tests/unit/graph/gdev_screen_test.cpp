// The screen graph device on the recording view: ending, the page set-up of
// copies, colour modes, markers and connected lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/temp_names.h"
#include "data/dataset.h"
#include "graph/devices/gdev_screen.h"
#include "graph/gr_settings.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"
#include "interp/class/class_obj.h"
#include "graph/serset/serset_store.h"
#include "support/output_capture.h"

namespace {

// Each test gets its own context, view and device. The device keeps plain pointers to the other
// two, which are declared before it and so outlive it.
struct Screen : ::testing::Test {
    ginfodf ctx;
    gw_recording_view view;
    gdev_screen dev;
    void SetUp() override
    {
        dev.ctx = &ctx;
        dev.view = &view;
        // The page size is set in two places because both are read: op 0 sizes the page from opt,
        // while the coordinate conversions use regs. 32000 by 21333 is a 3 to 2 page.
        ctx.opt.xmetric = ctx.regs.xmetric = 32000;
        ctx.opt.ymetric = ctx.regs.ymetric = 21333;
        gr_settings_defaults();
    }
    // A serset of two double variables x and y; its id.
    static int32_t two_column_serset(const char* a, const char* b, const std::vector<std::pair<double, double>>& rows)
    {
        // The temporary directory is a global setting. One trailing slash is removed, but a path
        // that is just "/" is kept.
        snprintf(tmpdir_path, sizeof tmpdir_path, "%s", ::testing::TempDir().c_str());
        size_t len = strlen(tmpdir_path);
        if (len > 1 && tmpdir_path[len - 1] == '/') tmpdir_path[len - 1] = 0;
        process_number = getpid() % 100000;
        // The order counts: the variables must be described before serset_new, rows come after it,
        // and the ranges are finished once the last row is in.
        serset_table_init();
        serset_header_clear();
        serset_add_var(a, "%9.0g", ST_DOUBLE);
        serset_add_var(b, "%9.0g", ST_DOUBLE);
        EXPECT_EQ(serset_new(), 0);
        for (const auto& xy : rows) {
            // A missing row is recorded as a failure and ends the loop, because nothing could be
            // stored through a null pointer.
            uint8_t* row = serset_append_row();
            EXPECT_NE(row, nullptr);
            if (!row) break;
            serset_put_num(row, 0, xy.first);
            serset_put_num(row, 1, xy.second);
        }
        serset_finish_minmax();
        // The id is taken while the serset is still the current one. After the release it is what
        // ctx.opt.serset uses to refer to the data.
        const int32_t id = serset_current_id();
        EXPECT_EQ(serset_release(), 0);
        return id;
    }
    // Pass the number of calls noted before an operation to get those it added. The strings are
    // copies, so later drawing does not disturb them.
    std::vector<std::string> drawn_after(size_t from) const
    {
        return std::vector<std::string>(view.calls.begin() + static_cast<long>(from), view.calls.end());
    }
};

TEST_F(Screen, EndingOnceAndNothingWithoutAView)
{
    // Without a view the operations still keep the ended flag: op 15 sets it and returns 1, op
    // 5000 clears it and op 5001 sets it again.
    gdev_screen bare;
    bare.ctx = &ctx;
    EXPECT_EQ(gdev_screen_op(&bare, 0), 0);
    EXPECT_EQ(gdev_screen_op(&bare, 15), 1);
    EXPECT_EQ(bare.ended, 1);
    EXPECT_EQ(gdev_screen_op(&bare, 5001), 0);
    EXPECT_EQ(gdev_screen_op(&bare, 5000), 0);
    EXPECT_EQ(bare.ended, 0);
    gdev_screen_op(&bare, 5001);
    EXPECT_EQ(bare.ended, 1);

    gdev_screen_op(&dev, 0);
    EXPECT_EQ(gdev_screen_op(&dev, 15), 1);
    EXPECT_EQ(view.calls.back(), "endcontext");
    const size_t n = view.calls.size();
    gdev_screen_op(&dev, 5001);
    // Op 15 has already ended the context, so op 5001 finds the flag set and sends the view
    // nothing more.
    EXPECT_EQ(view.calls.size(), n);
}

TEST_F(Screen, CopiesAreCappedAt32000Pixels)
{
    // Both sides shrink by the same factor: 40000 by 20000 is scaled by 0.8 to 32000 by 16000. A
    // page under the cap is not enlarged.
    struct {
        double xe, ye;
        int w, h;
    } rows[] = {{40000, 20000, 32000, 16000}, {40000, 40000, 32000, 32000}, {20000, 40000, 16000, 32000},
                {3000, 2000, 3000, 2000}};
    dev.target = GR_TARGET_BITMAP;
    for (auto r : rows) {
        ctx.opt.xmetric = r.xe;
        ctx.opt.ymetric = r.ye;
        // The edges are worked out when the page starts, so the same device can be set up again
        // for each size.
        gdev_screen_op(&dev, 0);
        EXPECT_EQ(dev.right - dev.left, r.w) << r.xe;
        EXPECT_EQ(dev.bottom - dev.top, r.h) << r.ye;
    }
}

TEST_F(Screen, GreyModes)
{
    // For pure red, mode 3 weighs the colours, 0.299 * 255 = 76, and mode 2 takes the mean, 255 /
    // 3 = 85. A reverse of 2 subtracts from 255, giving 179 and 170; mode 0 so reversed also uses
    // the mean. Mode 4 makes this red white.
    struct {
        int mode, reverse, out;
    } rows[] = {{3, 0, 76}, {3, 2, 179}, {2, 0, 85}, {4, 0, 255}, {0, 2, 170}};
    for (auto r : rows) {
        // The colour is changed in place, so each row starts from fresh values.
        int32_t R = 255, G = 0, B = 0;
        ctx.regs.naturally_white = static_cast<uint8_t>(r.reverse);
        gdev_print_color(&ctx, &R, &G, &B, r.mode);
        EXPECT_EQ(R, r.out) << r.mode;
        EXPECT_EQ(G, r.out);
    }
    int32_t R = 10, G = 20, B = 30;
    // Mode 1 leaves colours as they are, even though the last row left the reversed setting on.
    gdev_print_color(&ctx, &R, &G, &B, 1);
    EXPECT_EQ(G, 20);
}

TEST_F(Screen, SubPixelMarkerIsADot)
{
    gdev_screen_op(&dev, 0);
    ctx.regs.symbol = 1;
    ctx.opt.x1 = 16000;
    ctx.opt.y1 = 10000;
    ctx.opt.size = 10;  // about 0.19 pixel on a 600-pixel view
    size_t n = view.calls.size();
    gdev_screen_op(&dev, 61);
    ASSERT_EQ(view.calls.size(), n + 1);
    EXPECT_EQ(view.calls.back().substr(0, 4), "dot ");
    EXPECT_NE(view.calls.back().find(" 0.90"), std::string::npos);
    // 400 * 600 / 32000 is 7.5 pixels, large enough for a real circle.
    ctx.opt.size = 400;
    gdev_screen_op(&dev, 61);
    EXPECT_EQ(view.calls[n + 1].substr(0, 9), "filloval ");
    ctx.regs.symbol = 255;
    n = view.calls.size();
    ctx.opt.x1 = 100;
    gdev_screen_op(&dev, 61);
    EXPECT_EQ(view.calls.size(), n);
    // Symbol 255 draws nothing but still moves the current point.
    EXPECT_EQ(ctx.opt.xcur, 100);
}

// Keeps the last marker handed to it.
struct MarkerTaker : gw_recording_view {
    // count is needed beside last: without it, a device that sent nothing would look like one that
    // sent the same marker again.
    gw_marker last;
    int count = 0;
    // Replaces the recording version, so markers arrive as numbers here and are not rounded into a
    // line of text.
    void marker(const gw_marker& m) override
    {
        last = m;
        ++count;
    }
};

TEST_F(Screen, MarkersFromTheKeptSizesAreThoseMadeAfresh)
{
    // One device through a run of markers, each changing one thing the
    // kept sizes are made of (or nothing), so that sizes kept too long show
    // as a marker unlike the one made from scratch.
    struct Case {
        int sym;
        double size;
        int32_t mag;  // of the symbol's magnification
        int16_t right;
        int32_t xmetric;
        double pen_px, x, y;
    };
    // The rows build on one another: the second moves only the position, the third takes the size
    // from 166 to 300, the fourth the magnification from 100 to 150 and the fifth the right edge
    // from 600 to 900. Symbol 17 comes back after 18, and the last rows try symbols 0 and 19 and a
    // point far off the page. Keep the order when adding rows.
    const Case cases[] = {
        {1, 166, 100, 600, 32000, 1, 16000, 10000},  {1, 166, 100, 600, 32000, 1, 16037, 9001},
        {1, 300, 100, 600, 32000, 1, 16037, 9001},   {1, 300, 150, 600, 32000, 1, 16037, 9001},
        {1, 300, 150, 900, 32000, 1, 16037, 9001},   {1, 300, 150, 900, 30000, 0, 16037, 9001},
        {2, 300, 150, 900, 30000, 2.5, -50, 21000},  {3, 300, 150, 900, 30000, 1, 31999, 1},
        {4, 300, 150, 900, 30000, 1, 7000, 7000},    {5, 300, 80, 900, 30000, 1, 7000, 7000},
        {6, 300, 80, 900, 30000, 1, 7000, 7000},     {7, 300, 80, 900, 30000, 1, 7000, 7000},
        {8, 300, 80, 900, 30000, 1, 7000, 7000},     {9, 300, 80, 900, 30000, 1, 7000, 7000},
        {10, 250, 80, 600, 32000, 1, 500, 300},      {11, 250, 80, 600, 32000, 1, 500, 300},
        {12, 250, 80, 600, 32000, 1, 500, 300},      {13, 250, 80, 600, 32000, 1, 500, 300},
        {14, 250, 80, 600, 32000, 1, 500, 300},      {15, 250, 80, 600, 32000, 1, 500, 300},
        {16, 250, 80, 600, 32000, 1, 500, 300},      {17, 250, 80, 600, 32000, 1, 500, 300},
        {18, 250, 80, 600, 32000, 1, 500, 300},      {17, 250, 80, 600, 32000, 1, 501, 299},
        {1, 10, 100, 600, 32000, 1, 16000, 10000},   {0, 166, 100, 600, 32000, 1, 16000, 10000},
        {1, 166, 100, 600, 32000, 1, -40000, 90000}, {19, 166, 100, 600, 32000, 1, 100, 100},
        {1, 166, 100, 600, 32000, 1, 100, 100},
    };
    // Gives the magnification slot for a symbol number; the slots are in another order, symbol 4
    // using slot 2, for example. Entry 0 is not reached, since the loop looks up symbols 1 to 7
    // only.
    static const int mag_of[8] = {0, 1, 3, 4, 2, 5, 6, 7};
    MarkerTaker taker;
    dev.view = &taker;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "symbol " << k.sym << " size " << k.size << " at " << k.x << "," << k.y);
        ctx.regs.symbol = static_cast<uint8_t>(k.sym);
        if (k.sym >= 1 && k.sym <= 7) ctx.out.symmag[mag_of[k.sym]] = k.mag;
        dev.right = k.right;
        ctx.regs.xmetric = k.xmetric;
        dev.pc.pen_px = k.pen_px;
        const int before = taker.count;
        // This call goes through the sizes the device keeps. The form made next starts from an
        // empty local one but reads the same device settings, so the two can differ only through
        // something kept too long.
        gdev_marker(&dev, k.x, k.y, k.size);
        gdev_marker_form fresh;
        gdev_marker_form_of(&dev, k.sym, k.size, &fresh);
        gw_marker want;
        // False means that there is nothing to draw, and then the device must not have called the
        // view at all.
        if (!gdev_marker_shape(&dev, fresh, k.x, k.y, &want)) {
            EXPECT_EQ(taker.count, before);
            continue;
        }
        ASSERT_EQ(taker.count, before + 1);
        const gw_marker& got = taker.last;
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.stroke, want.stroke);
        EXPECT_EQ(got.n, want.n);
        // Both sides come from the same arithmetic on the same inputs, so the values are compared
        // exactly.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(got.v[i], want.v[i]) << "value " << i;
    }
    // taker is gone when this function returns, while the device lives on in the fixture.
    dev.view = &view;
}

TEST_F(Screen, ConnectStyleFourStartsAgainWhenXGoesBack)
{
    const int32_t id = two_column_serset("x", "y", {{1, 1}, {2, 2}, {1.5, 1.5}, {3, 3}});
    gdev_screen_op(&dev, 0);
    // A factor of 1000 turns data units into page units, so the 1.5 of the third row lies at 1500.
    ctx.regs.xbeta = ctx.regs.ybeta = 1000;
    // The serset is found by its id, and the variables by their position, counted from 0.
    ctx.opt.serset = id;
    ctx.opt.xvar = 0;
    ctx.opt.yvar = 1;
    ctx.regs.connect_type = 4;
    size_t n = view.calls.size();
    gdev_screen_op(&dev, 149);
    std::vector<std::string> lines = drawn_after(n);
    // Four points would normally give three segments; the one from 2 back to 1.5 is left out.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 5), "line ");
    // 1 -> 2, then a new line from 1.5 to 3.
    auto x_at = [&](double gx) { return gdev_x_to_px(&dev, gx); };
    char want[64];
    // Only the start of the text is compared, which fixes where the second line begins. Two
    // decimals are used as in the view's own record.
    snprintf(want, sizeof want, "line %.2f", x_at(1500));
    EXPECT_EQ(lines[1].substr(0, strlen(want)), want);
    // Sersets are global and would otherwise remain for the next test.
    serset_drop_all();
}

TEST_F(Screen, CoordinateMapsAndPenSelection)
{
    // The two directions do not use the same width: to pixels it is 500 * 1001 / 1000 = 500.5, and
    // back it is 1000 * 500.5 / 1000, dividing by the width less 1. A round trip therefore turns
    // 500 into 500.5.
    ctx.regs.xmetric = 1000;
    dev.left = 0;
    dev.right = 1001;
    EXPECT_DOUBLE_EQ(gdev_x_to_px(&dev, 500), 500.5);
    EXPECT_DOUBLE_EQ(gdev_px_to_x(&dev, 500.5), 500.5);
    // The back-conversion of y uses the horizontal scale.
    ctx.regs.ymetric = 1000;
    // The window is 1001 wide but 501 high, so using the horizontal scale for y gives a visibly
    // different value.
    dev.top = 0;
    dev.bottom = 501;
    EXPECT_NE(gdev_px_to_y(&dev, gdev_y_to_px(&dev, 200)), 200);

    // Starting the page works out the window edges again, replacing the ones set by hand above.
    gdev_screen_op(&dev, 0);
    // Highlight mode 2: 1-pixel blue lines, nothing filled.
    dev.highlight = 2;
    // A wide pen and a full shade are set so that the highlight has something to override.
    ctx.regs.curpen.width = 50;
    ctx.regs.curshade.level = 100;
    ctx.regs.curshade.pattern = 0;
    // Op 148 makes a setting current, and sub says which: 5 is the pen, 9 the shade and 15 the
    // text.
    ctx.opt.sub = 5;
    gdev_screen_op(&dev, 148);
    EXPECT_EQ(view.calls.back(), "stroke 79 128 255 1.00");
    ctx.opt.sub = 9;
    gdev_screen_op(&dev, 148);
    // An alpha of 0 is what leaves shapes unfilled.
    EXPECT_EQ(dev.pc.fill.a, 0);
    dev.highlight = 0;
    // A text of 0.1 points still selects a 1-pixel font.
    ctx.regs.curtext.size = 0.1;
    ctx.opt.sub = 15;
    gdev_screen_op(&dev, 148);
    EXPECT_EQ(view.calls.back(), "font Helvetica 1.00");
    // An open path: op 145 strokes a thin pen at 1 pixel, op 60 as it is.
    dev.pc.pen_px = 0.5;
    gdev_screen_op(&dev, 59);
    gdev_screen_op(&dev, 145);
    EXPECT_EQ(view.calls.back(), "pathstroke 1.00");
    gdev_screen_op(&dev, 60);
    // Op 60 sends one more call after the close, so the close is the last but one.
    EXPECT_EQ(view.calls[view.calls.size() - 2], "pathclose 0.50");
}

TEST_F(Screen, ObjectRecordsKeepTheirBounds)
{
    view.diagram = true;
    gdev_screen_op(&dev, 0);
    ctx.opt.sub = 5;
    // A pen of width 0 is used so that the growth of the paint bounds, checked below, is the
    // smallest one.
    ctx.regs.curpen.width = 0;
    gdev_screen_op(&dev, 148);
    ctx.opt.objkind = 7;
    // The record's position is 7 less than this: 107 is kept as 100.
    dev.rec_pos = 107;
    gdev_screen_op(&dev, 69);
    ASSERT_NE(dev.obj, nullptr);
    // With an object already open the second start changes nothing, so a single op 70 is enough to
    // finish it and one object is counted.
    gdev_screen_op(&dev, 69);  // one at a time
    ctx.opt.x1 = 0;
    ctx.opt.y1 = 0;
    ctx.opt.x2 = 16000;
    ctx.opt.y2 = 0;
    gdev_screen_op(&dev, 48);
    ctx.regs.symbol = 1;
    ctx.opt.x1 = 30000;
    ctx.opt.y1 = 20000;
    gdev_screen_op(&dev, 52);  // markers do not count
    // The end hands the object to the view and clears the device's pointer, so the next op 69 can
    // open a new one.
    gdev_screen_op(&dev, 70);
    EXPECT_EQ(dev.obj, nullptr);
    ASSERT_EQ(view.objects.size(), 1u);
    const gr_object_rec& o = *view.objects[0];
    EXPECT_EQ(o.position, 100);
    EXPECT_EQ(o.ids[0], 7);
    EXPECT_EQ(o.has_first, 1);
    EXPECT_DOUBLE_EQ(o.first[2], gdev_x_to_px(&dev, 16000));
    // The width is that of the line from 0 to 16000. Had the marker at 30000 been counted, it
    // would be nearly twice as large.
    EXPECT_DOUBLE_EQ(o.geometry.w, gdev_x_to_px(&dev, 16000) - gdev_x_to_px(&dev, 0));
    EXPECT_DOUBLE_EQ(o.geometry.h, 0);
    // A thin pen grows the paint bounds by 1 pixel.
    EXPECT_DOUBLE_EQ(o.paint.h, 2);

    // Printing, a highlight pass or a file's records record nothing.
    for (int k = 0; k < 3; ++k) {
        dev.target = k == 0 ? GR_TARGET_PRINT : GR_TARGET_SCREEN;
        dev.highlight = k == 1 ? 3 : 0;
        dev.rec_from_file = k == 2;
        gdev_screen_op(&dev, 69);
        EXPECT_EQ(dev.obj, nullptr) << k;
        // With no object open, ending one must not hand anything to the view.
        gdev_screen_op(&dev, 70);
    }
    EXPECT_EQ(view.objects.size(), 1u);
}

TEST_F(Screen, PlainMarkupAndStrokeText)
{
    gdev_screen_op(&dev, 0);
    ctx.regs.curtext.size = 12;
    ctx.regs.curtext.valign = 1;
    ctx.opt.sub = 15;
    gdev_screen_op(&dev, 148);
    // The pixel size is kept because the expected run sizes and widths below are computed from it.
    const double px = dev.pc.text_px;
    // Vertical code 1 moves the anchor up by half the font height.
    ctx.opt.x1 = 10000;
    ctx.opt.y1 = 10000;
    snprintf(ctx.opt.text, sizeof ctx.opt.text, "%s", "abc");
    // The length is passed beside the text and has to be set again whenever the text changes.
    ctx.opt.textlen = 3;
    gdev_screen_op(&dev, 150);
    char want[128];
    snprintf(want, sizeof want, "text %.2f %.2f 0 9 abc", gdev_x_to_px(&dev, 10000),
             gdev_y_to_px(&dev, 10000 + gdev_font_height(&dev) / 2.0));
    EXPECT_EQ(view.calls.back(), want);
    // The shift applies to the drawing only; the current point keeps the y that was asked for.
    EXPECT_EQ(ctx.opt.ycur, 10000);

    // Markup: the second run raised at 0.583 of the size; a face change to
    // default returns to the first face; right alignment puts the box's left
    // edge at the anchor less the width.
    ctx.regs.curtext.valign = 2;
    ctx.regs.curtext.halign = 2;
    // sub is still 15, so this applies the changed alignment to the text setting.
    gdev_screen_op(&dev, 148);
    snprintf(ctx.opt.text, sizeof ctx.opt.text, "%s", "ab{sup:2}{fontface \"ovMono\":c}{fontface \"default\":d}");
    ctx.opt.textlen = static_cast<int32_t>(strlen(ctx.opt.text));
    gdev_screen_op(&dev, 155);
    const std::string& r = view.calls.back();
    // The raised run's size is cut to whole pixels, and +1 marks its level; runs on the base line
    // show +0.
    snprintf(want, sizeof want, "[Helvetica %.2f +1 2]", std::trunc(px * 0.583));
    EXPECT_NE(r.find(want), std::string::npos) << r;
    EXPECT_NE(r.find("[Courier"), std::string::npos) << r;
    snprintf(want, sizeof want, "[Helvetica %.2f +0 d]", px);
    EXPECT_NE(r.find(want), std::string::npos) << r;
    // The recording view counts each character as 0.6 of its font size: a, b, c and d at full size
    // and the 2 at the reduced one.
    const double w = 0.6 * px * 4 + 0.6 * std::trunc(px * 0.583);
    EXPECT_EQ(ctx.opt.dev_scratch, static_cast<int32_t>(w));
    // The anchor is cut to a whole pixel before the width is subtracted. Doing it the other way
    // round could move the result by a pixel.
    const double left_px = std::trunc(gdev_x_to_px(&dev, 10000)) - w;
    // Back in page units the divisor is the width less 1, as in gdev_px_to_x, and the result is
    // rounded down.
    EXPECT_EQ(ctx.opt.x0text, std::floor(ctx.regs.xmetric * (left_px - dev.left) / (dev.right - dev.left - 1)));

    // The stroke font: strokes at 90 degrees in the text colour, solid even
    // under a dashed line pen, and the pen put back after.
    dev.stroke_font = 1;
    // Angles are in tenths of a degree, so 900 is a quarter turn.
    ctx.regs.curtext.angle = 900;
    ctx.regs.curtext.halign = 0;
    ctx.regs.curtext.r = 200;
    gdev_screen_op(&dev, 148);
    ctx.opt.sub = 5;
    // The pen is dashed so that dashes leaking into the letters, or a pen not put back, would
    // show.
    gr_linesty_parse(&ctx.regs.curpen.dash, "-");
    gdev_screen_op(&dev, 148);
    size_t n = view.calls.size();
    snprintf(ctx.opt.text, sizeof ctx.opt.text, "%s", "-");
    ctx.opt.textlen = 1;
    gdev_screen_op(&dev, 150);
    std::vector<std::string> drawn = drawn_after(n);
    // At least three calls are needed: the pen in the text colour, one or more lines, and the
    // former pen again.
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].substr(0, 11), "stroke 200 ");
    ASSERT_EQ(drawn[1].substr(0, 5), "line ");
    double x1, y1, x2, y2;
    ASSERT_EQ(sscanf(drawn[1].c_str(), "line %lf %lf %lf %lf", &x1, &y1, &x2, &y2), 4);
    EXPECT_NEAR(x1, x2, 1.0);  // the minus sign turned upright
    EXPECT_GT(std::fabs(y2 - y1), 1.0);
    EXPECT_EQ(drawn.back().substr(0, 11), "stroke 128 ");
    // The dash pattern has to come back along with the colour.
    EXPECT_EQ(dev.pc.pattern.count, ctx.regs.curpen.dash.count);
}

TEST_F(Screen, DiagramPageFitsItsZoomAndLabelsComeFromTheClassSystem)
{
    view.diagram = true;
    view.vis_w = 300;
    view.vis_h = 300;
    dev.kind = 3;
    gdev_screen_op(&dev, 0);
    // 6 x 4 in at 72 dpi is 432 x 288: the width limits, 300 / 432.
    EXPECT_EQ(dev.sem_zoom, 69);
    EXPECT_EQ(dev.mag, 69);
    EXPECT_EQ(dev.resx, 72);
    // 72 * 6 * 69 / 100 is 298.08, cut to 298, so the page fits the 300 pixels that are visible.
    EXPECT_EQ(dev.right - dev.left, static_cast<int>(72 * 6 * 69 / 100.0));
    auto has = [&](const std::string& c) { return std::find(view.calls.begin(), view.calls.end(), c) != view.calls.end(); };
    EXPECT_TRUE(has("zoom 69"));
    EXPECT_TRUE(has("scrollbars"));
    EXPECT_TRUE(has("clearobjects"));

    // Coded labels: -2 names __D_N2 and 3.9 names __D_3.
    const int32_t id = two_column_serset("x", "c", {{1000, -2}, {1000, 3.9}, {1000, 5}});
    cls_init();
    cls_key cls, m;
    // A value is cut to a whole number to form the member name, with N for a minus sign. The third
    // row's 5 has no member here, so it gets no label.
    ASSERT_EQ(cls_new_class(&cls, "gdev_labs"), 0);
    cls_key s1, s2;
    ASSERT_EQ(cls_new_string(&s1, nullptr, "minus two"), 0);
    ASSERT_EQ(cls_new_string(&s2, nullptr, "three"), 0);
    ASSERT_EQ(cls_add_member(&m, cls, s1, "__D_N2", true), 0);
    ASSERT_EQ(cls_add_member(&m, cls, s2, "__D_3", true), 0);
    // Labels are looked up through the class, so the class and its members must exist before op
    // 153 runs.
    ctx.opt.labels = cls_find("gdev_labs");
    ctx.opt.serset = id;
    // Both coordinates come from x, which is 1000 in each row; the second variable supplies the
    // codes.
    ctx.opt.xvar = 0;
    ctx.opt.yvar = 0;
    ctx.opt.labvar = 1;
    ctx.opt.sub = 15;
    gdev_screen_op(&dev, 148);
    size_t n = view.calls.size();
    gdev_screen_op(&dev, 153);
    std::vector<std::string> drawn = drawn_after(n);
    // Three rows give two texts, since a code without a member is skipped and not printed as a
    // number.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NE(drawn[0].find(" minus two"), std::string::npos) << drawn[0];
    EXPECT_NE(drawn[1].find(" three"), std::string::npos) << drawn[1];
    // Op 54 redraws at once.
    gdev_screen_op(&dev, 54);
    EXPECT_EQ(view.redraws, 1);
    // The classes and sersets are global, so both are emptied for the tests that follow.
    cls_reset();
    serset_drop_all();
}

}  // namespace
