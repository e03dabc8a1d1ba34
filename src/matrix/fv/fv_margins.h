// A margins specification (factor variables and their interactions, with
// the options atequations, equation(), asobserved, reweight and dunnett)
// read against the coefficient stripe of the current estimates: per cell
// and selected equation the values at which the coefficients are
// evaluated, the cells' labels, and per term its comparison matrix with
// the comparisons' labels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "matrix/fv/fv_contrast_builders.h"

struct fv_margins_result {
    // How far the reading got: 1 the balanced flag, 2 the at rows, 3 the
    // labels, 4 the comparisons.
    int32_t stage = 0;
    double balanced = 1;                  // every factor's recorded frequencies alike
    ctr_matrix at;                        // m E rows, one column per coefficient
    std::vector<std::string> label_eq;    // per cell and block
    std::vector<std::string> label_text;
    std::vector<ctr_matrix> comps;        // T x E, term t of block k at t + k T
    std::vector<std::string> comp_eq;     // per comparison and block
    std::vector<std::string> comp_text;
};

// 0, or the first failing step's code after its message: 301 without
// estimates, the parser's codes, 198 for options and terms, 100 without
// terms, 303 for an equation the stripe lacks, 111 for factors and levels
// it lacks, 322 for a term with one cell, 908 beyond matsize. With
// alt_rows the at rows hold the cell's own columns only and the labels
// carry equation names whenever the stripe has them.
int32_t fv_margins_parse(const char* spec, bool with_eqns, bool alt_rows, fv_margins_result* out);

// The comparisons of c cells: with reference (0 .. c-1) each cell against
// it (c - 1 rows), else every pair i < j as -1 at i and +1 at j, pairs in
// order of i then j. 322 after its message for c < 2, 908 beyond matsize.
int32_t fv_pairwise(int32_t c, int32_t reference, ctr_matrix* out);
