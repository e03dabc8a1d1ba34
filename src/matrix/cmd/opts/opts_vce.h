// The variance options the estimation commands share (robust, cluster(),
// score()), read from a parsed command's options into the record the fits
// take (est_vce_opts, matrix/est/est_table.h).
#pragma once
#include <cstdint>

#include "matrix/est/est_table.h"

struct syn_block;

// pweights make the fit robust (norobust with them: 403) and are then
// handled as aweights in the block. score() makes its new variable, except
// in a later by group, which takes the variable of that name made by the
// first.
int32_t est_parse_vce_opts(syn_block* b, est_vce_opts* vce, int robust_min, int cluster_min, int score_min,
                           const char* score_name, bool later_by_group);
