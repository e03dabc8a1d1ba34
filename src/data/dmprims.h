// Data-management primitives: the shape changes of the dataset in memory
// that the data commands, the data readers and the other subsystems share.
//
// They empty the dataset, drop or keep variables, rename a variable, change
// a variable's storage type (recast), widen a numeric type so that a value
// fits (promotion) and name storage types for messages. All work on the
// current dataset through the store's operations; variables are numbered
// from 1. Each keeps the sort-order list and the change counters up to
// date, and a failure leaves the dataset as it was. The variables a command
// keeps are the command's business: one that empties the dataset or drops
// variables brings its variable mark down to ds_K itself.
#pragma once
#include <cstdint>

#include "core/events.h"

// ---- Storage-type ranges ------------------------------------------------------------

// The values the integer types hold; above the largest are the type's
// missing codes.
constexpr double DM_BYTE_MIN = -127, DM_BYTE_MAX = 100;
constexpr double DM_INT_MIN = -32767, DM_INT_MAX = 32740;
constexpr double DM_LONG_MIN = -2147483647.0, DM_LONG_MAX = 2147483620.0;

// ---- Whole dataset ------------------------------------------------------------------

// Empties the dataset in memory: characteristics, notes, variable labels,
// business calendars (and value-label sets when asked), S_FN and S_FNDATE,
// every variable and observation, the sort order; the dataset counts as
// new.
void dm_clear_data(bool with_value_labels);
// Records that the dataset was replaced as a whole: change counter 0 is 0,
// counters 1 to 9 advance, flags A and B rise.
void dm_note_new_data();
// The most observations the current dataset can hold: its records less the
// scratch record (0 without a dataset).
int64_t dm_obs_limit();
// After a refusal at the limit on variables (code 900) or on observations
// (901): the paragraph that names the setting that raises it, as the store
// and the commands that grow the data print it; nothing for another code.
void dm_limit_more_note(int32_t code);
// set obs: n more observations of missing values, with the bookkeeping that
// goes with them (the estimation sample does not include them, a sort by a
// variable ending in .a to .z no longer holds, the change counters advance).
// 0, 198 without a dataset, or the store's code.
int32_t dm_obs_add(int64_t n);

// ---- Observations -------------------------------------------------------------------

// Deletes every observation whose value of the byte variable var is not 0,
// keeping the order of the others; the variable stays. Prints nothing;
// advances the data-change counter when any went.
void dm_drop_flagged_obs(int32_t var);

// ---- Variables ----------------------------------------------------------------------

// Drops the listed variables (keep false), or every variable not listed
// (keep true; the hidden "(e)" variable is then kept too). With keep the
// list is overwritten with the variables actually dropped, so it must have
// room for every variable (a syn_block's vl_vr, with &vl_n as count, has).
// "(e)" goes only when everything else goes; dropping every variable
// leaves the dataset as dm_clear_data(false) leaves it. 0, 909 without
// memory for the flags, 1000 beyond the variable limit, or the store's code
// (nothing dropped then). Something was dropped when it returns 0 with
// *count above 0.
int32_t dm_drop_vars(int32_t* vars, int32_t* count, bool keep);

// Renames variable var. The new name gets the full checks of a new variable
// name (110 "variable NAME already defined", 198 for an invalid name), the
// variable label and characteristics follow it, and _dta[_TStvar] or
// _dta[_TSpanel] naming the old name are updated. Nothing changes on failure.
int32_t dm_rename_var(uint32_t var, const char* new_name);

// Gives variable var the storage type new_type, converting observations 1
// to nobs (callers pass N; generate passes fewer when a str# column becomes
// strL while later cells are still empty). Numeric to numeric goes through
// double (integer types truncate, values out of range become .); strings are
// cut to a new str# width. Name, position, label, value-label name and sort
// membership stay. 0 when done or nothing to do; 109 (string <-> numeric),
// the store's code, the long-string layer's code, or 1 on Break: the
// variable then keeps its old type and values.
int32_t dm_recast_var(uint32_t var, uint16_t new_type, uint32_t nobs);
// As dm_recast_var with str widths above 2045 (other than strL) clamped to
// 2045. The recast's code on failure; otherwise -1 when the width was
// clamped, 0 when not (change counter 5 advanced either way).
int32_t dm_recast_clamped(uint32_t var, uint16_t new_type, uint32_t nobs);

// The storage type that a variable of numeric type `type` needs to hold x:
// byte -> int -> long -> double by range, byte and int -> float and long ->
// double for a fraction; float and double, and missing x, stay.
uint16_t dm_promote_numtype(uint16_t type, double x);
// Promotes variable var so that it can hold x; *out_type receives the type
// after the call (the old type when the recast failed). 0 or the recast's code.
int32_t dm_promote_var(uint32_t var, double x, uint16_t* out_type);

// ---- Messages -----------------------------------------------------------------------

// "byte" ... "double" (also for the single-missing codes), "strL" for both
// strL codes, else "str" and the width; the str# text lives in one static
// buffer that the next call overwrites.
const char* dm_stype_name(uint16_t type);
// "variable NAME was OLD now NEW" and a newline, the name and the types in
// bold, the words at the text level and the types at the result level; with
// indent two blanks first.
void dm_note_recast(const char* name, uint16_t old_type, uint16_t new_type, bool indent);

// n with thousands separators at the current output level, as the notes of
// the data commands show their counts.
void dm_out_count(int64_t n);

// The paragraphs printed after a failure of generate (the new variable was
// dropped) and of replace (n changes already made); each prints the
// long-string layer's message for status first and returns its code.
int32_t dm_generate_aside(int status);
int32_t dm_replace_aside(int status, int64_t nchanges);

// ---- Small helpers shared by the data commands -----------------------------------------

// The default display format of a new variable of the type (dst of at least
// 16 bytes): "%#s" with the larger of the width and 9 for str# ("%9s" for
// strL), %8.0g byte and int, %12.0g long, %9.0g float, %10.0g double.
char* dm_default_format(char* dst, uint16_t type);
// Cuts the sort-order list at the first position that holds any of the
// listed variables; advances change counter 6 when it cut.
void dm_sort_cut_vars(const int32_t* vars, int32_t count);
// Moves the new variable (the last one) to just before `before` or just
// after `after` (0: not given), keeping the sort list in step.
void dm_move_new_var(uint32_t before, uint32_t after);
// Counts n observations of a loop toward the event poll; true when Break
// was pressed.
inline bool dm_poll_break(int32_t n)
{
    poll_counter += n;
    if (poll_counter >= poll_every_fast) util_poll_events();
    return break_flag != 0;
}
// Advances the data-change counter after a data command changed the
// observations or the sort list (1 again after 32766).
void dm_note_data_change();
