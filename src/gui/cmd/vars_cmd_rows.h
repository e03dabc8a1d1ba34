#pragma once
#include <cstdint>
#include <span>

#include "interp/exec/cmd_table.h"

struct cmd_ctx;

// varmanage: opens the Variables Manager; takes nothing but options.
int32_t cmd_varmanage(cmd_ctx& ctx);
// notes_dlg: opens the dataset's notes; 111 while there are no variables.
int32_t cmd_notes_dlg(cmd_ctx& ctx);
