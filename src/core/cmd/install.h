#pragma once
#include <span>

#include "interp/exec/cmd_table.h"

// The core's commands (set, query, creturn, erase, rm, touch, _datatest,
// error, sleep), for the dispatcher's table.
std::span<const cmd_row> core_cmd_rows();
