// The decompositions of the matrix command: symeigen, svd and eigenvalues.
// Each reads the rest of its line from the cursor (the subcommand word
// already taken), builds its results in the temporaries "<mat1>" ... and
// moves them to the users' names only when everything succeeded.
#pragma once
#include <cstdint>

struct tok_cursor;

// matrix symeigen X v = A: the eigenvectors of symmetric A (columns, named
// e1 ...; rows named like A's) and the row vector of eigenvalues, largest
// first.
int32_t matrix_symeigen(tok_cursor* cur);
// matrix svd U w V = A: A = U diag(w) V' for A with at least as many rows as
// columns. U, w and V are dropped before the decomposition runs.
int32_t matrix_svd(tok_cursor* cur);
// matrix eigenvalues re im = A: real and imaginary parts of the eigenvalues
// of square A.
int32_t matrix_eigenvalues(tok_cursor* cur);
