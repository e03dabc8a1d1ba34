// In-place transposition of a numeric array's storage (the linear-algebra
// library's service): the rows x cols elements of a real or complex
// row-major array become its cols x rows row-major (that is, its rows x
// cols column-major) layout without a second array of the same size. The
// header's rows and cols stay as they are.
#pragma once

// 0, or 1 with tl_errcode set: 3102 a function object, 3251 not numeric,
// 3103 a view, 3900 out of memory.
int tlb_transpose_data(void* v);
