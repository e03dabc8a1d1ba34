#pragma once
#include <cstdint>

struct cmd_ctx;

// edit [varlist] [if] [in] [, [no]label]: the Data Editor in edit mode.
int32_t cmd_edit(cmd_ctx& ctx);
// browse, the same in browse mode.
int32_t cmd_browse(cmd_ctx& ctx);
