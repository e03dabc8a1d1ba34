#include "gui/cmd/cmd_printgr.h"

#include "core/output.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "interp/exec/cmd_ctx.h"

int32_t cmd_printgr(cmd_ctx& ctx)
{
    if (!ctx.executing) return 0;
    // A graph that no view shows (the terminal program, a closed window)
    // has nothing to print.
    ginfodf* c = gr_cur_graph(1);
    if (c && gw_view_of(c)) gr_ctx_print(c, 0);
    return 0;
}

int32_t cmd_oldgprefs(cmd_ctx& ctx)
{
    if (!ctx.executing) return 0;
    out_text("The oldgprefs command has been deprecated.");
    out_newline();
    out_flush();
    return 0;
}
