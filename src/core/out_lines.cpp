/*
 * Delivers finished lines: raw markup goes to the markup logs, plain text to the text logs, and a
 * line count decides when to stop at the "--more--" prompt. The logs of a set share one buffer,
 * which log_add fills and log_write_out sends to the attached descriptors, so the moment a log
 * joins or leaves decides which buffered bytes it gets. A failed write is kept in the log's slot
 * and raises out_log_failure_untold until out_stream_log_failures_tell passes it on.
 */
#include "core/out_lines.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/events.h"
#include "core/file_errors.h"
#include "core/io_full.h"
#include "core/out_record.h"
#include "core/settings.h"

namespace {

constexpr int k_prompt_size = 80;

struct more_state {
    uint8_t prompt[k_prompt_size];
    uint8_t ready = 0;  // the prompt record fits and is prepared
} more;

// ---------------------------------------------------------------------------
// Logs

void log_write_all(out_log_set& set, const char* p, int64_t n)
{
    // A failure stops further writes to this log alone; the others still receive the bytes. The
    // slot stays in the set so that its code can be asked for later.
    for (int i = 0; i < set.count; ++i) {
        if (!set.writable[i]) continue;
        lseek(set.fd[i], 0, SEEK_END);
        errno = 0;
        if (io_write_full64(set.fd[i], p, n) != n) {
            set.writable[i] = 0;
            set.rc[i] = file_write_fault(errno);
            out_log_failure_untold = 1;
        }
    }
}

void log_write_out(out_log_set& set, out_log_buffer* buf)
{
    if (!buf || buf->fill == 0) return;
    log_write_all(set, buf->bytes, buf->fill);
    // Emptied even after a failed write: the logs that succeeded already hold these bytes and
    // would get them twice.
    buf->fill = 0;
}

void log_add(out_log_set& set, out_log_buffer* buf, const char* p, int64_t n)
{
    if (set.count == 0 || n <= 0) return;
    if (n > OUT_LOGBUF) {
        log_write_out(set, buf);
        log_write_all(set, p, n);
        return;
    }
    // With 500 bytes held and 20 coming, 520 exceeds 512: the 500 are written out and the 20 start
    // the buffer afresh.
    if (buf->fill + n > OUT_LOGBUF) log_write_out(set, buf);
    memcpy(buf->bytes + buf->fill, p, static_cast<size_t>(n));
    buf->fill += static_cast<int32_t>(n);
}

// The directives that re-create the stream's state at the end of a markup
// log that was just attached or detached.
void write_state(out_stream* s, int fd)
{
    char b[128];
    // The first run of a line that holds text (a paragraph indent alone does
    // not count), else the current style.
    uint16_t st = !s->fresh ? s->run_style[0] : s->style;
    const char* cls;
    switch (st & OUT_STYLE_CLASS) {
    case 1: cls = "{res}"; break;
    case 2: cls = "{txt}"; break;
    case 5: cls = "{com}"; break;
    default: cls = "{err}"; break;
    }
    // Bold wins when italic is set too: style 18 (class 2 plus bold 16) gives {txt}{bf}{ul off}.
    const char* font = (st & OUT_STYLE_BOLD) ? "{bf}" : (st & OUT_STYLE_ITALIC) ? "{it}" : "{sf}";
    int n = snprintf(b, sizeof b, "{ovtx}\n%s%s%s", cls, font, (st & OUT_STYLE_UNDERLINE) ? "{ul on}" : "{ul off}");
    if (s->mode == OUT_MODE_ASIS) n += snprintf(b + n, sizeof b - static_cast<size_t>(n), "{asis}\n");
    else if (s->mode == OUT_MODE_PARA)
        n += snprintf(b + n, sizeof b - static_cast<size_t>(n), "{p %d %d %d}\n", s->first_indent, s->other_indent,
                      s->saved_width - s->width);
    else if (s->mode == OUT_MODE_OLDHELP) n += snprintf(b + n, sizeof b - static_cast<size_t>(n), "{s6hlp}\n");
    // Goes past the shared buffer, which log_op has written out before an attach or an operation
    // 2, so the directives land after the text.
    lseek(fd, 0, SEEK_END);
    io_write_full(fd, b, n);
}

int log_op(out_stream* s, out_log_set& set, out_log_buffer* buf, int fd, int op, bool markup)
{
    int idx = -1;
    for (int i = 0; i < set.count; ++i)
        if (set.fd[i] == fd) idx = i;
    if (op == 1) {
        if (idx >= 0) return 0;
        if (set.count >= OUT_LOGS_MAX) return 1;
        // The buffer holds text from before this log came. It goes to the earlier logs, or is
        // dropped when there are none, so the new log does not receive it.
        log_write_out(set, buf);
        set.fd[set.count] = fd;
        set.writable[set.count] = 1;
        set.rc[set.count] = 0;
        set.told[set.count] = 0;
        set.count++;
    } else if (op == 2 || op == 3) {
        if (idx < 0) return 1;
        // Operation 3 leaves the buffered bytes to the remaining logs; the detached one misses
        // them.
        if (op == 2) log_write_out(set, buf);
        // The parallel arrays move together to keep the slots dense; a field added to out_log_set
        // must move here too and be reset on attach.
        for (int i = idx; i + 1 < set.count; ++i) {
            set.fd[i] = set.fd[i + 1];
            set.writable[i] = set.writable[i + 1];
            set.rc[i] = set.rc[i + 1];
            set.told[i] = set.told[i + 1];
        }
        set.count--;
    } else {
        return 1;
    }
    if (markup) write_state(s, fd);
    return 0;
}

}  // namespace

int out_stream_ovtxlog(out_stream* s, int fd, int op) { return log_op(s, s->mlog, s->mbuf, fd, op, true); }
int out_stream_textlog(out_stream* s, int fd, int op) { return log_op(s, s->tlog, s->tbuf, fd, op, false); }

bool out_stream_log_room(const out_stream* s, bool markup)
{
    return (markup ? s->mlog.count : s->tlog.count) < OUT_LOGS_MAX;
}

uint8_t out_log_failure_untold = 0;

int32_t out_stream_log_rc(const out_stream* s, int fd)
{
    for (const out_log_set* set : {&s->mlog, &s->tlog})
        for (int i = 0; i < set->count; ++i)
            if (set->fd[i] == fd && set->rc[i]) return set->rc[i];
    return 0;
}

void out_stream_log_failures_tell(out_stream* s, void (*tell)(int fd, int32_t code))
{
    // Cleared before the calls, because output written by tell may fail on another log and must be
    // able to raise the flag again.
    out_log_failure_untold = 0;
    for (out_log_set* set : {&s->mlog, &s->tlog})
        for (int i = 0; i < set->count; ++i) {
            if (!set->rc[i] || set->told[i]) continue;
            // Marked before the call, so that the repeated scan passes over this slot instead of
            // reporting it without end.
            set->told[i] = 1;
            // The hook writes output, which may change the set: start over.
            if (tell) {
                tell(set->fd[i], set->rc[i]);
                out_stream_log_failures_tell(s, tell);
                return;
            }
        }
}

void out_stream_logs_flush(out_stream* s)
{
    log_write_out(s->mlog, s->mbuf);
    log_write_out(s->tlog, s->tbuf);
}

void out_log_markup(out_stream* s, const char* p, long n)
{
    // Reads the last byte, so n must be at least 1. For a lone newline log_add ignores the empty
    // first part and just the line end is logged.
    if (p[n - 1] == '\n') {
        log_add(s->mlog, s->mbuf, p, n - 1);
        const char* eol = set_eolchar_text();
        log_add(s->mlog, s->mbuf, eol, static_cast<int64_t>(strlen(eol)));
    } else {
        log_add(s->mlog, s->mbuf, p, n);
    }
}

void out_log_text_line(out_stream* s)
{
    char buf[OUT_LINE_MAX + 8];
    int n = s->len;
    memcpy(buf, s->text, static_cast<size_t>(n));
    for (int i = 0; i < s->nruns; ++i) {
        if (!(s->run_style[i] & OUT_STYLE_LINEDRAW)) continue;
        // With runs starting at 0 and 10 in a line of 30 bytes, the first covers 0 to 9 and the
        // last 10 to 29.
        int end = i + 1 < s->nruns ? s->run_start[i + 1] : n;
        for (int k = s->run_start[i]; k < end; ++k) {
            unsigned char c = static_cast<unsigned char>(buf[k]);
            if (c >= 5 && c <= 8) buf[k] = '+';
            else if (c == 1 || c == 2) buf[k] = '-';
            else if (c == 3 || c == 4) buf[k] = '|';
        }
    }
    const char* eol = set_eolchar_text();
    size_t el = strlen(eol);
    memcpy(buf + n, eol, el);
    log_add(s->tlog, s->tbuf, buf, static_cast<int64_t>(n + el));
}

// ---------------------------------------------------------------------------
// Paging

void out_line_shown(out_stream* s)
{
    if (s->page_len != 0 && s->more_enabled && ++s->lines_shown >= s->page_len) out_more_prompt(s);
}

int32_t out_more_prompt(out_stream* s)
{
    if (!s || !s->sink || !s->more_enabled || !more.ready) return 0;
    // While the interface's events are held (a command it runs at once, for
    // a window or another program's request) no key and no More or Break
    // can reach the pause, which would wait for good: the output goes on
    // as in a batch.
    if (gui_pump_disabled) return 0;
    int32_t key = s->sink(s->user, more.prompt, 5);
    if (key == 3 || key == 113) {
        // Stop the output: with Break interruption off the break is parked.
        util_break_request();
        s->lines_shown = 0;
        return 113;
    }
    if (key == 10 || key == 13 || key == 108) {
        // With page_len 20 the next line makes the count 21 and pauses again, while a reset to 0
        // lets 20 lines through.
        s->lines_shown = s->page_len;  // one more line
        return key;
    }
    s->lines_shown = 0;  // one more page
    return key;
}

void out_more_set_prompt(const uint8_t* record)
{
    unsigned total = out_get16(record);
    // A record too long to keep leaves an earlier prompt in use.
    if (total < k_prompt_size) {
        memcpy(more.prompt, record, total);
        more.ready = 1;
    }
}

int32_t out_stream_put_line(out_stream* s, const uint8_t* record, int to_logs)
{
    if (to_logs && s->tlog.count) {
        char buf[OUT_LINE_MAX + 8];
        // At most 255 bytes come back, which leaves 8 bytes of buf for the line end, written over
        // the NUL.
        int n = out_record_plain_text(record, buf, OUT_LINE_MAX + 1);
        const char* eol = set_eolchar_text();
        size_t el = strlen(eol);
        memcpy(buf + n, eol, el);
        log_add(s->tlog, s->tbuf, buf, static_cast<int64_t>(n + el));
    }
    if (s->sink) s->sink(s->user, record, 1);
    if (s->page_len != 0 && s->more_enabled && ++s->lines_shown >= s->page_len) return out_more_prompt(s);
    return 0;
}
