#pragma once
#include <span>

#include "interp/exec/cmd_table.h"

// The dialog commands, for the dispatcher's table.
std::span<const cmd_row> dialog_cmd_rows();
