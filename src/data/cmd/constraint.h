// constraint: a numbered table (1 to 2000) of constraint texts that
// estimation commands read by number.
//   constraint [define] # [text]
//   constraint {dir|list} [numlist|_all]
//   constraint drop {numlist|_all}
//   constraint free
//   constraint get #
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_constraint(cmd_ctx& ctx);
