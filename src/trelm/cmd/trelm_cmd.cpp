// The trelm command: picks the form from the rest of the line and runs it.
#include "trelm/cmd/trelm_cmd.h"

#include <string>

#include "core/events.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "trelm/front/tlf_front.h"
#include "trelm/vm/tlv_library.h"
#include "trelm/vm/tlv_vmstate.h"

int32_t cmd_trelm(cmd_ctx& ctx)
{
    util_pump_events();
    tl_mlib_index_refresh();
    // Both values are put back once the form has run, so a nested trelm line leaves the outer
    // one's state as it was. An early return between here and the restore would also leave
    // tl_stmt_level one too high.
    const int32_t saved_activity = tl_activity, saved_form = tl_form;
    ++tl_stmt_level;
    tl_activity = 1;

    const std::string rest = tok_skip_blanks(&ctx.cur);
    int32_t rc;
    if (rest.empty()) {
        rc = tl_front_block(ctx, false);
    } else if (rest[0] == ':') {
        // A bare ":" opens a block and ": x = 1" runs "x = 1" as one line, both with the flag
        // true; without the colon the flag is false.
        size_t at = 1;
        while (at < rest.size() && (rest[at] == ' ' || rest[at] == '\t')) ++at;
        rc = at < rest.size() ? tl_front_oneline(ctx, rest.c_str() + at, true) : tl_front_block(ctx, true);
    } else {
        rc = tl_front_oneline(ctx, rest.c_str(), false);
    }

    --tl_stmt_level;
    tl_activity = saved_activity;
    tl_form = saved_form;
    ctx.var_mark = static_cast<int32_t>(ds_K);
    return rc;
}

// The number in each row is the length of its name, so a renamed command needs a new number as
// well.
const cmd_row trelm_cmd_row_table[] = {
    {"m", 1, CMD_SKIP, cmd_trelm},
    {"t", 1, CMD_SKIP, cmd_trelm},
    {"trelm", 5, CMD_SKIP, cmd_trelm},
    // the library and housekeeping commands
    {"trelm_clear", 11, 0, cmd_trelm_clear},
    {"trelm_describe", 14, 0, cmd_trelm_describe, CMD_READS},
    {"trelm_drop", 10, 0, cmd_trelm_drop},
    {"trelm_mlib", 10, 0, cmd_trelm_mlib, CMD_READS | CMD_WRITES},
    {"trelm_memory", 12, 0, cmd_trelm_memory},
    {"trelm_mosave", 12, 0, cmd_trelm_mosave, CMD_WRITES},
    {"trelm_rename", 12, 0, cmd_trelm_rename},
    {"trelm_which", 11, 0, cmd_trelm_which},
};

std::span<const cmd_row> trelm_cmd_rows() { return trelm_cmd_row_table; }
