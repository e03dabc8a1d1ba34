// The drawing view the screen graph device draws on.
//
// Orvel's own drawing interface in place of a window system's: device
// coordinates are real numbers in a flipped system (y grows downward),
// colours are 8-bit channels with an alpha. A window, an image or a printer
// implements it; the recording view below keeps every call as a line of
// text, for tests.
#pragma once
#include <string>
#include <vector>

struct gw_rgba {
    int r = 0, g = 0, b = 0;
    double a = 1;
};

struct gw_view {
    virtual ~gw_view() = default;
    // The view's bounds: left, top, right, bottom in device pixels.
    virtual void bounds(double* l, double* t, double* r, double* b) const = 0;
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
    // The open path: begin at a point, add lines and curves, close and paint
    // (fill and stroke), or stroke without closing.
    virtual void path_begin(double x, double y) = 0;
    virtual void path_line_to(double x, double y) = 0;
    virtual void path_curve_to(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
    virtual void path_close_paint(double stroke_width) = 0;
    virtual void path_stroke(double stroke_width) = 0;
    virtual void path_end() = 0;
    // A pie slice between two angles (degrees, counter-clockwise in the
    // flipped system) filled and stroked.
    virtual void pie(double cx, double cy, double r, double a1, double a2, double stroke_width) = 0;
    // Text at an anchor; the view applies the angle (tenths of a degree) and
    // alignment flags and gives back the box it drew (device pixels).
    virtual void text(const char* text, double x, double y, int angle, int flags, double size_px,
                      double box[4]) = 0;
};

// Keeps every call as a line, numbers with two decimals.
struct gw_recording_view : gw_view {
    double l = 0, t = 0, r = 600, b = 400;
    std::vector<std::string> calls;
    void bounds(double* L, double* T, double* R, double* B) const override;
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
    void text(const char* text, double x, double y, int angle, int flags, double size_px, double box[4]) override;
};
