// Cell edits as commands: the grid never stores a typed value itself. The
// text committed for the current cell becomes generate, replace, set obs and
// tostring lines typed into the engine with echo, so that they show in the
// Results and the Review and can be reproduced.
#pragma once
#include <cstdint>
#include <string>

struct deGrid;
struct strl_gso;

// The text the cell editors offer for a cell: a string as stored, a number
// by %10.0g (%15.0g for long and double) or by the plain format of its date
// kind, never its value label; the first 2,500 characters of a strL.
std::string deg_cell_edit_text(const deGrid* g, int64_t col, int64_t row);

// The printable copy of a binary strL the grid shows and offers for
// editing: 2,500 columns at most (cut with ".."), NUL bytes as \0, line
// ends as blanks.
std::string deg_binary_strl_text(const strl_gso* value);

// Whether a typed text is a number (blanks around it, "." and the empty
// text included). A text that is not loses its double quotes in *text.
bool deg_classify_text(std::string* text, double* value);

// The name of a column's variable, or the name a new variable in that
// column would get: the j-th free "var%d" from K + 1 up.
std::string deg_column_name(const deGrid* g, int64_t col);
std::string deg_new_var_name(int32_t j);

// A text as a quoted literal of the command language: "text", or `"text"'
// when it holds a double quote, with a backslash before every $ and `, so
// that no macro is expanded in it. False for a text that no literal can
// hold (one holding "' or a line break).
bool deg_quoted(const std::string& text, std::string* out);

// Builds and submits the commands for the edit of the current cell; true
// when commands were submitted. Nothing in browse mode or for an unchanged
// text; an edit is refused (*refused set, when given) for text typed into
// a numeric variable that holds values (the type-mismatch alert) or for a
// text no literal can hold (a beep).
bool deg_edit_to_command(deGrid* g, const std::string& text, bool* refused = nullptr);

// What a commit came to.
enum de_commit : int32_t { DE_COMMIT_NONE = 0, DE_COMMIT_SUBMITTED = 1, DE_COMMIT_REFUSED = 2 };

// The commit of an edit by a key: the commands, the selection dropped to
// the current cell, and the move in the key's direction, held back until
// the refresh after the commands when any were submitted. A refused edit
// stores nothing and moves nowhere: editing goes on over the same cell
// with the typed text (and edit_refused set, for the window to select it),
// so that a retype replaces it and never lands in the next observation.
de_commit deg_commit_and_move(deGrid* g, const std::string& text, int32_t direction);

// Switches between edit and browse mode. Browse goes ahead at once (editing
// ends and the current cell's text is shown again); so does edit when
// forced or when the user asked not to be warned. Otherwise nothing
// changes and the answer is false: the window asks first and, on the
// user's yes, calls again with force.
bool deg_set_edit_mode(deGrid* g, bool editable, bool force, bool warn);
