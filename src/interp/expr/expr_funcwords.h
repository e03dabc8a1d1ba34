// Word tests over the expression language's function table, for the
// editors' colouring: nonzero when the NUL-terminated word names a function
// of that class. Each class is sorted once, on its first test.
#pragma once

// The main table and the special forms (abs, cond, r ...).
int expr_is_func_word(const char* word);
// The functions of any number of arguments (recode, irecode, max, min, round).
int expr_is_vararg_func_word(const char* word);
// The functions of or giving a matrix (det, trace, I ...).
int expr_is_matrix_func_word(const char* word);
