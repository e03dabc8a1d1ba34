// The passes of a while or forvalues loop run in one piece over the kept
// lines of a running program, and the kept steps they read: the lines that
// ran as kept lines and the closing braces of their blocks, noted by where
// they were read (exec_kept_note) and run again without their text read
// (exec_kept_line).
#include "interp/exec/loop_turns.h"

#include <cstdio>
#include <cstring>

#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/dataset.h"
#include "interp/exec/blocks.h"
#include "interp/exec/by.h"
#include "interp/exec/control.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/exec/exec_ctx.h"
#include "interp/exec/input.h"
#include "interp/exec/program.h"
#include "interp/expr/expr_eval.h"
#include "interp/macro/macro.h"
#include "interp/macro/macro_cmds.h"
#include "interp/syntax/syntax.h"

using namespace exec_detail;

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
    ran_line line;  // none: the block's closing brace
};
constexpr size_t KEPT_STEPS = 16;
kept_step kept_steps[KEPT_STEPS];

kept_step& step_place(const void* prog, int32_t from) { return kept_steps[prog_line_place(prog, from, KEPT_STEPS)]; }
}  // namespace

namespace {
// ---- Whole passes of a loop ----------------------------------------------------------
// A while loop whose condition and whole body are kept lines on plain
// locals (local i = `i' + 1 under while `i' < n; their expressions two
// numbers and one operator, which are worked out here, or programs of
// numbers, operators and functions, which run with the numbers put in),
// macro copies (local s `i') and local ++name or --name runs pass after
// pass from its line's command in one loop here: each line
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
    // A program of another shape (functions, more operators): run with its
    // literals put into these pool slots (op 0), after which the world is
    // looked at again, as a long function polls events as it runs.
    const int32_t* slots;
    bool runs;
    int8_t target;  // -1: none (the while line)
    char incr;      // a line of local ++name or --name: its sign (no program)
    bool copy;      // a line of local name text with references: the text put together
    int8_t copied;  // a copy of one local's text alone (local s `i'): that local, else -1
    // A kept scalar line (line null): its references' locals are lit_local
    // (lits of them), and whether its program was made ready in these passes.
    exec_scalar_line* scalar;
    mutable bool readied;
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
    if (a.is_text && !a.pieces.empty() && a.fits && a.row.get() && a.pieces.size() - 1 <= EXPR_KEPT_LITERALS) {
        turn_line& t = p.lines[p.n];
        t = {};
        t.line = &a;
        t.serial = serial;
        t.after = after;
        t.copy = true;
        t.refs = static_cast<int32_t>(a.pieces.size()) - 1;
        t.copied = -1;
        for (int32_t r = 0; r < t.refs; ++r) {
            assign_line::piece& pc = a.pieces[static_cast<size_t>(r)];
            const int k = p.local_of(pc.ref.c_str());
            if (k < 0) return false;
            if (t.refs == 1 && pc.text.empty() && a.pieces[1].text.empty()) {
                t.copied = static_cast<int8_t>(k);
                turn_local& v = p.locals[k];
                v.plain = ref_number(pc, &v.value);
            }
        }
        const int k = p.local_of(a.name);
        if (k < 0) return false;
        t.target = static_cast<int8_t>(k);
        ++p.n;
        return true;
    }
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
    t.scalar = nullptr;
    t.incr = 0;
    t.refs = static_cast<int32_t>(a.pieces.size()) - 1;
    t.copy = false;
    t.runs = false;
    const int32_t* slots;
    t.lits = expr_kept_in_place_slots(a.found, a.filled, &slots, &t.fixed, &t.fixed_count);
    t.slots = slots;
    int32_t pair_slots[2] = {-1, -1};
    t.op = expr_number_pair(a.prog.get(), pair_slots);
    if (t.lits < 0 || t.refs > EXPR_KEPT_LITERALS) return false;
    t.runs = t.op == 0;
    int8_t ref_local[EXPR_KEPT_LITERALS];
    for (int32_t r = 0; r < t.refs; ++r) {
        const int k = p.local_of(a.pieces[static_cast<size_t>(r)].ref.c_str());
        if (k < 0) return false;
        ref_local[r] = static_cast<int8_t>(k);
        turn_local& v = p.locals[k];
        v.plain = ref_number(a.pieces[static_cast<size_t>(r)], &v.value);
    }
    for (int32_t l = 0; l < t.lits; ++l) t.lit_local[l] = a.lit_ref[l] < 0 ? -1 : ref_local[a.lit_ref[l]];
    for (int o = 0; o < 2 && t.op != 0; ++o) {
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

// A kept scalar line read up to after, its references as the locals they
// read, their numbers as their texts give them now.
bool learn_scalar_turn_line(turn_plan& p, exec_scalar_line* l, const void* prog, int32_t after)
{
    const int32_t refs = exec_scalar_kept_turn_refs(l, prog, after - 1);
    if (refs < 0 || refs > EXPR_KEPT_LITERALS) return false;
    turn_line& t = p.lines[p.n];
    t = {};
    t.after = after;
    t.scalar = l;
    t.refs = refs;
    t.lits = refs;
    t.target = -1;
    t.runs = exec_scalar_kept_calls(l);
    for (int32_t r = 0; r < refs; ++r) {
        const char* name = exec_scalar_kept_ref_name(l, r);
        const int k = p.local_of(name);
        if (k < 0) return false;
        t.lit_local[r] = static_cast<int8_t>(k);
        int32_t stored;
        const char* v = mac_find_len(name, &stored);
        turn_local& local = p.locals[k];
        local.plain = v && plain_number(v, stored > 0 ? stored - 1 : 0, &local.value);
    }
    ++p.n;
    return true;
}

// The body line of the kept step s as the passes take it, into p: false
// when it does not fit them.
bool learn_step(turn_plan& p, const kept_step& s, const void* prog)
{
    if (p.n >= TURN_LINES) return false;
    if (s.line.scalar) return learn_scalar_turn_line(p, s.line.scalar, prog, s.after);
    assign_line& l = *s.line.line;
    syn_block_reset(&cmd_dispatch_block);
    return l.serial == s.line.serial && !l.is_while && (l.incr || l.is_text || mac_local_kept_allowed(l.found)) &&
           learn_turn_line(p, l, s.line.serial, s.after);
}

// The line's numbers as again_values would give them and its value:
// false when a local read is no plain integer, a literal equals another
// or a fixed number (its program would be made again), or its poll ticks
// would reach a poll.
bool turn_value(const turn_plan& p, const turn_line& t, double* x)
{
    if (static_cast<int64_t>(poll_counter) + t.refs >= static_cast<int64_t>(poll_every_fast)) return false;
    if (t.scalar) {
        // The references' numbers, as the locals' texts give them.
        double numbers[EXPR_KEPT_LITERALS];
        for (int32_t r = 0; r < t.refs; ++r) {
            const turn_local& v = p.locals[t.lit_local[r]];
            if (!v.plain) return false;
            numbers[r] = v.value;
        }
        if (!exec_scalar_kept_turn_value(t.scalar, numbers, t.readied, x)) return false;
        t.readied = true;
        return true;
    }
    if (t.copy) {
        // A local whose text is a plain integer is copied as it stands
        // (x -1); any other text is put together (assign_text) and stored
        // by turn_store, its length as the value.
        if (t.copied >= 0 && p.locals[t.copied].plain) {
            *x = -1;
            return true;
        }
        const int32_t n = exec_copy_text(*t.line);
        if (n < 0 || n >= macrolen) return false;
        *x = n;
        return true;
    }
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
    if (t.op == 0) {
        // The line's own program, its literals put in as a reuse in place
        // puts them, run as the line's command runs it.
        expr_prog* prog = t.line->prog.get();
        for (int32_t l = 0; l < t.lits; ++l) prog->num_pool[t.slots[l]] = values[l];
        expr_sums_clear(prog);
        prog->rc = 0;
        ++expr_tally.found;
        *x = expr_eval_num(nullptr, prog, 1);
        return true;
    }
    const double a = t.operand_lit[0] < 0 ? t.operand_num[0] : values[t.operand_lit[0]];
    const double b = t.operand_lit[1] < 0 ? t.operand_num[1] : values[t.operand_lit[1]];
    ++expr_tally.found;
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
    if (t.scalar) return exec_scalar_kept_turn_store(t.scalar, x);
    char text[48];
    turn_local& v = p.locals[t.target];
    if (t.copy) {
        if (x < 0) {
            // The plain local's digits, and its number.
            assign_line::piece& pc = t.line->pieces[0];
            int32_t stored;
            const char* digits = mac_find_len_kept(&pc.value, pc.ref.c_str(), &stored);
            v.value = p.locals[t.copied].value;
            v.plain = true;
            return mac_set_text_kept(&t.line->stored, t.line->name, digits, stored - 1);
        }
        // The text turn_value put together, x bytes of it.
        const auto n = static_cast<int32_t>(x);
        const char* copied = exec_copy_text_at();
        v.plain = plain_number(copied, n, &v.value);
        return mac_set_text_kept(&t.line->stored, t.line->name, copied, n);
    }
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

// The state a kept line's command leaves once it ended with rc.
void local_command_left(const turn_line& t, int32_t rc)
{
    exec_reset_state();
    if (t.scalar) {
        // A kept scalar line's command parsed nothing into the block.
        memcpy(cmd_word, "scalar", 7);
        cmd_rc = rc;
        if (by_state.mode == 0) by_group_first = by_group_last = 0;
        out_level = OUT_INFORM;
        kept_lines.kept_ran = {nullptr, 0, t.scalar};
        return;
    }
    // A kept local's command parsed its expression into the block; ++name
    // and a text parse none.
    if (!t.incr && !t.copy) mac_local_kept_allowed(t.line->found);
    memcpy(cmd_word, "local", 6);
    cmd_rc = rc;
    if (by_state.mode == 0) by_group_first = by_group_last = 0;
    out_level = OUT_INFORM;
    kept_lines.kept_ran = {t.line, t.serial};
}

[[gnu::noinline]] bool run_turns_planned(assign_line& a, cmd_ctx& ctx, int32_t line_index, int* cond,
                                         int32_t* failed, int32_t* done_rc);
[[gnu::noinline]] bool run_read_turns(assign_line& a, cmd_ctx& ctx, int32_t line_index, int32_t* failed,
                                      int32_t* done_rc);

}  // namespace

// The body's first line as the loop's passes take it: a body whose first
// line is no kept assignment is told here, before the plan's frame is set
// up, so that the loops of other kinds (a file read until r(eof)) pay next
// to nothing for this.
bool exec_detail::run_turns_of_body(assign_line& a, cmd_ctx& ctx, int32_t line_index, int* cond, int32_t* failed,
                                    int32_t* done_rc)
{
    // A step noted under another state of the store (an earlier loop's,
    // whose program lay where this one lies) is none.
    if (const kept_step& first = step_place(prog_cur, line_index + 1);
        first.prog != prog_cur || first.from != line_index + 1 || first.epoch != obj_store_epoch() || first.line.none())
        return run_read_turns(a, ctx, line_index, failed, done_rc);
    return run_turns_planned(a, ctx, line_index, cond, failed, done_rc);
}

namespace {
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
    const again_command& again_cmd = again_registered();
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
    if (brace.prog != world.prog || brace.from != body + 1 || brace.epoch != world.epoch || !brace.line.none() ||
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
            brace.line.none()) {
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
        ++exec_whole_passes;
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
        if (s.line.none()) break;
        fits = learn_step(p, s, world.prog);
        at = s.after;
    }
    syn_spec_restore(&cmd_dispatch_block, spec);
    if (!(world_now() == world)) return false;
    if (!fits || p.n < 2) {
        kept_lines.refused = {&a, a.serial, line_index, world.prog, world.version, world.table_generation,
                              turn_inputs_now()};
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
            if (rc || break_flag || obj_store_epoch() != world.epoch || ((polled || t.runs) && !(world_now() == world))) {
                // The block goes on after this line (or reads its rest
                // through when it failed).
                local_command_left(t, rc);
                cmd_if_state = 1;
                *failed = rc;
                return false;
            }
        }
        // The closing brace, and back to the while line.
        ++exec_whole_passes;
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
        if (!*cond || break_flag || ((polled || w.runs) && !(world_now() == world))) {
            in_while_command();
            return false;
        }
    }
}
}  // namespace

namespace {
// ---- Whole passes of a forvalues loop -----------------------------------------------
// A forvalues loop whose whole body is kept lines on plain locals, macro
// copies, or local ++name and --name (forvalues j = 1/n { local s = `s' +
// `j' }, forvalues i = 1/n { local s `i' }), runs pass after pass from the
// loop's command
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
    ran_line head;
    int16_t version = 0;
    uint32_t table_generation = 0;
    uint64_t inputs = 0;

    bool holds(int32_t at, const ran_line& now) const
    {
        return head == now && inputs == turn_inputs_now() && first == at && prog == prog_cur &&
               version == set_version && table_generation == cmd_builtins.generation;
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
        if (s.line.none()) {
            *brace_after = s.after;
            break;
        }
        fits = learn_step(p, s, world.prog);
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
    ran_line head;
    bool loop_local = false;
    char name[34] = {};

    bool holds(int32_t at, const ran_line& now) const { return head == now && first == at && prog == prog_cur; }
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
        fv_refused = {world.prog, f->first, head.line, world.version, world.table_generation, turn_inputs_now()};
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
                    u = {world.prog, f->first, head.line, strcmp(v->name, f->name) == 0, {}};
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
            if (line_rc || break_flag || obj_store_epoch() != world.epoch ||
                ((polled || t.runs) && !(world_now() == world))) {
                // The block goes on after this line, or reads its rest
                // through when it failed.
                local_command_left(t, line_rc);
                if (line_rc) cmd_executing = 0;
                return block_rest(line_rc);
            }
        }
        // The closing brace, and the block's state put back.
        ++exec_whole_passes;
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
    if (!prog_cur || head.prog != prog_cur || head.from != f->first || head.epoch != obj_store_epoch() ||
        head.line.none() ||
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
    // A kept scalar line is read and found by its text.
    if (s.line.scalar) return -1;
    if (!s.line.line) {
        if (!block) return -1;
        prog_cur_line = s.after;
        tok_init(&cmd_cursor, cmd_line);
        return 2;
    }
    if (s.line.line->serial != s.line.serial) return -1;
    prog_cur_line = s.after;
    tok_init(&cmd_cursor, cmd_line);
    kept_lines.kept_now = s.line.line;
    const int go_on = exec_command();
    kept_lines.kept_now = nullptr;
    return go_on;
}

void exec_kept_note(const void* prog, int32_t from, int32_t after, uint64_t epoch, bool close)
{
    // A line that ran as no kept line (the most common) is told first.
    if ((!close && kept_lines.kept_ran.none()) || !prog || from < 0 || after <= from) return;
    kept_step& s = step_place(prog, from);
    const ran_line line = close ? ran_line{} : kept_lines.kept_ran;
    if (s.prog == prog && s.from == from && s.after == after && s.epoch == epoch && s.line == line) return;
    ++kept_lines.turn_inputs;
    s.prog = prog;
    s.from = from;
    s.after = after;
    s.epoch = epoch;
    s.line = line;
}
