// Moment accumulation: the cross-products of the constant and the columns
// of a parsed varlist over the estimation sample, raw or centred at the
// means, with each column's minimum and maximum, for the estimators and
// correlate.
#pragma once
#include <cstdint>

struct syn_block;

// A moment request. The caller owns it (usually on its stack), clears it
// with stat_moments_init and sets the options it needs.
struct stat_moments_req {
    uint8_t reuse_marker;    // mark the sample in the current marker
    uint8_t show_obs;        // print the "(obs=" note
    uint8_t use_formats;     // the summary table in each variable's format merged into %9.0g
    uint8_t summary;         // minima and maxima; the "(obs=" note and the summary table
    uint8_t deviations;      // centre the cross-products at the (weighted) means
    uint8_t force_general;   // always take the general path
    uint8_t acc_opt1;        // read only by the classic cross-product accumulator
    int32_t acc_opt2;
    uint8_t acc_opt3;
    int32_t mode;            // 1 varlist columns; 2 the first column is the outcome indicator
    int32_t outcome_marker;  // the two-valued sample-marker variable
    uint8_t acc_opt4;
    uint8_t weight_kind;     // filled for the accumulator
    int32_t weight_var;      // filled likewise
    uint8_t quiet_sumw;      // 1 suppresses the "(sum of wgt is " note
    uint8_t acc_opt5;
    int32_t absorb_var;      // absorbed groups (the accumulator's road); 0 none
    int32_t check_var;       // must be nonmissing (a string: non-empty); 0 none
    uint8_t acc_opt6;
    int32_t acc_opt7;
    int32_t extra_cols;      // matrix rows reserved beyond the k columns
    uint8_t acc_state1;
    void* acc_state2;
    uint64_t acc_state3;
};

// The classic cross-product accumulator that takes requests with an
// absorbed variable; filled by the matrix commands when they have it.
using stat_accum_fn = int32_t (*)(const syn_block* b, stat_moments_req* req, double* out, float* mins, float* maxs);
extern stat_accum_fn stat_moments_accum;

// Zeroes the record and sets mode 1.
void stat_moments_init(stat_moments_req* req);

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
