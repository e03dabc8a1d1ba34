// The internal command _s57, a test bench for the dataset store: a sorted
// observation index built into a new variable, the internals of the strL
// store, and the buffered binary file layer driven step by step.
#pragma once
#include <cstdint>

struct tok_cursor;

int32_t cmd__s57(tok_cursor& cur);

// Closes the file that "_s57 ufile open" left open (at shutdown).
void s57_shutdown();
