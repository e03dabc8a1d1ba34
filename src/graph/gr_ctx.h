// The graph context: everything one graph window owns (record stream,
// drawing registers, the operands of the record being executed, the
// installed device and the output settings), the registry that finds
// contexts by name and kind, and the services that act on a whole context
// (output settings, screen colours, generic font faces, the Symbol text
// mapping, the map from graph values to device units).
//
// In batch use every search finds the one built-in context, named "Graph",
// and the window calls do nothing; once a window layer shows graphs
// (gdev_window's graph_list filled) each graph has a context of its own,
// found through the windows' list of views.
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/missing.h"
#include "core/strutil.h"
#include "graph/editor/ed_state.h"
#include "graph/devices/gdev_linesty.h"
#include "graph/editor/ed_sem.h"
#include "graph/record/rec_stream.h"

constexpr int GR_TEXT_BYTES = 5292;   // a text operand with its NUL
constexpr int GR_FORMAT_BYTES = 57;   // a display format operand with its NUL
constexpr int GR_FONT_BYTES = 128;    // a font name with its NUL
constexpr int GR_NAME_BYTES = 129;    // a graph name with its NUL
constexpr int GR_CTABLE = 500;        // entries of the contour pen and shade tables

struct RGBColor {
    uint16_t red = 0, green = 0, blue = 0;
};

// ---- Registers ----------------------------------------------------------------------

struct linependf {
    double width = 1;  // device units; negative: unset
    int32_t r = 128, g = 128, b = 128;
    linestydf dash;
    uint8_t dirty = 1;
};

struct shadedf {
    int32_t r = 128, g = 128, b = 128;
    double level = -1;  // percent; negative: unset
    uint8_t pattern = 0;
    uint8_t dirty = 1;
};

struct textdf {
    int32_t r = 128, g = 128, b = 128;
    double size = 12;
    int32_t angle = 0;  // tenths of a degree
    uint8_t halign = 0, valign = 0;
    char font[GR_FONT_BYTES] = {};
    uint8_t dirty = 1;
};

struct backdf {
    int32_t r = 255, g = 255, b = 255;
};

struct regdf {
    int32_t xmetric = 32000, ymetric = 21333;
    double xalpha = 0, xbeta = 1, yalpha = 0, ybeta = 1, gbeta = 1;
    uint8_t xtransform = 1, ytransform = 1;  // 1 linear, 2 natural log first
    double jitter = 0, jitterseed = 0;
    uint8_t antialias = 1;
    double xbounds[2] = {0, 1}, ybounds[2] = {0, 1};  // lo, hi
    uint8_t symbol = 255;
    int32_t symbolsize = 166;
    double xsize = 6, ysize = 4;
    int32_t pen = 0;
    uint8_t connect_type = 1, connect_missing = 0;
    linependf curpen;
    shadedf curshade;
    textdf curtext;
    backdf background;
    uint8_t record_off = 0, maybedraw = 1, reserved = 0, force = 0;
    uint8_t usepens = 0;          // the device takes pens from the output settings
    uint8_t naturally_white = 0;  // 0 undetermined, 1 white, 2 not
    uint8_t texttangent = 0;
    double arrowlength = 800, arrowwidth = 200, arrowblength = 800;
    uint8_t arrowfill = 1;
    int32_t arrowcurve = 3, arrowline = 3;
    linependf clinepen[GR_CTABLE];
    shadedf cshade[GR_CTABLE];
    uint8_t textorient = 0;
};

// ---- Operands -----------------------------------------------------------------------

struct gboxdf {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct goptdf {
    int32_t op = 0;
    uint8_t magic = 0, version = 0, byteorder = GR_BYTEORDER_NATIVE;
    double devx = 0, devy = 0;
    double xcur = 0, ycur = 0;
    double x0text = 0, y0text = 0, x1text = 0, y1text = 0;
    double xmetric = 0, ymetric = 0, xsize = 6, ysize = 4;
    double xalpha = 0, xbeta = 1, yalpha = 0, ybeta = 1, gbeta = 1, jitter = 0, jitterseed = 0;
    uint8_t antialias = 1;
    double weightscale = 1;
    int32_t pen = 0;
    uint8_t transform = 1;
    uint8_t connect_type = 1, connect_missing = 0;
    int32_t r = 0, g = 0, b = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
    double xlo = 0, ylo = 0, xhi = 0, yhi = 0;
    int32_t ms = 0;
    int32_t serset = -1, xvar = 0, yvar = 0, labvar = 0, wvar = 0;
    uint64_t labels = 0;
    gboxdf box;
    int32_t textlen = 0;
    char text[GR_TEXT_BYTES] = {};
    char format[GR_FORMAT_BYTES] = {};
    int32_t size = 0;
    double angle1 = 0, angle2 = 0;
    int32_t sub = 0;
    uint8_t symbol = 255;
    double shadelevel = 0;
    uint8_t shadepattern = 0;
    double textsize = 12;
    double linewidth = 1;
    int32_t textangle = 0;
    uint8_t align = 0;
    char font[GR_FONT_BYTES] = {};
    linestydf dash;
    uint8_t poly_open = 0, object_open = 0;
    int32_t objkind = 0, objarg1 = 0, objarg2 = 0;
    uint8_t usepens = 0, naturally_white = 0;
    int32_t dev_scratch = 0;
    uint8_t texttangent = 0;
    double arrowlength = 0, arrowwidth = 0, arrowblength = 0;
    uint8_t arrowfill = 0;
    int32_t arrowcurve = 0, arrowline = 0;
    uint8_t textorient = 0;
};

// ---- Output settings ------------------------------------------------------------------

struct winpendf {
    uint32_t r = 0, g = 0, b = 0, width = 1;  // colour and thickness
    RGBColor color;
    uint8_t flag1 = 0, flag2 = 0;
};

struct gipendf {
    winpendf pens[10];
    int32_t symmag[8] = {100, 100, 100, 100, 100, 100, 100, 100};  // overall, then per symbol
    uint8_t schemepens = 1;
    uint8_t vfont = 0;
    char faces[5][PATH_MAX_ORVEL] = {};  // default, sans, serif, mono, symbol
    double xsize = 6, ysize = 4;
    int32_t resx = 300, resy = 300;
    uint8_t usegphsize = 1, thickpens = 0;
    double lmargin = 0, tmargin = 0;
    int32_t mag = 100, xmag = 100, ymag = 100;
    uint8_t prlogo = 0, preview = 0, fittopage = 0;
    // The colour modes of printing and of exports (0 automatic, 1 asis, 2
    // gs1, 3 gs2, 4 gs3), kept beside the settings they come with.
    int32_t printcolor = 0, copycolor = 0;
};

// ---- The context ------------------------------------------------------------------------

struct ginfodf;
// A device: (device data, operation) → non-zero to stop a replay.
using gr_device_fn = int (*)(void* data, int op);
// A device with its data, as a context keeps the one it draws on live and
// as a replay is handed the one it draws on.
struct gr_device {
    gr_device_fn fn = nullptr;
    void* data = nullptr;
};

// What a drawing is made for: the window, a printed page, an exported
// document, or a bitmap copy. They differ in the page set-up, the output
// settings and the colour mode.
enum gr_target : uint8_t { GR_TARGET_SCREEN = 0, GR_TARGET_PRINT, GR_TARGET_EXPORT, GR_TARGET_BITMAP };

// The screen device's caches, headed by the graph's width and height.
struct gregdf {
    double width = 0, height = 0;
    RGBColor pen, shade, text, back;
    double pen_width = 1;
    int32_t pen_dashes = 0;
    double shade_level = 1;
    uint8_t shade_pattern = 0, back_pattern = 0;  // 0: none cached
};

struct gr_rect {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
};

struct ginfodf {
    giodf stream;
    regdf regs;
    goptdf opt;
    uint8_t complete = 0;
    uint8_t gkind = 2;  // 2 graph, 3 SEM-builder diagram
    char gdi_text[PATH_MAX_ORVEL] = {};
    uint8_t gtype = 0;  // 0 old-style, 1 plain, 2 live, 3 SEM diagram
    uint8_t nofocus = 0;
    uint8_t fixed_size = 0;  // set while a translator writes at a size it was given
    uint8_t noinval = 0, creating = 0;
    // Records went into the stream without being drawn live (a graph file
    // played into the graph): the screen must draw the record again.
    uint8_t unshown = 0;
    int32_t down_pt[2] = {-1, -1}, last_pt[2] = {0, 0}, grab_pt[2] = {-1, -1};
    gregdf cache;
    gr_device_fn screendev = nullptr;
    void* screendata = nullptr;
    uint8_t devdone = 0;
    // The device that live drawing executes each record on; a replay takes
    // its device as a parameter and leaves this one alone.
    gr_device device;
    gr_rect devrect;
    char name[GR_NAME_BYTES] = {};
    gipendf out;
    int32_t winno = -1;
    // The graph editor: its state, whether the window has it open, and the
    // busy watchdog's timer and its count of idle seconds.
    gedidf ed;
    sedidf sem;  // the SEM builder's state
    uint8_t editor_on = 0;
    // The editor's pointer: the shift timer is running; the rubber band
    // (x, y, width, height in pixels, from the current point to the
    // anchor); a press inside the selection waits to become a click; the
    // grid edge and cell last highlighted; a press was seen; the shift
    // timer's tick makes the next move count even on the same pixel. The
    // press point, last move point and grabbed line end are down_pt,
    // last_pt and grab_pt.
    uint8_t shift_timer = 0;
    double drag_rect[4] = {0, 0, 0, 0};
    uint8_t click_pending = 0;
    int32_t grid_drag = 0;
    int16_t grid_cell[4] = {-1, -1, -1, -1};  // top, left, bottom, right
    uint8_t mouse_down = 0, shift_tick = 0;
    // The contextual toolbar's controls (ed_toolbar).
    std::shared_ptr<struct gr_tbt_toolbar> tbt;
    uint8_t busy_timer = 0;
    int32_t busy_ticks = 0;
};

extern ginfodf gr_builtin_ctx;

// ---- Registry -----------------------------------------------------------------------------

// Start-up: the built-in context, named "Graph".
void gr_init();
void gr_ctx_init(ginfodf* c);
// A context for a new graph of the kind (2 graph, 3 SEM diagram). Here the
// built-in one, whose kind becomes kind.
ginfodf* gr_ctx_new(int kind);
// Kind 1 matches any kind.
ginfodf* gr_cur_graph(int kind);
ginfodf* gr_rec_current(int kind);
ginfodf* gr_find_graph(const char* name, int kind);
void gr_rename_graph(const char* oldname, const char* newname, int kind);
// "_all", or null, closes every graph.
void gr_close_graph(const char* name, int kind);
void gr_ctx_free(ginfodf* c);
int gr_sem_open();
int gr_ctx_has_name(const ginfodf* c);
// Copies a name, cut at the bytes the name field holds.
void gr_ctx_set_name(ginfodf* c, const char* name);
// The title: the localised graph (or SEM builder) label and " — name" when
// named; buf holds PATH_MAX_ORVEL.
char* gr_window_title(const ginfodf* c, char* buf, const char* name);

// The contexts that windows show, the most recently selected first (the
// built-in one alone in batch use): at most cap into out, and their count.
int gr_ctx_list(ginfodf** out, int cap);
// The window side of a context: its view made when it has none (resize),
// brought forward; the title applied to its tab, window and Window menu
// item; copied to the clipboard; printed (0, or a return code). Each does
// nothing without graph windows.
void gr_ctx_show_window(ginfodf* c, bool resize);
void gr_ctx_focus(ginfodf* c);
void gr_ctx_set_title(ginfodf* c, const char* title);
void gr_ctx_copy(ginfodf* c);
int32_t gr_ctx_print(ginfodf* c, int no_dialog);

// Drawing begins and ends (the screen device calls these).
void gr_ctx_begin_draw(ginfodf* c);
void gr_ctx_end_draw(ginfodf* c);
// Whether a command is drawing the graph now: it is incomplete while the
// engine runs a command. One left incomplete at the prompt (a gdi init
// never ended) is drawn by nothing and may close like a complete one.
bool gr_ctx_being_drawn(const ginfodf* c);
void gr_ctx_reset_pen(ginfodf* c);

// ---- Colours, faces, output settings -------------------------------------------------------

RGBColor gr_rgb8_to_16(int32_t r, int32_t g, int32_t b);
void gr_ctx_set_colors(ginfodf* c);
// The face a generic name stands for ("ovSans", "ovSerif", "ovMono",
// "ovSymbol" give those of faces, by default the graph window's); any
// other face as given.
struct gr_faces;
const char* gr_font_resolve(const char* face, const gr_faces* faces = nullptr);
// A byte of the Symbol font's standard encoding as its Unicode character
// (portable text, as exported files carry it); 0 where the byte has none.
uint16_t gr_symbol_char(uint8_t b);
// Bytes in the Mac OS Symbol character set to UTF-16 units, ending with a 0
// unit; a byte with no single character stands for itself. out holds
// strlen(text) + 1 units.
void gr_symbol_to_unicode(uint16_t* out, const char* text);
// Loads the output settings for the target: printing, an export (a
// document or a bitmap copy) or the screen; the context's own (c->out), or
// out, which a copy or an export draws with while the context keeps the
// window's. The colour modes are left as they were.
void gr_dev_setup(ginfodf* c, gr_target target);
void gr_dev_setup(const ginfodf* c, gr_target target, gipendf* out);

// ---- Graph values to device units ----------------------------------------------------------

// The natural log first when the transform is 2 (a value it cannot take
// maps to -749.5), then value times beta plus alpha.
inline double gr_map_axis(double v, uint8_t transform, double beta, double alpha)
{
    if (transform == 2) {
        if (!(v > 0) || v >= MV_SYS) return -749.5;
        v = std::log(v);
    }
    return v * beta + alpha;
}
inline double gr_map_x(const ginfodf* c, double v)
{
    return gr_map_axis(v, c->regs.xtransform, c->regs.xbeta, c->regs.xalpha);
}
inline double gr_map_y(const ginfodf* c, double v)
{
    return gr_map_axis(v, c->regs.ytransform, c->regs.ybeta, c->regs.yalpha);
}
inline double gr_scale_dx(const ginfodf* c, double v) { return v * c->regs.xbeta; }
inline double gr_scale_dy(const ginfodf* c, double v) { return v * c->regs.ybeta; }
inline double gr_scale_size(const ginfodf* c, double v) { return v * c->regs.gbeta; }
double gr_units_to_pts(const ginfodf* c, double v);

// One data point (a, b) of a connected series, drawn under the context's
// connect style: a missing point breaks the line unless connect_missing;
// style 4 starts again when x goes back; 3 and 2 step across then up, or up
// then across; any other joins straight. fresh is true before a series'
// first point. move and line take device coordinates.
template <class Move, class Line>
void gr_connect_point(const ginfodf* c, double a, double b, bool& fresh, Move move, Line line)
{
    if (mv_is_missing(a) || mv_is_missing(b)) {
        if (!c->regs.connect_missing) fresh = true;
        return;
    }
    const double x = gr_map_x(c, a), y = gr_map_y(c, b);
    const double cx = c->opt.xcur, cy = c->opt.ycur;
    if (c->regs.connect_type == 4) {
        if (fresh || x < cx) move(x, y);
        else line(x, y);
    } else if (fresh) {
        move(x, y);
    } else if (c->regs.connect_type == 3) {
        line(cx, y);
        line(x, y);
    } else if (c->regs.connect_type == 2) {
        line(x, cy);
        line(x, y);
    } else {
        line(x, y);
    }
    fresh = false;
}

// The grey modes of printing: 0 automatic, 1 asis, 2 gs1, 3 gs2, 4 gs3.
void gdev_print_color(const ginfodf* c, int32_t* r, int32_t* g, int32_t* b, int32_t mode);
// The colour an export draws for a pen: with usepens the pen's own colour
// from pens (0-9; others pen 0), else the colour through the print mode.
void gr_export_pen_color(const ginfodf* c, const winpendf* pens, int32_t pen, int32_t* r, int32_t* g, int32_t* b);
// The fill of a fill kind as the documents draw it, so that the shadings of
// series stay apart when their pens share a colour: kinds 0 to 8 lighten the
// shade colour towards white by the factor 0.1 (kind + 1), 9 fills in the
// colour itself, 100 in white (factor 0), 99 fills nothing; other kinds keep
// the factor 1 and leave *fill_on as it was.
double gr_export_fill_factor(int32_t kind, uint8_t* fill_on);
// One 8-bit channel of the shade colour lightened by the factor at the
// intensity level (percent), as a fraction from 0 to 1.
double gr_export_fill_channel(int32_t c, double factor, double level);
// The linear map taking data value p to a and q to b. Equal p and q map
// everything to a (the slope is 0).
void gr_linmap(double p, double q, double a, double b, double* slope, double* offset);
