// The sort seed and its generator: a 31-bit congruential generator for
// random tie-breaking in sorting and a few commands.
#pragma once
#include <cstdint>

// A 31-bit congruential generator for random tie-breaking in sorting and a
// few commands; its state is the sort seed (1001 at start-up).

// Draws will lie from low to high; returns high - low. The width is held
// as a double, so that a range spanning more than the int32 range (low
// near -2^31, high near 2^31) keeps its true width.
double rng_lcg_range(int32_t low, int32_t high);
int32_t rng_lcg_draw();
// n draws into out: the same numbers and the same state afterwards as n
// calls of rng_lcg_draw.
void rng_lcg_draws(int32_t* out, int64_t n);
int32_t sortseed_value();
// The seed as decimal text in a new allocation (free()), null without memory.
char* sortseed_text();
// Sets the seed from a text read up to its first "X", which must be digits
// of a value from 1 to 2^31 - 1 (a seed of 0 would hold every later draw
// at 0). 0, 198 ("invalid sortseed", the seed unchanged) or 909.
int32_t sortseed_set(const char* text);
// The sort seed as a new session finds it.
void sortseed_reset();
