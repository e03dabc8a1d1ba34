// matrix dissimilarity: the line parsed into what the engine in
// src/stats (mv_dissim_matrix) takes.
#pragma once
#include <cstdint>

struct syn_block;
struct tok_cursor;

// The rest of the line after "dissimilarity": NAME = [varlist] [if] [in]
// [, options], parsed into b; the matrix NAME is replaced only on success.
int32_t matrix_dissimilarity(tok_cursor* cur, syn_block* b);
