// Registers the log, help and search commands with the interpreter.
#include "help/cmd/install.h"

#include "help/cmd/log_cmd.h"
#include "interp/dispatch.h"

void help_cmd_install()
{
    cmd_builtin_set("log", cmd_log);
    cmd_builtin_set("cmdlog", cmd_log);
}
