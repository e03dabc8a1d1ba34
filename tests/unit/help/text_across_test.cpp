// Text windows as a user meets them, across their parts: output stored by
// the sink, a selection dragged with the mouse or made by find, and what a
// copy then puts on the clipboard; in the Results window also after the
// ring has dropped its oldest lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/output_stream.h"
#include "help/line_ring.h"
#include "help/text_port_record.h"
#include "help/viewer/view_mouse.h"
#include "help/viewer_file.h"
#include "help/win_copy.h"
#include "help/win_find.h"
#include "help/win_sink.h"
#include "support/scratch_prefs.h"

namespace {

int across_view_stand_in;
textwin_view* const across_view = reinterpret_cast<textwin_view*>(&across_view_stand_in);

// A recording port that keeps what each copy put on the clipboard.
class clipboard_port : public textwin_recording_port {
public:
    std::vector<std::string> clips;
    void copy_bytes(wininfodf* w, const char* bytes, int len, int mode) override
    {
        textwin_recording_port::copy_bytes(w, bytes, len, mode);
        clips.emplace_back(bytes, static_cast<size_t>(len));
    }
};

// A window with a view of 7-pixel columns and 13-pixel rows, filled by a
// real output stream through the sink.
class TextWinAcross : public ::testing::TestWithParam<int> {
protected:
    scratch_prefs prefs{"textwin-across"};
    clipboard_port port;
    textwin_port_guard guard{&port};
    wininfodf w;

    void SetUp() override
    {
        win_init(&w);
        w.kind = GetParam();
        w.view = across_view;
        w.rows = 10;
        w.lineheight = 13;
        w.charwidth = 7;
        w.leftmargin = 3;
        if (w.kind == WIN_KIND_RESULTS) {
            w.filebuf = 0;
            w.buf = view_ring_new(20000, nullptr);
        } else {
            w.buf = view_lf_new(WIN_PAGE_LINE_MAX);
        }
        ASSERT_TRUE(w.buf);
    }
    void TearDown() override
    {
        if (w.filebuf) view_lf_free(static_cast<infbufdf*>(w.buf));
        else view_ring_free(static_cast<circbufdf*>(w.buf));
        w.buf = nullptr;
    }
    void show(const std::string& ovtx)
    {
        out_stream* s = out_stream_new(0);
        out_stream_set_sink(s, win_sink, &w);
        out_stream_ovtx(s, ovtx.data(), static_cast<long>(ovtx.size()));
        out_stream_flush(s);
        out_stream_set_sink(s, nullptr, nullptr);
        out_stream_free(s);
    }
    // Presses at the cell of a visible row and column, drags to another and
    // lets go there.
    void drag(int row0, int col0, int row1, int col1)
    {
        auto x = [&](int col) { return w.leftmargin + col * w.charwidth + 2; };
        auto y = [&](int row) { return row * w.lineheight + 5; };
        win_mouse_down(&w, x(col0), y(row0));
        win_mouse_drag(&w, x(col1), y(row1));
        win_mouse_up(&w, 0, 0, x(col1), y(row1));
    }
    std::string copy(int32_t mode)
    {
        port.clips.clear();
        win_copy(&w, mode);
        return port.clips.empty() ? "<nothing>" : port.clips.back();
    }
};

TEST_P(TextWinAcross, ADraggedSelectionCopiesTheCellsItCovers)
{
    show("{txt}alpha beta\n{res}gamma delta\n{err}epsilon\n");
    drag(0, 6, 2, 2);
    EXPECT_EQ(copy(WIN_COPY_TEXT), "beta\ngamma delta\neps");
    drag(1, 10, 1, 6);  // leftwards on one line
    EXPECT_EQ(copy(WIN_COPY_TEXT), "delta");
    drag(1, 3, 1, 3);  // a click
    EXPECT_EQ(w.selecting, 0);
    EXPECT_EQ(copy(WIN_COPY_TEXT), "<nothing>");
}

TEST_P(TextWinAcross, WhatFindSelectsIsWhatACopyTakes)
{
    show("{txt}one \xE4\xB8\xAD" "needle here\n{txt}and a {res}needle{txt} there\n");
    win_find("needle", WIN_FIND_NEXT, 0, &w);
    EXPECT_EQ(copy(WIN_COPY_TEXT), "needle");
    win_find("needle", WIN_FIND_NEXT, 0, &w);
    EXPECT_EQ(copy(WIN_COPY_TEXT), "needle");
    EXPECT_EQ(w.selline0, 1);
    win_find("ere", WIN_FIND_NEXT, 0, &w);
    EXPECT_EQ(copy(WIN_COPY_HTML).substr(105),
              "<HTML><BODY><!--StartFragment--><TABLE BORDER><tr><td>ere</td></tr></TABLE>"
              "<!--EndFragment--></BODY></HTML>");
}

TEST_P(TextWinAcross, ATableOfRealOutputCopiesAsCells)
{
    show("{txt}{space 4}Variable {c |}{space 7}Obs{space 8}Mean\n"
         "{txt}{hline 13}{c +}{hline 22}\n"
         "{txt}{space 9}mpg {c |}{space 8}74{space 4}21.2973\n");
    drag(0, 0, 2, 40);
    EXPECT_EQ(copy(WIN_COPY_TEXT),
              "    Variable |       Obs        Mean\n"
              "-------------+----------------------\n"
              "         mpg |        74    21.2973");
    EXPECT_EQ(copy(WIN_COPY_TABLE), "\tVariable\tObs\tMean\n\t\t\t\n\tmpg\t74\t21.2973");
}

INSTANTIATE_TEST_SUITE_P(TextWinEach, TextWinAcross, ::testing::Values(WIN_KIND_RESULTS, WIN_KIND_VIEWER),
                         [](const auto& info) { return info.param == WIN_KIND_RESULTS ? "Results" : "Viewer"; });

TEST(TextWinAcrossResults, RowsOfAWrappedRingMeanTheSameLinesToMouseFindAndCopy)
{
    scratch_prefs prefs("textwin-across");
    clipboard_port port;
    textwin_port_guard guard(&port);
    wininfodf w;
    win_init(&w);
    w.kind = WIN_KIND_RESULTS;
    w.view = across_view;
    w.rows = 10;
    w.lineheight = 13;
    w.charwidth = 7;
    w.filebuf = 0;
    circbufdf* ring = view_ring_new(20000, nullptr);
    ASSERT_TRUE(ring);
    w.buf = ring;
    out_stream* s = out_stream_new(0);
    out_stream_set_sink(s, win_sink, &w);
    for (int i = 1; i <= 2000; ++i) {
        const std::string line = "{txt}line " + std::to_string(i) + (i == 1990 ? " needle" : "") + "\n";
        out_stream_ovtx(s, line.data(), static_cast<long>(line.size()));
    }
    out_stream_flush(s);
    out_stream_set_sink(s, nullptr, nullptr);
    out_stream_free(s);
    const int32_t dropped = win_dropped(&w);
    ASSERT_GT(dropped, 0);

    // The first visible row is the first kept line.
    win_mouse_down(&w, 1, 1);
    win_mouse_drag(&w, 7 * 8, 1);
    win_mouse_up(&w, 0, 0, 7 * 8, 1);
    auto copied = [&] {
        port.clips.clear();
        win_copy(&w, WIN_COPY_TEXT);
        return port.clips.empty() ? std::string("<nothing>") : port.clips.back();
    };
    EXPECT_EQ(copied(), ("line " + std::to_string(dropped + 1)).substr(0, 9));
    win_find("needle", WIN_FIND_NEXT, 0, &w);
    EXPECT_EQ(copied(), "needle");
    // From a row the ring dropped: the copy starts with the first line kept.
    w.selecting = 1;
    w.selline0 = 0;
    w.selcol0 = 3;
    w.selline1 = dropped + 1;
    w.selcol1 = 255;
    EXPECT_EQ(copied(), "line " + std::to_string(dropped + 1) + "\nline " + std::to_string(dropped + 2));
    view_ring_free(ring);
}

}  // namespace
