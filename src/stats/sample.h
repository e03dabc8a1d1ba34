// The estimation sample: a byte marker variable that is 1 for the
// observations an estimation uses, with, on request, the two-valued outcome
// marker and the weight work variable beside it, held in a value that the
// command's handler makes once and hands to the engine.
#pragma once
#include <cstdint>

#include "interp/syntax/obs_values.h"

// The estimation sample as a command's handler builds it, once per command,
// and hands it to the engine that fits on it. The variables it names are
// temporary, dropped when the command ends.
struct est_sample {
    // The varlist whose elements are the columns (operators applied when
    // read; with a factor-variable table, the one the handler expanded over
    // the sample before taking the columns); the marking has settled the
    // range, condition and weight.
    var_cols cols;
    int32_t marker = 0;   // byte variable: 1 for the observations in the sample
    // With the work variables: the outcome marker (0 out of the sample, 1
    // in it with the first column 0, 2 in it otherwise) and the weight work
    // variable (the weight in the sample, 1 there unweighted, 0 elsewhere).
    int32_t outcome = 0;
    int32_t weight = 0;
    uint8_t wt_kind = 0;  // the weight's kind (SYN_WT_), 0 unweighted
    uint8_t wt_given = 0; // the weight's kind as written on the line (for e(wtype))
    // With analytic weights that the engine normalised to sum to the
    // sample's size: the mean weight they were divided by (1 otherwise),
    // which the engine writes here and later steps read.
    double ascale = 1;
    int64_t first = 1, last = 0;  // the observation range the sample lies in
    int64_t n = 0;        // observations in the sample
    // The marker's cells within the range are not written yet (defer_mark):
    // the engine's first pass over the columns writes them, and n is 0.
    bool mark_pending = false;

    bool weighted() const { return wt_kind != 0; }
    // The weight work variable of a weighted sample, 0 unweighted.
    int32_t weight_var() const { return weighted() ? weight : 0; }
};

// What a command asks of its sample.
struct est_sample_req {
    // A marker variable to write again (0, or a number that names no
    // variable: a new one is made).
    int32_t reuse = 0;
    bool work_vars = false;  // make the outcome and weight work variables
    // Variables that must be nonmissing (a string: non-empty); 0 for none.
    int32_t extra1 = 0, must = 0, extra2 = 0;
    bool allow_empty = false;  // accept an empty (or one-observation) sample
    // Keep an observation whose weight is negative or, for frequency
    // weights, not an integer (only 0 and missing exclude): the engine
    // refuses it in its own walk, in observation order with its own checks.
    bool engine_checks_weights = false;
    // Without weights, work variables, an if-condition or extra variables:
    // the marker is made (0 outside the range) but left for the engine's
    // first pass, which reads every column's cells anyway, to write.
    bool defer_mark = false;
};

// Marks the sample of the observations sel and the columns c into s:
// observations in its range where its if-condition holds, every column is
// nonmissing, the request's extra variables are present and the weight is
// valid (missing or not positive excludes; for importance weights, and when
// the engine checks the weights, only 0 and missing exclude). 0; 401 for a non-integer frequency
// weight unless the engine checks the weights; 2000 (no observations) or 2001
// (insufficient observations) unless allow_empty; with importance weights
// 2000 when their sum is not positive; 900 when a variable cannot be made;
// the break code. s is filled as far as the marking got.
int32_t est_mark_sample(const obs_select& sel, const var_cols& c, const est_sample_req& r, est_sample& s);
