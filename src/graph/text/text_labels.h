// The texts of the label ops of the graph devices: value labels (a
// variable's value in the op's display format) and coded labels (a code
// looked up in a class-system object or array).
#pragma once
#include <cstdint>
#include <string>

// The label of observation row of serset variable var: a numeric value by
// the display format, trimmed of blanks; a string value padded as a string
// format (%10s, %-10s) asks, other formats leave the string as it is.
std::string gr_value_label(int var, int64_t row, const char* format);
// The string member that code v names in the object called key: "__D_M"
// and the missing code's letter form, "__D_N%d" for a negative code, else
// "__D_%d". Empty when absent, empty or not a string.
std::string gr_coded_member(const char* key, double v);
// The same for the object's key (as a record carries it).
std::string gr_coded_member_of(uint64_t obj, double v);
// The string element at index truncate(v) of the array called key; empty
// when there is none or it is not a string.
std::string gr_coded_element(const char* key, double v);
std::string gr_coded_element_of(uint64_t arr, double v);
