// The buffers of start-up: the fixed buffers the engine takes once, the
// matrix work space test, and the report of the tracked blocks.
//
// The allocation wrapper and the buffer sizes every part uses are in
// mem_alloc.h (included here for the callers of both).
#pragma once
#include <cstdint>

#include "core/mem_alloc.h"

// Allocated once by mem_init_fixed, in this order: the syntax parser's
// variable list "vl_vr" (maxmaxvar + 1 numbers), the by prefix's variable
// list "by" (maxmaxvar + 1 16-bit numbers), the element records "vl_rcp"
// (maxmaxvar + 1 of 16 bytes), the macro-expansion buffer "macexp"
// (macrolen bytes), then the buffers of their owners (the console line, the
// macro scratch pool, the keyboard queue "keyio"), and last an untracked
// scratch buffer of the regular-expression functions. Null until then.
// The owners above the core come through engine_hooks.console_alloc and
// mem_owner_hooks (hooks.h).
extern int32_t* mem_vl_vr;
extern int16_t* mem_by_vars;
extern unsigned char* mem_vl_rcp;
extern char* mem_macexp;
extern char* mem_regex_scratch;
constexpr int64_t MEM_REGEX_SCRATCH_SIZE = 1100010;

extern int64_t mem_fixed_total;    // bytes of the tracked buffers (the memory report)
extern int64_t mem_matsize_bytes;  // the matrix work space matsize allows

// Hands back to the system the memory the allocator holds free. A long
// session's allocations and frees (each command's, each window's, each bus
// request's) leave free pages scattered through the allocator's heaps,
// which it keeps: the resident size creeps up while what is in use does
// not. Called while the engine waits at its prompt; it does the work at
// most once every few seconds.
void mem_release_free();

// The start-up memory: an empty object store, the fixed buffers and the
// matrix size test. 0, 5 (a buffer could not be had) or 6 (matsize
// refused).
int32_t mem_init_fixed();
// mem_init_fixed, and when it fails with other than the default sizes, an
// alert and a second try with the defaults.
int32_t mem_init_with_fallback();
void mem_set_defaults();  // matsize 100, maxmaxvar 120
// Whether n x (n + 11) doubles can be had; on success matsize becomes n.
// 0 or 1.
int mem_test_matsize(int32_t n);
void mem_free_fixed();

// Lists the tracked blocks with their addresses, sizes and names.
void mem_tracks_report();
