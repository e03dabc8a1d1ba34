// Random numbers in the matrix language: uniform draws, the generators'
// seeds and states, raw generator output, and the variates drawn as blocks
// over matrices of parameters.
//
// Every variate built-in has the shape rname(r, c, P1, ..., Pk): the result
// holds an r x c block of draws for each cell of the broadcast parameter
// matrix, laid out as that matrix tiled r times down and c times across.
// The frames below read r and c, check the parameters, make the result and
// hand a fill routine one run of c cells at a fixed stride per parameter
// cell and block row; the fill routines only draw.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

struct tl_matrix;

// A fill routine: n draws into cells[0], cells[stride], ... with generator
// kind (0 by the setting, 1 KISS32, 2 MT64) and parameters p[0..k-1].
// Parameters outside the domain give missing cells, never an error; a
// routine that sees Break stores the code in tl_errcode and returns.
using tl_rv_fill_fn = void (*)(int64_t n, double* cells, int64_t stride, int kind, const double* p);

// Writes value into n cells at the stride.
void tl_rv_fill(int64_t n, double* cells, int64_t stride, double value);

// A replication count (which 0 for rows, 1 for columns) from argument v:
// true with the count in *out, or false with tl_errcode set.
bool tl_rv_count(void* v, int which, int32_t* out);

// The frames over the top 2 + k stack entries (r, c, P1..Pk): on success
// the arguments are replaced by the result; on failure tl_errcode is set
// and the stack is as it was. what names the two parameters of frame2 in
// its nonconformability message.
void tl_rv_frame0(tl_rv_fill_fn fill, int kind);
void tl_rv_frame1(tl_rv_fill_fn fill, int kind);
void tl_rv_frame2(tl_rv_fill_fn fill, const char* what, int kind);
void tl_rv_frame3(tl_rv_fill_fn fill, int kind);

std::span<const tlb_row> tlb_random_rows();
