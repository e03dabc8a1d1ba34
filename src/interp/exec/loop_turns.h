// What the dispatcher's kept lines and the passes of loops run in one piece
// over them share (private to dispatch.cpp and loop_turns.cpp): the kept
// assignment and while lines, the command registered to run again, the
// first steps every command takes, the digit readers the passes read the
// locals with, and the little state both sides keep, in one record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/settings.h"
#include "interp/exec/cmd_table.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/exec/program.h"
#include "interp/exec/scalar_kept.h"
#include "interp/expr/expr.h"
#include "interp/macro/macro.h"

struct exec_scalar_line;

namespace exec_detail {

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
    // "local name text": the text stored; its pieces, when it refers to
    // plain locals (a macro copy, local s `i'), the text put together.
    bool is_text = false;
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
    // A while line whose condition reads more than its numbers (a scalar, a
    // variable) and that went to the loop lines on scalars when it was last
    // put together: it is put together again rather than found from its
    // numbers, which keeps it there (a line of another loop of the same
    // text, or one whose scalar line gave its place to others, would
    // otherwise run its passes on this path for good).
    bool scalar_line = false;
    // The row of local or while.
    kept_row row;
    // Where the assignment's local was stored.
    mac_kept stored;
};

// The kept line a command ran, as the line it was when it started: an
// assignment or while line, or a kept scalar line (scalar_kept.h).
struct ran_line {
    assign_line* line = nullptr;
    uint32_t serial = 0;
    exec_scalar_line* scalar = nullptr;

    bool none() const { return !line && !scalar; }
    bool operator==(const ran_line&) const = default;
};

// The command registered to run again (exec_again_register), and the row
// its word found under the table's state and the settings then.
struct again_command {
    char word[16] = {};
    size_t length = 0;
    cmd_handler handler = nullptr;
    exec_again_fn again = nullptr;
    kept_row row;
};
// The command registered to run again (dispatch.cpp).
const again_command& again_registered();

// A loop whose lines were found not to fit the passes in one piece, and what the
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

    bool holds(const assign_line& a, int32_t at) const;
};

// What the kept lines and the passes keep from command to command.
struct kept_state {
    // Counts the changes of what a loop's lines are found to fit the passes in
    // one piece by: a place's learning, a step noted anew and a line's program
    // filled anew (the refusal below holds while the count stays).
    uint64_t turn_inputs = 0;
    // The line run without its text read (a kept step), null when cmd_line holds it.
    assign_line* kept_now = nullptr;
    // What the last command ran as a kept line (line null: none).
    ran_line kept_ran;
    // The commands counted since the clock that decides the event poll was read.
    int32_t dispatch_polls = 0;
    // The while loop last found not to fit the passes.
    turns_refused refused;
};
extern kept_state kept_lines;

// The count of the changes of what loops are found to fit their passes in
// one piece by: the kept lines' and steps', and the kept scalar lines'.
inline uint64_t turn_inputs_now() { return kept_lines.turn_inputs + exec_scalar_kept_changes(); }

inline bool turns_refused::holds(const assign_line& a, int32_t at) const
{
    return line == &a && inputs == turn_inputs_now() && serial == a.serial && line_index == at &&
           prog == prog_cur && version == set_version && table_generation == cmd_builtins.generation;
}

// Counts a command and polls events at its turn; true when it polled.
inline bool count_command()
{
    if (++cmd_counter > 2147483646) cmd_counter = 1;
    // Events are pumped at most every polltime ms; the clock that decides
    // is read at every eighth command, a few microseconds apart in a loop
    // (with no wait between passes, at every command).
    if (polltime <= 0 || ++kept_lines.dispatch_polls >= 8) {
        kept_lines.dispatch_polls = 0;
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

// Whether the n bytes of text are one a "local name text" line stores as
// they stand: not empty, no blank at either end, not starting with ":" or
// "=", without quotes, references, escapes, braces or control bytes.
inline bool plain_local_text(const char* text, size_t n)
{
    if (n == 0 || text[0] == ':' || text[0] == '=' || text[0] == ' ' || text[n - 1] == ' ') return false;
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f || c == '"' || c == '`' || c == '$' || c == '\\' || c == '{' || c == '}')
            return false;
    }
    return true;
}

// The text of a kept copy (local s `i') put together, without the poll
// ticks of its references (the passes count them): its length, or -1 when
// expansion must put it together or the command would not store it as it
// stands. The text stays at exec_copy_text_at() until the next line.
int32_t exec_copy_text(assign_line& a);
const char* exec_copy_text_at();

// Whether the loop of the while line a at line_index was found not to fit
// those passes, with nothing changed since.
inline bool turns_refused_now(const assign_line& a, int32_t line_index)
{
    return kept_lines.refused.line == &a && line_index >= 0 && kept_lines.refused.holds(a, line_index);
}

// The passes of a loop run whole from a while line's command: its first
// checks here, inlined into the while line's run that every pass reaches,
// and the body's kept steps looked at in loop_turns.cpp.
bool run_turns_of_body(assign_line& a, cmd_ctx& ctx, int32_t line_index, int* cond, int32_t* failed,
                       int32_t* done_rc);
inline bool run_turns(assign_line& a, cmd_ctx& ctx, int32_t line_index, int* cond, int32_t* failed, int32_t* done_rc)
{
    *failed = 0;
    // Break that came with the command's own poll ends the loop in its block.
    if (break_flag) return false;
    // A loop found not to fit is told here, before the plan's frame is set up.
    if (line_index < 0 || (kept_lines.refused.line == &a && kept_lines.refused.holds(a, line_index))) return false;
    return run_turns_of_body(a, ctx, line_index, cond, failed, done_rc);
}

}  // namespace exec_detail
