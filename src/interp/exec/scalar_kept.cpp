#include "interp/exec/scalar_kept.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/exec/blocks.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/control.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/exec/program.h"
#include "interp/expr/expr.h"
#include "interp/hooks.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/syntax.h"

struct exec_scalar_line {
    // The program and its line, and the line as read (its first byte a blank).
    const void* prog = nullptr;
    int32_t line = -1;
    std::string raw;
    bool is_while = false;
    char target[33] = {};  // the scalar a scalar line sets
    // The local macros the line refers to (`name'), each with the value it
    // held when the line was kept: while they hold the same, the line
    // expands to the text it was kept for.
    struct reference {
        std::string name;  // as stored, "_name"
        std::string value;
        mac_kept at;
        int32_t raw_at = 0;   // where `name' stands in raw
        int32_t raw_len = 0;  // and its length
        int32_t lit = -1;     // the literal of the program its value is (in_place)
    };
    std::vector<reference> refs;
    // Whether the references' values are those the program's literals hold
    // (false once a loop's passes run in one piece put other numbers in).
    bool values_known = true;
    // When every reference lies inside the expression and gave a number's
    // text: where the expression stands in raw (from its first byte to the
    // end of the line or the brace), so that a pass whose macros give other
    // numbers puts the expression together and finds its program again by
    // its template (refill) instead of the line being expanded and parsed.
    bool refillable = false;
    int32_t expr_from = 0, expr_to = 0;
    // When each reference's value was found to be one literal of the
    // program, an integer of 1 to 15 digits: the next numbers go straight
    // into its literals' slots.
    bool in_place = false;
    // The expression's program, held with what it read (expr_held_ready),
    // and whether it calls anything (a long function polls events as it
    // runs, after which the world is looked at again).
    expr_held code;
    bool calls = false;
    // Where the target was found, which holds while the store's epoch stays.
    uint64_t epoch = 0;
    void* target_at = nullptr;
};

namespace {
namespace scalar_lines {

constexpr size_t LINES = 16;
exec_scalar_line lines[LINES];

// A line's one place, chosen by its program and its line.
exec_scalar_line& place(const void* prog, int32_t line) { return lines[prog_line_place(prog, line, LINES)]; }

bool name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool name_char(char c) { return name_start(c) || (c >= '0' && c <= '9'); }

// The numeric scalar of the name, or null.
void* numeric_scalar(const char* name)
{
    void* p = obj_find_plain(name, OBJ_SCALAR);
    return p && obj_user_length(p) == 0 ? p : nullptr;
}

// The program's line k as reading it puts it in cmd_line (its first byte a
// blank), or false when it does not fit there.
bool program_line(const void* prog, int32_t k, std::string* text)
{
    const int32_t* offsets = prog_line_offsets(prog);
    const int32_t from = offsets[k], to = offsets[k + 1];
    if (to - from < 1 || to - from >= cmd_line_max) return false;
    // Read, the line ends at its room's end or at its first NUL.
    const char* stored = static_cast<const char*>(prog) + from;
    const auto room = static_cast<size_t>(to - from);
    const void* nul = memchr(stored + 1, 0, room - 1);
    const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - stored) : room;
    text->assign(1, ' ');
    text->append(stored + 1, n - 1);
    return true;
}

// Whether the program's line k reads (exec_next_line) as the n bytes of
// text, its first byte a blank.
bool program_holds(const void* prog, int32_t k, const char* text, size_t n)
{
    const int32_t* offsets = prog_line_offsets(prog);
    const int32_t from = offsets[k], to = offsets[k + 1];
    if (n < 1 || text[0] != ' ' || to - from < 1 || to - from >= cmd_line_max) return false;
    // Read, the line ends at its room's end or at its first NUL.
    const char* stored = static_cast<const char*>(prog) + from;
    const auto room = static_cast<size_t>(to - from);
    if (room < n || memcmp(stored + 1, text + 1, n - 1) != 0 || memchr(text + 1, 0, n - 1)) return false;
    return room == n || stored[n] == 0;
}

// Whether the program's line k reads as a block's closing brace alone.
bool brace_line(const void* prog, int32_t k)
{
    const int32_t* offsets = prog_line_offsets(prog);
    const int32_t from = offsets[k], to = offsets[k + 1];
    if (to - from < 1 || to - from >= cmd_line_max) return false;
    const char* p = static_cast<const char*>(prog) + from + 1;
    const char* end = static_cast<const char*>(prog) + to;
    while (p < end && *p == ' ') ++p;
    if (p == end || *p != '}') return false;
    for (++p; p < end && *p; ++p)
        if (*p != ' ') return false;
    return true;
}

bool expansion_stop(char c) { return c == '$' || c == '`' || c == '\\'; }

// The references of the raw line (plain locals `name' alone, no other
// reference or escape) into l.refs with their values of now: true when,
// replaced by those values, the line reads as the expanded line (n bytes
// of line) and no value starts another expansion.
bool learn_references(exec_scalar_line& l, const std::string& raw, const char* line, size_t n)
{
    l.refs.clear();
    std::string spliced;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '$' || c == '\\') return false;
        if (c != '`') {
            spliced += c;
            continue;
        }
        size_t q = i + 1;
        while (q < raw.size() && name_char(raw[q])) ++q;
        if (q == i + 1 || q - i > 128 || q >= raw.size() || raw[q] != '\'') return false;
        exec_scalar_line::reference r;
        r.name = "_" + raw.substr(i + 1, q - i - 1);
        r.raw_at = static_cast<int32_t>(i);
        r.raw_len = static_cast<int32_t>(q + 1 - i);
        int32_t stored;
        const char* v = mac_find_len_kept(&r.at, r.name.c_str(), &stored);
        r.value.assign(v && stored > 0 ? v : "", v && stored > 0 ? static_cast<size_t>(stored - 1) : 0);
        for (char b : r.value)
            if (expansion_stop(b)) return false;
        if (r.value.empty() && q + 1 < raw.size() && expansion_stop(raw[q + 1])) return false;
        spliced += r.value;
        l.refs.push_back(std::move(r));
        i = q;
    }
    return spliced.size() == n && memcmp(spliced.data(), line, n) == 0;
}

// Whether the line's references hold the values it was kept with.
bool references_hold_of(exec_scalar_line& l);
inline bool references_hold(exec_scalar_line& l) { return l.refs.empty() || references_hold_of(l); }
bool references_hold_of(exec_scalar_line& l)
{
    if (!l.values_known) return false;
    for (exec_scalar_line::reference& r : l.refs) {
        int32_t stored;
        const char* v = mac_find_len_kept(&r.at, r.name.c_str(), &stored);
        const size_t vlen = v && stored > 0 ? static_cast<size_t>(stored - 1) : 0;
        if (vlen != r.value.size() || (vlen && memcmp(v, r.value.data(), vlen) != 0)) return false;
    }
    return true;
}

// Whether a macro's text is one a refill may put into the expression: a
// number's digits, periods and minus signs, nothing that could end the
// expression, start a word or another expansion (any other text takes the
// line's full path).
bool number_text(const char* v, size_t n)
{
    if (n == 0 || n > 32) return false;
    for (size_t i = 0; i < n; ++i)
        if (!((v[i] >= '0' && v[i] <= '9') || v[i] == '.' || v[i] == '-')) return false;
    return true;
}

// Notes whether the line, its references at raw_at and its expression
// [b, e) of the expanded line, may be refilled. A while line is not: a
// loop whose condition's macros change pass after pass is one of locals,
// whose passes run in one piece elsewhere (loop_turns).
void learn_refill(exec_scalar_line& l, const char* line, const char* b, const char* e)
{
    l.refillable = false;
    if (l.refs.empty() || l.is_while) return;
    const auto sb = static_cast<int32_t>(b - line), se = static_cast<int32_t>(e - line);
    // The expanded line and raw agree up to the first reference and after
    // the last; each reference must lie inside the expression.
    int32_t grown = 0;
    for (const exec_scalar_line::reference& r : l.refs) {
        if (r.raw_at < sb || !number_text(r.value.data(), r.value.size())) return;
        grown += static_cast<int32_t>(r.value.size()) - r.raw_len;
    }
    const exec_scalar_line::reference& last = l.refs.back();
    l.expr_from = sb;
    l.expr_to = se - grown;
    if (l.expr_to < last.raw_at + last.raw_len || l.expr_to > static_cast<int32_t>(l.raw.size())) return;
    l.refillable = true;
}

// The number of a macro's text of 1 to 15 digits, else false.
bool digits_number(const char* v, size_t n, double* x)
{
    if (n == 0 || n > 15) return false;
    uint64_t d = 0;
    for (size_t i = 0; i < n; ++i) {
        if (v[i] < '0' || v[i] > '9') return false;
        d = d * 10 + static_cast<uint64_t>(v[i] - '0');
    }
    *x = static_cast<double>(d);
    return true;
}

// Counts the learnings that may change whether a kept line fits a loop's
// passes in one piece (exec_scalar_kept_changes).
uint64_t changes = 0;

// After the expression was put together (its text from p, each
// reference's value from span[r][0] to span[r][1]) and found its program
// by its template: whether each value is one literal of it, an integer.
bool in_place_of(exec_scalar_line& l, const expr_kept_find& found, const int32_t (*span)[2])
{
    if (!found.k || found.exact || l.refs.size() > static_cast<size_t>(EXPR_KEPT_LITERALS)) return false;
    bool taken[EXPR_KEPT_LITERALS] = {};
    for (size_t r = 0; r < l.refs.size(); ++r) {
        exec_scalar_line::reference& ref = l.refs[r];
        double x;
        if (!digits_number(ref.value.data(), ref.value.size(), &x)) return false;
        ref.lit = -1;
        for (int32_t k = 0; k < found.lit_count; ++k)
            if (found.at[k][0] == span[r][0] && found.at[k][1] == span[r][1] && !taken[k]) ref.lit = k;
        if (ref.lit < 0) return false;
        taken[ref.lit] = true;
    }
    return true;
}

void learn_in_place(exec_scalar_line& l, const expr_kept_find& found, const int32_t (*span)[2])
{
    int32_t lits[EXPR_KEPT_LITERALS];
    const size_t n = l.refs.size() < static_cast<size_t>(EXPR_KEPT_LITERALS) ? l.refs.size() : EXPR_KEPT_LITERALS;
    for (size_t r = 0; r < n; ++r) lits[r] = l.refs[r].lit;
    const bool before = l.in_place;
    l.in_place = in_place_of(l, found, span);
    bool same = l.in_place == before;
    for (size_t r = 0; r < n && same; ++r) same = lits[r] == l.refs[r].lit;
    if (!same) ++changes;
}

// The references' numbers of now put into their literals' slots, as a
// text of the template with them would be compiled: false when a value is
// no integer of 1 to 15 digits or equals another literal or a fixed number
// (the text then takes refill's path).
bool refill_in_place(exec_scalar_line& l, const double* given = nullptr)
{
    const int32_t* slots;
    const double* fixed;
    int32_t fixed_count;
    const int32_t n = expr_held_literals(&l.code, &slots, &fixed, &fixed_count);
    if (n < 0 || n > EXPR_KEPT_LITERALS) return false;
    expr_prog* prog = l.code.prog.get();
    double lits[EXPR_KEPT_LITERALS];
    for (int32_t k = 0; k < n; ++k) lits[k] = prog->num_pool[slots[k]];
    for (size_t i = 0; i < l.refs.size(); ++i) {
        exec_scalar_line::reference& r = l.refs[i];
        if (r.lit < 0 || r.lit >= n) return false;
        // The numbers given (a loop's passes run in one piece read them
        // from the texts they stored), or the macros' texts of now.
        if (given) {
            lits[r.lit] = given[i];
            continue;
        }
        int32_t stored;
        const char* v = mac_find_len_kept(&r.at, r.name.c_str(), &stored);
        if (!v || !digits_number(v, static_cast<size_t>(stored - 1), &lits[r.lit])) return false;
    }
    for (int32_t k = 0; k < n; ++k) {
        for (int32_t m = 0; m < k; ++m)
            if (lits[k] == lits[m]) return false;
        for (int32_t f = 0; f < fixed_count; ++f)
            if (lits[k] == fixed[f]) return false;
    }
    for (int32_t k = 0; k < n; ++k) prog->num_pool[slots[k]] = lits[k];
    return true;
}

// The references' values of now, noted as those the line holds.
void note_values(exec_scalar_line& l)
{
    for (exec_scalar_line::reference& r : l.refs) {
        int32_t stored;
        const char* v = mac_find_len_kept(&r.at, r.name.c_str(), &stored);
        r.value.assign(v, static_cast<size_t>(stored - 1));
    }
    l.values_known = true;
}

// The line's expression put together from the references' values of now
// and its program found again for it: true when it is the program held
// (the values noted as those the line now holds). False when a value is no
// number's text or the text finds another program. placed: the program
// found by its template even for the very text kept (expr_held_refill).
bool refill(exec_scalar_line& l, bool placed = false)
{
    if (!l.refillable || !l.code.k) return false;
    if (l.in_place && refill_in_place(l)) {
        note_values(l);
        return true;
    }
    static std::string text;
    text.clear();
    const char* raw = l.raw.c_str();
    int32_t at = l.expr_from;
    int32_t span[EXPR_KEPT_LITERALS][2] = {};
    for (size_t r = 0; r < l.refs.size(); ++r) {
        const exec_scalar_line::reference& ref = l.refs[r];
        int32_t stored;
        const char* v = mac_find_len_kept(&l.refs[r].at, ref.name.c_str(), &stored);
        const size_t vlen = v && stored > 0 ? static_cast<size_t>(stored - 1) : 0;
        if (!number_text(v, vlen)) return false;
        text.append(raw + at, static_cast<size_t>(ref.raw_at - at));
        if (r < static_cast<size_t>(EXPR_KEPT_LITERALS)) span[r][0] = static_cast<int32_t>(text.size());
        text.append(v, vlen);
        if (r < static_cast<size_t>(EXPR_KEPT_LITERALS)) span[r][1] = static_cast<int32_t>(text.size());
        at = ref.raw_at + ref.raw_len;
    }
    text.append(raw + at, static_cast<size_t>(l.expr_to - at));
    const char* p = text.c_str();
    while (*p == ' ') ++p;
    const int type = l.is_while ? static_cast<int>(EXPR_NUMERIC) : (set_version >= 820 ? 3 : 0);
    expr_kept_find found;
    if (!expr_held_refill(&l.code, p, text.c_str() + text.size(), type, &found, placed)) return false;
    note_values(l);
    const auto skipped = static_cast<int32_t>(p - text.c_str());
    for (auto& s : span) s[0] -= skipped, s[1] -= skipped;
    learn_in_place(l, found, span);
    return true;
}

// Whether the line's references hold the values it was kept with, or
// other numbers its program was found again for.
bool references_fit(exec_scalar_line& l) { return references_hold(l) || refill(l); }

// The poll ticks the line's expansion counts, one per reference: false
// when Break came with them.
bool references_ticked(const exec_scalar_line& l)
{
    for (size_t i = 0; i < l.refs.size(); ++i) {
        util_poll_tick();
        if (break_flag) return false;
    }
    return true;
}

// Whether the kept line's program gives what compiling its text now would
// give, the scalars' values put in; a scalar line's target found.
// names_known as expr_held_ready takes it.
bool ready(exec_scalar_line& l, bool names_known = false)
{
    if (!l.is_while && l.epoch != obj_store_epoch()) {
        if (!(l.target_at = numeric_scalar(l.target))) return false;
        l.epoch = obj_store_epoch();
    }
    return expr_held_ready(&l.code, names_known);
}

// ready for a loop's pass after the first, when only the loop's kept lines
// ran since the line was found ready.
bool ready_again(exec_scalar_line& l)
{
    if (!l.is_while && l.epoch != obj_store_epoch()) return ready(l, true);
    return expr_held_again(&l.code);
}

// The expanded line (n bytes from line) from after its word as a scalar line:
// its target (33 bytes) and its expression [*b, *e), the text the handler
// compiles.
bool scalar_shape(const char* line, const char* p, char* target, const char** b, const char** e, size_t n)
{
    while (*p == ' ') ++p;
    const char* name = p;
    if (!name_start(*p)) return false;
    while (name_char(*p)) ++p;
    const auto len = static_cast<size_t>(p - name);
    if (len >= sizeof exec_scalar_line::target) return false;
    memcpy(target, name, len);
    target[len] = 0;
    while (*p == ' ') ++p;
    if (*p != '=' || p[1] == '=') return false;
    *b = p + 1;
    *e = line + n;
    return true;
}

// The line as a while line: its condition [*b, *e), the brace last and
// nothing after it.
bool while_shape(const char* p, const char** b, const char** e)
{
    const char* brace = strchr(p, '{');
    if (!brace) return false;
    for (const char* q = brace + 1; *q; ++q)
        if (*q != ' ') return false;
    *b = p;
    *e = brace;
    return true;
}

// Whether the compiled text is the whole expression [b, e): its text, or
// a copy of it (a kept while line's condition put together apart from the
// line), after blanks only.
bool whole_expression(const expr_prog* compiled, const char* b, const char* e)
{
    if (!compiled->text_begin || compiled->text_end < compiled->text_begin) return false;
    const auto n = static_cast<size_t>(compiled->text_end - compiled->text_begin);
    if (n > static_cast<size_t>(e - b) || memcmp(compiled->text_begin, e - n, n) != 0) return false;
    for (const char* q = b; q < e - n; ++q)
        if (*q != ' ') return false;
    return true;
}

// The handler's program of the expression [b, e), held by the line:
// false when it is not kept, not the whole expression or not the kind a
// line keeps. A while line whose condition reads saved results is not: a
// body of scalar lines leaves the results as they are, and the loops on
// them (while r(eof) == 0 around a file read) run their passes in one
// piece as lines of their own kind (loop_turns).
bool take_line(exec_scalar_line& l, const expr_prog* compiled, const char* b, const char* e)
{
    if (!compiled || !whole_expression(compiled, b, e) || !expr_held_take(compiled, &l.code)) return false;
    if (l.is_while && l.code.reads_results) return false;
    const expr_prog* code = l.code.prog.get();
    l.calls = !expr_numbers_only(code, true);
    return code->result_kind == EXPR_NUMERIC && code->str_count == 0 && !code->uses_matrices &&
           code->zero_on_error == (l.is_while ? 1 : 0);
}

// The value of a while line's condition, its program ready.
bool condition_of(exec_scalar_line& l)
{
    // At the first observation, over the whole dataset, as the handler's
    // parse sets it.
    return expr_eval_num(nullptr, l.code.prog.get(), 1) != 0;
}

// Evaluates a scalar line's expression, its program ready, and stores the
// value as the handler does: 0, or its code after the message of a failed
// evaluation.
int32_t store_value(exec_scalar_line& l)
{
    return exec_scalar_kept_turn_store(&l, expr_eval_num(nullptr, l.code.prog.get(), 1));
}

// The line's handler, given its words as the dispatcher reads them (the
// block's specification as the command's first steps leave it).
int32_t run_full(cmd_ctx& ctx, cmd_handler full)
{
    exec_reset_state();
    tok_init(&ctx.cur, cmd_line);
    tok_next(&ctx.cur, tok_delims_std);
    return full(ctx);
}

// ---- Whole passes -----------------------------------------------------------------
// A while loop of kept lines alone (the while line, kept scalar lines, the
// closing brace) runs pass after pass from its line's command here: each
// line's command as exec_command runs it kept (its flags, first steps,
// count and event poll, its value stored), the brace passed, without the
// frames of the block and the commands around them. The passes stop before
// a line that would not run kept, and after a command that met Break or
// whose poll changed anything else, with the state that line's command
// leaves; the frames go on from there (exec_while_kept_pass), or, when the
// while line itself would not run kept, the loop runs it again.

// What the kept lines' runs depend on beyond their own checks.
struct pass_world {
    const void* prog;
    int32_t count;
    uint64_t epoch;
    uint32_t table_generation;
    int16_t version;
    uint8_t internal, executing, in_program, trace, rmsg;
    int32_t by_mode;
    int32_t line_max;

    bool operator==(const pass_world&) const = default;
};

pass_world world_now()
{
    return {prog_cur,    prog_cur_count, obj_store_epoch(), cmd_builtins.generation, set_version, set_internal_cmds,
            cmd_executing, cmd_in_program, set_trace,        set_rmsg,                by_state.mode, cmd_line_max};
}

constexpr int BODY_MAX = 8;

// Whether the poll ticks of the line's references come to no event poll:
// a pass then counts them as its expansion would, without a poll between.
bool ticks_fit(const exec_scalar_line& l)
{
    return static_cast<int64_t>(poll_counter) + static_cast<int64_t>(l.refs.size()) <
           static_cast<int64_t>(poll_every_fast);
}

// The body of the while line at line_index, from where the program's line
// count allows: its kept scalar lines, up to the block's closing brace
// (their count, 0 when the body is of another kind).
int body_lines(const void* prog, int32_t line_index, exec_scalar_line** body)
{
    int n = 0;
    for (int32_t k = line_index + 1; k < prog_cur_count; ++k) {
        if (brace_line(prog, k)) return n;
        exec_scalar_line& l = place(prog, k);
        if (n == BODY_MAX || l.prog != prog || l.line != k || !l.code.k || l.is_while ||
            !program_holds(prog, k, l.raw.c_str(), l.raw.size()))
            return 0;
        body[n++] = &l;
    }
    return 0;
}

// The passes of the kept while line w (at line_index, its condition true,
// its command's first steps and condition done; full the handler of
// while): true when they ended its command (its code in *rc), false when
// nothing was run and the pass is for the frames.
bool run_passes(cmd_ctx& ctx, exec_scalar_line& w, int32_t line_index, cmd_handler full, int32_t* rc)
{
    const pass_world world = world_now();
    if (!world.prog || !world.in_program || !world.executing || world.trace || world.rmsg || world.by_mode != 0 ||
        world.line_max < 16 || prog_cur_line != line_index + 1 || break_flag)
        return false;
    exec_scalar_line* body[BODY_MAX];
    const int n = body_lines(world.prog, line_index, body);
    if (n == 0) return false;
    // After the first pass, nothing but these lines has run since each
    // was found ready (an event poll runs no command), so the variables
    // their names found are still those.
    // The frames go on with the block from the line at prog_cur_line.
    auto frames_go_on = [&] {
        cmd_if_state = 1;
        *rc = exec_while_kept_pass(ctx, 1, line_index);
        return true;
    };
    for (bool first = true;; first = false) {
        // The block, as the while line's command runs it under a true condition.
        cmd_if_state = 1;
        for (int i = 0; i < n; ++i) {
            exec_scalar_line& l = *body[i];
            const int32_t at = line_index + 1 + i;
            // A line refilled for other numbers is looked at as a first finding looks.
            bool anew = first;
            if (!ticks_fit(l) || !(references_hold(l) || (anew = refill(l))) || !(anew ? ready(l) : ready_again(l))) {
                if (first && i == 0) return false;
                prog_cur_line = at;
                return frames_go_on();
            }
            prog_cur_line = at + 1;
            const bool polled = exec_kept_command_start("scalar", static_cast<int32_t>(l.refs.size()));
            const int32_t line_rc = store_value(l);
            exec_kept_command_end(line_rc);
            if (line_rc) {
                // The block reads its rest through and the loop ends with
                // the line's code.
                cmd_if_state = 1;
                *rc = exec_while_kept_pass(ctx, 1, line_index, line_rc);
                return true;
            }
            if (break_flag || obj_store_epoch() != world.epoch || ((polled || l.calls) && !(world_now() == world)))
                return frames_go_on();
        }
        // The closing brace, and back to the while line: when it would not
        // run kept, its command ends here and the loop runs it again.
        ++exec_whole_passes;
        prog_cur_line = line_index;
        if (!ticks_fit(w) || !references_hold(w) || !ready_again(w)) {
            *rc = 0;
            return true;
        }
        prog_cur_line = line_index + 1;
        const bool polled = exec_kept_command_start("while", static_cast<int32_t>(w.refs.size()));
        if (!exec_while_kept_allowed(ctx)) {
            // The handler reads the line, expanded when it refers to macros.
            if (!w.refs.empty()) {
                if (const int32_t expanded = mac_expand_line()) {
                    *rc = expanded;
                    return true;
                }
            }
            *rc = run_full(ctx, full);
            return true;
        }
        const int cond = condition_of(w) ? 1 : 0;
        if (!cond || break_flag || obj_store_epoch() != world.epoch || ((polled || w.calls) && !(world_now() == world))) {
            *rc = exec_while_kept_pass(ctx, cond, line_index);
            return true;
        }
    }
}

}  // namespace scalar_lines
}  // namespace

bool exec_scalar_kept_learn(const expr_prog* compiled, const char* line)
{
    if (!line) line = cmd_line;
    using namespace scalar_lines;
    if (!cmd_in_program || !cmd_executing || !prog_cur || set_trace || by_state.mode != 0 || set_version < 800)
        return false;
    const int32_t index = prog_cur_line - 1;
    const size_t n = strlen(line);
    if (index < 0 || index >= prog_cur_count || n > 256) return false;
    exec_scalar_line& l = place(prog_cur, index);
    std::string raw;
    if (!program_line(prog_cur, index, &raw) || raw.size() > 256) return false;
    const char* p = line;
    while (*p == ' ') ++p;
    const char* b;
    const char* e;
    bool is_while;
    char target[sizeof l.target];
    if (strncmp(p, "scalar ", 7) == 0) {
        if (!scalar_shape(line, p + 7, target, &b, &e, n) || !numeric_scalar(target)) return false;
        is_while = false;
    } else if (strncmp(p, "while ", 6) == 0) {
        if (!while_shape(p + 6, &b, &e)) return false;
        target[0] = 0;
        is_while = true;
    } else {
        return false;
    }
    // The place takes the line afresh; a line that is not of the kind kept
    // leaves it empty.
    l.prog = nullptr;
    l.code.k = nullptr;
    l.is_while = is_while;
    if (!take_line(l, compiled, b, e) || !learn_references(l, raw, line, n)) {
        l.code.k = nullptr;
        return false;
    }
    memcpy(l.target, target, sizeof target);
    l.prog = prog_cur;
    l.line = index;
    l.raw = std::move(raw);
    l.epoch = 0;
    l.in_place = false;
    l.values_known = true;
    ++changes;
    learn_refill(l, line, b, e);
    return true;
}

exec_scalar_line* exec_scalar_kept_find(const char* w)
{
    using namespace scalar_lines;
    if ((w[0] != 's' && w[0] != 'w') || !prog_cur) return nullptr;
    const int32_t index = prog_cur_line - 1;
    exec_scalar_line& l = place(prog_cur, index);
    if (l.prog != prog_cur || l.line != index || !l.code.k) return nullptr;
    const size_t n = l.raw.size();
    if (static_cast<int64_t>(n) + 1 > cmd_line_max || memcmp(l.raw.c_str(), cmd_line, n + 1) != 0) return nullptr;
    // A line whose macros changed is one of another text: forgotten, so
    // that a loop whose line changes pass after pass (while `i' < n) is
    // told at once, until the full path keeps it again.
    if (!references_fit(l)) {
        l.prog = nullptr;
        return nullptr;
    }
    if (!references_ticked(l)) return nullptr;
    return &l;
}

bool exec_scalar_kept_is_while(const exec_scalar_line* line) { return line->is_while; }

int32_t exec_scalar_kept_run(cmd_ctx& ctx, exec_scalar_line* line, cmd_handler full)
{
    using namespace scalar_lines;
    exec_scalar_line& l = *line;
    if (!ready(l)) return EXEC_SCALAR_NOT_KEPT;
    if (l.is_while) {
        if (!exec_while_kept_allowed(ctx)) return EXEC_SCALAR_NOT_KEPT;
        const int32_t line_index = prog_cur_line - 1;
        const int cond = condition_of(l) ? 1 : 0;
        if (int32_t rc; cond && run_passes(ctx, l, line_index, full, &rc)) return rc;
        return exec_while_kept_pass(ctx, cond, line_index);
    }
    const int32_t rc = store_value(l);
    // The cursor where the line ends, as its words were read.
    tok_init(&ctx.cur, cmd_line + l.raw.size());
    return rc;
}

uint64_t exec_scalar_kept_changes() { return scalar_lines::changes; }

int32_t exec_scalar_kept_turn_refs(exec_scalar_line* line, const void* prog, int32_t index)
{
    using namespace scalar_lines;
    exec_scalar_line& l = *line;
    if (l.prog != prog || l.line != index || !l.code.k || l.is_while || !l.code.prog) return -1;
    // Where its references' numbers go is learnt by finding its program
    // again for their values (a macro whose value has not changed since the
    // line was kept has not shown it yet).
    if (!l.refs.empty() && (!l.refillable || (!l.in_place && !refill(l, true)) || !l.in_place)) return -1;
    return static_cast<int32_t>(l.refs.size());
}

const char* exec_scalar_kept_ref_name(const exec_scalar_line* line, int32_t r)
{
    return line->refs[static_cast<size_t>(r)].name.c_str();
}

bool exec_scalar_kept_calls(const exec_scalar_line* line) { return line->calls; }

bool exec_scalar_kept_turn_value(exec_scalar_line* line, const double* numbers, bool again, double* x)
{
    using namespace scalar_lines;
    exec_scalar_line& l = *line;
    if (!l.refs.empty()) {
        if (!l.in_place || !refill_in_place(l, numbers)) return false;
        // The macros' texts are not noted: the line's next run in its frames
        // finds its numbers again from them.
        l.values_known = false;
    }
    if (!(again ? ready_again(l) : ready(l))) return false;
    *x = expr_eval_num(nullptr, l.code.prog.get(), 1);
    return true;
}

int32_t exec_scalar_kept_turn_store(exec_scalar_line* line, double x)
{
    exec_scalar_line& l = *line;
    if (const int32_t rc = l.code.prog->rc) return err_rc(rc);
    memcpy(l.target_at, &x, sizeof x);
    return 0;
}
