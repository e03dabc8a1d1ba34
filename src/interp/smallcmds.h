// Small pieces beside the interpreter: the parse snapshot that lets the by
// prefix parse a line once for all its groups, the table of legacy message texts, the per-program profile
// record, the sort-seed generator and the helpers of the random-number
// state texts.
#pragma once
#include <cstddef>
#include <cstdint>

struct tok_cursor;
struct syn_block;

// ---- The parse snapshot ---------------------------------------------------------------
//
// One parse of the block (varlist and its groups, the if and weight
// programs, the option positions) kept as the object "symbol" of kind 3.
// The programs are copied byte for byte: their string literals stay owned
// by the block's own programs.

int32_t syn_snapshot_save(const syn_block* b);  // 0 or 950
// Restores the block from the snapshot; without one the block gets no
// varlist, groups, options, if or weights.
void syn_snapshot_load(syn_block* b);
void syn_snapshot_drop();

// ---- Legacy message texts --------------------------------------------------------------

constexpr int CMD_MSG_COUNT = 105;  // entries 0 .. 104; each shorter than 80 bytes
// Copies entry i ("" for an empty or unknown entry) into dst; returns dst.
char* cmd_msg_text(char* dst, int i);

// ---- The profile record -----------------------------------------------------------------
//
// Per program, per item: the accumulated time and the number of runs. An
// item is keyed by its text cut to 127 bytes.

// Adds time (and, with count, a run) to the item of the program. Nothing
// is recorded for an empty program or item, or for the program "profiler".
int32_t prog_profile_add(const char* program, const char* item, int count, double time);
// The item's totals: true when it has been recorded.
bool prog_profile_get(const char* program, const char* item, double* time, double* runs);
void prog_profile_clear();

// ---- The sort seed and its generator -------------------------------------------------------
//
// A 31-bit congruential generator for random tie-breaking in sorting and a
// few commands; its state is the sort seed (1001 at start-up).

// Draws will lie from low to high; returns high - low.
int32_t rng_lcg_range(int32_t low, int32_t high);
int32_t rng_lcg_draw();
int32_t sortseed_value();
// The seed as decimal text in a new allocation (free()), null without memory.
char* sortseed_text();
// Sets the seed from a text read up to its first "X": |value|, 0 taken as
// 1001. 0, 198 ("invalid sortseed") or 909.
int32_t sortseed_set(const char* text);
// The sort seed as a new session finds it.
void sortseed_reset();

// ---- Helpers of the random-number state texts ------------------------------------------------

// The polynomial hash (h = 31 h + byte, unsigned 32-bit) modulo 20009.
int32_t cmd_str_hash(const void* bytes, size_t length);
// Decodes 2n lower-case hexadecimal digits into n bytes, then reverses them
// so that the text reads most significant byte first. Other characters
// give the half-byte 255 (a garbage byte).
void syn_hex_decode(void* dst, const char* hex, size_t n);

// Clears the Break flag and the interface's pending Break.
void cmd_break_clear();
