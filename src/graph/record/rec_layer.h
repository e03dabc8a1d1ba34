// The device interface and the current-graph layer: one current context
// that graph commands open, draw on in graph coordinates and close; the
// devices a context can hand its records to; the gdi() macro values.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graph/gr_ctx.h"

extern ginfodf* gr_cur_ctx;

// ---- Devices --------------------------------------------------------------------------------
void gr_set_device(gr_device_fn device, void* data, ginfodf* c);
void gr_dev_begin(ginfodf* c);
void gr_dev_end(ginfodf* c);
// The screen device saved in every context (its data is the context):
// without a window it only marks drawing begun and ended.
int gr_screen_device(void* data, int op);
// The live screen device's state: the view a window's drawing pass draws
// on reads its pens and colours.
struct gdev_screen;
gdev_screen& gr_screen_state();
// Draws nothing, never stops a replay before the end record.
int gr_null_device(void* data, int op);

// The recording device, for tests: one line per operation with the
// operands and registers it reads.
struct gr_recdev {
    ginfodf* ctx = nullptr;
    std::vector<std::string> lines;
    std::vector<int> ops;
};
int gr_recording_device(void* data, int op);

// ---- Opening and closing ---------------------------------------------------------------------
// 0, or (with its message) 950 when no context can be had and 603 when the
// graph has no temporary file to record into.
int32_t gr_open_graph(int32_t r, int32_t g, int32_t b, uint8_t usepens, int gtype, double xsize, double ysize,
                      const char* name);
std::string gr_live_name();
void gr_reset_regs();
void gr_close_current();

// ---- Graph coordinates, on the current context (nothing without one) --------------------------
void gc_moveto(double x, double y);
void gc_lineto(double x, double y);
void gc_rmoveto(double dx, double dy);
void gc_rlineto(double dx, double dy);
void gc_line(double x1, double y1, double x2, double y2);
void gc_curve(const double* p);  // x0 y0 x1 y1 x2 y2 x3 y3
void gc_curveto(const double* p);  // x1 y1 x2 y2 x3 y3
void gc_rcurveto(const double* p);
void gc_area(double x1, double y1, double x2, double y2);
void gc_oval(double x1, double y1, double x2, double y2);
void gc_point(double x, double y);
void gc_text(const char* text, double x, double y);
void gc_exttext(const char* text, double x, double y);
void gc_pieslice(double x, double y, double r, double angle1, double angle2);
void gc_gm_textsize(double s);
void gc_symbolsize(double s);
// Variables numbered from 1.
void gc_scatter(int32_t serset, int32_t xvar, int32_t yvar, int line);
void gc_pointcloud(int32_t serset, int32_t xvar, int32_t yvar, double x0, double y0, double x1, double y1);
// Offsets scaled as sizes.
void gc_gm_rmoveto(double dx, double dy);
void gc_gm_rlineto(double dx, double dy);
// Curves given as p = x0 y0 x1 y1 x2 y2 x3 y3 in graph units, drawn after
// the change each names.
void gc_curvemove(const double* p, double qx, double qy);
void gc_curvescale(const double* p, double s);
void gc_curverotate(const double* p, double degrees);
void gc_curvetrans(const double* p, double q0x, double q0y, double q3x, double q3y);
// Control points from arm lengths and end angles (degrees).
void gc_bezier(double p0x, double p0y, double p3x, double p3y, double p1, double a1, double p2, double a2);
void gc_beziertrans(double p0x, double p0y, double p3x, double p3y, double p1, double a1, double p2, double a2,
                    double q0x, double q0y, double q3x, double q3y);
void gc_bezierwitharrow(double p0x, double p0y, double p3x, double p3y, double p1, double a1, double p2, double a2);

// ---- Texts along lines and curves (graph units; markup text) --------------------------------
// A text by the segment p0-p1 at the fraction f of its length, o graph units
// off it, placed and turned by the registers texttangent and textorient.
void gc_linetext(const char* text, double x0, double y0, double x1, double y1, double f, double o);
// The same by the Bezier curve p = x0 y0 .. x3 y3 at the parameter t.
void gc_beziertext(const char* text, const double* p, double t, double o);
// Where a text of orientation orient (1-4) goes beside a line of angle phi
// (degrees) through the anchor (ax, ay): the point and the alignments.
void gr_text_place(int orient, double ax, double ay, double o, double phi, bool tangent, double* x, double* y,
                   uint8_t* valign, uint8_t* halign);

// ---- Command support --------------------------------------------------------------------------
struct tok_cursor;
// The next number of a command line: 0, 198 when it is not a number, -1
// when it is a missing value.
int32_t gr_parse_coord(tok_cursor* cur, double* out);
// The next word when it is "." or names an existing class-system object;
// empty otherwise.
std::string gr_parse_objname(tok_cursor* cur);
// A nice scale of about n labels over lo..hi (n > 1), the label count in n;
// else n 2 and the step hi - lo.
void gr_natscale(double* lo, double* hi, int32_t* n, double* step);

// ---- Macro values ------------------------------------------------------------------------------
// The text of gdi(key) into out (cap bytes).
void gr_gdi_value(const char* key, char* out, int cap);
// _gedi(): the graph editor's values (the editor is not built: empty).
void gr_gedi_value(const char* arg, char* out, int cap);
// _sedi(): "pref group key" and "ispref group key" of the SEM builder.
void gr_sedi_value(const char* arg, char* out, int cap);
