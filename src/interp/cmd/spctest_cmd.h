// _spctest: an internal command that times the expression compiler and
// evaluator by repeating them. (Its cell-access tests come with the cell
// accessors.)
//
//   _spctest compexp|xeq [=] exp, r(#)
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__spctest(cmd_ctx& ctx);
