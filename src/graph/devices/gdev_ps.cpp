// The PostScript and EPS graph writer.
#include "graph/devices/gdev_ps.h"
#include "core/strutil.h"
#include "graph/translate/tr_ps_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/file_stage.h"
#include "core/missing.h"
#include "core/out_record.h"
#include "graph/text/text_stroke.h"
#include "graph/devices/gdev_jitter.h"
#include "graph/text/text_markup.h"
#include "graph/record/rec_opcodes.h"
#include "graph/devices/gdev_serset_loop.h"
#include "graph/serset/serset_store.h"

namespace {

constexpr double PS_PI = 3.14159265358979323846;

// ---- Output -------------------------------------------------------------------------

void pso_drain(ps_out* o) { gr_outbuf_drain(o); }
// The route for text of any length, since ps_linef cuts long lines. Both append to the same
// buffer, so their calls can be mixed and the order in the file is the order of the calls.
void pso_put(ps_out* o, const char* p, size_t n) { gr_outbuf_put(o, p, n); }

// One line of the file: the text and its line end.
void ps_put_line(ps_out* o, const char* text)
{
    pso_put(o, text, strlen(text));
    pso_put(o, "\n", 1);
}

__attribute__((format(printf, 2, 3))) void ps_linef(ps_out* o, const char* fmt, ...)
{
    // Formatted straight into the buffer: one line of the prologue or a
    // drawing operation is far below this.
    constexpr size_t room = 600;
    // Draining first guarantees 600 free bytes, so vsnprintf can write into the buffer without a
    // copy. It writes at most 598 characters, and a longer line is cut there but still gets its
    // line end.
    if (sizeof o->buf - o->n < room) pso_drain(o);
    if (o->failed) return;
    va_list ap;
    va_start(ap, fmt);
    const int k = vsnprintf(o->buf + o->n, room - 1, fmt, ap);
    va_end(ap);
    if (k < 0) return;
    // vsnprintf returns the length the full text would have had, so it is capped to what was
    // really stored before n moves on.
    o->n += std::min(static_cast<size_t>(k), room - 2);
    o->buf[o->n++] = '\n';
}

// Integers separated by blanks and the tail (" Scro" and the like) as one
// line: the operations every point of a scatter writes.
void ps_ints_line(ps_out* o, std::initializer_list<int32_t> v, const char* tail)
{
    // Nothing below checks for space, so the list and tail must fit in 128 bytes. The longest use,
    // four integers of up to 11 characters with blanks, a tail and the line end, needs under 60.
    constexpr size_t room = 128;
    if (sizeof o->buf - o->n < room) pso_drain(o);
    if (o->failed) return;
    char* p = o->buf + o->n;
    bool first = true;
    for (int32_t x : v) {
        if (!first) *p++ = ' ';
        first = false;
        // The magnitude is taken in unsigned arithmetic because negating the lowest int32_t would
        // overflow; this way -2147483648 is written correctly.
        uint32_t u = x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x);
        if (x < 0) *p++ = '-';
        char d[12];
        int k = 0;
        // Digits come out lowest first and are copied back in reverse. The do loop runs at least
        // once, so 0 still writes a digit.
        do d[k++] = static_cast<char>('0' + u % 10);
        while ((u /= 10) != 0);
        while (k) *p++ = d[--k];
    }
    const size_t t = strlen(tail);
    memcpy(p, tail, t);
    p += t;
    *p++ = '\n';
    o->n = static_cast<size_t>(p - o->buf);
}

// Two ways to a whole number, which differ on fractions: ps_round goes to the nearest, with halves
// upward, and ps_i cuts toward zero. 2.7 gives 3 and 2, and -2.7 gives -3 and -2.
int32_t ps_round(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }
int32_t ps_i(double v) { return static_cast<int32_t>(v); }

// ---- Fonts --------------------------------------------------------------------------

const char* const PS_FONTS[35] = {
    "AvantGarde-Book", "AvantGarde-Demi", "AvantGarde-BookOblique", "AvantGarde-DemiOblique", "Bookman-Light",
    "Bookman-Demi", "Bookman-LightItalic", "Bookman-DemiItalic", "Courier", "Courier-Bold", "Courier-Oblique",
    "Courier-BoldOblique", "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Helvetica-Narrow", "Helvetica-NarrowBold", "Helvetica-NarrowOblique", "Helvetica-NarrowBoldOblique",
    "NewCenturySchlbk-Roman", "NewCenturySchlbk-Bold", "NewCenturySchlbk-Italic", "NewCenturySchlbk-BoldItalic",
    "Palatino-Roman", "Palatino-Bold", "Palatino-Italic", "Palatino-BoldItalic", "Symbol", "Times-Roman",
    "Times-Bold", "Times-Italic", "Times-BoldItalic", "ZapfChancery-MediumItalic", "ZapfDingbats",
};

// 28 and 34 are the places of Symbol and ZapfDingbats in PS_FONTS, so reordering that table breaks
// this test and the same numbers in ps_define_font and ps_exttext.
const char* ps_encoding(int f)
{
    return f == 28 ? "SymbolEncoding" : f == 34 ? "DingbatsEncoding" : "ISOLatin1Encoding";
}

// Maps a family name to four places in PS_FONTS. ps_font_index picks the column as 1 for bold plus
// 2 for italic, so the order inside fonts matters. A family with a single cut repeats its number.
struct ps_family {
    const char* name;
    int fonts[4];  // regular, bold, italic, bold italic
};

// In the order they are searched.
const ps_family PS_FAMILIES[] = {
    {"Arial", {12, 13, 14, 15}},
    {"Arial Narrow", {16, 17, 18, 19}},
    {"AvantGarde", {0, 1, 2, 3}},
    {"Bookman", {4, 5, 6, 7}},
    {"Century Schoolbook", {20, 21, 22, 23}},
    {"Century Schoolbook Roman", {20, 21, 22, 23}},
    {"Courier", {8, 9, 10, 11}},
    {"Courier New", {8, 9, 10, 11}},
    {"Helvetica", {12, 13, 14, 15}},
    {"Helvetica Narrow", {16, 17, 18, 19}},
    {"New Century Schoolbook", {20, 21, 22, 23}},
    {"New Century Schoolbook Roman", {20, 21, 22, 23}},
    {"NewCenturySchlbk", {20, 21, 22, 23}},
    {"NewCenturySchlbk Roman", {20, 21, 22, 23}},
    {"Palatino", {24, 25, 26, 27}},
    {"Palatino Linotype", {24, 25, 26, 27}},
    {"Palatino Roman", {24, 25, 26, 27}},
    {"Symbol", {28, 28, 28, 28}},
    {"Times", {29, 30, 31, 32}},
    {"Times New", {29, 30, 31, 32}},
    {"Times New Roman", {29, 30, 31, 32}},
    {"Times Roman", {29, 30, 31, 32}},
    {"ZapfChancery", {33, 33, 33, 33}},
    {"ZapfDingbats", {34, 34, 34, 34}},
};

// The re-encoded copy F-0 of standard font f, once per file.
void ps_define_font(ps_writer* w, int f)
{
    // A number outside the table is ignored, and font_used keeps a font from being defined twice.
    // ps_begin_page clears the marks, as each file needs its own definitions.
    if (f < 0 || f > 34 || w->font_used[f]) return;
    ps_out* o = w->out;
    const char* F = PS_FONTS[f];
    ps_linef(o, "/MF-%s {", F);
    ps_put_line(o, "  /newfontname exch def");
    ps_put_line(o, "  /fontname exch def");
    ps_put_line(o, "  /fontdict fontname findfont def");
    ps_put_line(o, "  /newfont fontdict maxlength dict def");
    ps_put_line(o, "  fontdict {");
    // Copies each entry of the font dictionary except FID, which definefont makes itself for the
    // new font.
    ps_put_line(o, "  exch dup /FID eq {pop pop} {exch newfont 3 1 roll put} ifelse");
    ps_put_line(o, "  } forall");
    ps_put_line(o, "  newfont /FontName newfontname put");
    // Symbol keeps its built-in encoding; the others get theirs replaced, so that the byte codes
    // written by ps_string select the right glyphs.
    if (f != 28) ps_linef(o, "  newfont /Encoding %s put", ps_encoding(f));
    ps_put_line(o, "  newfontname newfont definefont pop");
    ps_put_line(o, "} def");
    // Runs the procedure just written, which registers the copy under the name with -0 that the
    // text operations look up.
    ps_linef(o, "/%s /%s-0 MF-%s", F, F, F);
    w->font_used[f] = 1;
}

// The font of the fontface setting, Helvetica when it names no standard one.
int ps_face_font(const ps_writer* w, int attributes)
{
    // A copy, because ps_font_index may rewrite the name it is given.
    std::string face = w->set->f.face;
    int f = ps_font_index(face, attributes);
    if (f < 0) {
        std::string h = "Helvetica";
        f = ps_font_index(h, attributes);
    }
    return f;
}

// ---- Colours and pens -------------------------------------------------------------

void ps_pen_color(const ps_writer* w, int32_t pen, int32_t* r, int32_t* g, int32_t* b)
{
    gr_export_pen_color(w->ctx, w->pens, pen, r, g, b);
}

double ps_pen_width(const ps_writer* w, int32_t pen, double width)
{
    // With pens in use the width comes from the pen table in steps of 0.05 point: width 1 gives
    // 0.1 and width 5 gives 0.3. A pen outside 0 to 9 takes the entry of pen 0. Otherwise the
    // register's width is converted to points and held to at least 0.12.
    if (w->ctx->regs.usepens) {
        const winpendf& p = w->pens[(pen >= 0 && pen < 10) ? pen : 0];
        return (static_cast<double>(p.width) - 1) * 0.05 + 0.1;
    }
    return std::max(0.12, gr_units_to_pts(w->ctx, width));
}

// "/Name {r g b} def" or its CMYK form.
void ps_color_def(ps_writer* w, const char* stem, double r, double g, double b)
{
    // Black takes the part that the three inks share. Red 0.8, green 0.6 and blue 0.4 give inks of
    // 0.2, 0.4 and 0.6, written as 0, 0.2, 0.4 and black 0.2.
    if (w->prcmyk) {
        const double c = 1 - r, m = 1 - g, y = 1 - b, k = std::min({c, m, y});
        ps_linef(w->out, "/S%scmyk {%.3f %.3f %.3f %.3f} def", stem, c - k, m - k, y - k, k);
    } else {
        // The stem is l for lines, s for shades or t for text. The prologue's procedures read
        // these names when they run, so a new definition affects whatever is drawn after it.
        ps_linef(w->out, "/S%srgb {%.3f %.3f %.3f} def", stem, r, g, b);
    }
}

void ps_set_pen(ps_writer* w)
{
    ginfodf* c = w->ctx;
    // The register's own colour goes in as the starting value for the pen lookup.
    int32_t r = c->regs.curpen.r, g = c->regs.curpen.g, b = c->regs.curpen.b;
    ps_pen_color(w, c->regs.pen, &r, &g, &b);
    const double width = ps_pen_width(w, c->regs.pen, c->regs.curpen.width);
    w->pattern = c->regs.curpen.dash;
    // Width and colour are written only when they differ from the last ones written, which keeps a
    // graph with many pen changes short. The dash pattern never reaches the file: it stays in
    // w->pattern and the lines are cut up here.
    if (width != w->line_width) {
        ps_linef(w->out, "/Slw %.3f def", width);
        w->line_width = width;
    }
    const double R = r / 255.0, G = g / 255.0, B = b / 255.0;
    if (R != w->line_r || G != w->line_g || B != w->line_b) {
        ps_color_def(w, "l", R, G, B);
        w->line_r = R;
        w->line_g = G;
        w->line_b = B;
    }
}

// ---- Prologue -----------------------------------------------------------------------

struct ps_arg {
    const char* name;
    // Names the ratio that turns the operand from device units into points; 0 leaves it as it is,
    // for angles, strings and sizes already in points.
    char scale;  // 'x', 'y' or 0
};

// The path filled in the shade colour when sfill is 1, then stroked in the
// line colour (with round caps while it strokes).
void ps_fill_stroke(ps_writer* w, const char* test, bool round_caps)
{
    // The test line must open the brace that "} if" closes. Filling uses up the path, so it
    // happens between gsave and grestore, and the stroke after it still finds the path.
    ps_out* o = w->out;
    ps_put_line(o, test);
    ps_put_line(o, "\t\tgsave");
    ps_put_line(o, w->prcmyk ? "\t\tSscmyk setcmykcolor" : "\t\tSsrgb setrgbcolor");
    ps_put_line(o, "\t\tfill");
    ps_put_line(o, "\t\tgrestore");
    ps_put_line(o, "\t} if");
    ps_put_line(o, "\tSlw setlinewidth");
    ps_put_line(o, w->prcmyk ? "\tSlcmyk setcmykcolor" : "\tSlrgb setrgbcolor");
    // Lcs leaves the old line cap on the operand stack and Lcr takes it from there, so the two
    // must stay paired around the stroke.
    if (round_caps) ps_put_line(o, "\tLcs");
    ps_put_line(o, "\tstroke");
    if (round_caps) ps_put_line(o, "\tLcr");
}

// A procedure: its operands bound from the stack, last first, then the body;
// fill adds the fill-and-stroke block of a closed shape.
void ps_proc(ps_writer* w, const char* name, std::initializer_list<ps_arg> args,
             std::initializer_list<const char*> body, bool fill)
{
    ps_out* o = w->out;
    ps_linef(o, "/%s {", name);
    // The caller pushes the fill flag last, so it is on top of the stack and has to be bound
    // before the arguments.
    if (fill) ps_put_line(o, "\t/sfill exch def");
    std::vector<ps_arg> a(args);
    // "100 200 30 1 Scc" binds sfill to 1, then r0 to 30 times xratio, y0 to 200 times yratio and
    // x0 to 100 times xratio. The order of args is therefore the order in which the operations
    // write their numbers.
    for (auto it = a.rbegin(); it != a.rend(); ++it) {
        if (it->scale) ps_linef(o, "\t%s mul", it->scale == 'x' ? "xratio" : "yratio");
        ps_linef(o, "\t/%s exch def", it->name);
    }
    for (const char* line : body) ps_put_line(o, line);
    if (fill) ps_fill_stroke(w, "\tsfill 1 eq {", false);
    ps_put_line(o, "} def");
}

void ps_prologue(ps_writer* w)
{
    // The colour model is chosen once for the whole file: the procedures refer either to the cmyk
    // or to the rgb names, and ps_color_def defines only the matching one.
    const char* lc = w->prcmyk ? "\tSlcmyk setcmykcolor" : "\tSlrgb setrgbcolor";
    const char* tc = w->prcmyk ? "\tStcmyk setcmykcolor" : "\tStrgb setrgbcolor";
    // Works in points and sets no colour of its own, so it paints in whatever colour is current;
    // ps_begin_page sets that just before the call.
    ps_proc(w, "Sbgfill", {{"x0", 0}, {"y0", 0}, {"x1", 0}, {"y1", 0}},
            {"\tx0 y0 moveto", "\tx0 y1 lineto x1 y1 lineto x1 y0 lineto x0 y0 lineto", "\tfill"}, false);
    ps_proc(w, "Spt", {{"xp", 'x'}, {"yp", 'y'}}, {lc, "\txp yp .5 0 360 arc fill"}, false);
    ps_proc(w, "Sln", {{"x0p", 'x'}, {"y0p", 'y'}, {"x1p", 'x'}, {"y1p", 'y'}},
            {"\tSlw setlinewidth", lc, "\tx0p y0p M x1p y1p lineto S"}, false);
    ps_proc(w, "Scrv", {{"x1p", 'x'}, {"y1p", 'y'}, {"x2p", 'x'}, {"y2p", 'y'}, {"x3p", 'x'}, {"y3p", 'y'}},
            {"\tSlw setlinewidth", lc, "\tx1p y1p x2p y2p x3p y3p curveto", "\tstroke"}, false);
    // Left, centred and right. The page is rotated first, so moving back by half or all of the
    // string's width runs along the baseline, and the opposite rotation at the end undoes it.
    // sizep goes to fntsize, which must have been defined by then.
    static const char* const txt[3] = {
        "\tx0p y0p M anglep rotate sizep fntsize sp show stroke angle2p rotate",
        "\tx0p y0p M anglep rotate sizep fntsize sp stringwidth exch -2 div exch rm sp show stroke angle2p rotate",
        ("\tx0p y0p M anglep rotate sizep fntsize sp stringwidth 1 index -1 mul exch rm pop sp show stroke angle2p "
         "rotate"),
    };
    static const char* const txtname[3] = {"Stxtl", "Stxtc", "Stxtr"};
    for (int i = 0; i < 3; ++i)
        ps_proc(w, txtname[i], {{"x0p", 'x'}, {"y0p", 'y'}, {"anglep", 0}, {"sizep", 'y'}, {"sp", 0}},
                {"\t/angle2p anglep -1 mul def", tc, txt[i]}, false);
    ps_proc(w, "Srect", {{"x0", 'x'}, {"y0", 'y'}, {"x1", 'x'}, {"y1", 'y'}},
            {"\tnewpath x0 y0 moveto x0 y1 lineto x1 y1 lineto x1 y0 lineto x0 y0 lineto closepath"}, true);
    // The ellipse is a unit circle drawn under a scaled matrix. The matrix is put back before the
    // fill-and-stroke block, or the outline would be stretched along with the shape.
    ps_proc(w, "Sellipse", {{"x", 'x'}, {"y", 'y'}, {"xrad", 'x'}, {"yrad", 'y'}},
            {"\t/savematrix matrix currentmatrix def", "\tx y translate", "\txrad yrad scale", "\t0 0 1 0 360 arc",
             "\tsavematrix setmatrix"},
            true);
    // An equilateral triangle around its centre: for r 10 the top is 10 above, the base 5 below
    // and 17.32 wide. r is scaled by xratio in both directions, so markers keep their shape when
    // the two ratios differ.
    ps_proc(w, "Stri", {{"x", 'x'}, {"y", 'y'}, {"r", 'x'}},
            {"\t/xcen x def", "\t/ytop y r add def", "\t/ybot y r 2 div sub def", "\t/xright x r 3 sqrt mul 2 div add def",
             "\t/xleft x r 3 sqrt mul 2 div sub def",
             "\tnewpath xcen ytop moveto xright ybot lineto xleft ybot lineto xcen ytop lineto closepath"},
            true);
    // Here the base and the height are both twice r, which makes it taller than an equilateral
    // triangle on the same base.
    ps_proc(w, "Soldtri", {{"x", 'x'}, {"y", 'y'}, {"r", 'x'}},
            {"\t/x1 x r sub def", "\t/y1 y r sub def", "\t/x2 x r add def", "\t/y2 y r sub def", "\t/x3 x def",
             "\t/y3 y r add def", "\tnewpath x1 y1 moveto x2 y2 lineto x3 y3 lineto x1 y1 lineto closepath"},
            true);
    ps_proc(w, "Sdia", {{"x", 'x'}, {"y", 'y'}, {"r", 'x'}},
            {"\t/x0 x r sub def", "\t/y0 y def", "\t/x1 x def", "\t/y1 y r sub def", "\t/x2 x r add def", "\t/y2 y def",
             "\t/x3 x def", "\t/y3 y r add def",
             "\tnewpath x0 y0 moveto x1 y1 lineto x2 y2 lineto x3 y3 lineto x0 y0 lineto closepath"},
            true);
    ps_proc(w, "Scc", {{"x0", 'x'}, {"y0", 'y'}, {"r0", 'x'}}, {"\tx0 y0 r0 0 360 arc closepath"}, true);
    ps_proc(w, "Spie", {{"x", 'x'}, {"y", 'y'}, {"r", 'x'}, {"a0", 0}, {"a1", 0}},
            {"\tnewpath x y moveto x y r a0 a1 arc closepath"}, true);
    // The plus and cross have no inside, so they take no fill operand. M and L are defined further
    // down, which works because PostScript looks the names up when the procedure runs.
    ps_proc(w, "Splu", {{"x", 'x'}, {"y", 'y'}, {"r", 'x'}},
            {"\t/x0 x r sub def", "\t/x1 x r add def", "\t/y0 y r sub def", "\t/y1 y r add def", "\tx0 y M x1 y L",
             "\tx y0 M x y1 L"},
            false);
    ps_proc(w, "Scro", {{"x", 'x'}, {"y", 'y'}, {"r", 'x'}},
            {"\t/x0 x r sub def", "\t/x1 x r add def", "\t/y0 y r sub def", "\t/y1 y r add def", "\tx0 y0 M x1 y1 L",
             "\tx1 y0 M x0 y1 L"},
            false);
    ps_proc(w, "Sm", {{"x", 'x'}, {"y", 'y'}}, {"\tx y M"}, false);
    // Sl strokes at once and so ends the path, while SPl only adds to a path that Sep will paint.
    // ps_lineto chooses between them by in_poly.
    ps_proc(w, "Sl", {{"x", 'x'}, {"y", 'y'}}, {"\tx y L"}, false);
    ps_proc(w, "SPl", {{"x", 'x'}, {"y", 'y'}}, {"\tx y PL"}, false);
    ps_proc(w, "Lcs", {}, {"\tcurrentlinecap", "\t1 setlinecap"}, false);
    ps_proc(w, "Lcr", {}, {"\tsetlinecap"}, false);
    ps_proc(w, "Sbp", {}, {"\tnewpath"}, false);
    ps_out* o = w->out;
    // Written out by hand because it strokes with round caps, which the fill block from ps_proc
    // leaves off.
    ps_put_line(o, "/Sep {");
    ps_put_line(o, "\t/sfill exch def");
    ps_put_line(o, "\tclosepath");
    ps_fill_stroke(w, "\tsfill 1 eq  {", true);
    ps_put_line(o, "} def");
    ps_put_line(o, "/cp {currentpoint} def ");
    ps_put_line(o, "/M {moveto} def ");
    ps_put_line(o, "/rm {rmoveto} def ");
    ps_put_line(o, "/S {stroke} def ");
    const char* col = w->prcmyk ? "Slcmyk setcmykcolor" : "Slrgb setrgbcolor";
    ps_linef(o, "/L {Slw setlinewidth %s lineto Lcs S Lcr} def ", col);
    ps_linef(o, "/PL {Slw setlinewidth %s lineto} def ", col);
}

double ps_mag(const ps_writer* w, bool x)
{
    // The overall and the per-axis percentages multiply: mag 50 with xmag 200 gives 1.
    return w->set->mag / 100.0 * ((x ? w->set->xmag : w->set->ymag) / 100.0);
}

void ps_begin_page(ps_writer* w)
{
    ginfodf* c = w->ctx;
    ps_out* o = w->out;
    // Everything remembered about what the file already holds is reset here, so fonts and colours
    // are written again for a new page.
    memset(w->font_used, 0, sizeof w->font_used);
    ps_ttf_reset(w->ttf);
    w->in_poly = 0;
    // -1 lies outside the 0 to 1 range of a colour, so the first colour set always counts as
    // changed and gets its definition.
    w->text_r = w->text_g = w->text_b = -1;
    w->shade_r = w->shade_g = w->shade_b = -1;
    w->line_r = w->line_g = w->line_b = -1;
    w->ended = 0;
    // The size comes from the graph instead of the settings, and must be in place before the
    // ratios below are worked out.
    if (w->usegphsize) {
        w->xsize = c->opt.xsize;
        w->ysize = c->opt.ysize;
    }
    // At least 1, because the ratios divide by these.
    w->xmetric = std::max(1, ps_i(c->opt.xmetric));
    w->ymetric = std::max(1, ps_i(c->opt.ymetric));
    w->line_width = ps_pen_width(w, 0, c->regs.curpen.width);
    // Points per device unit. A width of 5 inches over 36000 units at 100 percent gives 360 /
    // 36000, or 0.01 point.
    w->xratio = w->xsize * 72 / w->xmetric * ps_mag(w, true);
    w->yratio = w->ysize * 72 / w->ymetric * ps_mag(w, false);
    const double W = w->xsize * 72 * ps_mag(w, true), H = w->ysize * 72 * ps_mag(w, false);
    const bool land = w->orientation == 1;
    if (w->eps) {
        ps_put_line(o, "%!PS-Adobe-2.0 EPSF-2.0");
        ps_put_line(o, "%% This is a Orvel generated postscript file");
        char bb[128];
        // The graph is turned on its side in landscape, so the width and height of the box change
        // places.
        ps_bbox_line(bb, sizeof bb, 0, 0, land ? H : W, land ? W : H);
        ps_put_line(o, bb);
        ps_linef(o, "%%%%HiResBoundingBox: %.3f %.3f %.3f %.3f", 0.0, 0.0, land ? H : W, land ? W : H);
        ps_linef(o, "%%%%DocumentNeededResources: font %s", w->set->f.face);
    } else {
        ps_put_line(o, "%!PS-Adobe-2.0");
        ps_put_line(o, "%% This is a Orvel generated postscript file");
        if (w->set->prlogo) {
            std::string logo;
            ps_write_logo_prolog(logo, "\n");
            pso_put(o, logo.data(), logo.size());
        }
    }
    // Defined ahead of the procedures, which multiply their operands by these two names.
    ps_linef(o, "/xratio %.6f def", w->xratio);
    ps_linef(o, "/yratio %.6f def", w->yratio);
    ps_prologue(w);
    ps_define_font(w, ps_face_font(w, 0));
    if (w->eps && land) {
        // Together with the rotation this sends point (x, y) to (y, W - x), so the turned graph
        // fills the box from 0, 0 to H, W.
        ps_linef(o, "%.4f %.4f translate", 0.0, W);
        ps_put_line(o, "-90 rotate");
    } else if (!w->eps) {
        // The margins are measured from the top left but PostScript counts from the bottom, so the
        // graph's height goes into the sum: a page of 11 inches, a top margin of 1 and a graph 4
        // high put the origin 6 inches up, at 432 points. In landscape the top margin is taken
        // from the right edge and the left margin from the top.
        const double gh = w->ysize * ps_mag(w, false);
        if (land)
            ps_linef(o, "%.4f %.4f translate", (w->set->pagewidth - (w->set->tmargin + gh)) * 72,
                     (w->set->pageheight - w->set->lmargin) * 72);
        else
            ps_linef(o, "%.4f %.4f translate", w->set->lmargin * 72, (w->set->pageheight - (w->set->tmargin + gh)) * 72);
        if (land) ps_put_line(o, "-90 rotate");
    }
    ps_linef(o, "/Slw %.3f def", w->line_width);
    // The background's colour, passed through the lookup as pen 0. It is set directly and not
    // through a named definition, because Sbgfill paints in the current colour.
    int32_t r = c->opt.r, g = c->opt.g, b = c->opt.b;
    ps_pen_color(w, 0, &r, &g, &b);
    const double R = r / 255.0, G = g / 255.0, B = b / 255.0;
    if (w->prcmyk) {
        const double cc = 1 - R, m = 1 - G, y = 1 - B, k = std::min({cc, m, y});
        ps_linef(o, "%.3f %.3f %.3f %.3f setcmykcolor", cc - k, m - k, y - k, k);
    } else {
        ps_linef(o, "%.3f %.3f %.3f setrgbcolor", R, G, B);
    }
    ps_linef(o, "%d %d %.3f %.3f Sbgfill", 0, 0, W, H);
}

void ps_end_page(ps_writer* w)
{
    w->in_poly = 0;
    if (!w->eps && w->set->prlogo) {
        // The logo below the graph's lower right corner, in the page's
        // default face.
        ps_linef(w->out, "/fntsize {/%s-0 findfont exch scalefont setfont } def ", ps_font_name(ps_face_font(w, 0)));
        // The printed width in inches. The logo's size and both of its offsets are multiples of
        // it, so the logo grows and shrinks with the graph.
        const double sc = w->xsize * ps_mag(w, true);
        ps_linef(w->out, "%.5f %.5f %.3f Ologo", 72 * sc - 4.79 * sc * 7 / 5, -1.96 * sc, sc);
    }
    // S strokes any path still open before the page goes out.
    ps_put_line(w->out, "S showpage");
    ps_put_line(w->out, "%%EOF");
    ps_ttf_reset(w->ttf);
    // Keeps GR_DEV_END from writing a second trailer after an end record has already closed the
    // page.
    w->ended = 1;
}

// ---- Lines --------------------------------------------------------------------------

void ps_moveto(ps_writer* w, double x, double y, bool dash);
// Declared early because the functions call each other: a dashed line starts the tracker, and the
// tracker's callbacks draw through these same functions.
void ps_lineto(ps_writer* w, double x, double y, bool dash);
void ps_line(ps_writer* w, double x0, double y0, double x1, double y1, bool dash);

bool ps_dashed(const ps_writer* w, bool dash) { return dash && w->pattern.count > 0; }

void ps_dash_begin(ps_writer* w)
{
    // The larger metric serves both axes, so a dash covers the same number of device units in
    // every direction.
    const double m = std::max(w->xmetric, w->ymetric);
    gr_lstrack_init(&w->dash, &w->pattern, 0, m, 0, m);
    // The callbacks must be set after gr_lstrack_init, which clears them. They pass dash as false;
    // with true, each piece would start the tracker again and the calls would never end.
    gr_lstrack_set_move(&w->dash, [](void* u, int32_t x, int32_t y, int32_t) {
        ps_moveto(static_cast<ps_writer*>(u), x, y, false);
    });
    gr_lstrack_set_line(&w->dash, [](void* u, int32_t x, int32_t y, int32_t) {
        ps_lineto(static_cast<ps_writer*>(u), x, y, false);
    });
    gr_lstrack_set_segment(&w->dash, [](void* u, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t) {
        ps_line(static_cast<ps_writer*>(u), x1, y1, x2, y2, false);
    });
    gr_lstrack_set_data(&w->dash, w);
}

// Keeps both copies of the current point in step: ps_dev_op bases relative moves and text on xcur
// and ycur, while the path operations start from devx and devy.
void ps_points(ps_writer* w, double x, double y)
{
    w->ctx->opt.xcur = x;
    w->ctx->opt.ycur = y;
    w->ctx->opt.devx = x;
    w->ctx->opt.devy = y;
}

void ps_moveto(ps_writer* w, double x, double y, bool dash)
{
    if (ps_dashed(w, dash)) {
        // Each dashed move starts the pattern afresh, and the lines that follow go on within it.
        // The tracker takes the vertical coordinate first.
        ps_dash_begin(w);
        gr_lstrack_to(&w->dash, y, x);
    } else if (w->in_poly) {
        // Outside a path a move writes nothing, because ps_lineto writes its own starting point
        // there.
        ps_linef(w->out, "%d %d Sm", ps_round(x), ps_round(y));
    }
    ps_points(w, x, y);
}

void ps_lineto(ps_writer* w, double x, double y, bool dash)
{
    if (ps_dashed(w, dash)) {
        gr_lstrack_to(&w->dash, y, x);
    } else if (w->in_poly) {
        ps_ints_line(w->out, {ps_i(x), ps_i(y)}, " SPl");
    } else {
        // Sl strokes and so discards the current point in the file, which is why each line repeats
        // where it starts.
        ps_ints_line(w->out, {ps_round(w->ctx->opt.devx), ps_round(w->ctx->opt.devy)}, " Sm");
        ps_ints_line(w->out, {ps_i(x), ps_i(y)}, " Sl");
    }
    // Comes last because the tracker's callbacks set the point too, to the end of the latest dash,
    // while the next operation needs the true vertex.
    ps_points(w, x, y);
}

void ps_line(ps_writer* w, double x0, double y0, double x1, double y1, bool dash)
{
    if (ps_dashed(w, dash)) {
        // A single line has its own start, so its pattern always begins with a full dash.
        ps_dash_begin(w);
        gr_lstrack_to(&w->dash, y0, x0);
        gr_lstrack_to(&w->dash, y1, x1);
    } else {
        ps_ints_line(w->out, {ps_i(x0), ps_i(y0), ps_i(x1), ps_i(y1)}, " Sln");
    }
    ps_points(w, x1, y1);
}

void ps_curveto(ps_writer* w, double x1, double y1, double x2, double y2, double x3, double y3)
{
    // Scrv starts at the file's current point. Inside a path the earlier operations have left one;
    // outside, it has to be set first. Curves do not go through the tracker and come out solid.
    if (!w->in_poly) ps_linef(w->out, "%d %d Sm", ps_round(w->ctx->opt.devx), ps_round(w->ctx->opt.devy));
    ps_linef(w->out, "%d %d %d %d %d %d Scrv", ps_i(x1), ps_i(y1), ps_i(x2), ps_i(y2), ps_i(x3), ps_i(y3));
    ps_points(w, x3, y3);
}

void ps_rect(ps_writer* w, double x0, double y0, double x1, double y1)
{
    // Corners are sorted, so they may be given in any order. The current point is not changed
    // here; callers that need it moved do so themselves.
    ps_linef(w->out, "%d %d %d %d %d Srect", ps_i(std::min(x0, x1)), ps_i(std::min(y0, y1)), ps_i(std::max(x0, x1)),
             ps_i(std::max(y0, y1)), w->fill);
}

// ---- Markers ------------------------------------------------------------------------

void ps_marker(ps_writer* w, double x, double y, int32_t size)
{
    // The position moves even when the symbol turns out to draw nothing.
    ps_points(w, x, y);
    const int sym = w->ctx->regs.symbol;
    if (sym > 18) return;
    // Symbols 4 to 7 are drawn at two thirds: a size of 30 becomes 20. The scaling comes before
    // the minimum of 2, so very small markers remain visible.
    if (sym >= 4 && sym <= 7) size = 2 * size / 3;
    const int32_t r = std::max(size, 2);
    // Applies the scheme's percentage for a shape: r 20 at 80 gives 16.
    auto S = [&](int k) { return ps_i(r * w->marker_scale[k] / 100.0 + 0.5); };
    // r over the square root of 2: a square reaching h each way has its corners at distance r. For
    // r 20, h is 14.
    const int32_t h = ps_round(r * std::sqrt(2.0) / 2);
    const int32_t X = ps_i(x), Y = ps_i(y);
    ps_out* o = w->out;
    auto square = [&](int32_t d) {
        ps_rect(w, X - d, Y - d, X + d, Y + d);
        ps_points(w, x, y);
    };
    switch (sym) {
    case 0: ps_ints_line(o, {X, Y}, " Spt"); break;
    case 1: ps_ints_line(o, {X, Y, S(0), w->fill}, " Scc "); break;
    case 2: square(S(2)); break;
    case 3: ps_ints_line(o, {X, Y, S(3), w->fill}, " Soldtri"); break;
    case 4: ps_ints_line(o, {X, Y, S(1), w->fill}, " Scc "); break;
    case 5: ps_ints_line(o, {X, Y, S(4), w->fill}, " Sdia"); break;
    case 6: ps_ints_line(o, {X, Y, S(5)}, " Splu"); break;
    case 7: ps_ints_line(o, {X, Y, S(6)}, " Scro"); break;
    // Symbols 8, 9 and 17 take sizes derived from r: for r 20 the diamond reaches 28, the triangle
    // 27 and the small cross 10.
    case 8: ps_ints_line(o, {X, Y, ps_round(std::sqrt(2.0 * r * r)), w->fill}, " Sdia"); break;
    case 9: ps_ints_line(o, {X, Y, ps_i(4.0 * r / 3 + 0.5), w->fill}, " Stri"); break;
    case 10: ps_ints_line(o, {X, Y, r}, " Splu"); break;
    case 11: ps_ints_line(o, {X, Y, h}, " Scro"); break;
    case 12: ps_ints_line(o, {X, Y, r, w->fill}, " Sdia"); break;
    case 13: square(h); break;
    case 14: ps_ints_line(o, {X, Y, h, w->fill}, " Scc "); break;
    case 15: ps_ints_line(o, {X, Y, r, w->fill}, " Stri"); break;
    case 16: ps_ints_line(o, {X, Y, h}, " Splu"); break;
    case 17: ps_ints_line(o, {X, Y, ps_round(h * std::sqrt(2.0) / 2)}, " Scro"); break;
    case 18: ps_ints_line(o, {X, Y, r}, " Scro"); break;
    default: break;
    }
}

// ---- Texts --------------------------------------------------------------------------

// Size in device units (0 when nothing is drawn) and the baseline offset.
int32_t ps_text_size(const ps_writer* w, bool markup, double* m)
{
    // Turns points into device units. With ymetric 20000 and a graph 4 inches high, 12 points give
    // 20000 * 12 / 288, or 833. The height is the graph's own and not the output's, so text grows
    // with a graph that is written larger.
    const double d = w->ymetric * w->text_size / (w->ctx->regs.ysize * 72);
    int32_t s;
    // Marked-up text that rounds to 0 is dropped, while plain text of any positive size is raised
    // to at least 1.
    if (markup) {
        s = ps_round(d);
        if (s < 1) return 0;
    } else {
        if (!(d > 0)) return 0;
        s = std::max(1, ps_round(d));
    }
    // m shifts the baseline at right angles to the text, with positive values up. For size 100,
    // alignment 3 gives 30.5, 1 gives -35.25 and 0 gives -69.5; other values leave the anchor on
    // the baseline.
    switch (w->text_valign) {
    case 3: *m = 3.0 * s / 10 + 0.5; break;
    case 1: *m = -(7.0 * s / 10 + 0.5) / 2; break;
    case 0: *m = 3.0 * s / 10 + 0.5 - s; break;
    default: *m = 0; break;
    }
    return s;
}

void ps_start_point(const ps_writer* w, double x, double y, double m, int32_t* sx, int32_t* sy)
{
    // The shift m follows the text's rotation: at 90 degrees a positive m moves the start to the
    // left by m and leaves the height alone.
    const double a = w->text_angle * PS_PI / 180;
    *sx = ps_i(x) + ps_round(-std::sin(a) * m);
    *sy = ps_i(y) + ps_round(std::cos(a) * m);
}

void ps_stroke_text(ps_writer* w, double x, double y, const char* text, int32_t n);

void ps_text(ps_writer* w, double x, double y, const char* text, int32_t n)
{
    if (w->orvelfonts) {
        ps_stroke_text(w, x, y, text, n);
        return;
    }
    ps_points(w, x, y);
    double m;
    const int32_t s = ps_text_size(w, false, &m);
    // The alignment indexes the three names in procs, so a larger value has to stop here. The
    // current point has already moved by then.
    if (s == 0 || w->text_halign > 2) return;
    int32_t sx, sy;
    ps_start_point(w, x, y, m, &sx, &sy);
    const int f = ps_face_font(w, 0);
    // Does nothing when ps_begin_page has already defined this font.
    ps_define_font(w, f);
    ps_linef(w->out, "/fntsize {/%s-0 findfont exch scalefont setfont } def ", PS_FONTS[f]);
    static const char* const procs[3] = {"Stxtl", "Stxtc", "Stxtr"};
    char head[96];
    snprintf(head, sizeof head, "%d %d %.3f %d ", sx, sy, static_cast<double>(w->text_angle), s);
    // The string can be of any length, so it goes out through pso_put; ps_linef would cut it and
    // lose the closing parenthesis.
    const std::string str = ps_string(text, static_cast<size_t>(n), true);
    pso_put(w->out, head, strlen(head));
    pso_put(w->out, str.data(), str.size());
    ps_linef(w->out, " %s", procs[w->text_halign]);
}

void ps_exttext(ps_writer* w, double x, double y, const char* text, int32_t n)
{
    std::vector<gr_markup_run> runs;
    // Text that cannot be split into runs draws nothing and leaves the current point alone.
    if (gr_markup_render(text, n, &runs) != 0) return;
    if (w->orvelfonts) {
        // The stroke font has no faces or styles, so the runs are joined and only their text is
        // kept.
        std::string plain;
        for (const gr_markup_run& r : runs) plain += r.text;
        ps_stroke_text(w, x, y, plain.c_str(), static_cast<int32_t>(plain.size()));
        return;
    }
    ps_points(w, x, y);
    double m;
    const int32_t s = ps_text_size(w, true, &m);
    if (s == 0) return;
    int32_t sx, sy;
    ps_start_point(w, x, y, m, &sx, &sy);
    ps_out* o = w->out;
    std::vector<int> fonts;
    std::vector<std::string> names;  // the font each run selects; a TrueType face or a standard one
    // Every run's font is settled before any text is placed, because the centred and right-aligned
    // cases measure all the runs before drawing the first.
    for (const gr_markup_run& r : runs) {
        std::string face = gr_markup_face(r.face, &w->set->f);
        char buf[PATH_MAX_ORVEL];
        snprintf(buf, sizeof buf, "%s", face.c_str());
        ps_squeeze_blanks(buf);
        face = buf;
        // Translates the run's style into the two bits that ps_font_index and the TrueType lookup
        // take, 0x10 for bold and 0x08 for italic.
        const int attr = ((r.style & OUT_STYLE_BOLD) ? 0x10 : 0) | ((r.style & OUT_STYLE_ITALIC) ? 0x08 : 0);
        int f = ps_font_index(face, attr);
        // A face outside the standard set is looked for as a TrueType font in the settings' font
        // folder, and failing that the run falls back to the font of the settings.
        if (f < 0) {
            std::string ttf = ps_ttf_font(w->ttf, w->set->fontdir, face, attr, o);
            if (!ttf.empty()) {
                // -1 stands for a TrueType face. It differs from 28 and 34, so the run's text is
                // converted to Latin-1 like ordinary text.
                fonts.push_back(-1);
                names.push_back(ttf);
                continue;
            }
            f = ps_face_font(w, attr);
        }
        if (!w->font_used[f]) {
            ps_linef(o, "/%s findfont", PS_FONTS[f]);
            ps_put_line(o, "\t\tdup length dict begin");
            ps_put_line(o, "\t\t{1 index /FID ne {def} {pop pop} ifelse} forall");
            if (f != 28) ps_linef(o, "\t\t/Encoding %s def", ps_encoding(f));
            ps_put_line(o, "\t\tcurrentdict");
            ps_put_line(o, "end");
            ps_define_font(w, f);
        }
        fonts.push_back(f);
        names.push_back(PS_FONTS[f]);
    }
    // Raised and lowered runs are drawn at 0.583 of the size: 100 becomes 58. Measuring and
    // drawing both go through this function, so the widths agree.
    auto run_size = [&](const gr_markup_run& r) {
        return (r.style & (OUT_STYLE_SUPER | OUT_STYLE_SUB)) ? ps_i(0.583 * s) : s;
    };
    const double a = w->text_angle;
    if (w->text_halign == 1 || w->text_halign == 2) {
        // The file itself measures the text when it is printed: the start point and a zero are
        // pushed, then each run adds its width.
        ps_linef(o, "%d %d 0", sx, sy);
        for (size_t i = 0; i < runs.size(); ++i) {
            ps_linef(o, "/%s-0 findfont %d yratio mul scalefont setfont", names[i].c_str(), run_size(runs[i]));
            const std::string str = ps_string(runs[i].text.data(), runs[i].text.size(), fonts[i] != 28 && fonts[i] != 34);
            pso_put(o, str.data(), str.size());
            ps_put_line(o, " stringwidth pop add");
        }
        // The sum is in points and the start point in device units, hence the division by xratio.
        // Centring uses half of it.
        ps_put_line(o, w->text_halign == 2 ? "xratio div" : "2 div xratio div");
        // Moves the start back along the text's direction: at angle 0, a start of 1000 and a half
        // width of 200 give 800. PostScript's sin and cos take degrees, so the angle is written
        // unchanged. "2 copy" leaves one pair to draw with and one to advance.
        ps_linef(o, "dup 4 3 roll exch %.3f cos mul sub 3 1 roll %.3f sin mul sub 2 copy", a, a);
    } else {
        ps_linef(o, "%d %d 2 copy", sx, sy);
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const gr_markup_run& r = runs[i];
        ps_linef(o, "/fntsize {/%s-0 findfont exch scalefont setfont } def", names[i].c_str());
        // Shifts only the upper copy of the point, at right angles to the baseline, so the next
        // run returns to the baseline. For size 210 a lowered run moves by -30 and a raised one by
        // 110.
        if (r.style & OUT_STYLE_SUB) ps_linef(o, "%d dup 4 3 roll exch %.3f sin mul sub 3 1 roll %.3f cos mul add", ps_i(s / -7.0), a, a);
        else if (r.style & OUT_STYLE_SUPER)
            ps_linef(o, "%d dup 4 3 roll exch %.3f sin mul sub 3 1 roll %.3f cos mul add", ps_i(11.0 * s / 21), a, a);
        ps_linef(o, "%.3f %d", a, run_size(r));
        const std::string str = ps_string(r.text.data(), r.text.size(), fonts[i] != 28 && fonts[i] != 34);
        pso_put(o, str.data(), str.size());
        ps_put_line(o, " Stxtl");
        // Stxtl has used up its copy of the point but left the run's font selected, so the same
        // string can be measured again to find where the next run starts.
        pso_put(o, str.data(), str.size());
        ps_put_line(o, " stringwidth pop xratio div");
        // Adds the width along the angle to the remaining pair and copies it again, so each pass
        // starts with the same two pairs on the stack.
        ps_linef(o, "dup 4 3 roll exch %.3f cos mul add 3 1 roll %.3f sin mul add 2 copy", a, a);
    }
    // The last pass leaves two pairs that no run will use; four pops clear them.
    ps_put_line(o, "pop pop pop pop");
}

// The stroke font's strokes come back as move and line ops.
void ps_stroke_op(void* dev, int op)
{
    ps_writer* w = static_cast<ps_writer*>(dev);
    const goptdf& o = w->ctx->opt;
    // A move carries its target in x1 and y1, a line in x2 and y2. Both are passed with dash
    // false, so letters come out solid whatever the pen's pattern.
    if (op == GR_OP_MOVETO) ps_moveto(w, o.x1, o.y1, false);
    else if (op == GR_OP_LINETO) ps_lineto(w, o.x2, o.y2, false);
}

void ps_stroke_text(ps_writer* w, double x, double y, const char* text, int32_t n)
{
    const linestydf keep = w->pattern;
    w->pattern.count = 0;
    ps_set_pen(w);
    gdev_stroke_text(w->ctx, ps_i(x), ps_i(y), n, text, w, ps_stroke_op);
    w->pattern = keep;
    ps_set_pen(w);
    // The strokes have moved the current point along the letters, so it goes back to the anchor,
    // where ps_text would leave it too.
    ps_points(w, x, y);
}

// ---- Register changes -------------------------------------------------------------

void ps_select(ps_writer* w)
{
    ginfodf* c = w->ctx;
    switch (c->opt.sub) {
    case GR_REG_PENCHANGE: ps_set_pen(w); break;
    case GR_REG_SHADECHANGE: {
        const uint8_t p = c->regs.curshade.pattern;
        // w->fill is set through the pointer; it is the flag written as the last operand of each
        // closed shape. The factor returned goes into the channels below together with the shade
        // level.
        const double a = gr_export_fill_factor(p, &w->fill);
        int32_t r = c->regs.curshade.r, g = c->regs.curshade.g, b = c->regs.curshade.b;
        ps_pen_color(w, c->regs.pen, &r, &g, &b);
        const double L = c->regs.curshade.level;
        auto light = [&](int32_t v) { return gr_export_fill_channel(v, a, L); };
        const double R = light(r), G = light(g), B = light(b);
        // As with the pen, a colour is written only when it has changed.
        if (R != w->shade_r || G != w->shade_g || B != w->shade_b) {
            w->shade_r = R;
            w->shade_g = G;
            w->shade_b = B;
            ps_color_def(w, "s", R, G, B);
        }
        w->shade_pattern = p;
        break;
    }
    case GR_REG_TEXTCHANGE: {
        int32_t r = c->regs.curtext.r, g = c->regs.curtext.g, b = c->regs.curtext.b;
        ps_pen_color(w, c->regs.pen, &r, &g, &b);
        const int32_t t = c->regs.curtext.angle;
        w->text_size = c->regs.curtext.size;
        // The register holds tenths of a degree. 3700 gives 370 - 360, or 10; integer division
        // drops the tenths, so 455 gives 45.
        w->text_angle = t / 10 - (t / 3600) * 360;
        w->text_halign = c->regs.curtext.halign;
        w->text_valign = c->regs.curtext.valign;
        // Stroke text is drawn with lines in the pen's colour, so the text colour definition is
        // not needed.
        if (w->orvelfonts) {
            gdev_stroke_setup(c, t, w->text_halign, w->text_valign, w->text_size);
            break;
        }
        const double R = r / 255.0, G = g / 255.0, B = b / 255.0;
        if (R != w->text_r || G != w->text_g || B != w->text_b) {
            w->text_r = R;
            w->text_g = G;
            w->text_b = B;
            ps_color_def(w, "t", R, G, B);
        }
        break;
    }
    default: break;
    }
}

void ps_pie(ps_writer* w)
{
    const goptdf& o = w->ctx->opt;
    const int32_t a0 = ps_round(o.angle1) % 360, a1 = ps_round(o.angle2) % 360;
    if (std::abs(a1 - a0) != 360)
        ps_linef(w->out, "%d %d %d %.3f %.3f %d Spie", ps_i(o.x1), ps_i(o.y1), o.size, static_cast<double>(a0),
                 static_cast<double>(a1), w->fill);
    else
        ps_linef(w->out, "%d %d %d %d %d Sellipse", ps_i(o.x1), ps_i(o.y1), o.size, o.size, w->fill);
}

void ps_pointcloud(ps_writer* w)
{
    ginfodf* c = w->ctx;
    // With these starting values the numbers pass through unchanged if the series set cannot be
    // selected.
    double ms1 = 1, mo1 = 0, ms2 = 1, mo2 = 0;
    // The ranges have to be read with the graph's own set selected, so the caller's current set is
    // remembered and put back afterwards.
    const int32_t keep = serset_current_id();
    if (serset_select(c->opt.serset) == 0) {
        gr_linmap(serset_var_min(c->opt.xvar), serset_var_max(c->opt.xvar), c->opt.box.x0, c->opt.box.x1, &ms1, &mo1);
        gr_linmap(serset_var_min(c->opt.yvar), serset_var_max(c->opt.yvar), c->opt.box.y0, c->opt.box.y1, &ms2, &mo2);
    }
    serset_use_id(keep);
    gr_serset_each(c->opt.serset, [&](int32_t r) {
        const double a = serset_get_num(c->opt.xvar, r), b = serset_get_num(c->opt.yvar, r);
        // A point needs both of its values; if either is missing it is left out.
        if (mv_is_missing(a) || mv_is_missing(b)) return;
        // The yvar value, mapped onto box.y0 to box.y1, is the horizontal position here, and the
        // xvar value the vertical one.
        ps_marker(w, std::trunc(b * ms2 + mo2), std::trunc(a * ms1 + mo1), c->regs.symbolsize);
    });
}

}  // namespace

// ---- Interface ----------------------------------------------------------------------

int ps_flush(ps_out* out)
{
    // failed is never cleared by the buffer's functions, so the result covers every write since
    // the buffer was set up and not only this last one.
    pso_drain(out);
    return out->failed ? 1 : 0;
}

void ps_bbox_line(char* buf, size_t n, double x0, double y0, double x1, double y1)
{
    // The upper corner is rounded up so that a fraction of a point is still inside the box: 431.2
    // gives 432. The lower one goes to the nearest whole number.
    snprintf(buf, n, "%%%%BoundingBox: %d %d %d %d", static_cast<int>(std::floor(x0 + 0.5)),
             static_cast<int>(std::floor(y0 + 0.5)), static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1)));
}

// Changes name when it is "default", so the caller then holds the face really used. Families are
// tried first, then the exact font names, where the attributes play no part. "Times" with 0x18
// picks column 3 and returns 32, Times-BoldItalic.
int ps_font_index(std::string& name, int attributes)
{
    if (name == "default") name = "Helvetica";
    const int col = ((attributes & 0x10) ? 1 : 0) + ((attributes & 0x08) ? 2 : 0);
    for (const ps_family& f : PS_FAMILIES)
        if (strcasecmp(name.c_str(), f.name) == 0) return f.fonts[col];
    for (int i = 0; i < 35; ++i)
        if (strcasecmp(name.c_str(), PS_FONTS[i]) == 0) return i;
    return -1;
}

const char* ps_font_name(int index) { return index >= 0 && index < 35 ? PS_FONTS[index] : ""; }

// Decodes UTF-8 and keeps what fits in one byte. C3 A9 becomes E9, and a valid character above FF
// becomes a single question mark.
std::string ps_text_to_latin1(const char* text, size_t n)
{
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n;) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // The lead byte gives the length. 0 marks a byte that cannot start a character: a stray
        // continuation byte, or C0 and C1, which would only encode ASCII in two bytes.
        int len = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        // The test for three bytes above also lets F8 to FF through, so they are taken out again
        // here.
        if (b >= 0xF8) len = 0;
        uint32_t cp = len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        // A character cut off by the end of the text counts as invalid, which also keeps the loop
        // below from reading past n.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char cb = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cb & 0xC0) != 0x80) ok = false;
            else cp = cp << 6 | (cb & 0x3F);
        }
        // Only the one bad byte is replaced and skipped, so decoding picks up again at the next
        // valid lead byte.
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        out += cp <= 0xFF ? static_cast<char>(cp) : '?';
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string ps_string(const char* text, size_t n, bool convert)
{
    bool ascii = true;
    // Plain ASCII is the same in both encodings and skips the conversion.
    for (size_t i = 0; i < n && ascii; ++i) ascii = static_cast<unsigned char>(text[i]) < 128;
    // Declared outside the block because text points into it until the loop below is done.
    std::string conv;
    if (convert && !ascii) {
        conv = ps_text_to_latin1(text, n);
        text = conv.data();
        n = conv.size();
    }
    std::string out = "(";
    out.reserve(n + 2);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // Three octal digits are always written, so a digit that follows in the text cannot be
        // read as part of the code: E9 becomes \351.
        if (b < 32 || b > 126) {
            char oct[8];
            snprintf(oct, sizeof oct, "\\%03o", b);
            out += oct;
        } else {
            // An unescaped parenthesis or backslash would end or change the PostScript string.
            if (b == '(' || b == ')' || b == '\\') out += '\\';
            out += static_cast<char>(b);
        }
    }
    out += ')';
    return out;
}

// Works in place, since the result is never longer than the input. "  Times \t New  " becomes
// "Times New". Bytes outside printable ASCII are dropped without counting as a blank.
void ps_squeeze_blanks(char* text)
{
    char* d = text;
    bool gap = false;
    for (const char* s = text; *s; ++s) {
        const unsigned char b = static_cast<unsigned char>(*s);
        if (b >= 33 && b <= 126) {
            // The blank is written only when another visible character follows, so none is left at
            // either end.
            if (gap && d != text) *d++ = ' ';
            gap = false;
            *d++ = static_cast<char>(b);
        } else if (b == ' ' || b == '\t' || b == '\n') {
            gap = true;
        }
    }
    *d = 0;
}

void ps_load_settings(ps_writer* w, ginfodf* ctx, ps_out* out, bool eps)
{
    *w = ps_writer{};
    w->ctx = ctx;
    w->out = out;
    w->eps = eps ? 1 : 0;
    // w->set points at the shared settings and does not copy them, so a change made to them while
    // a file is being written shows up in the rest of it.
    const gr_outset& st = eps ? gr_epsprinter : gr_psprinter;
    w->set = &st;
    w->xsize = st.xsize;
    w->ysize = st.ysize;
    w->usegphsize = st.usegphsize;
    w->orvelfonts = st.orvelfonts;
    w->prcmyk = st.prcmyk;
    w->orientation = st.orientation;
    w->preview = eps ? st.preview : 0;
    // The scheme supplies the pens and the marker percentages. Entry 0 of symmag scales all the
    // others: 50 with a shape's own 120 gives 60.
    const gr_scheme* sch = gr_scheme_get(st.scheme);
    gr_scheme_pens(sch, w->pens);
    // Circle, small old circle, square, old triangle, old diamond, old plus,
    // old cross: the scheme's entries O, o, S, T, d, p, x.
    for (int i = 0; i < 7; ++i) w->marker_scale[i] = static_cast<int32_t>(sch->symmag[0] * sch->symmag[i + 1] / 100.0 + 0.5);
}

// Draws one record from the values in the context's opt and regs. Returns 1 after an end record
// and 0 otherwise, also for operations it does not know.
int ps_dev_op(void* data, int op)
{
    ps_writer* w = static_cast<ps_writer*>(data);
    ginfodf* c = w->ctx;
    // A reference and not a copy, so it shows at once what the drawing functions write to the
    // current point.
    const goptdf& o = c->opt;
    switch (op) {
    case GR_OP_BEGIN: ps_begin_page(w); break;
    case GR_OP_END:
        ps_end_page(w);
        return 1;
    // Coordinates are truncated before they are drawn, so the current point holds whole numbers
    // too. The last argument lets the pen's pattern apply.
    case GR_OP_LINE: ps_line(w, std::trunc(o.x1), std::trunc(o.y1), std::trunc(o.x2), std::trunc(o.y2), true); break;
    case GR_OP_LINETO: ps_lineto(w, std::trunc(o.x2), std::trunc(o.y2), true); break;
    case GR_OP_MOVETO: ps_moveto(w, std::trunc(o.x1), std::trunc(o.y1), true); break;
    case GR_OP_RECTANGLE:
        ps_rect(w, o.x1, o.y1, o.x2, o.y2);
        // ps_rect leaves the current point alone, so the opposite corner is stored here for the
        // relative operations.
        c->opt.xcur = std::trunc(o.x2);
        c->opt.ycur = std::trunc(o.y2);
        break;
    case GR_OP_POINT: ps_marker(w, std::trunc(o.x1), std::trunc(o.y1), c->regs.symbolsize); break;
    case GR_OP_CPOINT: ps_marker(w, o.xcur, o.ycur, c->regs.symbolsize); break;
    // A negative length counts as empty text, as it would become huge when cast to size_t further
    // down.
    case GR_OP_CTEXT: ps_text(w, o.xcur, o.ycur, o.text, std::max(0, o.textlen)); break;
    case GR_OP_RLINETO: ps_lineto(w, o.xcur + std::trunc(o.x2), o.ycur + std::trunc(o.y2), true); break;
    case GR_OP_RMOVETO: ps_moveto(w, o.xcur + std::trunc(o.x1), o.ycur + std::trunc(o.y1), true); break;
    case GR_OP_POLYBEGIN:
        // From here to the end of the polygon, lines add to one open path instead of being stroked
        // one by one. The path starts at the current device point.
        w->in_poly = 1;
        ps_put_line(w->out, "Sbp");
        ps_linef(w->out, "%d %d Sm", ps_round(o.devx), ps_round(o.devy));
        break;
    case GR_OP_POLYEND:
        ps_linef(w->out, "%d Sep", w->fill);
        w->in_poly = 0;
        break;
    case GR_OP_SIZEDPOINT: ps_marker(w, std::trunc(o.x1), std::trunc(o.y1), o.size); break;
    case GR_OP_OVAL: {
        const int32_t x0 = ps_i(std::min(o.x1, o.x2)), y0 = ps_i(std::min(o.y1, o.y2));
        // Half the width and height, with the fraction dropped: from 100 to 205 the half width is
        // 52 and the centre 152.
        const int32_t hx = ps_i(std::fabs(o.x2 - o.x1)) / 2, hy = ps_i(std::fabs(o.y2 - o.y1)) / 2;
        ps_linef(w->out, "%d %d %d %d %d Sellipse", x0 + hx, y0 + hy, hx, hy, w->fill);
        c->opt.xcur = std::trunc(o.x2);
        c->opt.ycur = std::trunc(o.y2);
        break;
    }
    case GR_OP_CURVE:
        ps_linef(w->out, "%d %d Sm", ps_i(o.x1), ps_i(o.y1));
        ps_linef(w->out, "%d %d %d %d %d %d Scrv", ps_i(o.x2), ps_i(o.y2), ps_i(o.x3), ps_i(o.y3), ps_i(o.x4), ps_i(o.y4));
        ps_points(w, std::trunc(o.x4), std::trunc(o.y4));
        break;
    case GR_OP_CURVETO: ps_curveto(w, o.x2, o.y2, o.x3, o.y3, o.x4, o.y4); break;
    case GR_OP_RCURVETO: {
        // The three points are all relative to the position before the curve, not to one another.
        const double ox = o.xcur, oy = o.ycur;
        ps_curveto(w, ox + o.x2, oy + o.y2, ox + o.x3, oy + o.y3, ox + o.x4, oy + o.y4);
        break;
    }
    case GR_OP_POINTCLOUD: ps_pointcloud(w); break;
    case GR_OP_SETREG: ps_select(w); break;
    case GR_OP_TEXT: ps_text(w, std::trunc(o.x1), std::trunc(o.y1), o.text, std::max(0, o.textlen)); break;
    case GR_OP_PIESLICE: ps_pie(w); break;
    case GR_OP_EXTTEXT: ps_exttext(w, std::trunc(o.x1), std::trunc(o.y1), o.text, std::max(0, o.textlen)); break;
    case GR_OP_EXTCTEXT: ps_exttext(w, o.xcur, o.ycur, o.text, std::max(0, o.textlen)); break;
    case GR_DEV_BEGIN: w->ended = 0; break;
    case GR_DEV_END:
        // Finishes the page when the drawing stops without an end record, so the file still gets
        // its trailer.
        if (!w->ended) ps_end_page(w);
        break;
    default: break;
    }
    return 0;
}

// Rebuilds the EPS file with a binary header in front and the TIFF picture behind it. Both inputs
// are read whole into memory before anything is written, so the EPS can be replaced at its own
// path.
int32_t ps_add_preview(const char* eps_path, const char* tiff_path)
{
    auto slurp = [](const char* path, std::string* out) -> int32_t {
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return 601;
        char buf[1024];
        for (;;) {
            const ssize_t k = read(fd, buf, sizeof buf);
            // A read interrupted by a signal is repeated and does not count as a failure.
            if (k < 0 && errno == EINTR) continue;
            if (k < 0) {
                close(fd);
                return 692;
            }
            if (k == 0) break;
            out->append(buf, static_cast<size_t>(k));
        }
        close(fd);
        return 0;
    };
    std::string eps, tiff;
    // Any trouble with the picture, an empty one included, gives 691. Errors on the EPS keep their
    // own codes, 601 for opening and 692 for reading.
    if (!tiff_path || slurp(tiff_path, &tiff) != 0 || tiff.empty()) return 691;
    if (int32_t rc = slurp(eps_path, &eps)) return rc;
    // The whole file, header included, has to stay below 2^31 bytes. The EPS is checked first so
    // that the second subtraction cannot wrap around.
    if (eps.size() > 0x7fffffffu - 32 || tiff.size() > 0x7fffffffu - 32 - eps.size()) return 691;
    std::string out;
    out.reserve(32 + eps.size() + tiff.size());
    out.append("\xC5\xD0\xD3\xC6", 4);
    // Start and length of the PostScript part, an empty pair, then start and length of the TIFF.
    // For an EPS of 1000 bytes they are 32, 1000, 0, 0, 1032 and the TIFF's size. With four bytes
    // on each side they fill the 32 bytes.
    const uint32_t fields[6] = {32, static_cast<uint32_t>(eps.size()), 0, 0, static_cast<uint32_t>(32 + eps.size()),
                                static_cast<uint32_t>(tiff.size())};
    // Written byte by byte, lowest first, so the result does not depend on the machine's own byte
    // order.
    for (uint32_t v : fields)
        for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
    // The length is given because the text holds zero bytes, where a plain append would stop.
    out.append("\xFF\xFF\x00\x00", 4);
    out += eps;
    out += tiff;
    // Into a private file beside the EPS, renamed over it when complete.
    file_dest dest;
    file_stage stage;
    if (file_dest_find(eps_path, &dest) != 0 || stage.open(dest) != 0) return 603;
    // On the heap because its buffer alone is 64 KB. It only borrows the descriptor, so deleting
    // it closes nothing.
    ps_out* o = new ps_out;
    o->fd = stage.fd();
    pso_put(o, out.data(), out.size());
    // Must come before the delete and the close, since up to a full buffer may still be waiting.
    const int failed = ps_flush(o);
    delete o;
    // The descriptor is closed even when a write failed. Returning here skips the commit, so the
    // EPS at the path stays as it was.
    if (stage.close_fd() != 0 || failed) return 693;
    if (stage.commit(file_user_mode(0)) != 0) return 693;
    return 0;
}
