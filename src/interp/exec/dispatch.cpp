#include "interp/exec/dispatch.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/events.h"
#include "core/memory.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/autoload.h"
#include "interp/class/class_path.h"
#include "interp/exec/cmd_table.h"
#include "interp/exec/blocks.h"
#include "interp/exec/by.h"
#include "interp/sys/clock.h"
#include "interp/exec/control.h"
#include "interp/exec/dofile.h"
#include "interp/exec/exec_ctx.h"
#include "interp/exec/input.h"
#include "interp/macro/macro.h"
#include "interp/macro/macro_cmds.h"
#include "interp/syntax/names.h"
#include "core/object_store.h"
#include "interp/plugin/plugin.h"
#include "interp/exec/program.h"
#include "interp/exec/scalar_kept.h"
#include "interp/expr/expr_eval.h"
#include "interp/syntax/syntax.h"

char* cmd_line = nullptr;
int32_t cmd_line_max = 0;
char cmd_word[129];
tok_cursor cmd_cursor;
int32_t cmd_rc = 0;
int32_t cmd_capture_rc = 0;
uint8_t cmd_executing = 1;
uint8_t cmd_in_program = 0;
uint8_t cmd_in_execute = 0;
uint8_t cmd_exit_pending = 0;
uint8_t cmd_line_expanded = 0;
int32_t cmd_var_mark = 0;
int32_t cmd_counter = 1;
uint8_t cmd_last_pass = 1;
double cmd_last_seconds = 0;
char prog_scope_name[129];

namespace {

void set_command_word(const char* tok)
{
    size_t n = strlen(tok);
    if (n > 128) n = 128;
    memcpy(cmd_word, tok, n);
    cmd_word[n] = 0;
}

// Looks at the leading words without moving the cursor: a loop header is
// not expanded here because the loop expands it each time it is evaluated.
bool is_loop_header()
{
    tok_state saved;
    tok_state_save(&cmd_cursor, &saved);
    bool loop = false;
    for (;;) {
        const char* w = tok_next(&cmd_cursor, tok_delims_std);
        if (tok_abbrev_match(w, "capture", 3) || tok_abbrev_match(w, "noisily", 1) ||
            tok_abbrev_match(w, "quietly", 1))
            continue;
        loop = tok_abbrev_match(w, "forvalues", 4) || tok_abbrev_match(w, "foreach", 7) ||
               tok_abbrev_match(w, "while", 2);
        break;
    }
    tok_state_restore(&cmd_cursor, &saved);
    return loop;
}

// A row the dispatcher found, kept with the table's state and the settings
// it was found under: it stands while they are unchanged.
struct kept_row {
    const cmd_row* row = nullptr;
    uint32_t generation = 0;
    int16_t version = 0;
    uint8_t internal = 0;

    const cmd_row* get() const
    {
        return row && generation == cmd_builtins.generation && version == set_version && internal == set_internal_cmds
                   ? row
                   : nullptr;
    }
    void set(const cmd_row* found)
    {
        row = found;
        generation = cmd_builtins.generation;
        version = set_version;
        internal = set_internal_cmds;
    }
};

// The first tokens of the lines of stored programs run last, which a loop
// runs again and again. A plain line (without references or escapes) is
// its own expansion, and the same text reads the same first token, so the
// cursor is put where reading it leaves it. A line with references keeps
// the text before its first one, which expansion leaves as it is: when its
// first token ends there, the expanded line reads the same token.
struct line_word {
    bool used = false;
    bool whole = false;  // text is the whole line; else the text before its first reference
    std::string text;
    int32_t start = 0;  // where the token begins, from the line's start
    int32_t pos = 0;    // where the cursor stands after it
    int32_t length = 0;
    char token[24] = {};
    // The row the dispatcher found for the word while running.
    kept_row row;
};
// Each line has one place, chosen by its first sixteen bytes.
constexpr size_t LINE_WORDS = 16;
line_word line_words[LINE_WORDS];

// Eight bytes of text, those after its end (when it ends among them) set
// to zero: what follows a line's end in the buffer is left from longer lines.
uint64_t word_to_end(const char* p, bool* ended)
{
    uint64_t w;
    memcpy(&w, p, 8);
    // The lowest byte flagged is the first zero byte (bytes are read least
    // significant first).
    const uint64_t zero = (w - 0x0101010101010101u) & ~w & 0x8080808080808080u;
    if (!zero) return w;
    *ended = true;
    const int bytes = std::countr_zero(zero) / 8;
    return bytes ? w & (~uint64_t{0} >> (64 - 8 * bytes)) : 0;
}

// The place of a line by its first sixteen bytes (to its end), at text:
// cmd_line as read, or a copy of its first sixteen bytes.
line_word& place_of(const char* text)
{
    bool ended = false;
    const uint64_t a = word_to_end(text, &ended);
    const uint64_t b = ended ? 0 : word_to_end(text + 8, &ended);
    const uint64_t h = (a * 0x9e3779b97f4a7c15u) ^ (b * 0xc2b2ae3d27d4eb4fu);
    return line_words[(h >> 59) & (LINE_WORDS - 1)];
}

bool starts_reference(char c) { return c == '$' || c == '`' || c == '\\'; }

// Whether cmd_line (as read, before expansion) holds the entry's line, or
// for a line with references starts with its text up to the first one:
// compared eight bytes at a time in place (a call of the library's compare
// costs more than these short lines). The entry's text and the byte after
// it fit in cmd_line's room, so every byte read lies inside it.
bool is_line_of(const line_word& w)
{
    const size_t n = w.text.size();
    if (!w.used || static_cast<int64_t>(n) + 1 > cmd_line_max) return false;
    const char* t = w.text.c_str();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a, b;
        memcpy(&a, t + i, 8);
        memcpy(&b, cmd_line + i, 8);
        if (a != b) return false;
    }
    for (; i < n; ++i)
        if (t[i] != cmd_line[i]) return false;
    return w.whole ? cmd_line[n] == 0 : starts_reference(cmd_line[n]);
}

// The entry of the line in cmd_line as read, or null. cmd_line's room holds
// sixteen bytes at least.
line_word* find_line_word()
{
    line_word& w = place_of(cmd_line);
    return is_line_of(w) ? &w : nullptr;
}

// Notes the token just read from the start of the line: a plain line of n
// bytes (whole), or one whose first reference is at n. raw holds the line
// as read (its first 16 bytes at least, those after its end as in cmd_line),
// from which its place is found.
line_word* note_line_word(size_t n, bool whole, const char* raw)
{
    const size_t length = strlen(cmd_cursor.token);
    if (n > 256 || static_cast<int64_t>(n) + 1 > cmd_line_max || length >= sizeof line_words[0].token ||
        !cmd_cursor.start)
        return nullptr;
    // Before expansion the token must end inside the text kept: every byte
    // the tokenizer looked at lies before the first reference.
    if (!whole && cmd_cursor.pos - cmd_line >= static_cast<ptrdiff_t>(n)) return nullptr;
    line_word& w = place_of(raw);
    w.used = true;
    w.whole = whole;
    w.text.assign(cmd_line, n);
    w.start = static_cast<int32_t>(cmd_cursor.start - cmd_line);
    w.pos = static_cast<int32_t>(cmd_cursor.pos - cmd_line);
    w.length = static_cast<int32_t>(length);
    memset(w.token, 0, sizeof w.token);
    memcpy(w.token, cmd_cursor.token, length + 1);
    w.row = {};
    return &w;
}

// The cursor as reading the line's first token leaves it.
void take_line_word(const line_word& w)
{
    tok_init(&cmd_cursor, cmd_line);
    cmd_cursor.start = cmd_line + w.start;
    cmd_cursor.pos = cmd_line + w.pos;
    // The whole token buffer, of a fixed size the compiler copies in place.
    memcpy(cmd_cursor.token, w.token, sizeof w.token);
}

// The assignments and conditions of loops: a program line "local name =
// exp" or "while exp {" whose expression holds no reference but plain
// locals (`name', the name of ASCII letters, digits and "_") and no escape.
// The line is kept as the pieces of its expression; run again, its
// expression is put together from them and the values of the locals (as
// expansion would splice them, as long as no value holds a byte that would
// make expansion look at it again) and, when its compiled form was kept,
// evaluated (and the value stored, or the loop's pass run) without the line
// being expanded, read into words and dispatched. Once the compiled form was
// found by its template, with each local giving one of its numbers, a pass
// only reads the locals' numbers into the line's own copy of the program.
// Anything else takes the full path.
struct assign_line {
    bool used = false;
    uint32_t serial = 0;  // changes each time the place learns a line
    bool fits = false;  // else the line takes the full path
    bool is_while = false;  // "while exp {", its pieces those of the condition
    char incr = 0;  // "local ++name" ('+') or "local --name" ('-'): no pieces
    bool is_text = false;  // "local name text": the text stored, no pieces
    std::string text;
    std::string raw;
    char name[34] = {};  // the local as stored, "_name"
    struct piece {
        std::string text;  // the text before the reference (or the end)
        std::string ref;   // the reference's local as stored; empty after the last piece
        mac_kept value;    // where the reference's local was found
    };
    std::vector<piece> pieces;
    // When every reference gave a literal of the expression's template: where
    // its compiled form was found, and for each literal the reference that
    // gives it (or -1: a number of the line's own text, found.values).
    bool again = false;
    expr_kept_find found;
    int8_t lit_ref[EXPR_KEPT_LITERALS] = {};
    // The line's own program, which holds the kept one that filled notes
    // (0: nothing known), so that a pass only puts the literals in.
    expr_prog_owner prog;
    uint64_t filled = 0;
    // A while line's last condition value, given again for the same numbers.
    expr_value_memo memo;
    // The row of local or while.
    kept_row row;
    // Where the assignment's local was stored.
    mac_kept stored;
};
constexpr size_t ASSIGN_LINES = 16;
assign_line assign_lines[ASSIGN_LINES];
// The expression put together, which the compiled program's text points
// into until the next command.
char assign_text[512];

bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ascii_name_char(char c) { return ascii_letter(c) || (c >= '0' && c <= '9') || c == '_'; }

// The pieces of p..end: true when it holds no reference but plain locals
// and no escape.
bool read_pieces(assign_line& a, const char* p, const char* end)
{
    assign_line::piece cur;
    for (; p < end; ++p) {
        if (*p == '$' || *p == '\\') return false;
        if (*p != '`') {
            cur.text += *p;
            continue;
        }
        const char* q = p + 1;
        while (q < end && ascii_name_char(*q)) ++q;
        if (q == p + 1 || q - p > 128 || q >= end || *q != '\'') return false;
        cur.ref.assign("_");
        cur.ref.append(p + 1, q);
        a.pieces.push_back(std::move(cur));
        cur = {};
        p = q;
    }
    a.pieces.push_back(std::move(cur));
    return true;
}

// "while exp {" from the condition (at p) on: the brace its first, and
// nothing but blanks after it.
void learn_while(assign_line& a, const char* p)
{
    const char* brace = strchr(p, '{');
    if (!brace) return;
    for (const char* q = brace + 1; *q; ++q)
        if (*q != ' ') return;
    if (memchr(p, '}', static_cast<size_t>(brace - p))) return;
    a.is_while = true;
    // The brace ends the text put together, as it ends the condition on the
    // line.
    a.fits = read_pieces(a, p, brace + 1);
}

// "local name text" from the blanks after the name (at after_name) and the
// text (at text) on, a text the command takes as it stands (its blanks
// around it trimmed): one without quotes, references, escapes, braces or
// control bytes, that does not start with ":" (or "="), after a blank.
// The text into a.text; false for any other line.
bool learn_text(assign_line& a, const char* after_name, const char* text)
{
    if (after_name == text || *text == 0 || *text == ':' || *text == '=') return false;
    const char* end = text + strlen(text);
    while (end > text && end[-1] == ' ') --end;
    for (const char* q = text; q < end; ++q) {
        const auto c = static_cast<unsigned char>(*q);
        if (c < 0x20 || c == 0x7f || c == '"' || c == '`' || c == '$' || c == '\\' || c == '{' || c == '}')
            return false;
    }
    a.text.assign(text, end);
    return true;
}

// Reads the line as an assignment of the form above, or as a while line.
uint32_t assign_serial = 0;
// Counts the changes of what a loop's lines are found to fit the passes in
// one piece by: a place's learning, a step noted anew and a line's program
// filled anew (the refusal below holds while the count stays).
uint64_t turn_inputs = 0;

void learn_assign(assign_line& a, const char* line, size_t n)
{
    a.used = true;
    ++turn_inputs;
    a.serial = ++assign_serial;
    a.fits = false;
    a.is_while = false;
    a.incr = 0;
    a.is_text = false;
    a.text.clear();
    a.again = false;
    a.filled = 0;
    a.raw.assign(line, n);
    a.pieces.clear();
    a.row = {};
    a.stored = {};
    const char* p = line;
    while (*p == ' ') ++p;
    if (strncmp(p, "while ", 6) == 0) {
        learn_while(a, p + 6);
        return;
    }
    if (strncmp(p, "local ", 6) != 0) return;
    p += 6;
    while (*p == ' ') ++p;
    const char sign = (p[0] == '+' || p[0] == '-') && p[1] == p[0] ? p[0] : 0;
    if (sign) p += 2;
    const char* name = p;
    if (!ascii_letter(*p)) return;
    while (ascii_name_char(*p)) ++p;
    const size_t name_len = static_cast<size_t>(p - name);
    if (name_len > 31) return;
    const char* after_name = p;
    while (*p == ' ') ++p;
    const bool text = !sign && p[0] != '=' && learn_text(a, after_name, p);
    if (!sign && !text && (p[0] != '=' || p[1] == '=')) return;
    if (sign && *p) return;
    a.name[0] = '_';
    memcpy(a.name + 1, name, name_len);
    a.name[name_len + 1] = 0;
    if (syn_check_name(a.name, 0) != 0) return;
    if (text) {
        // local name text: the command's store of the text, without its
        // words read.
        a.is_text = true;
        a.fits = true;
        return;
    }
    if (sign) {
        // ++name and --name: the command's own addition, without its words read.
        a.incr = sign;
        a.fits = true;
        return;
    }
    ++p;
    a.fits = read_pieces(a, p, p + strlen(p));
}

bool holds_stop(const char* v, int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        if (v[i] == '$' || v[i] == '`' || v[i] == '\\') return true;
    return false;
}

// Where each reference's value went in assign_text, for the first
// EXPR_KEPT_LITERALS references.
int32_t value_at[EXPR_KEPT_LITERALS][2];

// The expression of the assignment, its references replaced, into
// assign_text; its length, or -1 when expansion must do it.
int32_t assign_expression(assign_line& a)
{
    size_t n = 0;
    for (size_t k = 0; k < a.pieces.size(); ++k) {
        assign_line::piece& pc = a.pieces[k];
        if (n + pc.text.size() >= sizeof assign_text) return -1;
        memcpy(assign_text + n, pc.text.data(), pc.text.size());
        n += pc.text.size();
        if (pc.ref.empty()) break;
        // Through the reference's memo: a loop's references name the same
        // few locals, which one memo of the last found would miss in turn.
        int32_t stored;
        const char* v = mac_find_len_kept(&pc.value, pc.ref.c_str(), &stored);
        const int64_t vlen = v && stored > 0 ? stored - 1 : 0;
        const std::string& after = a.pieces[k + 1].text;
        const char next = vlen > 0 ? v[0] : (after.empty() ? (a.pieces[k + 1].ref.empty() ? 0 : '`') : after[0]);
        if (next == '$' || next == '`' || n + static_cast<size_t>(vlen) >= sizeof assign_text || holds_stop(v, vlen))
            return -1;
        util_poll_tick();
        if (break_flag) return -1;
        if (vlen) memcpy(assign_text + n, v, static_cast<size_t>(vlen));
        if (k < static_cast<size_t>(EXPR_KEPT_LITERALS)) {
            value_at[k][0] = static_cast<int32_t>(n);
            value_at[k][1] = static_cast<int32_t>(n + static_cast<size_t>(vlen));
        }
        n += static_cast<size_t>(vlen);
    }
    assign_text[n] = 0;
    return static_cast<int32_t>(n);
}

bool number_byte(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// After the expression put together in assign_text (n bytes) found its
// compiled form by its template: the assignment can find it again from the
// values of its references alone when each reference gave exactly one
// literal, with text of the line's own that is no part of a number on
// either side (so that any other digits there are read as one literal
// again), and every other literal lies in the line's own text.
void learn_again_of(assign_line& a, const expr_kept_find& found, int32_t n)
{
    a.again = false;
    const auto refs = static_cast<int32_t>(a.pieces.size()) - 1;
    if (!found.k || refs > EXPR_KEPT_LITERALS || found.lit_count < refs) return;
    // Found by the very text: only a line without references gives it again.
    if (found.exact) {
        if (refs != 0) return;
        for (int32_t l = 0; l < found.lit_count; ++l) a.lit_ref[l] = -1;
        a.found = found;
        a.again = true;
        a.filled = 0;
        if (!a.prog) a.prog = expr_prog_make();
        return;
    }
    const auto shift = static_cast<int32_t>(found.base - assign_text);
    int32_t uses[EXPR_KEPT_LITERALS] = {};
    for (int32_t l = 0; l < found.lit_count; ++l) {
        const int32_t b = found.at[l][0] + shift, e = found.at[l][1] + shift;
        a.lit_ref[l] = -1;
        for (int32_t r = 0; r < refs; ++r) {
            const int32_t vb = value_at[r][0], ve = value_at[r][1];
            if (b == vb && e == ve) {
                a.lit_ref[l] = static_cast<int8_t>(r);
                ++uses[r];
            } else if (b < ve && vb < e) {
                return;
            }
        }
    }
    for (int32_t r = 0; r < refs; ++r) {
        if (uses[r] != 1) return;
        // The line's own text on both sides, neither a part of a number.
        if (a.pieces[static_cast<size_t>(r)].text.empty() && r > 0) return;
        if (a.pieces[static_cast<size_t>(r) + 1].text.empty() && r + 1 < refs) return;
        const int32_t vb = value_at[r][0], ve = value_at[r][1];
        if ((vb > 0 && number_byte(assign_text[vb - 1])) || (ve < n && number_byte(assign_text[ve]))) return;
    }
    a.found = found;
    a.again = true;
    a.filled = 0;
    if (!a.prog) a.prog = expr_prog_make();
}

// What a line is found to fit a loop's passes by, of what learn_again
// learns: whether it finds its program again, where, from which
// references, with which numbers of its own, and whether its program holds
// it already.
struct again_seen {
    bool again;
    uint64_t filled;
    const void* k;
    bool exact;
    uint64_t generation;
    int type;
    int16_t version;
    int32_t lit_count;
    int8_t lit_ref[EXPR_KEPT_LITERALS];
    double own[EXPR_KEPT_LITERALS];  // the numbers of the line's own text (lit_ref -1)

    explicit again_seen(const assign_line& a)
        : again(a.again), filled(a.filled), k(a.found.k), exact(a.found.exact), generation(a.found.generation),
          type(a.found.type), version(a.found.version), lit_count(a.again ? a.found.lit_count : 0)
    {
        for (int32_t l = 0; l < lit_count; ++l) {
            lit_ref[l] = a.lit_ref[l];
            own[l] = a.lit_ref[l] < 0 ? a.found.values[l] : 0;
        }
    }
    bool operator==(const again_seen& o) const
    {
        if (again != o.again || filled != o.filled) return false;
        if (!again) return true;
        if (k != o.k || exact != o.exact || generation != o.generation || type != o.type || version != o.version ||
            lit_count != o.lit_count)
            return false;
        for (int32_t l = 0; l < lit_count; ++l)
            if (lit_ref[l] != o.lit_ref[l] || own[l] != o.own[l]) return false;
        return true;
    }
};

// learn_again_of, counted among the changes of what loops are found to fit
// their passes by when it learns anything new (a line whose numbers are
// put together at every pass learns the same again and again).
void learn_again(assign_line& a, const expr_kept_find& found, int32_t n)
{
    const again_seen before(a);
    learn_again_of(a, found, n);
    if (!(again_seen(a) == before)) ++turn_inputs;
}

// The number of eight digit bytes (the first in the lowest byte, as eight
// bytes of text are read).
[[gnu::always_inline]] inline uint64_t eight_digits(uint64_t w)
{
    w = (w & 0x0F0F0F0F0F0F0F0Fu) * 2561 >> 8;
    w = (w & 0x00FF00FF00FF00FFu) * 6553601 >> 16;
    return (w & 0x0000FFFF0000FFFFu) * 42949672960001u >> 32;
}

// Whether the eight bytes are all digits.
[[gnu::always_inline]] inline bool all_digits(uint64_t w)
{
    return ((w & 0xF0F0F0F0F0F0F0F0u) | (((w + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4)) ==
           0x3333333333333333u;
}

// The n bytes (1 to 8) at p as the last of eight, zero digits before them:
// read in overlapping pieces that lie inside the n bytes.
[[gnu::always_inline]] inline uint64_t digits_word(const char* p, int32_t n)
{
    uint64_t w;
    if (n == 8) {
        memcpy(&w, p, 8);
        return w;
    }
    if (n >= 4) {
        uint32_t a, b;
        memcpy(&a, p, 4);
        memcpy(&b, p + n - 4, 4);
        w = a | (static_cast<uint64_t>(b) << (8 * (n - 4)));
    } else {
        w = static_cast<unsigned char>(p[0]);
        if (n > 1) w |= static_cast<uint64_t>(static_cast<unsigned char>(p[1])) << 8;
        if (n > 2) w |= static_cast<uint64_t>(static_cast<unsigned char>(p[2])) << 16;
    }
    const int shift = 8 * (8 - n);
    return (w << shift) | (0x3030303030303030u >> (64 - shift));
}

// The number of a local's text of vlen bytes when it is an integer of 1 to
// 15 digits, else false: eight digits at a time.
[[gnu::always_inline]] inline bool plain_number(const char* v, int32_t vlen, double* value)
{
    if (vlen < 1 || vlen > 15) return false;
    if (vlen <= 8) {
        const uint64_t w = digits_word(v, vlen);
        if (!all_digits(w)) return false;
        *value = static_cast<double>(eight_digits(w));
        return true;
    }
    uint64_t low;
    memcpy(&low, v + vlen - 8, 8);
    const uint64_t high = digits_word(v, vlen - 8);
    if (!all_digits(high) || !all_digits(low)) return false;
    *value = static_cast<double>(eight_digits(high) * 100000000u + eight_digits(low));
    return true;
}

// The value of a reference as again_values reads it: an integer of 1 to 15
// digits, else false.
[[gnu::always_inline]] inline bool ref_number(assign_line::piece& pc, double* value)
{
    int32_t stored;
    const char* v = mac_find_len_kept(&pc.value, pc.ref.c_str(), &stored);
    return plain_number(v, v && stored > 0 ? stored - 1 : 0, value);
}

[[gnu::always_inline]] inline void literal_values(const assign_line& a, const double* given, double* values)
{
    for (int32_t l = 0; l < a.found.lit_count; ++l) values[l] = a.lit_ref[l] < 0 ? a.found.values[l] : given[a.lit_ref[l]];
}

// The literals' values of an assignment that can find its program again:
// each reference's value an integer of 1 to 15 digits, read as expansion
// reads it (with the same Break poll). False when the line must be put
// together.
bool again_values(assign_line& a, double* values)
{
    const auto refs = a.pieces.size() - 1;
    double given[EXPR_KEPT_LITERALS];
    for (size_t r = 0; r < refs; ++r) {
        if (!ref_number(a.pieces[r], &given[r])) return false;
        util_poll_tick();
        if (break_flag) return false;
    }
    literal_values(a, given, values);
    return true;
}

// The one place a handler's context is made: f runs with it.
template <typename F>
int32_t with_ctx(const cmd_row& b, F&& f)
{
    cmd_ctx ctx{cmd_cursor,
                cmd_dispatch_block,
                by_state,
                by_state.mode ? by_group_first : 0,
                by_state.mode ? by_group_last : 0,
                b.name,
                cmd_word,
                cmd_var_mark,
                cmd_executing != 0,
                cmd_in_program != 0,
                prog_run_class,
                input_trailing_blanks()};
    // Only the command the by prefix dispatches gets its groups.
    ctx.groups = by_groups_offered;
    by_groups_offered = nullptr;
    return f(ctx);
}

int32_t run_builtin(const cmd_row& b)
{
    return with_ctx(b, [&b](cmd_ctx& ctx) { return b.fn(ctx); });
}

int32_t run_program_path()
{
    void* prog = prog_find(cmd_word, prog_scope_name, 3);
    if (prog && obj_kind_of(prog) == OBJ_PLUGIN) return plugin_run_named(prog, &cmd_cursor);
    if (prog) return exec_run(&cmd_cursor, EXEC_PROGRAM, 0);
    int32_t rc = exec_autoload(cmd_word, "ado", 1);
    if (rc) return rc;
    return exec_run(&cmd_cursor, EXEC_PROGRAM, 0);
}

}  // namespace

const char* exec_builtin_name(const char* word)
{
    if (!*word) return nullptr;
    const cmd_row* b = exec_table_find(cmd_builtins, word, false);
    return b ? b->name : nullptr;
}

bool exec_builtin_built(const char* word)
{
    if (!*word) return false;
    const cmd_row* b = exec_table_find(cmd_builtins, word, false);
    return b && b->fn;
}

bool interp_in_program() { return cmd_in_program != 0; }

uint32_t exec_line_hash(const char* text)
{
    uint32_t h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) h = h * 31 + *p;
    return h % 1997333137u;
}

int exec_line_alloc()
{
    cmd_line = static_cast<char*>(mem_track_alloc(conslen, "console"));
    if (!cmd_line) return 1;
    cmd_line_max = conslen;
    cmd_line[0] = 0;
    tok_init(&cmd_cursor, cmd_line);
    return 0;
}

const char* exec_line_text() { return cmd_line ? cmd_line : ""; }

void exec_line_set(const char* text)
{
    size_t n = strlen(text);
    if (n >= static_cast<size_t>(cmd_line_max)) n = static_cast<size_t>(cmd_line_max) - 1;
    memmove(cmd_line, text, n);
    cmd_line[n] = 0;
    tok_init(&cmd_cursor, cmd_line);
}

void exec_line_from(tok_cursor* cur, const char* at)
{
    if (at >= cmd_line && at < cmd_line + cmd_line_max) memset(cmd_line, ' ', static_cast<size_t>(at - cmd_line));
    tok_init(cur, at);
}

void exec_reset_state()
{
    cmd_var_mark = static_cast<int32_t>(ds_K);
    syn_block_reset(&cmd_dispatch_block);
    out_level = OUT_RESULT;
}

namespace {

int32_t dispatch_polls = 0;

// The dispatcher; word, when not null, is the line memo's entry for the
// command word in cmd_word, whose row it knows or learns.
// What every command starts with; an assignment run without the full path
// has had it when it falls back to that path.
bool prologue_done = false;

// Counts a command and polls events at its turn; true when it polled.
inline bool count_command()
{
    if (++cmd_counter > 2147483646) cmd_counter = 1;
    // Events are pumped at most every polltime ms; the clock that decides
    // is read at every eighth command, a few microseconds apart in a loop
    // (with no wait between passes, at every command).
    if (polltime <= 0 || ++dispatch_polls >= 8) {
        dispatch_polls = 0;
        util_poll_events();
        return true;
    }
    return false;
}

// The flags every command starts with: no Break, no exit asked for, its
// last pass.
inline void command_flags_start()
{
    break_parked = 0;
    break_flag = 0;
    cmd_exit_pending = 0;
    cmd_last_pass = 1;
}

inline void command_prologue()
{
    exec_reset_state();
    count_command();
}

}  // namespace

void exec_group_prologue()
{
    cmd_var_mark = static_cast<int32_t>(ds_K);
    out_level = OUT_RESULT;
    count_command();
}

namespace {

int32_t dispatch(line_word* word)
{
    if (prologue_done) prologue_done = false;
    else command_prologue();

    if (cmd_word[0] == 0 || cmd_word[0] == '*') return 0;

    if (!cmd_executing) {
        if (cmd_word[0] == '{') return exec_brace_block();
        const cmd_row* b = exec_table_find(cmd_builtins, cmd_word, true);
        if (!b || !b->fn) return 0;
        return run_builtin(*b);
    }

    if (cmd_word[0] == '.') {
        if (cmd_word[1]) return cls_dot_command();
        // A lone period in front of a command is the prompt typed along.
        const char* tok = tok_next(&cmd_cursor, tok_delims_std);
        if (!*tok) return 0;
        set_command_word(tok);
        if (cmd_word[0] == '.' && cmd_word[1]) return cls_dot_command();
    }
    if (cmd_word[0] == '!' && cmd_word[1] == 0) {
        // "!" is shell written short: the rest of the line is its command.
        const cmd_row* shell = exec_table_find(cmd_builtins, "shell", false);
        return shell && shell->fn ? run_builtin(*shell) : run_program_path();
    }
    if (cmd_word[0] == '{' && cmd_word[1] == 0) return exec_brace_block();

    const cmd_row* b = word ? word->row.get() : nullptr;
    if (!b) {
        b = exec_table_find(cmd_builtins, cmd_word, false);
        if (word && b) word->row.set(b);
    }
    if (b && b->fn) {
        int32_t rc = run_builtin(*b);
        return (b->flags & CMD_LINE_OK) ? 0 : rc;
    }
    return run_program_path();
}

}  // namespace

namespace {

// The passes of a loop run whole from a while line's command (below).
inline bool run_turns(assign_line& a, cmd_ctx& ctx, int32_t line_index, int* cond, int32_t* failed, int32_t* done_rc);
// Whether the loop of the while line a at line_index was found not to fit
// those passes, with nothing changed since (below).
inline bool turns_refused_now(const assign_line& a, int32_t line_index);

// A kept while line, the command's first steps done: its condition parsed
// from the values (again) or from the text put together (len bytes, its
// brace last), the pass run as cmd_if runs it. False when the full path
// must run it.
[[gnu::noinline]] bool run_while(assign_line& a, const double* values, int32_t len, int32_t* rc)
{
    bool ran = false;
    const int32_t handled = with_ctx(*a.row.row, [&](cmd_ctx& ctx) -> int32_t {
        if (len < 0) {
            const uint64_t filled = a.filled;
            if (const int32_t line_index = prog_cur_line - 1; turns_refused_now(a, line_index)) {
                // A loop whose passes do not run in one piece: the line's
                // command as it was before those passes were.
                int32_t pass_rc = 0;
                const bool owned = exec_while_kept_owned(ctx, a.found, values, a.prog.get(), &a.filled, &a.memo, &pass_rc);
                if (a.filled != filled) ++turn_inputs;
                if (!owned) return 0;
                ran = true;
                return pass_rc;
            }
            int cond = 0;
            const bool tested = exec_while_kept_test(ctx, a.found, values, a.prog.get(), &a.filled, &a.memo, &cond);
            if (a.filled != filled) ++turn_inputs;
            if (!tested) return 0;
            ran = true;
            const int32_t line_index = prog_cur_line - 1;
            int32_t failed = 0;
            if (int32_t done_rc; cond && run_turns(a, ctx, line_index, &cond, &failed, &done_rc)) return done_rc;
            return exec_while_kept_pass(ctx, cond, line_index, failed);
        }
        expr_kept_find found;
        if (!exec_while_kept_cond(ctx, assign_text, assign_text + len - 1, &found)) return 0;
        learn_again(a, found, len);
        ran = true;
        return exec_while_kept_run(ctx);
    });
    if (ran) *rc = handled;
    return ran;
}

// Runs cmd_line (a program line as read, its first word at w) as a kept
// assignment or while line: true with *rc when it ran so, false when the
// full path must run it (with the command's first steps done when
// prologue_done says so).
bool run_assign_line(assign_line& a, int32_t* rc);

// The line in cmd_line for the full path, of an assignment run without its
// text read (a kept step): the text as reading it puts it there.
void text_in(const assign_line& a)
{
    memcpy(cmd_line, a.raw.c_str(), a.raw.size() + 1);
    tok_init(&cmd_cursor, cmd_line);
}

// The line run without its text read (a kept step), null when cmd_line holds it.
assign_line* kept_now = nullptr;

// The kept line a command ran, as the line it was when it started.
struct ran_line {
    assign_line* line = nullptr;
    uint32_t serial = 0;
};
// What the last command ran as a kept line (line null: none).
ran_line kept_ran;

[[gnu::noinline]] bool run_assign(const char* w, int32_t* rc, ran_line* ran)
{
    if (memcmp(w, "local ", 6) != 0 && memcmp(w, "while ", 6) != 0) return false;
    // The line's place is chosen by where it was read from (the program and
    // its line), its text compared with the one kept there, its end included.
    const uintptr_t key = (reinterpret_cast<uintptr_t>(prog_cur) >> 4) * 31 + static_cast<uintptr_t>(prog_cur_line);
    assign_line& a = assign_lines[(key ^ (key >> 5)) & (ASSIGN_LINES - 1)];
    const size_t n = a.raw.size();
    if (!a.used || static_cast<int64_t>(n) + 1 > cmd_line_max || memcmp(a.raw.c_str(), cmd_line, n + 1) != 0)
        learn_assign(a, cmd_line, strlen(cmd_line));
    // The line it is now: one run inside it (a while's body) may take the
    // place for a line of its own.
    const uint32_t serial = a.serial;
    if (!run_assign_line(a, rc)) return false;
    ran->line = &a;
    ran->serial = serial;
    return true;
}

// run_assign of the line the place holds, its text in cmd_line unless
// kept_now names it (and then put there before the full path takes it).
bool run_assign_line(assign_line& a, int32_t* rc)
{
    const bool given = kept_now == &a;
    kept_now = nullptr;
    // The cursor is left where the line ends, as its words were read.
    auto at_end = [&] {
        if (given) tok_init(&cmd_cursor, cmd_line + strlen(cmd_line));
        else tok_init(&cmd_cursor, cmd_line + a.raw.size());
    };
    auto full_path = [&] {
        if (given) text_in(a);
        return false;
    };
    if (!a.fits) return full_path();
    const char* word = a.is_while ? "while" : "local";
    if (!a.row.get()) {
        const cmd_row* row = exec_table_find(cmd_builtins, word, false);
        if (!row || !row->fn || strcmp(row->name, word) != 0) return full_path();
        a.row.set(row);
    }
    if (a.incr) {
        if (prologue_done) prologue_done = false;
        else command_prologue();
        memcpy(cmd_word, "local", 6);
        *rc = mac_incr_kept(&a.stored, a.name, a.incr, nullptr, nullptr);
        at_end();
        return true;
    }
    if (a.is_text) {
        // A text the command would cut to the macro length takes its path.
        if (static_cast<int64_t>(a.text.size()) >= macrolen) return full_path();
        if (prologue_done) prologue_done = false;
        else command_prologue();
        memcpy(cmd_word, "local", 6);
        *rc = mac_set_text_kept(&a.stored, a.name, a.text.data(), static_cast<int64_t>(a.text.size()));
        at_end();
        return true;
    }
    double values[EXPR_KEPT_LITERALS];
    if (a.is_while) {
        if (a.again && again_values(a, values)) {
            command_prologue();
            memcpy(cmd_word, "while", 6);
            if (run_while(a, values, -1, rc)) return true;
            exec_reset_state();
            prologue_done = true;
        }
        const int32_t len = assign_expression(a);
        if (len < 0) return full_path();
        if (!prologue_done) {
            command_prologue();
            memcpy(cmd_word, "while", 6);
        }
        prologue_done = false;
        if (run_while(a, values, len, rc)) return true;
        exec_reset_state();
        prologue_done = true;
        return full_path();
    }
    if (a.again && again_values(a, values)) {
        command_prologue();
        memcpy(cmd_word, "local", 6);
        const uint64_t filled = a.filled;
        const bool stored = mac_local_kept_owned(a.name, a.found, values, a.prog.get(), &a.filled, &a.stored, rc);
        if (a.filled != filled) ++turn_inputs;
        if (stored) {
            at_end();
            return true;
        }
        exec_reset_state();
        prologue_done = true;
    }
    const int32_t len = assign_expression(a);
    if (len < 0) return full_path();
    if (prologue_done) {
        prologue_done = false;
    } else {
        command_prologue();
        memcpy(cmd_word, "local", 6);
    }
    expr_kept_find found;
    if (mac_local_kept(a.name, assign_text, assign_text + len, rc, &found, &a.stored)) {
        learn_again(a, found, len);
        at_end();
        return true;
    }
    // The full path starts from the state the first steps left.
    exec_reset_state();
    prologue_done = true;
    return full_path();
}

}  // namespace

namespace {
// The command registered to run again (exec_again_register), and the row
// its word found under the table's state and the settings then.
struct again_command {
    char word[16] = {};
    size_t length = 0;
    cmd_handler handler = nullptr;
    exec_again_fn again = nullptr;
    kept_row row;
};
again_command again_cmd;

// Runs cmd_line (a program line, its first word at w) through the
// registered command's again: true with *rc when it ran so; false when the
// full path must run it (with the command's first steps done when
// prologue_done says so).
bool run_again(const char* w, int32_t* rc)
{
    again_command& a = again_cmd;
    if (!a.again || w[0] != a.word[0] || break_flag) return false;
    // Compared in place: the word is short.
    for (size_t i = 1; i < a.length; ++i)
        if (w[i] != a.word[i]) return false;
    if (w[a.length] != ' ') return false;
    if (!a.row.get()) {
        const cmd_row* row = exec_table_find(cmd_builtins, a.word, false);
        if (!row || row->fn != a.handler) return false;
        a.row.set(row);
    }
    command_prologue();
    memcpy(cmd_word, a.word, a.length + 1);
    exec_again_line line{w + a.length, static_cast<size_t>(cmd_line + cmd_line_max - (w + a.length))};
    if (a.again(&line, rc)) {
        tok_init(&cmd_cursor, line.end ? line.end : line.rest + strlen(line.rest));
        return true;
    }
    prologue_done = true;
    return false;
}
}  // namespace

namespace {
// The rows of scalar and while, for the kept scalar lines.
kept_row scalar_kept_rows[2];

// Runs cmd_line (a program line, its first word at w) as a kept scalar line
// (scalar_kept.h) when it is one: true with *rc, the command run as the
// dispatcher runs it; false (nothing done) otherwise.
bool run_scalar_kept(const char* w, int32_t* rc)
{
    exec_scalar_line* line = exec_scalar_kept_find(w);
    if (!line) return false;
    const bool is_while = exec_scalar_kept_is_while(line);
    const char* word = is_while ? "while" : "scalar";
    kept_row& kept = scalar_kept_rows[is_while ? 1 : 0];
    if (!kept.get()) {
        const cmd_row* row = exec_table_find(cmd_builtins, word, false);
        if (!row || !row->fn || strcmp(row->name, word) != 0) return false;
        kept.set(row);
    }
    const cmd_row& row = *kept.get();
    command_prologue();
    memcpy(cmd_word, word, strlen(word) + 1);
    const int32_t ran = with_ctx(row, [&](cmd_ctx& ctx) { return exec_scalar_kept_run(ctx, line, row.fn); });
    *rc = (row.flags & CMD_LINE_OK) ? 0 : ran;
    return true;
}
}  // namespace

void exec_again_register(const char* word, cmd_handler handler, exec_again_fn again)
{
    again_command a;
    a.length = strlen(word);
    if (a.length >= sizeof a.word) return;
    memcpy(a.word, word, a.length + 1);
    a.handler = handler;
    a.again = again;
    again_cmd = a;
}

namespace {
// The program lines a loop reads again and again that ran as kept
// assignments or while lines, and the closing braces of their blocks, each
// known by the program and the line its reading started from (blank and
// comment lines passed over to the line after it) and the store's epoch
// before it was read: while the store has made, freed or resized no object
// since, the program holds the same text there, and the line runs again
// without its text being copied in and compared.
struct kept_step {
    const void* prog = nullptr;
    int32_t from = -1;
    int32_t after = 0;
    uint64_t epoch = 0;
    ran_line line;  // line null: the block's closing brace
};
constexpr size_t KEPT_STEPS = 16;
kept_step kept_steps[KEPT_STEPS];

kept_step& step_place(const void* prog, int32_t from)
{
    const uintptr_t key = (reinterpret_cast<uintptr_t>(prog) >> 4) * 31 + static_cast<uintptr_t>(from);
    return kept_steps[(key ^ (key >> 5)) & (KEPT_STEPS - 1)];
}
}  // namespace

namespace {
// ---- Whole passes of a loop ----------------------------------------------------------
// A while loop whose condition and whole body are kept lines of two numbers
// and one operator on plain locals (local i = `i' + 1 under while `i' < n)
// runs pass after pass from its line's command in one loop here: each line
// as exec_command runs it as a kept line (its count, its poll ticks and
// event poll, its value and the text stored, the block's and the loop's
// flags), the locals' numbers carried from one line to the next as the
// texts stored give them, without the frames of the commands, the block
// and the loop line around them. The passes stop before a line whose
// command would run otherwise (a local that is no integer of 1 to 15
// digits, numbers its program would not take in place, a poll tick that
// would pump events) and after a command that leaves anything else changed
// (Break, an object made or freed, a setting), with the state that line's
// command leaves, and the frames go on from there.

// What the kept lines' runs depend on beyond their own pieces.
struct turn_world {
    const void* prog;
    int32_t count;
    uint64_t epoch;
    uint64_t kept_generation;
    uint32_t table_generation;
    int16_t version;
    uint8_t internal, executing, in_program, trace, rmsg;
    int32_t by_mode;
    uint32_t vars;
    int32_t line_max;

    [[gnu::always_inline]] bool operator==(const turn_world&) const = default;
};

// Inlined wherever it is compared: the passes compare it after every poll.
[[gnu::always_inline]] inline turn_world world_now()
{
    return {prog_cur,         prog_cur_count, obj_store_epoch(), expr_kept_generation(),
            cmd_builtins.generation, set_version, set_internal_cmds, cmd_executing,
            cmd_in_program,   set_trace,      set_rmsg,          by_state.mode,
            ds_K,             cmd_line_max};
}

// Whether a loop's passes may run whole in this world, from the while line
// at line_index (the program's current line is the one after it).
bool turns_allowed(const turn_world& w, int32_t line_index)
{
    return w.in_program && w.prog && !w.trace && !w.rmsg && w.by_mode == 0 && w.executing && w.version >= 800 &&
           w.line_max >= 16 && line_index >= 0 && prog_cur_line == line_index + 1;
}

constexpr int TURN_LINES = 9;  // the while line and eight body lines
constexpr int TURN_LOCALS = 2 * TURN_LINES * EXPR_KEPT_LITERALS;

// A local the lines read or set: its number as its text gives it, and
// whether that text is an integer of 1 to 15 digits.
struct turn_local {
    const char* name;
    double value;
    bool plain;
};

// A line of the loop: its kept line as noted, the line after it, and its
// program's shape: the locals its references read, what each literal of
// the program takes (a reference's local, or its own number), the two
// numbers of its operator (a literal, or a number of the program's own),
// the fixed numbers no literal may equal, and the local it sets.
struct turn_line {
    assign_line* line;
    uint32_t serial;
    int32_t after;
    int32_t refs;
    int16_t op;
    int32_t lits;
    int8_t lit_local[EXPR_KEPT_LITERALS];  // -1: found.values
    int8_t operand_lit[2];                  // -1: operand_num
    double operand_num[2];
    const double* fixed;
    int32_t fixed_count;
    int8_t target;  // -1: none (the while line)
    char incr;      // a line of local ++name or --name: its sign (no program)
};

struct turn_plan {
    turn_line lines[TURN_LINES];  // [0] the while line
    int n = 0;
    turn_local locals[TURN_LOCALS];
    int n_locals = 0;

    int local_of(const char* name)
    {
        for (int k = 0; k < n_locals; ++k)
            if (strcmp(locals[k].name, name) == 0) return k;
        if (n_locals == TURN_LOCALS) return -1;
        locals[n_locals] = {name, 0, false};
        return n_locals++;
    }
};

// The line's shape, its references read as again_values reads them.
bool learn_turn_line(turn_plan& p, assign_line& a, uint32_t serial, int32_t after)
{
    if (a.incr && a.fits && a.row.get()) {
        turn_line& t = p.lines[p.n];
        t = {};
        t.line = &a;
        t.serial = serial;
        t.after = after;
        t.incr = a.incr;
        const int k = p.local_of(a.name);
        if (k < 0) return false;
        t.target = static_cast<int8_t>(k);
        turn_local& v = p.locals[k];
        int32_t stored;
        const char* text = mac_find_len_kept(&a.stored, a.name, &stored);
        v.plain = text && plain_number(text, stored > 0 ? stored - 1 : 0, &v.value);
        ++p.n;
        return true;
    }
    if (!a.fits || !a.again || !a.prog || !a.row.get()) return false;
    turn_line& t = p.lines[p.n];
    t.line = &a;
    t.serial = serial;
    t.after = after;
    t.incr = 0;
    t.refs = static_cast<int32_t>(a.pieces.size()) - 1;
    const int32_t* slots;
    t.lits = expr_kept_in_place_slots(a.found, a.filled, &slots, &t.fixed, &t.fixed_count);
    int32_t pair_slots[2];
    t.op = expr_number_pair(a.prog.get(), pair_slots);
    if (t.lits < 0 || t.op == 0 || t.refs > EXPR_KEPT_LITERALS) return false;
    int8_t ref_local[EXPR_KEPT_LITERALS];
    for (int32_t r = 0; r < t.refs; ++r) {
        const int k = p.local_of(a.pieces[static_cast<size_t>(r)].ref.c_str());
        if (k < 0) return false;
        ref_local[r] = static_cast<int8_t>(k);
        turn_local& v = p.locals[k];
        v.plain = ref_number(a.pieces[static_cast<size_t>(r)], &v.value);
    }
    for (int32_t l = 0; l < t.lits; ++l) t.lit_local[l] = a.lit_ref[l] < 0 ? -1 : ref_local[a.lit_ref[l]];
    for (int o = 0; o < 2; ++o) {
        t.operand_lit[o] = -1;
        t.operand_num[o] = a.prog->num_pool[pair_slots[o]];
        for (int32_t l = 0; l < t.lits; ++l)
            if (slots[l] == pair_slots[o]) t.operand_lit[o] = static_cast<int8_t>(l);
    }
    t.target = -1;
    if (!a.is_while) {
        const int k = p.local_of(a.name);
        if (k < 0) return false;
        t.target = static_cast<int8_t>(k);
    }
    ++p.n;
    return true;
}

// The line's numbers as again_values would give them and its value:
// false when a local read is no plain integer, a literal equals another
// or a fixed number (its program would be made again), or its poll ticks
// would reach a poll.
bool turn_value(const turn_plan& p, const turn_line& t, double* x)
{
    if (static_cast<int64_t>(poll_counter) + t.refs >= static_cast<int64_t>(poll_every_fast)) return false;
    if (t.incr) {
        // The local's number, which the line's store adds 1 to (or takes
        // 1 from); the value is that number's.
        const turn_local& v = p.locals[t.target];
        if (!v.plain) return false;
        *x = v.value;
        return true;
    }
    double values[EXPR_KEPT_LITERALS];
    for (int32_t l = 0; l < t.lits; ++l) {
        const int8_t k = t.lit_local[l];
        if (k < 0) {
            values[l] = t.line->found.values[l];
            continue;
        }
        if (!p.locals[k].plain) return false;
        values[l] = p.locals[k].value;
    }
    for (int32_t l = 0; l < t.lits; ++l) {
        for (int32_t m = 0; m < l; ++m)
            if (values[l] == values[m]) return false;
        for (int32_t f = 0; f < t.fixed_count; ++f)
            if (values[l] == t.fixed[f]) return false;
    }
    const double a = t.operand_lit[0] < 0 ? t.operand_num[0] : values[t.operand_lit[0]];
    const double b = t.operand_lit[1] < 0 ? t.operand_num[1] : values[t.operand_lit[1]];
    *x = expr_number_pair_value(t.op, a, b);
    return true;
}

// A line's command as far as its value: the flags every command starts
// with, its poll ticks, its count and event poll. True when the poll ran.
[[gnu::always_inline]] inline bool turn_command(const turn_line& t)
{
    command_flags_start();
    poll_counter += t.refs;
    return count_command();
}

// The plain number a local's text gives once it holds the n bytes of text,
// the default form of x: a whole number of 0 to 15 digits is its digits.
[[gnu::always_inline]] inline void number_local(turn_local& v, double x, const char* text, size_t n)
{
    if (x >= 0 && x < 1e15 && static_cast<double>(static_cast<int64_t>(x)) == x) {
        v.plain = true;
        v.value = x + 0.0;
    } else {
        v.plain = plain_number(text, static_cast<int32_t>(n), &v.value);
    }
}

// Stores a body line's value as the kept assignment stores it; the
// local's number as its text gives it.
[[gnu::always_inline]] inline int32_t turn_store(turn_plan& p, const turn_line& t, double x)
{
    char text[48];
    turn_local& v = p.locals[t.target];
    if (t.incr) {
        // The command's own addition, the local's number given (x, a whole
        // number of 1 to 15 digits): its text holds the digits of the number
        // one more or one less, which are plain while it is not negative
        // and below 10^15.
        const int32_t rc = mac_incr_kept(&t.line->stored, t.line->name, t.incr, &x, nullptr);
        const double y = (t.incr == '-' ? x - 1 : x + 1) + 0.0;
        v.plain = y >= 0 && y < 1e15;
        v.value = y;
        return rc;
    }
    const size_t n = mac_number_text_len(text, x);
    number_local(v, x, text, n);
    return mac_set_text_kept(&t.line->stored, t.line->name, text, static_cast<int64_t>(n));
}

// The state a kept local line's command leaves once it ended with rc.
void local_command_left(const turn_line& t, int32_t rc)
{
    exec_reset_state();
    // A kept local's command parsed its expression into the block; ++name
    // parses none.
    if (!t.incr) mac_local_kept_allowed(t.line->found);
    memcpy(cmd_word, "local", 6);
    cmd_rc = rc;
    if (by_state.mode == 0) by_group_first = by_group_last = 0;
    out_level = OUT_INFORM;
    kept_ran = {t.line, t.serial};
}

// A loop whose lines were found not to fit the passes above, and what the
// finding read: the program, the version and the command table, and the
// count of the changes of the steps noted, the places' learnings and the
// lines' filled programs (turn_inputs; the other parts of the world decide
// whether the passes may run at all, not how the lines fit). While none of
// it changed, the loop's next pass finds the same and is told so at once,
// in a few comparisons, so that a loop of a shape the passes do not take
// costs next to nothing for them.
struct turns_refused {
    const assign_line* line = nullptr;
    uint32_t serial = 0;
    int32_t line_index = -1;
    const void* prog = nullptr;
    int16_t version = 0;
    uint32_t table_generation = 0;
    uint64_t inputs = 0;

    bool holds(const assign_line& a, int32_t at) const
    {
        return line == &a && inputs == turn_inputs && serial == a.serial && line_index == at && prog == prog_cur &&
               version == set_version && table_generation == cmd_builtins.generation;
    }
};
turns_refused refused;

inline bool turns_refused_now(const assign_line& a, int32_t line_index)
{
    return refused.line == &a && line_index >= 0 && refused.holds(a, line_index);
}

[[gnu::noinline]] bool run_turns_planned(assign_line& a, cmd_ctx& ctx, int32_t line_index, int* cond,
                                         int32_t* failed, int32_t* done_rc);
[[gnu::noinline]] bool run_read_turns(assign_line& a, cmd_ctx& ctx, int32_t line_index, int32_t* failed,
                                      int32_t* done_rc);

inline bool run_turns(assign_line& a, cmd_ctx& ctx, int32_t line_index, int* cond, int32_t* failed, int32_t* done_rc)
{
    *failed = 0;
    // Break that came with the command's own poll ends the loop in its block.
    if (break_flag) return false;
    // A body whose first line is no kept assignment is told here, before the
    // plan's frame is set up, so that the loops of other kinds (a file read
    // until r(eof)) pay next to nothing for this.
    if (line_index < 0 || (refused.line == &a && refused.holds(a, line_index))) return false;
    if (const kept_step& first = step_place(prog_cur, line_index + 1);
        first.prog != prog_cur || first.from != line_index + 1 || !first.line.line)
        return run_read_turns(a, ctx, line_index, failed, done_rc);
    return run_turns_planned(a, ctx, line_index, cond, failed, done_rc);
}

// ---- Whole passes of a loop of one line run again ------------------------------------
// A while loop whose condition reads nothing but one scalar of r() (while
// r(eof) == 0) and whose body is one line of the command kept to run again
// (file read h line), the block's closing brace after it, runs pass after
// pass here: the body's line read and run as the block runs it, the brace
// passed as its kept step, and the while line's command as far as its
// condition, which is true again while that result holds the value it was
// kept with. The passes end, as the while line's command ending, when the
// result changed (the while line then runs in the frames and finds the
// loop's end); they hand the block back after a line that failed or met
// Break, and hand the pass back to the while line's command at a poll that
// changed the world the lines depend on.
bool run_read_turns(assign_line& a, cmd_ctx& ctx, int32_t line_index, int32_t* failed, int32_t* done_rc)
{
    const turn_world world = world_now();
    if (!turns_allowed(world, line_index) || !again_cmd.again) return false;
    if (!a.again || a.pieces.size() != 1 || !a.prog || !a.row.get()) return false;
    const char* r_name = nullptr;
    double r_value = 0;
    if (!expr_kept_reads_one_r(a.found, a.filled, &r_name, &r_value)) return false;
    // The while line runs again as its kept step; the body's line is no kept
    // step, the command's word and a blank first on it; the brace after it
    // is one.
    const int32_t body = line_index + 1;
    if (body + 1 >= world.count) return false;
    const kept_step& w = step_place(world.prog, line_index);
    if (w.prog != world.prog || w.from != line_index || w.after != body || w.epoch != world.epoch ||
        w.line.line != &a || w.line.serial != a.serial)
        return false;
    if (const kept_step& s = step_place(world.prog, body);
        s.prog == world.prog && s.from == body && s.epoch == world.epoch && s.after <= world.count)
        return false;
    const kept_step& brace = step_place(world.prog, body + 1);
    if (brace.prog != world.prog || brace.from != body + 1 || brace.epoch != world.epoch || brace.line.line ||
        brace.after > world.count || brace.after <= body + 1)
        return false;
    {
        const char* p = prog_line_text(world.prog, body) + 1;
        while (*p == ' ') ++p;
        if (strncmp(p, again_cmd.word, again_cmd.length) != 0 || p[again_cmd.length] != ' ') return false;
    }
    // r()'s result as the kept condition reads it: its first fast entry.
    auto result_holds = [&] {
        if (!(res_r_flags & RES_R_FAST) || res_r_fast.count <= 0) return false;
        // The name is short: compared in place.
        const char *x = res_r_fast.names[0], *y = r_name;
        while (*x && *x == *y) ++x, ++y;
        return *x == *y && memcmp(&res_r_fast.values[0], &r_value, sizeof r_value) == 0;
    };
    // The loop's flags under the while line's command, which its block
    // changes and puts back.
    const uint8_t in_loop = cmd_in_loop, loop_exit = cmd_loop_exit;
    auto block_left = [&] {
        cmd_in_loop = in_loop;
        cmd_loop_exit = loop_exit;
        cmd_executing = 1;
    };
    for (;;) {
        // The block, as the while line's command runs it under a true
        // condition, and its one line as the block reads and runs it.
        cmd_in_loop = 1;
        cmd_loop_exit = LOOP_EXIT_NONE;
        cmd_executing = 1;
        cmd_if_state = 1;
        if (exec_next_line(1, 0) || prog_cur_line != body + 1) {
            // Not the line seen above: nothing ran, the frames read it again.
            prog_cur_line = body;
            block_left();
            return false;
        }
        const int go_on = exec_command();
        if (!go_on) {
            // The line ended the program: the block and the loop end with it.
            cmd_exit_pending = 1;
            cmd_if_state = 1;
            block_left();
            *done_rc = 0;
            return true;
        }
        if (cmd_rc != 0 || break_flag) {
            // The block reads its rest through, and the loop ends with the
            // line's code (or Break's).
            *failed = cmd_rc != 0 ? cmd_rc : 1;
            block_left();
            return false;
        }
        // The closing brace: its kept step while the store is unchanged, else
        // read and noted again as the block does.
        bool ends = false;
        if (brace.epoch == obj_store_epoch() && brace.prog == world.prog && brace.from == body + 1 &&
            !brace.line.line) {
            prog_cur_line = brace.after;
            tok_init(&cmd_cursor, cmd_line);
        } else {
            const uint64_t epoch = obj_store_epoch();
            const int32_t from = prog_cur_line;
            // Not past the program's end: the brace was seen before it.
            if (exec_next_line(1, 0)) return false;
            exec_kept_note(world.prog, from, prog_cur_line, epoch, true);
            ends = true;
        }
        cmd_if_state = 1;
        prog_cur_line = line_index;
        block_left();
        // The while line's command ends here when its next run could differ:
        // the loop runs the line again.
        if (ends || !result_holds() || obj_store_epoch() != world.epoch || !(world_now() == world)) {
            *done_rc = 0;
            return true;
        }
        // The while line's command as far as its condition, true again.
        prog_cur_line = body;
        command_flags_start();
        exec_reset_state();
        const bool polled = count_command();
        memcpy(cmd_word, "while", 6);
        const bool allowed = exec_while_kept_allowed(ctx);
        res_cursor = {1, 0, nullptr};
        if (!allowed || break_flag || (polled && !(world_now() == world))) return false;
    }
}

bool run_turns_planned(assign_line& a, cmd_ctx& ctx, int32_t line_index, int* cond, int32_t* failed,
                       int32_t* done_rc)
{
    const turn_world world = world_now();
    if (!turns_allowed(world, line_index)) return false;
    // The lines: the while line, and the body's kept lines, each where the
    // one before it ends, up to the block's closing brace.
    turn_plan p;
    // The block as a kept local's command takes it is looked at, and put back.
    const syn_spec_saved spec = syn_spec_save(&cmd_dispatch_block);
    bool fits = learn_turn_line(p, a, a.serial, line_index + 1);
    for (int32_t at = line_index + 1; fits;) {
        const kept_step& s = step_place(world.prog, at);
        if (s.prog != world.prog || s.from != at || s.epoch != world.epoch || s.after > world.count || s.after <= at) {
            fits = false;
            break;
        }
        if (!s.line.line) break;
        assign_line& l = *s.line.line;
        syn_block_reset(&cmd_dispatch_block);
        fits = p.n < TURN_LINES && l.serial == s.line.serial && !l.is_while &&
               (l.incr || mac_local_kept_allowed(l.found)) && learn_turn_line(p, l, s.line.serial, s.after);
        at = s.after;
    }
    syn_spec_restore(&cmd_dispatch_block, spec);
    if (!(world_now() == world)) return false;
    if (!fits || p.n < 2) {
        refused = {&a, a.serial, line_index, world.prog, world.version, world.table_generation, turn_inputs};
        return false;
    }

    const turn_line& w = p.lines[0];
    const turn_line& end = p.lines[p.n - 1];
    // Where the passes stop inside the while line's command, after its
    // condition: what its first steps and its condition left, after the
    // last body line's command.
    auto in_while_command = [&] {
        local_command_left(end, 0);
        exec_reset_state();
        exec_while_kept_allowed(ctx);
        memcpy(cmd_word, "while", 6);
        cmd_if_state = 1;
    };
    // The passes, the first under the condition the while line's own
    // command found.
    for (bool first = true;; first = false) {
        for (int k = 1; k < p.n; ++k) {
            const turn_line& t = p.lines[k];
            double x;
            if (!turn_value(p, t, &x)) {
                // The frames go on from this line.
                if (first && k == 1) return false;
                if (k == 1) in_while_command();
                else local_command_left(p.lines[k - 1], 0);
                prog_cur_line = p.lines[k - 1].after;
                cmd_if_state = 1;
                return false;
            }
            prog_cur_line = t.after;
            const bool polled = turn_command(t);
            const int32_t rc = turn_store(p, t, x);
            if (rc || break_flag || obj_store_epoch() != world.epoch || (polled && !(world_now() == world))) {
                // The block goes on after this line (or reads its rest
                // through when it failed).
                local_command_left(t, rc);
                cmd_if_state = 1;
                *failed = rc;
                return false;
            }
        }
        // The closing brace, and back to the while line.
        prog_cur_line = line_index;
        double x;
        if (!turn_value(p, w, &x)) {
            // The while line's command ends: the loop runs the line again.
            local_command_left(end, 0);
            cmd_if_state = 1;
            tok_init(&cmd_cursor, cmd_line);
            *done_rc = 0;
            return true;
        }
        prog_cur_line = line_index + 1;
        const bool polled = turn_command(w);
        *cond = x != 0 ? 1 : 0;
        if (!*cond || break_flag || (polled && !(world_now() == world))) {
            in_while_command();
            return false;
        }
    }
}
}  // namespace

namespace {
// ---- Whole passes of a forvalues loop -----------------------------------------------
// A forvalues loop whose whole body is kept lines of two numbers and one
// operator on plain locals, or local ++name and --name (forvalues j = 1/n
// { local s = `s' + `j' }), runs pass after pass from the loop's command
// here: each pass as the loop's frames run it (its poll tick and loop
// flags, the lines as run_turns_planned runs them, the block's closing
// brace), then the loop's own steps to its next value (the event pump, the
// test of its end, the value's text stored). The passes hand the block
// back to the frames at the first line whose command would run otherwise,
// or after a line that failed, met Break or left anything else changed;
// and hand the next pass back when the pump or the value's store changed
// the world the lines depend on.

// A loop whose body was found not to fit, and what the finding read (as
// turns_refused keeps it for a while loop).
struct fv_refusal {
    const void* prog = nullptr;
    int32_t first = -1;
    const assign_line* line = nullptr;
    uint32_t serial = 0;
    int16_t version = 0;
    uint32_t table_generation = 0;
    uint64_t inputs = 0;

    bool holds(int32_t at, const ran_line& head) const
    {
        return line == head.line && inputs == turn_inputs && first == at && serial == head.serial &&
               prog == prog_cur && version == set_version && table_generation == cmd_builtins.generation;
    }
};
fv_refusal fv_refused;

// The body's lines, from its first up to its closing brace (its after in
// *brace_after), into p; false when they do not fit.
bool learn_fv_body(turn_plan& p, const turn_world& world, int32_t first, int32_t* brace_after)
{
    const syn_spec_saved spec = syn_spec_save(&cmd_dispatch_block);
    bool fits = true;
    for (int32_t at = first;;) {
        const kept_step& s = step_place(world.prog, at);
        if (s.prog != world.prog || s.from != at || s.epoch != world.epoch || s.after > world.count || s.after <= at) {
            fits = false;
            break;
        }
        if (!s.line.line) {
            *brace_after = s.after;
            break;
        }
        assign_line& l = *s.line.line;
        syn_block_reset(&cmd_dispatch_block);
        fits = p.n < TURN_LINES && l.serial == s.line.serial && !l.is_while &&
               (l.incr || mac_local_kept_allowed(l.found)) && learn_turn_line(p, l, s.line.serial, s.after);
        if (!fits) break;
        at = s.after;
    }
    syn_spec_restore(&cmd_dispatch_block, spec);
    return fits && p.n > 0;
}

// A loop whose passes were handed back at a line that reads a local whose
// text is no plain integer (a fraction, a negative number, a word): while
// that local's text stays so, the loop's next pass is handed back at once,
// its lines not learnt again. The loop's own local is told by its value.
struct fv_unplain {
    const void* prog = nullptr;
    int32_t first = -1;
    const assign_line* line = nullptr;
    uint32_t serial = 0;
    bool loop_local = false;
    char name[34] = {};

    bool holds(int32_t at, const ran_line& head) const
    {
        return line == head.line && first == at && serial == head.serial && prog == prog_cur;
    }
    // Whether the local is still no plain integer.
    bool still(const exec_fv_turns& f) const
    {
        if (loop_local) {
            const double v = f.start + f.k * f.step;
            return !(v >= 0 && v < 1e15 && static_cast<double>(static_cast<int64_t>(v)) == v);
        }
        int32_t stored;
        const char* text = mac_find_len(name, &stored);
        double value;
        return !(text && plain_number(text, stored > 0 ? stored - 1 : 0, &value));
    }
};
fv_unplain fv_unplain_seen;

// The first local the line reads whose number is no plain integer, or null.
const turn_local* unplain_local(const turn_plan& p, const turn_line& t)
{
    if (t.incr) return p.locals[t.target].plain ? nullptr : &p.locals[t.target];
    for (int32_t l = 0; l < t.lits; ++l)
        if (t.lit_local[l] >= 0 && !p.locals[t.lit_local[l]].plain) return &p.locals[t.lit_local[l]];
    return nullptr;
}

[[gnu::noinline]] int fv_turns_planned(exec_fv_turns* f, int32_t* rc, const kept_step& head)
{
    const turn_world world = world_now();
    if (!world.in_program || world.trace || world.rmsg || world.by_mode != 0 || !world.executing ||
        world.version < 800 || world.line_max < 16 || break_flag)
        return EXEC_FV_BODY;
    // A block nested too deep is the frames' to refuse.
    if (exec_block_too_deep()) return EXEC_FV_BODY;
    turn_plan p;
    int32_t brace_after = -1;
    const bool fits = learn_fv_body(p, world, f->first, &brace_after);
    if (!(world_now() == world)) return EXEC_FV_BODY;
    if (!fits) {
        fv_refused = {world.prog, f->first, head.line.line, head.line.serial, world.version,
                      world.table_generation, turn_inputs};
        return EXEC_FV_BODY;
    }
    // The loop's local as the lines read it (-1: none reads or sets it).
    int jk = -1;
    for (int k = 0; k < p.n_locals; ++k)
        if (strcmp(p.locals[k].name, f->name) == 0) jk = k;

    // The state the block's start saved, which it puts back as it ends.
    const uint8_t executing = cmd_executing, if_state = cmd_if_state;
    // The line whose command ran last, whose state is left as its command
    // leaves it at a hand-back (null: none ran).
    const turn_line* last = nullptr;
    auto left = [&] {
        if (last) local_command_left(*last, 0);
    };
    // The block handed back to the frames at prog_cur_line, rc its code so
    // far: the pass's code.
    auto block_rest = [&](int32_t block_rc) {
        *rc = exec_block_resume(block_rc, executing, if_state, LOOP_EXIT_NONE);
        return EXEC_FV_PASSED;
    };
    mac_kept loop_local;
    for (;;) {
        // The pass as the loop's frames start it.
        prog_cur_line = f->first;
        const bool tick_polls = poll_counter + 1 >= poll_every_fast;
        util_poll_tick();
        cmd_in_loop = 1;
        cmd_loop_exit = LOOP_EXIT_NONE;
        cmd_executing = executing;
        if (break_flag || (tick_polls && !(world_now() == world))) {
            left();
            return block_rest(0);
        }
        for (int k = 0; k < p.n; ++k) {
            const turn_line& t = p.lines[k];
            double x;
            if (!turn_value(p, t, &x)) {
                // The frames go on from this line; a local that is no
                // plain integer is noted, so that the next passes do not
                // learn the lines only to find it again.
                if (const turn_local* v = unplain_local(p, t)) {
                    fv_unplain& u = fv_unplain_seen;
                    u = {world.prog, f->first, head.line.line, head.line.serial, strcmp(v->name, f->name) == 0, {}};
                    snprintf(u.name, sizeof u.name, "%s", v->name);
                }
                left();
                prog_cur_line = k > 0 ? p.lines[k - 1].after : f->first;
                return block_rest(0);
            }
            prog_cur_line = t.after;
            const bool polled = turn_command(t);
            const int32_t line_rc = turn_store(p, t, x);
            last = &t;
            if (line_rc || break_flag || obj_store_epoch() != world.epoch || (polled && !(world_now() == world))) {
                // The block goes on after this line, or reads its rest
                // through when it failed.
                local_command_left(t, line_rc);
                if (line_rc) cmd_executing = 0;
                return block_rest(line_rc);
            }
        }
        // The closing brace, and the block's state put back.
        prog_cur_line = brace_after;
        cmd_executing = executing;
        cmd_if_state = if_state;
        // The loop's steps to its next value.
        f->k += 1;
        const double v = f->start + f->k * f->step;
        util_pump_events();
        auto at_brace = [&] {
            left();
            tok_init(&cmd_cursor, cmd_line);
        };
        if (!(f->k <= f->last_k)) {
            at_brace();
            return EXEC_FV_ENDED;
        }
        char text[48];
        const size_t n = mac_number_text_len(text, v);
        if (const int32_t set_rc = mac_redefine_kept(&loop_local, f->name, text, static_cast<int64_t>(n))) {
            at_brace();
            *rc = set_rc;
            return EXEC_FV_STOPPED;
        }
        if (jk >= 0) number_local(p.locals[jk], v, text, n);
        if (break_flag || obj_store_epoch() != world.epoch || !(world_now() == world)) {
            at_brace();
            return EXEC_FV_BODY;
        }
    }
}
}  // namespace

int exec_forvalues_turns(exec_fv_turns* f, int32_t* rc)
{
    // A body whose first line is no kept step is told at once, and so is
    // one found not to fit while nothing it was found by changed, and one
    // handed back at a local that still holds no plain integer, before the
    // plan's frame is set up.
    const kept_step& head = step_place(prog_cur, f->first);
    if (!prog_cur || head.prog != prog_cur || head.from != f->first || !head.line.line ||
        fv_refused.holds(f->first, head.line) ||
        (fv_unplain_seen.holds(f->first, head.line) && fv_unplain_seen.still(*f)))
        return EXEC_FV_BODY;
    return fv_turns_planned(f, rc, head);
}

int exec_kept_line(bool block)
{
    if (!cmd_executing || !cmd_in_program || !prog_cur || set_trace || break_flag) return -1;
    const kept_step& s = step_place(prog_cur, prog_cur_line);
    if (s.prog != prog_cur || s.from != prog_cur_line || s.epoch != obj_store_epoch() || s.after > prog_cur_count)
        return -1;
    if (!s.line.line) {
        if (!block) return -1;
        prog_cur_line = s.after;
        tok_init(&cmd_cursor, cmd_line);
        return 2;
    }
    if (s.line.line->serial != s.line.serial) return -1;
    prog_cur_line = s.after;
    tok_init(&cmd_cursor, cmd_line);
    kept_now = s.line.line;
    const int go_on = exec_command();
    kept_now = nullptr;
    return go_on;
}

void exec_kept_note(const void* prog, int32_t from, int32_t after, uint64_t epoch, bool close)
{
    // A line that ran as no kept line (the most common) is told first.
    if ((!close && !kept_ran.line) || !prog || from < 0 || after <= from) return;
    kept_step& s = step_place(prog, from);
    const ran_line line = close ? ran_line{} : kept_ran;
    if (s.prog == prog && s.from == from && s.after == after && s.epoch == epoch && s.line.line == line.line &&
        s.line.serial == line.serial)
        return;
    ++turn_inputs;
    s.prog = prog;
    s.from = from;
    s.after = after;
    s.epoch = epoch;
    s.line = line;
}

bool exec_kept_command_start(const char* word)
{
    command_flags_start();
    exec_reset_state();
    const bool polled = count_command();
    set_command_word(word);
    by_groups_offered = nullptr;
    return polled;
}

void exec_kept_command_end(int32_t rc)
{
    cmd_rc = rc;
    if (ds_K > static_cast<uint32_t>(cmd_var_mark)) ds_trunc_vars(ds_current, static_cast<uint32_t>(cmd_var_mark), 0);
    if (by_state.mode == 0) by_group_first = by_group_last = 0;
    kept_ran = {};
    out_level = OUT_INFORM;
}

int32_t exec_dispatch() { return dispatch(nullptr); }

namespace {

// What the first steps of a line leave for its dispatch: whether a kept
// line ran it already, the return code of its expansion, and the noting of
// its first token.
struct line_start {
    int32_t exp_rc = 0;
    bool assigned = false;  // a kept line has run it (its code in cmd_rc)
    // The line's first reference (its length when it has none), and the
    // first sixteen bytes as read, by which a line's first token is noted.
    size_t first_ref = 0;
    bool plain = false, noting = false;
    char raw[16];
    line_word* known = nullptr;
    ran_line ran;
};

// A program line's fast paths, then its expansion: a kept assignment or
// while line, or a line of the command kept to run again, runs here whole;
// a line without references or escapes (and no old-style pass under its
// version) is its own expansion.
void start_line(line_start& s)
{
    // A kept step's line, run without its text read.
    assign_line* const given = kept_now;
    kept_now = nullptr;
    if (!cmd_in_program) {
        if (is_loop_header()) {
            cmd_line_expanded = 0;
        } else {
            s.exp_rc = mac_expand_line();
            cmd_line_expanded = 1;
        }
        return;
    }
    if (cmd_executing && !set_trace && set_version >= 700 && by_state.mode == 0 && cmd_line_max >= 16) {
        int32_t rc = 0;
        bool done;
        if (given) {
            const uint32_t serial = given->serial;
            kept_now = given;
            done = run_assign_line(*given, &rc);
            if (done) s.ran = {given, serial};
        } else {
            // Most lines are none of the kept kinds, and their first letters
            // say so at once.
            const char* w = cmd_line;
            while (*w == ' ') ++w;
            done = ((*w == 's' || *w == 'w') && run_scalar_kept(w, &rc)) ||
                   ((*w == 'l' || *w == 'w') ? run_assign(w, &rc, &s.ran) : run_again(w, &rc));
        }
        if (done) {
            s.assigned = true;
            cmd_rc = rc;
        }
    } else if (given) {
        text_in(*given);
    }
    if (!cmd_executing || s.assigned) return;
    s.noting = set_version >= 320 && cmd_line_max >= 16;
    s.known = s.noting ? find_line_word() : nullptr;
    if (s.known && s.known->whole) {
        s.plain = true;
    } else {
        s.first_ref = s.known ? s.known->text.size() : strcspn(cmd_line, "$`\\");
        s.plain = cmd_line[s.first_ref] == 0 && set_version >= 320;
    }
    if (s.plain) {
        s.exp_rc = break_flag ? 1 : 0;
        return;
    }
    if (s.noting && !s.known) memcpy(s.raw, cmd_line, sizeof s.raw);
    bool echo = set_trace && set_traceexpand;
    uint32_t before = echo ? exec_line_hash(cmd_line) : 0;
    s.exp_rc = mac_expand_line_from(static_cast<int32_t>(s.first_ref));
    if (echo && s.exp_rc == 0 && exec_line_hash(cmd_line) != before) exec_trace_line(1);
}

// Reads the line's command word (or takes the one noted before) and runs it.
void dispatch_line(line_start& s)
{
    if (s.known) {
        take_line_word(*s.known);
        memcpy(cmd_word, s.known->token, sizeof s.known->token);
    } else {
        tok_init(&cmd_cursor, cmd_line);
        set_command_word(tok_next(&cmd_cursor, tok_delims_std));
        if (s.noting) s.known = note_line_word(s.first_ref, s.plain, s.plain ? cmd_line : s.raw);
    }
    cmd_rc = dispatch(s.known);
}

// At the prompt: the return code of a failed command, and the time it took
// under set rmsg.
void report_line_end(bool timed, const clock_reading& start)
{
    int secs = 0, hundredths = 0;
    clock_reading end;
    if (timed) {
        clock_read(&end, 1);
        clock_hundredths(&start, &end, &secs, &hundredths);
    }
    if (cmd_rc == 0) {
        if (!timed) return;
        out_text("r;");
    } else {
        if (cmd_rc == 1) {
            out_level = OUT_ERROR;
            out_sync_class();
            if (out_current) out_stream_reset_lines_shown(out_current);
            out_ovtx("{hline 2}Break{hline 2}\n");
            out_level = OUT_INFORM;
        }
        out_sync_class();
        out_ovtxf("{search r(%d), local:r(%d);}", cmd_rc, cmd_rc);
        if (!timed) {
            out_ovtx("\n");
            return;
        }
    }
    out_textf(" t=%d.%02d %d:%02d:%02d\n", secs, hundredths, end.hour, end.minute, end.second);
    cmd_last_seconds = (secs * 100 + hundredths) / 100.0;
}

}  // namespace

int exec_command()
{
    // A command run inside this one (a program's line) has its own count
    // of removed blanks and its own executing mark; this line's come back
    // when it returns.
    struct command_scope {
        int32_t outer_trailing = input_trailing_blanks();
        uint8_t outer_in_execute = cmd_in_execute;
        ~command_scope()
        {
            input_trailing_blanks_set(outer_trailing);
            cmd_in_execute = outer_in_execute;
        }
    } scope;
    input_trailing_blanks_take(cmd_line);
    cmd_in_execute = 1;
    command_flags_start();

    clock_reading start;
    bool timed = set_rmsg != 0;
    if (timed) clock_read(&start, 0);

    line_start s;
    start_line(s);
    if (s.assigned || s.exp_rc == 0) {
        if (!s.assigned) dispatch_line(s);
        if (ds_K > static_cast<uint32_t>(cmd_var_mark)) ds_trunc_vars(ds_current, static_cast<uint32_t>(cmd_var_mark), 0);
        // The observation range of the last parse (which may reach past _N for
        // commands that load data) ends with its command.
        if (by_state.mode == 0) by_group_first = by_group_last = 0;
        if (cmd_exit_pending) {
            cmd_exit_pending = 0;
            kept_ran = {};
            return 0;
        }
    } else {
        prologue_done = false;
        cmd_rc = s.exp_rc;
    }
    kept_ran = s.ran;

    out_level = OUT_INFORM;
    if (!cmd_in_program) report_line_end(timed, start);
    return 1;
}
