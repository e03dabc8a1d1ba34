// The estimation sample: a byte marker variable that is 1 for the
// observations an estimation uses, with, on request, the two-valued outcome
// marker and the weight work variable beside it.
#pragma once
#include <cstdint>

struct syn_block;

// The current marker variable (0 when none), and in mode 3 the outcome
// marker (0 out of the sample, 1 in it with the first varlist variable 0,
// 2 in it otherwise) and the weight variable (the weight where valid, 0
// elsewhere). They are temporary variables, dropped when the command ends.
extern int32_t est_marker;
extern int32_t est_outcome_var;
extern int32_t est_weight_var;
// Observations in the last marked sample.
extern int64_t est_sample_n;

// A caller sets this to accept an empty (or one-observation) sample.
extern uint8_t stat_allow_empty;

// Marks the sample of parse b: observations in its range where its
// if-condition holds, every varlist element is nonmissing, the variables
// extra1, must and extra2 (each 0 for none) are nonmissing (a string:
// non-empty) and the weight is valid (missing or not positive excludes;
// for importance weights only 0 and missing exclude). With reuse_marker the
// current marker is written instead of a new one. Mode 3 also makes the
// outcome and weight variables. 0; 401 for a non-integer frequency weight;
// 2000 (no observations) or 2001 (insufficient observations) unless
// stat_allow_empty; with importance weights 2000 when their sum is not
// positive; 900 when a variable cannot be made; the break code.
int32_t est_mark_sample(const syn_block* b, int reuse_marker, int mode, int32_t extra1, int32_t must,
                        int32_t extra2);
