// The screen graph device on the recording view: ending, the page set-up of
// copies, colour modes, markers and connected lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/temp_names.h"
#include "data/dataset.h"
#include "graph/gdev_screen.h"
#include "graph/serset_store.h"
#include "support/output_capture.h"

namespace {

struct Screen : ::testing::Test {
    ginfodf ctx;
    gw_recording_view view;
    gdev_screen dev;
    void SetUp() override
    {
        dev.ctx = &ctx;
        dev.view = &view;
        ctx.opt.xmetric = ctx.regs.xmetric = 32000;
        ctx.opt.ymetric = ctx.regs.ymetric = 21333;
    }
    std::vector<std::string> drawn_after(size_t from) const
    {
        return std::vector<std::string>(view.calls.begin() + static_cast<long>(from), view.calls.end());
    }
};

TEST_F(Screen, EndingOnceAndNothingWithoutAView)
{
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
    size_t n = view.calls.size();
    EXPECT_EQ(gdev_screen_op(&dev, 15), 1);
    gdev_screen_op(&dev, 5001);
    EXPECT_EQ(view.calls.size(), n);
}

TEST_F(Screen, CopiesAreCappedAt32000Pixels)
{
    struct {
        double xe, ye;
        int w, h;
    } rows[] = {{40000, 20000, 32000, 16000}, {40000, 40000, 32000, 32000}, {20000, 40000, 16000, 32000},
                {3000, 2000, 3000, 2000}};
    ctx.exporting_bitmap = 1;
    for (auto r : rows) {
        ctx.opt.xmetric = r.xe;
        ctx.opt.ymetric = r.ye;
        gdev_screen_op(&dev, 0);
        EXPECT_EQ(dev.right - dev.left, r.w) << r.xe;
        EXPECT_EQ(dev.bottom - dev.top, r.h) << r.ye;
    }
}

TEST_F(Screen, GreyModes)
{
    struct {
        int mode, reverse, out;
    } rows[] = {{3, 0, 76}, {3, 2, 179}, {2, 0, 85}, {4, 0, 255}, {0, 2, 170}};
    for (auto r : rows) {
        int32_t R = 255, G = 0, B = 0;
        ctx.regs.naturally_white = static_cast<uint8_t>(r.reverse);
        gdev_print_color(&ctx, &R, &G, &B, r.mode);
        EXPECT_EQ(R, r.out) << r.mode;
        EXPECT_EQ(G, r.out);
    }
    int32_t R = 10, G = 20, B = 30;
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
    ctx.opt.size = 400;
    gdev_screen_op(&dev, 61);
    EXPECT_EQ(view.calls[n + 1].substr(0, 9), "filloval ");
    ctx.regs.symbol = 255;
    n = view.calls.size();
    ctx.opt.x1 = 100;
    gdev_screen_op(&dev, 61);
    EXPECT_EQ(view.calls.size(), n);
    EXPECT_EQ(ctx.opt.xcur, 100);
}

TEST_F(Screen, ConnectStyleFourStartsAgainWhenXGoesBack)
{
    snprintf(tmpdir_path, sizeof tmpdir_path, "%s", ::testing::TempDir().c_str());
    size_t len = strlen(tmpdir_path);
    if (len > 1 && tmpdir_path[len - 1] == '/') tmpdir_path[len - 1] = 0;
    process_number = getpid() % 100000;
    serset_table_init();
    serset_header_clear();
    serset_add_var("x", "%9.0g", ST_DOUBLE);
    serset_add_var("y", "%9.0g", ST_DOUBLE);
    ASSERT_EQ(serset_new(), 0);
    const double xs[] = {1, 2, 1.5, 3};
    for (double x : xs) {
        uint8_t* row = serset_append_row();
        ASSERT_NE(row, nullptr);
        serset_put_num(row, 0, x);
        serset_put_num(row, 1, x);
    }
    serset_finish_minmax();
    const int32_t id = serset_current_id();
    ASSERT_EQ(serset_release(), 0);
    gdev_screen_op(&dev, 0);
    ctx.regs.xbeta = ctx.regs.ybeta = 1000;
    ctx.opt.serset = id;
    ctx.opt.xvar = 0;
    ctx.opt.yvar = 1;
    ctx.regs.connect_type = 4;
    size_t n = view.calls.size();
    gdev_screen_op(&dev, 149);
    std::vector<std::string> lines = drawn_after(n);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 5), "line ");
    // 1 -> 2, then a new line from 1.5 to 3.
    auto x_at = [&](double gx) { return gdev_x_to_px(&dev, gx); };
    char want[64];
    snprintf(want, sizeof want, "line %.2f", x_at(1500));
    EXPECT_EQ(lines[1].substr(0, strlen(want)), want);
    serset_drop_all();
}

}  // namespace
