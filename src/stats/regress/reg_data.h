// The observation passes of the regression fit: the sample's columns read a
// block at a time, centred at the overall means or at the means of the
// absorbed groups, and the sums the fit takes from them. Pieces of a fixed
// length run on the threads; their sums are added in piece order.
#pragma once
#include <cstdint>
#include <vector>

#include "matrix/fv_colblock.h"

struct syn_block;

struct reg_data {
    const syn_block* b = nullptr;
    std::vector<int32_t> elems;  // varlist elements of the columns (column 0 is y)
    int32_t K = 0;               // columns
    int64_t first = 1, last = 0; // observation range
    int32_t marker = 0;          // sample marker (nonzero in the sample)
    int32_t weight = 0;          // weight variable, 0 unweighted
    bool fweights = false;
    bool fv = false;             // columns are the factor-variable table's (elems index them)
    bool fv_block = false;       // ... and every one is read a block at a time (any thread)
    // Centres: column j of observation o is centred at centre[j] or, with
    // groups, at gmean[gid[o - first] * K + j].
    std::vector<double> centre;
    std::vector<int32_t> gid;    // absorbed group of each observation in range, -1 outside
    std::vector<double> gmean;
    std::vector<double> gweight; // each group's weight total
    int32_t ngroups = 0;
};

// The sample of parse b over its range: marker, weight variable (0
// unweighted), the varlist's elements as the columns.
void reg_data_sample(reg_data& d, const syn_block* b, int32_t marker, int32_t weight);

// In factor-variable mode, 198 with its message when the dependent
// variable (column 0) is a factor level or an interaction; else 0.
int32_t reg_fv_depvar_check(const syn_block* b);

// Whether the columns must be read on the engine's thread alone (values
// through the factor-variable table's one-observation reader, or
// time-series operators); factor-variable columns the block reader takes
// run on the threads.
bool reg_serial(const reg_data& d);

// In factor-variable mode, marks d.fv_block when every column is read by
// the block reader, so that the passes may run on the threads.
void reg_fv_block_check(reg_data& d);

// The values of one piece: col j at vals[j * len], the weight (1 when
// unweighted, 0 outside the sample) at w.
struct reg_piece {
    int64_t o0 = 0;
    int32_t len = 0;
    std::vector<double> vals, w;
    fvl::fv_block_vars vars;  // factor-variable columns: the variables read for this piece
};
void reg_read_piece(const reg_data& d, int64_t o0, int32_t len, reg_piece& p, bool centred);

// Observations per piece.
constexpr int32_t REG_PIECE = 8192;

// Weight total, the column sums (compensated, piece order) and the count
// of observations in the sample.
struct reg_sums {
    double W = 0;
    int64_t n = 0;
    std::vector<double> S;
};
int32_t reg_pass_sums(const reg_data& d, reg_sums& out);
// Ids (from 0, in order of first appearance) of the values of var
// (numeric or string) over the sample, -1 outside, per observation in range.
int32_t reg_group_ids(const reg_data& d, int32_t var, std::vector<int32_t>& gid, int32_t* ngroups);
// Groups of the absorb variable (numeric or string) over the sample, in the
// order they first appear, with their weighted means of every column.
int32_t reg_pass_groups(reg_data& d, int32_t absvar);
// The cross-products of the centred columns, both triangles, K x K.
int32_t reg_pass_cross(const reg_data& d, std::vector<double>& C);
// With coefficients c (column j >= 1 times c[j - 1]): the residual
// e = y - sum x_j c_j of the centred values, its weighted sum of squares and
// the weighted cross-products of e with each centred column j >= 1.
int32_t reg_pass_resid(const reg_data& d, const std::vector<double>& c, double* rss, std::vector<double>* xe);
