// The elementwise mappers: the frame of every scalar built-in. A handler
// sets its name and hands a scalar routine to a mapper, which checks the
// top one to four stack entries (the last argument on top), decides the
// result's shape by broadcasting, calls the routine once per result element
// and replaces the arguments by the result.
//
// Broadcasting: the result is R x K, the largest row and column counts;
// each argument must be R x K, a column of R rows, a row of K columns or
// 1 x 1 (else 3200). Elements are read at their broadcast positions; no
// expanded copy of an argument is made. The routines decide what a missing
// operand gives; the mappers never test for missing values.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_value.h"

using tl_fn1 = double (*)(double);
using tl_fn2 = double (*)(double, double);
using tl_fn3 = double (*)(double, double, double);
using tl_fn4 = double (*)(double, double, double, double);
using tl_fn6 = double (*)(double, double, double, double, double, double);
// A complex routine: (out real, out imaginary, real part, imaginary part).
using tl_cxfn = void (*)(double*, double*, double, double);

// The real mappers: every argument a real matrix (3102, then 3253). The
// break poll runs once per result row. The handler has set its name.
void tl_map1(tl_fn1 f);
void tl_map2(tl_fn2 f);
// As tl_map2, the routine receiving (second, first).
void tl_map2_rev(tl_fn2 f);
void tl_map3(tl_fn3 f);
void tl_map4(tl_fn4 f);

// The date family's own mappers: as the real mappers, except that the
// three- and six-argument forms leave views over time-series-operated
// variables as they are.
void tl_map3_dt(tl_fn3 f);
void tl_map4_dt(tl_fn4 f);
void tl_map6_dt(tl_fn6 f);

// The numeric mapper of one real or complex argument (3102, 3251): sets the
// name itself; a complex argument goes through cf (3253 without one) and
// stays complex, a real one through f and stays real. A temporary array
// (reference count 1) is overwritten in place. One break poll.
void tl_map_numeric(const char* name, tl_fn1 f, tl_cxfn cf);

// The shape of a broadcast over n arguments: false with 3200 stored when an
// argument does not conform. Shared with the families that broadcast by
// their own loops (C(), the date mappers).
struct tl_bcast {
    int32_t rows = 0, cols = 0;
};
bool tl_bcast_shape(tl_matrix* const* a, int n, tl_bcast* out);
// The row and column strides of an argument within a broadcast: its element
// (i, j) of the result is at i * rs + j * cs.
void tl_bcast_strides(const tl_matrix* v, int64_t* rs, int64_t* cs);
