// Registers the statistical commands with the interpreter.
#include "stats/cmd/install.h"

#include "interp/dispatch.h"
#include "stats/cmd/summarize_cmd.h"

void stats_cmd_install()
{
    cmd_builtin_set("summarize", cmd_summarize);
}
