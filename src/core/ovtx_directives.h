// ovtx directives: the table of names and their handlers.
//
// A directive is "{", a name, optional arguments, an optional ":" and text,
// and the matching "}". out_directive looks the name up in one sorted table;
// adding a directive is adding a row and, when no existing handler fits, a
// handler. A handler validates its arguments before it changes anything and
// returns 1 to have the whole directive shown as text.
#pragma once
#include <cstdint>

struct out_stream;
struct out_dir_entry;

// The arguments of one directive: the bytes after its name up to (not
// including) the closing brace.
struct out_dir_cursor {
    out_stream* s;
    const out_dir_entry* entry;
    const char* p;
    const char* end;
};

// next_arg results besides the length of a normal argument (in s->argbuf).
constexpr int OUT_ARG_NONE = -1;  // nothing left
constexpr int OUT_ARG_STOP = -2;  // the stop character: the text follows at cur.p

using out_dir_handler = int (*)(out_dir_cursor& cur);

enum : uint8_t {
    OUT_DIR_DEPTH1 = 1,  // only at the top level of a write
    OUT_DIR_GRAPH = 2,   // only in graph-text streams
};

struct out_dir_entry {
    const char* name;
    out_dir_handler fn;
    int16_t a, b, c;  // handler parameters (class, type, indents ...)
    uint8_t flags;
};

// Executes the directive from "{" at start to "}" at end: 0 done, 1 show it
// as text.
int out_directive(out_stream* s, const char* start, const char* end);
// The next argument; stop is the stop character (0 for none).
int out_dir_next_arg(out_dir_cursor& cur, char stop);
// A link target: from the first non-blank to the first ":" or the end;
// -1 when longer than 254 bytes. The target is left in s->argbuf.
int out_dir_next_text(out_dir_cursor& cur);
// The {tab} action (also used for a tab character in ovtx mode).
void out_dir_tab(out_stream* s);
// The {break} action: ends the current line if it holds anything and starts
// a new one.
void out_dir_break(out_stream* s);

// Helpers shared with the two-column layouts and the old help format.
// n copies (at most 255) of c as text, with extra style bits; c is a blank,
// a dash or the fixed blank (19) of paragraph mode.
void out_put_fill(out_stream* s, char c, int n, uint16_t bits);
// Decimal digits only (at most 9); the signed form takes one leading + or -.
bool out_parse_uint(const char* a, int len, int* v);
bool out_parse_sint(const char* a, int len, int* v);
// ":" and the text must come next: true with the text in *t and *tn.
bool out_dir_need_text(out_dir_cursor& cur, const char** t, long* tn);
// Renders text with the style bits under mask replaced by bits, then puts
// those bits back as they were.
void out_render_styled(out_stream* s, const char* t, long n, uint16_t mask, uint16_t bits);
