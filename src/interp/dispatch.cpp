#include "interp/dispatch.h"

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
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/autoload.h"
#include "interp/class_path.h"
#include "interp/cmd_table.h"
#include "interp/blocks.h"
#include "interp/clock.h"
#include "interp/dofile.h"
#include "interp/exec_ctx.h"
#include "interp/input.h"
#include "interp/macro.h"
#include "core/object_store.h"
#include "interp/plugin.h"
#include "interp/program.h"
#include "interp/expr_eval.h"
#include "interp/syntax.h"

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
    // The row the dispatcher found for the word while running (null: none
    // yet), with the table's state and the settings it was found under.
    const cmd_row* row = nullptr;
    uint32_t generation = 0;
    int16_t version = 0;
    uint8_t internal = 0;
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
    w.row = nullptr;
    return &w;
}

// The row of a known line's word, when it was found under the same table
// and settings; else null.
const cmd_row* known_row(const line_word& w)
{
    if (w.row && w.generation == cmd_builtins.generation && w.version == set_version &&
        w.internal == set_internal_cmds)
        return w.row;
    return nullptr;
}

void note_row(line_word& w, const cmd_row* row)
{
    w.row = row;
    w.generation = cmd_builtins.generation;
    w.version = set_version;
    w.internal = set_internal_cmds;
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

// The one place a handler's context is made.
int32_t run_builtin(const cmd_row& b)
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
    return b.fn(ctx);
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
int32_t dispatch(line_word* word)
{
    exec_reset_state();
    if (++cmd_counter > 2147483646) cmd_counter = 1;
    // Events are pumped at most every polltime ms; the clock that decides
    // is read at every eighth command, a few microseconds apart in a loop
    // (with no wait between passes, at every command).
    if (polltime <= 0 || ++dispatch_polls >= 8) {
        dispatch_polls = 0;
        util_poll_events();
    }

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

    const cmd_row* b = word ? known_row(*word) : nullptr;
    if (!b) {
        b = exec_table_find(cmd_builtins, cmd_word, false);
        if (word && b) note_row(*word, b);
    }
    if (b && b->fn) {
        int32_t rc = run_builtin(*b);
        if ((b->name[0] == 'c' && strcmp(b->name, "capture") == 0) || (b->name[0] == 'p' && strcmp(b->name, "push") == 0))
            return 0;
        return rc;
    }
    return run_program_path();
}

}  // namespace

int32_t exec_dispatch() { return dispatch(nullptr); }

int exec_command()
{
    // A command run inside this one (a program's line) has its own count
    // of removed blanks; this line's comes back when it returns.
    struct trailing_scope {
        int32_t outer = input_trailing_blanks();
        ~trailing_scope() { input_trailing_blanks_set(outer); }
    } trailing;
    input_trailing_blanks_take(cmd_line);
    uint8_t saved_in_execute = cmd_in_execute;
    cmd_in_execute = 1;
    break_parked = 0;
    break_flag = 0;
    cmd_exit_pending = 0;
    cmd_last_pass = 1;

    clock_reading start;
    bool timed = set_rmsg != 0;
    if (timed) clock_read(&start, 0);

    int32_t exp_rc = 0;
    // A program line without references or escapes (and no old-style pass
    // under its version) is its own expansion.
    // The line's first reference (its length when it has none), and the
    // first sixteen bytes as read, by which a line's first token is noted.
    size_t first_ref = 0;
    bool plain = false, noting = false;
    char raw[16];
    line_word* known = nullptr;
    if (cmd_in_program) {
        if (cmd_executing) {
            noting = set_version >= 320 && cmd_line_max >= 16;
            known = noting ? find_line_word() : nullptr;
            if (known && known->whole) {
                plain = true;
            } else {
                first_ref = known ? known->text.size() : strcspn(cmd_line, "$`\\");
                plain = cmd_line[first_ref] == 0 && set_version >= 320;
            }
            if (plain) {
                exp_rc = break_flag ? 1 : 0;
            } else {
                if (noting && !known) memcpy(raw, cmd_line, sizeof raw);
                bool echo = set_trace && set_traceexpand;
                uint32_t before = echo ? exec_line_hash(cmd_line) : 0;
                exp_rc = mac_expand_line_from(static_cast<int32_t>(first_ref));
                if (echo && exp_rc == 0 && exec_line_hash(cmd_line) != before) exec_trace_line(1);
            }
        }
    } else if (is_loop_header()) {
        cmd_line_expanded = 0;
    } else {
        exp_rc = mac_expand_line();
        cmd_line_expanded = 1;
    }

    if (exp_rc == 0) {
        if (known) {
            take_line_word(*known);
            memcpy(cmd_word, known->token, sizeof known->token);
        } else {
            tok_init(&cmd_cursor, cmd_line);
            set_command_word(tok_next(&cmd_cursor, tok_delims_std));
            if (noting) known = note_line_word(first_ref, plain, plain ? cmd_line : raw);
        }
        cmd_rc = dispatch(known);
        if (ds_K > static_cast<uint32_t>(cmd_var_mark)) ds_trunc_vars(ds_current, static_cast<uint32_t>(cmd_var_mark), 0);
        // The observation range of the last parse (which may reach past _N for
        // commands that load data) ends with its command.
        if (by_state.mode == 0) by_group_first = by_group_last = 0;
        if (cmd_exit_pending) {
            cmd_exit_pending = 0;
            cmd_in_execute = saved_in_execute;
            return 0;
        }
    } else {
        cmd_rc = exp_rc;
    }

    int secs = 0, hundredths = 0;
    clock_reading end;
    if (timed) {
        clock_read(&end, 1);
        clock_hundredths(&start, &end, &secs, &hundredths);
    }

    out_level = OUT_INFORM;
    if (cmd_in_program) {
        cmd_in_execute = saved_in_execute;
        return 1;
    }
    if (cmd_rc == 0) {
        if (!timed) {
            cmd_in_execute = saved_in_execute;
            return 1;
        }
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
            cmd_in_execute = saved_in_execute;
            return 1;
        }
    }
    out_textf(" t=%d.%02d %d:%02d:%02d\n", secs, hundredths, end.hour, end.minute, end.second);
    cmd_last_seconds = (secs * 100 + hundredths) / 100.0;
    cmd_in_execute = saved_in_execute;
    return 1;
}
