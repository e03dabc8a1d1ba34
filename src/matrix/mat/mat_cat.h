// matrix cat newname = M1 [sep M2 ...]: blocks joined side by side (",")
// and in bands one below another ("\"), each optionally transposed ("'"),
// with the row and column names of the blocks.
#pragma once
#include <cstdint>

struct tok_cursor;

// Reads the rest of the line from cur. newname is replaced only when the
// whole result has been built. 0, or 198, 111, 503, 908, 950.
int32_t mat_cat(tok_cursor* cur);
