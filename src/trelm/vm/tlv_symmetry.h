// Exact symmetry tests of square matrices, as the matrix display and the
// storage of classic matrices ask them: no tolerance, every pair of
// mirrored elements compared as stored.
#pragma once

// 1 when v is a square matrix (of any element type) equal to its transpose
// (complex: both parts), else 0.
int tlb_is_symmetric(const void* v);
// 1 when v is a square complex matrix equal to its conjugate transpose, or
// a square real matrix equal to its transpose, else 0.
int tlb_is_hermitian(const void* v);
