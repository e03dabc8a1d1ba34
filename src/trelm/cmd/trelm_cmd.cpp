// The trelm command: picks the form from the rest of the line and runs it.
#include "trelm/cmd/trelm_cmd.h"

#include <string>

#include "core/events.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/cmd_ctx.h"
#include "interp/dispatch.h"
#include "trelm/front/tlf_front.h"
#include "trelm/vm/tlv_library.h"
#include "trelm/vm/tlv_vmstate.h"

int32_t cmd_trelm(cmd_ctx& ctx)
{
    util_pump_events();
    tl_mlib_index_refresh();
    // The command line and the main cursor are read again for each block
    // line; the interpreter gets its own line back afterwards.
    const std::string outer_line = cmd_line;
    const tok_cursor outer_cursor = cmd_cursor;
    const int32_t saved_activity = tl_activity, saved_form = tl_form;
    ++tl_stmt_level;
    tl_activity = 1;

    const std::string rest = tok_skip_blanks(&ctx.cur);
    int32_t rc;
    if (rest.empty()) {
        rc = tl_front_block(false);
    } else if (rest[0] == ':') {
        size_t at = 1;
        while (at < rest.size() && (rest[at] == ' ' || rest[at] == '\t')) ++at;
        rc = at < rest.size() ? tl_front_oneline(rest.c_str() + at, true) : tl_front_block(true);
    } else {
        rc = tl_front_oneline(rest.c_str(), false);
    }

    --tl_stmt_level;
    tl_activity = saved_activity;
    tl_form = saved_form;
    cmd_line_set(outer_line.c_str());
    cmd_cursor = outer_cursor;
    ctx.var_mark = static_cast<int32_t>(ds_K);
    return rc;
}

void trelm_cmd_install()
{
    cmd_builtin_set("trelm", cmd_trelm);
    cmd_builtin_set("t", cmd_trelm);
    trelm_lib_cmd_install();
}
