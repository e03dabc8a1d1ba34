// The search path's commands: sysdir lists or sets the system directories
// (interp/searchpath.h), discard unloads what was loaded from files so that
// it is read afresh.
//
//   sysdir [list] | sysdir set CODEWORD directory
//   discard
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_sysdir(cmd_ctx& ctx);
int32_t cmd_discard(cmd_ctx& ctx);
