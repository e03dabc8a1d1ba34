// The boxes of the display layout: their pictures (row groups, shared
// spare width, junctions) and what running the compiled programs prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events.h"
#include "core/output.h"
#include "data/listlayout.h"
#include "support/output_capture.h"

namespace {

// Columns whose cells show the row and column ("r1c0"), whose names are
// "n<col>", and a sample of the given observations.
struct fake_list {
    std::vector<int32_t> widths;
    std::vector<int64_t> sample;
    int64_t break_at = 0;  // the cell of this row sets the break flag
    std::string buf;
    dm_list_box box;

    fake_list(std::vector<int32_t> w, std::vector<int64_t> rows, int32_t linesize)
        : widths(std::move(w)), sample(std::move(rows))
    {
        box.ncols = static_cast<int32_t>(widths.size());
        box.widths = widths.data();
        box.obs_width = 4;
        box.linesize = linesize;
        box.ctx = this;
        box.cell = [](void* ctx, int32_t col, int64_t row) -> const char* {
            auto* self = static_cast<fake_list*>(ctx);
            if (row == self->break_at) break_flag = 1;
            std::string t = row > 0 ? "r" + std::to_string(row) : row == DM_LIST_ROW_MEAN ? "mean" : "n";
            return self->pad(t + "c" + std::to_string(col), col);
        };
        box.name = [](void* ctx, int32_t col, int32_t line, int64_t) -> const char* {
            auto* self = static_cast<fake_list*>(ctx);
            return self->pad((line ? "m" : "n") + std::to_string(col), col);
        };
        box.obs_label = [](void*, int64_t row) -> int32_t {
            char label[16];
            snprintf(label, sizeof label, row > 0 ? "%3lld." : "    ", static_cast<long long>(row));
            return out_text(label);
        };
        box.next_obs = [](void* ctx, int64_t prev) -> int64_t {
            auto* self = static_cast<fake_list*>(ctx);
            for (int64_t o : self->sample)
                if (o > prev) return o;
            return 0;
        };
    }
    const char* pad(std::string t, int32_t col)
    {
        t.resize(static_cast<size_t>(widths[static_cast<size_t>(col)]), ' ');
        buf = t;
        return buf.c_str();
    }
};

class ListLayoutTest : public ::testing::Test {
protected:
    void TearDown() override { break_flag = 0; }
};

TEST_F(ListLayoutTest, GroupFramesAndTheirJunctions)
{
    const struct {
        const char* what;
        std::vector<int32_t> widths;
        int32_t linesize;
        const char* picture;
    } cases[] = {
        {"one group is framed with tees above its bars",
         {4, 5},
         79,
         "%    (------T-------)\n"
         "#    |_B   _|_B    _|\n"
         "%    |_B   _|_B    _|\n"
         "%    [------=-------]\n"},
        // The first group holds three columns (4 + 4 + 11 and their frames:
        // 34 wide); the second, one column of 4 (13 wide), gets the 21 spare
        // columns, 10 to the left of its cell and 11 to the right.
        {"narrower groups share their spare width and junctions meet",
         {4, 4, 11, 4},
         40,
         "%    (------T------T-------------)\n"
         "#    |_B   _|_B   _|_B          _|\n"
         "%    |_B   _|_B   _|_B          _|\n"
         "%    <------=------=------------->\n"
         "%    |___________B   ____________|\n"
         "%    |___________B   ____________|\n"
         "%    [---------------------------]\n"},
        // Both groups have a bar at the same place: first group 4 + 4,
        // second 4 + 4 below it.
        {"a bar of the next group under one of this group makes a cross",
         {4, 4, 4, 4},
         23,
         "%    (------T------)\n"
         "#    |_B   _|_B   _|\n"
         "%    |_B   _|_B   _|\n"
         "%    <------+------>\n"
         "%    |_B   _|_B   _|\n"
         "%    |_B   _|_B   _|\n"
         "%    [------=------]\n"},
    };
    for (const auto& c : cases) {
        fake_list f(c.widths, {1}, c.linesize);
        EXPECT_EQ(dm_list_picture(&f.box, 0), c.picture) << c.what;
    }
}

TEST_F(ListLayoutTest, HeaderRepetitionSplitsNamesFromValues)
{
    fake_list f({4}, {1, 2, 3}, 79);
    f.box.header_every = 2;
    EXPECT_EQ(dm_list_picture(&f.box, 1),
              "%    (------)\n"
              "#    |_B   _|\n"
              "%    [------]\n");
    EXPECT_EQ(dm_list_picture(&f.box, 0),
              "%    (------)\n"
              "#    |_B   _|\n"
              "%    [------]\n");

    output_capture cap;
    ASSERT_EQ(dm_list_display(&f.box), 0);
    EXPECT_EQ(cap.text(),
              "\n"
              "     +------+\n"
              "     | n0   |\n"
              "     +------+\n"
              "\n"
              "     +------+\n"
              "  1. | r1c0 |\n"
              "     +------+\n"
              "\n"
              "     +------+\n"
              "  2. | r2c0 |\n"
              "     +------+\n"
              "\n"
              "\n"
              "     +------+\n"
              "     | n0   |\n"
              "     +------+\n"
              "\n"
              "     +------+\n"
              "  3. | r3c0 |\n"
              "     +------+\n");
}

TEST_F(ListLayoutTest, EveryNameLineRevisitsTheGroupsColumns)
{
    fake_list f({4, 4}, {7}, 79);
    f.box.name_lines = 2;
    f.box.summaries = DM_LIST_SUM_MEAN;
    output_capture cap;
    ASSERT_EQ(dm_list_display(&f.box), 0);
    EXPECT_EQ(cap.text(),
              "\n"
              "     +-------------+\n"
              "  7. | n0   | n1   |\n"
              "     | m0   | m1   |\n"
              "     | r7c0 | r7c1 |\n"
              "     +-------------+\n"
              "\n"
              "     +-------------+\n"
              "     | n0   | n1   |\n"
              "     | m0   | m1   |\n"
              "     | mean | mean |\n"
              "     +-------------+\n");
}

TEST_F(ListLayoutTest, OneObservationShowsOneBoxAndNoSummaries)
{
    fake_list f({4}, {2, 3}, 79);
    f.box.one_obs = 1;
    f.box.summaries = DM_LIST_SUM_MEAN | DM_LIST_SUM_N;
    output_capture cap;
    ASSERT_EQ(dm_list_display(&f.box), 0);
    EXPECT_EQ(cap.text(), "\n     +------+\n  2. | n0   |\n     | r2c0 |\n     +------+\n");
}

TEST_F(ListLayoutTest, AColumnWiderThanTheLineFormsItsOwnGroupAndTheFrameStopsAt255)
{
    fake_list f({300, 4}, {1}, 79);
    const std::string pic = dm_list_picture(&f.box, 0);
    const std::string top = pic.substr(0, pic.find('\n'));
    EXPECT_EQ(top.size(), 255u);
    EXPECT_EQ(top.back(), ')');
    EXPECT_NE(pic.find("<---"), std::string::npos) << "the second column starts a group of its own";
}

TEST_F(ListLayoutTest, AProgramBeyondItsCapacityIsReported)
{
    fake_list f({4, 4}, {1}, 79);
    f.box.alloc2 = 20;
    output_capture cap;
    EXPECT_EQ(dm_list_display(&f.box), 1000);
    EXPECT_NE(cap.text().find("alloc2 needs to be larger than 20."), std::string::npos) << cap.text();
    f.box.alloc2 = 0;
    f.box.debug = 1;
    cap.clear();
    EXPECT_EQ(dm_list_display(&f.box), 0);
    EXPECT_NE(cap.text().find("allocating 582 to dipgm\nusing "), std::string::npos) << cap.text();
}

TEST_F(ListLayoutTest, BreakStopsAtTheNextCell)
{
    fake_list f({4, 4}, {1, 2, 3}, 79);
    f.break_at = 2;
    output_capture cap;
    EXPECT_EQ(dm_list_display(&f.box), 1);
    const std::string text = cap.text();
    EXPECT_NE(text.find("r2c0"), std::string::npos);
    EXPECT_EQ(text.find("r2c1"), std::string::npos);
    EXPECT_EQ(text.find("r3c0"), std::string::npos);
}

}  // namespace
