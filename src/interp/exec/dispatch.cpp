#include "interp/exec/dispatch.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/memory.h"
#include "core/output.h"
#include "core/prompt_number.h"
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
#include "interp/exec/loop_turns.h"
#include "interp/macro/macro.h"
#include "interp/macro/macro_cmds.h"
#include "interp/syntax/names.h"
#include "core/object_store.h"
#include "interp/plugin/plugin.h"
#include "interp/exec/program.h"
#include "interp/exec/scalar_kept.h"
#include "interp/expr/est_results.h"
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
uint8_t cmd_in_loop_program = 0;
uint8_t cmd_in_execute = 0;
uint8_t cmd_exit_pending = 0;
uint8_t cmd_line_expanded = 0;
int32_t cmd_var_mark = 0;
int32_t cmd_counter = 1;
uint8_t cmd_last_pass = 1;
double cmd_last_seconds = 0;
char prog_scope_name[129];

using namespace exec_detail;

kept_state exec_detail::kept_lines;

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
    if (after_name == text) return false;
    const char* end = text + strlen(text);
    while (end > text && end[-1] == ' ') --end;
    if (!plain_local_text(text, static_cast<size_t>(end - text))) return false;
    a.text.assign(text, end);
    return true;
}

// The same text referring to plain locals (local s `i', local s a`i'b):
// its pieces, of which the text put together is stored when it is such a
// text. False for any other line.
bool learn_copy(assign_line& a, const char* after_name, const char* text)
{
    if (after_name == text || *text == ':' || *text == '=' || !strchr(text, '`')) return false;
    const char* end = text + strlen(text);
    while (end > text && end[-1] == ' ') --end;
    for (const char* q = text; q < end; ++q) {
        const auto c = static_cast<unsigned char>(*q);
        if (c < 0x20 || c == 0x7f || c == '"' || c == '$' || c == '\\' || c == '{' || c == '}') return false;
    }
    return read_pieces(a, text, end);
}

// Reads the line as an assignment of the form above, or as a while line.
uint32_t assign_serial = 0;

void learn_assign(assign_line& a, const char* line, size_t n)
{
    a.used = true;
    ++kept_lines.turn_inputs;
    a.serial = ++assign_serial;
    a.fits = false;
    a.is_while = false;
    a.incr = 0;
    a.is_text = false;
    a.text.clear();
    a.again = false;
    a.filled = 0;
    a.scalar_line = false;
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
    const bool text = !sign && p[0] != '=' && (learn_text(a, after_name, p) || learn_copy(a, after_name, p));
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
// assign_text; its length, or -1 when expansion must do it. Each reference
// counts the poll tick its expansion would, unless the caller counts them.
int32_t splice_pieces(assign_line& a, bool ticks);
int32_t assign_expression(assign_line& a) { return splice_pieces(a, true); }

int32_t splice_pieces(assign_line& a, bool ticks)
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
        if (ticks) {
            util_poll_tick();
            if (break_flag) return -1;
        }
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

}  // namespace

int32_t exec_detail::exec_copy_text(assign_line& a)
{
    const int32_t n = splice_pieces(a, false);
    return n >= 0 && plain_local_text(assign_text, static_cast<size_t>(n)) ? n : -1;
}

const char* exec_detail::exec_copy_text_at() { return assign_text; }

namespace {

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
    if (!(again_seen(a) == before)) ++kept_lines.turn_inputs;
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
    // What a program leaves in the results as it ends is as its commands'.
    struct touched {
        ~touched() { est_results_touch(); }
    } at_end;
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
bool exec_in_program_body() { return cmd_in_program && !cmd_in_loop_program; }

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

// The dispatcher; word, when not null, is the line memo's entry for the
// command word in cmd_word, whose row it knows or learns.
// What every command starts with; an assignment run without the full path
// has had it when it falls back to that path.
bool prologue_done = false;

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

void exec_group_prologue_many(int64_t n)
{
    if (n == 1) {
        exec_group_prologue();
        return;
    }
    cmd_var_mark = static_cast<int32_t>(ds_K);
    out_level = OUT_RESULT;
    // The counter runs 1 .. 2147483646 and wraps to 1.
    constexpr int64_t span = 2147483646;
    cmd_counter = static_cast<int32_t>((static_cast<int64_t>(cmd_counter) - 1 + n) % span + 1);
    int32_t& polls = kept_lines.dispatch_polls;
    const bool poll = polltime <= 0 || polls + n >= 8;
    polls = polltime <= 0 ? 0 : static_cast<int32_t>((polls + n) % 8);
    if (poll) util_poll_events();
}

namespace {

int32_t dispatch(line_word* word)
{
    // A command run while a reader of numbered lines waits (one the
    // interface runs at the prompt) numbers none of the lines it reads.
    const prompt_number_scope unnumbered;
    if (prologue_done) prologue_done = false;
    else command_prologue();
    // A command run in full may change the estimation results in place.
    est_results_touch();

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

// Set when the while line run_while last ran was kept as a loop line on
// scalars: that keeping runs it from its next pass on, so it is not noted
// as a kept step of this kind, which would hand it here again whatever ran
// before it (the same loop would run at the speed of the path that first
// found its condition).
bool while_to_scalar_line = false;

// A kept while line, the command's first steps done: its condition parsed
// from the values (again) or from the text put together (len bytes, its
// brace last), the pass run as cmd_if runs it. False when the full path
// must run it.
[[gnu::noinline]] bool run_while(assign_line& a, const double* values, int32_t len, int32_t* rc)
{
    bool ran = false;
    bool to_scalar_line = false;
    const int32_t handled = with_ctx(*a.row.row, [&](cmd_ctx& ctx) -> int32_t {
        if (len < 0) {
            const uint64_t filled = a.filled;
            if (const int32_t line_index = prog_cur_line - 1; turns_refused_now(a, line_index)) {
                // A loop whose passes do not run in one piece: the line's
                // command as it was before those passes were.
                int32_t pass_rc = 0;
                const bool owned = exec_while_kept_owned(ctx, a.found, values, a.prog.get(), &a.filled, &a.memo, &pass_rc);
                if (a.filled != filled) ++kept_lines.turn_inputs;
                if (!owned) return 0;
                ran = true;
                return pass_rc;
            }
            int cond = 0;
            const bool tested = exec_while_kept_test(ctx, a.found, values, a.prog.get(), &a.filled, &a.memo, &cond);
            if (a.filled != filled) ++kept_lines.turn_inputs;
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
        // The line as expansion gives it: its words up to the condition,
        // then the condition put together.
        const size_t word_end = a.raw.find_first_not_of(' ') + 6;
        std::string expanded = a.raw.substr(0, word_end);
        expanded.append(assign_text, static_cast<size_t>(len));
        const int32_t pass_rc = exec_while_kept_run(ctx, expanded.c_str(), &to_scalar_line);
        // A condition of its numbers alone (a loop on locals) is found
        // from them again, as the passes on locals need.
        a.scalar_line = to_scalar_line && !expr_kept_numbers_only(found);
        return pass_rc;
    });
    // Told after the pass, whose lines may have run while lines of their own.
    while_to_scalar_line = to_scalar_line;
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

[[gnu::noinline]] bool run_assign(const char* w, int32_t* rc, ran_line* ran)
{
    if (memcmp(w, "local ", 6) != 0 && memcmp(w, "while ", 6) != 0) return false;
    // The line's place is chosen by where it was read from (the program and
    // its line), its text compared with the one kept there, its end included.
    assign_line& a = assign_lines[prog_line_place(prog_cur, prog_cur_line, ASSIGN_LINES)];
    const size_t n = a.raw.size();
    if (!a.used || static_cast<int64_t>(n) + 1 > cmd_line_max || memcmp(a.raw.c_str(), cmd_line, n + 1) != 0)
        learn_assign(a, cmd_line, strlen(cmd_line));
    // The line it is now: one run inside it (a while's body) may take the
    // place for a line of its own.
    const uint32_t serial = a.serial;
    while_to_scalar_line = false;
    if (!run_assign_line(a, rc)) return false;
    if (while_to_scalar_line) return true;
    ran->line = &a;
    ran->serial = serial;
    return true;
}

// run_assign of the line the place holds, its text in cmd_line unless
// kept_lines.kept_now names it (and then put there before the full path takes it).
bool run_assign_line(assign_line& a, int32_t* rc)
{
    const bool given = kept_lines.kept_now == &a;
    kept_lines.kept_now = nullptr;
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
        const char* text = a.text.data();
        int64_t n = static_cast<int64_t>(a.text.size());
        if (!a.pieces.empty()) {
            // A copy: the text put together as expansion would, which must
            // be one the command stores as it stands.
            n = assign_expression(a);
            if (n < 0 || !plain_local_text(assign_text, static_cast<size_t>(n))) return full_path();
            text = assign_text;
        }
        // A text the command would cut to the macro length takes its path.
        if (n >= macrolen) return full_path();
        if (prologue_done) prologue_done = false;
        else command_prologue();
        memcpy(cmd_word, "local", 6);
        *rc = mac_set_text_kept(&a.stored, a.name, text, n);
        at_end();
        return true;
    }
    double values[EXPR_KEPT_LITERALS];
    if (a.is_while) {
        if (a.again && !a.scalar_line && again_values(a, values)) {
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
        if (a.filled != filled) ++kept_lines.turn_inputs;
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
again_command again_cmd;
}  // namespace

const again_command& exec_detail::again_registered() { return again_cmd; }

namespace {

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
    est_results_touch();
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
// When the line was found kept but may not run so now, *begun says that
// the command's first steps were done for the full path. A scalar line
// run so is noted in *noted (a loop's passes in one piece may run it).
bool run_scalar_kept(const char* w, int32_t* rc, bool* begun, ran_line* noted)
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
    if (ran == EXEC_SCALAR_NOT_KEPT) {
        // The full path starts from the state the first steps left.
        exec_reset_state();
        prologue_done = true;
        *begun = true;
        return false;
    }
    *rc = (row.flags & CMD_LINE_OK) ? 0 : ran;
    if (!is_while) *noted = {nullptr, 0, line};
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

bool exec_kept_command_start(const char* word, int32_t ticks)
{
    command_flags_start();
    poll_counter += ticks;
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
    kept_lines.kept_ran = {};
    out_level = OUT_INFORM;
}

uint64_t exec_whole_passes = 0;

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

void expand_line(line_start& s);

// A program line's fast paths, then its expansion: a kept assignment or
// while line, or a line of the command kept to run again, runs here whole;
// a line without references or escapes (and no old-style pass under its
// version) is its own expansion.
void start_line(line_start& s)
{
    // A kept step's line, run without its text read.
    assign_line* const given = kept_lines.kept_now;
    kept_lines.kept_now = nullptr;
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
            kept_lines.kept_now = given;
            while_to_scalar_line = false;
            done = run_assign_line(*given, &rc);
            if (done && !while_to_scalar_line) s.ran = {given, serial};
        } else {
            // Most lines are none of the kept kinds, and their first letters
            // say so at once.
            const char* w = cmd_line;
            while (*w == ' ') ++w;
            bool begun = false;
            done = ((*w == 's' || *w == 'w') && run_scalar_kept(w, &rc, &begun, &s.ran)) ||
                   (!begun && ((*w == 'l' || *w == 'w') ? run_assign(w, &rc, &s.ran) : run_again(w, &rc)));
        }
        if (done) {
            s.assigned = true;
            cmd_rc = rc;
        }
    } else if (given) {
        text_in(*given);
    }
    if (!cmd_executing || s.assigned) return;
    // A kept line that fell back here did the command's first steps, its
    // event poll among them, which on this path come after the expansion:
    // a Break that poll brought is the command's, which its handler meets,
    // not the expansion's (whether a line falls back depends on what the
    // cache of compiled expressions holds, which must not change where a
    // loop stops).
    const int32_t command_break = prologue_done ? break_flag : 0;
    if (command_break) break_flag = 0;
    expand_line(s);
    if (command_break && !break_flag) break_flag = command_break;
}

// start_line's expansion of a line that no kept path ran.
void expand_line(line_start& s)
{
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
        if (cmd_rc == 1) err_break_note();
        out_level = OUT_INFORM;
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
            kept_lines.kept_ran = {};
            return 0;
        }
    } else {
        prologue_done = false;
        cmd_rc = s.exp_rc;
    }
    kept_lines.kept_ran = s.ran;

    out_level = OUT_INFORM;
    if (!cmd_in_program) report_line_end(timed, start);
    return 1;
}
