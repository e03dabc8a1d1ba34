#include "interp/exec/prefix.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/key_ring.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/input.h"
#include "interp/exec/input_source.h"
#include "interp/macro/macro.h"

uint8_t cmd_gui_active = 0;

namespace {

// Nothing is shown at or above this threshold: every level, errors included.
constexpr uint8_t THRESHOLD_SILENT = 5;
// Only errors and the command echo are shown.
constexpr uint8_t THRESHOLD_ERRORS = 3;

void set_prefix_word(const char* tok)
{
    size_t n = strnlen(tok, 128);
    memcpy(cmd_word, tok, n);
    cmd_word[n] = 0;
}

}  // namespace

void exec_drop_temp_vars()
{
    if (cmd_var_mark >= 0 && ds_K > static_cast<uint32_t>(cmd_var_mark))
        ds_trunc_vars(ds_current, static_cast<uint32_t>(cmd_var_mark), 0);
}

int32_t cmd_dispatch_next(cmd_ctx& ctx, int colon_ok)
{
    const char* tok = tok_next(&ctx.cur, tok_delims_std);
    if (colon_ok && strcmp(tok, ":") == 0) tok = tok_next(&ctx.cur, tok_delims_std);
    set_prefix_word(tok);
    int32_t rc = exec_dispatch();
    exec_drop_temp_vars();
    return rc;
}

int32_t cmd_capture(cmd_ctx& ctx)
{
    const bool executing = ctx.executing;
    const uint8_t saved = out_threshold;
    out_threshold = THRESHOLD_SILENT;
    int32_t rc = cmd_dispatch_next(ctx, 1);
    out_threshold = saved;
    if (executing) {
        cmd_capture_rc = rc;
        // A Break inside the captured command ends only that command.
        break_flag = 0;
        break_parked = 0;
    }
    return rc;
}

int32_t cmd_quietly(cmd_ctx& ctx, int mode)
{
    const uint8_t saved = out_threshold;
    uint8_t mine = saved;
    if (ctx.executing) {
        if (mode == 1) {
            // Inside capture everything stays hidden.
            if (saved != THRESHOLD_SILENT) mine = THRESHOLD_ERRORS;
        } else {
            mine = set_version >= 220 ? out_entry_threshold : 0;
        }
        out_threshold = mine;
    }
    const uint32_t sets = out_threshold_sets;
    int32_t rc = cmd_dispatch_next(ctx, 1);
    // A command that set the threshold itself (set output) keeps its value,
    // even the very value the prefix had set.
    if (out_threshold == mine && out_threshold_sets == sets) out_threshold = saved;
    return rc;
}

int32_t cmd_break(cmd_ctx& ctx, int mode)
{
    const int was_on = break_value != 0;
    util_break_interrupt_switch(mode);
    int32_t rc = cmd_dispatch_next(ctx, 0);
    // Switching back on releases a Break parked meanwhile.
    util_break_interrupt_switch(was_on);
    return rc;
}

int32_t cmd_varabbrev(cmd_ctx& ctx, int mode)
{
    const uint8_t saved = set_varabbrev;
    set_varabbrev = mode == 0 ? 1 : 0;
    int32_t rc = cmd_dispatch_next(ctx, 0);
    set_varabbrev = saved;
    return rc;
}

int32_t exec_text(const char* text)
{
    // The cursor with its token buffer is larger than a handler's usual frame.
    auto saved = std::make_unique<tok_cursor>();
    tok_save_full(&cmd_cursor, saved.get());
    exec_line_set(text);
    set_prefix_word(tok_next(&cmd_cursor, tok_delims_std));
    if (out_current) out_stream_reset_lines_shown(out_current);
    int32_t rc = exec_dispatch();
    exec_drop_temp_vars();
    out_flush();
    tok_restore_full(saved.get(), &cmd_cursor);
    return rc;
}

exec_nest_guard::exec_nest_guard()
    : line_(cmd_line ? cmd_line : ""), executing_(cmd_executing), cursor_(std::make_unique<tok_cursor>())
{
    memcpy(word_, cmd_word, sizeof word_);
    tok_save_full(&cmd_cursor, cursor_.get());
}

exec_nest_guard::~exec_nest_guard()
{
    if (cmd_line) str_lcopy(cmd_line, line_.c_str(), static_cast<size_t>(cmd_line_max));
    memcpy(cmd_word, word_, sizeof word_);
    cmd_executing = executing_;
    tok_restore_full(cursor_.get(), &cmd_cursor);
}

int32_t exec_nest_guard::run(const char* word, const char* args)
{
    exec_line_set(args);
    set_prefix_word(word);
    return exec_dispatch();
}

int32_t exec_nest_guard::run_line(const char* text)
{
    exec_line_set(text);
    set_prefix_word(tok_next(&cmd_cursor, tok_delims_std));
    return exec_dispatch();
}

int32_t exec_run_nested(const char* word, const char* args) { return exec_nest_guard().run(word, args); }

int32_t exec_run_nested_line(const char* text) { return exec_nest_guard().run_line(text); }

int32_t exec_expand_text(const char* text, std::string* out)
{
    const exec_nest_guard keep;
    exec_line_set(text);
    const int32_t rc = mac_expand_line();
    out->assign(cmd_line);
    return rc;
}

int cmd_ctx::next_line(std::string& line, bool expand) const { return util_read_block_line(&line, expand); }

int32_t cmd_ctx::run(const char* word, const char* args) const { return exec_run_nested(word, args); }

bool exec_from_gui(const char* text, int32_t* rc, int echo)
{
    if (engine_busy || cmd_in_execute || cmd_gui_active || out_stream_writing()) return false;
    // The command must not re-enter the event loop that called it, nor may
    // its echo or its prompt after it: another request let in there would
    // run inside this one, its echo cutting into this one's.
    util_poll_suspend(1);
    cmd_gui_active = 1;
    if (echo) {
        input_prompt_before_echo();
        out_level_scope lv(OUT_COMMAND);
        out_text((input_mask_secrets(text) + "\n").c_str());
        out_flush();
    }
    // A Break that ended the previous command is not this one's, as at the prompt.
    break_parked = 0;
    break_flag = 0;
    int32_t code = exec_text(text);
    if (rc) *rc = code;
    // The prompt shown before this command belonged to the line the user
    // types next: show it again, so that line is echoed after one.
    if (echo && input_at_prompt()) input_prompt(0);
    cmd_gui_active = 0;
    util_poll_suspend(0);
    return true;
}

bool exec_typed_line_pending()
{
    if (engine_busy || cmd_in_execute || cmd_gui_active) return false;
    return key_ring_nonempty() || input_line_begun() || input_between_lines() || out_stream_writing();
}

bool exec_gui_free()
{
    return !key_ring_nonempty() && !input_line_begun() && !input_between_lines() && !engine_busy && !cmd_in_execute &&
           !cmd_gui_active && !out_stream_writing() && !input_noting();
}

void exec_type_in(const char* text, int keep_line)
{
    if (key_push_command(text, keep_line ? 0 : 1)) err_rc(1004);
}
