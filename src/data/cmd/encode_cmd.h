// encode and decode: one variable, if and in, then the options; the work
// is done by the engine in data/encode.
#pragma once
#include <cstdint>

struct cmd_ctx;

// encode varname [if] [in], generate(newvar) [label(name) noextend]
int32_t cmd_encode(cmd_ctx& ctx);
// decode varname [if] [in], generate(newvar) [maxlength(#)]
int32_t cmd_decode(cmd_ctx& ctx);
