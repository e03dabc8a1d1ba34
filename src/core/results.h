// The saved results: r() (the last r-class command or program), e() (the
// last estimation), s() (s-class programs), the pending return() results of
// each running program level and the held r() sets of _return. This module
// is the one place that posts, finds, reads, drops, moves and clears them.
//
// The first twenty r() scalars and the first twenty e() scalars live in two
// fast tables (the r() scalars are the most frequently posted items of the
// engine); every other result is a named object whose kind (res_kind) says
// its class and sort, its first attribute -1 and its second its category.
// Matrices of results are classic matrices whose stripes share their name.
#pragma once
#include <cstddef>
#include <cstdint>

// ---- Categories ----------------------------------------------------------------------
constexpr int16_t RES_ORDINARY = -1;
constexpr int16_t RES_HIDDEN = 98;
constexpr int16_t RES_NO_CATEGORY = 97;  // lookups that found no scalar or macro
constexpr int16_t RES_HISTORICAL = 10000;

// ---- Object kinds ----------------------------------------------------------------------
enum res_kind : int32_t {
    RES_K_EST = 5,  // _b, VCE, Cns and the estimators' records
    RES_K_R_SCALAR = 20,
    RES_K_R_MACRO = 21,
    RES_K_R_MATRIX = 22,
    RES_K_R_ROWS = 23,
    RES_K_R_COLS = 24,
    RES_K_E_SCALAR = 25,
    RES_K_E_MACRO = 26,
    RES_K_E_MATRIX = 27,
    RES_K_E_ROWS = 28,
    RES_K_E_COLS = 29,
    RES_K_S_MACRO = 30,
    RES_K_HOLD = 38,        // hold records of _return; the slot is the user length
    RES_K_EST_STRIPE = 49,  // "colnames" and "_bn"
    RES_K_R_ROWS_ELEM = 52,
    RES_K_R_COLS_ELEM = 53,
    RES_K_E_ROWS_ELEM = 54,
    RES_K_E_COLS_ELEM = 55,
    RES_K_EST_STRIPE_ELEM = 56,
    RES_K_EST_VLABEL = 60,
    // Held r() sets, + slot 0..9.
    RES_K_HOLD_MACRO = 5691,
    RES_K_HOLD_SCALAR = 5701,
    RES_K_HOLD_MATRIX = 5711,
    RES_K_HOLD_ROWS = 5721,
    RES_K_HOLD_COLS = 5731,
    RES_K_HOLD_ROWS_ELEM = 5741,
    RES_K_HOLD_COLS_ELEM = 5751,
};
// Pending return() results: offsets from the level's base kind (the kind of
// its local macros, 5179 + level).
enum : int32_t {
    RES_RET_SCALAR = 64,
    RES_RET_MACRO = 128,
    RES_RET_MATRIX = 192,
    RES_RET_ROWS = 256,
    RES_RET_COLS = 320,
    RES_RET_ROWS_ELEM = 384,
    RES_RET_COLS_ELEM = 448,
};
constexpr int RES_HOLD_SLOTS = 10;
constexpr int RES_FAST_MAX = 20;
constexpr int RES_NAME_MAX = 128;

// Result classes as lookups and listings name them.
enum : int { RES_CLASS_R = 3, RES_CLASS_RETURN = 4, RES_CLASS_E = 5, RES_CLASS_S = 6 };
// What a lookup found.
enum : int32_t { RES_FOUND_NONE = 0, RES_FOUND_SCALAR = 15, RES_FOUND_MACRO = 5179, RES_FOUND_MATRIX = 9 };

// ---- The fast tables and the cursor ----------------------------------------------------
struct res_fast_table {
    int32_t count;
    char names[RES_FAST_MAX][RES_NAME_MAX + 1];
    int32_t categories[RES_FAST_MAX];
    double values[RES_FAST_MAX];
};
// Bits of res_r_flags.
enum : uint8_t { RES_R_FAST = 1, RES_R_OBJECTS = 2 };
extern res_fast_table res_r_fast;
extern uint8_t res_r_flags;
extern res_fast_table res_e_fast;

// Written by every lookup, read by the accessors that follow it.
struct res_found {
    int32_t type;   // 0 none, 1 r() fast entry, 2 e() fast entry, 3 scalar, 4 macro, 5 matrix object
    int32_t index;  // the fast entry for types 1 and 2
    void* object;   // the payload for types 3 to 5
};
extern res_found res_cursor;

// ---- r() --------------------------------------------------------------------------------
// Posting never replaces an earlier result of the same name; callers that
// may repeat a name drop it first. 0, or 950 when the object a post needs
// cannot be made (the store has printed its message and nothing was posted).
int32_t res_r_post_scalar(const char* name, int16_t category, double value);
int32_t res_r_post_macro(const char* name, const char* text, int16_t category);
void res_r_reset_scalar(const char* name, int16_t category, double value);
int32_t res_r_find(const char* name);
void res_r_drop(const char* name);
void res_r_clear();
void res_r_clear_all();
// r() becomes exactly one scalar and one macro (text not empty), as
// res_r_clear followed by res_r_post_scalar and res_r_post_macro would
// leave it; when r() holds just those two names already, in place. A loop
// of reads that post the same two results each time takes no memory.
// n is the text's length.
int32_t res_r_set_scalar_macro(const char* scalar, double value, const char* macro, const char* text, size_t n,
                               int16_t category);
int32_t res_r_spill();
int res_r_fast_entry(int i, char* name_out, double* value_out);
// Conveniences over res_r_find: null when there is no such scalar or macro.
const double* res_r_scalar(const char* name);
const char* res_r_macro(const char* name);

// ---- e() --------------------------------------------------------------------------------
int32_t res_e_post_scalar(const char* name, int16_t category, double value);
int32_t res_e_post_macro(const char* name, const char* text, int16_t category);
int32_t res_e_set_scalar(const char* name, int16_t category, double value);
int32_t res_e_set_macro(const char* name, const char* text, int16_t category);
void res_e_drop_estname();
int32_t res_e_find(const char* name);
void res_e_drop(const char* name);
void res_e_clear(int keep_file);
void res_e_clear_values();
void res_e_clear_coefs();
int32_t res_e_spill();
int res_e_fast_entry(int i, char* name_out, double* value_out);
char* res_e_get_macro(const char* name, char* dst, int64_t size);
double res_e_get_scalar(const char* name);
// The temporary file of the current estimates ("" when none). Only a file
// that this engine made in its temporary folder is ever removed from disk.
extern char res_est_tmpfile[4300];
// Whether path names a temporary file of this engine (its folder, its
// process and its name pattern).
bool res_is_engine_tmpfile(const char* path);

// ---- s() --------------------------------------------------------------------------------
int32_t res_s_post_macro(const char* name, const char* text);
int32_t res_s_find(const char* name);
void res_s_clear();

// ---- Pending return() results of the running program level ------------------------------
int32_t res_ret_base();  // the level's base kind
int32_t res_ret_find(const char* name);
void res_ret_drop(const char* name);
int32_t res_ret_post_scalar(const char* name, int16_t category, double value);
int32_t res_ret_post_macro(const char* name, const char* text, int16_t category);
void res_ret_clear();
int32_t res_ret_add_r();

// ---- The end of a program level ---------------------------------------------------------
// Frees the level's locals; for an r-class program r() becomes exactly what
// it returned (another class leaves r() alone and drops any pending
// results); then the temporary objects named since mark go.
void res_program_end(int64_t mark, bool rclass);
// Frees the scalars, matrices with their stripes, and value-label sets whose
// names are temporary names made since mark.
void res_drop_temp_objects(int64_t mark);

// ---- Lookups by class and the cursor ----------------------------------------------------
int32_t res_find(int cls, const char* name);
int32_t res_find_kinds(const char* name, int32_t scalar_kind, int32_t macro_kind, int32_t matrix_kind);
void res_found_reset();
char* res_found_text(char* dst, int64_t size);
double res_found_value();
int res_found_number(double* out);
int32_t res_found_category();
const char* res_found_macro();
char* res_num_text(char* dst, double value);  // dst of 32 bytes

// The names of one sort of result (what: 1 scalars, 2 macros, 3 matrices,
// 4 functions) of class 3, 5 or 6, blank-separated into dst of size bytes.
// 0, or 1000 with its message when they do not fit.
int32_t res_names_list(int cls, int what, char* dst, int64_t size);

// ---- Held r() sets (_return) -------------------------------------------------------------
extern uint8_t res_temp_holds;  // a hold was made under a temporary name
void res_hold_drop(void* hold);
void res_hold_drop_temps(int64_t mark);
int32_t res_hold_copy_kind(int32_t from, int32_t to);
int32_t res_hold_copy_stripes(int32_t from, int32_t to);
void res_hold_mark_r();
// The slot of a hold record.
inline int32_t res_hold_slot(const void* hold);

// The numbered results of the older commands (slots 0 to 20), read by the
// expression function _result(); system missing until a command fills them.
constexpr int RES_LEGACY_SLOTS = 21;
extern double res_legacy_slots[RES_LEGACY_SLOTS];

#include "core/object_store.h"
inline int32_t res_hold_slot(const void* hold) { return obj_user_length(hold); }
