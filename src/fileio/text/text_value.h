// One text field read into a numeric variable, shared by the text readers
// (free-format infile, dictionaries, infix): a number, a missing-value
// code, a text of the variable's value-label set, or, when asked, a new
// code added to that set.
#pragma once
#include <cstdint>

struct io_value_target {
    const char* lblname = "";     // the variable's value-label name ("" none)
    const char* varname = "";     // for the note
    bool automatic = false;       // unknown texts get new codes
};

// Reads text (NUL-terminated; blanks at both ends are ignored) into *out.
// A number or ".", ".a" to ".z" is read as such; a leading double quote
// marks a text that was quoted and is dropped before the label lookup.
// When nothing fits, *out is missing and the note "'text' cannot be read
// as a number for name[obs]" is printed (obs 0: without the bracket part).
// 0, or -1 after the note. The text may be changed in place (trimmed).
int32_t io_text_to_value(char* text, double* out, io_value_target* target, int64_t obs);
