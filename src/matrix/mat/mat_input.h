// Matrices typed as numbers (matrix input), the block copy of old
// versions (matrix NAME = SRC[rows, cols]), conversion of a named matrix to
// another storage type, and creation of a default-named matrix in an
// operand slot's family.
#pragma once
#include <cstdint>

struct tok_cursor;
struct mat_handle;

// NAME = (1, 2 \ 3, 4) from the cursor (the subcommand word already read).
// Commas between numbers are optional. A failure (198, 503 rows of unequal
// length, 908 more than matsize rows or columns, 909, 950, the break code)
// leaves an existing matrix of the name as it was, except when the store
// fails after the old matrix was dropped.
int32_t mat_input(tok_cursor* cur);

// SRC[rowrange, colrange] from the cursor (just after "=") copied as the
// ordinary matrix target with the matching row and column names. A range
// is a..b of 1-based bounds ("." an open end) or a quoted row or column
// name ("eq:" all elements of an equation).
int32_t mat_old_subscript(tok_cursor* cur, const char* target);
// One range of the source's stripe of the given kind: 1-based first and
// last, last MAT_OPEN_BOUND for an open end.
constexpr int32_t MAT_OPEN_BOUND = 32767;
int32_t mat_parse_range(tok_cursor* cur, const char* src, int32_t stripe_kind, int32_t* first, int32_t* last);
// A bound: "." the open value, else an integer 1 ... 32767 (198), at most
// matsize (908).
int32_t mat_parse_bound(const char* token, int32_t* place);

// The matrix (name, kind) rewritten with the storage type; 111 when it does
// not exist, 908 when it does not fit a matsize work array (ws), 950 when
// the store fails (the matrix then dropped).
int32_t mat_set_storage(int32_t type, const char* name, int32_t kind, double* ws);
// A new matrix in the family of the slot letter with default names: 950
// when it cannot be made, or the naming's code (the matrix dropped).
int32_t mat_create_slot(mat_handle* h, const char* slot, int32_t type, int32_t rows, int32_t cols);
