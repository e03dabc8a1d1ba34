// The interpreter's utility commands.
#pragma once
#include <span>

#include "interp/exec/cmd_table.h"

// The commands of this layer, for the dispatcher's table.
std::span<const cmd_row> interp_cmd_rows();
