// Moment accumulation: the cross-products of the constant and the columns
// of a parsed varlist over the estimation sample, raw or centred at the
// means, with each column's minimum and maximum, for the estimators and
// correlate.
#pragma once
#include <cstdint>

#include "matrix/acc_engine.h"

struct syn_block;

// The whole operation on a parsed block: marks the sample (its temporary
// variables stay until the command ends), computes into out (row stride
// matsize, (k+1) x (k+1), both triangles filled), prints the notes and the
// summary table. For analytic weights the mean weight is kept in the
// block's user_num. 0, 908, 909, 2000, 1400, the marker's codes, the break
// code.
int32_t stat_moments_run(syn_block* b, stat_moments_req* req, double* out);
// The computation alone, on a block whose sample is marked.
int32_t stat_moments_compute(syn_block* b, stat_moments_req* req, double* out, float* mins, float* maxs);
// The general path; *count (may be null) gets the observations used.
int32_t stat_moments_general(syn_block* b, int64_t* count, double* out, float* mins, float* maxs, bool minmax,
                             int32_t mode, bool deviations, bool quiet_sumw);
// The weight (row[0], when weighted) and column values (row[1..k]) of an
// observation; false outside the sample.
bool stat_moments_row(const syn_block* b, int64_t obs, double* row, int32_t mode);
// stat_moments_run (reusing the marker, with the "(obs=" note) on b, then
// the covariance matrix, or the correlation matrix (with keep_sd the
// standard deviations stay on its diagonal), in out.
int32_t stat_moments_corr(syn_block* b, double* out, bool summary, bool use_formats, bool centre, bool covariance,
                          bool keep_sd);
