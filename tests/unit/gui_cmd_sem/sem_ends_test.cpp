#include "gui/cmd/sem/sem_ends.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sem_fake_canvas.h"

namespace {

TEST(SemSegmentIntersect, CrossingsTouchesAndParallels)
{
    const struct {
        sem_point a0, a1, b0, b1;
        bool crosses;
        sem_point at;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
        // Touching at an end counts, at either segment's end.
        {{0, 0}, {10, 0}, {10, -5}, {10, 5}, true, {10, 0}},
        {{0, 0}, {10, 0}, {4, 0}, {4, 8}, true, {4, 0}},
        // The lines cross, the segments do not.
        {{0, 0}, {10, 0}, {11, -5}, {11, 5}, false, {}},
        {{0, 0}, {10, 0}, {5, 1}, {5, 8}, false, {}},
        // Parallel segments never cross, overlapping or not.
        {{0, 0}, {10, 0}, {0, 3}, {10, 3}, false, {}},
        {{0, 0}, {10, 0}, {2, 0}, {8, 0}, false, {}},
        {{0, 0}, {0, 0}, {0, 0}, {5, 5}, false, {}},
    };
    for (const auto& c : cases) {
        sem_point at{-1, -1};
        EXPECT_EQ(sem_segment_intersect(c.a0, c.a1, c.b0, c.b1, &at), c.crosses) << c.b0.x << "," << c.b0.y;
        if (!c.crosses) continue;
        EXPECT_DOUBLE_EQ(at.x, c.at.x);
        EXPECT_DOUBLE_EQ(at.y, c.at.y);
    }
}

// A box, an ellipse, a target line, a frame, and connections between them.
class SemEndsTest : public ::testing::Test {
protected:
    enum { BOX, ELLIPSE, TARGET, FRAME, PATH, UP, CURVE, TO_FRAME };
    void SetUp() override
    {
        canvas_.add(SEM_KIND_BOX, 0, 0, 40, 20);
        canvas_.add(SEM_KIND_ELLIPSE, 100, 0, 140, 40);
        canvas_.add(SEM_KIND_LINE, 20, 100, 120, 100);
        canvas_.add(SEM_KIND_FRAME, 200, 0, 240, 20);
        canvas_.add(SEM_KIND_LINE, 40, 10, 70, 100, BOX, TARGET);
        canvas_.add(SEM_KIND_LINE, 20, 20, 30, 100, BOX, ELLIPSE);
        gr_object_rec curve;
        curve.serial = CURVE;
        curve.ids[0] = SEM_KIND_CURVE, curve.ids[1] = BOX, curve.ids[2] = ELLIPSE;
        const double pts[8] = {40, 10, 60, 0, 80, 0, 100, 20};
        for (int i = 0; i < 8; ++i) curve.first[i] = pts[i];
        curve.has_first = 1;
        canvas_.add_object(curve);
        canvas_.add(SEM_KIND_LINE, 40, 10, 200, 10, BOX, FRAME);
    }
    const sem_object& obj(int32_t n) { return *canvas_.object_at(n); }
    ginfodf c_;
    sem_fake_canvas canvas_{&c_};
};

TEST_F(SemEndsTest, ClipFindsTheFirstCrossingOfAnOutline)
{
    sem_point at;
    // From the box's centre straight right: its right edge.
    ASSERT_TRUE(sem_clip_segment(obj(BOX), {20, 10}, {80, 10}, &at));
    EXPECT_DOUBLE_EQ(at.x, 40);
    EXPECT_DOUBLE_EQ(at.y, 10);
    // A segment through the whole box: the top edge is tried first.
    ASSERT_TRUE(sem_clip_segment(obj(BOX), {20, -10}, {20, 30}, &at));
    EXPECT_DOUBLE_EQ(at.y, 0);
    ASSERT_TRUE(sem_clip_segment(obj(ELLIPSE), {120, 20}, {120, 100}, &at));
    EXPECT_NEAR(at.x, 120, 1e-9);
    EXPECT_NEAR(at.y, 40, 1e-9);
    ASSERT_TRUE(sem_clip_segment(obj(TARGET), {50, 0}, {50, 200}, &at));
    EXPECT_DOUBLE_EQ(at.x, 50);
    EXPECT_DOUBLE_EQ(at.y, 100);
    EXPECT_FALSE(sem_clip_segment(obj(BOX), {100, 100}, {200, 100}, &at));
    // A frame has no outline to clip against.
    EXPECT_FALSE(sem_clip_segment(obj(FRAME), {220, 10}, {300, 10}, &at));
}

TEST_F(SemEndsTest, ADraggedEndLandsOnItsTarget)
{
    const double pi = 3.141592653589793;
    const struct {
        int32_t conn, ctlpoint;
        sem_point pointer;
        int32_t target;
        sem_point at;
        double value;
    } cases[] = {
        // Along a target line from the fixed end: past its second point
        // the end stops there, before its first point at the first.
        {PATH, 1, {300, 150}, TARGET, {120, 100}, 1},
        {PATH, 1, {-300, 150}, TARGET, {20, 100}, 0},
        {PATH, 1, {55, 55}, TARGET, {70, 100}, 0.5},
        // Aimed parallel to the target: whichever end lies ahead.
        {PATH, 1, {140, 10}, TARGET, {120, 100}, 1},
        {PATH, 1, {0, 10}, TARGET, {20, 100}, 0},
        // On a box, an ellipse and a frame: towards the pointer from the
        // centre, with the direction's angle (y downwards).
        {PATH, 0, {100, 10}, BOX, {40, 10}, 0},
        {PATH, 0, {20, 60}, BOX, {20, 20}, pi / 2},
        {UP, 1, {120, -50}, ELLIPSE, {120, 0}, 3 * pi / 2},
        {CURVE, 3, {200, 20}, ELLIPSE, {140, 20}, 0},
        {CURVE, 0, {-50, 10}, BOX, {0, 10}, pi},
        {TO_FRAME, 1, {220, 100}, FRAME, {220, 20}, pi / 2},
    };
    for (const auto& c : cases) {
        int32_t target = -1;
        sem_point at{-1, -1};
        double value = -1;
        ASSERT_TRUE(sem_endpoint_on_target(canvas_, obj(c.conn), c.ctlpoint, c.pointer, &target, &at, &value))
            << c.conn << " " << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(target, c.target);
        EXPECT_NEAR(at.x, c.at.x, 1e-9) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(at.y, c.at.y, 1e-9) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(value, c.value, 1e-9) << c.pointer.x << "," << c.pointer.y;
    }
    // Neither end grabbed, no connection, no target.
    EXPECT_FALSE(sem_endpoint_on_target(canvas_, obj(PATH), 2, {0, 0}, nullptr, nullptr, nullptr));
    EXPECT_FALSE(sem_endpoint_on_target(canvas_, obj(CURVE), 1, {0, 0}, nullptr, nullptr, nullptr));
    EXPECT_FALSE(sem_endpoint_on_target(canvas_, obj(BOX), 0, {0, 0}, nullptr, nullptr, nullptr));
    sem_object loose = obj(PATH);
    loose.to = -1;
    EXPECT_FALSE(sem_endpoint_on_target(canvas_, loose, 1, {0, 0}, nullptr, nullptr, nullptr));
    loose.to = 99;
    EXPECT_FALSE(sem_endpoint_on_target(canvas_, loose, 1, {0, 0}, nullptr, nullptr, nullptr));
    // A connection as the target of a line's start is no outline to place on
    // unless it is a straight line; a curve is not.
    loose = obj(PATH);
    loose.from = CURVE;
    EXPECT_FALSE(sem_endpoint_on_target(canvas_, loose, 0, {0, 0}, nullptr, nullptr, nullptr));
}

TEST_F(SemEndsTest, ShiftStraightensFromTheFixedEnd)
{
    sem_point at{-1, -1};
    // The fixed end (30,100) lies below the box: straight up onto its bottom.
    ASSERT_TRUE(sem_snap_endpoint(canvas_, obj(UP), 0, {0, 0}, {500, 500}, &at));
    EXPECT_DOUBLE_EQ(at.x, 30);
    EXPECT_DOUBLE_EQ(at.y, 20);
    // The fixed end (20,20) lies beside the ellipse: across onto its left.
    ASSERT_TRUE(sem_snap_endpoint(canvas_, obj(UP), 1, {0, 0}, {500, 500}, &at));
    EXPECT_NEAR(at.x, 100, 1e-9);
    EXPECT_NEAR(at.y, 20, 1e-9);
    // A control point of a curve keeps the press x or y.
    ASSERT_TRUE(sem_snap_endpoint(canvas_, obj(CURVE), 1, {60, 0}, {63, 30}, &at));
    EXPECT_DOUBLE_EQ(at.x, 60);
    EXPECT_DOUBLE_EQ(at.y, 30);
    ASSERT_TRUE(sem_snap_endpoint(canvas_, obj(CURVE), 2, {60, 0}, {90, 30}, &at));
    EXPECT_DOUBLE_EQ(at.x, 90);
    EXPECT_DOUBLE_EQ(at.y, 0);
    // No meeting point: the frame has no outline, the box lies elsewhere.
    EXPECT_FALSE(sem_snap_endpoint(canvas_, obj(TO_FRAME), 1, {0, 0}, {0, 0}, &at));
    EXPECT_FALSE(sem_snap_endpoint(canvas_, obj(PATH), 0, {0, 0}, {0, 0}, &at));
    EXPECT_FALSE(sem_snap_endpoint(canvas_, obj(PATH), 2, {0, 0}, {0, 0}, &at));
    EXPECT_FALSE(sem_snap_endpoint(canvas_, obj(BOX), 0, {0, 0}, {0, 0}, &at));
}

TEST_F(SemEndsTest, TheDragsEndSendsTheNewAttachment)
{
    const struct {
        int32_t select, ctlpoint;
        sem_point pointer;
        const char* sent;  // null: nothing
    } cases[] = {
        {PATH, 1, {300, 150}, "MoveLineEndpoint 1.000000"},
        {PATH, 1, {55, 55}, "MoveLineEndpoint 0.500000"},
        {PATH, 0, {20, 60}, "MoveEndpoint 0 90.000000"},
        {UP, 1, {120, -50}, "MoveEndpoint 1 270.000000"},
        {CURVE, 3, {200, 20}, "MoveEndpoint 1 0.000000"},
        {TO_FRAME, 1, {220, 100}, "MoveEndpoint 1 90.000000"},
        {PATH, 2, {0, 0}, nullptr},
        {BOX, 0, {0, 0}, nullptr},
        {-1, 1, {300, 150}, nullptr},
    };
    for (const auto& c : cases) {
        sem_fake_canvas::sent().clear();
        if (c.select >= 0) canvas_.select(c.select);
        else canvas_.set_selection(nullptr, 0);
        sem_finish_endpoint(&canvas_, c.ctlpoint, c.pointer);
        if (!c.sent) {
            EXPECT_TRUE(sem_fake_canvas::sent().empty()) << c.select;
            continue;
        }
        ASSERT_EQ(sem_fake_canvas::sent().size(), 1u) << c.sent;
        EXPECT_EQ(sem_fake_canvas::sent()[0], c.sent);
    }
    // A curve's control point reports the arm's new length and angle.
    sem_fake_canvas::sent().clear();
    canvas_.select(CURVE);
    sem_finish_endpoint(&canvas_, 1, {60, 40});
    ASSERT_EQ(sem_fake_canvas::sent().size(), 1u);
    EXPECT_EQ(sem_fake_canvas::sent()[0].rfind("EditBezier 1 ", 0), 0u) << sem_fake_canvas::sent()[0];
}

}  // namespace
