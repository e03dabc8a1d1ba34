#include "core/output_stream.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "core/events.h"
#include "core/files.h"
#include "core/hooks.h"
#include "core/output.h"
#include "core/ovtx_render.h"
#include "core/settings.h"

out_stream* out_current = nullptr;
out_stream* out_results = nullptr;

namespace {

constexpr char k_header[] = "{ovtx}\n";
constexpr int k_header_len = 7;
constexpr int k_prompt_size = 80;

struct more_state {
    int32_t mode = 0;  // a copy of the more setting; 1 means off
    uint8_t prompt[k_prompt_size];
    uint8_t ready = 0;     // the prompt record fits and is prepared
    uint8_t prepared = 0;  // preparation ran (or is running)
} more;

struct capture_state {
    int active = 0;
    out_stream* stream = nullptr;
    out_stream* saved_current = nullptr;
    uint8_t threshold = 0;
    uint8_t level = 0;
    int interrupt_on = 1;
    int32_t flag = 0;
} cap;

unsigned get16(const uint8_t* p) { return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8); }

// ---------------------------------------------------------------------------
// Logs

void log_write_all(out_log_set& set, const char* p, int64_t n)
{
    for (int i = 0; i < set.count; ++i) {
        if (!set.writable[i]) continue;
        lseek(set.fd[i], 0, SEEK_END);
        if (io_write_full64(set.fd[i], p, n) != n) set.writable[i] = 0;
    }
}

void log_write_out(out_log_set& set, out_log_buffer* buf)
{
    if (!buf || buf->fill == 0) return;
    log_write_all(set, buf->bytes, buf->fill);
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
    if (buf->fill + n > OUT_LOGBUF) log_write_out(set, buf);
    memcpy(buf->bytes + buf->fill, p, static_cast<size_t>(n));
    buf->fill += static_cast<int32_t>(n);
}

void log_markup(out_stream* s, const char* p, long n)
{
    if (p[n - 1] == '\n') {
        log_add(s->mlog, s->mbuf, p, n - 1);
        const char* eol = set_eolchar_text();
        log_add(s->mlog, s->mbuf, eol, static_cast<int64_t>(strlen(eol)));
    } else {
        log_add(s->mlog, s->mbuf, p, n);
    }
}

// Turns the line-drawing codes of runs with bit 128 into plain characters,
// within the first limit bytes of text.
void linedraw_to_ascii(const uint8_t* runs, char* text, int limit)
{
    unsigned n = get16(runs);
    for (unsigned i = 0; i <= n; ++i) {
        const uint8_t* r = runs + 2 + 4 * i;
        unsigned start = get16(r);
        unsigned style = get16(r + 2);
        unsigned end = get16(r + 4);  // the next run's start, or the final end
        if (!(style & OUT_STYLE_LINEDRAW)) continue;
        for (unsigned k = start; k < end && static_cast<int>(k) < limit; ++k) {
            unsigned char c = static_cast<unsigned char>(text[k]);
            if (c >= 5 && c <= 8) text[k] = '+';
            else if (c == 1 || c == 2) text[k] = '-';
            else if (c == 3 || c == 4) text[k] = '|';
        }
    }
}

void text_log_line(out_stream* s)
{
    char buf[OUT_LINE_MAX + 8];
    int n = s->len;
    memcpy(buf, s->text, static_cast<size_t>(n));
    for (int i = 0; i < s->nruns; ++i) {
        if (!(s->run_style[i] & OUT_STYLE_LINEDRAW)) continue;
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
    const char* font = (st & OUT_STYLE_BOLD) ? "{bf}" : (st & OUT_STYLE_ITALIC) ? "{it}" : "{sf}";
    int n = snprintf(b, sizeof b, "{ovtx}\n%s%s%s", cls, font, (st & OUT_STYLE_UNDERLINE) ? "{ul on}" : "{ul off}");
    if (s->mode == OUT_MODE_ASIS) n += snprintf(b + n, sizeof b - static_cast<size_t>(n), "{asis}\n");
    else if (s->mode == OUT_MODE_PARA)
        n += snprintf(b + n, sizeof b - static_cast<size_t>(n), "{p %d %d %d}\n", s->first_indent, s->other_indent,
                      s->saved_width - s->width);
    else if (s->mode == OUT_MODE_OLDHELP) n += snprintf(b + n, sizeof b - static_cast<size_t>(n), "{s6hlp}\n");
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
        log_write_out(set, buf);
        set.fd[set.count] = fd;
        set.writable[set.count] = 1;
        set.count++;
    } else if (op == 2 || op == 3) {
        if (idx < 0) return 1;
        if (op == 2) log_write_out(set, buf);
        for (int i = idx; i + 1 < set.count; ++i) {
            set.fd[i] = set.fd[i + 1];
            set.writable[i] = set.writable[i + 1];
        }
        set.count--;
    } else {
        return 1;
    }
    if (markup) write_state(s, fd);
    return 0;
}

// ---------------------------------------------------------------------------

int32_t prompt_sink(void*, const uint8_t* data, int op)
{
    if (op == 1) {
        unsigned total = get16(data);
        if (total < k_prompt_size) {
            memcpy(more.prompt, data, total);
            more.ready = 1;
        }
    }
    return 0;
}

void prepare_prompt()
{
    more.prepared = 1;
    out_stream* t = out_stream_new(0);
    if (!t) {
        more.prepared = 0;
        return;
    }
    out_stream_set_sink(t, prompt_sink, nullptr);
    static const char text[] = "{clearmore:{hline 2}more{hline 2}}\n";
    out_stream_ovtx(t, text, static_cast<long>(sizeof text - 1));
    out_stream_set_sink(t, nullptr, nullptr);
    out_stream_free(t);
}

// Passes input with any line-end convention on as lines ending in "\n".
void feed_lines(uint8_t* pending_cr, out_stream* s, const char* p, long n, bool plain)
{
    auto put = [&](const char* b, long k) {
        if (plain) out_stream_plain(s, b, k);
        else out_stream_ovtx(s, b, k);
    };
    if (n <= 0) return;
    if (*pending_cr) {
        *pending_cr = 0;
        if (*p == '\n') {
            ++p;
            --n;
        }
    }
    while (n > 0) {
        long i = 0;
        while (i < n && p[i] != '\n' && p[i] != '\r') ++i;
        if (i == n) {
            put(p, n);
            return;
        }
        if (p[i] == '\n') {
            put(p, i + 1);
        } else {
            char line[1024];
            if (i < static_cast<long>(sizeof line)) {
                memcpy(line, p, static_cast<size_t>(i));
                line[i] = '\n';
                put(line, i + 1);
            } else {
                put(p, i);
                put("\n", 1);
            }
            if (i + 1 == n) {
                *pending_cr = 1;
            } else if (p[i + 1] == '\n') {
                ++i;
            }
        }
        p += i + 1;
        n -= i + 1;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Life and settings

out_stream* out_stream_new(int kind)
{
    out_stream* s = new (std::nothrow) out_stream;
    if (!s) return nullptr;
    s->mbuf = new (std::nothrow) out_log_buffer;
    s->tbuf = new (std::nothrow) out_log_buffer;
    if (!s->mbuf || !s->tbuf) {
        delete s->mbuf;
        delete s->tbuf;
        delete s;
        return nullptr;
    }
    s->kind = static_cast<uint8_t>(kind);
    s->mode = OUT_MODE_OVTX;
    out_line_start(s, 0);
    if (!more.prepared) prepare_prompt();
    return s;
}

void out_stream_free(out_stream* s)
{
    if (!s) return;
    if (s->sink) {
        s->sink(s->user, nullptr, 3);
        s->sink(s->user, nullptr, 4);
    }
    out_stream_logs_flush(s);
    if (out_current == s) out_current = nullptr;
    if (out_results == s) out_results = nullptr;
    delete s->mbuf;
    delete s->tbuf;
    delete s;
}

void out_stream_set_sink(out_stream* s, out_sink_fn fn, void* user)
{
    s->sink = fn;
    s->user = user;
}

void out_stream_set_width(out_stream* s, int n) { s->width = n < 40 ? 40 : n > 255 ? 255 : n; }
int out_stream_width(const out_stream* s) { return s->width; }
void out_stream_set_pagelen(out_stream* s, int n) { s->page_len = n < 0 ? 0 : n; }
void out_stream_set_underline(out_stream* s, int can) { s->can_underline = can ? 1 : 0; }
void out_stream_reset_lines_shown(out_stream* s) { s->lines_shown = 0; }
void out_stream_set_more(out_stream* s, int enabled) { s->more_enabled = enabled ? 1 : 0; }
void out_stream_set_symbolmap(out_stream* s, int flag) { s->symbolmap = flag ? 1 : 0; }

void out_stream_set_layout(out_stream* s, const out_layout* layout)
{
    out_stream_set_width(s, layout->width);
    s->can_underline = layout->can_underline;
}

void out_stream_get_layout(const out_stream* s, out_layout* layout)
{
    layout->width = s->width;
    layout->can_underline = s->can_underline;
}

int32_t out_stream_notify(out_stream* s, int op) { return s->sink ? s->sink(s->user, nullptr, op) : 0; }

// ---------------------------------------------------------------------------
// Input

void out_stream_ovtx(out_stream* s, const char* p, long n)
{
    if (n <= 0) return;
    if (s->mlog.count) log_markup(s, p, n);
    // The header line "{ovtx}\n" counts only where it ends a write; it may
    // arrive split over several writes.
    if (s->header_match > 0) {
        int k = s->header_match;
        long m = k_header_len - k < n ? k_header_len - k : n;
        if (memcmp(p, k_header + k, static_cast<size_t>(m)) == 0) {
            k += static_cast<int>(m);
            if (k < k_header_len) {
                s->header_match = k;
                return;
            }
            s->header_match = 0;
            out_set_mode(s, OUT_MODE_OVTX);
            p += m;
            n -= m;
            if (n <= 0) return;
        } else {
            s->header_match = 0;
            out_render(s, k_header, k);
        }
    }
    int t = 0;
    for (int l = n < k_header_len ? static_cast<int>(n) : k_header_len; l > 0; --l) {
        if (p[n - l] == '{' && memcmp(p + n - l, k_header, static_cast<size_t>(l)) == 0) {
            t = l;
            break;
        }
    }
    out_render(s, p, n - t);
    if (t == k_header_len) out_set_mode(s, OUT_MODE_OVTX);
    else if (t > 0) s->header_match = t;
}

void out_stream_plain(out_stream* s, const char* p, long n)
{
    if (n <= 0) return;
    if (s->mode == OUT_MODE_ASIS || s->mode == OUT_MODE_OLDHELP) {
        out_stream_ovtx(s, p, n);
        return;
    }
    const char* e = p + n;
    // Each brace is sent as the directive that shows it.
    const char* open = static_cast<const char*>(memchr(p, '{', static_cast<size_t>(n)));
    const char* close = static_cast<const char*>(memchr(p, '}', static_cast<size_t>(n)));
    while (open || close) {
        const char* q = !close || (open && open < close) ? open : close;
        if (q > p) out_stream_ovtx(s, p, q - p);
        out_stream_ovtx(s, *q == '{' ? "{c -(}" : "{c )-}", 6);
        p = q + 1;
        if (q == open) open = static_cast<const char*>(memchr(p, '{', static_cast<size_t>(e - p)));
        else close = static_cast<const char*>(memchr(p, '}', static_cast<size_t>(e - p)));
    }
    if (e > p) out_stream_ovtx(s, p, e - p);
}

void out_stream_text(uint8_t* pending_cr, out_stream* s, const char* bytes, long n)
{
    feed_lines(pending_cr, s, bytes, n, false);
}

void out_stream_plain_text(uint8_t* pending_cr, out_stream* s, const char* bytes, long n)
{
    feed_lines(pending_cr, s, bytes, n, true);
}

void out_stream_flush(out_stream* s)
{
    if (s->sink) {
        if (s->len > 0) {
            out_line_build(s, s->record, 1);
            s->sink(s->user, s->record, 2);
        }
        s->sink(s->user, nullptr, 3);
    }
    out_stream_logs_flush(s);
}

void out_stream_logs_flush(out_stream* s)
{
    log_write_out(s->mlog, s->mbuf);
    log_write_out(s->tlog, s->tbuf);
}

void out_stream_set_class(out_stream* s, int cls)
{
    if (s->mode != OUT_MODE_OVTX && s->mode != OUT_MODE_PARA) return;
    const char* d;
    switch (cls) {
    case 1: d = "{res}"; break;
    case 2: d = "{txt}"; break;
    case 4: d = "{err}"; break;
    case 5: d = "{com}"; break;
    default: return;
    }
    if ((s->style & OUT_STYLE_CLASS) == cls && s->pend_len == 0 && s->word_len == 0) return;
    out_stream_ovtx(s, d, 5);
}

void out_stream_restart(out_stream* s)
{
    if (s->mode == OUT_MODE_OVTX && s->pend_len == 0) return;
    out_stream_ovtx(s, k_header, k_header_len);
}

void out_stream_begin_command(out_stream* s)
{
    out_stream_restart(s);
    if ((s->style & OUT_STYLE_CLASS) != OUT_CLASS_COMMAND) out_stream_ovtx(s, "{com}", 5);
    if (s->style & OUT_STYLE_FONT) out_stream_ovtx(s, "{sf}", 4);
    if (s->style & OUT_STYLE_UNDERLINE) out_stream_ovtx(s, "{ul off}", 8);
}

int out_stream_ovtxlog(out_stream* s, int fd, int op) { return log_op(s, s->mlog, s->mbuf, fd, op, true); }
int out_stream_textlog(out_stream* s, int fd, int op) { return log_op(s, s->tlog, s->tbuf, fd, op, false); }

// ---------------------------------------------------------------------------
// Finished lines and paging

void out_stream_line_done(out_stream* s)
{
    if (s->link_state == 2) out_link_close(s, 2);
    if (s->tlog.count) text_log_line(s);
    if (s->sink) {
        if (s->mode == OUT_MODE_PARA) s->para_lines++;
        out_line_build(s, s->record, 0);
        s->sink(s->user, s->record, 1);
    }
    if (s->page_len != 0 && s->more_enabled && ++s->lines_shown >= s->page_len) out_more_prompt(s);
}

int32_t out_stream_put_line(out_stream* s, const uint8_t* record, int to_logs)
{
    if (to_logs && s->tlog.count) {
        char buf[OUT_LINE_MAX + 8];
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

int32_t out_more_prompt(out_stream* s)
{
    if (!s || !s->sink || !s->more_enabled || !more.ready) return 0;
    int32_t key = s->sink(s->user, more.prompt, 5);
    if (key == 3 || key == 113) {
        // Stop the output: with Break interruption off the break is parked.
        util_break_request();
        s->lines_shown = 0;
        return 113;
    }
    if (key == 10 || key == 13 || key == 108) {
        s->lines_shown = s->page_len;  // one more line
        return key;
    }
    s->lines_shown = 0;  // one more page
    return key;
}

int32_t out_more_now() { return out_more_prompt(out_current); }

void out_set_more_mode(int mode)
{
    if (mode == more.mode) return;
    out_init_more_mode(mode);
}

void out_init_more_mode(int mode)
{
    more.mode = mode;
    if (out_current) out_current->more_enabled = mode != 1;
}

int out_to_results() { return out_current != nullptr && out_current == out_results; }

// ---------------------------------------------------------------------------
// Capture

int out_capture_begin(out_sink_fn sink, void* window, int width)
{
    if (cap.active) return 1;
    out_stream* t = out_stream_new(0);
    if (!t) return 1;
    cap.saved_current = out_current;
    cap.threshold = out_threshold;
    cap.level = out_level;
    cap.interrupt_on = break_value != 0;
    cap.flag = break_flag;
    if (out_capture_hook) out_capture_hook(0);
    out_stream_set_sink(t, sink, window);
    t->can_underline = 1;
    out_stream_set_width(t, width);
    out_current = t;
    out_threshold = 0;
    out_level = OUT_TEXT;
    util_break_interrupt_switch(0);
    break_parked = 0;
    break_flag = 0;
    out_stream_ovtx(t, "{txt}", 5);
    cap.stream = t;
    cap.active = 1;
    return 0;
}

void out_capture_end()
{
    if (!cap.active) return;
    out_stream_free(cap.stream);
    cap.stream = nullptr;
    out_current = cap.saved_current;
    if (out_capture_hook) out_capture_hook(1);
    out_threshold = cap.threshold;
    out_level = cap.level;
    break_parked = 0;
    break_flag = 0;
    util_break_interrupt_switch(cap.interrupt_on);
    break_flag = cap.flag;
    cap.active = 0;
}

int out_capture_active() { return cap.active; }

// ---------------------------------------------------------------------------
// Record readers

out_line_view out_record_view(const uint8_t* record)
{
    out_line_view v;
    v.text = reinterpret_cast<const char*>(record + get16(record + OUT_REC_TEXT));
    v.len = record[OUT_REC_TEXTLEN] - 1;
    v.continues_paragraph = record[OUT_REC_CONTINUES];
    return v;
}

int out_record_plain_text(const uint8_t* record, char* dst, int cap)
{
    if (cap <= 0) return 0;
    out_line_view v = out_record_view(record);
    int n = v.len < cap - 1 ? v.len : cap - 1;
    memcpy(dst, v.text, static_cast<size_t>(n));
    linedraw_to_ascii(record + get16(record + OUT_REC_RUNS), dst, n);
    dst[n] = 0;
    return n;
}

int out_run_at(const uint8_t* runs, int pos, uint16_t* style)
{
    unsigned n = get16(runs);
    for (unsigned i = 0; i <= n; ++i) {
        const uint8_t* r = runs + 2 + 4 * i;
        int start = static_cast<int>(get16(r));
        int end = static_cast<int>(get16(r + 4));
        if (start == pos || (start <= pos && pos < end)) {
            *style = static_cast<uint16_t>(get16(r + 2));
            return end;
        }
    }
    *style = 0;
    return 0;
}

int out_line_has_linedraw(const uint8_t* runs)
{
    unsigned n = get16(runs);
    for (unsigned i = 0; i <= n; ++i)
        if (get16(runs + 2 + 4 * i + 2) & OUT_STYLE_LINEDRAW) return 1;
    return 0;
}

void out_line_linedraw_to_ascii(const uint8_t* runs, char* text) { linedraw_to_ascii(runs, text, OUT_LINE_MAX); }

const uint8_t* out_line_link_at(const uint8_t* links, int pos, int* index)
{
    int count = links[0];
    const uint8_t* p = links + 1;
    for (int i = 0; i < count; ++i) {
        if (p[0] <= pos && pos < p[1]) {
            *index = i;
            return p;
        }
        p += 4 + p[3];
    }
    *index = -1;
    return nullptr;
}

const char* out_link_fields(const uint8_t* link, int* type)
{
    if (!link) {
        *type = 0;
        return nullptr;
    }
    *type = link[2];
    return reinterpret_cast<const char*>(link + 4);
}
