// edit and browse: the Data Editor on the variables and observations named.
// The desktop's Data Editor window reads the line itself; without one (the
// terminal program) the line is checked as the window would read it and the
// request answered as in batch mode; a batch run answers at once, before
// reading the line.
#include "gui/cmd/cmd_edit.h"
#include "gui/cmd/de_cmd_hooks.h"

#include "core/errors.h"
#include "core/startup.h"
#include "core/tokenizer.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_select.h"
#include "interp/exec/cmd_ctx.h"

gui_de_hooks_t gui_de_hooks;

namespace {

int32_t refused()
{
    err_rc(8002);  // "request ignored because of batch mode"
    return 8002;
}

int32_t edit_or_browse(cmd_ctx& ctx, bool editable)
{
    if (!ctx.executing) return 0;
    if (batch_marker) return refused();
    const char* rest = tok_skip_blanks(&ctx.cur);
    if (gui_de_hooks.open) return gui_de_hooks.open(rest ? rest : "", editable);
    deGrid g;
    if (int32_t rc = deg_init(&g, editable)) return err_rc(rc);
    if (int32_t rc = deg_parse_edit_command(&g, rest ? rest : "")) return rc;
    return refused();
}

}  // namespace

int32_t cmd_edit(cmd_ctx& ctx) { return edit_or_browse(ctx, true); }
int32_t cmd_browse(cmd_ctx& ctx) { return edit_or_browse(ctx, false); }
