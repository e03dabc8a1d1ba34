#pragma once
#include <cstdint>

struct cmd_ctx;

// tabdisp rowvar [colvar [supercolvar]] [if] [in], cellvar(varlist) [options]
int32_t cmd_tabdisp(cmd_ctx& ctx);
