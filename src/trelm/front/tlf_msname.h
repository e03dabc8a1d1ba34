// The check of a text as one element of a matrix stripe (a row or column
// name, with time-series operators or factor-variable notation), rewritten
// in the canonical form the stripe writer produces.
#pragma once
#include <cstddef>
#include <cstdint>

// 198 (nothing printed) for a text with a blank; the stripe parser's code
// (its "invalid matrix stripe;" message unless quiet) for one that is no
// element; else the canonical text written back into text within capacity
// bytes: 0, or the writer's code when it does not fit.
int32_t ms_canon_name(char* text, size_t capacity, int quiet);
