// Registers the statistical commands with the interpreter.
#include "stats/cmd/install.h"

#include "interp/cmd_ctx.h"
#include "interp/dispatch.h"
#include "stats/cmd/summarize_cmd.h"
#include "stats/cmd/tabulate.h"

void stats_cmd_install()
{
    cmd_builtin_set("summarize", cmd_summarize);
    // tabulate and oneway share one handler
    cmd_builtin_set("tabulate", [](cmd_ctx& ctx) { return cmd_tabulate(ctx, 0); });
    cmd_builtin_set("oneway", [](cmd_ctx& ctx) { return cmd_tabulate(ctx, 1); });
}
