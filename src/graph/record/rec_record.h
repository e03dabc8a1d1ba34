// Graph records: one opcode byte and its little-endian operands. The same
// bytes are a context's record stream, replayed for every redraw and
// export, and the content of a live .gph file. Writers emit a record and
// execute it at once (gr_exec: the registers change, the device draws);
// the reader decodes one record from a stream into the operand block and
// executes it.
#pragma once
#include <cstdint>

#include "graph/gr_ctx.h"
#include "graph/record/rec_opcodes.h"

// The saving copy of old-style plots: the bytes the stream receives, also
// written to a file the owning command opened. A failed write is kept:
// later writes are skipped, gr_mirror_failed reports it, and
// gr_saving_failed keeps it after the copy is released (2 when a Break
// ended a write that waited, else 1).
struct gph_mirror {
    int fd = -1;
    int32_t count = 0;
    uint8_t buf[512];
    uint8_t failed = 0;
};
extern gph_mirror* gr_mirror_active;
extern int gr_saving_failed;
void gr_mirror_put(gph_mirror* m, const void* p, int32_t n);

// Emitters: nothing for a null context or while recording is off; else to
// the stream, and to the saving copy when one is open and copy is set. A
// whole record may go at once.
inline void gr_emit_bytes(ginfodf* c, const void* p, int32_t n, int copy = 1)
{
    if (!c || c->regs.record_off) return;
    if (n == 1) gr_rec_put_byte(&c->stream, *static_cast<const uint8_t*>(p));
    else gr_rec_put_bytes(&c->stream, p, n);
    if (copy && gr_mirror_active) gr_mirror_put(gr_mirror_active, p, n);
}
inline void gr_emit_byte(ginfodf* c, uint8_t v, int copy = 1) { gr_emit_bytes(c, &v, 1, copy); }
inline void gr_emit_i16(ginfodf* c, int16_t v, int copy = 1) { gr_emit_bytes(c, &v, 2, copy); }
inline void gr_emit_i32(ginfodf* c, int32_t v, int copy = 1) { gr_emit_bytes(c, &v, 4, copy); }
inline void gr_emit_double(ginfodf* c, double v, int copy = 1) { gr_emit_bytes(c, &v, 8, copy); }
// A text operand: its length with the NUL as an i16, then the bytes.
void gr_emit_text(ginfodf* c, const char* text, int32_t n);

// Applies the current record (opt.op) to the registers and hands it to the
// device dev: 1 when the device asks to stop, else 0.
void gr_exec_regs(ginfodf* c);
inline int gr_exec(ginfodf* c, gr_device dev)
{
    const int op = c->opt.op;
    if (op == GR_OP_SETREG || op == GR_OP_BEGIN) gr_exec_regs(c);
    if (!c->regs.maybedraw || !dev.fn) return 0;
    return dev.fn(dev.data, op) ? 1 : 0;
}
// Live drawing: the record on the context's own device.
inline int gr_exec(ginfodf* c) { return gr_exec(c, c->device); }
int gr_end_graph(ginfodf* c);
// The registers as the begin record leaves them before it takes its own
// operands.
void gr_regs_reset(regdf* r);

// Decodes one record whose opcode byte was read and executes it on dev: 0
// go on, 1 the device stopped, 6000 not a record (or a bad header),
// 6001-6003 an unsupported version, 691 a stream error or an operand too
// long for its field.
int32_t gr_rec_play_op(ginfodf* c, giodf* s, int32_t op, gr_device dev);
// Replays a whole stream onto dev, from begin to end: the last result of
// gr_rec_play_op (1, the end, also after a Break), or 691 when it cannot
// be read. The context's own device is neither used nor changed, so a
// window may keep drawing on it.
int32_t gr_rec_replay(ginfodf* c, giodf* s, gr_device dev);
// The message of a read result (NAME: the file, or the default) and the
// command's return code: 1 gives 0 silently.
int32_t gr_rec_error(int32_t code, const char* name);

gph_mirror* gr_mirror_new(int fd);
gph_mirror* gr_mirror_current();
void gr_mirror_flush(gph_mirror* m);
// Flushes and releases the copy: 0, or 1 when a write failed at any time.
int gr_mirror_free(gph_mirror* m);
int gr_mirror_failed(const gph_mirror* m);
// The descriptor the owning command holds open for a saving copy (-1 none).
extern int gr_saving_fd;
