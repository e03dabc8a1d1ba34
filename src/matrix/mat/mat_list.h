// matrix list: a matrix of any family printed with its row and column
// names, in panels of columns that fit the line, only the lower triangle of
// a symmetric matrix.
#pragma once
#include <cstdint>

struct tok_cursor;
struct syn_block;

// Options of a listing.
struct mat_list_opts {
    const char* title = nullptr;  // null or "": none
    const char* format = "%10.0g";
    bool header = true, names = true, blank = true, half = true, dotz = true;
};

// The version a "matrix list" was typed under while the command file that
// lists from version 11 on runs it under an older one (0 otherwise): the
// estimation names it may use are that version's.
extern int16_t mat_list_request_version;

// Reads "reference [, options]" from the cursor into the parse block b and
// lists. 0, the break code, or an error code after its message (111 for a
// matrix that does not exist, 120 for an invalid format).
int32_t mat_list(tok_cursor* cur, syn_block* b);

// Lists the matrix (name, kind) under the display text shown.
int32_t mat_list_matrix(const char* name, int32_t kind, const char* shown, const mat_list_opts& o);
