// Registers the core's commands with the interpreter.
#include "core/cmd/install.h"

#include "core/cmd/creturn.h"
#include "core/cmd/filecmds.h"
#include "core/cmd/query.h"
#include "core/cmd/run_cmds.h"
#include "core/cmd/set_cmd.h"
#include "interp/dispatch.h"

void core_cmd_install()
{
    // Settings and the system values.
    cmd_builtin_set("set", cmd_set);
    cmd_builtin_set("query", cmd_query);
    cmd_builtin_set("creturn", cmd_creturn);
    // Files and the internal timing loop.
    cmd_builtin_set("erase", cmd_erase);
    cmd_builtin_set("rm", cmd_erase);
    cmd_builtin_set("touch", cmd_touch);
    cmd_builtin_set("_datatest", cmd__datatest);
    // Ending and pausing a run.
    cmd_builtin_set("error", cmd_error);
    cmd_builtin_set("sleep", cmd_sleep);
}
