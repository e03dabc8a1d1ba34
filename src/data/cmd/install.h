#pragma once
#include <span>

#include "interp/exec/cmd_table.h"

// The data-management commands, for the dispatcher's table.
std::span<const cmd_row> data_cmd_rows();
// Fills the data layer's hooks that these commands serve (data/hooks.h);
// called after interp_install.
void data_cmd_install();
