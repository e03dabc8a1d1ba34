// The drawing view the screen graph device draws on.
//
// Orvel's own drawing interface in place of a window system's: device
// coordinates are real numbers in a flipped system (y grows downward),
// colours are 8-bit channels with an alpha. A window, an image or a printer
// implements it; the recording view below keeps every call as a line of
// text, for tests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "graph/devices/gdev_object.h"

// One styled piece of a text drawn as a single string.
struct gw_text_run {
    std::string text;
    std::string face;
    double size_px = 12;
    bool bold = false, italic = false;
    int script = 0;  // +1 superscript, -1 subscript
    gw_rgba color;
};

// One plot marker as the primitives that draw it, in their order:
// DOT       dot(v0, v1, v2)
// OVAL      fill_oval(v0..v3), then frame_oval(v0..v3) when stroke
// RECT      fill_rect(v0..v3), then frame_rect(v4..v7) when stroke
// POLYGON   polygon(v, n, stroke)
// LINES     line(v0..v3) and line(v4..v7), butt caps
struct gw_marker {
    enum kind_t : uint8_t { DOT, OVAL, RECT, POLYGON, LINES };
    kind_t kind = DOT;
    bool stroke = false;
    int n = 0;
    double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

struct gw_view {
    virtual ~gw_view() = default;
    // The view's bounds: left, top, right, bottom in device pixels.
    virtual void bounds(double* l, double* t, double* r, double* b) const = 0;
    // The part of the view that is visible (a scrolled diagram shows less
    // than its bounds).
    virtual void visible_size(double* w, double* h) const
    {
        double l, t, r, b;
        bounds(&l, &t, &r, &b);
        *w = r - l;
        *h = b - t;
    }
    // Whether the view shows in a window (a hidden or closed window's view
    // does not): a PDF made without one draws on an area of its own.
    virtual bool in_window() const { return true; }
    virtual void create_context() {}
    virtual void destroy_context() {}
    virtual void set_stroke(const gw_rgba& c, double width) = 0;
    virtual void set_fill(const gw_rgba& c) = 0;
    virtual void set_antialias(bool on) = 0;
    // A line with round (1) or butt (0) caps in the stroke colour.
    virtual void line(double x1, double y1, double x2, double y2, int round_caps) = 0;
    virtual void curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) = 0;
    // Rectangles and ovals of the box (x, y, w, h): filled, then framed.
    virtual void fill_rect(double x, double y, double w, double h) = 0;
    virtual void frame_rect(double x, double y, double w, double h) = 0;
    virtual void fill_oval(double x, double y, double w, double h) = 0;
    virtual void frame_oval(double x, double y, double w, double h) = 0;
    // A closed polygon filled and, when stroke, outlined.
    virtual void polygon(const double* xy, int n, bool stroke) = 0;
    // A filled disc in the stroke colour (the dot marker).
    virtual void dot(double cx, double cy, double r) = 0;
    // A marker: its primitives, unless the view has a faster way to the
    // same pixels.
    virtual void marker(const gw_marker& m);
    // The open path: begin at a point, add lines and curves, close and paint
    // (fill and stroke), or stroke without closing.
    virtual void path_begin(double x, double y) = 0;
    virtual void path_line_to(double x, double y) = 0;
    virtual void path_curve_to(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
    virtual void path_close_paint(double stroke_width) = 0;
    virtual void path_stroke(double stroke_width) = 0;
    virtual void path_end() = 0;
    // A pie slice filled and stroked: from angle a1 to angle a2 (degrees)
    // of the flipped system, where angle a lies at (cx + r cos a, cy + r sin a),
    // so that growing angles turn clockwise on the page.
    virtual void pie(double cx, double cy, double r, double a1, double a2, double stroke_width) = 0;
    // The font of text(): a face and a size in pixels. font_metrics is its
    // ascender plus leading, 0 before a font is chosen.
    virtual void set_font(const char* face, double size_px) = 0;
    virtual double font_metrics() const = 0;
    // Text at an anchor in the font chosen; the view applies the angle
    // (tenths of a degree) and alignment flags (1 left, 2 centre, 4 right;
    // 8 ascender, 16 baseline, 32 descender at the anchor) and gives back
    // the unrotated box it drew: x0, y0, x1, y1 (device pixels).
    virtual void text(const char* text, double x, double y, int angle, int flags, double box[4]) = 0;
    // The advance of a text in a face, pixel size and style.
    virtual double text_advance(const gw_text_run& run) = 0;
    // Styled runs drawn as one string from (x, y) along the angle, aligned
    // vertically by flags; horizontal alignment is the caller's.
    virtual void text_runs(const std::vector<gw_text_run>& runs, double x, double y, int angle, int flags) = 0;
    // Shows what is drawn so far; redraws at once.
    virtual void flush() {}
    virtual void redraw_now() {}
    // A diagram view of the SEM builder keeps the drawn objects; it draws
    // its grid, scrolls and shows its zoom.
    virtual bool keeps_objects() const { return false; }
    virtual void clear_objects() {}
    virtual void add_object(std::unique_ptr<gr_object_rec> obj) { (void)obj; }
    virtual void draw_grid(double l, double t, double r, double b) { (void)l, (void)t, (void)r, (void)b; }
    virtual void adjust_scrollbars() {}
    virtual void show_zoom(int32_t zoom) { (void)zoom; }
};

// Keeps every call as a line, numbers with two decimals. As a diagram view
// (diagram set) it keeps objects too. Its font is a fixed-pitch one: every
// byte advances 0.6 of the size (0.66 in bold), ascender plus leading is the
// size.
struct gw_recording_view : gw_view {
    double l = 0, t = 0, r = 600, b = 400;
    double vis_w = -1, vis_h = -1;  // visible size; -1 the bounds'
    bool diagram = false;
    bool windowed = true;
    int flushes = 0, redraws = 0;
    double font_px = 0;
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<gr_object_rec>> objects;
    void bounds(double* L, double* T, double* R, double* B) const override;
    void visible_size(double* w, double* h) const override;
    bool in_window() const override { return windowed; }
    void create_context() override;
    void destroy_context() override;
    void set_stroke(const gw_rgba& c, double width) override;
    void set_fill(const gw_rgba& c) override;
    void set_antialias(bool on) override;
    void line(double x1, double y1, double x2, double y2, int round_caps) override;
    void curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) override;
    void fill_rect(double x, double y, double w, double h) override;
    void frame_rect(double x, double y, double w, double h) override;
    void fill_oval(double x, double y, double w, double h) override;
    void frame_oval(double x, double y, double w, double h) override;
    void polygon(const double* xy, int n, bool stroke) override;
    void dot(double cx, double cy, double r) override;
    void path_begin(double x, double y) override;
    void path_line_to(double x, double y) override;
    void path_curve_to(double x1, double y1, double x2, double y2, double x3, double y3) override;
    void path_close_paint(double stroke_width) override;
    void path_stroke(double stroke_width) override;
    void path_end() override;
    void pie(double cx, double cy, double r, double a1, double a2, double stroke_width) override;
    void set_font(const char* face, double size_px) override;
    double font_metrics() const override;
    void text(const char* text, double x, double y, int angle, int flags, double box[4]) override;
    double text_advance(const gw_text_run& run) override;
    void text_runs(const std::vector<gw_text_run>& runs, double x, double y, int angle, int flags) override;
    void flush() override;
    void redraw_now() override;
    bool keeps_objects() const override;
    void clear_objects() override;
    void add_object(std::unique_ptr<gr_object_rec> obj) override;
    void draw_grid(double l, double t, double r, double b) override;
    void adjust_scrollbars() override;
    void show_zoom(int32_t zoom) override;
};
