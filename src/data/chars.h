// Characteristics: named texts attached to the dataset (_dta) or to a
// variable, such as _dta[_TStvar].
//
// Not built yet: no characteristic is defined, so every one reads as empty.
#pragma once
#include <cstddef>

// The text of owner[name] cut to n - 1 bytes into dst ("" when undefined).
char* dm_char_get_n(const char* owner, const char* name, char* dst, size_t n);
