// Numbers as texts: the engine of tostring. Each observation's value is
// rendered by a numeric display format with the decimal point a period
// whatever the dp setting, blanks at both ends dropped, so a missing value
// reads "." (or ".a" ...) as it is displayed. A text is exact when it reads
// back (as real() reads it) to the value the variable stores.
#pragma once
#include <cstdint>

// Over observations 1..N of the numeric variable var: the widest text in
// bytes (at least 1) and the number of values whose text is not exact.
void dm_tostring_measure(uint32_t var, const char* fmt, int32_t* width, int64_t* inexact);
// Fills the string variable dst with the texts of var. 0, or 1 on Break.
int32_t dm_tostring_fill(uint32_t var, uint32_t dst, const char* fmt);
// Turns var into a string variable of type str_type holding its texts. The
// name, position, variable label and characteristics stay; the value-label
// name goes (strings carry none) and a sort order is cut at var. 0, 1 on
// Break or the store's code: then var is left as it was.
int32_t dm_tostring_replace(uint32_t var, const char* fmt, uint16_t str_type);
