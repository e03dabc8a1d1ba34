// Resizing a selection by one of its eight handles, and the zoom steps of
// a SEM canvas: pure arithmetic on view pixels that the canvas uses while
// it draws a handle drag and that the release turns into a signal.
#pragma once
#include <cstdint>

#include "gui/cmd/sem/sem_canvas_iface.h"

// The zoom percentages the canvas steps through, and the range any zoom
// is held to.
inline constexpr int32_t sem_zoom_steps[] = {50, 75, 100, 125, 150, 200, 300, 400, 800};
inline constexpr int32_t SEM_ZOOM_MIN = 50, SEM_ZOOM_MAX = 800;

// Zoom requests besides a positive percentage.
enum : int32_t { SEM_ZOOM_FIT = 0, SEM_ZOOM_IN = -1, SEM_ZOOM_OUT = -2 };

// The rectangle r after its handle (1 top left, 2 top middle, 3 top right,
// 4 left middle, 5 right middle, 6 bottom left, 7 bottom middle, 8 bottom
// right; anything else resizes about the centre) was dragged by (dx, dy).
// With keep_aspect one movement is derived from the other so that the
// shape stays, and a side handle moves the two edges across it by half
// the change each. The anchor, the point that stays put, is taken from r
// before the change and truncated; either output may be null. A
// rectangle without width or height has no aspect to keep.
sem_rect sem_resize_rect(int32_t handle, bool keep_aspect, int32_t dx, int32_t dy, const sem_rect& r,
                         int32_t* anchor_x = nullptr, int32_t* anchor_y = nullptr);

// The zoom a request gives from the current one: SEM_ZOOM_IN the next step
// up, SEM_ZOOM_OUT the next step down (the current zoom when there is
// none), SEM_ZOOM_FIT the zoom at which a device rectangle of d x e pixels
// fits a view of w x h, any other negative request the current zoom, a
// positive one itself; held to 50..800. A fit against a view or device
// rectangle without width or height keeps the current zoom as it is.
int32_t sem_zoom_for(int32_t current, int32_t request, int32_t w, int32_t h, int32_t d, int32_t e);

// Sets the zoom of a canvas from a request as above, fitting its device
// rectangle into the shown part, and shows it in the window's zoom box:
// 0 when the zoom changed (the caller then renders the diagram again), 1
// when it stayed.
int32_t sem_set_zoom(sem_canvas* canvas, int32_t request);
