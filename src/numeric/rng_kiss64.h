// The 64-bit KISS generator behind __sys_kiss64(): a multiply-with-carry,
// an xorshift and a linear congruential generator added. Its state belongs
// to this function alone: it starts at the published example state and no
// seeding of the user's generators reaches it, so every run yields the same
// sequence for the same calls.
#pragma once
#include <cstdint>

// Sets the range [lo, hi] (lo <= hi) of the draws that follow.
void rng_kiss64_range(uint64_t lo, uint64_t hi);
// One integer uniform on the range, by rejection on the top bits of the
// outputs; a range of one value returns it without advancing the generator.
int64_t rng_kiss64_draw();
// Puts the generator back in its start-up state, as a fresh process has it
// (for a session reset that stands for a new process).
void rng_kiss64_restart();
// The next raw 64-bit output.
uint64_t rng_kiss64_next();
// __sys_kiss64(a, b): an integer uniform on [a, b], or missing when a or b is
// missing, negative, above 2147483620, or a > b (the generator untouched).
double rng_sys_kiss64(double a, double b);
