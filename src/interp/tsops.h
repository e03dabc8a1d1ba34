// Time-series operators (L. F. D. S. with optional numbers) on variables,
// and the dataset's time settings they refer to.
//
// Only what the expression compiler needs exists so far: the check of an
// operator text and the loading of the settings, which fails for want of
// the characteristics that hold them.
#pragma once
#include <cstdint>

// Loads the time variable, panel variable and time step. 0, or 111 after
// "time variable not set".
int32_t syn_ts_settings();
// 0 when text is a sequence of operators (L, F, D or S, in either case,
// each with an optional number), with its upper-case form and a trailing
// "." in out (20 bytes); 198 when it is not one or is too long.
int32_t syn_tsop_check(const char* text, char* out);
