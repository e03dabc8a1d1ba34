// edit and browse: the Data Editor on the variables and observations named.
// The desktop's Data Editor window is not there yet, so the line is checked
// as the window would read it and the request answered as in batch mode;
// a batch run answers at once, before reading the line.
#include "gui/cmd/cmd_edit.h"

#include "core/errors.h"
#include "core/startup.h"
#include "core/tokenizer.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_select.h"
#include "interp/cmd_ctx.h"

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
    deGrid g;
    if (int32_t rc = deg_init(&g, editable)) return err_rc(rc);
    if (int32_t rc = deg_parse_edit_command(&g, rest ? rest : "")) return rc;
    return refused();
}

}  // namespace

int32_t cmd_edit(cmd_ctx& ctx) { return edit_or_browse(ctx, true); }
int32_t cmd_browse(cmd_ctx& ctx) { return edit_or_browse(ctx, false); }
