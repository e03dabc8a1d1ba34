// A graph's PDF page in two passes and the files the graph window writes.
#include "graph/devices/gdev_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <vector>

#include "core/events.h"
#include "core/file_stage.h"
#include "core/hooks.h"
#include "core/io_full.h"
#include "core/strutil.h"
#include "graph/devices/gdev_cairo.h"
#include "graph/devices/gdev_view.h"
#include "graph/devices/gdev_window.h"
#include "graph/record/rec_record.h"

namespace {

cairo_status_t gp_append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The path with a leading "~" expanded (unchanged when it would not fit).
std::string gp_expand(const char* path)
{
    std::vector<char> buf(PATH_MAX_ORVEL + 4096, 0);
    snprintf(buf.data(), buf.size(), "%s", path);
    util_expand_tilde_n(buf.data(), buf.size(), 0);
    return buf.data();
}

// Puts a file together through a temporary beside it; 0, or 1 with nothing
// changed at the path.
template <class F>
int gp_stage(const char* path, F write)
{
    file_dest dest;
    file_stage out;
    if (file_dest_find(gp_expand(path).c_str(), &dest) != 0 || dest.is_dir || out.open(dest) != 0) return 1;
    if (write(out.fd()) != 0 || out.commit(file_user_mode(0)) != 0) return 1;
    return 0;
}

}  // namespace

gw_export_state gw_export_state_for(const ginfodf* c, gr_target target)
{
    gw_export_state dev;
    dev.target = target;
    dev.out = c->out;
    if (target != GR_TARGET_SCREEN) gr_dev_setup(c, target, &dev.out);
    return dev;
}

void gw_pdf_page_size(const ginfodf* c, const gw_export_state& dev, double* w, double* h)
{
    *w = c->regs.xsize * 72;
    *h = c->regs.ysize * 72;
    if (dev.target == GR_TARGET_BITMAP || dev.target == GR_TARGET_EXPORT) {
        const double all = dev.out.mag / 100.0;
        *w *= dev.out.xmag / 100.0 * all;
        *h *= dev.out.ymag / 100.0 * all;
    }
}

gr_rect gw_pdf_first_area(ginfodf* c)
{
    gw_view* v = gw_view_of(c);
    if (!v || !v->in_window()) return {0, 0, 400, 550};
    double l, t, r, b;
    v->bounds(&l, &t, &r, &b);
    return {static_cast<int16_t>(t), static_cast<int16_t>(l), static_cast<int16_t>(b), static_cast<int16_t>(r)};
}

bool gw_graph_pdf(ginfodf* c, giodf* s, gw_export_state* dev, std::string* pdf, uint8_t* err, int32_t* readerr)
{
    // The interface stays responsive before the long drawing.
    util_pump_events();
    dev->rect = gw_pdf_first_area(c);
    if (err) *err = 0;
    if (readerr) *readerr = 0;
    pdf->clear();
    gw_cairo_pass pass;
    pass.target = dev->target;
    pass.out = &dev->out;
    const bool readable = gr_rec_rewind(s) == 0;
    if (!readable) gui_beep_sys();
    // First pass: the page set-up of a copy or an export gives the device
    // rectangle its page's size; nothing it would draw is kept.
    gr_rect area = dev->rect;
    if (readable) {
        cairo_surface_t* sink = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* cr = cairo_create(sink);
        pass.w = dev->rect.right - dev->rect.left;
        pass.h = dev->rect.bottom - dev->rect.top;
        pass.page_only = true;
        pass.rect = &area;
        gw_cairo_replay(c, s, cr, pass);
        cairo_destroy(cr);
        cairo_surface_destroy(sink);
        dev->rect = area;
    }
    // Second pass: drawn on the area as it now stands, onto the page of the
    // graph's size.
    const double aw = std::max(1, area.right - area.left), ah = std::max(1, area.bottom - area.top);
    double pw, ph;
    int32_t code = 1;
    std::string data;
    // The page of the second pass takes its size from the graph the first
    // pass read; a closed stream keeps the registers it had.
    gw_pdf_page_size(c, *dev, &pw, &ph);
    if (pw < 1) pw = 1;
    if (ph < 1) ph = 1;
    cairo_surface_t* surf = cairo_pdf_surface_create_for_stream(gp_append, &data, pw, ph);
    bool ok = cairo_surface_status(surf) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_t* cr = cairo_create(surf);
        cairo_scale(cr, pw / aw, ph / ah);
        if (c->gkind == 3) {
            // A path diagram draws no background of its own.
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
        }
        if (readable) {
            pass.w = aw;
            pass.h = ah;
            pass.page_only = false;
            pass.rect = nullptr;
            // A quarter point on the page.
            pass.min_w = 0.25 * aw / pw;
            code = gw_cairo_replay(c, s, cr, pass);
        }
        cairo_show_page(cr);
        cairo_destroy(cr);
        cairo_surface_finish(surf);
        ok = cairo_surface_status(surf) == CAIRO_STATUS_SUCCESS;
    }
    cairo_surface_destroy(surf);
    const int32_t rc = gr_rec_error(code, nullptr);
    if (readerr) *readerr = rc;
    if (err && (!ok || rc != 0)) {
        *err = 1;
        return false;
    }
    if (!ok) return false;
    *pdf = std::move(data);
    return true;
}

int gw_write_pdf_path(ginfodf* c, giodf* s, const char* path)
{
    // A stream that cannot be read would give an empty page: no file is
    // better than a blank one.
    if (gr_rec_rewind(s) != 0) {
        gui_beep_sys();
        return 1;
    }
    gw_export_state dev = gw_export_state_for(c, GR_TARGET_EXPORT);
    std::string pdf;
    uint8_t err = 0;
    const bool made = gw_graph_pdf(c, s, &dev, &pdf, &err);
    if (!made || err) return 1;
    return gp_stage(path, [&](int fd) {
        return io_write_full(fd, pdf.data(), static_cast<int32_t>(pdf.size())) == static_cast<int32_t>(pdf.size()) ? 0 : 1;
    });
}

namespace {

int gp_write_image(ginfodf* c, const char* path, int32_t width, int32_t height, int format, int quality,
                   const gipendf* out)
{
    gw_image_marks marks;
    marks.jpeg_quality = quality;
    return gp_stage(path, [&](int fd) { return gw_export_image(c, fd, width, height, format, marks, out); });
}

}  // namespace

int gw_write_image_path(ginfodf* c, const char* path, int32_t width, int32_t height, int format, int quality)
{
    // Drawn as on a window of the image's size, with the copy settings.
    const gw_export_state dev = gw_export_state_for(c, GR_TARGET_BITMAP);
    return gp_write_image(c, path, width, height, format, quality, &dev.out);
}

int gw_write_export_image_path(ginfodf* c, const char* path, int format, int quality)
{
    return gp_write_image(c, path, -1, -1, format, quality, nullptr);
}

int gw_write_asis_fd(giodf* s, int fd)
{
    if (gr_rec_rewind(s) != 0) return 1;
    uint8_t buf[512];
    int n = 0;
    bool ok = true;
    auto flush = [&] {
        if (n && io_write_full(fd, buf, n) != n) ok = false;
        n = 0;
    };
    for (int32_t b; ok && (b = gr_rec_get_byte(s)) >= 0;) {
        buf[n++] = static_cast<uint8_t>(b);
        if (n == static_cast<int>(sizeof buf)) flush();
    }
    if (ok) {
        buf[n++] = GR_OP_END;
        flush();
    }
    return ok ? 0 : 2;
}

int gw_write_asis_path(ginfodf* c, const char* path, const char** why)
{
    static const char* const none = "";
    *why = none;
    if (gr_rec_rewind(&c->stream) != 0) {
        *why = "GRAPH_MSGBOX_UNABLE_TO_REPLAY_GRAPH";
        return 1;
    }
    file_dest dest;
    file_stage out;
    if (file_dest_find(gp_expand(path).c_str(), &dest) != 0 || dest.is_dir || out.open(dest) != 0) {
        *why = "MSGBOX_UNABLE_TO_OPEN_FILE_FOR_WRITING";
        return 1;
    }
    const int rc = gw_write_asis_fd(&c->stream, out.fd());
    if (rc == 1) {
        *why = "GRAPH_MSGBOX_UNABLE_TO_REPLAY_GRAPH";
        return 1;
    }
    if (rc != 0 || out.commit(file_user_mode(0)) != 0) {
        *why = "MSGBOX_UNABLE_TO_WRITE_TO_FILE";
        return 1;
    }
    return 0;
}
