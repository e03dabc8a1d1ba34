#include "interp/exec/blocks.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/exec/exec_ctx.h"
#include "interp/exec/input.h"
#include "interp/exec/stack_room.h"

uint8_t cmd_if_state = 0;
uint8_t cmd_loop_exit = 0;

namespace {

bool blank_rest(const char* p)
{
    while (*p == ' ') ++p;
    return *p == 0;
}

int32_t brace_error(const char* what)
{
    out_level_scope lv(OUT_ERROR);
    out_text((std::string("program error:  ") + what + "\n").c_str());
    return 198;
}

// The interpreter state a block restores when it ends.
struct block_state {
    uint8_t executing = cmd_executing;
    uint8_t if_state = cmd_if_state;
    uint8_t loop_exit = cmd_loop_exit;

    void restore() const
    {
        // A continue raised inside the block keeps the enclosing loop's
        // remaining lines skipped.
        if (!(cmd_loop_exit && !loop_exit)) cmd_executing = executing;
        cmd_if_state = if_state;
    }
};

// Runs cmd_line as one line of a block. False when the line ended the
// do-file or program (the request is passed on to the enclosing level).
// What a block does with a line exec_command ran (go_on its value).
bool block_line_done(int go_on, int32_t* rc)
{
    if (!go_on) {
        cmd_exit_pending = 1;
        return false;
    }
    if (cmd_rc != 0) {
        cmd_executing = 0;
        if (*rc == 0) *rc = cmd_rc;
    }
    return true;
}

bool run_block_line(int32_t* rc) { return block_line_done(exec_command(), rc); }

void note_break(int32_t* rc)
{
    if (!break_flag) return;
    cmd_executing = 0;
    if (*rc == 0) *rc = 1;
}

// Blocks nested in one another. Each level runs its lines through the
// executor, which recurses into the next block, so the depth is bounded
// well inside the stack.
int block_nest = 0;

bool too_deep() { return block_nest >= BLOCK_MAX_NEST || stack_nearly_full(); }

class block_nest_scope {
public:
    block_nest_scope() { ++block_nest; }
    ~block_nest_scope() { --block_nest; }
    block_nest_scope(const block_nest_scope&) = delete;
    block_nest_scope& operator=(const block_nest_scope&) = delete;
};

// Whether the line (the current form) opens a block: its last character
// outside quotes is "{".
bool opens_block(const char* line)
{
    const char* last = nullptr;
    bool quoted = false;
    for (const char* p = line; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        else if (!quoted && *p != ' ' && *p != '\t') last = p;
    }
    return last && *last == '{';
}

// A block nested past the limit: its lines, and those of the blocks inside
// it, are read through the matching "}" without running any of them and
// without recursing. Running, that is the error; skipped, nothing happens.
// balance is the count of braces the block has opened so far.
int32_t pass_too_deep_block(int balance, bool old_form)
{
    const int32_t rc = cmd_executing ? err_rc(1000) : 0;
    while (balance > 0) {
        util_poll_tick();
        if (break_flag) return rc ? rc : 1;
        if (exec_next_line(1, 0)) break;
        if (old_form) {
            balance += prog_brace_balance(cmd_line);
            continue;
        }
        const char* p = cmd_line;
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == '}') --balance;
        else if (opens_block(p)) ++balance;
    }
    return rc;
}

}  // namespace

int32_t exec_brace_block() { return set_version >= 800 ? exec_block_run(&cmd_cursor) : exec_block_run_old(); }

namespace {
// The lines of a block from prog_cur_line up to its closing brace, saved
// the state its start saved and rc its code so far.
[[gnu::always_inline]] inline int32_t run_block_lines(const block_state& saved, int32_t rc)
{
    block_nest_scope nest;
    for (;;) {
        note_break(&rc);
        // A loop's lines run again from what they were the last pass.
        const int kept = exec_kept_line(true);
        if (kept == 2) break;
        if (kept >= 0) {
            if (!block_line_done(kept, &rc)) {
                saved.restore();
                return 0;
            }
            continue;
        }
        const void* prog = cmd_in_program ? prog_cur : nullptr;
        const int32_t from = prog_cur_line;
        const uint64_t epoch = obj_store_epoch();
        if (exec_next_line(1, 0)) {
            if (rc == 0) rc = brace_error("matching close brace not found");
            break;
        }
        const int32_t after = prog_cur_line;
        const char* p = cmd_line;
        while (*p == ' ') ++p;
        if (*p == 0) continue;
        if (*p == '}') {
            if (!blank_rest(p + 1)) rc = brace_error("code follows on the same line as close brace");
            else exec_kept_note(prog, from, after, epoch, true);
            break;
        }
        if (!run_block_line(&rc)) {
            saved.restore();
            return 0;
        }
        exec_kept_note(prog, from, after, epoch, false);
    }
    saved.restore();
    return rc;
}
}  // namespace

int32_t exec_block_run(const tok_cursor* cur)
{
    if (!blank_rest(tok_rest(cur))) return brace_error("code follows on the same line as open brace");
    if (too_deep()) return pass_too_deep_block(1, false);
    return run_block_lines(block_state{}, 0);
}

bool exec_block_too_deep() { return too_deep(); }

int32_t exec_block_resume(int32_t rc, uint8_t executing, uint8_t if_state, uint8_t loop_exit)
{
    block_state saved;
    saved.executing = executing;
    saved.if_state = if_state;
    saved.loop_exit = loop_exit;
    return run_block_lines(saved, rc);
}

int32_t exec_block_run_old()
{
    if (too_deep()) {
        // The line holds the block's "{" and perhaps its "}" and more.
        const int balance = prog_brace_balance(cmd_line);
        return pass_too_deep_block(balance > 0 ? balance : 0, true);
    }
    block_nest_scope nest;
    if (char* open = strchr(cmd_line, '{')) *open = ' ';
    block_state saved;
    int32_t rc = 0;
    for (bool current = true;; current = false) {
        note_break(&rc);
        if (!current && exec_next_line(1, 0)) break;
        // Outside double quotes a "}" cuts the line and ends the block; a
        // "{" first belongs to a nested block that its command runs.
        bool ends = false;
        bool quoted = false;
        for (char* p = cmd_line; *p; ++p) {
            if (*p == '"') quoted = !quoted;
            if (quoted) continue;
            if (*p == '{') break;
            if (*p == '}') {
                *p = 0;
                ends = true;
                break;
            }
        }
        if (!blank_rest(cmd_line)) {
            if (!run_block_line(&rc)) {
                saved.restore();
                return 0;
            }
        }
        if (ends) break;
    }
    saved.restore();
    return rc;
}

int prog_brace_balance(const char* text)
{
    int balance = 0;
    int compound = 0;
    bool quoted = false;
    for (const char* p = text; *p; ++p) {
        if (compound > 0) {
            if (p[0] == '`' && p[1] == '"') {
                ++compound;
                ++p;
            } else if (p[0] == '"' && p[1] == '\'') {
                --compound;
                ++p;
            }
            continue;
        }
        if (quoted) {
            if (*p == '"') quoted = false;
            continue;
        }
        if (p[0] == '`' && p[1] == '"') {
            compound = 1;
            ++p;
        } else if (*p == '"') {
            quoted = true;
        } else if (*p == '{') {
            ++balance;
        } else if (*p == '}') {
            --balance;
        }
    }
    return balance;
}

// ---------------------------------------------------------------------------
// Trace echo.

namespace {

bool depth_traced(int depth) { return depth >= set_trace_base && depth <= set_trace_limit; }

bool is_alnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The line with every occurrence of the highlight text marked; in whole-word
// mode an occurrence touching a letter or digit stays plain.
void put_traced_text(const char* line)
{
    const char* pat = set_tracehilite;
    size_t n = strlen(pat);
    if (n == 0) {
        out_text(line);
        return;
    }
    std::string plain;
    const std::string marked = std::string("{cmd:") + pat + "}";
    for (const char* p = line; *p;) {
        bool hit = strncmp(p, pat, n) == 0;
        if (hit && set_tracehilite_word) hit = !(p > line && is_alnum(p[-1])) && !is_alnum(p[n]);
        if (!hit) {
            plain += *p++;
            continue;
        }
        if (!plain.empty()) out_text(plain.c_str());
        plain.clear();
        out_ovtx(marked.c_str());
        p += n;
    }
    if (!plain.empty()) out_text(plain.c_str());
}

// Makes output visible at text level for the life of the scope.
struct visible_text_scope {
    uint8_t threshold = out_threshold;
    uint8_t level = out_set_level(OUT_TEXT);
    visible_text_scope() { out_threshold = 0; }
    ~visible_text_scope()
    {
        out_threshold = threshold;
        out_level = level;
    }
};

// Run times for tracetime: per level 1 to 65 the run's own time and the
// total of the runs nested in it.
struct trace_time {
    int64_t sec = 0;
    int64_t usec = 0;
};
constexpr int TRACE_TIME_LEVELS = 66;
trace_time run_time[TRACE_TIME_LEVELS];
trace_time nested_time[TRACE_TIME_LEVELS];
timespec run_start[TRACE_TIME_LEVELS];

std::string time_text(const trace_time& t)
{
    char buf[48];
    snprintf(buf, sizeof buf, "%lld.%06lld", static_cast<long long>(t.sec), static_cast<long long>(t.usec));
    return buf;
}

void trace_timing(int end, int depth, const std::string& label)
{
    int level = depth + 1;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (!end) {
        run_time[level] = {};
        nested_time[level] = {};
        run_start[level] = now;
        return;
    }
    int64_t us = (static_cast<int64_t>(now.tv_sec) - run_start[level].tv_sec) * 1000000 +
                 (now.tv_nsec - run_start[level].tv_nsec) / 1000;
    if (us < 0) us = 0;
    run_time[level] = {us / 1000000, us % 1000000};
    trace_time& outer = nested_time[depth];
    outer.sec += run_time[level].sec;
    outer.usec += run_time[level].usec;
    if (outer.usec >= 1000000) {
        outer.sec += outer.usec / 1000000;
        outer.usec %= 1000000;
    }
    visible_text_scope vis;
    std::string line =
        "+++TIME " + time_text(run_time[level]) + " " + time_text(nested_time[level]) + " " + label + "\n";
    out_text(line.c_str());
}

}  // namespace

void exec_trace_line(int reecho)
{
    if (!set_trace || !set_tracecode) return;
    int depth = exec_depth;
    if (!depth_traced(depth)) return;
    visible_text_scope vis;
    std::string head;
    if (set_tracenumber) {
        char num[16];
        snprintf(num, sizeof num, "%02d ", depth);
        head += reecho ? "   " : num;
    }
    if (set_traceindent && depth > 1) head.append(static_cast<size_t>(2 * depth - 2), ' ');
    head += reecho ? '=' : (cmd_executing ? '-' : ' ');
    out_text(head.c_str());
    put_traced_text(input_mask_secrets(cmd_line).c_str());
    out_text("\n");
    out_flush();
}

void exec_trace_sep(int end, const char* prefix, const char* name)
{
    if (!set_trace) return;
    int depth = exec_depth;
    bool named = name && *name;
    std::string label = !named ? "READING" : (prefix && *prefix) ? std::string(prefix) + "." + name : name;
    if (set_tracetime && depth >= 0 && depth <= 64) trace_timing(end, depth, label);

    if (!named || !set_tracecode || !set_tracesep || !depth_traced(depth + 1)) return;
    const std::string lead = end ? " end " : " begin ";
    constexpr size_t TEXT_MAX = 275;
    if (lead.size() + label.size() + 1 > TEXT_MAX) label.resize(TEXT_MAX - lead.size() - 1);
    std::string text = lead + label + " ";
    int indent = (set_traceindent ? 2 * depth : 0) + (set_tracenumber ? 3 : 0);
    int width = set_linesize - indent - static_cast<int>(text.size()) - 3;
    if (width <= 0) width = 3;
    out_level_scope lv(OUT_TEXT);
    out_spaces(indent);
    out_ovtxf("{hline %d}", width);
    out_text(text.c_str());
    out_ovtx("{hline}\n");
    out_flush();
}
