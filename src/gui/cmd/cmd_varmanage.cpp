/*
 * Parses the line before asking for the manager window, so a refused line opens nothing; with the
 * hook empty the command still answers 0.
 */
#include "gui/cmd/vars_cmd_hooks.h"
#include "gui/cmd/vars_cmd_rows.h"

#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

gui_vars_hooks_t gui_vars_hooks;

int32_t cmd_varmanage(cmd_ctx& ctx)
{
    if (!ctx.executing) return 0;
    if (int32_t rc = syn_parse_as(&ctx.cur, &ctx.syn, SYN_OPTIONS_ONLY)) return rc;
    if (gui_vars_hooks.open_manager) gui_vars_hooks.open_manager();
    return 0;
}

