// matrix eigenvalues re im = A: the eigenvalues of a square matrix, real
// parts in the row vector re (row name "real") and imaginary parts in im
// (row name "complex"), both with A's column names, through LAPACK's DGEEV.
#pragma once
#include <cstdint>

struct tok_cursor;

// Reads "re im = A" from cur (the subcommand word already taken). Returns 0, a parse or matrix return code (198, 111, 503, 504,
// 950), 9506 when LAPACK gave up, 9507 when DGEEV reports a failure (re and
// im then left in place), or the break code (re and im dropped).
int32_t mat_eigenvalues_cmd(tok_cursor* cur);
