/*
 * Turns drawing calls on a graph context into records. A setter or primitive puts its operands in
 * c->opt, emits the same operands as bytes behind an opcode, and then calls gr_exec, which is
 * given only the context and so finds them in c->opt. Most setters first compare with c->regs and
 * emit nothing for a value already there. gr_begin_graph has to run first, since it opens the
 * stream and writes the header. Pens, shades and text styles are set piece by piece and then put
 * to use by a selector call. The arrow functions at the end are built from these setters and
 * primitives.
 */
#include "graph/record/rec_prim.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "graph/record/rec_record.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"

namespace {

// A register record: its opcode, the sub-code, the operands, then execution.
template <class Operands>
void pr_reg(ginfodf* c, int sub, Operands operands)
{
    // The caller fills its operand fields in c->opt before this call, because gr_exec runs here as
    // soon as the bytes are out. The callback emits only the operands, in the order the opcode
    // list gives for that sub-code.
    c->opt.op = GR_OP_SETREG;
    c->opt.sub = sub;
    gr_emit_byte(c, GR_OP_SETREG);
    gr_emit_byte(c, static_cast<uint8_t>(sub));
    operands();
    gr_exec(c);
}

// The comparison is with the registers, not with c->opt, whose fields several records share. With
// force set, an unchanged value is recorded again. A NaN never equals itself, so it is never
// skipped.
bool pr_skip(const ginfodf* c, bool same) { return same && !c->regs.force; }

// Line, shade and text colours, and the background in gr_begin_graph, share the fields r, g and b;
// only the opcode and sub-code tell them apart. Each component belongs in 0 to 255, as the record
// has one byte for it.
void pr_rgb(ginfodf* c, int sub, int32_t r, int32_t g, int32_t b)
{
    c->opt.r = r;
    c->opt.g = g;
    c->opt.b = b;
    pr_reg(c, sub, [&] {
        gr_emit_byte(c, static_cast<uint8_t>(r));
        gr_emit_byte(c, static_cast<uint8_t>(g));
        gr_emit_byte(c, static_cast<uint8_t>(b));
    });
}

// The field should be the one in c->opt that belongs to the sub-code. The value goes there and
// into the record at full precision, so both hold the same number.
void pr_double(ginfodf* c, int sub, double v, double* field)
{
    *field = v;
    pr_reg(c, sub, [&] { gr_emit_double(c, v); });
}

// Two sub-codes can share one field: both text alignments pass opt.align and both axis transforms
// opt.transform. That works because the sub-code is set and the record executed before another
// setter can write the field.
void pr_byte(ginfodf* c, int sub, uint8_t v, uint8_t* field)
{
    *field = v;
    pr_reg(c, sub, [&] { gr_emit_byte(c, v); });
}

// The field keeps all 32 bits but the record only 16, so v has to lie in -32768 to 32767 for the
// two to agree.
void pr_i16(ginfodf* c, int sub, int32_t v, int32_t* field)
{
    *field = v;
    pr_reg(c, sub, [&] { gr_emit_i16(c, static_cast<int16_t>(v)); });
}

// For records that are an opcode alone, such as the polygon and path marks.
int pr_op(ginfodf* c, int op)
{
    c->opt.op = op;
    gr_emit_byte(c, static_cast<uint8_t>(op));
    return gr_exec(c);
}

// Coordinates in these records are 16-bit, while c->opt keeps the full value; they agree from
// -32768 to 32767.
void pr_coord(ginfodf* c, int32_t v) { gr_emit_i16(c, static_cast<int16_t>(v)); }

// Copies a text into the operand, cut at what the field holds.
void pr_text(ginfodf* c, const char* text)
{
    // The text must be a NUL-terminated string, not null. The limit counts bytes, with one kept
    // for the NUL, and textlen leaves the NUL out. What is emitted is the cut copy, so the record
    // and the operand hold the same text.
    size_t n = strlen(text);
    if (n > GR_TEXT_BYTES - 1) n = GR_TEXT_BYTES - 1;
    memcpy(c->opt.text, text, n);
    c->opt.text[n] = 0;
    c->opt.textlen = static_cast<int32_t>(n);
    gr_emit_text(c, c->opt.text, c->opt.textlen);
}

// An opcode and 16-bit operands, emitted as one piece.
// Written straight into the stream's buffer when it has room and no saving
// copy is open (the common case), else through the emitters.
template <int N>
void pr_emit16(ginfodf* c, int op, const int32_t (&v)[N])
{
    // The piece is 1 + 2N bytes: 5 for a point, 9 for a pair of points.
    giodf& s = c->stream;
    uint8_t tmp[1 + 2 * N];
    // Writing straight to the buffer passes by the emitters, so it is allowed only when recording
    // is on, no saving copy needs the bytes too, the stream is in its writing state, and the piece
    // leaves at least one byte of the buffer free.
    const bool direct = !c->regs.record_off && !gr_mirror_active && s.state == GR_RS_WRITE &&
                        s.len + 1 + 2 * N < GR_REC_BUF;
    uint8_t* b = direct ? s.buf + s.len : tmp;
    b[0] = static_cast<uint8_t>(op);
    for (int i = 0; i < N; ++i) {
        // Going through an unsigned 16-bit value makes the shift well defined for negative numbers
        // and fixes the layout as low byte first. For example 300 is 0x012C and is stored as 2C
        // 01; -2 becomes 0xFFFE and is stored as FE FF.
        const auto w = static_cast<uint16_t>(v[i]);
        b[1 + 2 * i] = static_cast<uint8_t>(w);
        b[2 + 2 * i] = static_cast<uint8_t>(w >> 8);
    }
    // The bytes are already in place, so both counters must move by the same amount here. On the
    // other path gr_emit_bytes gets the finished piece from tmp.
    if (direct) {
        s.len += 1 + 2 * N;
        s.pos += 1 + 2 * N;
    } else {
        gr_emit_bytes(c, tmp, 1 + 2 * N);
    }
}

// Shared by lines, rectangles and ovals, which differ only in the opcode: the two corner or end
// points go in x1 y1 and x2 y2.
int pr_four(ginfodf* c, int op, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    goptdf& o = c->opt;
    o.op = op;
    o.x1 = x1;
    o.y1 = y1;
    o.x2 = x2;
    o.y2 = y2;
    pr_emit16(c, op, {x1, y1, x2, y2});
    return gr_exec(c);
}

// Coordinates and relative offsets are both written in 16 bits.
int pr_two(ginfodf* c, int op, int32_t x, int32_t y, bool second, bool)
{
    // The flag second picks the operand pair: x2 y2 for the records that draw a line to a point
    // (lineto, rlineto), x1 y1 for moves and points. The bytes are the same either way, so
    // anything that reads c->opt must go by the opcode.
    goptdf& o = c->opt;
    o.op = op;
    (second ? o.x2 : o.x1) = x;
    (second ? o.y2 : o.y1) = y;
    pr_emit16(c, op, {x, y});
    return gr_exec(c);
}

// The position comes before the text in the record, and the text may have been cut by pr_text.
int pr_text_at(ginfodf* c, int op, int32_t x, int32_t y, const char* text)
{
    c->opt.op = op;
    c->opt.x1 = x;
    c->opt.y1 = y;
    gr_emit_byte(c, static_cast<uint8_t>(op));
    pr_coord(c, x);
    pr_coord(c, y);
    pr_text(c, text);
    return gr_exec(c);
}

// Leaves x1 and y1 as an earlier record set them; the text goes at the current point, so they mean
// nothing for this opcode.
int pr_text_here(ginfodf* c, int op, const char* text)
{
    c->opt.op = op;
    gr_emit_byte(c, static_cast<uint8_t>(op));
    pr_text(c, text);
    return gr_exec(c);
}

// The six numbers are points 2 to 4. Point 1 is the current point and is not stored, so x1 and y1
// stay untouched. For GR_OP_RCURVETO the numbers are offsets. Unlike line coordinates they are
// written in 32 bits.
int pr_curve6(ginfodf* c, int op, const int32_t* p)
{
    goptdf& o = c->opt;
    o.op = op;
    o.x2 = p[0];
    o.y2 = p[1];
    o.x3 = p[2];
    o.y3 = p[3];
    o.x4 = p[4];
    o.y4 = p[5];
    gr_emit_byte(c, static_cast<uint8_t>(op));
    for (int i = 0; i < 6; ++i) gr_emit_i32(c, p[i]);
    return gr_exec(c);
}

// The scheme's naturally_white member: 1 for a text beginning "1", 2 for
// "0", else 0.
uint8_t pr_scheme_white()
{
    // Trailing blanks are dropped before the member name is added, so a setting "abc  " looks up
    // "abc.system.naturally_white". A blank setting, an object that is not found and a null string
    // all give 0.
    std::string path = set_curscm;
    while (!path.empty() && path.back() == ' ') path.pop_back();
    if (path.empty()) return 0;
    path += ".system.naturally_white";
    cls_key k = cls_find(path.c_str());
    if (k == CLS_NULL) return 0;
    const char* t = cls_get_string(k);
    if (!t) return 0;
    return t[0] == '1' ? 1 : t[0] == '0' ? 2 : 0;
}

}  // namespace

// ---- Setters ----------------------------------------------------------------------------

void gr_set_symbol(ginfodf* c, uint8_t v)
{
    // The pattern of most setters below: nothing happens when the register already holds the
    // value, otherwise the operand field is filled and a record written and executed. The setter
    // does not write the register itself.
    if (!pr_skip(c, c->regs.symbol == v)) pr_byte(c, GR_REG_SYMBOL, v, &c->opt.symbol);
}
void gr_set_symbolsize(ginfodf* c, int32_t v)
{
    // opt.size also carries the size of a sized point and the radius of a pie slice, so it cannot
    // tell the current symbol size; the register can.
    if (!pr_skip(c, c->regs.symbolsize == v)) pr_i16(c, GR_REG_SYMBOLSIZE, v, &c->opt.size);
}
// The pen number belongs in 0 to 255, since the record gives it one byte.
void gr_set_pen(ginfodf* c, int32_t v)
{
    if (pr_skip(c, c->regs.pen == v)) return;
    c->opt.pen = v;
    pr_reg(c, GR_REG_PEN, [&] { gr_emit_byte(c, static_cast<uint8_t>(v)); });
}
// Changes the pen being built. Drawing uses the new colour only after gr_penchange; shade and text
// settings likewise wait for gr_shadechange and gr_textchange.
void gr_set_linergb(ginfodf* c, int32_t r, int32_t g, int32_t b)
{
    const linependf& p = c->regs.curpen;
    if (!pr_skip(c, p.r == r && p.g == g && p.b == b)) pr_rgb(c, GR_REG_LINERGB, r, g, b);
}
void gr_set_shadergb(ginfodf* c, int32_t r, int32_t g, int32_t b)
{
    const shadedf& p = c->regs.curshade;
    if (!pr_skip(c, p.r == r && p.g == g && p.b == b)) pr_rgb(c, GR_REG_SHADERGB, r, g, b);
}
void gr_set_textrgb(ginfodf* c, int32_t r, int32_t g, int32_t b)
{
    const textdf& p = c->regs.curtext;
    if (!pr_skip(c, p.r == r && p.g == g && p.b == b)) pr_rgb(c, GR_REG_TEXTRGB, r, g, b);
}
void gr_set_shadelevel(ginfodf* c, double v)
{
    if (!pr_skip(c, c->regs.curshade.level == v)) pr_double(c, GR_REG_SHADELEVEL, v, &c->opt.shadelevel);
}
void gr_set_shadepattern(ginfodf* c, uint8_t v)
{
    if (!pr_skip(c, c->regs.curshade.pattern == v)) pr_byte(c, GR_REG_SHADEPATTERN, v, &c->opt.shadepattern);
}
void gr_set_textsize(ginfodf* c, double v)
{
    if (!pr_skip(c, c->regs.curtext.size == v)) pr_double(c, GR_REG_TEXTSIZE, v, &c->opt.textsize);
}
void gr_set_textangle(ginfodf* c, int32_t v)
{
    if (!pr_skip(c, c->regs.curtext.angle == v)) pr_i16(c, GR_REG_TEXTANGLE, v, &c->opt.textangle);
}
void gr_set_texthalign(ginfodf* c, uint8_t v)
{
    if (!pr_skip(c, c->regs.curtext.halign == v)) pr_byte(c, GR_REG_TEXTHALIGN, v, &c->opt.align);
}
void gr_set_textvalign(ginfodf* c, uint8_t v)
{
    if (!pr_skip(c, c->regs.curtext.valign == v)) pr_byte(c, GR_REG_TEXTVALIGN, v, &c->opt.align);
}
void gr_set_xalpha(ginfodf* c, double v)
{
    if (!pr_skip(c, c->regs.xalpha == v)) pr_double(c, GR_REG_XALPHA, v, &c->opt.xalpha);
}
void gr_set_xbeta(ginfodf* c, double v)
{
    if (!pr_skip(c, c->regs.xbeta == v)) pr_double(c, GR_REG_XBETA, v, &c->opt.xbeta);
}
void gr_set_yalpha(ginfodf* c, double v)
{
    if (!pr_skip(c, c->regs.yalpha == v)) pr_double(c, GR_REG_YALPHA, v, &c->opt.yalpha);
}
void gr_set_ybeta(ginfodf* c, double v)
{
    if (!pr_skip(c, c->regs.ybeta == v)) pr_double(c, GR_REG_YBETA, v, &c->opt.ybeta);
}
// Has no test for an unchanged pattern, so each call writes a record.
void gr_set_linedash(ginfodf* c, const linestydf& d)
{
    linestydf v = d;
    // The cap is applied to a copy, leaving the caller's pattern alone. One more position than the
    // count is written: a count of 2 gives positions 0 to 2, and the highest count, 19, ends at
    // index 19.
    if (v.count > 19) v.count = 19;
    c->opt.dash = v;
    pr_reg(c, GR_REG_LINEDASH, [&] {
        gr_emit_i16(c, static_cast<int16_t>(v.count));
        for (int32_t i = 0; i <= v.count; ++i) gr_emit_i32(c, v.positions[i]);
    });
}
void gr_set_connect_type(ginfodf* c, uint8_t v)
{
    if (!pr_skip(c, c->regs.connect_type == v)) pr_byte(c, GR_REG_CONNECT_TYPE, v, &c->opt.connect_type);
}
void gr_set_connect_missing(ginfodf* c, uint8_t v)
{
    if (!pr_skip(c, c->regs.connect_missing == v)) pr_byte(c, GR_REG_CONNECT_MISSING, v, &c->opt.connect_missing);
}
void gr_set_linewidth(ginfodf* c, double v)
{
    if (!pr_skip(c, c->regs.curpen.width == v)) pr_double(c, GR_REG_LINEWIDTH, v, &c->opt.linewidth);
}
void gr_set_gbeta(ginfodf* c, double v)
{
    if (!pr_skip(c, c->regs.gbeta == v)) pr_double(c, GR_REG_GBETA, v, &c->opt.gbeta);
}
void gr_set_jitter(ginfodf* c, double v)
{
    if (!pr_skip(c, c->regs.jitter == v)) pr_double(c, GR_REG_JITTER, v, &c->opt.jitter);
}
void gr_set_jitterseed(ginfodf* c, double v)
{
    if (!pr_skip(c, c->regs.jitterseed == v)) pr_double(c, GR_REG_JITTERSEED, v, &c->opt.jitterseed);
}
// The two bounds travel in one record, so a change of either writes both.
void gr_set_xbounds(ginfodf* c, double lo, double hi)
{
    if (pr_skip(c, c->regs.xbounds[0] == lo && c->regs.xbounds[1] == hi)) return;
    c->opt.xlo = lo;
    c->opt.xhi = hi;
    pr_reg(c, GR_REG_XBOUNDS, [&] {
        gr_emit_double(c, lo);
        gr_emit_double(c, hi);
    });
}
void gr_set_ybounds(ginfodf* c, double lo, double hi)
{
    if (pr_skip(c, c->regs.ybounds[0] == lo && c->regs.ybounds[1] == hi)) return;
    c->opt.ylo = lo;
    c->opt.yhi = hi;
    pr_reg(c, GR_REG_YBOUNDS, [&] {
        gr_emit_double(c, lo);
        gr_emit_double(c, hi);
    });
}
void gr_set_xtransform(ginfodf* c, uint8_t v)
{
    if (!pr_skip(c, c->regs.xtransform == v)) pr_byte(c, GR_REG_XTRANSFORM, v, &c->opt.transform);
}
void gr_set_ytransform(ginfodf* c, uint8_t v)
{
    if (!pr_skip(c, c->regs.ytransform == v)) pr_byte(c, GR_REG_YTRANSFORM, v, &c->opt.transform);
}
void gr_set_textfont(ginfodf* c, const char* font)
{
    // The name is cut before it is compared. The register can only hold a cut name, so comparing
    // the full one would make a long name look new on every call. strncpy fills the rest of the
    // buffer with NULs, so the whole array can be copied below.
    char cut[GR_FONT_BYTES];
    strncpy(cut, font, GR_FONT_BYTES - 1);
    cut[GR_FONT_BYTES - 1] = 0;
    if (pr_skip(c, strcmp(c->regs.curtext.font, cut) == 0)) return;
    memcpy(c->opt.font, cut, sizeof cut);
    pr_reg(c, GR_REG_TEXTFONT, [&] { gr_emit_text(c, cut, static_cast<int32_t>(strlen(cut))); });
}
void gr_set_naturally_white(ginfodf* c, uint8_t v)
{
    if (!pr_skip(c, c->regs.naturally_white == v)) pr_byte(c, GR_REG_NATURALLY_WHITE, v, &c->opt.naturally_white);
}
void gr_set_usepens(ginfodf* c, uint8_t v)
{
    if (!pr_skip(c, c->regs.usepens == v)) pr_byte(c, GR_REG_USEPENS, v, &c->opt.usepens);
}
void gr_set_texttangent(ginfodf* c, int32_t v)
{
    // Narrowed to a byte before the comparison, so that the test, the operand and the record all
    // use the same number: -1 becomes 255 in all three. The record still gives it 16 bits.
    const auto b = static_cast<uint8_t>(v);
    if (pr_skip(c, c->regs.texttangent == b)) return;
    c->opt.texttangent = b;
    pr_reg(c, GR_REG_TEXTTANGENT, [&] { gr_emit_i16(c, b); });
}
void gr_set_arrowlength(ginfodf* c, double v)
{
    if (!pr_skip(c, c->regs.arrowlength == v)) pr_double(c, GR_REG_ARROWLENGTH, v, &c->opt.arrowlength);
}
void gr_set_arrowblength(ginfodf* c, double v)
{
    if (!pr_skip(c, c->regs.arrowblength == v)) pr_double(c, GR_REG_ARROWBLENGTH, v, &c->opt.arrowblength);
}
void gr_set_arrowwidth(ginfodf* c, double v)
{
    if (!pr_skip(c, c->regs.arrowwidth == v)) pr_double(c, GR_REG_ARROWWIDTH, v, &c->opt.arrowwidth);
}
void gr_set_arrowfill(ginfodf* c, int32_t v)
{
    // Narrowed first for the same reason as in gr_set_texttangent; gr_arrowhead takes any nonzero
    // value as filled.
    const auto b = static_cast<uint8_t>(v);
    if (pr_skip(c, c->regs.arrowfill == b)) return;
    c->opt.arrowfill = b;
    pr_reg(c, GR_REG_ARROWFILL, [&] { gr_emit_i16(c, b); });
}
void gr_set_arrowcurve(ginfodf* c, int32_t v)
{
    if (!pr_skip(c, c->regs.arrowcurve == v)) pr_i16(c, GR_REG_ARROWCURVE, v, &c->opt.arrowcurve);
}
void gr_set_arrowline(ginfodf* c, int32_t v)
{
    if (!pr_skip(c, c->regs.arrowline == v)) pr_i16(c, GR_REG_ARROWLINE, v, &c->opt.arrowline);
}
void gr_set_textorient(ginfodf* c, uint8_t v)
{
    if (!pr_skip(c, c->regs.textorient == v)) pr_byte(c, GR_REG_TEXTORIENT, v, &c->opt.textorient);
}
void gr_set_antialias(ginfodf* c, uint8_t v)
{
    if (!pr_skip(c, c->regs.antialias == v)) pr_byte(c, GR_REG_ANTIALIAS, v, &c->opt.antialias);
}

namespace {
// A selector is written only when its style has been marked dirty; otherwise the result is 0 and
// the stream is unchanged. The force register has no say here, and the mark is not cleared in this
// function.
int pr_select(ginfodf* c, int sub, uint8_t dirty)
{
    if (!dirty) return 0;
    c->opt.op = GR_OP_SETREG;
    c->opt.sub = sub;
    gr_emit_byte(c, GR_OP_SETREG);
    gr_emit_byte(c, static_cast<uint8_t>(sub));
    return gr_exec(c);
}
}  // namespace

// Call after the last change to the line colour or width and before the drawing that should use
// it, as gr_arrowhead does on both sides of its polygon.
int gr_penchange(ginfodf* c) { return pr_select(c, GR_REG_PENCHANGE, c->regs.curpen.dirty); }
int gr_shadechange(ginfodf* c) { return pr_select(c, GR_REG_SHADECHANGE, c->regs.curshade.dirty); }
int gr_textchange(ginfodf* c) { return pr_select(c, GR_REG_TEXTCHANGE, c->regs.curtext.dirty); }

// The register holds the opposite of the argument: on = 0 stores 1. Recording off also keeps
// pr_emit16 from writing straight into the buffer, while primitives still go on to gr_exec.
void gr_set_record(ginfodf* c, int on) { c->regs.record_off = on == 0; }
void gr_set_maybedraw(ginfodf* c, int v) { c->regs.maybedraw = static_cast<uint8_t>(v); }
// Nonzero makes the setters that use pr_skip record values that have not changed. Only the low
// byte is kept, so pass 0 or 1.
void gr_set_force(ginfodf* c, int v) { c->regs.force = static_cast<uint8_t>(v); }

// ---- Primitives -------------------------------------------------------------------------

int gr_line(ginfodf* c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return pr_four(c, GR_OP_LINE, x1, y1, x2, y2); }
int gr_lineto(ginfodf* c, int32_t x, int32_t y) { return pr_two(c, GR_OP_LINETO, x, y, true, false); }
int gr_moveto(ginfodf* c, int32_t x, int32_t y) { return pr_two(c, GR_OP_MOVETO, x, y, false, false); }
int gr_rlineto(ginfodf* c, int32_t dx, int32_t dy) { return pr_two(c, GR_OP_RLINETO, dx, dy, true, true); }
int gr_rmoveto(ginfodf* c, int32_t dx, int32_t dy) { return pr_two(c, GR_OP_RMOVETO, dx, dy, false, true); }
int gr_rectangle(ginfodf* c, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return pr_four(c, GR_OP_RECTANGLE, x1, y1, x2, y2);
}
int gr_oval(ginfodf* c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return pr_four(c, GR_OP_OVAL, x1, y1, x2, y2); }
int gr_point(ginfodf* c, int32_t x, int32_t y) { return pr_two(c, GR_OP_POINT, x, y, false, false); }
int gr_sizedpoint(ginfodf* c, int32_t x, int32_t y, int32_t size)
{
    goptdf& o = c->opt;
    o.op = GR_OP_SIZEDPOINT;
    o.x1 = x;
    o.y1 = y;
    // Shares its field with the symbol size operand, but the symbolsize register is not set here.
    o.size = size;
    gr_emit_byte(c, GR_OP_SIZEDPOINT);
    pr_coord(c, x);
    pr_coord(c, y);
    gr_emit_i16(c, static_cast<int16_t>(size));
    return gr_exec(c);
}
int gr_cpoint(ginfodf* c) { return pr_op(c, GR_OP_CPOINT); }
int gr_text(ginfodf* c, int32_t x, int32_t y, const char* text) { return pr_text_at(c, GR_OP_TEXT, x, y, text); }
int gr_exttext(ginfodf* c, int32_t x, int32_t y, const char* text) { return pr_text_at(c, GR_OP_EXTTEXT, x, y, text); }
int gr_ctext(ginfodf* c, const char* text) { return pr_text_here(c, GR_OP_CTEXT, text); }
int gr_extctext(ginfodf* c, const char* text) { return pr_text_here(c, GR_OP_EXTCTEXT, text); }
int gr_sleep(ginfodf* c, int32_t ms)
{
    c->opt.op = GR_OP_SLEEP;
    c->opt.ms = ms;
    gr_emit_byte(c, GR_OP_SLEEP);
    gr_emit_i32(c, ms);
    return gr_exec(c);
}
int gr_update(ginfodf* c) { return pr_op(c, GR_OP_UPDATE); }
// All eight coordinates are written in 32 bits, so the record is 33 bytes long, and a curve can
// reach beyond the 16-bit range of lines and moves.
int gr_curve(ginfodf* c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    goptdf& o = c->opt;
    o.op = GR_OP_CURVE;
    o.x1 = x1;
    o.y1 = y1;
    o.x2 = x2;
    o.y2 = y2;
    o.x3 = x3;
    o.y3 = y3;
    o.x4 = x4;
    o.y4 = y4;
    gr_emit_byte(c, GR_OP_CURVE);
    const int32_t p[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
    for (int32_t v : p) gr_emit_i32(c, v);
    return gr_exec(c);
}
int gr_curveto(ginfodf* c, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    const int32_t p[6] = {x2, y2, x3, y3, x4, y4};
    return pr_curve6(c, GR_OP_CURVETO, p);
}
int gr_rcurveto(ginfodf* c, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    const int32_t p[6] = {x2, y2, x3, y3, x4, y4};
    return pr_curve6(c, GR_OP_RCURVETO, p);
}
int gr_pieslice(ginfodf* c, int32_t x, int32_t y, int32_t radius, double angle1, double angle2)
{
    goptdf& o = c->opt;
    o.op = GR_OP_PIESLICE;
    o.x1 = x;
    o.y1 = y;
    // The radius uses the size field and is recorded in 16 bits; the angles are passed on as
    // given.
    o.size = radius;
    o.angle1 = angle1;
    o.angle2 = angle2;
    gr_emit_byte(c, GR_OP_PIESLICE);
    pr_coord(c, x);
    pr_coord(c, y);
    gr_emit_i16(c, static_cast<int16_t>(radius));
    gr_emit_double(c, angle1);
    gr_emit_double(c, angle2);
    return gr_exec(c);
}
int gr_pathbegin(ginfodf* c) { return pr_op(c, GR_OP_PATHBEGIN); }
int gr_pathstroke(ginfodf* c) { return pr_op(c, GR_OP_PATHSTROKE); }
// The series set and the variable numbers are 16-bit but the box is 32-bit, so the operands cannot
// go through pr_emit16.
int gr_pointcloud(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    goptdf& o = c->opt;
    o.op = GR_OP_POINTCLOUD;
    o.serset = serset;
    o.xvar = xvar;
    o.yvar = yvar;
    o.box = {x0, y0, x1, y1};
    gr_emit_byte(c, GR_OP_POINTCLOUD);
    gr_emit_i16(c, static_cast<int16_t>(serset));
    gr_emit_i16(c, static_cast<int16_t>(xvar));
    gr_emit_i16(c, static_cast<int16_t>(yvar));
    const int32_t b[4] = {x0, y0, x1, y1};
    for (int32_t v : b) gr_emit_i32(c, v);
    return gr_exec(c);
}
// Polygons do not nest. While one is open another begin returns 0 and writes nothing, and since no
// depth is counted, the first gr_polyend closes it. This keeps begin and end records in pairs.
int gr_polybegin(ginfodf* c)
{
    if (c->opt.poly_open) return 0;
    c->opt.poly_open = 1;
    return pr_op(c, GR_OP_POLYBEGIN);
}
int gr_polyend(ginfodf* c)
{
    if (!c->opt.poly_open) return 0;
    c->opt.poly_open = 0;
    return pr_op(c, GR_OP_POLYEND);
}
// Objects do not nest either: a begin inside an open object is dropped together with its kind and
// arguments.
int gr_objectbgn(ginfodf* c, int32_t kind, int32_t arg1, int32_t arg2)
{
    goptdf& o = c->opt;
    if (o.object_open) return 0;
    o.object_open = 1;
    o.op = GR_OP_OBJECTBGN;
    o.objkind = kind;
    o.objarg1 = arg1;
    o.objarg2 = arg2;
    gr_emit_byte(c, GR_OP_OBJECTBGN);
    gr_emit_i16(c, static_cast<int16_t>(kind));
    gr_emit_i16(c, static_cast<int16_t>(arg1));
    gr_emit_i16(c, static_cast<int16_t>(arg2));
    return gr_exec(c);
}
// The kind is cleared before the end record is executed, so by then c->opt no longer names the
// object; the two arguments keep their values.
int gr_objectend(ginfodf* c)
{
    if (!c->opt.object_open) return 0;
    c->opt.object_open = 0;
    c->opt.objkind = 0;
    return pr_op(c, GR_OP_OBJECTEND);
}

// The order of the stream is fixed here: header, the two registers, then the begin record. A
// nonzero result is either the error from opening the temporary file, in which case nothing has
// been written, or what gr_exec returned. A negative window number uses 0 for the file.
int gr_begin_graph(ginfodf* c, int32_t xmetric, int32_t ymetric, int32_t r, int32_t g, int32_t b, double xsize,
                   double ysize, uint8_t usepens, int gtype)
{
    c->stream.from_file = 0;
    // Nothing is begun, not even the saving copy, for a graph that has no
    // file to record into.
    if (int32_t rc = gr_rec_open_temp(&c->stream, c->winno < 0 ? 0 : c->winno)) return rc;
    // The saving copy has to be started before the first byte is emitted, or it would lack the
    // header. A negative descriptor means no copy is wanted.
    if (gr_saving_fd >= 0) gr_mirror_new(gr_saving_fd);
    gr_rec_begin_write(&c->stream);
    // The longer side keeps its metric and the other is scaled to the shape of the graph, dropping
    // any fraction. For 6 by 4 with both metrics 300, y becomes 300 * 4 / 6 = 200 and x stays 300;
    // for 4 by 6 it is x that becomes 200. Both sizes must be above zero.
    if (xsize > ysize) ymetric = static_cast<int32_t>(ymetric * ysize / xsize);
    else xmetric = static_cast<int32_t>(xmetric * xsize / ysize);
    // Type 0 is written as an old-style plot, all other types as live graphs.
    const uint8_t version = gtype != 0 ? GR_VERSION_LIVE : GR_VERSION_OLD;
    c->opt.magic = GR_MAGIC;
    c->opt.version = version;
    c->opt.byteorder = GR_BYTEORDER_NATIVE;
    // The header is four bytes and, unlike the other records here, is emitted without a call of
    // gr_exec.
    gr_emit_byte(c, GR_OP_HEADER);
    gr_emit_byte(c, GR_MAGIC);
    gr_emit_byte(c, version);
    gr_emit_byte(c, GR_BYTEORDER_NATIVE);
    // Both registers come before the begin record so that they already hold when it is executed.
    // Only type 2 asks the scheme; the other types set 0.
    gr_set_naturally_white(c, gtype == 2 ? pr_scheme_white() : 0);
    gr_set_usepens(c, usepens);
    goptdf& o = c->opt;
    // Has to follow the two setters, which put GR_OP_SETREG in the same field.
    o.op = GR_OP_BEGIN;
    o.xmetric = xmetric;
    o.ymetric = ymetric;
    o.xsize = xsize;
    o.ysize = ysize;
    o.r = r;
    o.g = g;
    o.b = b;
    gr_emit_byte(c, GR_OP_BEGIN);
    gr_emit_i16(c, static_cast<int16_t>(xmetric));
    gr_emit_i16(c, static_cast<int16_t>(ymetric));
    gr_emit_double(c, xsize);
    gr_emit_double(c, ysize);
    gr_emit_byte(c, static_cast<uint8_t>(r));
    gr_emit_byte(c, static_cast<uint8_t>(g));
    gr_emit_byte(c, static_cast<uint8_t>(b));
    // A polygon or object left open by an earlier graph in this context would otherwise make the
    // first begin of the new one do nothing.
    o.poly_open = o.object_open = 0;
    o.objkind = 0;
    return gr_exec(c);
}

// ---- Arrows -------------------------------------------------------------------------------

void gr_arrow_geometry(const ginfodf* c, double tx, double ty, double px, double py, double* c1x, double* c1y,
                       double* nx, double* ny, double* c2x, double* c2y)
{
    // t is the tip and p a point the line comes from. The lengths are in the units of the
    // coordinates passed in: L from the tip to the base, W across the base, B from the tip to the
    // notch n.
    const double L = c->regs.arrowlength, W = c->regs.arrowwidth, B = c->regs.arrowblength;
    const double dx = px - tx, dy = py - ty, m = std::hypot(dx, dy), h = W / 2;
    // q is the middle of the base, L back from the tip, and the corners lie h to either side at
    // right angles. With the tip at (0,0), p at (10,0), L 4, W 2 and B 3: q is (4,0), f is 1/4,
    // the corners are (4,1) and (4,-1), and n is (3,0). When t and p coincide there is no
    // direction, so the head is laid along the y axis.
    if (m != 0) {
        const double qx = tx + dx * L / m, qy = ty + dy * L / m;
        const double r = std::hypot(qx - tx, qy - ty);
        // With L 0 the base falls on the tip; f is then 0 and so are the offsets of the corners.
        const double f = r != 0 ? h / r : 0;
        *c1x = qx + (ty - qy) * f;
        *c1y = qy + (qx - tx) * f;
        *nx = tx + dx * B / m;
        *ny = ty + dy * B / m;
        *c2x = qx + (qy - ty) * f;
        *c2y = qy + (tx - qx) * f;
    } else {
        *nx = tx;
        *ny = ty - B;
        *c1x = tx - h / 2;
        *c1y = ty - L;
        *c2x = tx + h / 2;
        *c2y = ty - L;
    }
}

void gr_arrowhead(ginfodf* c, int32_t tx, int32_t ty, int32_t c1x, int32_t c1y, int32_t nx, int32_t ny, int32_t c2x,
                  int32_t c2y)
{
    if (c->regs.arrowfill) {
        // Kept before the change, because setting the width executes a record that alters the pen.
        const double w = c->regs.curpen.width;
        // The outline of the filled polygon is drawn with a hair-thin pen, so it does not make the
        // head larger than its computed corners. The selector must follow before the polygon
        // begins.
        gr_set_linewidth(c, 1e-6);
        gr_penchange(c);
        gr_polybegin(c);
        gr_moveto(c, tx, ty);
        gr_lineto(c, c1x, c1y);
        gr_lineto(c, nx, ny);
        gr_lineto(c, c2x, c2y);
        gr_polyend(c);
        // Restored only after the polygon has ended, and selected at once so that later lines get
        // the old width back.
        gr_set_linewidth(c, w);
        gr_penchange(c);
    } else {
        gr_moveto(c, tx, ty);
        gr_lineto(c, c1x, c1y);
        gr_lineto(c, nx, ny);
        gr_lineto(c, c2x, c2y);
        // An unfilled head is plain lines, so the way back to the tip has to be drawn; the filled
        // one leaves its closing to the polygon end.
        gr_lineto(c, tx, ty);
    }
}

void gr_arrow_at(ginfodf* c, double tx, double ty, double px, double py)
{
    // A head of length 0 would divide by zero: none is drawn.
    if (c->regs.arrowlength == 0) return;
    double c1x, c1y, nx, ny, c2x, c2y;
    gr_arrow_geometry(c, tx, ty, px, py, &c1x, &c1y, &nx, &ny, &c2x, &c2y);
    // The head is worked out in graph units and only then mapped, each corner on its own. The cast
    // drops the fraction toward zero, so 12.9 becomes 12.
    auto X = [&](double v) { return static_cast<int32_t>(gr_map_x(c, v)); };
    auto Y = [&](double v) { return static_cast<int32_t>(gr_map_y(c, v)); };
    gr_arrowhead(c, X(tx), Y(ty), X(c1x), Y(c1y), X(nx), Y(ny), X(c2x), Y(c2y));
}

void gr_linewitharrow(ginfodf* c, double x1, double y1, double x2, double y2)
{
    // The ends are mapped just as gr_arrow_at maps its tip, so line and head meet at the same
    // integer point.
    const auto ax = static_cast<int32_t>(gr_map_x(c, x1)), ay = static_cast<int32_t>(gr_map_y(c, y1));
    const auto ex = static_cast<int32_t>(gr_map_x(c, x2)), ey = static_cast<int32_t>(gr_map_y(c, y2));
    gr_moveto(c, ax, ay);
    gr_lineto(c, ex, ey);
    // 1 puts a head at the start, 2 at the end, 3 at both; any other value leaves the plain line.
    const int32_t mode = c->regs.arrowline;
    if (mode == 1 || mode == 3) {
        gr_arrow_at(c, x1, y1, x2, y2);
        // Drawing the head moved the current point, so it is put back at the end of the line for
        // whatever continues from there. Mode 3 needs no move yet, as the second head follows.
        if (mode == 1) gr_moveto(c, ex, ey);
    }
    if (mode == 2 || mode == 3) {
        // The arguments are swapped against the first head: the tip is now the end, and the start
        // gives the direction.
        gr_arrow_at(c, x2, y2, x1, y1);
        if (mode == 2) gr_moveto(c, ex, ey);
    }
}
