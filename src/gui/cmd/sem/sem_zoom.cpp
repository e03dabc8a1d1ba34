#include "gui/cmd/sem/sem_zoom.h"

#include <algorithm>

#include "graph/devices/gdev_screen.h"
#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "graph/record/rec_layer.h"

sem_rect sem_resize_rect(int32_t handle, bool keep_aspect, int32_t dx, int32_t dy, const sem_rect& r,
                         int32_t* anchor_x, int32_t* anchor_y)
{
    const double x = r.x, y = r.y, w = r.w, h = r.h;
    // Shape-keeping needs both sides; a flat rectangle follows the pointer.
    const bool aspect = keep_aspect && w != 0 && h != 0;
    // h / w and w / h applied to a movement, truncated to whole pixels.
    auto by_hw = [&](int32_t v) { return static_cast<int32_t>(h / w * v); };
    auto by_wh = [&](int32_t v) { return static_cast<int32_t>(w / h * v); };
    sem_rect n = r;
    double ax = x + w / 2, ay = y + h / 2;
    int32_t k = 0;
    switch (handle) {
    case 1:
        if (aspect) dy = by_hw(dx);
        n = {x + dx, y + dy, w - dx, h - dy};
        ax = x + w, ay = y + h;
        break;
    case 2:
        if (aspect) k = by_wh(dy);
        n = {x + k / 2, y + dy, w - k, h - dy};
        ax = x + w / 2, ay = y + h;
        break;
    case 3:
        if (aspect) dy = by_hw(-dx);
        n = {x, y + dy, w + dx, h - dy};
        ax = x, ay = y + h;
        break;
    case 4:
        if (aspect) k = by_hw(dx);
        n = {x + dx, y + k / 2, w - dx, h - k};
        ax = x + w, ay = y + h / 2;
        break;
    case 5:
        if (aspect) k = by_hw(dx);
        n = {x, y - k / 2, w + dx, h + k};
        ax = x, ay = y + h / 2;
        break;
    case 6:
        if (aspect) dy = by_hw(-dx);
        n = {x + dx, y, w - dx, h + dy};
        ax = x + w, ay = y;
        break;
    case 7:
        if (aspect) k = by_wh(dy);
        n = {x - k / 2, y, w + k, h + dy};
        ax = x + w / 2, ay = y;
        break;
    case 8:
        if (aspect) dy = by_hw(dx);
        n = {x, y, w + dx, h + dy};
        ax = x, ay = y;
        break;
    default:
        if (aspect) dy = by_hw(dx);
        n = {x - dx / 2, y - dy / 2, w + dx, h + dy};
        break;
    }
    if (anchor_x) *anchor_x = static_cast<int32_t>(ax);
    if (anchor_y) *anchor_y = static_cast<int32_t>(ay);
    return n;
}

int32_t sem_zoom_for(int32_t current, int32_t request, int32_t w, int32_t h, int32_t d, int32_t e)
{
    int32_t z = current;
    if (request == SEM_ZOOM_IN) {
        for (int32_t s : sem_zoom_steps)
            if (s > current) {
                z = s;
                break;
            }
    } else if (request == SEM_ZOOM_OUT) {
        for (int32_t s : sem_zoom_steps)
            if (s < current) z = s;
    } else if (request == SEM_ZOOM_FIT) {
        // Nothing fits into a view or onto a page without a side: the zoom
        // stays as it is, even one the page's own fit left out of range.
        if (w <= 0 || h <= 0 || d <= 0 || e <= 0) return current;
        const double view = static_cast<double>(w) / h, dev = static_cast<double>(d) / e;
        z = static_cast<int32_t>(view > dev ? static_cast<double>(current) * h / e
                                            : static_cast<double>(current) * w / d);
    } else if (request > 0) {
        z = request;
    }
    return std::clamp(z, SEM_ZOOM_MIN, SEM_ZOOM_MAX);
}

int32_t sem_set_zoom(sem_canvas* canvas, int32_t request)
{
    if (!canvas) return 1;
    const ginfodf* c = canvas->ginfo();
    gdev_screen& d = gr_screen_state();
    d.sem_cx = d.sem_cy = 0;
    const sem_rect view = canvas->visible_rect();
    const int32_t current = canvas->zoom();
    const int32_t w = static_cast<int32_t>(view.w), h = static_cast<int32_t>(view.h);
    const int32_t dw = c->devrect.right - c->devrect.left, dh = c->devrect.bottom - c->devrect.top;
    const int32_t z = sem_zoom_for(current, request, w, h, dw, dh);
    canvas->show_zoom(z);
    if (z == current) return 1;
    // The point now in the middle of what shows (taken at the old scale)
    // stays in the middle once the diagram is drawn at the new zoom.
    d.sem_cx = gr_sem_px_to_x(c, std::min(dw, w) / 2.0);
    d.sem_cy = gr_sem_px_to_y(c, std::min(dh, h) / 2.0);
    return 0;
}
