#include "gui/cmd/sem/sem_zoom.h"

#include <gtest/gtest.h>

#include "sem_fake_canvas.h"

namespace {

TEST(SemResizeRect, HandlesMoveTheirEdgesAboutTheirAnchor)
{
    const sem_rect r{0, 0, 100, 50};
    const struct {
        int32_t handle;
        bool aspect;
        int32_t dx, dy;
        sem_rect want;
        int32_t ax, ay;
    } cases[] = {
        // Shift on a corner derives dy from dx.
        {8, true, 10, 0, {0, 0, 110, 55}, 0, 0},
        {1, true, 10, 99, {10, 5, 90, 45}, 100, 50},
        {3, true, 10, 0, {0, -5, 110, 55}, 0, 50},
        {6, true, 10, 0, {10, 0, 90, 45}, 100, 0},
        // Shift on a side handle moves the edges across it by half each.
        {2, true, 0, 10, {10, 10, 80, 40}, 50, 50},
        {7, true, 0, 10, {-10, 0, 120, 60}, 50, 0},
        {4, true, 10, 0, {10, 2, 90, 45}, 100, 25},
        {5, true, 10, 0, {0, -2, 110, 55}, 0, 25},
        // Without Shift a side handle follows one axis only.
        {2, false, 7, 10, {0, 10, 100, 40}, 50, 50},
        {5, false, 10, 7, {0, 0, 110, 50}, 0, 25},
        {1, false, 10, 3, {10, 3, 90, 47}, 100, 50},
        // Option: about the centre, halves truncated towards zero.
        {0, false, 10, 10, {-5, -5, 110, 60}, 50, 25},
        {0, false, -3, 5, {1, -2, 97, 55}, 50, 25},
        {42, true, 10, 0, {-5, -2, 110, 55}, 50, 25},
    };
    for (const auto& c : cases) {
        int32_t ax = -99, ay = -99;
        const sem_rect n = sem_resize_rect(c.handle, c.aspect, c.dx, c.dy, r, &ax, &ay);
        EXPECT_EQ(n.x, c.want.x) << "handle " << c.handle;
        EXPECT_EQ(n.y, c.want.y) << "handle " << c.handle;
        EXPECT_EQ(n.w, c.want.w) << "handle " << c.handle;
        EXPECT_EQ(n.h, c.want.h) << "handle " << c.handle;
        EXPECT_EQ(ax, c.ax) << "handle " << c.handle;
        EXPECT_EQ(ay, c.ay) << "handle " << c.handle;
    }
}

TEST(SemResizeRect, AFlatRectangleFollowsThePointerWithShift)
{
    // No height to keep a ratio to: no division by zero, the pointer rules.
    const sem_rect flat{0, 0, 100, 0};
    const sem_rect n = sem_resize_rect(2, true, 0, 10, flat);
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(n.y, 10);
    EXPECT_EQ(n.w, 100);
    EXPECT_EQ(n.h, -10);
    const sem_rect m = sem_resize_rect(8, true, 10, 4, sem_rect{5, 5, 0, 20});
    EXPECT_EQ(m.w, 10);
    EXPECT_EQ(m.h, 24);
}

TEST(SemZoom, RequestsStepFitAndStayInRange)
{
    const struct {
        int32_t current, request;
        int32_t w, h, d, e;
        int32_t want;
    } cases[] = {
        {100, SEM_ZOOM_IN, 0, 0, 0, 0, 125},
        {800, SEM_ZOOM_IN, 0, 0, 0, 0, 800},
        {110, SEM_ZOOM_IN, 0, 0, 0, 0, 125},
        {100, SEM_ZOOM_OUT, 0, 0, 0, 0, 75},
        {60, SEM_ZOOM_OUT, 0, 0, 0, 0, 50},
        {45, SEM_ZOOM_OUT, 0, 0, 0, 0, 50},
        {45, SEM_ZOOM_IN, 0, 0, 0, 0, 50},
        // A fit scales by the side that limits.
        {100, SEM_ZOOM_FIT, 400, 300, 800, 400, 50},
        {100, SEM_ZOOM_FIT, 800, 300, 400, 400, 75},
        {200, SEM_ZOOM_FIT, 400, 400, 300, 300, 266},
        {100, SEM_ZOOM_FIT, 4000, 3000, 100, 100, 800},
        // A view or device rectangle without a side keeps the zoom.
        {150, SEM_ZOOM_FIT, 400, 0, 800, 400, 150},
        {150, SEM_ZOOM_FIT, 400, 300, 800, 0, 150},
        {150, SEM_ZOOM_FIT, 400, 300, 0, 400, 150},
        {150, SEM_ZOOM_FIT, 0, 300, 800, 400, 150},
        {30, SEM_ZOOM_FIT, 400, 0, 800, 400, 30},
        // Typed values and other negatives.
        {100, 333, 0, 0, 0, 0, 333},
        {100, 1000, 0, 0, 0, 0, 800},
        {100, 10, 0, 0, 0, 0, 50},
        {150, -7, 0, 0, 0, 0, 150},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sem_zoom_for(c.current, c.request, c.w, c.h, c.d, c.e), c.want)
            << c.current << " request " << c.request;
}

TEST(SemZoom, TheCanvasShowsTheNewZoomAndSaysWhetherItChanged)
{
    ginfodf c;
    c.devrect = {0, 0, 400, 800};  // top, left, bottom, right
    sem_fake_canvas canvas(&c);
    canvas.view = {0, 0, 400, 300};
    EXPECT_EQ(sem_set_zoom(&canvas, SEM_ZOOM_IN), 0);
    EXPECT_EQ(canvas.zoom(), 125);
    EXPECT_EQ(sem_set_zoom(&canvas, 125), 1);
    EXPECT_EQ(sem_set_zoom(&canvas, SEM_ZOOM_FIT), 0);
    EXPECT_EQ(canvas.zoom(), 62);
    canvas.zoom_ = 800;
    EXPECT_EQ(sem_set_zoom(&canvas, SEM_ZOOM_IN), 1);
    EXPECT_EQ(canvas.zoom(), 800);
    EXPECT_EQ(sem_set_zoom(nullptr, SEM_ZOOM_IN), 1);
    // A canvas shown at no height (a collapsed pane) fits nothing.
    canvas.zoom_ = 150;
    canvas.view = {0, 0, 400, 0};
    EXPECT_EQ(sem_set_zoom(&canvas, SEM_ZOOM_FIT), 1);
    EXPECT_EQ(canvas.zoom(), 150);
}

}  // namespace
