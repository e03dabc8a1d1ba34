/*
 * Checks the object list, hit testing, selection and context lookup of a canvas through a subclass
 * that stubs the display side and logs repaint rectangles. The fixture feeds in records as a
 * drawing would, and the tests read back the numbered objects the base class makes from them.
 * Selection changes are judged both by what is selected afterwards and by which area was sent for
 * repaint. The last test uses its own contexts to follow canvases in and out of the lookup.
 */
#include "gui/cmd/sem/sem_canvas_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/devices/gdev_object.h"
#include "graph/gr_ctx.h"

namespace {

// A canvas that keeps the rectangles it was asked to repaint.
class sem_test_canvas : public sem_canvas_base {
public:
    explicit sem_test_canvas(ginfodf* c) : sem_canvas_base(c) {}
    void set_cursor(int32_t) override {}
    void start_timer(int32_t) override {}
    void stop_timer(int32_t) override {}
    bool timer_running(int32_t) const override { return false; }
    void redraw_rect(const sem_rect& r) override { repainted.push_back(r); }
    void redraw_all() override {}
    int32_t zoom() const override { return 100; }
    void show_zoom(int32_t) override {}
    sem_rect visible_rect() const override { return {0, 0, 640, 480}; }
    std::vector<sem_rect> repainted;
};

// The paint box is one unit larger than the geometry on each side, so a flat line still has an
// area: the path's (50, 20, 50, 0) is painted as (49, 19, 52, 2).
gr_object_rec sem_record(int32_t kind, int32_t from, int32_t to, gdev_rect box, int32_t serial)
{
    gr_object_rec r;
    r.serial = serial;
    r.ids[0] = kind;
    r.ids[1] = from;
    r.ids[2] = to;
    r.geometry = box;
    r.paint = {box.x - 1, box.y - 1, box.w + 2, box.h + 2};
    return r;
}

// Two boxes and a path from the first to the second, drawn over them.
class SemCanvasBaseTest : public ::testing::Test {
protected:
    // The serials 7, 8 and 9 differ on purpose from the numbers 0, 1 and 2 the canvas gives out.
    // The path's ends 0 and 1 are such numbers, so the boxes must be added first and in this
    // order.
    void SetUp() override
    {
        canvas_.add_object(sem_record(3, 0, 0, {10, 10, 40, 20}, 7));
        canvas_.add_object(sem_record(3, 0, 0, {100, 10, 40, 20}, 8));
        gr_object_rec path = sem_record(1, 0, 1, {50, 20, 50, 0}, 9);
        path.first[0] = 50, path.first[1] = 20, path.first[2] = 100, path.first[3] = 20;
        path.has_first = 1;
        canvas_.add_object(path);
    }
    ginfodf c_;
    // Declared after c_ because it is built on that context's address; members are destroyed in
    // reverse order, so the context outlives the canvas.
    sem_test_canvas canvas_{&c_};
};

TEST_F(SemCanvasBaseTest, ObjectsAreNumberedInDrawingOrder)
{
    ASSERT_EQ(canvas_.object_count(), 3);
    const int32_t kinds[] = {3, 3, 1};
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_NE(canvas_.object_at(i), nullptr);
        EXPECT_EQ(canvas_.object_at(i)->number, i);
        EXPECT_EQ(canvas_.object_at(i)->kind, kinds[i]);
    }
    const sem_object* p = canvas_.object_at(2);
    EXPECT_TRUE(sem_is_connection(*p));
    EXPECT_EQ(p->from, 0);
    EXPECT_EQ(p->to, 1);
    EXPECT_TRUE(p->points_set);
    // Points are x, y pairs taken from the record, so points[1].x is first[2].
    EXPECT_EQ(p->points[1].x, 100);
    EXPECT_EQ(canvas_.object_at(3), nullptr);
    EXPECT_EQ(canvas_.object_at(-1), nullptr);
    EXPECT_EQ(sem_canvas_of(&c_), &canvas_);
}

TEST_F(SemCanvasBaseTest, HitTestsFindTheTopmostObject)
{
    EXPECT_EQ(canvas_.hit_test(20, 15), 0);
    // The path's hit box lies over the second box's edge.
    EXPECT_EQ(canvas_.hit_test(100, 20), 2);
    // Five below the path, whose paint box spans y 19 to 21, so the box underneath is found.
    EXPECT_EQ(canvas_.hit_test(120, 25), 1);
    EXPECT_EQ(canvas_.hit_test(300, 300), -1);
    int32_t found[4] = {-1, -1, -1, -1};
    // A band dragged up and to the left from (60, 40) to (5, 5).
    EXPECT_EQ(canvas_.hit_rect({60, 40, -55, -35}, found, 4), 2);
    // The negative sizes are turned into (5, 5) to (60, 40). The path starts at x = 50 and is met;
    // the second box starts at x = 100 and is not.
    EXPECT_EQ(found[0], 0);
    EXPECT_EQ(found[1], 2);
    // The result is capped by the room in the array, so it is not a count of all objects met.
    EXPECT_EQ(canvas_.hit_rect({60, 40, -55, -35}, found, 1), 1);
}

TEST_F(SemCanvasBaseTest, SelectionRepaintsWhatChanged)
{
    // Out of order, with a duplicate and a number past the last object: what remains is 0 and 2,
    // ascending.
    const int32_t pick[] = {2, 0, 0, 9};
    canvas_.set_selection(pick, 4);
    ASSERT_EQ(canvas_.selection_count(), 2);
    EXPECT_EQ(canvas_.selection_at(0), 0);
    EXPECT_EQ(canvas_.selection_at(1), 2);
    EXPECT_TRUE(canvas_.is_selected(2));
    EXPECT_FALSE(canvas_.is_selected(1));
    // The box holds the variables only.
    const sem_rect box = canvas_.selected_rect();
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.w, 40);
    ASSERT_EQ(canvas_.repainted.size(), 1u);
    // The repaint covers both objects, x 10 to 100, with a margin of 5 on each side: 5 to 105,
    // hence a width of 100.
    EXPECT_EQ(canvas_.repainted[0].x, 5);
    EXPECT_EQ(canvas_.repainted[0].w, 100);

    // The same selection again repaints nothing.
    canvas_.set_selection(pick, 2);
    // This passes just {2, 0}, so the comparison is with the resulting selection and not with the
    // array given before.
    EXPECT_EQ(canvas_.repainted.size(), 1u);

    // Connections alone have no box.
    const int32_t path[] = {2};
    canvas_.set_selection(path, 1);
    EXPECT_TRUE(sem_rect_empty(canvas_.selected_rect()));

    // A new rendering begins with nothing selected.
    canvas_.clear_objects();
    EXPECT_EQ(canvas_.selection_count(), 0);
    EXPECT_EQ(canvas_.object_count(), 0);
}

TEST(SemCanvasRegistry, CanvasesLeaveWhenDestroyed)
{
    // The contexts outlive the inner scope, so the lookup afterwards uses a valid address whose
    // canvas is gone.
    ginfodf a, b;
    {
        sem_test_canvas ca(&a);
        sem_test_canvas cb(&b);
        EXPECT_EQ(sem_canvas_of(&a), &ca);
        EXPECT_EQ(sem_canvas_of(&b), &cb);
    }
    EXPECT_EQ(sem_canvas_of(&a), nullptr);
    EXPECT_EQ(sem_canvas_of(nullptr), nullptr);
}

}  // namespace
