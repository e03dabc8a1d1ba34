/*
 * Replays a graph file's records until the end record, a Break or an error. gr7_file_check must
 * run first: it stores the version and byte order by which gph_play_old picks a decoder and reads
 * numbers. Version-1 records become direct calls to the gr7 drawing functions, while later ones
 * are re-encoded in native order and appended to the current graph's record. In whole mode the
 * begin record opens a graph of its own; in panel mode positions are fitted into a cell of the
 * graph already current.
 */
#include "graph/gr7/gr7_play.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <climits>
#include <cstring>
#include <vector>

#include "core/events.h"
#include "core/file_door.h"
#include "core/file_errors.h"
#include "core/file_stage.h"
#include "core/io_full.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr_ctx.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_record.h"

namespace {

// The file read whole; every read is checked against its end.
struct gph_in {
    std::vector<uint8_t> b;
    size_t pos = 0;
    bool swap = false;
    // Once set, this stays set and further reads fail too, so a decoder can read a run of operands
    // and test once afterwards.
    bool short_read = false;

    const uint8_t* take(size_t n)
    {
        // pos never passes the end of b, so the unsigned subtraction cannot wrap; adding n to pos
        // instead could overflow.
        if (short_read || b.size() - pos < n) {
            short_read = true;
            return nullptr;
        }
        const uint8_t* p = b.data() + pos;
        pos += n;
        return p;
    }
    template <class T>
    T num()
    {
        const uint8_t* p = take(sizeof(T));
        // A failed read gives 0, which is also a valid value, so short_read has to be tested
        // before the number is trusted.
        if (!p) return T{};
        // The bytes go through a local array because file positions are not aligned for T, and the
        // swap must leave the buffer unchanged.
        uint8_t tmp[sizeof(T)];
        memcpy(tmp, p, sizeof(T));
        if (swap)
            for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(tmp[i], tmp[sizeof(T) - 1 - i]);
        T v;
        memcpy(&v, tmp, sizeof(T));
        return v;
    }
    int32_t byte()
    {
        const uint8_t* p = take(1);
        // -1 lies outside the byte range, so the play loop can tell the end of the data from an
        // opcode.
        return p ? *p : -1;
    }
};

// A record re-encoded in this machine's order for the current graph.
struct gph_out {
    std::vector<uint8_t> b;
    template <class T>
    void put(T v)
    {
        uint8_t tmp[sizeof(T)];
        memcpy(tmp, &v, sizeof(T));
        b.insert(b.end(), tmp, tmp + sizeof(T));
    }
    void byte(int32_t v) { b.push_back(static_cast<uint8_t>(v)); }
};

// 0, 603 when it cannot be opened, 692 on a read error, 1 after a Break
// (while a FIFO's open or read waited, or as an endless stream was read),
// -603 for a folder.
int32_t read_file(const std::string& path, std::vector<uint8_t>* out)
{
    const int fd = file_open_breakable(path.c_str(), O_RDONLY);
    if (fd < 0) return errno == EINTR ? 1 : 603;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return S_ISDIR(st.st_mode) ? -603 : 603;
    }
    out->clear();
    uint8_t buf[65536];
    for (;;) {
        const int64_t n = io_read_some(fd, buf, sizeof buf);
        if (n < 0) {
            // errno is judged before close, which may overwrite it. An interrupted read counts as
            // a Break only if break_flag is set too.
            const bool broken = errno == EINTR && break_flag;
            close(fd);
            return broken ? 1 : 692;
        }
        if (n == 0) break;
        out->insert(out->end(), buf, buf + n);
    }
    close(fd);
    return 0;
}

// Sorts a version byte into the old family, the live family or neither. The old flag says which
// family the caller can play: a file of the other one gets 6005 (old file, live caller) or 6004
// (live file, old caller), so the message can say which way round it is.
int32_t version_code(int v, bool old)
{
    if (v == GR_VERSION_V1 || (v >= GR_VERSION_EARLY_FIRST && v <= GR_VERSION_EARLY_LAST) || v == GR_VERSION_OLD)
        return old ? 0 : 6005;
    if (v >= GR_VERSION_LIVE_FIRST && v <= GR_VERSION_LIVE) return old ? 6004 : 0;
    if ((v > GR_VERSION_OLD && v < GR_VERSION_LIVE_FIRST) || (v > GR_VERSION_LIVE && v <= GR_VERSION_RELEASE_LAST))
        return 6002;
    if (v > GR_VERSION_RELEASE_LAST) return 6003;
    return 610;
}

struct player {
    // A reference, so the page size read from a begin or page record is written into the caller's
    // gr7_player and outlasts the play.
    gr7_player& pl;
    gph_in in;
    // Extents of the target graph in its own units; gph_play_old replaces the defaults when a
    // graph is current.
    int32_t X = 32000, Y = 21333;
    bool opened = false;        // whole mode: the graph begun by the begin record
    std::vector<uint8_t> early;  // whole mode: the records before it

    // Scaled values of a file's numbers, held inside an int whatever they are.
    static int32_t to_i32(double v)
    {
        // The negated comparison also catches NaN, which becomes 0. Converting an out-of-range
        // double to int is undefined, so both ends are clamped first.
        if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
        if (!(v < 2147483647.0)) return INT32_MAX;
        return static_cast<int32_t>(v);
    }
    // The divisor is a page extent, which the begin and page records keep above 0 by falling back
    // to the defaults.
    static int32_t rd(double a, double b, double c) { return to_i32(std::floor(a * b / c + 0.5)); }
    int32_t px(double x) const
    {
        if (pl.whole) return to_i32(x);
        // The file's x is scaled to the cell, moved to its left column, then taken from the
        // 32000-wide page to the graph's units. With c0 and w both 16000, W and X both 32000, x =
        // 8000 lands at 20000.
        return to_i32(std::floor((pl.c0 + x * pl.w / pl.W) * X / 32000 + 0.5));
    }
    int32_t py(double y) const
    {
        if (pl.whole) return to_i32(y);
        // Cell rows count down from the top of the page but y counts up, so y = 0 must land on the
        // cell's bottom edge. For r0 = 0, h = 11531 and Y = 21333 that is 10667, about half way
        // up; y = H lands on the cell's top edge.
        return to_i32(std::floor(Y + (y * pl.h / pl.H - pl.r0 - pl.h) * Y / 23063 + 0.5));
    }
    // Packs a position from -16000 to 49535 into 16 bits. That span is exactly 65536 values, so
    // the part above 32767 wraps to codes below -16000 with no clash: 40000 is stored as -25536,
    // and in_coord adds 65536 to get it back.
    static int16_t coord16(int32_t v)
    {
        if (v < -16000) v = -16000;
        if (v > 49535) v = 49535;
        return static_cast<int16_t>(v > 32767 ? v - 65536 : v);
    }
    int32_t in_coord()
    {
        const int32_t v = in.num<int16_t>();
        return v < -16000 ? v + 65536 : v;
    }
    void pos16(gph_out& o)
    {
        const int32_t x = in_coord(), y = in_coord();
        o.put(coord16(px(x)));
        o.put(coord16(py(y)));
    }
    void pos32(gph_out& o)
    {
        const int32_t x = in.num<int32_t>(), y = in.num<int32_t>();
        o.put<int32_t>(px(x));
        o.put<int32_t>(py(y));
    }
    // A length scales by the cell's width but takes no offset, unlike a position.
    void len16(gph_out& o)
    {
        const int32_t l = in.num<int16_t>();
        o.put<int16_t>(pl.whole ? static_cast<int16_t>(l)
                                : coord16(to_i32(std::floor(l * static_cast<double>(pl.w) / pl.W * X / 32000 + 0.5))));
    }
    void lenf(gph_out& o)
    {
        const double l = in.num<double>();
        // Text sizes and line widths scale with the cell's height, where len16 uses the width.
        o.put<double>(pl.whole ? l : Y * (l * pl.h / pl.H) / 23063);
    }
    // A text operand: refused when its count is negative or past the
    // graph text buffer, before any byte is copied.
    bool text(gph_out& o)
    {
        const int32_t n = in.num<int16_t>();
        // Returning true leaves the truncated file to the caller's short_read test, which reports
        // 612; false is kept for a bad count, reported as 688.
        if (in.short_read) return true;
        if (n < 0 || n > GR_TEXT_BYTES) return false;
        const uint8_t* p = in.take(static_cast<size_t>(n));
        if (!p) return true;
        o.put<int16_t>(static_cast<int16_t>(n));
        o.b.insert(o.b.end(), p, p + n);
        return true;
    }
    // Copies raw bytes without swapping, so it suits single-byte values such as colour components;
    // wider numbers go through copy_num.
    void copy(gph_out& o, size_t n)
    {
        const uint8_t* p = in.take(n);
        if (p) o.b.insert(o.b.end(), p, p + n);
    }
    template <class T>
    void copy_num(gph_out& o, int k)
    {
        for (int i = 0; i < k; ++i) o.put<T>(in.num<T>());
    }

    // One drawing record: 0, -2 at the end record, 612 or 688, or the code
    // of a graph that could not be opened (already told).
    int32_t drawing(int32_t op)
    {
        // The record is built here in full and handed on after its operands have been read, so a
        // truncated record never reaches the graph.
        gph_out o;
        o.byte(op);
        bool emit = true;
        switch (op) {
        case GR_OP_BEGIN: {
            const int32_t W = in.num<int16_t>(), H = in.num<int16_t>();
            const double xs = in.num<double>(), ys = in.num<double>();
            const int32_t r = in.byte(), g = in.byte(), b = in.byte();
            if (in.short_read) return 612;
            // In a panel the begin record opens nothing: it supplies the page size that later
            // positions are scaled from, and is not passed on.
            if (!pl.whole) {
                pl.W = W > 0 ? W : 32000;
                pl.H = H > 0 ? H : 23063;
                return 0;
            }
            // A page size no graph can have marks a damaged file.
            if (!(xs > 0 && xs <= 10000 && ys > 0 && ys <= 10000)) return 688;
            // A file may hold more than one begin record; each new one ends the graph opened by
            // the one before.
            if (opened) gr_close_current();
            if (int32_t rc = gr_open_graph(r, g, b, 1, 1, xs, ys, "")) return rc;
            opened = true;
            // The settings recorded before the page (pen use, white
            // background) apply to it.
            if (!early.empty() && gr_cur_ctx) {
                gr_emit_bytes(gr_cur_ctx, early.data(), static_cast<int32_t>(early.size()));
                gr_cur_ctx->unshown = 1;
            }
            early.clear();
            return 0;
        }
        // -2 stops the loop in gph_play_old, which turns it into 0.
        case GR_OP_END: return -2;
        case GR_OP_LINE: case GR_OP_RECTANGLE: case GR_OP_OVAL: pos16(o); pos16(o); break;
        case GR_OP_LINETO:
        case GR_OP_MOVETO:
        case GR_OP_POINT:
        case GR_OP_RLINETO:
        case GR_OP_RMOVETO: pos16(o); break;
        case GR_OP_SLEEP: copy_num<int32_t>(o, 1); break;
        // These carry no operands, so the opcode byte is the entire record.
        case GR_OP_UPDATE:
        case GR_OP_CPOINT:
        case GR_OP_POLYBEGIN:
        case GR_OP_POLYEND:
        case GR_OP_OBJECTEND:
        case GR_OP_PATHBEGIN:
        case GR_OP_PATHSTROKE: break;
        case GR_OP_CTEXT: case GR_OP_EXTCTEXT:
            if (!text(o)) return 688;
            break;
        case GR_OP_SIZEDPOINT: pos16(o); len16(o); break;
        case GR_OP_CURVE: for (int i = 0; i < 4; ++i) pos32(o); break;
        case GR_OP_CURVETO: case GR_OP_RCURVETO: for (int i = 0; i < 3; ++i) pos32(o); break;
        case GR_OP_OBJECTBGN: case GR_OP_SCATTER: case GR_OP_SCATTERLINE: copy_num<int16_t>(o, 3); break;
        case GR_OP_POINTCLOUD: copy_num<int16_t>(o, 3); pos32(o); pos32(o); break;
        case GR_OP_SETREG: {
            const int32_t sub = in.byte();
            o.byte(sub);
            switch (sub) {
            case GR_REG_SYMBOL:
            case GR_REG_PEN:
            case GR_REG_SHADEPATTERN:
            case GR_REG_TEXTHALIGN:
            case GR_REG_TEXTVALIGN:
            case GR_REG_CONNECT_TYPE:
            case GR_REG_CONNECT_MISSING:
            case GR_REG_XTRANSFORM:
            case GR_REG_YTRANSFORM:
            case GR_REG_NATURALLY_WHITE:
            case GR_REG_USEPENS:
            case GR_REG_TEXTORIENT:
            case GR_REG_ANTIALIAS: {
                const int32_t v = in.byte();
                o.byte(v);
                if (sub == GR_REG_PEN && !pl.whole) {
                    // In a panel the pen is the page's pen of that number.
                    if (!in.short_read) gr7_pen(v);
                    emit = false;
                }
                break;
            }
            case GR_REG_SYMBOLSIZE: len16(o); break;
            case GR_REG_LINERGB: case GR_REG_SHADERGB: case GR_REG_TEXTRGB: copy(o, 3); break;
            case GR_REG_PENCHANGE: case GR_REG_SHADECHANGE: case GR_REG_TEXTCHANGE: break;
            case GR_REG_SHADELEVEL:
            case GR_REG_JITTER:
            case GR_REG_JITTERSEED:
            case GR_REG_ARROWLENGTH:
            case GR_REG_ARROWBLENGTH:
            case GR_REG_ARROWWIDTH: copy_num<double>(o, 1); break;
            case GR_REG_XALPHA: case GR_REG_XBETA: case GR_REG_YALPHA: case GR_REG_YBETA: case GR_REG_GBETA:
                copy_num<double>(o, 1);
                // The axis scaling belongs to the page in panel mode, so the record is dropped.
                // Its operand is still read, or the next opcode would be taken from the middle of
                // this record.
                if (!pl.whole) emit = false;
                break;
            case GR_REG_TEXTSIZE: case GR_REG_LINEWIDTH: lenf(o); break;
            case GR_REG_TEXTANGLE:
            case GR_REG_TEXTTANGENT:
            case GR_REG_ARROWFILL:
            case GR_REG_ARROWCURVE:
            case GR_REG_ARROWLINE: copy_num<int16_t>(o, 1); break;
            case GR_REG_XBOUNDS: case GR_REG_YBOUNDS: copy_num<double>(o, 2); break;
            case GR_REG_TEXTFONT:
                if (!text(o)) return 688;
                break;
            case GR_REG_LINEDASH: {
                const int32_t k = in.num<int16_t>();
                // Tested before k is used, since a failed read returns 0 and would pass as a valid
                // count.
                if (in.short_read) return 612;
                // A dash pattern holds at most 20 boundaries.
                if (k < 0 || k > 19) return 688;
                o.put<int16_t>(static_cast<int16_t>(k));
                // The count is stored one less than the number of values: k = 19 means 20 of them.
                copy_num<int32_t>(o, k + 1);
                break;
            }
            default: return 688;
            }
            break;
        }
        case GR_OP_TEXT: case GR_OP_EXTTEXT:
            pos16(o);
            if (!text(o)) return 688;
            break;
        case GR_OP_PIESLICE: pos16(o); len16(o); copy_num<double>(o, 2); break;
        case GR_OP_SCATTERVALUE: case GR_OP_EXTSCATTERVALUE:
            copy_num<int16_t>(o, 4);
            if (!text(o)) return 688;
            break;
        case GR_OP_SCATTERLABEL:
        case GR_OP_EXTSCATTERLABEL: copy_num<int16_t>(o, 4); copy_num<int64_t>(o, 1); break;
        case GR_OP_SCATTERWEIGHT: copy_num<int16_t>(o, 4); copy_num<double>(o, 1); break;
        // The length of an unknown record cannot be known, so there is no way to skip to the next
        // one and playing has to stop.
        default: return 688;
        }
        if (in.short_read) return 612;
        ginfodf* c = gr_cur_ctx;
        if (!emit) return 0;
        // Before the begin record no graph has been opened for this file; emitting now would add
        // the bytes to whichever graph happens to be current.
        if (pl.whole && !opened) {
            early.insert(early.end(), o.b.begin(), o.b.end());
        } else if (c) {
            // Recorded, not drawn: the screen shows it from the record.
            gr_emit_bytes(c, o.b.data(), static_cast<int32_t>(o.b.size()));
            c->unshown = 1;
        }
        return 0;
    }

    // Version-1 positions: an int16 row, then an int16 column.
    void v1pos(int32_t* r, int32_t* col)
    {
        // Row before column, the reverse of the x, y order in drawing(). Separate declarators are
        // evaluated in sequence, so the two reads cannot change places.
        const int32_t a = in.num<int16_t>(), b = in.num<int16_t>();
        *r = pl.r0 + rd(a, pl.h, pl.H);
        *col = pl.c0 + rd(b, pl.w, pl.W);
    }

    // Decodes one version-1 record and draws it at once through the gr7 functions, with the same
    // return codes as drawing() plus 1 for an unknown opcode. Operands are read first and
    // short_read is tested before anything is drawn.
    int32_t version1(int32_t op)
    {
        int32_t r, c, r2, c2;
        if (op == GR_V1_PAGE) {
            // Height comes first here, whereas the begin record of the later format has width
            // first.
            const int32_t H = in.num<int16_t>(), W = in.num<int16_t>();
            if (in.short_read) return 612;
            pl.H = H > 0 ? H : 23063;
            pl.W = W > 0 ? W : 32000;
            return 0;
        }
        if (op == GR_V1_END) return -2;
        // The symbol number is part of the opcode: GR_V1_POINT + 3 draws symbol 3. Markers work
        // the same way but carry a size as well.
        if (op >= GR_V1_POINT && op < GR_V1_POINT + GR_V1_SYMBOLS) {
            v1pos(&r, &c);
            if (in.short_read) return 612;
            gr7_point(r, c, op - GR_V1_POINT);
            return 0;
        }
        if (op >= GR_V1_MARKER && op < GR_V1_MARKER + GR_V1_SYMBOLS) {
            v1pos(&r, &c);
            const int32_t size = in.num<int16_t>();
            if (in.short_read) return 612;
            gr7_marker(r, c, rd(size, pl.w, pl.W), op - GR_V1_MARKER);
            return 0;
        }
        switch (op) {
        case GR_V1_LINE:
            v1pos(&r, &c);
            v1pos(&r2, &c2);
            // Read and discarded, to keep the position in step with the record.
            in.byte();
            if (in.short_read) return 612;
            gr7_line(r, c, r2, c2);
            return 0;
        case GR_V1_TEXT: {
            v1pos(&r, &c);
            const int32_t rot = in.byte(), align = in.byte(), n = in.byte();
            // This test must precede the cast below: a missing count is -1, which as size_t would
            // be enormous.
            if (in.short_read) return 612;
            const uint8_t* p = in.take(static_cast<size_t>(n));
            if (!p) return 612;
            const std::string t(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
            // -1 is stored in the file as the byte 255, so it is mapped back for rotation and
            // alignment.
            gr7_text(t.c_str(), r, c, rot == 255 ? -1 : rot, align == 255 ? -1 : align);
            return 0;
        }
        case GR_V1_TEXTSIZE: {
            const int32_t th = in.num<int16_t>(), tw = in.num<int16_t>();
            if (in.short_read) return 612;
            gr7_text_size(rd(th, pl.h, pl.H), rd(tw, pl.w, pl.W));
            return 0;
        }
        case GR_V1_BOX: {
            v1pos(&r, &c);
            v1pos(&r2, &c2);
            const int32_t sh = in.byte();
            if (in.short_read) return 612;
            gr7_box_fill(r, c, r2, c2, sh);
            return 0;
        }
        case GR_V1_PIE: {
            v1pos(&r, &c);
            const int32_t rad = in.num<int16_t>(), a = in.num<int16_t>(), b = in.num<int16_t>();
            const int32_t sh = in.byte();
            if (in.short_read) return 612;
            // The radius is scaled by the cell's width; the two values after it are passed on as
            // they stand.
            gr7_pie_slice(r, c, rd(rad, pl.w, pl.W), a, b, sh);
            return 0;
        }
        case GR_V1_PEN: {
            const int32_t pen = in.byte();
            if (in.short_read) return 612;
            gr7_pen(pen);
            return 0;
        }
        case GR_V1_CLEAR:
            v1pos(&r, &c);
            v1pos(&r2, &c2);
            if (in.short_read) return 612;
            gr7_clear_box(r, c, r2, c2);
            return 0;
        default: return 1;
        }
    }
};

}  // namespace

// Reads just the four header bytes and closes the file again; gph_play_old opens it anew by the
// same path. Version and byte order are stored even when the version is then refused, so the
// result must be checked before playing.
int32_t gr7_file_check(gr7_player* pl, bool old)
{
    // Through the door: a FIFO's waits end on a Break (1).
    const int fd = file_open_breakable(file_local_name(pl->path).c_str(), O_RDONLY);
    // An interrupted open is a Break, not a file error, so it returns before any message is given.
    if (fd < 0 && errno == EINTR) return 1;
    if (fd < 0) return file_error(errno == ENOENT ? 601 : 603, pl->path.c_str());
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        file_error_msg(pl->path.c_str(), "is a directory");
        return 603;
    }
    uint8_t h[4];
    const int32_t n = io_read_full(fd, h, 4);
    // Worked out before close, which may change errno.
    const bool broken = n < 0 && errno == EINTR && break_flag;
    close(fd);
    if (broken) return 1;
    if (n != 4 || h[0] != GR_OP_HEADER || h[1] != GR_MAGIC) return 610;
    pl->version = h[2];
    pl->swap = h[3] != GR_BYTEORDER_NATIVE;
    return version_code(h[2], old);
}

int32_t gph_play_old(gr7_player* pl)
{
    player P{*pl, {}, 32000, 21333, false, {}};
    if (int32_t rc = read_file(file_local_name(pl->path), &P.in.b)) {
        if (rc == 1) return 1;
        if (rc == -603) {
            file_error_msg(pl->path.c_str(), "is a directory");
            return 603;
        }
        return file_error(rc, pl->path.c_str());
    }
    // Guards the jump past the header: with fewer than four bytes, pos would lie beyond the end
    // and the size check in take() would wrap.
    if (P.in.b.size() < 4) return 610;
    P.in.pos = 4;
    P.in.swap = pl->swap;
    // Taken from the graph current at the start, which is the one a panel is drawn into; in whole
    // mode px and py do not use these values.
    if (ginfodf* c = gr_cur_ctx) {
        P.X = c->regs.xmetric;
        P.Y = c->regs.ymetric;
    }
    int32_t rc = 0;
    for (;;) {
        util_poll_tick();
        // Tested between records, so a Break never leaves one half drawn.
        if (break_flag) {
            rc = break_flag;
            break;
        }
        const int32_t op = P.in.byte();
        // Running out of bytes where an opcode is due means the end record never came, so the file
        // counts as truncated.
        if (op < 0) {
            rc = 612;
            break;
        }
        rc = pl->version == GR_VERSION_V1 ? P.version1(op) : P.drawing(op);
        if (rc) break;
    }
    // Runs after a Break or a damaged record too, so a graph opened by the begin record is not
    // left open; what was recorded up to then stays in it.
    if (pl->whole && P.opened) gr_close_current();
    // -2: the end record, the normal end.
    return rc == -2 ? 0 : rc;
}
