// What every ovtx directive handler shares: the row and cursor a handler is
// given, the readers of its arguments, and small rendering helpers.
//
// A handler (a row of the table in ovtx_dir_table) validates its arguments
// before it changes anything and returns 1 to have the whole directive
// shown as text.
#pragma once
#include <cstdint>
#include <string>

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

// The next argument; stop is the stop character (0 for none).
int out_dir_next_arg(out_dir_cursor& cur, char stop);
// A link target: from the first non-blank to the first ":" or the end;
// -1 when longer than 254 bytes. The target is left in s->argbuf.
int out_dir_next_text(out_dir_cursor& cur);
// The {break} action: ends the current line if it holds anything and starts
// a new one.
void out_dir_break(out_stream* s);

// The blanks that separate a directive's arguments.
inline bool out_is_blank(char c) { return c == ' ' || c == '\t'; }
// Decimal digits only (at most 9); the signed form takes one leading + or -.
bool out_parse_uint(const char* a, int len, int* v);
bool out_parse_sint(const char* a, int len, int* v);
// ":" and the text must come next: true with the text in *t and *tn.
bool out_dir_need_text(out_dir_cursor& cur, const char** t, long* tn);

// The directive has no arguments (and no text).
bool out_dir_no_args(out_dir_cursor& cur);
// The next argument (up to stop) as a text; false when there is none.
bool out_dir_arg_text(out_dir_cursor& cur, char stop, std::string* out);
// Bare ({name}) or with text ({name:text}, the text in *t and *tn); nothing else.
enum out_dir_form { OUT_FORM_BARE, OUT_FORM_TEXT, OUT_FORM_BAD };
out_dir_form out_dir_bare_or_text(out_dir_cursor& cur, const char** t, long* tn);

// n blanks of the current style.
void out_put_blanks(out_stream* s, int n);
// One line-drawing character (the codes of the rule corners).
void out_put_rule_char(out_stream* s, char code);
// Ends the current line when it holds anything and starts a new one.
void out_line_new_if_used(out_stream* s);
