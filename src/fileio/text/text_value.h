// One text field read into a numeric variable: a number, a missing value,
// or a text that the variable's value labels know, the way the text readers
// and input take values.
#pragma once
#include <cstdint>

struct vl_set;

// Reads text for numeric variable var into *value: the trimmed text as a
// number ("." and ".a" to ".z" as missing); else the value that *set gives
// the text (an opening double quote dropped); else, with automatic, a new
// code one above the largest of the set named by var's value-label name (1
// for a new set), added under the text (*set then points to the set as it
// is now); else . and the note "'TEXT' cannot be read as a number" (with
// " for NAME[obs]" when obs is above 0). 0, or -1 after the note.
int32_t io_text_to_value(const char* text, double* value, const vl_set** set, uint32_t var, bool automatic,
                         int64_t obs);
