#pragma once
#include <span>

#include "interp/exec/cmd_table.h"

// The graph commands, for the dispatcher's table.
std::span<const cmd_row> graph_cmd_rows();
