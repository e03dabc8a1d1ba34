/*
 * Turns the text that commands print into writes on out_current. The print helpers funnel into
 * out_write_n, where a write below out_threshold is dropped, the text class is matched to
 * out_level, events are polled at intervals and the stream receives the bytes as plain text or
 * markup. The value handed back is normally break_flag, so a nonzero result tells a printing loop
 * to stop. Status text lives in one static buffer and goes to an interface hook. A capture swaps
 * the stream, level, threshold and break state, so its begin and end must be paired.
 */
#include "core/output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/events.h"
#include "core/fmt.h"
#include "core/hooks.h"
#include "core/output_stream.h"
#include "core/settings.h"

uint8_t out_level = OUT_TEXT;
uint8_t out_threshold = 0;
uint8_t out_entry_threshold = 0;
uint32_t out_threshold_sets = 0;
char out_fmtbuf_text[OUT_FMTBUF_SIZE];
int32_t out_write_counter = 0;

namespace {

constexpr int k_status_max = 5286;
constexpr int k_repeat_max = 509;
constexpr int k_piece = 1024;

// Indexed by out_level, which out_sync_class first checks to be at most 4. Levels 1 and 2 share
// class 2, so text and notes look alike; level 3 gives class 4, which out_stream_set_class sends
// as {err}.
const uint8_t k_class_of_level[5] = {1, 2, 2, 4, 5};

char status_text[k_status_max + 1];

// Polls events once the write counter reaches limit; the poll restarts the
// count whenever the interface lets it run.
inline void pace(int limit)
{
    // Shown and suppressed writes share this one counter: after 100 shown writes, a single
    // suppressed write (limit 100) polls at once.
    if (++out_write_counter >= limit) {
        util_poll_events();
        // In any other gui_state the count stays at or above the limit, so the next write with
        // that limit polls again.
        if (gui_state == 0 || gui_state == 3) out_write_counter = 0;
    }
}

inline bool visible() { return out_level >= out_threshold; }

void status_show(const char* text)
{
    if (text) {
        // out_status_append builds its text in place and passes status_text itself, which then
        // needs no copy. Other text is cut to k_status_max bytes; memmove allows for a pointer
        // into the middle of the buffer.
        if (text != status_text) {
            size_t n = strlen(text);
            if (n > k_status_max) n = k_status_max;
            memmove(status_text, text, n);
            status_text[n] = 0;
        }
    } else {
        status_text[0] = 0;
    }
    if (gui_hooks.set_status_text) gui_hooks.set_status_text(text ? status_text : nullptr);
}

bool status_echo_on() { return out_threshold <= 2 && set_debug; }

// Echo of a status text at level 1 for debugging.
void status_echo(const char* text, bool newline)
{
    uint8_t saved = out_level;
    out_level = OUT_TEXT;
    out_text(text);
    if (newline) out_text("\n");
    out_flush();
    out_level = saved;
}

// The length of the next piece of a markup line: a directive is never cut
// unless it is longer than a piece.
long markup_piece(const char* p, long n)
{
    // Past this test n exceeds k_piece, so the scans below stay inside the text.
    if (n <= k_piece) return n;
    if (*p == '{') {
        int level = 0;
        for (long i = 0; i < k_piece; ++i) {
            if (p[i] == '{') ++level;
            else if (p[i] == '}' && --level == 0) return i + 1;
        }
        return k_piece;
    }
    // Stops short of the next brace, so that the following piece starts on it. With 2000 bytes and
    // the first brace at 300, the piece is 300 long. It is never 0, because *p is not a brace
    // here, and the caller's loop therefore advances.
    const void* b = memchr(p, '{', k_piece);
    return b ? static_cast<const char*>(b) - p : k_piece;
}

// A log write that failed is told once the output that met it is done,
// never from inside the stream's own work.
void tell_log_failures()
{
    // A failure hook that prints comes back here through out_write_n; the flag makes that inner
    // call return instead of reporting again.
    static bool telling = false;
    if (!out_log_failure_untold || telling || !out_results) return;
    telling = true;
    out_stream_log_failures_tell(out_results, out_log_failed_hook);
    telling = false;
}

}  // namespace

// ---------------------------------------------------------------------------
// The core

int32_t out_write_n(const char* text, long n, int form)
{
    // Hidden writes still count towards a poll, so a quiet command that prints in a loop can
    // notice a break.
    if (!visible()) {
        pace(100);
        return break_flag;
    }
    // Only form 0 brings the class into step. Callers using form 1 or 2 keep the class in force,
    // or call out_sync_class themselves first.
    if (form == 0) out_sync_class();
    pace(500);
    // Must come before text[n - 1] is read. An empty write has been paced by now but does not
    // raise the write count.
    if (n <= 0 || !out_current) return break_flag;
    ++out_current->writes;
    out_current->line_ended = text[n - 1] == '\n' ? 1 : 0;
    if (form == 1) out_stream_ovtx(out_current, text, n);
    else out_stream_plain(out_current, text, n);
    if (out_log_failure_untold) tell_log_failures();
    return break_flag;
}

uint64_t out_write_serial() { return out_current ? out_current->writes : 0; }
bool out_line_ended() { return !out_current || out_current->line_ended; }

int32_t out_write(const char* text, int form)
{
    // Tested here as well as in out_write_n to spare the strlen of hidden text; returning at once
    // also keeps the write from being paced twice.
    if (!visible()) {
        pace(100);
        return break_flag;
    }
    return out_write_n(text, static_cast<long>(strlen(text)), form);
}

void out_sync_class()
{
    if (visible() && out_level <= 4 && out_current) out_stream_set_class(out_current, k_class_of_level[out_level]);
}

// What a command shows is flushed often (every display line); the logs
// take it a buffer at a time and are written out whole when the session
// waits for input or runs another program (out_flush_logs).
void out_flush()
{
    if (visible() && out_current) out_stream_flush_shown(out_current);
}

void out_flush_logs()
{
    // Unlike out_flush, this ignores the level and threshold. When the current stream is the
    // Results stream, its logs are written by this call and the next line skips it.
    if (out_current) out_stream_flush(out_current);
    if (out_results && out_results != out_current) out_stream_logs_flush(out_results);
    if (out_log_failure_untold) tell_log_failures();
}

void out_write_log_buffers()
{
    if (out_results) out_stream_logs_flush(out_results);
    if (out_log_failure_untold) tell_log_failures();
}

void out_ovtx_reset()
{
    if (visible() && out_current) out_stream_restart(out_current);
}

// ---------------------------------------------------------------------------
// Text

int32_t out_text(const char* text) { return out_write(text, 0); }
int32_t out_ovtx(const char* text) { return out_write(text, 1); }
int32_t out_text_keepclass(const char* text) { return out_write(text, 2); }

int32_t out_char(int c)
{
    char b = static_cast<char>(c);
    // Line ends and blanks go as markup, which sends no class directive ahead of them. Anything
    // else goes as plain text, so a brace is shown as a brace.
    return out_write_n(&b, 1, (c == '\n' || c == ' ') ? 1 : 0);
}

int32_t out_space() { return out_write_n(" ", 1, 0); }

int32_t out_spaces(int n) { return out_repeat(' ', n); }

int32_t out_repeat(int c, int n)
{
    if (n <= 0) return break_flag;
    // Up to 509 characters go out as one write. A count of 510 takes 510 writes, each of which
    // counts towards the event poll.
    if (n <= k_repeat_max) {
        char b[k_repeat_max];
        memset(b, c, static_cast<size_t>(n));
        return out_write_n(b, n, c == ' ' ? 1 : 0);
    }
    char b = static_cast<char>(c);
    int32_t r = break_flag;
    for (int i = 0; i < n; ++i) r = out_write_n(&b, 1, 0);
    return r;
}

int32_t out_text_pad(const char* text, int n)
{
    // n is the number of blanks added, not a total width: "ab" with 3 gives five characters.
    out_text(text);
    return out_spaces(n);
}

int32_t out_newline() { return out_write_n("\n", 1, 1); }

int32_t out_vbar()
{
    // The bar is sent as markup, which does not set the class, so the class is set by hand first.
    out_sync_class();
    return out_write_n("{c |}", 5, 1);
}

int32_t out_fmtbuf() { return out_write(out_fmtbuf_text, 0); }

int32_t out_catalog_msg(int n)
{
    if (!out_msg_text_hook) return break_flag;
    char b[80];
    // Leaves an empty text to print if the hook writes nothing.
    b[0] = 0;
    out_msg_text_hook(b, n);
    b[sizeof b - 1] = 0;
    return out_write(b, 0);
}

int32_t out_plural_s(long n)
{
    if (n != 1) out_char('s');
    return out_char(' ');
}

int32_t out_error(const char* text)
{
    // The level stays at OUT_ERROR after the return, so later writes are errors too until
    // something sets it back.
    out_level = OUT_ERROR;
    // Leaves any other mode, such as an open paragraph, and closes off pending input before the
    // message is written.
    if (out_threshold <= OUT_ERROR && out_current) out_stream_restart(out_current);
    return out_write(text, 0);
}

int32_t out_error_rc(const char* text, int32_t rc)
{
    out_error(text);
    return rc;
}

int32_t out_text_nomore(const char* text)
{
    if (!visible()) return 0;
    // Zeroing the count before the write gives the text a fresh page, and zeroing it afterwards
    // keeps its lines from bringing on the next pause sooner.
    if (out_current) out_current->lines_shown = 0;
    int32_t r = out_write(text, 0);
    if (out_current) out_current->lines_shown = 0;
    return r;
}

int32_t out_command_text(const char* text)
{
    // Judged at the caller's level, before the switch to OUT_COMMAND. With level 1 and threshold 2
    // nothing is shown, although level 4 would pass.
    if (!visible()) return 0;
    uint8_t saved = out_level;
    out_level = OUT_COMMAND;
    if (out_current) out_current->lines_shown = 0;
    int32_t r = out_write(text, 0);
    if (out_current) out_current->lines_shown = 0;
    out_level = saved;
    return r;
}

int32_t out_dashes_line(int form)
{
    out_sync_class();
    return form == 1 ? out_write_n(".-\n", 3, 1) : out_write_n("{.-}\n", 5, 1);
}

int32_t out_hilite(int form, const char* text)
{
    // In this form the text sits inside a directive and is itself read as markup; the caret form
    // below prints it plain, braces included.
    if (form > 1) {
        out_write_n("{hilite:", 8, 1);
        out_write(text, 1);
        return out_write_n("}", 1, 1);
    }
    out_write_n("^", 1, 0);
    out_write(text, 0);
    return out_write_n("^", 1, 0);
}

int32_t out_textf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    // Output longer than 5299 bytes is cut. The shared buffer is overwritten, so no argument may
    // point into it, and a number left there by earlier formatting is lost.
    vsnprintf(out_fmtbuf_text, sizeof out_fmtbuf_text, fmt, ap);
    va_end(ap);
    return out_write(out_fmtbuf_text, 0);
}

int32_t out_ovtxf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    // The formatted result is read as markup, so a brace that comes from a %s argument can start a
    // directive. Use out_textf for arbitrary text.
    vsnprintf(out_fmtbuf_text, sizeof out_fmtbuf_text, fmt, ap);
    va_end(ap);
    return out_write(out_fmtbuf_text, 1);
}

uint8_t out_set_level(uint8_t level)
{
    uint8_t old = out_level;
    out_level = level;
    return old;
}

// ---------------------------------------------------------------------------
// String values

int32_t out_str_value(const char* value, int as_markup)
{
    if (!value) return break_flag;
    if (value[0] != 0) {
        // A long-string value: printed once the long-string store can hand
        // over its bytes (through out_str_bytes).
        return break_flag;
    }
    return out_str_bytes(value + 1, static_cast<long>(strlen(value + 1)), as_markup);
}

int32_t out_str_bytes(const char* p, long n, int as_markup)
{
    int form = as_markup ? 1 : 0;
    while (n > 0) {
        long i = 0;
        while (i < n && p[i] != '\n' && p[i] != '\r') ++i;
        bool has_end = i < n;
        long next = i;
        if (has_end) {
            next = i + 1;
            // Two different line-end bytes in a row make one line end, two equal ones make two. In
            // "a\r\nb", i is 1 and next becomes 3, so the second pass starts at b; "\n\n" gives an
            // empty line.
            if (next < n && (p[next] == '\n' || p[next] == '\r') && p[next] != p[i]) ++next;
        }
        const char* q = p;
        long rest = i;
        while (rest > 0) {
            long k = as_markup ? markup_piece(q, rest) : (rest < k_piece ? rest : k_piece);
            if (out_write_n(q, k, form)) {
                // On a break the line is closed, so that what prints next does not continue a
                // half-written one.
                out_write_n("\n", 1, 1);
                return break_flag;
            }
            q += k;
            rest -= k;
        }
        if (has_end && out_write_n("\n", 1, 1)) return break_flag;
        if (break_flag) return break_flag;
        p += next;
        n -= next;
    }
    return break_flag;
}

// ---------------------------------------------------------------------------
// Status bar

const char* out_status_text() { return status_text; }

void out_status_msg(const char* text)
{
    if (!text) {
        status_show(nullptr);
        return;
    }
    status_show(text);
    if (*text && status_echo_on()) status_echo(text, true);
}

int32_t out_status_msg_nonl(const char* text)
{
    if (!text) {
        status_show(nullptr);
        return 0;
    }
    status_show(text);
    if (*text && status_echo_on()) status_echo(text, false);
    return 0;
}

void out_status_append(const char* text)
{
    if (!text) {
        status_show(nullptr);
        return;
    }
    if (!*text) return;
    size_t have = strlen(status_text);
    size_t add = strlen(text);
    // The stored text never exceeds k_status_max, since each writer cuts to it, so this
    // subtraction cannot go below zero.
    if (have + add > k_status_max) add = k_status_max - have;
    memcpy(status_text + have, text, add);
    status_text[have + add] = 0;
    status_show(status_text);
    if (status_echo_on()) status_echo(text, false);
}

void out_status_clear()
{
    status_show(nullptr);
    if (status_echo_on()) {
        uint8_t saved = out_level;
        out_level = OUT_TEXT;
        // Ends the line that out_status_msg_nonl and out_status_append leave open in the echo.
        out_newline();
        out_flush();
        out_level = saved;
    }
}

// ---------------------------------------------------------------------------
// Capture

namespace {
// The values in force before the capture, for out_capture_end to put back. There is one slot, so
// captures do not nest. saved_current is not owned, and that stream must outlive the capture.
struct capture_state {
    int active = 0;
    out_stream* stream = nullptr;
    out_stream* saved_current = nullptr;
    uint8_t threshold = 0;
    uint8_t level = 0;
    int interrupt_on = 1;
    int32_t flag = 0;
} cap;
}  // namespace

int out_capture_begin(out_sink_fn sink, void* window, int width)
{
    if (cap.active) return 1;
    // Made before any global changes, so a failure leaves everything as it was.
    out_stream* t = out_stream_new(0);
    if (!t) return 1;
    cap.saved_current = out_current;
    cap.threshold = out_threshold;
    cap.level = out_level;
    cap.interrupt_on = break_value != 0;
    cap.flag = break_flag;
    if (out_capture_hook) out_capture_hook(0);
    out_stream_set_sink(t, sink, window);
    out_stream_set_underline(t, 1);
    out_stream_set_width(t, width);
    out_current = t;
    out_threshold = 0;
    out_level = OUT_TEXT;
    // Break handling is suspended and the flag cleared for the captured output; the earlier flag
    // waits in cap.flag.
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
    // Has to follow the free, which sets out_current to null while it is still the capture stream.
    out_current = cap.saved_current;
    if (out_capture_hook) out_capture_hook(1);
    out_threshold = cap.threshold;
    out_level = cap.level;
    break_parked = 0;
    break_flag = 0;
    util_break_interrupt_switch(cap.interrupt_on);
    // Written last, after the interrupt switch, so the flag from before the capture is what stands
    // and a break raised during it is dropped.
    break_flag = cap.flag;
    cap.active = 0;
}

int out_capture_active() { return cap.active; }

// ---------------------------------------------------------------------------

char* fmt_pad_signed(char* buffer, const char* digits, int negative, int width)
{
    size_t dl = strlen(digits);
    int sign = negative ? 1 : 0;
    // For digits "42", negative, width 5: pad is 5 - 2 - 1 = 2 and the result is two blanks, then
    // -42. A width that is too small gives no padding and cuts nothing.
    int pad = width - static_cast<int>(dl) - sign;
    if (pad < 0) pad = 0;
    // The digits move before the blanks are written, because they may already lie in buffer.
    memmove(buffer + pad + sign, digits, dl + 1);
    memset(buffer, ' ', static_cast<size_t>(pad));
    if (sign) buffer[pad] = '-';
    return buffer;
}

void out_note(const char* text)
{
    out_level_scope level(OUT_TEXT);
    size_t n = strlen(text);
    while (n > 0 && text[n - 1] == '\n') --n;
    // The paragraph directive goes as markup and would otherwise open in the class of the previous
    // write.
    out_sync_class();
    out_ovtx("{p 0 4 0}\n");
    // Plain text: a brace in a name or path shows as itself.
    out_write_n(text, static_cast<long>(n), 0);
    out_ovtx("{p_end}\n");
}

void out_notef(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string text;
    char small[512];
    va_list again;
    // The first vsnprintf uses up ap, so a second pass needs its own copy.
    va_copy(again, ap);
    const int need = vsnprintf(small, sizeof small, fmt, ap);
    // A result of 511 characters fits with its terminator; 512 takes the second pass, where the
    // string is sized one larger for the terminator and then trimmed.
    if (need >= 0 && static_cast<size_t>(need) < sizeof small) {
        text.assign(small, static_cast<size_t>(need));
    } else if (need >= 0) {
        text.resize(static_cast<size_t>(need) + 1);
        vsnprintf(text.data(), text.size(), fmt, again);
        text.resize(static_cast<size_t>(need));
    }
    va_end(again);
    va_end(ap);
    out_note(text.c_str());
}

void out_missing_note(int64_t count, bool newline)
{
    if (count == 0) return;
    // Without newline the line stays open, and the caller has to end it.
    out_level_scope level(OUT_TEXT);
    char num[48];
    out_text("(");
    out_text(str_rjust_commas(num, 0, static_cast<long>(count)));
    out_text(count == 1 ? " missing value generated)" : " missing values generated)");
    if (newline) out_text("\n");
}
