// Coefficient references in expressions: _b[name], _coef[name], _se[name]
// and their equation forms, resolved against the last estimation results.
//
// No estimation command exists yet, so every reference is reported not
// found.
#pragma once
#include <cstdint>

// text runs from "[" to "]" (end is past it); what: 1 coefficient, 2
// standard error; eq the 0-based equation. 0 with the value and the
// coefficient's position, or a return code after its message.
int32_t syn_coef_lookup(const char* text, const char* end, int what, int32_t eq, double* value, int32_t* position);
