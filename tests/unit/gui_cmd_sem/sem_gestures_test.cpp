#include "gui/cmd/sem/sem_gestures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/gr_ctx.h"
#include "sem_fake_canvas.h"

namespace {

using sent_list = std::vector<std::string>;

// Two boxes with a third drawn over the first's corner, and a path between
// the two boxes, on a 400 x 300 device rectangle.
class SemGesturesTest : public ::testing::Test {
protected:
    enum { LEFT, RIGHT, OVER, PATH };
    void SetUp() override
    {
        gr_ctx_set_name(&c_, "sem1");
        c_.devrect = {0, 0, 300, 400};
        c_.sem.tool = SEM_TOOL_POINTER;
        canvas_.add(3, 10, 10, 50, 30);
        canvas_.add(3, 200, 10, 240, 30);
        canvas_.add(3, 40, 20, 80, 40);
        canvas_.add(1, 50, 20, 200, 20, LEFT, RIGHT);
        sem_fake_canvas::sent().clear();
    }
    // A press, an optional drag to the release point, and the release.
    int32_t click(sem_point press, sem_point release, bool shift = false, sem_press_hits hits = {})
    {
        sem_mouse_down(&canvas_, &g_, press, shift, false, hits);
        if (press.x != release.x || press.y != release.y) sem_mouse_dragged(&canvas_, &g_, release, shift, false, true);
        return sem_mouse_up(&canvas_, &g_, release, shift, false);
    }
    std::vector<int32_t> selection()
    {
        std::vector<int32_t> s;
        for (int32_t i = 0; i < canvas_.selection_count(); ++i) s.push_back(canvas_.selection_at(i));
        return s;
    }
    const sent_list& sent() { return sem_fake_canvas::sent(); }
    ginfodf c_;
    sem_fake_canvas canvas_{&c_};
    sem_gesture g_;
};

TEST_F(SemGesturesTest, PointerClicksSelectAndClear)
{
    // A click on an unselected object selects it, said once, bare.
    click({220, 20}, {220, 20});
    EXPECT_EQ(sent(), sent_list{"Selected 1"});
    EXPECT_EQ(selection(), std::vector<int32_t>{RIGHT});
    // Where objects overlap the one on top is hit.
    sem_fake_canvas::sent().clear();
    sem_mouse_down(&canvas_, &g_, {45, 25}, false, false, {});
    EXPECT_EQ(sent(), sent_list{"Selected 2"});
    sem_mouse_up(&canvas_, &g_, {45, 25}, false, false);
    // Empty canvas clears a selection, and says so once.
    sem_fake_canvas::sent().clear();
    click({300, 200}, {300, 200});
    EXPECT_EQ(sent(), sent_list{"Selected "});
    EXPECT_TRUE(selection().empty());
    sem_fake_canvas::sent().clear();
    click({300, 200}, {300, 200});
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(canvas_.timer_running(SEM_TIMER_PRESSED));
}

TEST_F(SemGesturesTest, ShiftClickOnTheSelectionIsAMoveOfNothing)
{
    canvas_.select(RIGHT);
    click({220, 20}, {220, 20}, true);
    EXPECT_EQ(sent(), sent_list{"MovedBy 0.000000 0.000000"});
    EXPECT_EQ(selection(), std::vector<int32_t>{RIGHT});
}

TEST_F(SemGesturesTest, RubberBandsSelectAndToggle)
{
    // Nothing selected: the band from empty canvas takes what it meets.
    EXPECT_EQ(click({0, 0}, {60, 35}), 1);
    EXPECT_EQ(sent(), (sent_list{"Selected  0 2 3"}));
    EXPECT_EQ(selection(), (std::vector<int32_t>{LEFT, OVER, PATH}));
    // Shift on an unselected object adds it; a Shift band over one
    // selected object takes it out.
    sem_fake_canvas::sent().clear();
    click({230, 12}, {230, 12}, true);
    EXPECT_EQ(sent(), sent_list{"Selected  0 1 2 3"});
    sem_fake_canvas::sent().clear();
    click({205, 5}, {245, 35}, true);
    EXPECT_EQ(sent(), sent_list{"Selected  0 2 3"});
    // The same band without Shift: the press on empty canvas clears, the
    // release selects just what the band meets.
    sem_fake_canvas::sent().clear();
    click({205, 5}, {245, 35});
    EXPECT_EQ(sent(), (sent_list{"Selected ", "Selected  1"}));
    // A band over nothing sends nothing.
    sem_fake_canvas::sent().clear();
    canvas_.set_selection(nullptr, 0);
    EXPECT_EQ(click({300, 200}, {350, 250}), 0);
    EXPECT_TRUE(sent().empty());
}

TEST_F(SemGesturesTest, DraggingMovesTheSelectionOnlyPastTheThreshold)
{
    canvas_.select(RIGHT);
    sem_mouse_down(&canvas_, &g_, {220, 20}, false, false, {});
    sem_mouse_dragged(&canvas_, &g_, {225, 24}, false, false, true);
    EXPECT_FALSE(g_.moving);
    sem_mouse_dragged(&canvas_, &g_, {230, 24}, false, false, true);
    EXPECT_TRUE(g_.moving);
    // Kept inside the device rectangle: the box may go 160 right at most.
    sem_mouse_dragged(&canvas_, &g_, {500, 24}, false, false, true);
    EXPECT_EQ(g_.cur.x, 380);
    sem_mouse_up(&canvas_, &g_, {500, 24}, false, false);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].rfind("MovedBy ", 0), 0u);
    // A selection of connections only stays put.
    sem_fake_canvas::sent().clear();
    canvas_.select(PATH);
    g_ = {};
    sem_mouse_down(&canvas_, &g_, {100, 20}, false, false, {});
    sem_mouse_dragged(&canvas_, &g_, {100, 80}, false, false, true);
    EXPECT_FALSE(g_.moving);
}

TEST_F(SemGesturesTest, NewObjectsByTool)
{
    const struct {
        int32_t tool;
        sem_point press, release;
        bool shift;
        const char* signal;  // the first word sent, null for nothing
    } cases[] = {
        {SEM_TOOL_OBSERVED, {300, 200}, {330, 205}, false, "AddObserved"},
        {SEM_TOOL_LATENT, {300, 200}, {340, 240}, false, "AddLatent"},
        {SEM_TOOL_AREA, {300, 200}, {340, 200}, false, nullptr},
        {SEM_TOOL_AREA, {300, 200}, {300, 200}, false, "AddArea"},
        {SEM_TOOL_AREA, {300, 200}, {340, 240}, false, "AddArea"},
        {SEM_TOOL_PATH, {20, 20}, {220, 20}, false, "AddPath"},
        {SEM_TOOL_COVARIANCE, {20, 20}, {220, 25}, true, "AddCov"},
        // Ending on its own start, on empty canvas, or starting on a line.
        {SEM_TOOL_PATH, {20, 20}, {30, 25}, false, nullptr},
        {SEM_TOOL_PATH, {20, 20}, {300, 200}, false, nullptr},
        {SEM_TOOL_PATH, {120, 20}, {220, 20}, false, nullptr},
        {SEM_TOOL_COMPOSITE_FIRST, {300, 200}, {300, 200}, false, "AddComposite"},
        {SEM_TOOL_ZOOM, {300, 200}, {340, 240}, false, nullptr},
    };
    for (const auto& c : cases) {
        c_.sem.tool = c.tool;
        canvas_.set_selection(nullptr, 0);
        sem_fake_canvas::sent().clear();
        g_ = {};
        click(c.press, c.release, c.shift);
        if (!c.signal) {
            EXPECT_TRUE(sent().empty()) << c.tool << ": " << (sent().empty() ? "" : sent()[0]);
            continue;
        }
        ASSERT_EQ(sent().size(), 1u) << c.tool;
        EXPECT_EQ(sent()[0].substr(0, sent()[0].find(' ')), c.signal) << c.tool;
    }
    // A path's ends name its start and end objects.
    c_.sem.tool = SEM_TOOL_PATH;
    sem_fake_canvas::sent().clear();
    click({20, 20}, {220, 20});
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].substr(sent()[0].size() - 4), " 0 1");
}

TEST_F(SemGesturesTest, ADraggedPathEndReattaches)
{
    canvas_.select(PATH);
    sem_mouse_down(&canvas_, &g_, {200, 20}, false, false, {-1, 1});
    sem_mouse_dragged(&canvas_, &g_, {260, 20}, false, false, true);
    // The end is drawn on the right box's outline, not at the pointer.
    EXPECT_EQ(g_.cur.x, 240);
    EXPECT_EQ(g_.cur.y, 20);
    sem_mouse_up(&canvas_, &g_, {260, 20}, false, false);
    EXPECT_EQ(sent(), sent_list{"MoveEndpoint 1 0.000000"});
    // With Shift the end is straightened from the fixed end across.
    sem_fake_canvas::sent().clear();
    sem_mouse_down(&canvas_, &g_, {200, 20}, true, false, {-1, 1});
    sem_mouse_dragged(&canvas_, &g_, {220, 35}, true, false, true);
    EXPECT_EQ(g_.cur.x, 200);
    EXPECT_EQ(g_.cur.y, 20);
}

TEST_F(SemGesturesTest, AHandleDragResizesAndSendsNothing)
{
    c_.sem.resize = 1;
    canvas_.select(RIGHT);
    click({240, 30}, {250, 30}, true, {8, -1});
    EXPECT_TRUE(sent().empty());
    // The right box (200,10) 40 x 20 grown by 10 across keeps its shape.
    EXPECT_EQ(g_.resize_text, "nw 0.000000 0.000000 1.250000 1.250000");
    click({240, 30}, {250, 40}, false, {8, -1});
    EXPECT_EQ(g_.resize_text, "nw 0.000000 0.000000 1.250000 1.500000");
}

TEST_F(SemGesturesTest, ArrowKeysNudgeTheSelection)
{
    EXPECT_EQ(sem_key_nudge(&canvas_, &g_, 1, false, false), 0);
    EXPECT_TRUE(sent().empty());
    canvas_.select(RIGHT);
    for (int32_t dir = 0; dir < 4; ++dir) {
        sem_fake_canvas::sent().clear();
        EXPECT_EQ(sem_key_nudge(&canvas_, &g_, dir, dir % 2 == 0, false), 1);
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(sent()[0].rfind("MovedBy ", 0), 0u);
    }
}

}  // namespace
