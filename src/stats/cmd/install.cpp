// Registers the statistical commands with the interpreter.
#include "stats/cmd/install.h"

#include "interp/dispatch.h"

void stats_cmd_install()
{
}
