// The lexer's two fixed word lists: set 0, the command words, and set 1,
// the function names of the matrix language's libraries. Each is one
// string of words in ascending byte order, every word followed by a blank.
#pragma once

const char* ov_syntax_command_words();
const char* ov_syntax_library_function_words();
