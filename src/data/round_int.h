// Numbers rounded to integers, refusing what a 64-bit integer would not
// hold exactly.
#pragma once
#include <cstdint>

// Rounds x to the nearest integer (floor(x + 0.5)); when the result lies
// within plus or minus 9007199254740990 it goes to *out and the result is
// false. Otherwise (missing values included) *out is left alone: true.
bool util_round_to_long(int64_t* out, double x);
// Stores n as a double in *out and returns it.
double util_int_to_dbl(double* out, int n);
