// Whether a command's options hold "clear", read before the line is parsed:
// the readers that replace the dataset refuse to start over data in memory
// without it.
#pragma once

struct tok_cursor;

// The word "clear" among the options (after the comma, outside
// parentheses); the cursor is not moved.
bool fio_line_has_clear(const tok_cursor& cur);
