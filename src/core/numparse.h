// The one conversion of number texts, with missing values and hexadecimal
// reals ("1.0x+3ff"), shared by every part that reads numbers.
#pragma once
#include <cstdint>

int syn_is_int_text(const char* text);
int syn_hexreal_kind(const char* text, const char** marker);
void syn_hexreal_value(double* out, const char* text);
int syn_str_to_num(const char* text, double* out, int allow_missing);
int syn_str_to_int32(const char* text, int32_t* out);
int syn_double_to_int(int32_t* out, double value);
