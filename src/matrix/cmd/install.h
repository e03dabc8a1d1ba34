// The saved-result commands and matrix, for the dispatcher's table.
#pragma once
#include <span>

#include "interp/exec/cmd_table.h"

std::span<const cmd_row> matrix_cmd_rows();

// Fills the interpreter's slots for the estimation-results holds.
void matrix_cmd_install();
