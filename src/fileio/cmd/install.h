#pragma once
#include <span>

#include "interp/exec/cmd_table.h"

// The dataset-file commands (save, use, describe using, delimited export,
// ...), for the dispatcher's table.
std::span<const cmd_row> fileio_cmd_rows();
// Fills the hooks these commands serve (closing postings, restoring what a
// level preserved, erasing snapshots); called after interp_install.
void fileio_cmd_install();
