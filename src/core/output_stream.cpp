/*
 * Manages the life, settings and input of output streams. Plain text has its braces turned into
 * directives and joins markup in out_stream_ovtx, which copies the raw input to the markup logs
 * and then passes it to the renderer. Flushing shows the sink a line still in progress, then
 * notifies it, and a full flush also writes the logs. The first stream created also renders the
 * "--more--" prompt through a temporary stream. A nesting count shared by writes and flushes tells
 * others when a stream is busy.
 */
#include "core/output_stream.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "core/out_record.h"
#include "core/ovtx_render.h"

out_stream* out_current = nullptr;
out_stream* out_results = nullptr;

namespace {

struct stream_state {
    int32_t more_mode = 0;         // a copy of the more setting; 1 means off
    uint8_t prompt_prepared = 0;   // the "--more--" record was made (or is being made)
    int32_t writing = 0;           // the writes and flushes under way, nested
} ss;

// A count rather than a flag, because a sink may write to a stream while being handed a line: the
// count goes from 1 to 2 and back to 1, which still reads as writing.
struct writing_scope {
    writing_scope() { ++ss.writing; }
    ~writing_scope() { --ss.writing; }
    writing_scope(const writing_scope&) = delete;
    writing_scope& operator=(const writing_scope&) = delete;
};

int32_t prompt_sink(void*, const uint8_t* data, int op)
{
    // Only op 1, which brings a line record, matters here; the other notifications are ignored.
    if (op == 1) out_more_set_prompt(data);
    return 0;
}

void prepare_prompt()
{
    // Set before the stream is made, because out_stream_new calls this function while the flag is
    // clear and would recurse without end. A failed allocation clears it again, so the next new
    // stream retries.
    ss.prompt_prepared = 1;
    out_stream* t = out_stream_new(0);
    if (!t) {
        ss.prompt_prepared = 0;
        return;
    }
    out_stream_set_sink(t, prompt_sink, nullptr);
    static const char text[] = "{clearmore:{hline 2}more{hline 2}}\n";
    out_stream_ovtx(t, text, static_cast<long>(sizeof text - 1));
    // With the sink removed, out_stream_free has nothing to notify.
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
        // The previous buffer ended in a carriage return that was already passed on as a line end,
        // so a leading "\n" is its second half. "a\r" followed by "\nb" gives "a\n" and then "b".
        if (*p == '\n') {
            ++p;
            --n;
        }
    }
    // The next carriage return, found once and again only when passed: most
    // input has none, and the line ends are found by memchr.
    const char* cr = static_cast<const char*>(memchr(p, '\r', static_cast<size_t>(n)));
    while (n > 0) {
        if (cr && cr < p) cr = static_cast<const char*>(memchr(p, '\r', static_cast<size_t>(n)));
        // Searching for "\n" only up to the next carriage return finds whichever comes first
        // without rescanning the rest.
        const long lim = cr ? cr - p : n;
        const char* q = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(lim)));
        long i = q ? q - p : lim;
        // No line end is left: the tail goes on as it is, and a later buffer can continue the
        // line.
        if (i == n) {
            put(p, n);
            return;
        }
        if (p[i] == '\n') {
            put(p, i + 1);
        } else {
            // The input cannot be altered, so the line is copied to carry its "\n" in the same
            // write. Up to 1023 bytes fit beside it; longer lines take two writes.
            char line[1024];
            if (i < static_cast<long>(sizeof line)) {
                memcpy(line, p, static_cast<size_t>(i));
                line[i] = '\n';
                put(line, i + 1);
            } else {
                put(p, i);
                put("\n", 1);
            }
            // A carriage return at the very end may be half of a pair split between buffers, which
            // the next call settles through *pending_cr. Inside a buffer the "\n" is skipped right
            // away.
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
    // If either buffer is missing, everything is released; delete accepts the null one.
    if (!s->mbuf || !s->tbuf) {
        delete s->mbuf;
        delete s->tbuf;
        delete s;
        return nullptr;
    }
    s->kind = static_cast<uint8_t>(kind);
    s->mode = OUT_MODE_OVTX;
    out_line_start(s, 0);
    if (!ss.prompt_prepared) prepare_prompt();
    return s;
}

void out_stream_free(out_stream* s)
{
    if (!s) return;
    // The order matters: the sink hears of the end while the stream is still whole, the logs are
    // written while their buffers exist, and the globals are cleared so that neither is left
    // pointing at freed memory.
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

// Holds the width within 40 to 255: 20 becomes 40 and 300 becomes 255. out_stream_set_layout goes
// through here too.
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
    const writing_scope writing;
    // Logged before rendering, so the markup logs get the bytes as they were given.
    if (s->mlog.count) out_log_markup(s, p, n);
    out_render_write(s, p, n);
}

void out_stream_plain(out_stream* s, const char* p, long n)
{
    if (n <= 0) return;
    // In these two modes the text is passed on with its braces untouched instead of being turned
    // into directives.
    if (s->mode == OUT_MODE_ASIS || s->mode == OUT_MODE_OLDHELP) {
        out_stream_ovtx(s, p, n);
        return;
    }
    const char* e = p + n;
    // Each brace is sent as the directive that shows it.
    const char* open = static_cast<const char*>(memchr(p, '{', static_cast<size_t>(n)));
    const char* close = static_cast<const char*>(memchr(p, '}', static_cast<size_t>(n)));
    // Takes the nearer of the two braces, then searches again only for the kind just used. "a{b}"
    // goes out as "a", "{c -(}", "b", "{c )-}"; both directives are 6 bytes long.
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

void out_stream_flush_shown(out_stream* s)
{
    const writing_scope writing;
    if (s->sink) {
        // A line still in progress goes to the sink with op 2, where a prompt line arrives with op
        // 1. Op 3 follows whether or not there was such a line.
        if (s->len > 0) {
            out_line_build(s, s->record, 1);
            s->sink(s->user, s->record, 2);
        }
        s->sink(s->user, nullptr, 3);
    }
}

void out_stream_flush(out_stream* s)
{
    out_stream_flush_shown(s);
    out_stream_logs_flush(s);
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
    // The directive is skipped only when the class already matches and no input or word is
    // pending; otherwise it is sent even if the style looks right.
    if ((s->style & OUT_STYLE_CLASS) == cls && s->pend_len == 0 && s->word_len == 0) return;
    // The four directives are each 5 bytes long; one of another length would need its own count.
    out_stream_ovtx(s, d, 5);
}

void out_stream_restart(out_stream* s)
{
    if (s->mode == OUT_MODE_OVTX && s->pend_len == 0) return;
    out_stream_ovtx(s, OUT_OVTX_HEADER, OUT_OVTX_HEADER_LEN);
}

void out_stream_begin_command(out_stream* s)
{
    out_stream_restart(s);
    // The style is read after the restart, which may have changed it, and a directive is sent only
    // for what still differs.
    if ((s->style & OUT_STYLE_CLASS) != OUT_CLASS_COMMAND) out_stream_ovtx(s, "{com}", 5);
    if (s->style & OUT_STYLE_FONT) out_stream_ovtx(s, "{sf}", 4);
    if (s->style & OUT_STYLE_UNDERLINE) out_stream_ovtx(s, "{ul off}", 8);
}

bool out_stream_writing() { return ss.writing > 0; }

int32_t out_more_now() { return out_more_prompt(out_current); }

int out_more_mode() { return ss.more_mode; }

void out_set_more_mode(int mode)
{
    // Setting the mode already in force leaves the stream's more_enabled alone, whereas
    // out_init_more_mode applies it regardless.
    if (mode == ss.more_mode) return;
    out_init_more_mode(mode);
}

void out_init_more_mode(int mode)
{
    ss.more_mode = mode;
    // Only the current stream is updated; others keep their own setting until out_stream_set_more
    // changes it.
    if (out_current) out_current->more_enabled = mode != 1;
}

// The null test keeps two unset pointers from counting as a match.
int out_to_results() { return out_current != nullptr && out_current == out_results; }
