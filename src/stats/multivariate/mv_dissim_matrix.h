// matrix dissimilarity: the measure engine over the used observations (or
// the variables) into a matsize-strided work array, and the command.
#pragma once
#include <cstdint>

struct syn_block;
struct tok_cursor;

// Fills rows and columns 1..N of ws (row stride matsize) with the measure
// between objects: the n observations obs (ascending) in the observations
// form, else the nv variables vars; the oneminus or standard transform, then
// mirrored. 0, 198 after its message, 9391, or the break code.
int32_t mv_dissim_compute(double* ws, int32_t code, const uint32_t* obs, int32_t n, const int32_t* vars, int32_t nv,
                          bool obsform, bool prop, double power, bool oneminus, bool standard);

// The command from the token after "dissimilarity": NAME = [varlist] [if]
// [in] [, options]; the matrix NAME is replaced only on success.
int32_t mv_matrix_dissimilarity(tok_cursor* cur, syn_block* b);
