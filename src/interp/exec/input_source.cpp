/*
 * Feeds a command that needs more text than its own line, drawing on whichever source is active.
 * util_read_block_line has util_next_input_line put one line into the shared cmd_line, expands
 * macros there if asked, then copies it out. A line taken from a stored program also advances
 * prog_cur_line, so the next call gets the following one.
 */
#include "interp/exec/input_source.h"

#include <cstring>
#include <string>

#include "core/events.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/exec/blocks.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/exec/exec_ctx.h"
#include "interp/exec/input.h"
#include "interp/macro/macro.h"
#include "interp/exec/prefix.h"
#include "interp/exec/program.h"

// Tests the sources in the same order as util_next_input_line, so 4 means the next line comes from
// the stored program.
int util_input_source_level()
{
    if (cmd_in_program) return 4;
    if (exec_current_reader()) return 3;
    if (batch_mode) return 2;
    return 1;
}

int util_next_input_line(int /*kind*/, int size, int pass)
{
    cmd_line[0] = 0;
    if (cmd_in_program) {
        if (!prog_cur) {
            if (prog_in_class) {
                int found = 0;
                prog_cur = prog_find_scoped(prog_cur_name, prog_scope_name, &found);
            } else {
                prog_cur = prog_find(prog_cur_name, prog_scope_name, 1);
            }
            if (!prog_cur) return 1;
            prog_cur_count = obj_user_length(prog_cur);
        }
        if (prog_cur_line >= prog_cur_count) return 1;
        const int32_t* offsets = prog_line_offsets(prog_cur);
        const char* base = static_cast<const char*>(prog_cur);
        const int32_t k = prog_cur_line;
        int64_t n = offsets[k + 1] - offsets[k];  // indentation byte, text, NUL
        // With one byte, the blank written at 0 would overwrite the terminating NUL.
        if (size < 2) size = 2;
        // Offsets 10 and 18 give n = 8; a size of 5 keeps the blank, three characters and the NUL.
        if (n > size) n = size;
        if (n > cmd_line_max) n = cmd_line_max;
        memcpy(cmd_line, base + offsets[k], static_cast<size_t>(n));
        cmd_line[n - 1] = 0;
        cmd_line[0] = ' ';
        if (set_trace) exec_trace_line(0);
        ++prog_cur_line;
        return 0;
    }
    if (exec_current_reader()) {
        if (break_flag) return 1;
        input_read_command(cmd_line_max, 1, pass, 0);
        return cmd_input_ended ? 1 : 0;
    }
    input_read_command(cmd_line_max, 0, pass, 0);
    return 0;
}

int util_read_block_line(std::string* line, bool expand)
{
    const exec_nest_guard keep;
    const int level = util_input_source_level();
    if (util_next_input_line(4, cmd_line_max, 0) != 0) return 1;
    // Keyboard reads return 0 even at the end of input, hence this test; program lines leave the
    // flag untouched, so it may be stale at level 4.
    if (level < 4 && cmd_input_ended) return 1;
    if (expand) mac_expand_line();
    line->assign(cmd_line);
    return 0;
}

// Arguments given are stored under name; with none, the stored ones are recalled: "abc" with "x y"
// rebuilds "abc x y" and sets the cursor at offset 4.
void util_cmd_args_memo(tok_cursor* cur, const char* name)
{
    const char* rest = tok_skip_blanks(cur);
    if (*rest) {
        const size_t n = strlen(rest) + 1;
        if (void* p = obj_replace(name, OBJ_LAST_COMMAND, 0, 0, 0, static_cast<int64_t>(n))) memcpy(p, rest, n);
        return;
    }
    const char* stored = static_cast<const char*>(obj_find_plain(name, OBJ_LAST_COMMAND));
    if (!stored) return;
    const std::string line = std::string(name) + " " + stored;
    str_lcopy(cmd_line, line.c_str(), static_cast<size_t>(cmd_line_max));
    if (!cmd_in_program) input_review_add(cmd_line, 1);
    const size_t at = strlen(name) + 1;
    tok_init(cur, at < strlen(cmd_line) ? cmd_line + at : cmd_line + strlen(cmd_line));
}
