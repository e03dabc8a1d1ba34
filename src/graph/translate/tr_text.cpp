/*
 * Writes paged output lines to a file as plain text, and separately feeds input chunks to the
 * renderer without splitting a UTF-8 character. The sink builds a whole line, margin included,
 * before writing it; a command number goes out first and sets a shared flag that drops the margin
 * of the next line. The first write failure stays in the tr_text_out and stops later writes, while
 * the sink still returns 0, so the caller has to look at rc.
 */
#include "graph/translate/tr_text.h"

#include <cerrno>
#include <cstring>

#include "core/binfile.h"
#include "core/output_stream.h"
#include "graph/translate/tr_pager.h"
#include "graph/translate/tr_settings.h"

namespace {

// A command number was just written: the command's line follows it on the
// same output line, without the margin.
bool tr_cmdnum_written = false;

// A negative result becomes its positive code, and a short write becomes 693. errno is taken at
// once, before another call can change it.
void tr_put(tr_text_out* o, const char* p, long n)
{
    if (o->rc || n <= 0) return;
    const int64_t w = io_bf_write(o->f, p, n);
    if (w != n) {
        o->err = errno;
        o->rc = w < 0 ? static_cast<int32_t>(-w) : 693;
    }
}

void tr_blanks(tr_text_out* o, int n)
{
    static const char sp[64] = "                                                               ";
    while (n > 0) {
        // The 64th place of sp holds the terminator, so 100 blanks go out as 63 and 37.
        const int k = n < 63 ? n : 63;
        tr_put(o, sp, k);
        n -= k;
    }
}

}  // namespace

int32_t tr_text_line_sink(void* user, const uint8_t* line, int op)
{
    tr_text_out* o = static_cast<tr_text_out*>(user);
    if (!line) return 0;
    const out_line_view v = out_record_view(line);
    if (op == TR_EV_LINE) {
        // The margin, the text and the line end go out in one write.
        char buf[256 + OUT_LINE_MAX + 2];
        int n = 0;
        if (o->set->lmargin > 0 && !tr_cmdnum_written) {
            // Capped at 255 to stay within the 256 bytes buf reserves for the margin.
            n = o->set->lmargin < 256 ? o->set->lmargin : 255;
            memset(buf, ' ', static_cast<size_t>(n));
        }
        tr_for_runs(line, v.len, [&](int pos, int end, uint16_t style) {
            if (style & OUT_STYLE_LINEDRAW) {
                // Box pieces as plain characters; other bytes are dropped.
                static const auto plain = [] {
                    struct table {
                        char c[256] = {};
                    } t;
                    t.c[1] = t.c[2] = t.c[static_cast<unsigned char>('-')] = '-';
                    t.c[3] = t.c[4] = t.c[static_cast<unsigned char>('|')] = '|';
                    for (int k = 5; k <= 8; ++k) t.c[k] = '+';
                    t.c[static_cast<unsigned char>('+')] = '+';
                    return t;
                }();
                for (int k = pos; k < end; ++k) {
                    buf[n] = plain.c[static_cast<unsigned char>(v.text[k])];
                    // A dropped byte does not advance n, so the next character overwrites it.
                    n += buf[n] != 0;
                }
            } else {
                memcpy(buf + n, v.text + pos, static_cast<size_t>(end - pos));
                n += end - pos;
            }
        });
        buf[n++] = '\n';
        tr_put(o, buf, n);
        tr_cmdnum_written = false;
    } else if (op == TR_EV_CMDNUM && o->set->cmdnumber) {
        tr_cmdnum_written = true;
        // The number ends at the margin: with lmargin 10 and 4 characters, 6 blanks come first.
        if (o->set->lmargin >= v.len + 1) tr_blanks(o, o->set->lmargin - v.len);
        tr_put(o, v.text, v.len);
        tr_put(o, " ", 1);
    }
    return 0;
}

void tr_text_feed_chunk(uint8_t* pending_cr, out_stream* s, const char* chunk, long n, char* carry, int* ncarry,
                        bool markup)
{
    // An incomplete sequence at the end: its lead byte and what follows.
    int k = 0;
    for (long i = n - 1; i >= 0 && i >= n - 4; --i) {
        const unsigned char c = static_cast<unsigned char>(chunk[i]);
        if ((c & 0xC0) == 0x80) continue;
        if (c >= 0xC0) {
            // The lead byte tells the full length: a chunk ending in E2 82 needs 3 bytes and has
            // 2, so k is 2.
            const int need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            if (n - i < need) k = static_cast<int>(n - i);
        }
        break;
    }
    if (k > 0 && n > k) {
        n -= k;
        memcpy(carry, chunk + n, static_cast<size_t>(k));
        *ncarry = k;
    } else {
        *ncarry = 0;
    }
    if (markup) out_stream_text(pending_cr, s, chunk, n);
    else out_stream_plain_text(pending_cr, s, chunk, n);
}
