// Bounded copies, blank handling and tilde expansion of paths.
#pragma once
#include <cstddef>

// Copies at most size-1 bytes and always terminates; returns dst.
char* str_lcopy(char* dst, const char* src, size_t size);
// Removes leading and trailing blanks in place; returns the text.
char* str_trim(char* text);
const char* str_skip_blanks(const char* text);
// Expands a leading "~" or "~user" in place (the buffer holds a path of
// PATH_MAX_ORVEL bytes); with drop_dot, one trailing "." is removed too.
void util_expand_tilde(char* path, int drop_dot);
void util_swap_bytes(void* p, size_t n);
