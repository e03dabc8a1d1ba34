// Substring tests on NUL-terminated byte texts.
#pragma once

// 1 when pattern occurs in text, else 0 (an empty pattern occurs
// everywhere).
int str_contains(const char* text, const char* pattern);
