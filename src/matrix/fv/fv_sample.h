// Sample statistics of factor-variable tables: one pass over the sample for
// N, the sum of weights, the means of plain variables, the levels of factor
// variables and the cells of interactions (state 4), and the expansion of
// the terms into columns with base and omitted marks (state 5).
#pragma once
#include <cstdint>

#include "matrix/fv/fv_toc.h"

namespace fvl {

// The observations a pass visits: first to last, and of those only the ones
// whose marker variable (1-based; 0 none) is nonzero; each weighs the value
// of the weight variable (0: every observation weighs 1). Missing values and
// zero weights leave an observation out.
struct fv_sample_spec {
    int64_t first = 1;
    int64_t last = 0;  // 0: the last observation
    int32_t marker = 0;
    int32_t weight = 0;
    // A parse result whose if-condition (when cond is set) selects the
    // observations and whose weight expression (when wexp is set) weighs
    // them: a missing or zero weight leaves the observation out, a
    // negative one gives 402 (not for iweights), a noninteger frequency
    // weight 401.
    const syn_block* parse = nullptr;
    uint8_t cond = 0;
    uint8_t wexp = 0;
};

// The sample of a parse result as commands name it: a negative sample is
// every observation, 0 the in-range observations that satisfy the
// if-condition (both weighed by the weight expression when weights were
// given), a positive one the in-range observations whose marker variable
// numbered sample is nonzero, weighed by weight_var (0: unweighted).
fv_sample_spec fv_sample_of(const syn_block* parse, int32_t sample, int32_t weight_var);

// The value of a record at an observation (1 for the constant, 0 for a
// negative variable, the operated value with a time-series operator).
double fv_svar_value(const fv_svar* s, int64_t obs);
double fv_fvar_value(const fv_fvar* f, int64_t obs);

// The full pass, then state 4: N, sum of weights, means, levels (default
// bases unless the table says not), cells. 0, 452 with the level message,
// 907, 950, 175, or the break rc.
int32_t fv_toc_sample(fv_toc* t, const fv_sample_spec& s);
// N and the sum of weights of the sample (N as a real when unweighted);
// the weight rc or the break rc.
int32_t fv_toc_sample_size(const fv_sample_spec& s, double* sumw, int64_t* n);
// The levels pass over the parse result's if/in sample (weighed by its
// weight expression): N, sum of weights, factor levels (with default
// bases when asked), interaction cells; no means. State 4.
int32_t fv_toc_levels(const syn_block* parse, fv_toc* t, int default_bases);
// The columns of every term, appended; state 5. 171 before state 4, 103.
int32_t fv_toc_expand(fv_toc* t);
// The mean and weight of every column over the sample, omitted columns at
// their real values; an observation with any missing column value is left
// out. N and the sum of weights are those of the observations used (every
// mean 0 when there are none); state 5. 171 before state 4 or without
// columns, 950, the time-settings rc or the break rc.
int32_t fv_toc_col_means(fv_toc* t, const fv_sample_spec& s);
// Every interaction's cells anew from its members' level lists, without
// data: every combination, weight and mean 1, none omitted. 0, 907, 950.
int32_t fv_toc_rebuild_cells(fv_toc* t);
// Zeroed level-means and level-weights arrays for every factor record
// lacking them; 171 before state 4 or with interactions, 950.
int32_t fv_toc_alloc_level_means(fv_toc* t);
// Removes column i (nothing out of range), closing the gap.
void fv_toc_remove_col(fv_toc* t, int32_t i);
// 1 when every variable and factor record over a dataset variable has a
// nonmissing value at obs, else 0.
int fv_toc_complete_at(const fv_toc* t, int64_t obs);
// The 1-based cell at which every factor member is at its base (-1 for no
// factor member or a variable member, 0 when a member has no base).
int32_t fv_iterm_base_cell(const fv_iterm* r);

}  // namespace fvl
