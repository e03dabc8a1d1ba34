// Characteristics: named texts attached to the dataset (_dta) or to a
// variable, such as _dta[_TStvar].
//
// A stand-in until the characteristic store joins the dataset: the texts
// are kept by owner and name for the session, apart from any dataset, and
// nothing saves or drops them with the data.
#pragma once
#include <cstddef>

// The text of owner[name] cut to n - 1 bytes into dst ("" when undefined).
char* dm_char_get_n(const char* owner, const char* name, char* dst, size_t n);
// Defines owner[name] as text; an empty text removes it. 0.
int dm_char_set(const char* owner, const char* name, const char* text);
// Removes every characteristic.
void dm_char_clear_all();
