// Variable names made from column headings, shared by the delimited-text
// reader, the spreadsheet layer and the import dialogs.
#pragma once

// Turns the NUL-terminated text in place (the result is never longer) into
// a variable-name candidate:
// plain ASCII keeps its digits, underscores and letters after the leading
// blanks and digits, lowered unless keep_case, at most 32 of them; other
// text keeps its letters, digits and underscores (case unchanged) after the
// leading white space and digits, at most 32 characters. Returns 1 when the
// result is a valid variable name, else 0 (the caller then uses a default
// name of its own).
int io_make_varname(char* text, bool keep_case);
