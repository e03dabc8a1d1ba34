// Old-style plots: the panel grid, pie slices, pens, and an old graph file
// fitted into a panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/temp_names.h"
#include "graph/cmd/graph7_cmd.h"
#include "graph/cmd/graph7_style.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr7/gr7_layout.h"
#include "graph/gr7/gr7_play.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_record.h"

namespace {

struct cell_pos {
    int32_t size, row, col;
    bool operator==(const cell_pos&) const = default;
};

cell_pos pos_of(int32_t i, int32_t n, bool totals)
{
    cell_pos c{};
    gr7_grid_pos(i, n, totals, &c.size, &c.row, &c.col);
    return c;
}

TEST(Graph7Grid, TotalsTakeTheLastCellOrOpenARowAndColumn)
{
    // Four groups and their totals: the groups fill the top-left 2 by 2 of
    // a 3 by 3 grid, the totals cell 9.
    EXPECT_EQ(pos_of(1, 5, true), (cell_pos{3, 1, 1}));
    EXPECT_EQ(pos_of(2, 5, true), (cell_pos{3, 1, 2}));
    EXPECT_EQ(pos_of(3, 5, true), (cell_pos{3, 2, 1}));
    EXPECT_EQ(pos_of(4, 5, true), (cell_pos{3, 2, 2}));
    EXPECT_EQ(pos_of(5, 5, true), (cell_pos{3, 3, 3}));
    // Three groups and their totals: a 2 by 2 grid, the totals bottom right.
    EXPECT_EQ(pos_of(3, 4, true), (cell_pos{2, 2, 1}));
    EXPECT_EQ(pos_of(4, 4, true), (cell_pos{2, 2, 2}));
    // Five cells without totals are read in order in a 3 by 3 grid.
    EXPECT_EQ(pos_of(4, 5, false), (cell_pos{3, 2, 1}));
    EXPECT_EQ(pos_of(5, 5, false), (cell_pos{3, 2, 2}));
}

TEST(Graph7Grid, CellBoxesTextAndOuterEdges)
{
    gr7_box region;
    region.v[0] = 0;
    region.v[1] = 0;
    region.v[2] = 1000;
    region.v[3] = 3001;
    region.v[4] = 400;
    region.v[5] = 200;
    gr7_box cell;
    uint8_t e[4];
    // In a 2 by 2 grid the text is three quarters of the region's; the
    // last cell of three lies bottom left with nothing below or to its
    // left, and the cell above it.
    gr7_grid_cell(3, 3, false, region, &cell, e);
    EXPECT_EQ(cell.v[0], 500);
    EXPECT_EQ(cell.v[1], 0);
    EXPECT_EQ(cell.v[2], 1000);
    EXPECT_EQ(cell.v[3], 1501);  // 3001 / 2 rounded half up
    EXPECT_EQ(cell.v[4], 300);
    EXPECT_EQ(cell.v[5], 150);
    EXPECT_EQ(std::vector<uint8_t>(e, e + 4), (std::vector<uint8_t>{0, 1, 1, 1}));
    gr7_grid_cell(2, 3, false, region, &cell, e);
    EXPECT_EQ(std::vector<uint8_t>(e, e + 4), (std::vector<uint8_t>{1, 0, 1, 1}));
    // A 3 by 3 grid: text two thirds... of a third: 2 over the size.
    gr7_grid_cell(1, 9, false, region, &cell, e);
    EXPECT_EQ(cell.v[4], 267);
}

TEST(Graph7Pie, SlicesAreWholeUnitsAndTheLastClosesTheCircle)
{
    std::vector<int32_t> ends;
    gr7_pie_ends({30.0 / 40, 10.0 / 40}, &ends);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], 24575);
    EXPECT_EQ(ends[1] - ends[0], 8192);
    gr7_pie_ends({1.0 / 3, 1.0 / 3, 1.0 / 3}, &ends);
    EXPECT_EQ(ends, (std::vector<int32_t>{10922, 21844, 32767}));
}

TEST(Graph7Style, PensConnectionsAndSymbols)
{
    int32_t pens[3];
    EXPECT_EQ(gr7_pens_from_digits("12", pens, 3), 0);
    EXPECT_EQ(std::vector<int32_t>(pens, pens + 3), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(gr7_pens_from_digits("1a", pens, 3), 198);
    int32_t many[10];
    gr7_default_pens(many, 10);
    EXPECT_EQ(many[7], 9);
    EXPECT_EQ(many[8], 1);
    EXPECT_EQ(many[9], 2);

    gr7_conn_rec c[3];
    bool sort = false;
    ASSERT_EQ(gr7_parse_connect("l[-]||", c, 3, 3, &sort), 0);
    EXPECT_EQ(c[0].code, 1);
    EXPECT_STREQ(c[0].pat, "-");
    EXPECT_EQ(c[1].code, 5);
    EXPECT_STREQ(c[1].pat, "l");
    EXPECT_EQ(c[2].code, 0);
    EXPECT_FALSE(sort);
    const struct {
        const char* text;
        int32_t rc;
    } bad[] = {{"||", 198}, {"l|", 198}, {"l[x]", 198}, {"l[--------]", 198}, {"l[-", 198}, {"q", 198}};
    for (const auto& b : bad) EXPECT_EQ(gr7_parse_connect(b.text, c, 3, 1, &sort), b.rc) << b.text;
    ASSERT_EQ(gr7_parse_connect("s", c, 3, 1, &sort), 0);
    EXPECT_TRUE(sort);

    gr7_marker_rec m[3];
    ASSERT_EQ(gr7_parse_symbols("O i [_n]", m, 3, false), 0);
    EXPECT_EQ(m[0].symbol, 1);
    EXPECT_EQ(m[1].symbol, GR7_INVISIBLE);
    EXPECT_TRUE(m[2].text);
    EXPECT_EQ(m[2].symbol, 0);
    EXPECT_EQ(gr7_parse_symbols("OOOO", m, 3, false), 198);
}

// The op-48 records of the current graph's stream, replayed.
std::vector<std::string> lines_of(ginfodf* c)
{
    gr_recdev rec;
    rec.ctx = c;
    gr_rec_replay(c, &c->stream, {gr_recording_device, &rec});
    std::vector<std::string> out;
    for (size_t i = 0; i < rec.ops.size(); ++i)
        if (rec.ops[i] == GR_OP_LINE) out.push_back(rec.lines[i]);
    return out;
}

TEST(Graph7Using, AVersionOneFileFitsItsCell)
{
    snprintf(tmpdir_path, sizeof tmpdir_path, "%s", ::testing::TempDir().c_str());
    size_t len = strlen(tmpdir_path);
    if (len > 1 && tmpdir_path[len - 1] == '/') tmpdir_path[len - 1] = 0;
    const std::string path = std::string(tmpdir_path) + "/v1_" + std::to_string(getpid()) + ".gph";
    // Page 23063 by 32000, then a line from the top-left corner to the
    // bottom-right one, and the end.
    const uint8_t file[] = {129, 132, 1, 2, 0, 0x17, 0x5a, 0x00, 0x7d, 48, 0, 0, 0, 0, 0x17, 0x5a, 0x00, 0x7d, 0, 15};
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(file, 1, sizeof file, f);
    fclose(f);

    gr_init();
    ASSERT_EQ(gr7_begin_plot(nullptr, 6, 4), 0);
    gr7_player pl;
    pl.path = path;
    ASSERT_EQ(gr7_file_check(&pl, true), 0);
    EXPECT_EQ(pl.version, 1);
    EXPECT_EQ(gr7_file_check(&pl, false), 6005);
    pl.whole = false;
    pl.r0 = 0;
    pl.c0 = 16000;
    pl.h = 23063;
    pl.w = 16000;
    ASSERT_EQ(gph_play_old(&pl), 0);
    EXPECT_EQ(pl.H, 23063);
    EXPECT_EQ(pl.W, 32000);
    // Column 32000 of the file is the cell's right column.
    gr7_line(0, 16000, 23063, 32000);
    ginfodf* c = gr_cur_ctx;
    gr7_end_plot(0);
    const std::vector<std::string> lines = lines_of(c);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], lines[1]);
    unlink(path.c_str());
}

}  // namespace
