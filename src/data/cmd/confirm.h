// confirm: the assertion command of command files. Checks that something
// exists, is a valid name, a number, a variable of some kind, a readable or
// creatable file, a matrix, a scalar or a display format; prints nothing
// when the check passes and one message line with a specific code when it
// does not.
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_confirm(cmd_ctx& ctx);
