// The parse snapshot that lets the by prefix parse a line once for all its
// groups.
#pragma once
#include <cstdint>

struct syn_block;

// One parse of the block (varlist and its groups, the if and weight
// programs, the option positions) kept as the object "symbol" of kind 3.
// The programs are copied byte for byte: their string literals stay owned
// by the block's own programs.

int32_t syn_snapshot_save(const syn_block* b);  // 0 or 950
// Restores the block from the snapshot; without one the block gets no
// varlist, groups, options, if or weights. 0 or 950.
int32_t syn_snapshot_load(syn_block* b);
void syn_snapshot_drop();
