// The maximisation options every likelihood estimator shares, read by its
// handler into the maximiser's settings record (ml_settings,
// numeric/maximiser.h).
#pragma once
#include <cstdint>

#include "stats/likelihood/ml_max_options.h"

struct syn_block;
struct tok_cursor;

// iterate(), tolerance(), ltolerance(), nrtolerance()/nonrtolerance, trace,
// log/nolog, offset() (only when min_offset is not 0, through ml_opt_numvar)
// and crittype() into s. The caller sets s->log to its default first. 0,
// 198, or 109 for a string offset.
int32_t ml_parse_maxopts(tok_cursor* cur, syn_block* b, ml_settings* s, int min_iterate, int min_tolerance,
                         int min_ltolerance, int min_trace, int min_log, int min_offset);
// A one-variable option whose values enter a linear predictor (offset(),
// exposure()): *var is the variable, or 0 when the option is absent. A string
// variable (str# or strL) cannot be added to one: 109 with its message, *var
// left 0.
int32_t ml_opt_numvar(syn_block* b, const char* name, int min, int32_t* var);
// One tolerance option: the default when absent (*given 0); when present a
// number from 0 to .1 (*given 1), else 198 after its message.
int32_t ml_tolerance_opt(syn_block* b, const char* name, int min, double* value, uint8_t* given, double dflt);
