#include "interp/exec/scalar_kept.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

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
#include "interp/syntax/names.h"
#include "interp/syntax/syntax.h"

struct exec_scalar_line {
    // The program and its line, and the line as read (its first byte a blank).
    const void* prog = nullptr;
    int32_t line = -1;
    std::string raw;
    bool is_while = false;
    int16_t version = 0;
    char target[33] = {};  // the scalar a scalar line sets
    // The scalars read, one per name as written, each from its slot; the
    // first of each name is looked for among the variables.
    int32_t refs = 0;
    char names[EXPR_SCALAR_SLOTS][33] = {};
    int32_t slot[EXPR_SCALAR_SLOTS] = {};
    bool first_of_name[EXPR_SCALAR_SLOTS] = {};
    expr_prog_owner code;
    // A +0 ([0]) or -0 ([1]) among the program's own numbers.
    bool literal_zero[2] = {};
    // Where the scalars were found, which holds while the store's epoch stays.
    uint64_t epoch = 0;
    const void* value_at[EXPR_SCALAR_SLOTS] = {};
    void* target_at = nullptr;
};

namespace {
namespace scalar_lines {

constexpr size_t LINES = 16;
exec_scalar_line lines[LINES];

// A line's one place, chosen by its program and its line.
exec_scalar_line& place(const void* prog, int32_t line)
{
    const uintptr_t key = (reinterpret_cast<uintptr_t>(prog) >> 4) * 31 + static_cast<uintptr_t>(line);
    return lines[(key ^ (key >> 5)) & (LINES - 1)];
}

bool name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool name_char(char c) { return name_start(c) || (c >= '0' && c <= '9'); }
// The bytes of a word of the expression: a name, or a number (1e5, .a).
bool word_char(char c) { return name_char(c) || c == '.'; }
bool operator_char(char c) { return c != 0 && strchr("+-*/^<>=!~&|()", c) != nullptr; }

// The names the expression [b, e) reads (none: a number the line sets):
// false unless it holds nothing but numbers, names, operators, parentheses
// and blanks, and at most EXPR_SCALAR_SLOTS names, none of them called or
// holding a period.
bool expression_names(const char* b, const char* e, std::string* names, int32_t* count)
{
    *count = 0;
    for (const char* p = b; p < e; ++p) {
        if (*p == ' ' || operator_char(*p)) continue;
        if (!word_char(*p)) return false;
        const char* q = p;
        while (q < e && word_char(*q)) ++q;
        if (name_start(*p)) {
            const auto n = static_cast<size_t>(q - p);
            if (n >= sizeof exec_scalar_line::names[0] || memchr(p, '.', n) || *count == EXPR_SCALAR_SLOTS) return false;
            const char* after = q;
            while (after < e && *after == ' ') ++after;
            if (after < e && *after == '(') return false;
            names[(*count)++].assign(p, n);
        }
        p = q - 1;
    }
    return true;
}

// The variables the command sees, as the compiler counts them.
int32_t visible_variables()
{
    const int32_t count = cmd_var_mark < static_cast<int32_t>(ds_K) ? cmd_var_mark : static_cast<int32_t>(ds_K);
    return ds_nam && count > 0 ? count : 0;
}

// Whether the compiler reads the name as one of those variables (an
// abbreviation of several is none: the scalar comes before the message).
bool names_variable(const char* name, int32_t count)
{
    const int32_t r = syn_var_find_quiet(name, set_varabbrev ? 0 : 1, ds_nam, count);
    return r >= 1 && r <= count;
}

bool names_matrix(const char* name) { return expr_mat_svc.exists && expr_mat_svc.exists(name); }

// The numeric scalar of the name, or null.
void* numeric_scalar(const char* name)
{
    void* p = obj_find_plain(name, OBJ_SCALAR);
    return p && obj_user_length(p) == 0 ? p : nullptr;
}

// Whether the name reads as a numeric scalar in an expression now.
bool reads_scalar(const char* name)
{
    const int32_t count = visible_variables();
    return !(count && names_variable(name, count)) && !names_matrix(name) && numeric_scalar(name);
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

// The line's scalars found afresh, the store's epoch noted: false when a
// name no longer reads as a numeric scalar (or the target is none).
bool find_scalars(exec_scalar_line& l)
{
    for (int32_t k = 0; k < l.refs; ++k) {
        if (names_matrix(l.names[k])) return false;
        if (!(l.value_at[k] = numeric_scalar(l.names[k]))) return false;
    }
    if (!l.is_while && !(l.target_at = numeric_scalar(l.target))) return false;
    l.epoch = obj_store_epoch();
    return true;
}

// Whether the kept line's program gives what compiling its text now would
// give, the scalars' values read into values.
bool ready(exec_scalar_line& l, double* values)
{
    if (l.version != set_version) return false;
    if (l.epoch != obj_store_epoch() && !find_scalars(l)) return false;
    if (const int32_t count = visible_variables()) {
        for (int32_t k = 0; k < l.refs; ++k)
            if (l.first_of_name[k] && names_variable(l.names[k], count)) return false;
    }
    bool zero[2] = {};
    for (int32_t k = 0; k < l.refs; ++k) {
        memcpy(&values[k], l.value_at[k], sizeof values[k]);
        if (values[k] == 0) zero[std::signbit(values[k]) ? 1 : 0] = true;
    }
    // The compiler gives numbers that compare equal one slot: a zero of the
    // other sign than another number of the program would take its sign.
    return !((zero[1] && (zero[0] || l.literal_zero[0])) || (zero[0] && l.literal_zero[1]));
}

// The line in cmd_line (n bytes) from after its word as a scalar line:
// its target (33 bytes) and its expression [*b, *e), the text the handler
// compiles.
bool scalar_shape(const char* p, char* target, const char** b, const char** e, size_t n)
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
    *e = cmd_line + n;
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

// The expression [b, e) compiled with its scalars in slots, into the line:
// false when it is not the kind kept.
bool compile_line(exec_scalar_line& l, const char* b, const char* e, const std::string* names, int32_t count)
{
    // The handler's text: a condition up to its brace, which ends it.
    const std::string text(b, l.is_while ? e + 1 : e);
    auto cur = std::make_unique<tok_cursor>();
    tok_init(cur.get(), text.c_str());
    expr_prog_owner code = expr_prog_make();
    const int type = l.is_while ? EXPR_NUMERIC : (set_version >= 820 ? 3 : 0);
    expr_scalar_slots slots;
    if (expr_compile_scalar_slots(cur.get(), code.get(), type, &slots) != 0) return false;
    // The whole text read, as the handler read it.
    const char* stop = cur->pos ? cur->pos : text.c_str();
    while (*stop == ' ') ++stop;
    if (*stop != (l.is_while ? '{' : 0)) return false;
    if (slots.refused || slots.count != count || code->result_kind != EXPR_NUMERIC || code->str_count != 0 ||
        code->uses_matrices || code->sum_top >= 0 || !expr_numbers_only(code.get(), true))
        return false;
    l.refs = slots.count;
    for (int32_t k = 0; k < l.refs; ++k) {
        bool named = false;
        for (int32_t j = 0; j < count; ++j) named = named || names[j] == slots.names[k];
        if (!named) return false;
        memcpy(l.names[k], slots.names[k], sizeof l.names[k]);
        l.slot[k] = slots.slot[k];
        l.first_of_name[k] = true;
        for (int32_t j = 0; j < k; ++j)
            if (strcmp(l.names[j], l.names[k]) == 0) l.first_of_name[k] = false;
    }
    l.literal_zero[0] = l.literal_zero[1] = false;
    for (int32_t s = 0; s < code->num_count; ++s) {
        bool scalar = false;
        for (int32_t k = 0; k < l.refs; ++k) scalar = scalar || l.slot[k] == s;
        const double v = code->num_pool[s];
        if (!scalar && v == 0) l.literal_zero[std::signbit(v) ? 1 : 0] = true;
    }
    l.code = std::move(code);
    return true;
}

// The value of a kept line whose slots hold its scalars' values.
double value_of(exec_scalar_line& l)
{
    // At the first observation, over the whole dataset, as the handler's
    // parse sets it.
    return expr_eval_num(nullptr, l.code.get(), 1);
}

void fill_slots(exec_scalar_line& l, const double* values)
{
    expr_prog* prog = l.code.get();
    for (int32_t k = 0; k < l.refs; ++k) prog->num_pool[l.slot[k]] = values[k];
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

// The body of the while line at line_index, from where the program's line
// count allows: its kept scalar lines, up to the block's closing brace
// (their count, 0 when the body is of another kind).
int body_lines(const void* prog, int32_t line_index, exec_scalar_line** body)
{
    int n = 0;
    for (int32_t k = line_index + 1; k < prog_cur_count; ++k) {
        if (brace_line(prog, k)) return n;
        exec_scalar_line& l = place(prog, k);
        if (n == BODY_MAX || l.prog != prog || l.line != k || !l.code || l.is_while ||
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
    double values[EXPR_SCALAR_SLOTS];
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
            if (!ready(l, values)) {
                if (first && i == 0) return false;
                prog_cur_line = at;
                return frames_go_on();
            }
            prog_cur_line = at + 1;
            const bool polled = exec_kept_command_start("scalar");
            fill_slots(l, values);
            const double x = value_of(l);
            memcpy(l.target_at, &x, sizeof x);
            exec_kept_command_end(0);
            if (break_flag || obj_store_epoch() != world.epoch || (polled && !(world_now() == world)))
                return frames_go_on();
        }
        // The closing brace, and back to the while line: when it would not
        // run kept, its command ends here and the loop runs it again.
        prog_cur_line = line_index;
        if (!ready(w, values)) {
            *rc = 0;
            return true;
        }
        prog_cur_line = line_index + 1;
        const bool polled = exec_kept_command_start("while");
        if (!exec_while_kept_allowed(ctx)) {
            *rc = run_full(ctx, full);
            return true;
        }
        fill_slots(w, values);
        const int cond = value_of(w) != 0 ? 1 : 0;
        if (!cond || break_flag || obj_store_epoch() != world.epoch || (polled && !(world_now() == world))) {
            *rc = exec_while_kept_pass(ctx, cond, line_index);
            return true;
        }
    }
}

}  // namespace scalar_lines
}  // namespace

void exec_scalar_kept_learn()
{
    using namespace scalar_lines;
    if (!cmd_in_program || !cmd_executing || !prog_cur || set_trace || by_state.mode != 0 || set_version < 800)
        return;
    const int32_t index = prog_cur_line - 1;
    const size_t n = strlen(cmd_line);
    if (index < 0 || index >= prog_cur_count || n > 256 || !program_holds(prog_cur, index, cmd_line, n)) return;
    exec_scalar_line& l = place(prog_cur, index);
    const char* p = cmd_line;
    while (*p == ' ') ++p;
    const char* b;
    const char* e;
    bool is_while;
    char target[sizeof l.target];
    if (strncmp(p, "scalar ", 7) == 0) {
        if (!scalar_shape(p + 7, target, &b, &e, n) || !numeric_scalar(target)) return;
        is_while = false;
    } else if (strncmp(p, "while ", 6) == 0) {
        if (!while_shape(p + 6, &b, &e)) return;
        target[0] = 0;
        is_while = true;
    } else {
        return;
    }
    std::string names[EXPR_SCALAR_SLOTS];
    int32_t count;
    if (!expression_names(b, e, names, &count)) return;
    for (int32_t k = 0; k < count; ++k)
        if (!reads_scalar(names[k].c_str())) return;
    // The place takes the line afresh; a line that is not of the kind kept
    // leaves it empty.
    l.prog = nullptr;
    l.code.reset();
    l.is_while = is_while;
    memcpy(l.target, target, sizeof target);
    if (!compile_line(l, b, e, names, count)) {
        l.code.reset();
        return;
    }
    l.prog = prog_cur;
    l.line = index;
    l.raw.assign(cmd_line, n);
    l.version = set_version;
    l.epoch = 0;
}

exec_scalar_line* exec_scalar_kept_find(const char* w)
{
    using namespace scalar_lines;
    if ((w[0] != 's' && w[0] != 'w') || !prog_cur) return nullptr;
    const int32_t index = prog_cur_line - 1;
    exec_scalar_line& l = place(prog_cur, index);
    if (l.prog != prog_cur || l.line != index || !l.code) return nullptr;
    const size_t n = l.raw.size();
    if (static_cast<int64_t>(n) + 1 > cmd_line_max || memcmp(l.raw.c_str(), cmd_line, n + 1) != 0) return nullptr;
    return &l;
}

bool exec_scalar_kept_is_while(const exec_scalar_line* line) { return line->is_while; }

int32_t exec_scalar_kept_run(cmd_ctx& ctx, exec_scalar_line* line, cmd_handler full)
{
    using namespace scalar_lines;
    exec_scalar_line& l = *line;
    double values[EXPR_SCALAR_SLOTS];
    if (!ready(l, values)) return run_full(ctx, full);
    fill_slots(l, values);
    if (l.is_while) {
        if (!exec_while_kept_allowed(ctx)) return run_full(ctx, full);
        const int32_t line_index = prog_cur_line - 1;
        const int cond = value_of(l) != 0 ? 1 : 0;
        if (int32_t rc; cond && run_passes(ctx, l, line_index, full, &rc)) return rc;
        return exec_while_kept_pass(ctx, cond, line_index);
    }
    const double x = value_of(l);
    memcpy(l.target_at, &x, sizeof x);
    // The cursor where the line ends, as its words were read.
    tok_init(&ctx.cur, cmd_line + l.raw.size());
    return 0;
}
