#pragma once
#include <cstdint>

struct cmd_ctx;

// doedit [[using] filename]: opens the file (".do" added when it has no
// extension; a missing file gives a new script bound to that path), or a
// new untitled script, in the desktop's script editor.
int32_t cmd_doedit(cmd_ctx& ctx);
