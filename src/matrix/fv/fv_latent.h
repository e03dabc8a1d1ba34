// Latent variables of varlists: the engine-wide list of latent-variable
// names that the structural-equation commands share with the varlist
// parser, and the found-names list of one name part of a varlist.
//
// The name list holds names of at most 128 bytes in order of declaration.
// Its convention says which names are latent: 1 (the default) names that
// begin with a capital letter, the list growing as the parser meets them;
// 0 only the names declared (by _lvset with names, from a latent()
// option). The list lives until the session ends; lv_list_reset empties it.
#pragma once
#include <cstdint>

namespace fvl {

// ---- The latent-variable name list ------------------------------------------------------

// Creates the list on first use (capital-letter convention, capacity the
// maximum number of variables). 0, or 950 after "internal error;" and
// "could not allocate space for latent variable names".
int32_t lv_list_ensure();
// Empties the list and sets the convention (1 capital letters, 0 declared
// names); the list is made anew when its capacity is not the maximum
// number of variables. 0 or 950 with its message.
int32_t lv_list_reset(int capital);
// The convention (1 capital letters, 0 declared names); the count of names;
// the capacity (0 before the list exists); name k from 1 ("" out of range).
int lv_list_capital();
int32_t lv_list_count();
int32_t lv_list_capacity();
const char* lv_list_name(int32_t k);
// The 1-based number of name, or 0; with abbreviations a unique
// abbreviation is taken (an exact name first) and -1 means ambiguous.
int32_t lv_list_find(const char* name, int abbreviations);
// Adds a name (checked as a name: 198 with the message); 103 when the list
// is full, even for a name already listed; otherwise a name already listed
// is ignored; 950 when the list cannot be made.
int32_t lv_list_add(const char* name);
// Removes a name, closing the gap (nothing when absent).
void lv_list_remove(const char* name);

// ---- The found-names list of one name part --------------------------------------------

constexpr int32_t FV_FOUND_LEVELVARS = 8;

struct fv_found {
    int16_t* vars = nullptr;     // dataset variables, in the order found
    int16_t* latents = nullptr;  // latent-variable numbers (lv_list_find)
    int16_t levelvars[FV_FOUND_LEVELVARS] = {};  // 0 stands for _all
    int32_t nvars = 0, nlatents = 0, nlevelvars = 0;
    int32_t capacity = 0;
};

// Sizes the lists for capacity names each. 0; 111 with the standard
// message when capacity is 0 or less; 950.
int32_t fv_found_init(fv_found* f, int32_t capacity);
// 0, or 103 with the standard message when full.
int32_t fv_found_add_var(fv_found* f, int32_t var);
int32_t fv_found_add_latent(fv_found* f, int32_t number);
// 0, or 103 after "invalid latent variable specification", ";" and "too
// many level variables specified" beyond eight.
int32_t fv_found_add_levelvar(fv_found* f, int32_t var);
void fv_found_reverse_levelvars(fv_found* f);
// Releases the lists (the record may be initialised again).
void fv_found_free(fv_found* f);

}  // namespace fvl
