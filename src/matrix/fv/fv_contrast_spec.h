// A contrast specification (a factor-variable varlist whose factors carry
// contrast operators, with the options atequations, equation(),
// asobserved, reweight, remap and lincom) read against the coefficient
// stripe of the current estimates: per term and equation block its
// contrast matrix, its group matrix and its term group; the margin weight
// rows over the coefficients; and the names of the contrast rows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "matrix/fv/fv_contrast_builders.h"

struct fv_contrast_result {
    std::vector<ctr_matrix> contrasts;  // T x E, term t of block k at t + k T
    std::vector<ctr_matrix> groups;     // the same slots
    std::vector<double> term_groups;    // the same slots
    ctr_matrix margins;                 // M E rows, one column per coefficient
    std::vector<std::string> eq_names;  // per contrast row and block
    std::vector<std::string> names;
    bool contrast = false;              // some factor carries a contrast operator
};

// 0, or the failure's code after its message: 301 without estimates, 100
// without terms, 198 and 111 for the specification, 322 for a factor with
// one level, 503 for user contrasts that do not fit.
int32_t fv_contrast_parse(const char* spec, bool eqns_ok, bool slash_ok, bool indicator, fv_contrast_result* out);
