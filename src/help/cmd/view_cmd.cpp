#include "help/cmd/view_cmd.h"

#include <string>

#include "core/errors.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "help/viewer/view_port.h"
#include "help/viewer/view_windows.h"
#include "interp/exec/cmd_ctx.h"

int32_t cmd__view(cmd_ctx& ctx)
{
    if (!ctx.executing) return 0;
    // The console has no Viewer to show anything in.
    if (vp_console()) return err_rc(8002);
    if (view_request_active) {
        out_level_scope lvl(OUT_TEXT);
        out_text("help system busy -- cannot complete request\n");
        return 0;
    }
    view_open_text(tok_skip_blanks(&ctx.cur));
    return 0;
}

int32_t cmd_view(cmd_ctx& ctx)
{
    if (!ctx.executing) return 0;
    // The ado-file half reads the request's words and ends in _view.
    return ctx.run("_view_helper", tok_skip_blanks(&ctx.cur));
}
