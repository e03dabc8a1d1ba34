// Moment accumulation: the cross-products of the constant and the columns
// of a parsed varlist over the estimation sample, raw or centred at the
// means, with each column's minimum and maximum, for the estimators and
// correlate.
#pragma once
#include <cstdint>

#include "matrix/accum/acc_engine.h"

struct est_sample;
struct obs_select;
struct var_cols;

// Marks the sample of the observations sel and the columns c that the
// moments of req are taken over: the work variables made, req's absorb
// (else check) variable nonmissing, the marker variable reuse written again
// (0: a new one). An empty sample is no error only where req allows it and
// the weights are importance weights summed raw. The marking's codes.
int32_t stat_moments_mark(const obs_select& sel, const var_cols& c, const stat_moments_req* req, int32_t reuse,
                          est_sample& s);
// Whether the columns c of req's moments are read through their
// factor-variable table, expanded over the marked sample (by the handler,
// which then takes the columns of s again) before stat_moments_run.
bool stat_moments_expands(const stat_moments_req* req, const var_cols& c);
// The whole operation on the marked sample s (its temporary variables stay
// until the command ends): computes into out (row stride matsize,
// (k+1) x (k+1), both triangles filled), prints the notes and the summary
// table. For analytic weights the mean weight goes into s.ascale.
// 0, 908, 909, 2000, 1400, the break code.
int32_t stat_moments_run(est_sample& s, stat_moments_req* req, double* out);
// The computation alone.
int32_t stat_moments_compute(est_sample& s, stat_moments_req* req, double* out, float* mins, float* maxs);
// The general path; *count (may be null) gets the observations used.
int32_t stat_moments_general(est_sample& s, int64_t* count, double* out, float* mins, float* maxs, bool minmax,
                             int32_t mode, bool deviations, bool quiet_sumw);
// The weight (row[0], when weighted) and column values (row[1..k]) of an
// observation; false outside the sample.
bool stat_moments_row(const est_sample& s, int64_t obs, double* row, int32_t mode);
// stat_moments_run (with the "(obs=" note) on s, then the covariance
// matrix, or the correlation matrix (with keep_sd the standard deviations
// stay on its diagonal), in out.
int32_t stat_moments_corr(est_sample& s, double* out, bool summary, bool use_formats, bool centre,
                          bool covariance, bool keep_sd);
