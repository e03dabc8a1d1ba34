#pragma once
#include <span>

#include "interp/exec/cmd_table.h"

// The log, help and search commands, for the dispatcher's table.
std::span<const cmd_row> help_cmd_rows();
