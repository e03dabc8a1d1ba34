#include "gui/cmd/sem/sem_pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "sem_fake_canvas.h"

namespace {

using sent_list = std::vector<std::string>;

// A fake canvas whose workspace scrolls a line of 10 pixels per step, as
// the desktop's scrollers move the device rectangle.
class sem_scrolling_canvas : public sem_fake_canvas {
public:
    using sem_fake_canvas::sem_fake_canvas;
    void scroll_line(int32_t axis, int32_t part) override
    {
        scrolls.push_back(std::to_string(axis) + ":" + std::to_string(part));
        gr_rect& d = ginfo()->devrect;
        const int16_t by = part == 5 ? -10 : 10;
        if (axis == 0) d.left += by, d.right += by;
        else d.top += by, d.bottom += by;
    }
    std::vector<std::string> scrolls;
};

// Two boxes, a line between them and a curve below, on a 400 x 300 device
// rectangle shown whole.
class SemPointerTest : public ::testing::Test {
protected:
    enum { LEFT, RIGHT, LINE, CURVE };
    void SetUp() override
    {
        gr_ctx_set_name(&c_, "sem1");
        c_.devrect = {0, 0, 300, 400};
        c_.sem.tool = SEM_TOOL_POINTER;
        canvas_.add(3, 10, 10, 50, 30);
        canvas_.add(3, 200, 10, 240, 30);
        canvas_.add(1, 50, 20, 200, 20, LEFT, RIGHT);
        canvas_.add(2, 20, 100, 200, 140, LEFT, RIGHT);
        sem_object* curve = const_cast<sem_object*>(canvas_.object_at(CURVE));
        curve->points[0] = {20, 100}, curve->points[1] = {60, 150}, curve->points[2] = {160, 150};
        curve->points[3] = {200, 140};
        sem_fake_canvas::sent().clear();
    }
    const sent_list& sent() { return sem_fake_canvas::sent(); }
    ginfodf c_;
    sem_scrolling_canvas canvas_{&c_};
    sem_gesture g_;
};

TEST_F(SemPointerTest, HandlesOfTheSelectionBox)
{
    // The box is (10, 10, 40, 20); its handles are 4 x 4 squares centred on
    // the corners and the middles of the sides, left and top edges in.
    EXPECT_EQ(sem_handle_at(canvas_, {10, 10}), -1) << "nothing selected";
    canvas_.select(LEFT);
    const struct {
        sem_point p;
        int32_t handle;
    } cases[] = {
        {{8, 8}, 1},   {{11.9, 11.9}, 1}, {{12, 10}, -1}, {{30, 9}, 2},  {{50, 10}, 3}, {{10, 20}, 4},
        {{51, 21}, 5}, {{9, 30}, 6},      {{29, 31}, 7},  {{51, 31}, 8}, {{30, 20}, -1}, {{52, 32}, -1},
    };
    for (const auto& t : cases) EXPECT_EQ(sem_handle_at(canvas_, t.p), t.handle) << t.p.x << "," << t.p.y;
    // A selection of connections alone has no box.
    canvas_.select(LINE);
    EXPECT_EQ(sem_handle_at(canvas_, {50, 20}), -1);
}

TEST_F(SemPointerTest, ControlPointsOfTheSelectedConnection)
{
    canvas_.select(LINE);
    EXPECT_EQ(sem_ctlpoint_at(canvas_, {47, 17}), 0);
    EXPECT_EQ(sem_ctlpoint_at(canvas_, {202.9, 22.9}), 1);
    EXPECT_EQ(sem_ctlpoint_at(canvas_, {203, 20}), -1);
    EXPECT_EQ(sem_ctlpoint_at(canvas_, {120, 20}), -1);
    // A curve's start, first control point and end; the second control
    // point has no handle.
    canvas_.select(CURVE);
    EXPECT_EQ(sem_ctlpoint_at(canvas_, {20, 100}), 0);
    EXPECT_EQ(sem_ctlpoint_at(canvas_, {60, 150}), 1);
    EXPECT_EQ(sem_ctlpoint_at(canvas_, {160, 150}), -1);
    EXPECT_EQ(sem_ctlpoint_at(canvas_, {200, 140}), 3);
    // Two objects selected: no connection is "the" selected one.
    const int32_t both[] = {LINE, CURVE};
    canvas_.set_selection(both, 2);
    EXPECT_EQ(sem_ctlpoint_at(canvas_, {20, 100}), -1);
}

TEST_F(SemPointerTest, CursorFollowsWhatIsUnderThePointer)
{
    const auto cursor_at = [&](sem_point p) {
        canvas_.cursor = -1;
        sem_set_cursor(&canvas_, p, false);
        return canvas_.cursor;
    };
    EXPECT_EQ(cursor_at({30, 20}), SEM_CURSOR_ARROW_OBJECT);
    EXPECT_EQ(cursor_at({300, 250}), SEM_CURSOR_ARROW);
    EXPECT_EQ(cursor_at({-1, -1}), SEM_CURSOR_ARROW);
    canvas_.select(LEFT);
    EXPECT_EQ(cursor_at({30, 20}), SEM_CURSOR_MOVE);
    EXPECT_EQ(cursor_at({220, 20}), SEM_CURSOR_ARROW_OBJECT);
    c_.sem.resize = 1;
    EXPECT_EQ(cursor_at({50, 30}), SEM_CURSOR_RESIZE_FDIAG);
    EXPECT_EQ(cursor_at({10, 20}), SEM_CURSOR_RESIZE_H);
    canvas_.select(LINE);
    EXPECT_EQ(cursor_at({120, 20}), SEM_CURSOR_ARROW) << "connections alone do not move";
    EXPECT_EQ(cursor_at({50, 20}), SEM_CURSOR_MOVE_POINT);
    c_.sem.tool = SEM_TOOL_OBSERVED;
    EXPECT_EQ(cursor_at({300, 250}), SEM_CURSOR_CROSSHAIR);
    c_.sem.tool = SEM_TOOL_TEXT;
    EXPECT_EQ(cursor_at({30, 20}), SEM_CURSOR_IBEAM);
    // Held buttons and the connection tools leave the cursor alone.
    c_.sem.tool = SEM_TOOL_PATH;
    EXPECT_EQ(cursor_at({30, 20}), -1);
    c_.sem.tool = SEM_TOOL_POINTER;
    canvas_.cursor = -1;
    sem_set_cursor(&canvas_, {30, 20}, true);
    EXPECT_EQ(canvas_.cursor, -1);
}

TEST_F(SemPointerTest, SelectAllClearAndDelete)
{
    ASSERT_TRUE(sem_select_all(&canvas_));
    EXPECT_EQ(sent(), sent_list{"Selected  0 1 2 3"});
    EXPECT_EQ(canvas_.selection_count(), 4);
    EXPECT_EQ(sem_selected_lines(canvas_), 2);
    // Cleared quietly or with the model told, only when there was a selection.
    sem_fake_canvas::sent().clear();
    sem_clear_selection(&canvas_, true);
    sem_clear_selection(&canvas_, true);
    EXPECT_EQ(sent(), sent_list{"Selected "});
    canvas_.select(RIGHT);
    sem_clear_selection(&canvas_, false);
    EXPECT_EQ(canvas_.selection_count(), 0);
    EXPECT_EQ(sent(), sent_list{"Selected "});
    // Delete: only with a selection, which goes before the model hears it.
    sem_fake_canvas::sent().clear();
    EXPECT_FALSE(sem_delete_selection(&canvas_));
    canvas_.select(RIGHT);
    EXPECT_TRUE(sem_delete_selection(&canvas_));
    EXPECT_EQ(canvas_.selection_count(), 0);
    EXPECT_EQ(sent(), sent_list{"Delete "});
    // Another tool than the Pointer selects nothing and says nothing.
    sem_fake_canvas::sent().clear();
    c_.sem.tool = SEM_TOOL_PATH;
    EXPECT_FALSE(sem_select_all(&canvas_));
    EXPECT_TRUE(sent().empty());
}

TEST_F(SemPointerTest, SelectAllOfNothingSendsAnEmptyList)
{
    ginfodf c;
    gr_ctx_set_name(&c, "sem2");
    c.sem.tool = SEM_TOOL_POINTER;
    sem_fake_canvas empty(&c);
    ASSERT_TRUE(sem_select_all(&empty));
    EXPECT_EQ(sem_fake_canvas::sent(), sent_list{"Selected "});
    EXPECT_EQ(empty.selection_count(), 0);
}

TEST_F(SemPointerTest, SelectAllStopsAtTheCommandLineLength)
{
    ginfodf c;
    gr_ctx_set_name(&c, "sem2");
    c.sem.tool = SEM_TOOL_POINTER;
    c.devrect = {0, 0, 300, 400};
    sem_fake_canvas many(&c);
    for (int i = 0; i < 12000; ++i) many.add(3, 0, 0, 1, 1);
    sem_fake_canvas::sent().clear();
    ASSERT_TRUE(sem_select_all(&many));
    ASSERT_EQ(sem_fake_canvas::sent().size(), 1u);
    const std::string list = sem_fake_canvas::sent()[0].substr(9);
    // " 0" to " 9999" take 48,890 bytes; 487 numbers of six bytes bring the
    // list to 51,812, and the next would reach the line's 51,816.
    EXPECT_EQ(list.size(), 51812u);
    EXPECT_EQ(list.substr(list.size() - 6), " 10486");
    EXPECT_EQ(many.selection_count(), 10487);
    EXPECT_TRUE(many.is_selected(10486));
    EXPECT_FALSE(many.is_selected(10487));
}

TEST_F(SemPointerTest, AHeldDragBeyondTheEdgeKeepsScrolling)
{
    // A rubber band from (300, 200) held right of the 400-pixel view: each
    // tick scrolls right a line and the press point moves with the page.
    canvas_.view = {0, 0, 400, 300};
    sem_mouse_down(&canvas_, &g_, {300, 200}, false, false, {});
    sem_mouse_dragged(&canvas_, &g_, {420, 200}, false, false, true);
    for (int i = 0; i < 3; ++i) sem_pointer_tick(&canvas_, &g_, {420, 200}, false, false, false);
    EXPECT_EQ(canvas_.scrolls, (std::vector<std::string>{"0:5", "0:5", "0:5", "0:5"}));
    EXPECT_EQ(g_.press.x, 260);
    // Back inside, a tick at the same point changes nothing.
    canvas_.scrolls.clear();
    sem_mouse_dragged(&canvas_, &g_, {350, 200}, false, false, true);
    sem_pointer_tick(&canvas_, &g_, {350, 200}, true, false, false);
    EXPECT_TRUE(canvas_.scrolls.empty());
    // Above and left scroll back.
    sem_pointer_tick(&canvas_, &g_, {-5, -5}, false, false, false);
    EXPECT_EQ(canvas_.scrolls, (std::vector<std::string>{"0:4", "1:4"}));
    sem_mouse_up(&canvas_, &g_, {350, 200}, false, false);
}

TEST_F(SemPointerTest, TheTextToolOpensTheDialogAtTheRelease)
{
    static std::vector<std::string> asked;
    asked.clear();
    const auto saved = gw_window.sem_run_text_dialog;
    gw_window.sem_run_text_dialog = [](ginfodf*, int edit, int32_t x, int32_t y) {
        asked.push_back(std::to_string(edit) + " " + std::to_string(x) + " " + std::to_string(y));
    };
    c_.sem.tool = SEM_TOOL_TEXT;
    canvas_.select(LEFT);
    sem_mouse_down(&canvas_, &g_, {30, 20}, false, false, {});
    sem_mouse_up(&canvas_, &g_, {30, 20}, false, false);
    gw_window.sem_run_text_dialog = saved;
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].substr(0, 2), "0 ");
    EXPECT_EQ(sent(), sent_list{"Selected "});
}

}  // namespace
