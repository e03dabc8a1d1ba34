// Writing .xpt transport files through a staged buffered file.
#include "fileio/xpt/xpt_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/files.h"
#include "core/missing.h"
#include "fileio/xpt/xpt.h"

namespace {

void xw_put16(unsigned char* p, int v)
{
    // The high byte comes first: 300 is 0x012C and is written as 01 2C.
    p[0] = static_cast<unsigned char>((v >> 8) & 0xFF);
    p[1] = static_cast<unsigned char>(v & 0xFF);
}

void xw_put32(unsigned char* p, int64_t v)
{
    // Filled from the last byte backwards, which puts the high byte first; only the low 32 bits of
    // v are kept.
    for (int i = 3; i >= 0; --i) {
        p[i] = static_cast<unsigned char>(v & 0xFF);
        v >>= 8;
    }
}

// A text into a blank-padded field of n bytes.
void xw_put_text(unsigned char* p, const std::string& s, size_t n)
{
    memset(p, ' ', n);
    memcpy(p, s.data(), std::min(n, s.size()));
}

void xw_record(xpt_writer* w, const char* text)
{
    xpt_w_bytes(w, text, static_cast<int64_t>(strlen(text)));
    xpt_w_pad(w);
}

}  // namespace

// After a commit f is null, so this does nothing then.
xpt_writer::~xpt_writer() { xpt_w_abandon(this); }

int32_t xpt_w_open(xpt_writer* w, const char* path, bool replace)
{
    int32_t rc = 0;
    // Replacing a file that is not there needs no note.
    const bool replacing = replace && file_exists(path);
    const uint32_t mode = FO_WRITE | (replacing ? static_cast<uint32_t>(FO_REPLACE) : 0u);
    w->f = io_bf_open(path, mode, IO_BUFSIZE_DATA, 1, &rc);
    // A failed open that gives no code of its own counts as 603.
    if (!w->f) return rc ? rc : 603;
    w->f->erase_on_failure = 1;
    w->written = 0;
    xpt_stamp_now(w->stamp);
    return 0;
}

void xpt_w_bytes(xpt_writer* w, const void* p, int64_t n)
{
    // Without an open file the call is ignored and written does not move.
    if (n <= 0 || !w->f) return;
    // Failures stay silent here; xpt_w_finish reads them from the file's rc.
    io_bf_set_noisy(w->f, 0);
    io_bf_write(w->f, p, n);
    w->written += n;
}

void xpt_w_fill(xpt_writer* w, char c, int64_t n)
{
    char buf[256];
    memset(buf, c, sizeof buf);
    while (n > 0) {
        const int64_t k = std::min<int64_t>(n, sizeof buf);
        xpt_w_bytes(w, buf, k);
        n -= k;
    }
}

void xpt_w_pad(xpt_writer* w)
{
    // One 140-byte NAMESTR record leaves 140 % 80 = 60, so 20 blanks follow. On a record boundary
    // nothing is added.
    const int64_t r = w->written % XPT_REC;
    if (r) xpt_w_fill(w, ' ', XPT_REC - r);
}

void xpt_w_member(xpt_writer* w, const char* name)
{
    xw_record(w, XPT_LIBRARY_HEADER);
    xpt_w_bytes(w, XPT_REAL_HEADER, 64);
    // The stamp's 16 characters go out without the closing NUL, once for each of the two dates.
    xpt_w_bytes(w, w->stamp, 16);
    xpt_w_bytes(w, w->stamp, 16);
    xpt_w_pad(w);
    xw_record(w, XPT_MEMBER_HEADER);
    xw_record(w, XPT_DSCRPTR_HEADER);
    unsigned char name8[8];
    xw_put_text(name8, name, 8);
    xpt_w_bytes(w, "SAS     ", 8);
    xpt_w_bytes(w, name8, 8);
    xpt_w_bytes(w, XPT_MEMBER_DATA, 48);
    xpt_w_bytes(w, w->stamp, 16);
    xpt_w_bytes(w, w->stamp, 16);
    xpt_w_pad(w);
}

void xpt_w_namestr_header(xpt_writer* w, int count)
{
    char text[81];
    // The count has four digits, which is why a member must hold fewer than 10000 variables.
    snprintf(text, sizeof text, "%s%04d00000000000000000000", XPT_NAMESTR_HEADER, count);
    xw_record(w, text);
}

void xpt_w_namestr(xpt_writer* w, const xpt_namestr& ns)
{
    // Starting from zeros, the bytes after the offset field need no further filling.
    unsigned char b[XPT_NAMESTR] = {};
    xw_put16(b, ns.string ? 2 : 1);
    xw_put16(b + 2, 0);
    xw_put16(b + 4, ns.length);
    xw_put16(b + 6, ns.number);
    xw_put_text(b + 8, ns.name, 8);
    xw_put_text(b + 16, ns.label, 40);
    xw_put_text(b + 56, ns.format, 8);
    xw_put16(b + 64, ns.format_width);
    xw_put16(b + 66, 0);
    xw_put16(b + 68, 0);
    b[70] = b[71] = ' ';
    xw_put_text(b + 72, "", 8);
    xw_put16(b + 80, 0);
    xw_put16(b + 82, 0);
    xw_put32(b + 84, ns.offset);
    xpt_w_bytes(w, b, XPT_NAMESTR);
}

void xpt_w_obs_header(xpt_writer* w)
{
    xpt_w_pad(w);
    xw_record(w, XPT_OBS_HEADER);
}

bool xpt_w_number(unsigned char out[8], double x)
{
    if (mv_is_missing(x)) {
        memset(out, 0, 8);
        const int k = mv_letter(x);
        // Letter 1 gives 'A' and 26 gives 'Z'; anything outside that range is the plain missing
        // value, '.'.
        out[0] = static_cast<unsigned char>(k <= 0 || k > 26 ? '.' : 'A' + k - 1);
        return true;
    }
    const bool zeroed = x != 0 && std::fabs(x) < XPT_NUM_TINY;
    if (zeroed) x = 0;
    xpt_double_to_ibm(x, out);
    return !zeroed;
}

int32_t xpt_w_finish(xpt_writer* w)
{
    // Call this before xpt_w_commit: it is where the failures of the silent writes come to light.
    if (!w->f) return 693;
    xpt_w_pad(w);
    if (w->f->rc || io_bf_flush(w->f) < 0) return 693;
    return 0;
}

int32_t xpt_w_commit(xpt_writer* w)
{
    if (!w->f) return 693;
    io_bfile* f = w->f;
    // Cleared before the close, so that the destructor does not close the file a second time.
    w->f = nullptr;
    io_bf_set_noisy(f, 1);
    return io_bf_close(f);
}

void xpt_w_abandon(xpt_writer* w)
{
    if (!w->f) return;
    io_bf_set_noisy(w->f, 0);
    // Together with erase_on_failure, set when the file was opened, this mark makes the close drop
    // the temporary file.
    w->f->failed = 1;
    io_bf_close(w->f);
    w->f = nullptr;
}
