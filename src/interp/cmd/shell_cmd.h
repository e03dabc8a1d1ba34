// shell (also typed "!"), xshell and winexec: the rest of the line is the
// command to run (shell_run, xshell_run and winexec_run of interp/shell.h).
// "!!" and "shell !" go to xshell. All refuse the by prefix (190).
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_shell(cmd_ctx& ctx);
int32_t cmd_xshell(cmd_ctx& ctx);
int32_t cmd_winexec(cmd_ctx& ctx);
