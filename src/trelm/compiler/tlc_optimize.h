// The peephole optimiser of the matrix-language compiler.
//
// It works in place on the unit's code and patch marks (tlc_emit.h) after
// the tags are resolved and before the literal pools are appended: every
// jump operand then carries a jump mark and no other word does, so jump
// addresses can be kept right while code is deleted and moved.
#pragma once
#include <cstdint>

// Runs both passes. Aborts the compile on a jump that never reaches code
// ("too many recursive goto's").
void tlc_optimise();

// The position of the instruction after the one at position.
int32_t tlc_next_op(int32_t position);
// Deletes words from..to-1. Unless forced it refuses (returns 1) when a jump
// lands inside; otherwise marks inside die, addresses and mark positions
// past from come down, and it returns 0.
int tlc_delete(int32_t from, int32_t to, bool force);
// True when some jump lands in from..to-1.
bool tlc_is_target(int32_t from, int32_t to);
// Where position goes when the block [start, end) moves: down to dest, or
// up so that it ends at dest.
int32_t tlc_remap(int32_t position, int32_t start, int32_t end, int32_t dest);
