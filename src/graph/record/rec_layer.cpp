/*
 * Connects the graph commands to the recording engine through one current context, gr_cur_ctx.
 * gr_open_graph finds or creates a context, starts its recording and resets its registers; the gc_
 * calls then turn graph coordinates into integer device units and pass them to the gr_ primitives,
 * until gr_close_current ends the graph. With no current graph the gc_ calls draw nothing. Device
 * callbacks sit at the other end and receive operation codes, with the operands read from the
 * context. The rest answers macro queries about graph state and preferences, and parses
 * coordinates and object names for commands.
 */
#include "graph/record/rec_layer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/numparse.h"
#include "core/prefs.h"
#include "core/tokenizer.h"
#include "graph/devices/gdev_screen.h"
#include "graph/record/rec_prim.h"
#include "graph/natscale.h"
#include "graph/record/rec_record.h"
#include "graph/record/rec_ssdraw.h"
#include "graph/text/text_directives.h"
#include "graph/devices/gdev_window.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"
#include "interp/macro/macro.h"
#include "numeric/elementary.h"
#include "numeric/geo_plane.h"

// Set by gr_open_graph and null again after gr_close_current or a failed start of recording.
// Closing clears the pointer without freeing the context, which gr_find_graph may hand back later.
ginfodf* gr_cur_ctx = nullptr;

namespace {

constexpr const char* LY_LIVE = "._Gr_Global.current_graph";

// The cast drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. The value must fit an
// int32_t after truncation.
int32_t ly_i(double v) { return static_cast<int32_t>(v); }

// Used for both the recorded lines and the macro values, so numbers look the same in each.
std::string ly_num(double v)
{
    char buf[64];
    mac_number_text(buf, v, nullptr);
    return buf;
}

}  // namespace

// ---- Devices --------------------------------------------------------------------------------

void gr_set_device(gr_device_fn device, void* data, ginfodf* c) { c->device = {device, data}; }

void gr_dev_begin(ginfodf* c)
{
    if (c->device.fn) c->device.fn(c->device.data, GR_DEV_BEGIN);
}

void gr_dev_end(ginfodf* c)
{
    if (c->device.fn) c->device.fn(c->device.data, GR_DEV_END);
}

// One screen state is shared by the whole process and created on first use. Because contexts take
// turns with it, gr_screen_device refills its context fields on each call.
gdev_screen& gr_screen_state()
{
    static gdev_screen screen;
    return screen;
}

int gr_screen_device(void* data, int op)
{
    auto* c = static_cast<ginfodf*>(data);
    // The screen device proper; it draws on the view of the context's
    // window, and with no window it has no view to draw on and acts only
    // where drawing ends.
    gdev_screen& screen = gr_screen_state();
    // These fields are copied before the switch and before gdev_screen_op, since the shared state
    // may still describe another graph from the previous call.
    screen.ctx = c;
    screen.view = gw_view_of(c);
    // A diagram's objects are recorded with the place of their begin record:
    // the stream stands just past the record handed over, whether it was
    // just written or just read.
    screen.kind = c->gkind == 3 || c->gtype == 3 ? 3 : 0;
    screen.rec_pos = c->stream.pos;
    screen.rec_idle = c->stream.state == GR_RS_IDLE;
    screen.rec_from_file = c->stream.from_file;
    switch (op) {
    // devdone makes the drawing end once per begin. GR_OP_END ends it and sets the flag, so a
    // later GR_DEV_END does nothing more to the context; if the stream stopped without GR_OP_END,
    // GR_DEV_END ends the drawing itself.
    case GR_DEV_BEGIN: c->devdone = 0; break;
    case GR_OP_BEGIN: gr_ctx_begin_draw(c); break;
    case GR_OP_END:
        gr_ctx_end_draw(c);
        c->devdone = 1;
        break;
    case GR_DEV_END:
        if (!c->devdone) gr_ctx_end_draw(c);
        c->devdone = 1;
        break;
    default: break;
    }
    // The context has begun or ended its drawing by the time the screen handles the same
    // operation, and the screen's answer becomes the result.
    return gdev_screen_op(&screen, op);
}

// Draws nothing, but still returns 1 for GR_OP_END as gr_recording_device does, so a caller sees
// the end of the graph.
int gr_null_device(void*, int op) { return op == GR_OP_END ? 1 : 0; }

// Keeps a readable trace instead of drawing: the code goes into ops, and one line with the code
// and its operands into lines, so the two lists stay the same length. A line from 0,0 to 100,50 is
// traced as its code followed by those four numbers, and the current point becomes 100,50.
int gr_recording_device(void* data, int op)
{
    auto* d = static_cast<gr_recdev*>(data);
    ginfodf* c = d->ctx;
    const goptdf& o = c->opt;
    const regdf& r = c->regs;
    d->ops.push_back(op);
    std::string s = std::to_string(op);
    auto add = [&](double v) { s += " " + ly_num(v); };
    // Moves the context's current point, which the relative operations below start from.
    auto here = [&](double x, double y) {
        c->opt.xcur = x;
        c->opt.ycur = y;
    };
    switch (op) {
    case GR_OP_BEGIN:
        for (double v : {o.xmetric, o.ymetric, o.xsize, o.ysize}) add(v);
        for (int v : {r.background.r, r.background.g, r.background.b}) add(v);
        break;
    case GR_OP_LINE:
    case GR_OP_RECTANGLE:
    case GR_OP_OVAL:
        for (double v : {o.x1, o.y1, o.x2, o.y2}) add(v);
        here(o.x2, o.y2);
        break;
    case GR_OP_LINETO:
        for (double v : {o.x2, o.y2}) add(v);
        here(o.x2, o.y2);
        break;
    case GR_OP_MOVETO:
        for (double v : {o.x1, o.y1}) add(v);
        here(o.x1, o.y1);
        break;
    // The trace holds the offset as given, while the current point moves by it: from x 100 an
    // offset of 20 is traced as 20 and leaves x at 120.
    case GR_OP_RLINETO:
        for (double v : {o.x2, o.y2}) add(v);
        here(o.xcur + o.x2, o.ycur + o.y2);
        break;
    case GR_OP_RMOVETO:
        for (double v : {o.x1, o.y1}) add(v);
        here(o.xcur + o.x1, o.ycur + o.y1);
        break;
    case GR_OP_POINT:
        for (double v : {o.x1, o.y1}) add(v);
        add(r.symbol);
        add(r.symbolsize);
        here(o.x1, o.y1);
        break;
    case GR_OP_SIZEDPOINT:
        for (double v : {o.x1, o.y1}) add(v);
        add(r.symbol);
        add(o.size);
        here(o.x1, o.y1);
        break;
    case GR_OP_SLEEP: add(o.ms); break;
    case GR_OP_TEXT:
    case GR_OP_EXTTEXT:
        for (double v : {o.x1, o.y1}) add(v);
        s += std::string(" ") + o.text;
        here(o.x1, o.y1);
        break;
    case GR_OP_CTEXT:
    case GR_OP_EXTCTEXT: s += std::string(" ") + o.text; break;
    // A full curve carries its own start point, so it writes two numbers and then falls into the
    // six it shares with the other curve forms, eight in total.
    case GR_OP_CURVE:
        for (double v : {o.x1, o.y1}) add(v);
        [[fallthrough]];
    case GR_OP_CURVETO:
    case GR_OP_RCURVETO:
        for (double v : {o.x2, o.y2, o.x3, o.y3, o.x4, o.y4}) add(v);
        break;
    case GR_OP_PIESLICE:
        for (double v : {o.x1, o.y1, static_cast<double>(o.size), o.angle1, o.angle2}) add(v);
        break;
    case GR_OP_OBJECTBGN:
        for (int v : {o.objkind, o.objarg1, o.objarg2}) add(v);
        break;
    // Register changes start with the sub code. The pen, shade and text changes add the values now
    // in effect; other sub codes are traced with no values.
    case GR_OP_SETREG:
        add(o.sub);
        switch (o.sub) {
        case GR_REG_PENCHANGE:
            for (double v : {static_cast<double>(r.pen), static_cast<double>(r.curpen.r),
                             static_cast<double>(r.curpen.g), static_cast<double>(r.curpen.b), r.curpen.width,
                             static_cast<double>(r.curpen.dash.count)})
                add(v);
            break;
        case GR_REG_SHADECHANGE:
            for (double v : {static_cast<double>(r.curshade.r), static_cast<double>(r.curshade.g),
                             static_cast<double>(r.curshade.b), r.curshade.level,
                             static_cast<double>(r.curshade.pattern)})
                add(v);
            break;
        case GR_REG_TEXTCHANGE:
            for (double v : {static_cast<double>(r.curtext.r), static_cast<double>(r.curtext.g),
                             static_cast<double>(r.curtext.b), r.curtext.size, static_cast<double>(r.curtext.angle),
                             static_cast<double>(r.curtext.halign), static_cast<double>(r.curtext.valign)})
                add(v);
            s += std::string(" ") + r.curtext.font;
            break;
        default: break;
        }
        break;
    case GR_OP_POINTCLOUD:
        for (int v : {o.serset, o.xvar, o.yvar, o.box.x0, o.box.y0, o.box.x1, o.box.y1}) add(v);
        break;
    default: break;
    }
    d->lines.push_back(s);
    return op == GR_OP_END ? 1 : 0;
}

// ---- Opening and closing ---------------------------------------------------------------------

std::string gr_live_name()
{
    cls_key k = cls_find(LY_LIVE);
    // A live name that does not exist and one that is empty look the same to callers.
    if (k == CLS_NULL) return "";
    const char* t = cls_get_string(k);
    return t ? t : "";
}

// Makes the named graph current and starts recording it. gtype 2 takes the live graph's name,
// gtype 3 the given name with null read as empty, and other types an empty name. Returns 0, or an
// error code when no context can be made or the recording cannot start.
int32_t gr_open_graph(int32_t r, int32_t g, int32_t b, uint8_t usepens, int gtype, double xsize, double ysize,
                      const char* name)
{
    // A graph that cannot be opened leaves the names as they were: the
    // live graph's is cleared, and the context renamed, only once it is.
    std::string nm;
    // Contexts of kind 3 are searched apart from the rest, so a diagram and an ordinary graph with
    // the same name do not replace each other.
    int kind = 2;
    if (gtype == 2) {
        nm = gr_live_name();
    } else if (gtype == 3) {
        nm = name ? name : "";
        kind = 3;
    }
    ginfodf* c = gr_find_graph(nm.c_str(), kind);
    std::string old_name;
    // A context found by name already has the right one; a new one is renamed, and its old name is
    // kept so that a failed start can put it back.
    const bool renamed = !c;
    if (!c) {
        c = gr_ctx_new(kind);
        if (!c) return err_rc(950);
        old_name = c->name;
        gr_ctx_set_name(c, nm.c_str());
    }
    // Must be set before gr_reset_regs, which works on the current context and would otherwise
    // return without doing anything.
    gr_cur_ctx = c;
    gr_set_record(c, 1);
    gr_set_maybedraw(c, 1);
    c->gtype = static_cast<uint8_t>(gtype);
    gr_set_device(c->screendev, c->screendata, c);
    gr_dev_setup(c, GR_TARGET_SCREEN);
    gr_dev_begin(c);
    // Force stays on through the beginning of the graph and the register reset. gr_reset_regs
    // turns it off as its last step, and the failure path below turns it off itself.
    gr_set_force(c, 1);
    const int32_t begun = gr_begin_graph(c, 32000, 32000, r, g, b, xsize, ysize, usepens, gtype);
    if (!c->stream.open) {
        // No file to record into (already told): nothing was drawn, and no
        // graph is current for the drawing commands that would follow.
        if (renamed) gr_ctx_set_name(c, old_name.c_str());
        gr_set_force(c, 0);
        gr_cur_ctx = nullptr;
        return begun;
    }
    // Types 2 and 3 leave the live name alone. For the others it is emptied here, after recording
    // has started, so a failed open does not lose it.
    if (gtype != 2 && gtype != 3) {
        cls_key k = cls_find(LY_LIVE);
        if (k != CLS_NULL) cls_set_string(k, "");
    }
    gr_reset_regs();
    return 0;
}

// Puts the current graph's registers back to their defaults. Offsets go to 0 and multipliers to 1
// before the calls that scale a size through the same context, and that order should be kept.
void gr_reset_regs()
{
    ginfodf* c = gr_cur_ctx;
    if (!c) return;
    gr_set_xalpha(c, 0);
    gr_set_xbeta(c, 1);
    gr_set_yalpha(c, 0);
    gr_set_ybeta(c, 1);
    gr_set_gbeta(c, 1);
    // Transform code 1 is the one gr_gdi_value reports as linear.
    gr_set_xtransform(c, 1);
    gr_set_ytransform(c, 1);
    gr_set_jitter(c, gr_scale_size(c, 0));
    gr_set_jitterseed(c, 0);
    gr_set_antialias(c, 1);
    gr_set_xbounds(c, 0, 1);
    gr_set_ybounds(c, 0, 1);
    gr_set_symbol(c, 255);
    // The size is truncated like a coordinate: if the scale leaves 166.67 unchanged, 166 is
    // stored.
    gr_set_symbolsize(c, ly_i(gr_scale_dx(c, 500.0 / 3)));
    gr_set_pen(c, 1);
    gr_set_linergb(c, 255, 255, 255);
    gr_set_linewidth(c, gr_scale_size(c, 1));
    // The pen number, colour and width are put in place first and then announced by one change
    // call. The text and shade groups below follow the same pattern, so a new setting belongs
    // before its group's call.
    gr_penchange(c);
    gr_set_connect_type(c, 1);
    gr_set_connect_missing(c, 0);
    gr_set_textrgb(c, 255, 255, 255);
    gr_set_textsize(c, 12);
    gr_set_textangle(c, 0);
    gr_set_texthalign(c, 0);
    gr_set_textvalign(c, 0);
    gr_set_textfont(c, "default");
    gr_textchange(c);
    gr_set_shadergb(c, 255, 255, 255);
    gr_set_shadelevel(c, 100);
    gr_set_shadepattern(c, 99);
    gr_shadechange(c);
    // Ends the forced state begun in gr_open_graph.
    gr_set_force(c, 0);
}

void gr_close_current()
{
    ginfodf* c = gr_cur_ctx;
    if (!c) return;
    // Commands may have switched recording or drawing off, so both are switched on before the
    // update and the end of the graph.
    gr_set_record(c, 1);
    gr_set_maybedraw(c, 1);
    gr_update(c);
    gr_end_graph(c);
    // Comes after gr_end_graph so that the screen device can tell from devdone whether the drawing
    // has already ended.
    gr_dev_end(c);
    gr_cur_ctx = nullptr;
}

// ---- Graph coordinates ---------------------------------------------------------------------------

void gc_moveto(double x, double y)
{
    // Positions go through the gr_map_ calls, which take a point, and are then truncated. Without
    // a current graph the call is ignored.
    if (ginfodf* c = gr_cur_ctx) gr_moveto(c, ly_i(gr_map_x(c, x)), ly_i(gr_map_y(c, y)));
}
void gc_lineto(double x, double y)
{
    if (ginfodf* c = gr_cur_ctx) gr_lineto(c, ly_i(gr_map_x(c, x)), ly_i(gr_map_y(c, y)));
}
void gc_rmoveto(double dx, double dy)
{
    // An offset goes through the gr_scale_ calls instead of gr_map_x and gr_map_y, since it is a
    // distance and not a position.
    if (ginfodf* c = gr_cur_ctx) gr_rmoveto(c, ly_i(gr_scale_dx(c, dx)), ly_i(gr_scale_dy(c, dy)));
}
void gc_rlineto(double dx, double dy)
{
    if (ginfodf* c = gr_cur_ctx) gr_rlineto(c, ly_i(gr_scale_dx(c, dx)), ly_i(gr_scale_dy(c, dy)));
}
void gc_line(double x1, double y1, double x2, double y2)
{
    if (ginfodf* c = gr_cur_ctx)
        gr_line(c, ly_i(gr_map_x(c, x1)), ly_i(gr_map_y(c, y1)), ly_i(gr_map_x(c, x2)), ly_i(gr_map_y(c, y2)));
}
// p holds four points as x, y pairs, eight numbers in drawing order: the start, two control points
// and the end. The curve helpers further down build such an array and finish by calling this.
void gc_curve(const double* p)
{
    ginfodf* c = gr_cur_ctx;
    if (!c) return;
    int32_t q[8];
    for (int i = 0; i < 8; i += 2) {
        q[i] = ly_i(gr_map_x(c, p[i]));
        q[i + 1] = ly_i(gr_map_y(c, p[i + 1]));
    }
    gr_curve(c, q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]);
}
namespace {
// p holds three x, y pairs here, six numbers in all, without the start point that gc_curve
// expects.
void ly_curve6(const double* p, bool rel)
{
    ginfodf* c = gr_cur_ctx;
    if (!c) return;
    int32_t q[6];
    for (int i = 0; i < 6; i += 2) {
        q[i] = ly_i(gr_map_x(c, p[i]));
        q[i + 1] = ly_i(gr_map_y(c, p[i + 1]));
    }
    if (rel) gr_rcurveto(c, q[0], q[1], q[2], q[3], q[4], q[5]);
    else gr_curveto(c, q[0], q[1], q[2], q[3], q[4], q[5]);
}
}  // namespace
void gc_curveto(const double* p) { ly_curve6(p, false); }
void gc_rcurveto(const double* p) { ly_curve6(p, true); }
void gc_area(double x1, double y1, double x2, double y2)
{
    ginfodf* c = gr_cur_ctx;
    // A rectangle without width or height is skipped. The test is made on the graph coordinates,
    // before mapping, and corners given in reverse order pass it.
    if (!c || x2 - x1 == 0 || y2 - y1 == 0) return;
    gr_rectangle(c, ly_i(gr_map_x(c, x1)), ly_i(gr_map_y(c, y1)), ly_i(gr_map_x(c, x2)), ly_i(gr_map_y(c, y2)));
}
void gc_oval(double x1, double y1, double x2, double y2)
{
    ginfodf* c = gr_cur_ctx;
    // Same rule as gc_area: an oval with no extent in one direction is not drawn.
    if (!c || x2 - x1 == 0 || y2 - y1 == 0) return;
    gr_oval(c, ly_i(gr_map_x(c, x1)), ly_i(gr_map_y(c, y1)), ly_i(gr_map_x(c, x2)), ly_i(gr_map_y(c, y2)));
}
void gc_point(double x, double y)
{
    if (ginfodf* c = gr_cur_ctx) gr_point(c, ly_i(gr_map_x(c, x)), ly_i(gr_map_y(c, y)));
}
namespace {
void ly_text(const char* text, double x, double y, bool ext)
{
    ginfodf* c = gr_cur_ctx;
    if (!c) return;
    char buf[GR_TEXT_BYTES + 8];
    tr_expand_chars(buf, text);
    // Expanding special characters can change the length, so the limit is applied to the result:
    // at most GR_TEXT_BYTES - 1 bytes go on to the graph.
    buf[GR_TEXT_BYTES - 1] = 0;
    const int32_t X = ly_i(gr_map_x(c, x)), Y = ly_i(gr_map_y(c, y));
    if (ext) gr_exttext(c, X, Y, buf);
    else gr_text(c, X, Y, buf);
}
}  // namespace
void gc_text(const char* text, double x, double y) { ly_text(text, x, y, false); }
void gc_exttext(const char* text, double x, double y) { ly_text(text, x, y, true); }
void gc_pieslice(double x, double y, double r, double angle1, double angle2)
{
    if (ginfodf* c = gr_cur_ctx)
        gr_pieslice(c, ly_i(gr_map_x(c, x)), ly_i(gr_map_y(c, y)), ly_i(gr_scale_dx(c, r)), angle1, angle2);
}
void gc_gm_textsize(double s)
{
    // Two conversions in order: the size is scaled to device units, then turned into the points
    // that the text size is kept in.
    if (ginfodf* c = gr_cur_ctx) gr_set_textsize(c, gr_units_to_pts(c, gr_scale_size(c, s)));
}
void gc_symbolsize(double s)
{
    if (ginfodf* c = gr_cur_ctx) gr_set_symbolsize(c, ly_i(gr_scale_dx(c, s)));
}
void gc_scatter(int32_t serset, int32_t xvar, int32_t yvar, int line)
{
    ginfodf* c = gr_cur_ctx;
    if (!c) return;
    // Commands count variables from 1 and the scatter calls from 0, so variable 1 is passed as 0.
    if (line) gr_ss_scatterline(c, serset, xvar - 1, yvar - 1);
    else gr_ss_scatter(c, serset, xvar - 1, yvar - 1);
}

// ---- Macro values ------------------------------------------------------------------------------

void gr_gdi_value(const char* key, char* out, int cap)
{
    std::string v;
    const ginfodf* c = gr_cur_ctx;
    // Answered before the check for a current graph, because it asks about the window on top. A
    // graph with an empty name gives __BLANK, which keeps it apart from the empty answer for no
    // graph.
    if (strcmp(key, "topwindow") == 0) {
        const ginfodf* t = gr_cur_graph(1);
        v = !t ? "" : t->name[0] ? t->name : "__BLANK";
    } else if (!c) {
        // With no current graph, any key other than topwindow gives 1, known or not.
        v = "1";
    } else {
        const regdf& r = c->regs;
        const goptdf& o = c->opt;
        // Values are read when the table is built, on each call, so the answer reflects the
        // registers at that moment. A new numeric key needs just a row here.
        struct num_key {
            const char* key;
            double value;
        } nums[] = {
            {"xalpha", r.xalpha}, {"xbeta", r.xbeta}, {"yalpha", r.yalpha}, {"ybeta", r.ybeta},
            {"gbeta", r.gbeta}, {"jitterseed", r.jitterseed}, {"xmetric", static_cast<double>(r.xmetric)},
            {"ymetric", static_cast<double>(r.ymetric)}, {"xsize", r.xsize}, {"ysize", r.ysize},
            {"xcur", o.xcur}, {"ycur", o.ycur}, {"x0text", o.x0text}, {"y0text", o.y0text},
            {"x1text", o.x1text}, {"y1text", o.y1text},
            {"xreverse", r.xbounds[1] < r.xbounds[0] ? 1.0 : 0.0},
            {"yreverse", r.ybounds[1] < r.ybounds[0] ? 1.0 : 0.0},
        };
        // Codes 1 and 2 are named, and others are reported as unknown instead of failing.
        auto transform = [](uint8_t t) { return t == 1 ? "linear" : t == 2 ? "ln" : "unknown"; };
        bool found = false;
        for (const num_key& k : nums)
            if (strcmp(key, k.key) == 0) {
                v = ly_num(k.value);
                found = true;
                break;
            }
        // The empty branch keeps the value found in the table and skips the keys below, which are
        // not plain numbers.
        if (found) {
        } else if (strcmp(key, "newjitterseed") == 0) v = ly_num(num_jitter_seed());
        else if (strcmp(key, "xtransform") == 0) v = transform(r.xtransform);
        else if (strcmp(key, "ytransform") == 0) v = transform(r.ytransform);
        else if (strcmp(key, "maybedraw") == 0) v = r.maybedraw ? "yes" : "no";
        else if (strcmp(key, "record") == 0) v = r.record_off ? "no" : "yes";
    }
    // An unrecognised key leaves v empty, so the result is an empty string. Longer text is cut to
    // cap - 1 characters.
    snprintf(out, static_cast<size_t>(cap), "%s", v.c_str());
}

// ---- The line tracker's default operations ---------------------------------------------------

void gr_data_move_to(double x, double y)
{
    // Unlike the gc_ calls, the data operations fall back to the built-in context when no graph is
    // current, so they still have somewhere to draw.
    ginfodf* c = gr_cur_ctx ? gr_cur_ctx : &gr_builtin_ctx;
    gr_moveto(c, ly_i(gr_map_x(c, x)), ly_i(gr_map_y(c, y)));
}
void gr_data_line_to(double x, double y)
{
    ginfodf* c = gr_cur_ctx ? gr_cur_ctx : &gr_builtin_ctx;
    gr_lineto(c, ly_i(gr_map_x(c, x)), ly_i(gr_map_y(c, y)));
}
void gr_data_segment(double x1, double y1, double x2, double y2)
{
    ginfodf* c = gr_cur_ctx ? gr_cur_ctx : &gr_builtin_ctx;
    gr_line(c, ly_i(gr_map_x(c, x1)), ly_i(gr_map_y(c, y1)), ly_i(gr_map_x(c, x2)), ly_i(gr_map_y(c, y2)));
}

// ---- Curves in graph coordinates ---------------------------------------------------------------

void gc_pointcloud(int32_t serset, int32_t xvar, int32_t yvar, double x0, double y0, double x1, double y1)
{
    if (ginfodf* c = gr_cur_ctx)
        gr_pointcloud(c, serset, xvar, yvar, ly_i(gr_map_x(c, x0)), ly_i(gr_map_y(c, y0)), ly_i(gr_map_x(c, x1)),
                      ly_i(gr_map_y(c, y1)));
}
void gc_gm_rmoveto(double dx, double dy)
{
    // Both directions use gr_scale_size, so equal dx and dy stay equal; gc_rmoveto scales the two
    // axes separately.
    if (ginfodf* c = gr_cur_ctx) gr_rmoveto(c, ly_i(gr_scale_size(c, dx)), ly_i(gr_scale_size(c, dy)));
}
void gc_gm_rlineto(double dx, double dy)
{
    if (ginfodf* c = gr_cur_ctx) gr_rlineto(c, ly_i(gr_scale_size(c, dx)), ly_i(gr_scale_size(c, dy)));
}

// Shifts the curve so that its first point lands on qx, qy, keeping its shape. A curve starting at
// 10,20 moved to 15,25 has 5 added to each coordinate.
void gc_curvemove(const double* p, double qx, double qy)
{
    double q[8];
    for (int i = 0; i < 8; i += 2) {
        q[i] = p[i] + qx - p[0];
        q[i + 1] = p[i + 1] + qy - p[1];
    }
    gc_curve(q);
}

// Scales about the first point, which stays where it is. With a start x of 10, a point at x 30 and
// s of 0.5, the point moves to 20. A negative s turns the curve to the other side of its start.
void gc_curvescale(const double* p, double s)
{
    double q[8];
    for (int i = 0; i < 8; i += 2) {
        q[i] = p[0] + (p[i] - p[0]) * s;
        q[i + 1] = p[1] + (p[i + 1] - p[1]) * s;
    }
    gc_curve(q);
}

// Turns the curve about its first point by an angle in degrees. The offset 10,0 turned by 90
// becomes 0,-10, which is clockwise when y grows upward.
void gc_curverotate(const double* p, double degrees)
{
    const double a = degrees * 3.14159265358979323846 / 180, sa = std::sin(a), ca = std::cos(a);
    double q[8];
    for (int i = 0; i < 8; i += 2) {
        const double dx = p[i] - p[0], dy = p[i + 1] - p[1];
        q[i] = p[0] + dy * sa + dx * ca;
        q[i + 1] = p[1] + dy * ca - dx * sa;
    }
    gc_curve(q);
}

// The new end points are used as given, and geo_ctrl_transform works out the two control points
// between them into the middle of q.
void gc_curvetrans(const double* p, double q0x, double q0y, double q3x, double q3y)
{
    double q[8] = {q0x, q0y, 0, 0, 0, 0, q3x, q3y};
    geo_ctrl_transform(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], q0x, q0y, q3x, q3y, &q[2], &q[3], &q[4], &q[5]);
    gc_curve(q);
}

namespace {
// The curve of gc_bezier, its points in q.
void ly_bezier(double* q, double p0x, double p0y, double p3x, double p3y, double p1, double a1, double p2, double a2)
{
    q[0] = p0x;
    q[1] = p0y;
    q[6] = p3x;
    q[7] = p3y;
    // The end points are already in q; this fills in the two control points from the p1, a1 and
    // p2, a2 pairs. The points stay in q after drawing because gc_bezierwitharrow needs them to
    // aim its arrows.
    geo_ctrl_from_proj(p0x, p0y, p3x, p3y, p1, a1, p2, a2, &q[2], &q[3], &q[4], &q[5]);
    gc_curve(q);
}
}  // namespace

void gc_bezier(double p0x, double p0y, double p3x, double p3y, double p1, double a1, double p2, double a2)
{
    double q[8];
    ly_bezier(q, p0x, p0y, p3x, p3y, p1, a1, p2, a2);
}

// Draws the curve between new end points, with p1 and p2 scaled by the ratio of the new end-to-end
// distance to the old. From a distance of 5 to one of 10 the factor is 2, so a p1 of 30 becomes
// 60; the angles are passed on unchanged.
void gc_beziertrans(double p0x, double p0y, double p3x, double p3y, double p1, double a1, double p2, double a2,
                    double q0x, double q0y, double q3x, double q3y)
{
    const double old = std::hypot(p3x - p0x, p3y - p0y);
    // Coinciding old end points would divide by zero, so the factor is then 1.
    const double f = old == 0 ? 1 : std::hypot(q3x - q0x, q3y - q0y) / old;
    gc_bezier(q0x, q0y, q3x, q3y, p1 * f, a1, p2 * f, a2);
}

void gc_bezierwitharrow(double p0x, double p0y, double p3x, double p3y, double p1, double a1, double p2, double a2)
{
    ginfodf* c = gr_cur_ctx;
    if (!c) return;
    double q[8];
    ly_bezier(q, p0x, p0y, p3x, p3y, p1, a1, p2, a2);
    // Mode 1 puts an arrow at the start, 2 at the end and 3 at both; other values draw the plain
    // curve.
    const int32_t mode = c->regs.arrowcurve;
    // The second point is the curve itself at t = 0.05, which gives the arrow the curve's
    // direction near its tip. The weights are the cubic ones: 0.95 cubed is 0.857375, 3 * 0.9025 *
    // 0.05 is 0.135375, and so on, adding up to 1.
    if (mode == 1 || mode == 3)
        gr_arrow_at(c, q[0], q[1], 0.857375 * q[0] + 0.135375 * q[2] + 0.007125 * q[4] + 0.000125 * q[6],
                    0.857375 * q[1] + 0.135375 * q[3] + 0.007125 * q[5] + 0.000125 * q[7]);
    // The same weights with the points in reverse order give the curve at t = 0.95, just before
    // its end.
    if (mode == 2 || mode == 3)
        gr_arrow_at(c, q[6], q[7], 0.857375 * q[6] + 0.135375 * q[4] + 0.007125 * q[2] + 0.000125 * q[0],
                    0.857375 * q[7] + 0.135375 * q[5] + 0.007125 * q[3] + 0.000125 * q[1]);
    if (mode == 1 || mode == 2) gr_moveto(c, ly_i(gr_map_x(c, q[6])), ly_i(gr_map_y(c, q[7])));
}

// ---- Command support --------------------------------------------------------------------------

int32_t gr_parse_coord(tok_cursor* cur, double* out)
{
    const char* t = tok_next(cur, tok_delims_value);
    // Returns 198 when no token is left or it is not a number, -1 for a missing value and 0 for an
    // ordinary one. With -1 the missing value is still in out, so callers must look at the result
    // before using it.
    if (!t || !*t || syn_str_to_num(t, out, 1) != 0) return 198;
    return *out >= MV_SYS ? -1 : 0;
}

std::string gr_parse_objname(tok_cursor* cur)
{
    static const char delims[] = " \"'`:;,={}";
    const char* t = tok_next(cur, delims);
    std::string w = t ? t : "";
    // The delimiters include the quotes, so a token can begin with one; just that opening
    // character is dropped.
    if (!w.empty() && (w[0] == '"' || w[0] == '\'')) w.erase(0, 1);
    // A lone dot is returned as it stands, without the lookup, so callers have to handle it
    // themselves. Any other word must name an existing object, or the result is empty, the same as
    // for no word at all.
    if (w == ".") return w;
    if (w.empty() || cls_find(w.c_str()) == CLS_NULL) return "";
    return w;
}

// Replaces the range and label count with a nice scale. The count is both input and output, and
// one more label than asked for can come back: 5 may return 6. With n of 1 or less the range is
// kept and gets two labels, so 0 to 8 has a step of 8.
void gr_natscale(double* lo, double* hi, int32_t* n, double* step)
{
    if (*n > 1) {
        stat_scale sc;
        *n = stat_natscale(*n, *lo, *hi, &sc);
        *lo = sc.min;
        *hi = sc.max;
        *step = sc.step;
    } else {
        *n = 2;
        *step = *hi - *lo;
    }
}

// ---- _gedi() and _sedi() -----------------------------------------------------------------------

void gr_gedi_value(const char* arg, char* out, int cap)
{
    if (cap <= 0) return;
    // The result is emptied first, so the early returns below leave an empty string.
    out[0] = 0;
    // The question is about the live graph, found by name, and not about the current drawing
    // context.
    ginfodf* c = gr_find_graph(gr_live_name().c_str(), 2);
    tok_cursor cur;
    tok_init(&cur, arg);
    const std::string what = tok_next(&cur, tok_delims_std);
    // Handled before the check on c, so preferences can be read with no live graph.
    if (what == "pref") {
        // The two names are read in order, group and then key, since each declarator is completed
        // before the next begins. Splitting or reordering them would swap the words.
        const std::string group = tok_next(&cur, tok_delims_std), key = tok_next(&cur, tok_delims_std);
        char buf[PREF_TEXT_MAX + 1] = {};
        set_pref_get_str(("gedi_" + group).c_str(), key.c_str(), "", buf, sizeof buf);
        snprintf(out, static_cast<size_t>(cap), "%s", buf);
        return;
    }
    // From here on the answers come from the editor state of the graph, and without one the result
    // stays empty.
    if (!c) return;
    const gedidf& e = c->ed;
    int32_t v;
    if (what == "mode") v = e.mode;
    else if (what == "dragable") v = e.dragable;
    else if (what == "dragging") v = e.dragging;
    else if (what == "recording") v = e.recording && !e.paused;
    else {
        if (what == "browser" && std::string(tok_next(&cur, tok_delims_std)) == "nameof") {
            // Dots are not among these delimiters, so a dotted object path is read as one word.
            // gw_browser_fullname writes its answer straight into out.
            const std::string obj = tok_next(&cur, " \"'`:;,={}");
            gw_browser_fullname(c, obj.c_str(), out, cap);
        }
        return;
    }
    snprintf(out, static_cast<size_t>(cap), "%d", v);
}

void gr_sedi_value(const char* arg, char* out, int cap)
{
    if (cap <= 0) return;
    out[0] = 0;
    tok_cursor cur;
    tok_init(&cur, arg);
    const std::string what = tok_next(&cur, tok_delims_std);
    // An unknown request leaves the result empty, which for pref looks the same as a value that is
    // not stored.
    if (what != "pref" && what != "ispref") return;
    const std::string group = tok_next(&cur, tok_delims_std), key = tok_next(&cur, tok_delims_std);
    // Only stored values count, never a registered default.
    const std::string g = "sedi_" + group;
    const bool stored = pref_has(g.c_str(), key.c_str());
    // ispref gives 1 or 0 even when nothing is stored, so it can tell an empty stored value from
    // an absent one, which pref alone cannot.
    if (what == "ispref") {
        snprintf(out, static_cast<size_t>(cap), "%s", stored ? "1" : "0");
    } else if (stored) {
        char buf[PREF_TEXT_MAX + 1] = {};
        pref_get_str(g.c_str(), key.c_str(), "", buf, sizeof buf, 0);
        snprintf(out, static_cast<size_t>(cap), "%s", buf);
    }
}
