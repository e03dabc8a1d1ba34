// Showing a value: the display opcode of an interactive expression
// statement. A 1 x 1 value prints on one line; larger ones print in boxed
// column blocks with row and column numbers (the lower triangle only when
// the matrix is symmetric); a matrix too wide for one column per block
// prints one line per element.
#pragma once
#include <cstdint>

// The handler of the display opcode: shows the top value and leaves it.
void tl_display();

// With fmt null, the display width of element (i, j) of v; otherwise prints
// it right-aligned in width columns (fmt being "%<width>s") and returns 0.
int tl_disp_elem(const char* fmt, int width, const void* v, int64_t i, int64_t j);
// Prints element (i, j) at its own width and ends the line.
void tl_disp_free(const void* v, int64_t i, int64_t j);
// Prints text as markup, cut after n characters.
void tl_disp_text_cols(const char* text, long length, long n);
