/*
 * Opens the notes window through its hook, refusing with 111 when ds_K is 0; an empty hook still
 * answers 0.
 */
#include "gui/cmd/vars_cmd_hooks.h"
#include "gui/cmd/vars_cmd_rows.h"

#include "core/errors.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"

int32_t cmd_notes_dlg(cmd_ctx& ctx)
{
    if (!ctx.executing) return 0;
    if (ds_K == 0) return err_rc(111);
    if (gui_vars_hooks.open_notes) gui_vars_hooks.open_notes(0);
    return 0;
}
