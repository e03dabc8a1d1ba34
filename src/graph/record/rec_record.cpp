/*
 * Decodes graph records back into register changes and device calls, and buffers the optional copy
 * of the recorded bytes that goes to a file. rc_play reads one record's operands from the stream
 * into the context's operand block and hands it to gr_exec, which comes back to gr_exec_regs for
 * register and begin records before the device sees them. Live drawing ends in the same gr_exec,
 * so both ways change the registers through one path. The copy is a single global object: it is
 * flushed when its buffer fills and on release, and a failure outlives it in gr_saving_failed.
 */
#include "graph/record/rec_record.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/events.h"
#include "core/io_full.h"
#include "core/output.h"
#include "core/strutil.h"

int gr_saving_fd = -1;
// Written by gr_mirror_free, and only for a copy that failed; a later copy that succeeds leaves
// the old value standing.
int gr_saving_failed = 0;
gph_mirror* gr_mirror_active = nullptr;

namespace {

// Moves the operand of the current record into its register. A change to the pen, shade or text
// style also sets that style's dirty flag, and the matching change record (GR_REG_PENCHANGE and
// its two fellows) clears it, which is how the selectors know whether there is anything to select.
// A sub code that is not listed changes nothing.
void rc_apply_reg(ginfodf* c)
{
    regdf& r = c->regs;
    const goptdf& o = c->opt;
    switch (o.sub) {
    case GR_REG_SYMBOL: r.symbol = o.symbol; break;
    case GR_REG_SYMBOLSIZE: r.symbolsize = o.size; break;
    case GR_REG_PEN: r.pen = o.pen; r.curpen.dirty = 1; break;
    case GR_REG_LINERGB: r.curpen.r = o.r; r.curpen.g = o.g; r.curpen.b = o.b; r.curpen.dirty = 1; break;
    case GR_REG_PENCHANGE: r.curpen.dirty = 0; break;
    case GR_REG_SHADERGB: r.curshade.r = o.r; r.curshade.g = o.g; r.curshade.b = o.b; r.curshade.dirty = 1; break;
    case GR_REG_SHADELEVEL: r.curshade.level = o.shadelevel; r.curshade.dirty = 1; break;
    case GR_REG_SHADEPATTERN: r.curshade.pattern = o.shadepattern; r.curshade.dirty = 1; break;
    case GR_REG_SHADECHANGE: r.curshade.dirty = 0; break;
    case GR_REG_TEXTRGB: r.curtext.r = o.r; r.curtext.g = o.g; r.curtext.b = o.b; r.curtext.dirty = 1; break;
    case GR_REG_TEXTSIZE: r.curtext.size = o.textsize; r.curtext.dirty = 1; break;
    case GR_REG_TEXTANGLE: r.curtext.angle = o.textangle; r.curtext.dirty = 1; break;
    case GR_REG_TEXTHALIGN: r.curtext.halign = o.align; r.curtext.dirty = 1; break;
    case GR_REG_TEXTVALIGN: r.curtext.valign = o.align; r.curtext.dirty = 1; break;
    case GR_REG_TEXTCHANGE: r.curtext.dirty = 0; break;
    case GR_REG_XALPHA: r.xalpha = o.xalpha; break;
    case GR_REG_XBETA: r.xbeta = o.xbeta; break;
    case GR_REG_YALPHA: r.yalpha = o.yalpha; break;
    case GR_REG_YBETA: r.ybeta = o.ybeta; break;
    case GR_REG_LINEDASH: r.curpen.dash = o.dash; r.curpen.dirty = 1; break;
    case GR_REG_CONNECT_TYPE: r.connect_type = o.connect_type; break;
    case GR_REG_CONNECT_MISSING: r.connect_missing = o.connect_missing; break;
    case GR_REG_LINEWIDTH: r.curpen.width = o.linewidth; r.curpen.dirty = 1; break;
    case GR_REG_GBETA: r.gbeta = o.gbeta; break;
    case GR_REG_JITTER: r.jitter = o.jitter; break;
    case GR_REG_JITTERSEED: r.jitterseed = o.jitterseed; break;
    case GR_REG_XBOUNDS: r.xbounds[0] = o.xlo; r.xbounds[1] = o.xhi; break;
    case GR_REG_YBOUNDS: r.ybounds[0] = o.ylo; r.ybounds[1] = o.yhi; break;
    case GR_REG_XTRANSFORM: r.xtransform = o.transform; break;
    case GR_REG_YTRANSFORM: r.ytransform = o.transform; break;
    case GR_REG_TEXTFONT: memcpy(r.curtext.font, o.font, sizeof r.curtext.font); r.curtext.dirty = 1; break;
    case GR_REG_NATURALLY_WHITE: r.naturally_white = o.naturally_white; break;
    case GR_REG_USEPENS: r.usepens = o.usepens; break;
    case GR_REG_TEXTTANGENT: r.texttangent = o.texttangent; break;
    case GR_REG_ARROWLENGTH: r.arrowlength = o.arrowlength; break;
    case GR_REG_ARROWBLENGTH: r.arrowblength = o.arrowblength; break;
    case GR_REG_ARROWWIDTH: r.arrowwidth = o.arrowwidth; break;
    case GR_REG_ARROWFILL: r.arrowfill = o.arrowfill; break;
    case GR_REG_ARROWCURVE: r.arrowcurve = o.arrowcurve; break;
    case GR_REG_ARROWLINE: r.arrowline = o.arrowline; break;
    case GR_REG_TEXTORIENT: r.textorient = o.textorient; break;
    case GR_REG_ANTIALIAS: r.antialias = o.antialias; break;
    default: break;
    }
}

// A text operand into a field of cap bytes: false when it does not fit.
bool rc_text(giodf* s, char* field, int32_t cap, int32_t* len)
{
    // The count includes the closing NUL: "hello" is stored with n = 6 and gives len 5, and n = 0
    // gives len 0. It is checked against cap before any byte is copied, so a refused text leaves
    // field and len as they were.
    const int32_t n = gr_rec_get_i16(s);
    if (s->error) return false;
    if (n < 0 || n > cap) return false;
    gr_rec_get_text(s, field, n);
    if (len) *len = n > 0 ? n - 1 : 0;
    return true;
}

// The operands of a register record; false when one overruns its field.
bool rc_read_reg(giodf* s, goptdf& o)
{
    // A stream error is not reported by the result: it stays true and rc_play finds s->error
    // afterwards, so false means a count outside its field's range. An unlisted sub code takes no
    // operands and still gives true.
    const int32_t sub = gr_rec_get_byte(s);
    o.sub = sub;
    auto rgb = [&] {
        o.r = gr_rec_get_byte(s);
        o.g = gr_rec_get_byte(s);
        o.b = gr_rec_get_byte(s);
    };
    switch (sub) {
    case GR_REG_SYMBOL: o.symbol = static_cast<uint8_t>(gr_rec_get_byte(s)); break;
    case GR_REG_SYMBOLSIZE: o.size = gr_rec_get_i16(s); break;
    case GR_REG_PEN: o.pen = gr_rec_get_byte(s); break;
    case GR_REG_LINERGB: case GR_REG_SHADERGB: case GR_REG_TEXTRGB: rgb(); break;
    case GR_REG_SHADELEVEL: o.shadelevel = gr_rec_get_double(s); break;
    case GR_REG_SHADEPATTERN: o.shadepattern = static_cast<uint8_t>(gr_rec_get_byte(s)); break;
    case GR_REG_TEXTSIZE: o.textsize = gr_rec_get_double(s); break;
    case GR_REG_TEXTANGLE: o.textangle = gr_rec_get_i16(s); break;
    case GR_REG_TEXTHALIGN: case GR_REG_TEXTVALIGN: o.align = static_cast<uint8_t>(gr_rec_get_byte(s)); break;
    case GR_REG_XALPHA: o.xalpha = gr_rec_get_double(s); break;
    case GR_REG_XBETA: o.xbeta = gr_rec_get_double(s); break;
    case GR_REG_YALPHA: o.yalpha = gr_rec_get_double(s); break;
    case GR_REG_YBETA: o.ybeta = gr_rec_get_double(s); break;
    case GR_REG_LINEDASH: {
        const int32_t n = gr_rec_get_i16(s);
        // After a failed read n is no count, so it must not steer the loop below.
        if (s->error) return true;
        if (n > 19) return false;
        o.dash = linestydf{};
        o.dash.count = n;
        // The bound is inclusive, as the writer puts entries 0 to n: n = 2 takes three values, n =
        // 0 takes one and n = -1 none. Reading fewer would leave the stream in the middle of the
        // record, and the next opcode would be taken from an operand.
        for (int32_t i = 0; i <= n; ++i) o.dash.positions[i] = gr_rec_get_i32(s);
        break;
    }
    case GR_REG_CONNECT_TYPE: o.connect_type = static_cast<uint8_t>(gr_rec_get_byte(s)); break;
    case GR_REG_CONNECT_MISSING: o.connect_missing = static_cast<uint8_t>(gr_rec_get_byte(s)); break;
    case GR_REG_LINEWIDTH: o.linewidth = gr_rec_get_double(s); break;
    case GR_REG_GBETA: o.gbeta = gr_rec_get_double(s); break;
    case GR_REG_JITTER: o.jitter = gr_rec_get_double(s); break;
    case GR_REG_JITTERSEED: o.jitterseed = gr_rec_get_double(s); break;
    case GR_REG_XBOUNDS:
        o.xlo = gr_rec_get_double(s);
        o.xhi = gr_rec_get_double(s);
        break;
    case GR_REG_YBOUNDS:
        o.ylo = gr_rec_get_double(s);
        o.yhi = gr_rec_get_double(s);
        break;
    case GR_REG_XTRANSFORM:
    case GR_REG_YTRANSFORM: o.transform = static_cast<uint8_t>(gr_rec_get_byte(s)); break;
    // A count that does not fit gives false; a stream error gives true, like the other operands,
    // and is left to the caller.
    case GR_REG_TEXTFONT: return rc_text(s, o.font, GR_FONT_BYTES, nullptr) || s->error;
    case GR_REG_NATURALLY_WHITE: o.naturally_white = static_cast<uint8_t>(gr_rec_get_byte(s)); break;
    case GR_REG_USEPENS: o.usepens = static_cast<uint8_t>(gr_rec_get_byte(s)); break;
    case GR_REG_TEXTTANGENT: o.texttangent = static_cast<uint8_t>(gr_rec_get_i16(s)); break;
    case GR_REG_ARROWLENGTH: o.arrowlength = gr_rec_get_double(s); break;
    case GR_REG_ARROWBLENGTH: o.arrowblength = gr_rec_get_double(s); break;
    case GR_REG_ARROWWIDTH: o.arrowwidth = gr_rec_get_double(s); break;
    case GR_REG_ARROWFILL: o.arrowfill = static_cast<uint8_t>(gr_rec_get_i16(s)); break;
    case GR_REG_ARROWCURVE: o.arrowcurve = gr_rec_get_i16(s); break;
    case GR_REG_ARROWLINE: o.arrowline = gr_rec_get_i16(s); break;
    case GR_REG_TEXTORIENT: o.textorient = static_cast<uint8_t>(gr_rec_get_byte(s)); break;
    case GR_REG_ANTIALIAS: o.antialias = static_cast<uint8_t>(gr_rec_get_byte(s)); break;
    default: break;
    }
    return true;
}

// n 16-bit coordinates taken at once (one bounds check for the record).
template <int N>
bool rc_coords(giodf* s, double* const (&out)[N])
{
    // The 2 * N bytes come as one block or not at all, so a truncated record sets none of the
    // coordinates.
    const uint8_t* p = gr_rec_take(s, 2 * N);
    if (!p) return false;
    for (int i = 0; i < N; ++i) {
        int16_t v;
        memcpy(&v, p + 2 * i, 2);
        // The block holds raw stream bytes, so a foreign byte order is swapped here, and before
        // the range test, which needs the real value. Values below -16000 then stand for large
        // positive coordinates: -16001 becomes 49535 while -16000 stays, which gives a range of
        // -16000 to 49535 in 16 bits.
        if (s->byteorder != GR_BYTEORDER_NATIVE)
            v = static_cast<int16_t>((static_cast<uint16_t>(v) >> 8) | (static_cast<uint16_t>(v) << 8));
        *out[i] = v < -16000 ? v + 65536 : v;
    }
    return true;
}

void rc_serset3(giodf* s, goptdf& o)
{
    o.serset = gr_rec_get_i16(s);
    o.xvar = gr_rec_get_i16(s);
    o.yvar = gr_rec_get_i16(s);
}

}  // namespace

void gr_emit_text(ginfodf* c, const char* text, int32_t n)
{
    // The count covers the NUL, so "hi" (n = 2) goes out as the i16 3, two characters and a zero,
    // which is what rc_text expects. The characters go one at a time, so a long text can pass
    // through the 512-byte buffer of the saving copy.
    gr_emit_i16(c, static_cast<int16_t>(n + 1));
    for (int32_t i = 0; i < n; ++i) gr_emit_byte(c, static_cast<uint8_t>(text[i]));
    gr_emit_byte(c, 0);
}

void gr_regs_reset(regdf* r)
{
    // What is not copied into d below falls back to the defaults of regdf. That includes the
    // contour tables, the recording switch and maybedraw, so these have to be set after the begin
    // record, not before it.
    regdf d;
    // Kept across a reset: the axis transforms, force, usepens,
    // naturally_white and the text font.
    d.xtransform = r->xtransform;
    d.ytransform = r->ytransform;
    d.force = r->force;
    d.usepens = r->usepens;
    d.naturally_white = r->naturally_white;
    memcpy(d.curtext.font, r->curtext.font, sizeof d.curtext.font);
    // A negative width marks an entry without a width of its own; gr_ss_linecontour then draws
    // with the pen width in force.
    for (auto& p : d.clinepen) p.width = -1;
    // Metric, size and background are carried over too, so a bare reset keeps the page; for a
    // begin record gr_exec_regs replaces them right after.
    d.xmetric = r->xmetric;
    d.ymetric = r->ymetric;
    d.xsize = r->xsize;
    d.ysize = r->ysize;
    d.background = r->background;
    *r = d;
}

void gr_exec_regs(ginfodf* c)
{
    goptdf& o = c->opt;
    if (o.op == GR_OP_SETREG) rc_apply_reg(c);
    if (o.op == GR_OP_BEGIN) {
        // The reset must come first, since it carries the old page values over and would otherwise
        // undo the new ones.
        gr_regs_reset(&c->regs);
        c->regs.xmetric = static_cast<int32_t>(o.xmetric);
        c->regs.ymetric = static_cast<int32_t>(o.ymetric);
        c->regs.xsize = o.xsize;
        c->regs.ysize = o.ysize;
        c->regs.background = {o.r, o.g, o.b};
    }
}

int gr_end_graph(ginfodf* c)
{
    c->opt.op = GR_OP_END;
    // The end byte is emitted while the saving copy is still active, so the saved file ends with
    // it too. Releasing the copy flushes the rest; its result is not returned here but stays in
    // gr_saving_failed.
    gr_emit_byte(c, GR_OP_END);
    if (gr_mirror_active) {
        gr_mirror_free(gr_mirror_active);
        gr_mirror_active = nullptr;
    }
    return gr_exec(c);
}

namespace {

inline int32_t rc_play(ginfodf* c, giodf* s, int32_t op, gr_device dev)
{
    goptdf& o = c->opt;
    // gr_exec and gr_exec_regs choose by opt.op, so it is set before anything is executed. The
    // operands share one block, and those a record does not carry keep the values of earlier
    // records.
    o.op = op;
    switch (op) {
    // These carry no operands. An opcode of -1 lands here as well, so that a stream error ends as
    // 691 at the check below the switch.
    case -1: case GR_OP_END: case GR_OP_UPDATE: case GR_OP_CPOINT: case GR_OP_POLYBEGIN:
    case GR_OP_POLYEND: case GR_OP_OBJECTEND: case GR_OP_PATHBEGIN: case GR_OP_PATHSTROKE:
        break;
    case GR_OP_BEGIN:
        o.xmetric = gr_rec_get_i16(s);
        o.ymetric = gr_rec_get_i16(s);
        o.xsize = gr_rec_get_double(s);
        o.ysize = gr_rec_get_double(s);
        o.r = gr_rec_get_byte(s);
        o.g = gr_rec_get_byte(s);
        o.b = gr_rec_get_byte(s);
        break;
    case GR_OP_LINE: case GR_OP_RECTANGLE: case GR_OP_OVAL:
        if (!rc_coords<4>(s, {&o.x1, &o.y1, &o.x2, &o.y2})) return 691;
        break;
    case GR_OP_LINETO:
        if (!rc_coords<2>(s, {&o.x2, &o.y2})) return 691;
        break;
    case GR_OP_MOVETO: case GR_OP_POINT:
        if (!rc_coords<2>(s, {&o.x1, &o.y1})) return 691;
        break;
    case GR_OP_SLEEP: o.ms = gr_rec_get_i32(s); break;
    case GR_OP_CTEXT: case GR_OP_EXTCTEXT:
        // An overlong text gives 691 here and a stream error gives 691 below the switch, so the
        // device gets neither.
        if (!rc_text(s, o.text, GR_TEXT_BYTES, &o.textlen) && !s->error) return 691;
        break;
    // Offsets are plain signed values and must not take the wrap of rc_coords: -20000 stays a move
    // back, where rc_coords would turn the same bytes into 45536.
    case GR_OP_RLINETO:
        o.x2 = gr_rec_get_i16(s);
        o.y2 = gr_rec_get_i16(s);
        break;
    case GR_OP_RMOVETO:
        o.x1 = gr_rec_get_i16(s);
        o.y1 = gr_rec_get_i16(s);
        break;
    case GR_OP_SIZEDPOINT:
        o.x1 = gr_rec_get_coord(s);
        o.y1 = gr_rec_get_coord(s);
        o.size = gr_rec_get_i16(s);
        break;
    // Curve coordinates take 32 bits each. The full form only adds the start point in front, then
    // reads the other three points as GR_OP_CURVETO does.
    case GR_OP_CURVE:
        o.x1 = gr_rec_get_i32(s);
        o.y1 = gr_rec_get_i32(s);
        [[fallthrough]];
    case GR_OP_CURVETO: case GR_OP_RCURVETO:
        o.x2 = gr_rec_get_i32(s);
        o.y2 = gr_rec_get_i32(s);
        o.x3 = gr_rec_get_i32(s);
        o.y3 = gr_rec_get_i32(s);
        o.x4 = gr_rec_get_i32(s);
        o.y4 = gr_rec_get_i32(s);
        break;
    case GR_OP_OBJECTBGN:
        o.objkind = gr_rec_get_i16(s);
        o.objarg1 = gr_rec_get_i16(s);
        o.objarg2 = gr_rec_get_i16(s);
        break;
    case GR_OP_HEADER: {
        const int32_t magic = gr_rec_get_byte(s);
        o.magic = static_cast<uint8_t>(magic);
        // Without this test a stream that ends here would be called a foreign format (6000) and
        // not a read error (691).
        if (s->error) break;
        if (magic != GR_MAGIC) return 6000;
        const int32_t v = gr_rec_get_byte(s);
        if (s->error) break;
        o.version = static_cast<uint8_t>(v);
        // Accepted are the live range, 0 and GR_VERSION_OLD. Of the rest, a version below the live
        // range gives 6001, one up to GR_VERSION_RELEASE_LAST 6002 and a higher one 6003, and
        // gr_rec_error has a message for each.
        const bool live = v >= GR_VERSION_LIVE_FIRST && v <= GR_VERSION_LIVE;
        if (!(live || v == 0 || v == GR_VERSION_OLD))
            return v < GR_VERSION_LIVE_FIRST ? 6001 : v <= GR_VERSION_RELEASE_LAST ? 6002 : 6003;
        const int32_t bo = gr_rec_get_byte(s);
        o.byteorder = static_cast<uint8_t>(bo);
        // Takes effect for the operands that follow, so the header has to be read before any
        // record with a multi-byte operand.
        s->byteorder = static_cast<uint8_t>(bo);
        break;
    }
    case GR_OP_POINTCLOUD:
        rc_serset3(s, o);
        o.box.x0 = gr_rec_get_i32(s);
        o.box.y0 = gr_rec_get_i32(s);
        o.box.x1 = gr_rec_get_i32(s);
        o.box.y1 = gr_rec_get_i32(s);
        break;
    case GR_OP_SCATTER: case GR_OP_SCATTERLINE: rc_serset3(s, o); break;
    case GR_OP_SETREG:
        if (!rc_read_reg(s, o)) return 691;
        break;
    case GR_OP_TEXT: case GR_OP_EXTTEXT:
        o.x1 = gr_rec_get_coord(s);
        o.y1 = gr_rec_get_coord(s);
        if (!rc_text(s, o.text, GR_TEXT_BYTES, &o.textlen) && !s->error) return 691;
        break;
    case GR_OP_PIESLICE:
        o.x1 = gr_rec_get_coord(s);
        o.y1 = gr_rec_get_coord(s);
        o.size = gr_rec_get_i16(s);
        o.angle1 = gr_rec_get_double(s);
        o.angle2 = gr_rec_get_double(s);
        break;
    case GR_OP_SCATTERVALUE: case GR_OP_EXTSCATTERVALUE:
        rc_serset3(s, o);
        o.labvar = gr_rec_get_i16(s);
        if (!rc_text(s, o.format, GR_FORMAT_BYTES, nullptr) && !s->error) return 691;
        break;
    case GR_OP_SCATTERLABEL: case GR_OP_EXTSCATTERLABEL:
        rc_serset3(s, o);
        o.labvar = gr_rec_get_i16(s);
        o.labels = gr_rec_get_i64(s);
        break;
    case GR_OP_SCATTERWEIGHT:
        rc_serset3(s, o);
        o.wvar = gr_rec_get_i16(s);
        o.weightscale = gr_rec_get_double(s);
        break;
    default: return 6000;
    }
    // One check after the switch serves the reads above that do not test for themselves: a record
    // cut short may have changed the operand block, but it is not executed.
    if (s->error) return 691;
    return gr_exec(c, dev);
}

}  // namespace

int32_t gr_rec_play_op(ginfodf* c, giodf* s, int32_t op, gr_device dev) { return rc_play(c, s, op, dev); }

int32_t gr_rec_replay(ginfodf* c, giodf* s, gr_device dev)
{
    // When the rewind fails the device gets neither GR_DEV_BEGIN nor GR_DEV_END; after a good
    // rewind it gets both, however the loop ends.
    if (gr_rec_rewind(s)) return 691;
    if (dev.fn) dev.fn(dev.data, GR_DEV_BEGIN);
    int32_t rc;
    // A stream read from a file without end (a file of zeros is one page
    // after another) stops on a Break, as the end of the stream (1); the
    // caller sees break_flag. A window's own records are replayed whole,
    // without pumping, as painting needs.
    do {
        rc = rc_play(c, s, gr_rec_get_byte(s), dev);
        if (s->from_file) {
            util_poll_tick();
            if (rc == 0 && break_flag) rc = 1;
        }
    } while (rc == 0);
    if (dev.fn) dev.fn(dev.data, GR_DEV_END);
    return rc;
}

int32_t gr_rec_error(int32_t code, const char* name)
{
    // 1 is the normal end of a replay, so it must return before the error output level is set.
    if (code == 1) return 0;
    out_level_scope lv(OUT_ERROR);
    // A null or empty name gives way to the default of the message at hand.
    auto nm = [&](const char* dflt) { return (name && *name) ? name : dflt; };
    char buf[PATH_MAX_ORVEL + 300];
    switch (code) {
    case 6000:
        out_text(nm("graph"));
        out_text(" not Orvel gph as-is format\n");
        return 610;
    case 6001:
        snprintf(buf, sizeof buf,
                 "{p}%s old gph format; type {cmd:graph using {it:oldfile}, saving({it:newfile})} "
                 "to convert to modern format{p_end}\n",
                 nm("file"));
        break;
    case 6002:
        snprintf(buf, sizeof buf,
                 "{p}%s is from an updated version of Orvel 14; type {orvel update all} to obtain the latest "
                 "updates{p_end}\n",
                 nm("gph file"));
        break;
    case 6003: snprintf(buf, sizeof buf, "{p}%s is from a newer release of Orvel{p_end}\n", nm("gph file")); break;
    case 6004:
        snprintf(buf, sizeof buf, "{p}%s is an as-is file; use -graph use- to open it{p_end}\n", nm("gph file"));
        break;
    case 6005:
        snprintf(buf, sizeof buf, "{p}%s is not an as-is file; use -graph7 using- to open it{p_end}\n",
                 nm("gph file"));
        break;
    default: out_text("error reading gph file\n"); return 692;
    }
    out_ovtx(buf);
    return 610;
}

// ---- Saving copy ----------------------------------------------------------------

gph_mirror* gr_mirror_new(int fd)
{
    // Only one copy exists at a time. The earlier one is flushed before it goes, and its failure
    // is kept in gr_saving_failed.
    if (gr_mirror_active) gr_mirror_free(gr_mirror_active);
    // When memory runs out the pointer stays null: the caller gets null, and the emitters then
    // write to the stream alone.
    gr_mirror_active = new (std::nothrow) gph_mirror;
    if (gr_mirror_active) gr_mirror_active->fd = fd;
    return gr_mirror_active;
}

gph_mirror* gr_mirror_current() { return gr_mirror_active; }

void gr_mirror_put(gph_mirror* m, const void* p, int32_t n)
{
    if (!m) return;
    // The buffer is emptied before it would become full: with 500 bytes held, 12 more make 512 and
    // cause a flush first. A single put is not split, so n must not exceed the 512 bytes of the
    // buffer.
    if (m->count + n >= static_cast<int32_t>(sizeof m->buf)) gr_mirror_flush(m);
    memcpy(m->buf + m->count, p, static_cast<size_t>(n));
    m->count += n;
}

void gr_mirror_flush(gph_mirror* m)
{
    if (!m || m->count == 0) return;
    // 2: a Break ended a write that waited (a FIFO whose reader reads
    // nothing).
    if (!m->failed && io_write_full(m->fd, m->buf, m->count) != m->count)
        m->failed = errno == EINTR && break_flag ? 2 : 1;
    // Emptied after a failure as well: the bytes are dropped, and later puts find room without
    // another write being tried.
    m->count = 0;
}

int gr_mirror_free(gph_mirror* m)
{
    if (!m) return 0;
    // The flush must precede the reading of failed, as this last write can be the one that fails.
    // The result is 0, 1, or 2 after a Break. The descriptor is not closed here and stays with its
    // owner.
    gr_mirror_flush(m);
    const int failed = m->failed;
    if (failed) gr_saving_failed = failed;
    if (m == gr_mirror_active) gr_mirror_active = nullptr;
    delete m;
    return failed;
}

int gr_mirror_failed(const gph_mirror* m) { return m && m->failed; }
