// Drawing registers and primitives on one graph context, in device units.
// Each primitive writes its record and executes it at once; a setter writes
// its register record only when the value changes, or always while force is
// set, and a register changes only through an executed record.
#pragma once
#include <cstdint>

#include "graph/gr_ctx.h"

// ---- Setters ----------------------------------------------------------------------------
void gr_set_symbol(ginfodf* c, uint8_t v);
void gr_set_symbolsize(ginfodf* c, int32_t v);
void gr_set_pen(ginfodf* c, int32_t v);
void gr_set_linergb(ginfodf* c, int32_t r, int32_t g, int32_t b);
void gr_set_shadergb(ginfodf* c, int32_t r, int32_t g, int32_t b);
void gr_set_textrgb(ginfodf* c, int32_t r, int32_t g, int32_t b);
void gr_set_shadelevel(ginfodf* c, double v);
void gr_set_shadepattern(ginfodf* c, uint8_t v);
void gr_set_textsize(ginfodf* c, double v);
void gr_set_textangle(ginfodf* c, int32_t v);
void gr_set_texthalign(ginfodf* c, uint8_t v);
void gr_set_textvalign(ginfodf* c, uint8_t v);
void gr_set_xalpha(ginfodf* c, double v);
void gr_set_xbeta(ginfodf* c, double v);
void gr_set_yalpha(ginfodf* c, double v);
void gr_set_ybeta(ginfodf* c, double v);
// Always written: count n, then entries 0 to n (none when n < 0).
void gr_set_linedash(ginfodf* c, const linestydf& d);
void gr_set_connect_type(ginfodf* c, uint8_t v);
void gr_set_connect_missing(ginfodf* c, uint8_t v);
void gr_set_linewidth(ginfodf* c, double v);
void gr_set_gbeta(ginfodf* c, double v);
void gr_set_jitter(ginfodf* c, double v);
void gr_set_jitterseed(ginfodf* c, double v);
void gr_set_xbounds(ginfodf* c, double lo, double hi);
void gr_set_ybounds(ginfodf* c, double lo, double hi);
void gr_set_xtransform(ginfodf* c, uint8_t v);
void gr_set_ytransform(ginfodf* c, uint8_t v);
// A font name longer than the register holds (127 bytes) is cut.
void gr_set_textfont(ginfodf* c, const char* font);
void gr_set_naturally_white(ginfodf* c, uint8_t v);
void gr_set_usepens(ginfodf* c, uint8_t v);
void gr_set_texttangent(ginfodf* c, int32_t v);
void gr_set_arrowlength(ginfodf* c, double v);
void gr_set_arrowblength(ginfodf* c, double v);
void gr_set_arrowwidth(ginfodf* c, double v);
void gr_set_arrowfill(ginfodf* c, int32_t v);
void gr_set_arrowcurve(ginfodf* c, int32_t v);
void gr_set_arrowline(ginfodf* c, int32_t v);
void gr_set_textorient(ginfodf* c, uint8_t v);
void gr_set_antialias(ginfodf* c, uint8_t v);

// Selectors: written only while the style is dirty; the execution result.
int gr_penchange(ginfodf* c);
int gr_shadechange(ginfodf* c);
int gr_textchange(ginfodf* c);

// Switches that write no record.
void gr_set_record(ginfodf* c, int on);
void gr_set_maybedraw(ginfodf* c, int v);
void gr_set_force(ginfodf* c, int v);

// ---- Primitives (device units); each gives gr_exec's result ------------------------------
int gr_line(ginfodf* c, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int gr_lineto(ginfodf* c, int32_t x, int32_t y);
int gr_moveto(ginfodf* c, int32_t x, int32_t y);
int gr_rlineto(ginfodf* c, int32_t dx, int32_t dy);
int gr_rmoveto(ginfodf* c, int32_t dx, int32_t dy);
int gr_rectangle(ginfodf* c, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int gr_oval(ginfodf* c, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int gr_point(ginfodf* c, int32_t x, int32_t y);
int gr_sizedpoint(ginfodf* c, int32_t x, int32_t y, int32_t size);
int gr_cpoint(ginfodf* c);
// Texts longer than the operand holds (5291 bytes) are cut.
int gr_text(ginfodf* c, int32_t x, int32_t y, const char* text);
int gr_exttext(ginfodf* c, int32_t x, int32_t y, const char* text);
int gr_ctext(ginfodf* c, const char* text);
int gr_extctext(ginfodf* c, const char* text);
int gr_sleep(ginfodf* c, int32_t ms);
int gr_update(ginfodf* c);
int gr_curve(ginfodf* c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
             int32_t y4);
int gr_curveto(ginfodf* c, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
int gr_rcurveto(ginfodf* c, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
int gr_pieslice(ginfodf* c, int32_t x, int32_t y, int32_t radius, double angle1, double angle2);
int gr_pathbegin(ginfodf* c);
int gr_pathstroke(ginfodf* c);
int gr_pointcloud(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar, int32_t x0, int32_t y0, int32_t x1,
                  int32_t y1);
int gr_polybegin(ginfodf* c);
int gr_polyend(ginfodf* c);
int gr_objectbgn(ginfodf* c, int32_t kind, int32_t arg1, int32_t arg2);
int gr_objectend(ginfodf* c);

// Opens the stream and writes the header, the two scheme registers and the
// begin record (the extents fitted to xsize by ysize): 0, or 1 when the
// device asks to stop. 603, with its message, when the stream has no
// temporary file to record into; nothing is written then.
int gr_begin_graph(ginfodf* c, int32_t xmetric, int32_t ymetric, int32_t r, int32_t g, int32_t b, double xsize,
                   double ysize, uint8_t usepens, int gtype);

// ---- Arrows -------------------------------------------------------------------------------
// Corner 1, notch and corner 2 of a head with tip (tx, ty) toward (px, py).
void gr_arrow_geometry(const ginfodf* c, double tx, double ty, double px, double py, double* c1x, double* c1y,
                       double* nx, double* ny, double* c2x, double* c2y);
void gr_arrowhead(ginfodf* c, int32_t tx, int32_t ty, int32_t c1x, int32_t c1y, int32_t nx, int32_t ny, int32_t c2x,
                  int32_t c2y);
// Graph units.
void gr_linewitharrow(ginfodf* c, double x1, double y1, double x2, double y2);
void gr_arrow_at(ginfodf* c, double tx, double ty, double px, double py);
