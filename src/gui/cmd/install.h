#pragma once
#include <span>

#include "interp/exec/cmd_table.h"

// The window commands, for the dispatcher's table.
std::span<const cmd_row> gui_cmd_rows();
