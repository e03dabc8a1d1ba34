// The r() saved results: scalars and macros that commands post for the
// caller to read. They live in the named-object store (r() scalars and
// macros have kinds of their own); posting a name again replaces it.
#pragma once
#include <cstdint>

constexpr int16_t RES_ORDINARY = -1;

void res_r_clear();
int32_t res_r_post_scalar(const char* name, int16_t category, double value);
int32_t res_r_post_macro(const char* name, const char* text, int16_t category);
// Null when there is no such result.
const double* res_r_scalar(const char* name);
const char* res_r_macro(const char* name);

// The numbered results of the older commands (slots 0 to 20), read by the
// expression function _result(); system missing until a command fills them.
constexpr int RES_LEGACY_SLOTS = 21;
extern double res_legacy_slots[RES_LEGACY_SLOTS];
