// Registers the log, help and search commands with the interpreter.
#include "help/cmd/install.h"

#include "interp/dispatch.h"

void help_cmd_install()
{
}
