// The one conversion of number texts, with missing values and hexadecimal
// reals ("1.0x+3ff"), shared by every part that reads numbers.
#pragma once
#include <cstdint>

int syn_is_int_text(const char* text);
int syn_hexreal_kind(const char* text, const char** marker);
void syn_hexreal_value(double* out, const char* text);
int syn_str_to_num(const char* text, double* out, int allow_missing);
// The same for a value read as data (a cell, real()): a decimal number past
// the largest non-missing value, an overflow to an infinity included, is
// ".". syn_str_to_num keeps such a number as strtod gives it.
int syn_str_to_value(const char* text, double* out, int allow_missing);
// x as a data value: "." for x past the largest non-missing value or an
// infinity, else x.
double syn_num_as_value(double x);
// An integer text: the code of syn_is_int_text (0 integer, 1 characters
// follow the digits, 2 no digits), or 3 when the digits give a number
// outside the 32-bit range. *out receives the leading integer for 0 and 1.
int syn_str_to_int(const char* text, int32_t* out);
int syn_str_to_int32(const char* text, int32_t* out);
int syn_double_to_int(int32_t* out, double value);

// Confidence and credible levels: "95", "+095.5", "99.99"; two integer
// digits (leading zeros and a "+" allowed) and at most two decimals, so
// 10 to 99.99. With report, a failure prints its message at the error
// level; the result is 0 or 198.
int syn_level_parse(double* out, const char* text, int report);
int syn_clevel_parse(double* out, const char* text, int report);
// The level as the settings show it: 95, 99.5, 99.99 (dst of at least 130 bytes).
char* syn_level_text(char* dst, double level);
