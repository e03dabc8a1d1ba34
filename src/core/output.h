// Output primitives: the only way commands print.
//
// Each primitive writes to the current output stream at the current output
// level, drops writes below the visibility threshold, paces event polling,
// keeps the stream's text class in step with the level, and returns the
// break flag so that a long printing loop can stop at once.
#pragma once
#include <cstdint>

// Output levels: 0 results, 1 text, 2 notes, 3 errors, 4 command echo.
enum : uint8_t { OUT_RESULT = 0, OUT_TEXT = 1, OUT_INFORM = 2, OUT_ERROR = 3, OUT_COMMAND = 4 };

extern uint8_t out_level;            // level of the next write
extern uint8_t out_threshold;        // writes below it are not shown
extern uint8_t out_entry_threshold;  // threshold when the running do-file or program started
// How many times set output has set the threshold: a prefix that lowers it
// for one command tells a setting made inside from its own by this count.
extern uint32_t out_threshold_sets;

// The shared formatting buffer (5300 bytes) that fmt_num and formatted
// printing fill; out_fmtbuf prints it.
constexpr int OUT_FMTBUF_SIZE = 5300;
extern char out_fmtbuf_text[OUT_FMTBUF_SIZE];

// form: 0 plain text (class synchronised), 1 ovtx markup, 2 plain text in the current class
int32_t out_write(const char* text, int form);
int32_t out_write_n(const char* text, long n, int form);

void out_sync_class();
void out_flush();
// Flushes the current stream and writes every log buffer of it and of the
// Results stream to its file.
void out_flush_logs();
// Writes out what the logs of the Results stream hold, rendering nothing
// new, and reports a log that could not take it.
void out_write_log_buffers();
void out_ovtx_reset();

int32_t out_text(const char* text);
int32_t out_ovtx(const char* text);
int32_t out_text_keepclass(const char* text);
int32_t out_char(int c);
int32_t out_space();
int32_t out_spaces(int n);
int32_t out_repeat(int c, int n);
int32_t out_text_pad(const char* text, int n);
int32_t out_newline();
int32_t out_vbar();
int32_t out_fmtbuf();
int32_t out_catalog_msg(int n);
int32_t out_plural_s(long n);
int32_t out_error(const char* text);
// out_error, then rc: for handlers that refuse with their own text.
int32_t out_error_rc(const char* text, int32_t rc);
int32_t out_text_nomore(const char* text);
int32_t out_command_text(const char* text);
int32_t out_dashes_line(int form);
int32_t out_hilite(int form, const char* text);

// printf-style conveniences over the formatting buffer (plain and markup).
int32_t out_textf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int32_t out_ovtxf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Status bar.
void out_status_msg(const char* text);
int32_t out_status_msg_nonl(const char* text);
void out_status_append(const char* text);
void out_status_clear();

char* fmt_pad_signed(char* buffer, const char* digits, int negative, int width);

// Sets the level and returns the previous one; a small convenience for the
// many reporters that print at one level and restore the old.
uint8_t out_set_level(uint8_t level);

// Prints at one level for the life of the scope and then restores the old.
struct out_level_scope {
    uint8_t old;
    explicit out_level_scope(uint8_t level) : old(out_set_level(level)) {}
    ~out_level_scope() { out_set_level(old); }
    out_level_scope(const out_level_scope&) = delete;
    out_level_scope& operator=(const out_level_scope&) = delete;
};

// Prints a string value: an ordinary string is a zero byte followed by the
// NUL-terminated text. Long-string values print nothing until the long-string
// store resolves them to bytes and hands those to out_str_bytes.
int32_t out_str_value(const char* value, int as_markup);
// Prints n bytes of string text, line by line (LF, CR, CR LF and LF CR end a
// line), in pieces of at most 1024 bytes that never split a directive
// shorter than that.
int32_t out_str_bytes(const char* bytes, long n, int as_markup);

// Writes counted since the last event poll (suppressed writes poll every
// 100, shown writes every 500).
extern int32_t out_write_counter;

// Capture: all output goes, for a while, to a stream whose sink is the given
// window's text-buffer sink. 1 when a capture is active already or the stream
// cannot be made. The interpreter keeps what captured commands overwrite
// through out_capture_hook (hooks.h).
int out_capture_begin(int32_t (*sink)(void* user, const uint8_t* data, int op), void* window, int width);
void out_capture_end();
int out_capture_active();

// The status bar's current text (the terminal front end shows no status
// bar; the text is kept for the interface that has one).
const char* out_status_text();

// A note of the text level, "(note: ...)" and the like, given without its
// line end: a paragraph that wraps at blanks, its later lines indented, so
// that no word of it is cut at the line's edge. out_notef formats first.
void out_note(const char* text);
void out_notef(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// "(1,234 missing values generated)" in text style; nothing for 0. The
// newline only when asked.
void out_missing_note(int64_t count, bool newline);
