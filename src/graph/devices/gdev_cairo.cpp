// The Cairo drawing view and the image and PDF exports built on it.
#include "graph/devices/gdev_cairo.h"
#include "graph/devices/gdev_encode.h"
#include "graph/devices/gdev_stamp.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <new>
#include <vector>
#include <cstring>
#include <memory>

#include "core/io_full.h"
#include "graph/devices/gdev_screen.h"
#include "graph/record/rec_record.h"
#include "graph/gr_settings.h"
#include "graph/translate/tr_ps_text.h"

namespace {

constexpr double GC_PI = 3.14159265358979323846;

struct gw_cairo_view : gw_view, gw_stamp_painter {
    cairo_t* cr = nullptr;
    double w = 600, h = 400;
    gw_rgba stroke{}, fill{};
    double stroke_w = 1;
    double font_px = 12;
    // Thinner strokes than this vanish: a pixel of an image, a quarter
    // point of a PDF page.
    double min_w = 1;
    std::string face = "DejaVu Sans";
    // Plain text takes the colour the device selected last.
    const gdev_screen* dev = nullptr;
    // An image's markers are stamped from one drawn copy (none for a
    // document, which keeps them as vectors).
    gw_stamper* stamps = nullptr;
    bool antialias = true;
    // A document draws runs of solid round markers as glyphs of one disc
    // (see gc_disc_face), and runs of hollow circles as glyphs of one ring
    // a line width (gc_ring_face): one text operation for the run, whose
    // glyph the page holds once, rather than a path of curves a marker,
    // which is what a page of many points spends its time on.
    cairo_font_face_t* discs = nullptr;
    // The ring faces made so far, by line width over diameter.
    std::vector<std::pair<double, cairo_font_face_t*>> rings;
    std::vector<cairo_glyph_t> run;
    cairo_font_face_t* run_face = nullptr;
    gw_rgba run_colour{};
    double run_size = 0;
    ~gw_cairo_view() override
    {
        if (discs) cairo_font_face_destroy(discs);
        for (auto& r : rings) cairo_font_face_destroy(r.second);
    }
    void flush_discs()
    {
        if (run.empty()) return;
        cairo_save(cr);
        cairo_set_font_face(cr, run_face);
        cairo_set_font_size(cr, run_size);
        src(run_colour);
        // The glyphs stand for no text: one cluster of no bytes, so that the
        // page's text (what a reader copies or extracts) is as it would be
        // with the markers drawn as paths.
        const cairo_text_cluster_t none{0, static_cast<int>(run.size())};
        cairo_show_text_glyphs(cr, "", 0, run.data(), static_cast<int>(run.size()), &none, 1,
                               static_cast<cairo_text_cluster_flags_t>(0));
        cairo_restore(cr);
        run.clear();
    }
    // The glyph of face at size d centred at (x, y) in colour c, into the run.
    void glyph(cairo_font_face_t* face, double x, double y, double d, const gw_rgba& c)
    {
        if (!run.empty() && (face != run_face || d != run_size || c.r != run_colour.r || c.g != run_colour.g ||
                             c.b != run_colour.b))
            flush_discs();
        run_face = face;
        run_size = d;
        run_colour = c;
        run.push_back({0, x, y});
        if (run.size() >= 65536) flush_discs();
    }
    // A disc of diameter d centred at (x, y) in colour c, into the run.
    void disc(double x, double y, double d, const gw_rgba& c) { glyph(discs, x, y, d, c); }
    // The ring face of line width ratio times its diameter (made once), or
    // null once there are as many as a page is worth: markers of sizes
    // without end (weighted ones) are drawn in full past them.
    cairo_font_face_t* ring_face(double ratio);
    static constexpr size_t max_rings = 64;
    // Cairo draws next: the stamps made since must be known to it, and the
    // discs queued must lie under what follows.
    void draw()
    {
        if (stamps) stamps->before_cairo();
        flush_discs();
    }

    void bounds(double* l, double* t, double* r, double* b) const override
    {
        *l = 0;
        *t = 0;
        *r = w;
        *b = h;
    }
    void src(const gw_rgba& c) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a); }
    void set_stroke(const gw_rgba& c, double width) override
    {
        stroke = c;
        stroke_w = width;
    }
    void set_fill(const gw_rgba& c) override { fill = c; }
    void set_antialias(bool on) override
    {
        antialias = on;
        cairo_set_antialias(cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    }
    void do_stroke(double width)
    {
        src(stroke);
        cairo_set_line_width(cr, std::max(width, min_w));
        cairo_stroke(cr);
    }
    void line(double x1, double y1, double x2, double y2, int round_caps) override
    {
        draw();
        cairo_set_line_cap(cr, round_caps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        do_stroke(stroke_w);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    }
    void curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) override
    {
        draw();
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
        do_stroke(stroke_w);
    }
    void fill_rect(double x, double y, double rw, double rh) override
    {
        draw();
        cairo_rectangle(cr, x, y, rw, rh);
        src(fill);
        cairo_fill(cr);
    }
    void frame_rect(double x, double y, double rw, double rh) override
    {
        draw();
        cairo_rectangle(cr, x, y, rw, rh);
        do_stroke(stroke_w);
    }
    void oval_path(double x, double y, double ow, double oh)
    {
        if (ow <= 0 || oh <= 0) return;
        cairo_save(cr);
        cairo_translate(cr, x + ow / 2, y + oh / 2);
        cairo_scale(cr, ow / 2, oh / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * GC_PI);
        cairo_restore(cr);
    }
    void fill_oval(double x, double y, double ow, double oh) override
    {
        draw();
        oval_path(x, y, ow, oh);
        src(fill);
        cairo_fill(cr);
    }
    void frame_oval(double x, double y, double ow, double oh) override
    {
        draw();
        oval_path(x, y, ow, oh);
        do_stroke(stroke_w);
    }
    void polygon_path(const double* xy, int n)
    {
        cairo_move_to(cr, xy[0], xy[1]);
        for (int i = 1; i < n; ++i) cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
        cairo_close_path(cr);
    }
    void polygon(const double* xy, int n, bool do_outline) override
    {
        if (n < 1) return;
        draw();
        polygon_path(xy, n);
        src(fill);
        if (do_outline) {
            cairo_fill_preserve(cr);
            do_stroke(stroke_w);
        } else {
            cairo_fill(cr);
        }
    }
    void dot(double cx, double cy, double r) override
    {
        draw();
        cairo_arc(cr, cx, cy, r, 0, 2 * GC_PI);
        src(stroke);
        cairo_fill(cr);
    }
    void marker(const gw_marker& m) override
    {
        if (discs && !cairo_has_current_point(cr) && as_disc(m)) return;
        // A marker drawn while a path is open joins the path: it is drawn
        // in full, as it always was.
        if (stamps && !cairo_has_current_point(cr)) {
            gw_stamp_look look;
            look.stroke = stroke;
            look.fill = fill;
            look.stroke_w = std::max(stroke_w, min_w);
            look.antialias = antialias;
            if (stamps->stamp(m, look)) return;
        }
        gw_view::marker(m);
    }
    // A solid round marker as a disc of the run: a dot, or a circle filled
    // and framed in one opaque colour (the frame widens the disc by half its
    // width); false for any other, which is drawn in full.
    bool as_disc(const gw_marker& m)
    {
        const double* v = m.v;
        auto same = [](const gw_rgba& a, const gw_rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
        if (m.kind == gw_marker::DOT) {
            if (stroke.a < 1 || v[2] <= 0) return false;
            disc(v[0], v[1], 2 * v[2], stroke);
            return true;
        }
        if (m.kind != gw_marker::OVAL || v[2] <= 0 || v[2] != v[3]) return false;
        // A hollow circle: its fill draws nothing, its frame is the ring.
        if (fill.a == 0) {
            if (!m.stroke || stroke.a < 1) return false;
            cairo_font_face_t* ring = ring_face(std::max(stroke_w, min_w) / v[2]);
            if (!ring) return false;
            glyph(ring, v[0] + v[2] / 2, v[1] + v[3] / 2, v[2], stroke);
            return true;
        }
        if (fill.a < 1) return false;
        double d = v[2];
        if (m.stroke) {
            if (stroke.a < 1 || !same(stroke, fill)) return false;
            d += std::max(stroke_w, min_w);
        }
        disc(v[0] + v[2] / 2, v[1] + v[3] / 2, d, fill);
        return true;
    }
    // One layer of a marker in opaque white through c, with the primitive
    // that draws it in full.
    void paint_layer(cairo_t* c, const gw_marker& m, int layer) override
    {
        cairo_t* const keep_cr = cr;
        const gw_rgba keep_stroke = stroke, keep_fill = fill;
        gw_stamper* const keep_stamps = stamps;
        cr = c;
        stroke = fill = gw_rgba{255, 255, 255, 1};
        stamps = nullptr;
        const double* v = m.v;
        switch (m.kind) {
        case gw_marker::DOT: dot(v[0], v[1], v[2]); break;
        case gw_marker::OVAL:
            if (layer == 0) fill_oval(v[0], v[1], v[2], v[3]);
            else frame_oval(v[0], v[1], v[2], v[3]);
            break;
        case gw_marker::RECT:
            if (layer == 0) fill_rect(v[0], v[1], v[2], v[3]);
            else frame_rect(v[4], v[5], v[6], v[7]);
            break;
        case gw_marker::POLYGON:
            if (m.n < 1) break;
            if (layer == 0) {
                polygon(v, m.n, false);
            } else {
                polygon_path(v, m.n);
                do_stroke(stroke_w);
            }
            break;
        case gw_marker::LINES: line(v[4 * layer], v[4 * layer + 1], v[4 * layer + 2], v[4 * layer + 3], 0); break;
        }
        cr = keep_cr;
        stroke = keep_stroke;
        fill = keep_fill;
        stamps = keep_stamps;
    }
    void path_begin(double x, double y) override
    {
        flush_discs();
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
    }
    void path_line_to(double x, double y) override { cairo_line_to(cr, x, y); }
    void path_curve_to(double x1, double y1, double x2, double y2, double x3, double y3) override
    {
        cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
    }
    void path_close_paint(double width) override
    {
        draw();
        cairo_close_path(cr);
        src(fill);
        cairo_fill_preserve(cr);
        do_stroke(width);
    }
    void path_stroke(double width) override
    {
        draw();
        do_stroke(width);
    }
    void path_end() override { cairo_new_path(cr); }
    void pie(double cx, double cy, double r, double a1, double a2, double width) override
    {
        draw();
        cairo_move_to(cr, cx, cy);
        // The angles are already those of the y-down system (the device
        // turned the page's counter-clockwise angles into 360 minus them), and
        // Cairo measures in the same sense: the slice runs from a1 to a2 with
        // growing angles, clockwise on the page.
        cairo_arc(cr, cx, cy, r, a1 * GC_PI / 180, a2 * GC_PI / 180);
        cairo_close_path(cr);
        src(fill);
        cairo_fill_preserve(cr);
        do_stroke(width);
    }
    void select(const std::string& f, double px, bool bold, bool italic)
    {
        cairo_select_font_face(cr, f.empty() ? face.c_str() : f.c_str(),
                               italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, std::max(px, 0.1));
    }
    void set_font(const char* f, double size_px) override
    {
        face = f && *f ? f : "DejaVu Sans";
        font_px = size_px;
        select(face, font_px, false, false);
    }
    double font_metrics() const override
    {
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        return fe.ascent + (fe.height - fe.ascent - fe.descent);
    }
    // The vertical offset of the anchor by flags: 8 ascender, 16 baseline,
    // 32 descender.
    double v_offset(int flags) const
    {
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        if (flags & 8) return fe.ascent;
        if (flags & 32) return -fe.descent;
        if (flags & 16) return 0;
        return (fe.ascent - fe.descent) / 2;
    }
    void text(const char* t, double x, double y, int angle, int flags, double box[4]) override
    {
        draw();
        select(face, font_px, false, false);
        cairo_text_extents_t te;
        cairo_text_extents(cr, t, &te);
        const double dx = (flags & 4) ? -te.x_advance : (flags & 2) ? -te.x_advance / 2 : 0;
        const double dy = v_offset(flags);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -angle / 10.0 * GC_PI / 180);
        cairo_move_to(cr, dx, dy);
        src(dev ? dev->pc.textc : stroke);
        cairo_show_text(cr, t);
        cairo_restore(cr);
        box[0] = x + dx;
        box[1] = y + dy;
        box[2] = x + dx + te.x_advance;
        box[3] = y + dy - font_px;
    }
    double text_advance(const gw_text_run& run) override
    {
        select(run.face, run.size_px, run.bold, run.italic);
        cairo_text_extents_t te;
        cairo_text_extents(cr, run.text.c_str(), &te);
        return te.x_advance;
    }
    void text_runs(const std::vector<gw_text_run>& runs, double x, double y, int angle, int flags) override
    {
        draw();
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -angle / 10.0 * GC_PI / 180);
        select(face, font_px, false, false);
        const double dy = v_offset(flags);
        double at = 0;
        for (const gw_text_run& r : runs) {
            select(r.face, r.size_px, r.bold, r.italic);
            const double shift = r.script > 0 ? -font_px * 0.4 : r.script < 0 ? font_px * 0.2 : 0;
            cairo_move_to(cr, at, dy + shift);
            src(r.color);
            cairo_show_text(cr, r.text.c_str());
            cairo_text_extents_t te;
            cairo_text_extents(cr, r.text.c_str(), &te);
            at += te.x_advance;
        }
        cairo_restore(cr);
    }
};

// The one glyph of the disc font: a disc of diameter 1 at the origin, so
// that a run at font size d draws discs of diameter d centred on the
// glyphs' positions.
cairo_status_t gc_disc_glyph(cairo_scaled_font_t*, unsigned long, cairo_t* cr, cairo_text_extents_t* ext)
{
    cairo_arc(cr, 0, 0, 0.5, 0, 2 * GC_PI);
    cairo_fill(cr);
    *ext = {-0.5, -0.5, 1, 1, 0, 0};
    return CAIRO_STATUS_SUCCESS;
}

cairo_font_face_t* gc_disc_face()
{
    cairo_font_face_t* f = cairo_user_font_face_create();
    cairo_user_font_face_set_render_glyph_func(f, gc_disc_glyph);
    return f;
}

// The glyph of a ring face: a circle of diameter 1 at the origin stroked
// with the face's line width over diameter, so that a run at font size d
// frames circles of diameter d as a frame of line width ratio * d does.
cairo_user_data_key_t gc_ring_key;

cairo_status_t gc_ring_glyph(cairo_scaled_font_t* sf, unsigned long, cairo_t* cr, cairo_text_extents_t* ext)
{
    const void* keep = cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(sf), &gc_ring_key);
    if (!keep) return CAIRO_STATUS_USER_FONT_ERROR;
    const double ratio = *static_cast<const double*>(keep);
    cairo_set_line_width(cr, ratio);
    cairo_arc(cr, 0, 0, 0.5, 0, 2 * GC_PI);
    cairo_stroke(cr);
    const double e = 0.5 + ratio / 2;
    *ext = {-e, -e, 2 * e, 2 * e, 0, 0};
    return CAIRO_STATUS_SUCCESS;
}

cairo_font_face_t* gw_cairo_view::ring_face(double ratio)
{
    for (const auto& r : rings)
        if (r.first == ratio) return r.second;
    if (rings.size() >= max_rings) return nullptr;
    cairo_font_face_t* f = cairo_user_font_face_create();
    cairo_user_font_face_set_render_glyph_func(f, gc_ring_glyph);
    double* keep = new double(ratio);
    if (cairo_font_face_set_user_data(f, &gc_ring_key, keep, [](void* p) { delete static_cast<double*>(p); }) !=
        CAIRO_STATUS_SUCCESS)
        delete keep;
    rings.push_back({ratio, f});
    return f;
}

struct fd_sink {
    int fd;
    bool failed = false;
};

cairo_status_t sink_write(void* closure, const unsigned char* data, unsigned int length)
{
    fd_sink* s = static_cast<fd_sink*>(closure);
    // The door's writes: one that waits for room (a FIFO whose reader
    // reads nothing) ends on a Break, as a failure.
    if (!s->failed && length > 0 && io_write_full64(s->fd, data, length) != static_cast<int64_t>(length))
        s->failed = true;
    return s->failed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

// The screen device, stopping the replay once the page is set up when
// only the drawing area's size is wanted.
struct gc_sizing {
    gdev_screen* dev;
    bool page_only;
};

int gc_screen_op(void* d, int op)
{
    gc_sizing* s = static_cast<gc_sizing*>(d);
    const int rc = gdev_screen_op(s->dev, op);
    if (s->page_only && op == GR_OP_BEGIN) return 1;
    return rc;
}

// Whether every drawing pen has one colour (the monochrome pens): then
// bars and slices filled with the pen's colour could not be told apart.
bool gc_pens_one_colour(const gipendf& o)
{
    const winpendf& first = o.pens[1];
    for (int i = 2; i < 10; ++i) {
        const winpendf& p = o.pens[i];
        if (p.r != first.r || p.g != first.g || p.b != first.b) return false;
    }
    return true;
}

int32_t gc_replay_on(ginfodf* c, giodf* s, cairo_t* cr, const gw_cairo_pass& pass, bool stamp,
                     gw_stamp_counts* counts)
{
    gw_cairo_view view;
    view.min_w = pass.min_w;
    view.cr = cr;
    view.w = pass.w;
    view.h = pass.h;
    std::unique_ptr<gw_stamper> stamps;
    if (stamp) {
        stamps = std::make_unique<gw_stamper>(cairo_get_target(cr), &view);
        view.stamps = stamps.get();
    } else if (cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_PDF) {
        view.discs = gc_disc_face();
    }
    // Drawn as on a window of the image's size (the device's target stays
    // the screen): the device takes its rectangle from the view's bounds,
    // so nothing needs scaling after.
    auto dev = std::make_unique<gdev_screen>();
    dev->ctx = c;
    dev->view = &view;
    view.dev = dev.get();
    dev->left = 0;
    dev->top = 0;
    dev->right = static_cast<int16_t>(pass.w);
    dev->bottom = static_cast<int16_t>(pass.h);
    dev->xsize = c->regs.xsize;
    dev->ysize = c->regs.ysize;
    dev->out = pass.out;
    const gipendf& o = gdev_out(dev.get());
    if (pass.target != GR_TARGET_SCREEN) {
        // A copy or an export sizes its page from the settings loaded for it.
        dev->target = pass.target;
        dev->mag = o.mag;
        dev->xmag = o.xmag;
        dev->ymag = o.ymag;
        dev->resx = o.resx;
        dev->resy = o.resy;
        dev->usegphsize = o.usegphsize;
        dev->xsize = o.xsize;
        dev->ysize = o.ysize;
    }
    // Coloured pens keep the window's solid fills; one-coloured pens take
    // the shades of the document writers so that series stay apart.
    dev->doc_fills = gc_pens_one_colour(o);
    gc_sizing sizing{dev.get(), pass.page_only};
    const int32_t code = gr_rec_replay(c, s, {gc_screen_op, &sizing});
    view.flush_discs();
    if (stamps) {
        view.draw();
        if (counts) *counts = stamps->counts();
    }
    if (pass.rect) *pass.rect = {dev->top, dev->left, dev->bottom, dev->right};
    return code;
}

// Replays the graph onto a view of w by h pixels drawn through cr, with
// the output settings out (null: the context's); an image's markers are
// stamped when stamp is set.
int32_t gc_replay(ginfodf* c, cairo_t* cr, double w, double h, double min_w, const gipendf* out = nullptr,
                  bool stamp = false, gw_stamp_counts* counts = nullptr)
{
    gw_cairo_pass pass;
    pass.w = w;
    pass.h = h;
    pass.min_w = min_w;
    pass.out = out;
    return gc_replay_on(c, &c->stream, cr, pass, stamp, counts) == 1 ? 0 : 691;
}

}  // namespace

void gw_export_default_size(const ginfodf* c, int32_t* width, int32_t* height)
{
    // The copy settings' resolution and magnifications.
    const gr_pctset& p = gr_gpct;
    *width = static_cast<int32_t>(std::lround(p.xmag / 100.0 * (c->regs.xsize * p.resx * p.mag / 100.0)));
    *height = static_cast<int32_t>(std::lround(p.ymag / 100.0 * (c->regs.ysize * p.resy * p.mag / 100.0)));
}

int32_t gw_export_image(ginfodf* c, int fd, int32_t width, int32_t height, int format, const gw_image_marks& marks,
                        const gipendf* out)
{
    if (width < 1 || height < 1) gw_export_default_size(c, &width, &height);
    // The screen device keeps its rectangle in 16-bit fields.
    if (width < 1 || height < 1 || width > 32000 || height > 32000) return 693;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surf) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surf);
        return 693;
    }
    cairo_t* cr = cairo_create(surf);
    int32_t rc = gc_replay(c, cr, width, height, 1, out, marks.stamp, marks.counts);
    cairo_destroy(cr);
    cairo_surface_flush(surf);
    if (rc == 0 && format != GW_IMAGE_PNG) {
        // The encoders take rows of RGB over the page's white.
        const unsigned char* data = cairo_image_surface_get_data(surf);
        const int stride = cairo_image_surface_get_stride(surf);
        std::vector<uint8_t> rgb;
        try {
            rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        } catch (const std::bad_alloc&) {
            cairo_surface_destroy(surf);
            return 909;
        }
        for (int32_t y = 0; y < height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
            uint8_t* o = rgb.data() + static_cast<size_t>(y) * 3 * static_cast<size_t>(width);
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t p = row[x];
                const uint32_t a = p >> 24, inv = 255 - a;
                o[3 * x] = static_cast<uint8_t>(((p >> 16) & 255) + inv);
                o[3 * x + 1] = static_cast<uint8_t>(((p >> 8) & 255) + inv);
                o[3 * x + 2] = static_cast<uint8_t>((p & 255) + inv);
            }
        }
        cairo_surface_destroy(surf);
        if (format == GW_IMAGE_GIF) return gw_encode_gif(fd, rgb.data(), width, height);
        if (format == GW_IMAGE_TIFF) return gw_encode_tiff(fd, rgb.data(), width, height);
        return gw_encode_jpeg(fd, rgb.data(), width, height, marks.jpeg_quality);
    }
    fd_sink sink{fd};
    if (rc == 0 && (cairo_surface_write_to_png_stream(surf, sink_write, &sink) != CAIRO_STATUS_SUCCESS || sink.failed))
        rc = 693;
    cairo_surface_destroy(surf);
    return rc;
}

void gw_draw_logo(cairo_t* cr, double x, double y_bottom, double width)
{
    const double u = width / PS_LOGO_BOX_W, h = PS_LOGO_BOX_H * u;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, x, y_bottom - h, width, h);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    double cx = x + 0.2 * u;
    const double base = y_bottom - 0.2 * u;
    for (const ps_logo_letter& l : ps_logo_letters) {
        ps_logo_outline(l.outline, [&](char op, double lx, double ly) {
            if (op == 'z') cairo_close_path(cr);
            else if (op == 'm') cairo_move_to(cr, cx + lx * u, base - ly * u);
            else cairo_line_to(cr, cx + lx * u, base - ly * u);
        });
        cx += l.advance * u;
    }
    cairo_fill(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 0.25 * u);
    cairo_move_to(cr, x + width - 0.25 * u, y_bottom - h + 0.25 * u);
    cairo_show_text(cr, "\u00ae");
    cairo_restore(cr);
}

int32_t gw_print_pdf(ginfodf* c, int fd, double page_w, double page_h, double left, double top, double xsize,
                     double ysize, bool logo)
{
    fd_sink sink{fd};
    cairo_surface_t* surf = cairo_pdf_surface_create_for_stream(sink_write, &sink, page_w * 72, page_h * 72);
    if (cairo_surface_status(surf) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surf);
        return 693;
    }
    cairo_t* cr = cairo_create(surf);
    cairo_translate(cr, left * 72, top * 72);
    cairo_rectangle(cr, 0, 0, xsize * 72, ysize * 72);
    cairo_clip(cr);
    int32_t rc = gc_replay(c, cr, std::round(xsize * 72), std::round(ysize * 72), 0.25);
    if (logo) {
        cairo_reset_clip(cr);
        cairo_identity_matrix(cr);
        gw_draw_logo(cr, 18, page_h * 72 - 18, 72);
    }
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surf);
    if (cairo_surface_status(surf) != CAIRO_STATUS_SUCCESS || sink.failed) rc = rc ? rc : 693;
    cairo_surface_destroy(surf);
    return rc;
}

int32_t gw_write_pdf(ginfodf* c, int fd, double xsize, double ysize)
{
    const bool sized = xsize > 0 && ysize > 0;
    const double w = sized ? xsize : c->regs.xsize, h = sized ? ysize : c->regs.ysize;
    return gw_print_pdf(c, fd, w, h, 0, 0, w, h, false);
}

int32_t gw_cairo_replay(ginfodf* c, giodf* s, cairo_t* cr, const gw_cairo_pass& pass)
{
    return gc_replay_on(c, s, cr, pass, false, nullptr);
}
