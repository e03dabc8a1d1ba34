// tostring: numeric variables into string variables; the texts are made by
// the engine in data/tostring.
#pragma once
#include <cstdint>

struct cmd_ctx;

// tostring varlist, {generate(newvarlist) | replace} [format(%fmt) force]
int32_t cmd_tostring(cmd_ctx& ctx);
