// A user's text as a string literal of the command language, the one form
// every part of the program uses to put a typed text (a label, a note, a
// path, a diagram's text) into a command line it submits.
#pragma once
#include <string>

// "text", or `"text"' when the text holds a double quote. With
// escape_macros, "$" and "`" get a backslash so that the submitted line's
// macro expansion hands them on as they stand; without it (a line that is
// not expanded, or a text that goes inside a larger literal whose line
// escapes it once) they stay as typed. False for a text that no literal can
// hold: one holding "\"'" or a line break.
bool literal_quote(const std::string& text, bool escape_macros, std::string* out);
