// Cross-product accumulation: weighted sums and cross products of the
// columns of a parsed varlist over a sample, exploiting the shape of
// factor-variable columns. A factor block (the indicator columns of one
// factor, or the cells of one interaction) has one active cell per
// observation, so an observation costs as much as its continuous columns
// and blocks, whatever the number of levels.
//
// Every entry returns 0, the break code 1, 909 (no memory, with its
// message) or an rc named below. A missing value in a strict entry sets the
// request's missing_found and, unless stated otherwise, the entry returns 0
// with its result cleared; a lenient entry skips that observation.
// Omitted columns (base levels, o. terms) get 0 unless the table keeps
// them. Weight totals and column sums are compensated sums.
#pragma once
#include <cstdint>

struct syn_block;
struct var_cols;

// A moment request. The caller owns it (usually on its stack), clears it
// with stat_moments_init and sets what it needs.
struct stat_moments_req {
    uint8_t show_obs;        // print the "(obs=" note
    uint8_t use_formats;     // the summary table in each variable's format merged into %9.0g
    uint8_t summary;         // minima and maxima; the "(obs=" note and the summary table
    uint8_t deviations;      // centre the cross-products at the (weighted) means
    uint8_t plain_values;    // 1 stored values (operators already materialised); 0 operators applied
    uint8_t force_general;   // the general routine of the summary statistics (oldbuildraw)
    uint8_t constant;        // the result has a constant column (of the first group)
    int32_t split;           // columns forming the first group of an X1'X2 product; 0 none
    uint8_t constant2;       // the second group has a constant
    int32_t mode;            // 1 varlist columns; 2 the first column is the outcome indicator
    int32_t outcome_marker;  // the sample-marker variable (nonzero in the sample)
    uint8_t list_from_index; // the observation list is the first b->user_int cells of outcome_marker
    uint8_t weight_kind;     // SYN_WT_ code; 0 unweighted
    int32_t weight_var;      // the evaluated weight of each observation; 0 unweighted
    uint8_t quiet_sumw;      // 1 suppresses the "(sum of wgt is " note
    uint8_t write_back;      // store the normalised analytic weights into weight_var
    int32_t absorb_var;      // absorbed groups (deviations from group means); 0 none
    int32_t group2_var;      // 0; else must equal absorb_var (459 otherwise)
    int32_t check_var;       // must be nonmissing when the sample is marked; 0 none
    uint8_t presorted;       // the grouped mode (acc_moments); the list is already in group order
    int32_t score_var;       // the grouped mode's score variable
    int32_t extra_cols;      // matrix rows reserved beyond the k columns
    uint8_t missing_found;   // set by the engine: a missing value in the sample
    double N;                // set by the engine: observations or weight total (per entry)
    int32_t ngroups;         // set by the engine: the number of absorbed groups
    uint8_t engine;          // plain lists too take this engine rather than the general routine
    uint8_t allow_empty;     // an empty sample is no error (importance weights summed raw only)
};

// Zeroes the record and sets mode 1.
void stat_moments_init(stat_moments_req* req);

// ---- The moment matrix ------------------------------------------------------------
//
// The (k+1) x (k+1) moment array (row stride matsize) of the varlist c's
// columns over the observations r.first .. r.last whose outcome_marker is
// nonzero: N at (0,0), the column sums in column 0, the cross products
// from (1,1), both triangles filled. weight_var/weight_kind weigh; analytic
// weights are normalised to sum to the number of observations (the note
// "(sum of wgt is ...)" unless quiet, the mean weight into r.scale, which
// is untouched otherwise; a zero total leaves the result 0). deviations
// centres at the means; absorb_var centres within the runs of equal values
// of that variable (numeric or string), the number of groups into ngroups.
// mins/maxs (k+1 entries, used from 1) get each column's extremes when
// summary is set. 0, 1, 909, 459 (a missing value, "missing values found in
// sample"; a group2_var that differs). Building the list, the engine leaves
// its count in r.count; with list_from_index it reads that many observation
// numbers from the marker's cells 1.. instead (459 for one that is not an
// observation number).
//
// The grouped mode (presorted; score_var required, else 198): groups are
// the runs of absorb_var in the list as given. Weights are normalised as
// above but without the note, and a zero total goes on. With absorb_var
// the first column of a table becomes the constant (fv_col_set_constant)
// and each value z is centred as z - c_g, c_g = its group mean under the
// weights minus its overall mean (sums over N). The weights are then
// replaced: group2_var set (= absorb_var), by the score s, and the cross
// products are sum over groups of t_g t_g', t_g = sum s (z - c_g); else by
// s^2 (over the frequency weight with fweights), and the products are
// sum s^2 (z - c_g)(z - c_g)' (without absorb_var the plain or centred
// products under those weights). weight_kind becomes SYN_WT_I; N and
// column 0 are the total and the sums under the new weights.
struct acc_moments_range {
    int64_t first = 1, last = 0;
    int32_t count = 0;
    double scale = 1;
};
int32_t acc_moments(const var_cols& c, acc_moments_range& r, stat_moments_req* req, double* out, float* mins,
                    float* maxs);

// ---- Score-weighted sums ------------------------------------------------------------
//
// Column positions are the expanded columns' numbers; the constant sits
// after the planned columns (the ml equation lists carry a "_cons"
// placeholder column there, which the plan skips; lists without one size
// their result one larger).

// y'X of matrix vecaccum: the first column is y (a plain variable), out
// gets k - 1 + constant entries: sum w*y*x_j at j - 1, sum w*y last.
// Analytic weights are normalised to the number of observations. req->N
// becomes the number of observations (analytic, unweighted) or the weight
// total. Observations in range with outcome_marker nonzero. 459 with the
// message on a missing value.
int32_t acc_vecaccum(syn_block* b, stat_moments_req* req, double* out);

// The ml entries: observations 1.._N with the byte outcome_marker nonzero
// and the parse result's if condition true; the weight is weight_var's
// value (1 when 0) times the =exp value (the score, b->wepgm); strict.
// req->N becomes the number of observations or the weight total.
//  vec:   out[k] (k = columns): sum w*s*x, the constant at its position;
//  xx:    the lower triangle of X'DX into out, row stride matsize;
//  xy:    with req->split = the first equation's columns (placeholder
//         included), rows the first equation's columns, columns the
//         second's counted from the split, row stride matsize; constants
//         from req->constant and req->constant2. Without a split, xx.
int32_t acc_scoresum_vec(syn_block* b, stat_moments_req* req, double* out);
int32_t acc_scoresum_xx(syn_block* b, stat_moments_req* req, double* out);
int32_t acc_scoresum_xy(syn_block* b, stat_moments_req* req, double* out);

// The given-list entries: n observations list[i] (1-based) with their
// weights (weight times score, already formed); values with time-series
// operators applied; lenient skips an observation with a missing value,
// strict sets missing_found and leaves the result cleared. req->N becomes
// the compensated total of the weights (vec: of the observations summed).
// A weight of exactly 0 skips the observation before its values are read.
//  vec:   out[k + constant]: sum w*x, the constant last;
//  xx:    the full symmetric X'DX, (k + constant) square, row stride k + constant;
//  xy:    the table holds the first group's columns then the second's,
//         req->split = the first group's columns plus req->constant; out is
//         split x e, e = the second group's columns plus req->constant2,
//         row stride e. Without a split, xx.
int32_t acc_vecsum_given(syn_block* b, stat_moments_req* req, const uint32_t* list, const double* weights,
                         int64_t n, int lenient, double* out);
int32_t acc_matsum_xx_given(syn_block* b, stat_moments_req* req, const uint32_t* list, const double* weights,
                            int64_t n, int lenient, double* out);
int32_t acc_matsum_xy_given(syn_block* b, stat_moments_req* req, const uint32_t* list, const double* weights,
                            int64_t n, int lenient, double* out);

// The names the likelihood commands (mlvecsum, mlmatsum) and the matrix
// language's optimiser kernels call: the same entries.
inline int32_t mat_accum_fv_vec(syn_block* b, stat_moments_req* req, double* out)
{
    return acc_scoresum_vec(b, req, out);
}
inline int32_t mat_accum_fv_sym(syn_block* b, stat_moments_req* req, double* out)
{
    return acc_scoresum_xx(b, req, out);
}
inline int32_t mat_accum_fv_cross(syn_block* b, stat_moments_req* req, double* out)
{
    return acc_scoresum_xy(b, req, out);
}
// skip = 1: an observation with a missing value is passed over; 0: it
// sets missing_found.
inline int32_t mat_fv_vecsum(syn_block* b, stat_moments_req* req, const uint32_t* obs, const double* scores,
                             int64_t n, int skip, double* out)
{
    return acc_vecsum_given(b, req, obs, scores, n, skip, out);
}
inline int32_t mat_fv_matsum_xx(syn_block* b, stat_moments_req* req, const uint32_t* obs, const double* d, int64_t n,
                                int skip, double* out)
{
    return acc_matsum_xx_given(b, req, obs, d, n, skip, out);
}
inline int32_t mat_fv_matsum_xy(syn_block* b, stat_moments_req* req, const uint32_t* obs, const double* d, int64_t n,
                                int skip, double* out)
{
    return acc_matsum_xy_given(b, req, obs, d, n, skip, out);
}
