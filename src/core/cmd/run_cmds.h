// The commands that end or pause a run: error raises a return code, sleep
// waits.
#pragma once
#include <cstdint>

struct cmd_ctx;

// error [=]exp: evaluates exp at the first observation and raises the code
// it rounds to (err_by_value); error 0 does nothing. 197 without an
// expression or when the expression does not parse.
int32_t cmd_error(cmd_ctx& ctx);
// sleep ms: waits ms milliseconds, pumping events; 1 when Break ends the
// wait.
int32_t cmd_sleep(cmd_ctx& ctx);
