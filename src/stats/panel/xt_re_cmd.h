// The random-effects commands: _GetQuad (quadrature points into two
// variables), _GetRho (a starting value for ln sigma_u^2), _XTLLCalc (one
// evaluation of the quadrature log likelihood with its derivatives, for a
// maximisation run by a command file) and _XTRENORM (the whole fit).
#pragma once
#include <cstdint>

struct syn_block;
struct tok_cursor;

int32_t xt_getquad_run(tok_cursor* cur, syn_block* b);
int32_t xt_getrho_run(tok_cursor* cur, syn_block* b);
int32_t xt_llcalc_run(tok_cursor* cur, syn_block* b, int32_t& var_mark);
int32_t xt_renorm_run(tok_cursor* cur, syn_block* b, int32_t& var_mark);
