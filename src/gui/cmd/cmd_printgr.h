#pragma once
#include <cstdint>

struct cmd_ctx;

// printgr: prints the current graph through its view when one shows it;
// reads nothing of its line and always answers 0.
int32_t cmd_printgr(cmd_ctx& ctx);
// oldgprefs: says that it is no longer offered; answers 0.
int32_t cmd_oldgprefs(cmd_ctx& ctx);
