#pragma once
#include <span>

#include "interp/exec/cmd_table.h"

// The statistical commands, for the dispatcher's table.
std::span<const cmd_row> stats_cmd_rows();
