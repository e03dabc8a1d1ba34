// Printing: the logo drawn on a printed page, and a finished document handed
// to the print spool (lp along PATH; a stand-in script here).
#include <gtest/gtest.h>
#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <cstring>

#include "core/temp_names.h"
#include "graph/cmd/translate_print.h"
#include "graph/devices/gdev_cairo.h"
#include "graph/translate/tr_ps_text.h"
#include "support/output_capture.h"

namespace {

bool logo_white(cairo_surface_t* s, double x, double y)
{
    const unsigned char* d = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const uint32_t p = *reinterpret_cast<const uint32_t*>(d + static_cast<int>(y) * stride + 4 * static_cast<int>(x));
    return (p & 0xffffff) == 0xffffff;
}

TEST(PrintLogo, WhiteUprightLettersOnABlackBox)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 100);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const double x = 10, bottom = 90, w = 200, u = w / PS_LOGO_BOX_W;
    gw_draw_logo(cr, x, bottom, w);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const double base = bottom - 0.2 * u, o = x + 0.2 * u;
    double l = o;
    for (int i = 0; i < 4; ++i) l += ps_logo_letters[i].advance * u;
    struct probe {
        double px, py;
        bool white;
    } rows[] = {
        {x - 3, bottom - 10, true},                      // left of the box
        {x + 2, bottom - 2, false},                      // the box's corner
        {x + w - 2, bottom - PS_LOGO_BOX_H * u + 2, false},
        {x + w / 2, bottom - PS_LOGO_BOX_H * u - 3, true},  // above it
        {o + 0.1 * u, base - 0.5 * u, true},             // the O's left stroke
        {o + 0.4 * u, base - 0.5 * u, false},            // its hole
        {l + 0.5 * u, base - 0.1 * u, true},             // the L's foot
        {l + 0.5 * u, base - 0.7 * u, false},            // open above the foot
    };
    for (const probe& p : rows) EXPECT_EQ(logo_white(s, p.px, p.py), p.white) << p.px << "," << p.py;
    cairo_surface_destroy(s);
}

TEST(PrintPage, AtTheMarginsOrFittedAndCentred)
{
    struct row {
        double w, h, lm, tm;
        bool fit;
        double left, top, fw, fh;
    } rows[] = {
        {3, 2, 1.5, 0.5, false, 1.5, 0.5, 3, 2},      // as it is, however large
        {12, 4, 1, 1, false, 1, 1, 12, 4},
        {6, 4, 3, 3, true, 1, 3.3333, 6.5, 4.3333},    // wide: the width fills
        {2, 8, 0, 0, true, 3.125, 1, 2.25, 9},         // tall: the height fills
        {7, 7, 1, 1, true, 1, 2.25, 6.5, 6.5},         // square on a tall page
        {0, 4, 2, 2, true, 2, 2, 0, 4},                // nothing to fit
    };
    for (const row& r : rows) {
        tr_page_box b;
        b.w = r.w;
        b.h = r.h;
        tr_print_box(&b, r.lm, r.tm, r.fit);
        EXPECT_NEAR(b.left, r.left, 1e-3) << r.w << "x" << r.h;
        EXPECT_NEAR(b.top, r.top, 1e-3) << r.w << "x" << r.h;
        EXPECT_NEAR(b.w, r.fw, 1e-3) << r.w << "x" << r.h;
        EXPECT_NEAR(b.h, r.fh, 1e-3) << r.w << "x" << r.h;
    }
}

class PrintSpool : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = ::testing::TempDir();
        if (!dir_.empty() && dir_.back() != '/') dir_ += '/';
        dir_ += "spool_" + std::to_string(getpid());
        mkdir(dir_.c_str(), 0700);
        const char* p = getenv("PATH");
        path_ = p ? p : "";
        tmp_ = tmpdir_path;
        snprintf(tmpdir_path, sizeof tmpdir_path, "%s", dir_.c_str());
    }
    void TearDown() override
    {
        setenv("PATH", path_.c_str(), 1);
        snprintf(tmpdir_path, sizeof tmpdir_path, "%s", tmp_.c_str());
        for (const char* f : {"/lp", "/got", "/argc"}) unlink((dir_ + f).c_str());
        rmdir(dir_.c_str());
    }
    // An lp that keeps a copy of its file and the number of its arguments,
    // then exits with code.
    void stand_in(int code)
    {
        std::ofstream(dir_ + "/lp") << "#!/bin/sh\necho $# > '" << dir_ << "/argc'\ncat \"$1\" > '" << dir_
                                    << "/got'\nexit " << code << "\n";
        chmod((dir_ + "/lp").c_str(), 0700);
        setenv("PATH", (dir_ + ":" + path_).c_str(), 1);
    }
    std::string read_back(const char* f)
    {
        std::ifstream in(dir_ + f);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // A document to print whose name has blanks and a quote in it: it must
    // reach lp as one argument.
    std::string document()
    {
        const std::string p = dir_ + "/a page's $(name).pdf";
        std::ofstream(p) << "%PDF-1.5 page";
        return p;
    }
    std::string dir_, path_, tmp_;
};

TEST_F(PrintSpool, HandsTheFileToLpAndRemovesIt)
{
    stand_in(0);
    // The private file a printed document is made in.
    std::string made;
    ASSERT_EQ(tr_spool_file(&made), 0);
    struct stat st;
    ASSERT_EQ(stat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(made.compare(0, dir_.size() + 1, dir_ + "/"), 0);
    unlink(made.c_str());
    std::string p = document();
    EXPECT_EQ(tr_spool(p), 0);
    EXPECT_EQ(read_back("/argc"), "1\n");
    EXPECT_EQ(read_back("/got"), "%PDF-1.5 page");
    EXPECT_NE(stat(p.c_str(), &st), 0);
}

TEST_F(PrintSpool, ARefusalOrNoLpIsAnError)
{
    struct row {
        bool lp;
        int code;
        const char* said;
    } rows[] = {{true, 3, "Unable to print; system error=3"}, {false, 0, "Unable to print; system error=2"}};
    for (const row& r : rows) {
        if (r.lp) stand_in(r.code);
        else setenv("PATH", (dir_ + "/none").c_str(), 1);
        std::string p = document();
        output_capture cap;
        EXPECT_EQ(tr_spool(p), 691);
        const std::string said = cap.text();
        EXPECT_NE(said.find(r.said), std::string::npos) << said;
        struct stat st;
        EXPECT_NE(stat(p.c_str(), &st), 0);
        unlink((dir_ + "/lp").c_str());
    }
}

}  // namespace
