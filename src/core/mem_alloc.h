// The allocation wrapper, the tracked blocks of the memory report and the
// sizes of the engine's buffers.
//
// Everything here stands on the C library alone, so that every other module
// of the core may use it.
#pragma once
#include <cstdint>

extern int32_t matsize;
extern int32_t maxmaxvar;
extern int32_t conslen;   // length of the console line buffer
extern int32_t macrolen;  // length of the macro-expansion buffer

// Blocks are released with free(). A request of 0 bytes yields a unique
// block of 1 byte; requests above MEM_ALLOC_MAX are refused (null).
constexpr int64_t MEM_ALLOC_MAX = int64_t(1) << 40;
void* mem_alloc(int64_t n);
// Once at start-up: blocks of MEM_OWN_MAPPING bytes and more get mappings
// of their own, given back whole when freed.
constexpr int64_t MEM_OWN_MAPPING = int64_t(1) << 20;
void mem_heap_setup();
// For tests: when positive, each mem_alloc counts it down and the one that
// brings it to 0 is refused, as when memory runs out.
extern int32_t mem_fail_countdown;

// Tracked allocations: the first MEM_TRACKS_MAX are remembered by name for
// the memory report (memory.h).
constexpr int MEM_TRACKS_MAX = 20;
void* mem_track_alloc(int64_t size, const char* name);
int mem_track_count();
void mem_tracks_reset();
// Track i (0 <= i < mem_track_count()): its block, bytes and name.
void mem_track_at(int i, const void** addr, int32_t* size, const char** name);
// Bytes of all the tracked blocks.
int64_t mem_tracks_total();
