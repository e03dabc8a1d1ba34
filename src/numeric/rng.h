// The engine's uniform random-number generators: the oldest 31-bit
// multiplicative congruential generator, KISS32 and the 64-bit Mersenne
// Twister. Their state is global, one stream per generator; every random
// function of the expression language and the variate routines draw here.
//
// A generator kind is 0 (the generator the rng setting and the user
// version choose), 1 (KISS32) or 2 (MT64).
#pragma once

#include <cstdint>
#include <string>

// Whether a draw of this kind comes from MT64 (else KISS32), leaving aside
// the oldest generator that rng_uniform takes for old versions.
bool rng_kind_is_mt64(int kind);

// ---- Draws ------------------------------------------------------------------------------
// A uniform in [0,1) or (0,1) by generator; the oldest generator whatever
// the kind when the version or the user version is below 3.20.
double rng_uniform(int kind);
// n draws of rng_uniform(kind) into out, in order: the same values and the
// same state afterwards as n calls.
void rng_uniform_fill(int kind, double* out, int64_t n);
// n draws of one generator into out, as n calls of its uniform function.
void rng_old_uniform_fill(double* out, int64_t n);
void rng_kiss32_uniform_fill(double* out, int64_t n);
void rng_mt64_uniform_fill(double* out, int64_t n);
// n raw outputs of one generator into out: the same words and the same
// state afterwards as n calls of rng_mt64_next or rng_kiss32_next.
void rng_mt64_next_fill(uint64_t* out, int64_t n);
void rng_kiss32_next_fill(uint32_t* out, int64_t n);
// The generator that rng_uniform(kind) draws from under the settings and
// versions in force.
enum rng_source { RNG_SRC_OLD, RNG_SRC_KISS32, RNG_SRC_MT64 };
rng_source rng_uniform_source(int kind);
// a + (b - a) u, or . for bounds that are missing, out of range, reversed
// or closer than 2^-51.
double rng_uniform_ab(int kind, double a, double b);
// A whole number in [floor(a), floor(b)], or . for invalid bounds.
double rng_uniformint(int kind, double a, double b);
double rng_old_uniform();
double rng_kiss32_uniform();
uint32_t rng_kiss32_next();
double rng_mt64_uniform();
uint64_t rng_mt64_next();

// ---- KISS32 seeding, state text and behaviour codes --------------------------------------
constexpr int RNG_KISS32_STATE_LEN = 41;
void rng_kiss32_seed(int32_t seed);
// Writes the 41-character state text and a NUL into buf (at least 42 bytes).
char* rng_kiss32_state_str(char* buf);
// 0 when the text was installed, 1 when it is invalid (nothing changes).
int rng_kiss32_set_state(const char* text);
int rng_kiss32_code_of_version(int version);
int rng_kiss32_version_of_code(int code);
int rng_kiss32_code();
// Writes the n low bytes of value as 2n lower-case hex digits, most
// significant first (no NUL).
void rng_hex_bytes(char* dst, uint64_t value, int n);

// ---- MT64 seeding and state text --------------------------------------------------------
constexpr int RNG_MT64_STATE_LEN = 5011;
void rng_mt64_seed(int32_t seed);
int rng_mt64_state_kind(int version);
// Writes the 5011-character state text and a NUL (buf of at least 5012 bytes).
char* rng_mt64_state_str(char* buf);
// 0 when installed, 1 when invalid (nothing changes).
int rng_mt64_set_state(const char* text);

// The check value of a state text: h = 31 h + c over the bytes, mod 20009.
uint32_t rng_state_check(const char* text, int n);
// A state text as a message shows it: one of more than 25 characters
// becomes its first 19, "..." and its last 3 (characters, not bytes: a
// UTF-8 sequence is never cut).
std::string rng_state_abbrev(const char* text);

// Start-up: the KISS32 behaviour code from the version in force; every
// generator back at its initial state.
void rng_startup(int version);
