// The drawing view's markers drawn through its primitives, and the
// recording view.
#include "graph/devices/gdev_view.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Formats one call and appends it as a line. Output is cut at 511 characters, so an overlong text
// argument is shortened in the log. The attribute lets the compiler check arguments against the
// format.
__attribute__((format(printf, 2, 3))) void gwr_add(std::vector<std::string>* calls, const char* fmt, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    calls->push_back(buf);
}

}  // namespace

// Goes through the virtual primitives, so a view that does not override it still draws markers
// with its own ovals, rectangles and lines. Fills come before frames, which keeps the outline on
// top.
void gw_view::marker(const gw_marker& m)
{
    const double* v = m.v;
    switch (m.kind) {
    case gw_marker::DOT: dot(v[0], v[1], v[2]); break;
    case gw_marker::OVAL:
        fill_oval(v[0], v[1], v[2], v[3]);
        if (m.stroke) frame_oval(v[0], v[1], v[2], v[3]);
        break;
    case gw_marker::RECT:
        fill_rect(v[0], v[1], v[2], v[3]);
        // Unlike the oval, the outline has its own box in v[4] to v[7], so the two may differ in
        // position and size.
        if (m.stroke) frame_rect(v[4], v[5], v[6], v[7]);
        break;
    // n counts points, two doubles each. The marker's v holds eight doubles, so n must not exceed
    // 4.
    case gw_marker::POLYGON: polygon(v, m.n, m.stroke); break;
    case gw_marker::LINES:
        line(v[0], v[1], v[2], v[3], 0);
        line(v[4], v[5], v[6], v[7], 0);
        break;
    }
}

void gw_recording_view::bounds(double* L, double* T, double* R, double* B) const
{
    *L = l;
    *T = t;
    *R = r;
    *B = b;
}
// The alpha is left out of this line, while set_fill logs it as the last number. Two strokes that
// differ only in alpha therefore look alike in the log.
void gw_recording_view::set_stroke(const gw_rgba& c, double w) { gwr_add(&calls, "stroke %d %d %d %.2f", c.r, c.g, c.b, w); }
void gw_recording_view::set_fill(const gw_rgba& c) { gwr_add(&calls, "fill %d %d %d %.2f", c.r, c.g, c.b, c.a); }
void gw_recording_view::set_antialias(bool on) { gwr_add(&calls, "antialias %d", on ? 1 : 0); }
void gw_recording_view::line(double x1, double y1, double x2, double y2, int rc)
{
    // Only round caps are marked; a butt line ends after its coordinates.
    gwr_add(&calls, "line %.2f %.2f %.2f %.2f%s", x1, y1, x2, y2, rc ? " round" : "");
}
void gw_recording_view::curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3)
{
    gwr_add(&calls, "curve %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f", x0, y0, x1, y1, x2, y2, x3, y3);
}
void gw_recording_view::fill_rect(double x, double y, double w, double h) { gwr_add(&calls, "fillrect %.2f %.2f %.2f %.2f", x, y, w, h); }
void gw_recording_view::frame_rect(double x, double y, double w, double h) { gwr_add(&calls, "framerect %.2f %.2f %.2f %.2f", x, y, w, h); }
void gw_recording_view::fill_oval(double x, double y, double w, double h) { gwr_add(&calls, "filloval %.2f %.2f %.2f %.2f", x, y, w, h); }
void gw_recording_view::frame_oval(double x, double y, double w, double h) { gwr_add(&calls, "frameoval %.2f %.2f %.2f %.2f", x, y, w, h); }
// Built in a string rather than through gwr_add, so the number of points is not bound by its
// buffer. Points (0,0) and (10,5) without stroke give "polygon 0.00,0.00 10.00,5.00 nostroke".
void gw_recording_view::polygon(const double* xy, int n, bool stroke)
{
    std::string s = "polygon";
    char buf[64];
    for (int i = 0; i < n; ++i) {
        snprintf(buf, sizeof buf, " %.2f,%.2f", xy[2 * i], xy[2 * i + 1]);
        s += buf;
    }
    if (!stroke) s += " nostroke";
    calls.push_back(s);
}
void gw_recording_view::dot(double cx, double cy, double rad) { gwr_add(&calls, "dot %.2f %.2f %.2f", cx, cy, rad); }
void gw_recording_view::path_begin(double x, double y) { gwr_add(&calls, "path %.2f %.2f", x, y); }
void gw_recording_view::path_line_to(double x, double y) { gwr_add(&calls, "pathline %.2f %.2f", x, y); }
void gw_recording_view::path_curve_to(double x1, double y1, double x2, double y2, double x3, double y3)
{
    gwr_add(&calls, "pathcurve %.2f %.2f %.2f %.2f %.2f %.2f", x1, y1, x2, y2, x3, y3);
}
void gw_recording_view::path_close_paint(double w) { gwr_add(&calls, "pathclose %.2f", w); }
void gw_recording_view::path_stroke(double w) { gwr_add(&calls, "pathstroke %.2f", w); }
void gw_recording_view::path_end() { calls.push_back("pathend"); }
void gw_recording_view::pie(double cx, double cy, double rad, double a1, double a2, double w)
{
    gwr_add(&calls, "pie %.2f %.2f %.2f %.2f %.2f %.2f", cx, cy, rad, a1, a2, w);
}
void gw_recording_view::visible_size(double* w, double* h) const
{
    *w = vis_w >= 0 ? vis_w : r - l;
    *h = vis_h >= 0 ? vis_h : b - t;
}
void gw_recording_view::create_context() { calls.push_back("context"); }
void gw_recording_view::destroy_context() { calls.push_back("endcontext"); }
void gw_recording_view::set_font(const char* face, double size)
{
    // This size drives font_metrics and the box of text(). Until a font is set it is 0, and text()
    // gives a box without width or height.
    font_px = size;
    gwr_add(&calls, "font %s %.2f", face, size);
}
double gw_recording_view::font_metrics() const { return font_px; }
// Angle and flags are logged but do not change the box, which starts at x whatever the alignment.
// At font size 10, "abcd" at (100, 50) gives 100, 50, 124, 40.
void gw_recording_view::text(const char* s, double x, double y, int angle, int flags, double box[4])
{
    gwr_add(&calls, "text %.2f %.2f %d %d %s", x, y, angle, flags, s);
    const double w = 0.6 * font_px * static_cast<double>(strlen(s));
    box[0] = x;
    box[1] = y;
    box[2] = x + w;
    box[3] = y - font_px;
}
// Uses the run's own size, not the one from set_font, and counts bytes: a two-byte UTF-8 character
// advances twice. Bold "abc" at 10 px is 19.8 wide.
double gw_recording_view::text_advance(const gw_text_run& run)
{
    return (run.bold ? 0.66 : 0.6) * run.size_px * static_cast<double>(run.text.size());
}
void gw_recording_view::text_runs(const std::vector<gw_text_run>& runs, double x, double y, int angle, int flags)
{
    std::string s = "runs";
    char buf[96];
    snprintf(buf, sizeof buf, " %.2f %.2f %d %d", x, y, angle, flags);
    s += buf;
    for (const gw_text_run& run : runs) {
        // The script is printed with its sign, so a plain run shows +0. Its text is appended
        // separately and can be longer than the buffer; the colour is not logged.
        snprintf(buf, sizeof buf, " [%s %.2f%s%s %+d ", run.face.c_str(), run.size_px, run.bold ? " bold" : "",
                 run.italic ? " italic" : "", run.script);
        s += buf;
        s += run.text + "]";
    }
    calls.push_back(s);
}
// Only counted, so flushes leave no trace in calls. A redraw is both counted and logged.
void gw_recording_view::flush() { ++flushes; }
void gw_recording_view::redraw_now() { ++redraws; calls.push_back("redraw"); }
bool gw_recording_view::keeps_objects() const { return diagram; }
void gw_recording_view::clear_objects()
{
    objects.clear();
    calls.push_back("clearobjects");
}
// Takes ownership and keeps the object until clear_objects or the view's end. It does not look at
// diagram; callers are expected to ask keeps_objects.
void gw_recording_view::add_object(std::unique_ptr<gr_object_rec> obj) { objects.push_back(std::move(obj)); }
void gw_recording_view::draw_grid(double L, double T, double R, double B)
{
    gwr_add(&calls, "grid %.2f %.2f %.2f %.2f", L, T, R, B);
}
void gw_recording_view::adjust_scrollbars() { calls.push_back("scrollbars"); }
void gw_recording_view::show_zoom(int32_t zoom) { gwr_add(&calls, "zoom %d", zoom); }
