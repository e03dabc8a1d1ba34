// The steps of generalized estimating equations that their command files
// call: _GEEBT (one reweighted least-squares or variance pass over the
// panels), _GEEUC (the moments of the working correlation) and _GEERC (the
// working correlation from its parameters).
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__GEEBT(cmd_ctx& ctx);
int32_t cmd__GEEUC(cmd_ctx& ctx);
int32_t cmd__GEERC(cmd_ctx& ctx);
