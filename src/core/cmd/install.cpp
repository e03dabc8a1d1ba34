// The core's commands: their rows of the dispatcher's table.
#include "core/cmd/install.h"

#include "core/cmd/creturn.h"
#include "core/cmd/filecmds.h"
#include "core/cmd/query.h"
#include "core/cmd/run_cmds.h"
#include "core/cmd/set_cmd.h"
#include "interp/exec/dispatch.h"

const cmd_row core_cmd_row_table[] = {
    // Settings and the system values.
    {"set", 2, 0, cmd_set},
    {"query", 1, 0, cmd_query},
    {"creturn", 4, 0, cmd_creturn},
    // Files and the internal timing loop.
    {"erase", 5, 0, cmd_erase},
    {"rm", 2, 0, cmd_erase},
    {"touch", 5, 0, cmd_touch},
    {"_datatest", 8, CMD_INTERNAL, cmd__datatest},
    // Ending and pausing a run.
    {"error", 3, 0, cmd_error},
    {"sleep", 5, 0, cmd_sleep},
};

std::span<const cmd_row> core_cmd_rows() { return core_cmd_row_table; }
