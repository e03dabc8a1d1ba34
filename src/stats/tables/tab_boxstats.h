// The five numbers of a box plot over a run of observations that the caller
// has sorted by the plotted variable: the adjacent values, the quartiles
// and the median, with or without weights.
//
// The run is given by an index variable whose values at positions
// first..last are the observation numbers in ascending order of the plotted
// variable (missing values last). Weights, when ws is given and carries a
// weight expression, are that expression evaluated at each observation; an
// observation whose weight is 0, negative or missing is passed over.
#pragma once
#include <cstdint>

struct obs_select;

struct stat_box_rec {
    double lower_adj;
    double p25;
    double median;
    double p75;
    double upper_adj;
};

// p25, median and p75 into out[0..2]. 0, or 1 when there is nothing to
// summarise (fewer than two nonmissing values, a zero total weight) or on
// Break; out is then incomplete.
int32_t stat_quartiles(uint32_t var, uint32_t index_var, int64_t first, int64_t last, double* out,
                       const obs_select* ws);
// The whole record, with the same codes.
int32_t stat_box_adjacent(int64_t first, int64_t last, uint32_t var, uint32_t index_var, stat_box_rec* rec,
                          const obs_select* ws);
// Whether the observation at position pos is passed over: its weight is
// unusable (under weights) or value > bound.
bool stat_box_skip(int64_t pos, uint32_t index_var, double value, double bound, const obs_select* ws);
