// The columns an engine reads, settled on the parse before the engine is
// called: a factor-variable table is expanded over the marked sample (which
// rewrites the parse's varlist) and the sample takes its columns from the
// parse again, so that the engine sees only values.
#pragma once
#include <cstdint>

struct syn_block;
struct est_sample;
struct stat_moments_req;

// The sample of parse b marked for the moments of req (stat_moments_mark),
// its factor-variable table expanded over it where the moments read one.
int32_t stat_moments_mark_cols(syn_block* b, const stat_moments_req* req, int32_t reuse, est_sample& s);

// s's columns taken from b again (after the handler changed b's varlist).
void est_sample_cols(const syn_block* b, est_sample& s);

// b's factor-variable table (nothing without one) expanded over the sample
// s marks, weighed by its weight work variable; then s's columns from b.
// With depvar_check, 198 for a factor dependent variable. The expansion's
// codes.
int32_t est_expand_cols(syn_block* b, est_sample& s, bool depvar_check);

// A likelihood fit's sample (ml_mark_sample of b's observations and
// columns), its factor-variable table then expanded over it when expand
// (198 for a factor dependent variable).
int32_t ml_mark_cols(syn_block* b, int32_t& var_mark, int32_t keep_var, int32_t offset_var, int32_t* esample,
                     est_sample& s, bool expand);
