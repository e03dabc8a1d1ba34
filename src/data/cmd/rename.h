// Commands that rename variables and change their order without touching
// their values.
//
//   _rename oldvar newvar     (also "rename" for callers of version 11.99 or lower)
//   _order varlist            the listed variables first, in the listed order
//   move fromvar tovar        fromvar takes tovar's position
#pragma once
#include <cstdint>

int32_t cmd_rename();
int32_t cmd__order();
int32_t cmd_move();
