// Registers the log, help and search commands with the interpreter.
#include "help/cmd/install.h"

#include "help/cmd/log_cmd.h"
#include "help/cmd/chelp_cmd.h"
#include "help/cmd/lookup_cmd.h"
#include "interp/dispatch.h"

void help_cmd_install()
{
    cmd_builtin_set("log", cmd_log);
    cmd_builtin_set("cmdlog", cmd_log);
    // help in the Results window and the help-alias lookup
    cmd_builtin_set("chelp", cmd_chelp);
    cmd_builtin_set("man", cmd_chelp);
    cmd_builtin_set("_findhlpalias", cmd__findhlpalias);
    // the search index
    cmd_builtin_set("lookup", cmd_lookup);
    cmd_builtin_set("_search", cmd_lookup);
}
