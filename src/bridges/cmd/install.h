#pragma once
#include <span>

#include "interp/exec/cmd_table.h"

// The commands of the bridges, for the dispatcher's table.
std::span<const cmd_row> bridges_cmd_rows();

// Connects the bridges' engines at start-up (their hooks).
void bridges_cmd_install();
