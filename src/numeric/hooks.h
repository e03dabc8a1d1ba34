// The numerical library's one seam: its calls up to the interpreter.
//
// The library sits below the interpreter, yet the integer-list reader hands
// lists without ranges to the interpreter's number-list reader. The
// interpreter fills the slot at start-up (interp_install); an empty slot
// makes such a list invalid (198).
#pragma once
#include <cstdint>

struct tok_cursor;

struct num_hooks_t {
    // The interpreter's integer number-list reader (syn_numlist_ints): the
    // count read, or minus the number-list code; the cursor is left as it
    // was (interp_install).
    int32_t (*numlist_ints)(tok_cursor* cur, const char* text, int32_t* out, int min_count, int max_count, int flags,
                            int32_t lo, int32_t hi) = nullptr;
};
extern num_hooks_t num_hooks;
