#include <algorithm>
#include <cmath>
#include "interp/exec/control.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/memory.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/blocks.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/expr/expr.h"
#include "interp/expr/iftest.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/numlist.h"
#include "interp/syntax/options.h"
#include "interp/exec/prefix.h"
#include "interp/exec/program.h"
#include "interp/exec/scalar_kept.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"

uint8_t cmd_in_loop = 0;
int32_t cmd_while_depth = 0;
int32_t cmd_foreach_depth = 0;

namespace {

constexpr int32_t WHILE_DEPTH_MAX = 1000;
constexpr int32_t FOREACH_DEPTH_MAX = 9998;
constexpr int FOREACH_NUMLIST_MAX = 1600;

const char empty_text[] = "";

bool modern() { return set_version >= 800; }

bool blank(const char* p) { return *str_skip_blanks(p) == 0; }

// The innermost running foreach list: its macro and where its unread rest
// begins.
struct foreach_list {
    std::string macro;
    size_t offset = 0;
};
foreach_list current_list;
bool list_running = false;

// The body of a block-opening line. The current form reads the lines after
// the line; the old form (before version 8) starts with the text from the
// line's brace on, which may hold code and even the closing brace.
struct block_body {
    bool old = false;
    std::string brace_text;

    static block_body of_line(const char* line)
    {
        block_body b;
        b.old = !modern();
        if (!b.old) return b;
        // In a program the code after the brace is taken as stored, so that
        // each run of the block expands it afresh.
        if (cmd_in_program && prog_cur && prog_cur_line > 0 && prog_cur_line <= prog_cur_count)
            line = prog_line_text(prog_cur, prog_cur_line - 1) + 1;
        if (const char* brace = exec_find_open_brace(line, 0)) b.brace_text = brace;
        return b;
    }

    // Runs the lines of the block; cur is the command's cursor, which the
    // lines of the block reuse.
    int32_t run(tok_cursor* cur) const
    {
        if (!old) {
            // The line of the brace was checked by its command; the block
            // must not look at it again.
            tok_init(cur, empty_text);
            return exec_block_run(cur);
        }
        exec_line_set(brace_text.c_str());
        return exec_block_run_old();
    }

    // Reads the block through without running it; executing is the skip
    // mode it returns to.
    int32_t skip(tok_cursor* cur, bool executing) const
    {
        cmd_executing = 0;
        int32_t rc = run(cur);
        cmd_executing = executing ? 1 : 0;
        return rc;
    }
};

// The loop state a loop puts back when it ends; executing is the skip mode
// of the loop's own line.
struct loop_saved {
    explicit loop_saved(bool running) : executing(running ? 1 : 0) {}
    uint8_t in_loop = cmd_in_loop;
    uint8_t loop_exit = cmd_loop_exit;
    uint8_t executing;

    void restore() const
    {
        cmd_in_loop = in_loop;
        cmd_loop_exit = loop_exit;
        cmd_executing = executing;
    }
};

// The passes of forvalues and foreach over their body: each starts at the
// body's first line with the loop flags fresh, and a loop whose body never
// ran still reads it through.
class loop_passes {
public:
    loop_passes(const block_body& body, tok_cursor* cur, bool executing)
        : body_(body), cur_(cur), saved_(executing)
    {
    }

    // Whether another pass may follow one that returned rc.
    static bool go_on(int32_t rc) { return rc == 0 && cmd_loop_exit != LOOP_EXIT_BREAK && !cmd_exit_pending; }

    // Passes were run in one piece (exec_forvalues_turns), as run would.
    void ran_whole() { ran_ = true; }

    int32_t run()
    {
        prog_cur_line = first_;
        util_poll_tick();
        cmd_in_loop = 1;
        cmd_loop_exit = LOOP_EXIT_NONE;
        cmd_executing = saved_.executing;
        ran_ = true;
        return body_.run(cur_);
    }

    // The loop's code once it ends; the loop state is put back.
    int32_t finish(int32_t rc) const
    {
        if (!ran_) {
            prog_cur_line = first_;
            const int32_t skip_rc = body_.skip(cur_, saved_.executing != 0);
            if (rc == 0) rc = skip_rc;
        }
        saved_.restore();
        return rc;
    }

private:
    const block_body& body_;
    tok_cursor* cur_;
    const int32_t first_ = prog_cur_line;
    const loop_saved saved_;
    bool ran_ = false;
};

// Puts the executing flag back after a command that ran under a condition,
// unless a continue raised meanwhile must keep the rest of the loop body
// skipped.
void restore_executing(uint8_t executing, uint8_t loop_exit_before)
{
    if (!(cmd_loop_exit && !loop_exit_before)) cmd_executing = executing;
}

// What continue asks of the enclosing loop: the rest of its body is
// skipped, and the loop goes on or (LOOP_EXIT_BREAK) stops.
void loop_stop(uint8_t how)
{
    cmd_loop_exit = how;
    cmd_executing = 0;
}

// The command after else runs in skip mode when the if before it ran its
// own; executing is the skip mode of the else line.
class else_scope {
public:
    explicit else_scope(bool executing) : executing_(executing ? 1 : 0)
    {
        if (cmd_if_state) cmd_executing = 0;
    }
    ~else_scope() { restore_executing(executing_, loop_exit_); }
    else_scope(const else_scope&) = delete;
    else_scope& operator=(const else_scope&) = delete;

private:
    const uint8_t executing_;
    const uint8_t loop_exit_ = cmd_loop_exit;
};

// Skip mode reads a block through when the line opens one.
int32_t skip_line_block(tok_cursor* cur)
{
    const char* rest = tok_rest(cur);
    if (modern()) {
        if (!exec_ends_with_brace(rest)) return 0;
        return block_body{}.skip(cur, false);
    }
    const char* last = strrchr(rest, '{');
    if (!last) return 0;
    block_body b;
    b.old = true;
    b.brace_text = last;
    return b.skip(cur, false);
}

// The header of a loop must end with its brace (the old form: hold one).
int32_t check_loop_brace(const char* rest)
{
    if (modern()) return exec_ends_with_brace(rest) ? 0 : exec_brace_error(rest);
    return exec_find_open_brace(rest, 1) ? 0 : 100;
}

// The start that forvalues and foreach share; true when the loop ends there
// with *rc: typed at the console or read from a do-file it runs as a
// program, its header must end with its brace, and in skip mode the body is
// only read through. Otherwise *body is the loop's body.
bool loop_start(cmd_ctx& ctx, block_body* body, int32_t* rc)
{
    if (ctx.executing && !cmd_in_program) {
        *rc = cmd_loop_program(ctx);
        return true;
    }
    const char* rest = tok_rest(&ctx.cur);
    if ((*rc = check_loop_brace(rest))) return true;
    *body = block_body::of_line(rest);
    if (!ctx.executing) {
        *rc = body->skip(&ctx.cur, false);
        return true;
    }
    return false;
}

// Parses "if" and the condition that follows on the cursor into the block,
// stopping where the expression ends.
int32_t parse_condition(tok_cursor* cur, syn_block* b)
{
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REFUSED,
        .rest = 1,
    };
    tok_push_text(cur, "if");
    return syn_parse_as(cur, b, line_spec);
}

// For a line "if exp {" (or while) whose condition is plain arithmetic
// with a kept compiled form: the condition parsed into the block without
// the full parser; else false, and the line is for the full parser.
bool kept_condition(tok_cursor* cur, syn_block* b)
{
    const char* rest = tok_rest(cur);
    const char* brace = strchr(rest, '{');
    if (!brace || !blank(brace + 1)) return false;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REFUSED,
        .rest = 1,
    };
    syn_cmd_spec_apply(b, line_spec);
    return syn_parse_kept(cur, b, true, brace);
}

int condition_value(const syn_block* b) { return util_if_true_in(b, b->in_first) ? 1 : 0; }

// Where the text after the parsed condition begins (blanks skipped).
const char* after_condition(const tok_cursor* cur)
{
    const char* p = tok_last_start(cur);
    if (!p) p = tok_rest(cur);
    return str_skip_blanks(p);
}

// A command run under a condition: skip mode follows the condition, and
// else sees it, until the scope ends; executing is the skip mode of the
// condition's own line.
class condition_scope {
public:
    condition_scope(int cond, bool executing) : cond_(static_cast<uint8_t>(cond)), executing_(executing ? 1 : 0)
    {
        cmd_executing = cond_;
        cmd_if_state = cond_;
    }
    ~condition_scope()
    {
        restore_executing(executing_, loop_exit_);
        cmd_if_state = cond_;
    }
    condition_scope(const condition_scope&) = delete;
    condition_scope& operator=(const condition_scope&) = delete;

private:
    const uint8_t cond_;
    const uint8_t executing_;
    const uint8_t loop_exit_ = cmd_loop_exit;
};

// A condition's block, and for while the return to its line for the next
// test. The flags are those of a block run under the condition.
int32_t run_condition_block(cmd_ctx& ctx, int cond, int while_flag, int32_t line_index, const block_body& body)
{
    if (!while_flag) {
        const condition_scope scope(cond, ctx.executing);
        return body.run(&ctx.cur);
    }
    loop_saved saved(ctx.executing);
    cmd_in_loop = 1;
    cmd_loop_exit = LOOP_EXIT_NONE;
    cmd_executing = static_cast<uint8_t>(cond);
    cmd_if_state = static_cast<uint8_t>(cond);
    int32_t rc = body.run(&ctx.cur);
    if (cond && rc == 0 && cmd_loop_exit != LOOP_EXIT_BREAK && !cmd_exit_pending) prog_cur_line = line_index;
    saved.restore();
    return rc;
}

// if and while before version 8: the condition is the text before the
// brace, and the block starts at the brace.
int32_t if_old(cmd_ctx& ctx, int while_flag)
{
    if (!ctx.executing) return skip_line_block(&ctx.cur);
    const char* rest = tok_rest(&ctx.cur);
    const int32_t line_index = prog_cur_line - 1;
    const char* brace = exec_find_open_brace(rest, 1);
    if (!brace) return 100;
    const std::string condition(rest, brace);
    const block_body body = block_body::of_line(rest);
    auto cur = std::make_unique<tok_cursor>();
    tok_init(cur.get(), condition.c_str());
    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec line_spec{.range = SYN_REFUSED, .varlist = SYN_REFUSED};
    tok_push_text(cur.get(), "if");
    if (int32_t rc = syn_parse_as(cur.get(), &b, line_spec)) return rc;
    return run_condition_block(ctx, condition_value(&b), while_flag, line_index, body);
}

// The value of a forvalues range text, read as a number without missing
// values.
bool range_number(tok_cursor* cur, double* value)
{
    const char* tok = tok_next(cur, tok_delims_value);
    return *tok && syn_str_to_num(tok, value, 0) == 0;
}

bool same(const char* a, const char* b) { return strcmp(a, b) == 0; }

// The program context that a loop program replaces while it runs.
struct program_context {
    uint8_t in_program = cmd_in_program;
    uint8_t in_loop_program = cmd_in_loop_program;
    char name[129];
    void* prog = prog_cur;
    int32_t count = prog_cur_count;
    int32_t line = prog_cur_line;

    program_context() { memcpy(name, prog_cur_name, sizeof name); }
    void restore() const
    {
        cmd_in_program = in_program;
        cmd_in_loop_program = in_loop_program;
        memcpy(prog_cur_name, name, sizeof name);
        prog_cur = prog;
        prog_cur_count = count;
        prog_cur_line = line;
    }
};

// The text from the cursor to the first "{" outside quotes and brackets,
// trailing blanks removed; 100 after "{ required" when there is none.
int32_t text_to_brace(tok_cursor* cur, std::string* text)
{
    const char* start = str_skip_blanks(tok_rest(cur));
    const char* brace = exec_find_open_brace(start, 1);
    if (!brace) return 100;
    const char* end = brace;
    while (end > start && end[-1] == ' ') --end;
    text->assign(start, end);
    tok_init(cur, brace);
    return 0;
}

// After "of local name" and "of global name": the brace and nothing else.
int32_t expect_final_brace(tok_cursor* cur)
{
    if (!same(tok_next(cur, tok_delims_std), "{")) return err_required("{");
    if (!blank(tok_rest(cur))) return err_rc(198);
    return 0;
}

// Parses the variable list of "of varlist" (existing variables) or "of
// newlist" (new names, whose placeholder variables are dropped again) and
// stores the names in the list macro.
int32_t foreach_varlist(tok_cursor* cur, syn_block* block, const std::string& list_name, bool existing)
{
    std::string text;
    if (int32_t rc = text_to_brace(cur, &text)) return rc;
    syn_block& b = *block;
    const syn_cmd_spec line_spec{
        .tsops = existing ? SYN_OPTIONAL : SYN_REFUSED,
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REQUIRED,
        .existing = static_cast<uint8_t>(existing ? 1 : 0),
    };
    const uint32_t kept = ds_K;
    auto vc = std::make_unique<tok_cursor>();
    tok_init(vc.get(), text.c_str());
    int32_t rc = syn_parse_as(vc.get(), &b, line_spec);
    if (rc == 0) rc = exec_foreach_store_vars(list_name.c_str(), &b);
    if (!existing && ds_K > kept) ds_trunc_vars(ds_current, kept, 0);
    return rc;
}

}  // namespace

// ---- Brace helpers --------------------------------------------------------------------

const char* exec_find_open_brace(const char* line, int report)
{
    int nest = 0;
    for (const char* p = line; *p; ++p) {
        if (p[0] == '`' && p[1] == '"') {
            int depth = 0;
            p = tok_compound_end(p, &depth) - 1;
            continue;
        }
        if (*p == '"') {
            const char* q = strchr(p + 1, '"');
            if (!q) break;
            p = q;
            continue;
        }
        if (*p == '(' || *p == '[') ++nest;
        else if ((*p == ')' || *p == ']') && nest > 0) --nest;
        else if (*p == '{' && nest == 0) return p;
    }
    if (report) err_required("{");
    return nullptr;
}

bool exec_ends_with_brace(const char* text)
{
    const char* end = text + strlen(text);
    while (end > text && end[-1] == ' ') --end;
    return end > text && end[-1] == '{';
}

int32_t exec_brace_error(const char* text)
{
    if (strchr(text, '{')) return err_brace_code('{');
    return err_required("{");
}

// ---- if, else, while ------------------------------------------------------------------

int32_t cmd_if(cmd_ctx& ctx, int while_flag)
{
    if (while_flag && ctx.executing && !cmd_in_program) return cmd_loop_program(ctx);
    if (!modern()) return if_old(ctx, while_flag);
    if (!ctx.executing) return skip_line_block(&ctx.cur);

    const int32_t line_index = prog_cur_line - 1;
    if (kept_condition(&ctx.cur, &ctx.syn)) {
        // However its condition was found, a loop's line runs kept from its
        // next pass on, so that its speed does not hang on what ran before.
        if (while_flag) exec_scalar_kept_learn(ctx.syn.ifpgm);
        return run_condition_block(ctx, condition_value(&ctx.syn), while_flag, line_index, block_body{});
    }
    if (int32_t rc = parse_condition(&ctx.cur, &ctx.syn)) return rc;
    const char* after = after_condition(&ctx.cur);
    if (*after == '{') {
        if (!blank(after + 1)) return err_brace_code('{');
        // A loop's line runs kept from its next pass on.
        if (while_flag) exec_scalar_kept_learn(ctx.syn.ifpgm);
        return run_condition_block(ctx, condition_value(&ctx.syn), while_flag, line_index, block_body{});
    }
    if (*after == 0 || while_flag) return exec_brace_error(after);

    // The one-line form: the rest of the line is a command run under the
    // condition.
    {
        auto probe = std::make_unique<tok_cursor>();
        tok_init(probe.get(), after);
        if (same(tok_next(probe.get(), tok_delims_std), "else")) {
            out_level_scope lv(OUT_ERROR);
            out_text("if may not be immediately followed by else\n");
            return 198;
        }
    }
    const int cond = condition_value(&ctx.syn);
    if (!cond && !exec_ends_with_brace(after)) {
        cmd_if_state = 0;
        return 0;
    }
    const condition_scope scope(cond, ctx.executing);
    // The command stands alone on the line, as if typed so.
    exec_line_from(&ctx.cur, after);
    cmd_line_expanded = 0;
    return cmd_dispatch_next(ctx, 0);
}

namespace {
constexpr syn_cmd_spec kept_cond_spec{
    .range = SYN_REFUSED,
    .cond = SYN_OPTIONAL,
    .varlist = SYN_REFUSED,
    .rest = 1,
};

// Whether a while line of a running program takes the path of cmd_if on
// which its condition may be kept.
bool while_keeps(const cmd_ctx& ctx) { return modern() && ctx.executing && cmd_in_program; }
}  // namespace

bool exec_while_kept_cond(cmd_ctx& ctx, const char* cond, const char* end, expr_kept_find* found)
{
    if (!while_keeps(ctx)) return false;
    syn_cmd_spec_apply(&ctx.syn, kept_cond_spec);
    static tok_cursor cur;
    tok_init(&cur, cond);
    return syn_parse_kept(&cur, &ctx.syn, true, end, found);
}

int32_t exec_while_kept_run(cmd_ctx& ctx, const char* line, bool* scalar_kept)
{
    *scalar_kept = exec_scalar_kept_learn(ctx.syn.ifpgm, line);
    const int32_t line_index = prog_cur_line - 1;
    return run_condition_block(ctx, condition_value(&ctx.syn), 1, line_index, block_body{});
}

bool exec_while_kept_allowed(cmd_ctx& ctx)
{
    if (!while_keeps(ctx)) return false;
    syn_cmd_spec_apply(&ctx.syn, kept_cond_spec);
    return syn_kept_allowed(&ctx.syn, true);
}

namespace {
[[gnu::always_inline]] inline bool while_kept_test(cmd_ctx& ctx, const expr_kept_find& found, const double* values,
                                                   expr_prog* prog, uint64_t* filled, expr_value_memo* memo, int* cond)
{
    if (!exec_while_kept_allowed(ctx) || found.type != EXPR_NUMERIC) return false;
    if (!expr_reuse_kept_owned(found, values, prog, filled)) return false;
    prog->zero_on_error = 1;
    // At the first observation, over the whole dataset, as the kept parse sets it.
    // A condition found to be no function of its numbers alone (or not worth
    // the memo) runs as it is.
    const bool plain = memo->prog == prog && memo->serial == *filled && !memo->numbers_only;
    *cond = (plain ? expr_eval_num(nullptr, prog, 1) : expr_eval_num_memo(prog, *filled, memo)) != 0 ? 1 : 0;
    return true;
}
}  // namespace

bool exec_while_kept_test(cmd_ctx& ctx, const expr_kept_find& found, const double* values, expr_prog* prog,
                          uint64_t* filled, expr_value_memo* memo, int* cond)
{
    return while_kept_test(ctx, found, values, prog, filled, memo, cond);
}

bool exec_while_kept_owned(cmd_ctx& ctx, const expr_kept_find& found, const double* values, expr_prog* prog,
                           uint64_t* filled, expr_value_memo* memo, int32_t* rc)
{
    int cond = 0;
    if (!while_kept_test(ctx, found, values, prog, filled, memo, &cond)) return false;
    *rc = run_condition_block(ctx, cond, 1, prog_cur_line - 1, block_body{});
    return true;
}

int32_t exec_while_kept_pass(cmd_ctx& ctx, int cond, int32_t line_index, int32_t failed_rc)
{
    if (!failed_rc) return run_condition_block(ctx, cond, 1, line_index, block_body{});
    // The block's line at prog_cur_line failed: the rest of the block is
    // read through as a block does after a failed line, and the loop ends.
    loop_saved saved(ctx.executing);
    cmd_in_loop = 1;
    cmd_loop_exit = LOOP_EXIT_NONE;
    cmd_executing = 0;
    cmd_if_state = 1;
    block_body{}.run(&ctx.cur);
    saved.restore();
    return failed_rc;
}

int32_t cmd_else(cmd_ctx& ctx)
{
    const else_scope scope(ctx.executing);
    cmd_line_expanded = 0;
    return cmd_dispatch_next(ctx, 0);
}

// ---- forvalues ---------------------------------------------------------------------------

int32_t exec_forvalues_range(tok_cursor* cur, exec_fv_range* range)
{
    if (int32_t rc = syn_check_local_name(range->name, tok_next(cur, tok_delims_std))) return rc;
    if (!same(tok_next(cur, tok_delims_std), "=")) return err_rc(198);
    if (!range_number(cur, &range->start)) return err_rc(198);
    const std::string sep = tok_next(cur, tok_delims_value);
    if (sep == "/") {
        range->step = 1;
        if (!range_number(cur, &range->end)) return err_rc(198);
    } else if (sep == "(") {
        if (!range_number(cur, &range->step)) return err_rc(198);
        if (!same(tok_next(cur, tok_delims_value), ")")) return err_rc(198);
        if (!range_number(cur, &range->end)) return err_rc(198);
    } else {
        // #1 #t to #2 and #1 #t : #2: the step is what #t adds to #1.
        double second;
        if (sep.empty() || syn_str_to_num(sep.c_str(), &second, 0) != 0) return err_rc(198);
        const std::string to = tok_next(cur, tok_delims_value);
        if (to != "to" && to != ":") return err_rc(198);
        if (!range_number(cur, &range->end)) return err_rc(198);
        range->step = second - range->start;
    }
    if (!same(tok_next(cur, tok_delims_value), "{")) return err_rc(198);
    if (range->step == 0) {
        out_level_scope lv(OUT_ERROR);
        out_text("forvalues:  increment may not be zero\n");
        return 198;
    }
    return 0;
}

int32_t cmd_forvalues(cmd_ctx& ctx)
{
    block_body body;
    if (int32_t rc; loop_start(ctx, &body, &rc)) return rc;

    exec_fv_range range;
    if (int32_t rc = exec_forvalues_range(&ctx.cur, &range)) return rc;
    loop_passes passes(body, &ctx.cur, ctx.executing);
    int32_t rc = 0;
    // Each value is start + k*step, never a running sum, and the count of steps allows for
    // the representation error of a fractional step, so 0(0.1)0.3 still ends at .3. The
    // ends carry an error of their own, relative to their magnitude, which a step small
    // beside them magnifies: 1(.0000001)1.0000003 still ends at 1.0000003. That part of
    // the allowance stays below half a step, so it never adds a value past the end.
    const double span = (range.end - range.start) / range.step;
    const double magnitude = std::max(std::fabs(range.start), std::fabs(range.end));
    const double ends_error = std::min(0.5, 1e-13 * magnitude / std::fabs(range.step));
    const double last_k = span < 0 ? -1 : std::floor(span + 1e-10 * std::max(1.0, span) + ends_error);
    exec_fv_turns turns{range.name, range.start, range.step, last_k, 0, prog_cur_line};
    mac_kept stored;
    for (double k = 0;; k += 1) {
        const double v = range.start + k * range.step;
        util_pump_events();
        if (!(k <= last_k) || !loop_passes::go_on(rc)) {
            mac_drop(range.name);
            break;
        }
        // The value's text, stored through the loop's memo of its local.
        char text[64];
        const size_t n = mac_number_text_len(text, v);
        if ((rc = mac_redefine_kept(&stored, range.name, text, static_cast<int64_t>(n)))) break;
        // Passes whose body is kept lines run in one piece, each as below.
        turns.k = k;
        const int whole = exec_forvalues_turns(&turns, &rc);
        if (whole != EXEC_FV_BODY || turns.k != k) passes.ran_whole();
        k = turns.k;
        if (whole == EXEC_FV_PASSED) continue;
        if (whole == EXEC_FV_ENDED) {
            mac_drop(range.name);
            break;
        }
        if (whole == EXEC_FV_STOPPED) break;
        rc = passes.run();
    }
    return passes.finish(rc);
}

// ---- foreach -------------------------------------------------------------------------------

bool exec_foreach_next(const char* text, size_t* pos, std::string* element)
{
    const char* p = str_skip_blanks(text + *pos);
    if (!*p) {
        *pos = static_cast<size_t>(p - text);
        return false;
    }
    if (p[0] == '`' && p[1] == '"') {
        int depth = 0;
        const char* end = tok_compound_end(p, &depth);
        const char* inner_end = depth == 0 ? end - 2 : end;
        element->assign(p + 2, inner_end);
        p = end;
    } else if (*p == '"') {
        const char* q = strchr(p + 1, '"');
        const char* end = q ? q : p + strlen(p);
        element->assign(p + 1, end);
        p = q ? q + 1 : end;
    } else {
        const char* q = p;
        while (*q && *q != ' ') ++q;
        element->assign(p, q);
        p = q;
    }
    *pos = static_cast<size_t>(p - text);
    return true;
}

int32_t exec_foreach_store_vars(const char* macro, const syn_block* b)
{
    std::string text;
    const size_t limit = macrolen > 5 ? static_cast<size_t>(macrolen - 5) : 0;
    for (int32_t i = 0; i < b->vl_n; ++i) {
        const int32_t v = b->vl_vr[i];
        if (v < 1 || static_cast<uint32_t>(v) > ds_K) continue;
        if (!text.empty()) text += ' ';
        if (b->vl_rcp) text += syn_tsop_text(b->vl_rcp[i].op, 1);
        text += ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        if (text.size() > limit) return err_rc(103);
    }
    return mac_set(macro, text.c_str());
}

int32_t exec_foreach_list(tok_cursor* cur, syn_block* b, std::string* list_name, char* loop_name, int* created)
{
    *created = 0;
    if (int32_t rc = syn_check_local_name(loop_name, tok_next(cur, tok_delims_std))) return rc;
    const std::string form = tok_next(cur, tok_delims_std);
    if (form == "in") {
        std::string text;
        if (int32_t rc = text_to_brace(cur, &text)) return rc;
        *created = 1;
        return mac_set(list_name->c_str(), text.c_str());
    }
    if (form != "of") return err_rc(198);

    const std::string kind = tok_next(cur, tok_delims_std);
    const char* k = kind.c_str();
    if (tok_abbrev_match(k, "local", 3)) {
        char stored[129];
        if (int32_t rc = syn_check_local_name(stored, tok_next(cur, tok_delims_std))) return rc;
        *list_name = stored;
        return expect_final_brace(cur);
    }
    if (tok_abbrev_match(k, "global", 3)) {
        const std::string name = tok_next(cur, tok_delims_std);
        if (int32_t rc = syn_check_name(name.c_str(), 1)) return rc;
        *list_name = name;
        return expect_final_brace(cur);
    }
    if (tok_abbrev_match(k, "numlist", 3)) {
        std::string text;
        if (int32_t rc = text_to_brace(cur, &text)) return rc;
        *created = 1;
        int32_t rc = syn_numlist_to_macro(nullptr, text.c_str(), list_name->c_str(), 1, FOREACH_NUMLIST_MAX, 0, 0, 0);
        if (rc >= 121 && rc <= 127) return err_numlist(rc, 0);
        return rc;
    }
    if (tok_abbrev_match(k, "varlist", 3) || tok_abbrev_match(k, "newlist", 3)) {
        *created = 1;
        return foreach_varlist(cur, b, *list_name, k[0] == 'v');
    }
    if (kind == "any") {
        const char* start = tok_rest(cur);
        const char* brace = exec_find_open_brace(start, 1);
        if (!brace) return 100;
        *created = 1;
        return mac_set(list_name->c_str(), std::string(start, brace).c_str());
    }
    return err_rc(198);
}

void exec_foreach_rest(char* dst)
{
    dst[0] = 0;
    if (!list_running) return;
    const char* value = mac_find(current_list.macro.c_str());
    if (!value || current_list.offset > strlen(value)) return;
    const char* rest = str_skip_blanks(value + current_list.offset);
    snprintf(dst, static_cast<size_t>(macrolen), "%s", rest);
}

int32_t cmd_foreach(cmd_ctx& ctx)
{
    block_body body;
    if (int32_t rc; loop_start(ctx, &body, &rc)) return rc;

    if (cmd_foreach_depth >= FOREACH_DEPTH_MAX) return err_rc(198);
    ++cmd_foreach_depth;
    std::string list = "!" + std::to_string(cmd_foreach_depth) + "fe";
    char loop_name[129];
    int created = 0;
    int32_t rc = exec_foreach_list(&ctx.cur, &ctx.syn, &list, loop_name, &created);
    if (rc) {
        if (created) mac_drop(list.c_str());
        --cmd_foreach_depth;
        return rc;
    }

    const foreach_list outer = current_list;
    const bool outer_running = list_running;
    current_list = {list, 0};
    list_running = true;
    loop_passes passes(body, &ctx.cur, ctx.executing);
    for (;;) {
        util_pump_events();
        // The loop's macro goes before the list is read (when the loop
        // walks its own macro, the list is gone).
        if (list == loop_name) mac_drop(loop_name);
        if (!loop_passes::go_on(rc)) {
            mac_drop(loop_name);
            break;
        }
        // The list is read afresh each time: the body may change a macro
        // that the loop walks.
        const char* value = mac_find(list.c_str());
        if (!value || current_list.offset > strlen(value)) {
            mac_drop(loop_name);
            break;
        }
        std::string element;
        size_t pos = current_list.offset;
        if (!exec_foreach_next(value, &pos, &element)) {
            mac_drop(loop_name);
            break;
        }
        current_list.offset = pos;
        if ((rc = mac_redefine(loop_name, element.c_str()))) break;
        rc = passes.run();
    }
    current_list = outer;
    list_running = outer_running;
    if (created) mac_drop(list.c_str());
    --cmd_foreach_depth;
    return passes.finish(rc);
}

// ---- continue ------------------------------------------------------------------------------

int32_t cmd_continue(cmd_ctx& ctx)
{
    if (!cmd_in_loop) return err_rc(119);
    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, line_spec)) return rc;
    const int stop = syn_opt_onoff(&b, "break", 2, 0);
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    loop_stop(stop ? LOOP_EXIT_BREAK : LOOP_EXIT_CONTINUE);
    return 0;
}

// ---- loops typed at the console or read from a do-file -------------------------------------

int32_t cmd_loop_program(cmd_ctx& ctx)
{
    // The loop word, where the dispatcher took it from the line.
    const char* word = tok_last_start(&ctx.cur);
    if (!word) word = cmd_line;
    if (cmd_line_expanded) {
        out_level_scope lv(OUT_ERROR);
        out_text((std::string(ctx.word) + " command may not result from a macro expansion interactively or in do files\n").c_str());
        return 198;
    }
    if (cmd_while_depth >= WHILE_DEPTH_MAX) return err_rc(198);
    const char* brace = exec_find_open_brace(word, 1);
    if (!brace) return 100;
    if (modern() && !blank(brace + 1)) return err_brace_code('{');

    // The loop's line and body become a program; a name that starts with a
    // digit is one no user can define.
    const std::string name = std::to_string(cmd_while_depth) + "while";
    const std::string first(word);
    if (void* left = obj_find_plain(name.c_str(), OBJ_PROGRAM)) obj_free(left);
    if (int32_t rc = prog_store(name.c_str(), 0, 0, 0, nullptr, first.c_str())) return rc;
    void* prog = prog_find(name.c_str(), prog_scope_name, 1);
    if (!prog) return err_rc(9611);
    static_cast<prog_rec*>(prog)->running = 1;

    const program_context context;
    cmd_in_program = 1;
    cmd_in_loop_program = 1;
    snprintf(prog_cur_name, sizeof prog_cur_name, "%s", name.c_str());
    prog_cur = prog;
    prog_cur_count = obj_user_length(prog);
    prog_cur_line = 0;
    ++cmd_while_depth;
    int32_t rc = 0;
    for (;;) {
        break_flag = 0;
        // The loop's line runs again from what it was the last pass.
        int go_on = exec_kept_line(false);
        if (go_on < 0) {
            const void* read_from = prog_cur;
            const int32_t from = prog_cur_line;
            const uint64_t epoch = obj_store_epoch();
            if (exec_next_line(1, 0)) {
                rc = break_flag ? 1 : 0;
                break;
            }
            const int32_t after = prog_cur_line;
            go_on = exec_command();
            if (go_on) exec_kept_note(read_from, from, after, epoch, false);
        }
        if (!go_on) break;
        if ((rc = cmd_rc) != 0) break;
    }
    --cmd_while_depth;
    context.restore();
    if (void* p = obj_find_plain(name.c_str(), OBJ_PROGRAM)) obj_free(p);
    return rc;
}
