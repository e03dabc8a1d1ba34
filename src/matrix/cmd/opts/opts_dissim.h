// The dissimilarity measure option of the cluster commands and matrix
// dissimilarity, read from their line: which measure option is given,
// handed to the measure's chooser (stats/multivariate/mv_dissim.h) as
// values.
#pragma once
#include <cstdint>

struct syn_block;

// Reads the measure option from the parsed block b: *code, *power (the
// number of L() or Lpower(), else 0) and *dissim (1 for codes 17..24).
// Without an option: 198 when required, else code 20. With check_variables
// the similarities and Gower need two or more variables in the varlist.
// 0, 198 after its message, or the break code.
int32_t stat_dissim_options(syn_block* b, int32_t* code, double* power, bool required, bool check_variables,
                            uint8_t* dissim);
