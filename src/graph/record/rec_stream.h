// The record stream of a graph: the bytes of its drawing records, kept in a
// 16 KiB buffer and spilled to a private temporary file only when a graph
// outgrows it; read back through a window of the same size. The same reader
// serves a .gph file opened on disk.
//
// Reads never print: they give -1 (the double reader -1.0, the 8-byte
// reader 0) and leave the reason in error; once error is set every later
// read fails at once, until the next rewind.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/strutil.h"
#include "graph/record/rec_opcodes.h"

constexpr int32_t GR_REC_BUF = 16384;

enum : int32_t { GR_RS_READ = 1, GR_RS_WRITE = 2, GR_RS_IDLE = 3 };
enum : int32_t { GR_RE_OPEN = 2, GR_RE_FILE = 3, GR_RE_STATE = 4, GR_RE_EOD = 5 };

struct giodf {
    int32_t rpos = 0;     // next byte to read in buf
    int32_t pos = 0;      // logical position in the stream
    int32_t len = 0;      // valid bytes in buf; while writing, those not yet spilled
    uint8_t buf[GR_REC_BUF];
    uint8_t open = 0;     // a file is attached
    int fd = -1;
    char path[PATH_MAX_ORVEL] = {};  // the temporary file (empty for a stream on a descriptor)
    int32_t spilled = 0;  // bytes written to the file so far
    int32_t fread = 0;    // file offset just past the bytes now in buf
    int32_t memlen = 0;   // length at the last spill or flush
    uint8_t from_file = 0;
    int32_t error = 0;
    int32_t state = GR_RS_IDLE;
    uint8_t byteorder = GR_BYTEORDER_NATIVE;  // any other: multi-byte operands are swapped
};

// Attaches a new temporary file (created exclusively, mode 0600, no link
// followed) named after the window number, or another name when that one is
// taken. 0, also for a stream already open (kept as it is, error
// GR_RE_OPEN); 603 with its message when no file can be made, the stream
// left closed with error GR_RE_FILE.
int32_t gr_rec_open_temp(giodf* s, int32_t winno);
void gr_rec_begin_write(giodf* s);

void gr_rec_spill_buf(giodf* s);
void gr_rec_put_slow(giodf* s, const void* p, int32_t n);
const uint8_t* gr_rec_take_slow(giodf* s, int32_t n);

inline void gr_rec_put_byte(giodf* s, uint8_t v)
{
    if (s->state != GR_RS_WRITE) return;
    s->buf[s->len++] = v;
    ++s->pos;
    if (s->len >= GR_REC_BUF) gr_rec_spill_buf(s);
}
// n bytes as one value, or as a whole record: a buffer that they would fill
// is spilled first, so a value never straddles a spill.
inline void gr_rec_put_bytes(giodf* s, const void* p, int32_t n)
{
    if (s->state == GR_RS_WRITE && s->len + n < GR_REC_BUF) {
        memcpy(s->buf + s->len, p, static_cast<size_t>(n));
        s->len += n;
        s->pos += n;
        return;
    }
    gr_rec_put_slow(s, p, n);
}
inline void gr_rec_put_i16(giodf* s, int16_t v) { gr_rec_put_bytes(s, &v, 2); }
inline void gr_rec_put_double(giodf* s, double v) { gr_rec_put_bytes(s, &v, 8); }

// The next n bytes, or null with error set.
inline const uint8_t* gr_rec_take(giodf* s, int32_t n)
{
    if (s->error == 0 && s->state == GR_RS_READ && s->rpos + n <= s->len) {
        const uint8_t* p = s->buf + s->rpos;
        s->rpos += n;
        s->pos += n;
        return p;
    }
    return gr_rec_take_slow(s, n);
}

template <class T>
inline bool gr_rec_get_value(giodf* s, T* out)
{
    const uint8_t* p = gr_rec_take(s, sizeof(T));
    if (!p) return false;
    memcpy(out, p, sizeof(T));
    if (s->byteorder != GR_BYTEORDER_NATIVE) {
        auto* b = reinterpret_cast<uint8_t*>(out);
        for (size_t i = 0; i < sizeof(T) / 2; ++i) {
            const uint8_t t = b[i];
            b[i] = b[sizeof(T) - 1 - i];
            b[sizeof(T) - 1 - i] = t;
        }
    }
    return true;
}

inline int32_t gr_rec_get_byte(giodf* s)
{
    const uint8_t* p = gr_rec_take(s, 1);
    return p ? *p : -1;
}
inline int32_t gr_rec_get_i16(giodf* s)
{
    int16_t v;
    return gr_rec_get_value(s, &v) ? v : -1;
}
// A 16-bit value read as signed, except that values below -16000 are taken
// as unsigned: -16000 to 49535.
inline int32_t gr_rec_get_coord(giodf* s)
{
    int16_t v;
    if (!gr_rec_get_value(s, &v)) return -1;
    return v < -16000 ? v + 65536 : v;
}
inline int32_t gr_rec_get_i32(giodf* s)
{
    int32_t v;
    return gr_rec_get_value(s, &v) ? v : -1;
}
inline double gr_rec_get_double(giodf* s)
{
    double v;
    return gr_rec_get_value(s, &v) ? v : -1.0;
}
inline uint64_t gr_rec_get_i64(giodf* s)
{
    uint64_t v;
    return gr_rec_get_value(s, &v) ? v : 0;
}

void gr_rec_flush(giodf* s);
// 1 when the stream cannot be read (idle, or failed), else 0.
int gr_rec_rewind(giodf* s);
// A path opens the file read-only; null reads the descriptor the caller put
// in fd. 0, or 1 with error set.
int gr_rec_open_file(giodf* s, const char* path);

// n bytes and a NUL after them into buf (n + 1 bytes).
void gr_rec_get_text(giodf* s, char* buf, int32_t n);
// whence 0: to absolute position p (0, or -1); 1: the position; else -1.
int32_t gr_rec_seek(giodf* s, int32_t p, int whence);
void gr_rec_close(giodf* s);
