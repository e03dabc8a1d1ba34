// Commands that rename variables and change their order without touching
// their values.
//
//   _rename oldvar newvar     (also "rename" for callers of version 11.99 or lower)
//   _order varlist            the listed variables first, in the listed order
//   move fromvar tovar        fromvar takes tovar's position
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_rename(cmd_ctx& ctx);
int32_t cmd__order(cmd_ctx& ctx);
int32_t cmd_move(cmd_ctx& ctx);
