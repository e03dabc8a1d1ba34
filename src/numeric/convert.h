// Rounding, and conversions between the double used in every computation
// and the narrower storage types of a dataset variable (byte, int, long,
// float) with their missing codes.
//
// Storage codes: byte -127..100 ordinary, 101 + k for the k-th missing
// value (k = 0 for ., 1..26 for .a .. .z); int -32767..32740 and 32741 + k;
// long -2147483647..2147483620 and 2147483621 + k; float below 2^127 in
// magnitude, and 2^127 x (1 + k/4096) for the missing values. Nothing here
// fails: a value outside a type's range becomes the type's ., a missing
// value keeps its letter both ways, and a letter past .z becomes . .
#pragma once
#include <cstdint>

// ---- Rounding --------------------------------------------------------------------------

// floor(x / unit + 0.5) * unit: ties go up for a positive unit
// (num_round(-2.5, 1) is -2). unit 0 gives x; a missing unit gives .; a
// missing x is returned with its own letter.
double num_round(double x, double unit);
// num_round(x, 1) as an int: 2147483647 at or above it (every missing x),
// -2147483647 at or below it.
int32_t num_round_int(double x);
// num_round(x, 1) as a long storage value: above 2147483620 (every missing
// x) the long code of ., below -2147483647 the value -2147483648.
int32_t num_round_long(double x);
// num_round(x, 1) clamped to the whole 32-bit range.
int32_t num_round_int32(double x);
// Integer part towards zero, floor and ceiling; missing values unchanged.
double num_trunc(double x);
double num_floor(double x);
double num_ceil(double x);

// ---- Double to storage value (truncating, never rounding to nearest) ---------------

int8_t num_double_to_byte(double x);
int16_t num_double_to_int(double x);
int32_t num_double_to_long(double x);
// Writes the float for x and returns 1 when what it wrote is a missing
// code, else 0. Magnitudes below 2^-127 give +0; a missing x gives the
// float missing value of the same letter; anything that does not round to
// a float below 2^127 in magnitude (a value just below 2^127 included,
// infinities and NaN too) gives the float . .
int num_double_to_float(float* out, double x);

// ---- Storage value to double ------------------------------------------------------------

double num_byte_to_double(int8_t v);
double num_int_to_double(int16_t v);
double num_long_to_double(int32_t v);
// The float widened exactly; one whose magnitude lies in [2^127, 2^128) is
// the double missing value with the same letter (positive sign).
double num_float_to_double(const float* f);
