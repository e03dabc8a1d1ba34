// The option routines: a handler asks for the options it knows one by one,
// by name and minimum abbreviation, and ends with syn_opts_leftover, which
// rejects the first option nobody took (or one taken but written wrongly).
//
// Each search marks the options it looks at in the block's opt_used:
// SYN_OPT_MATCHED when the name matched, SYN_OPT_USED when the form (with
// or without an argument) was the one asked for. A value routine that finds
// the value wrong sets the state to SYN_OPT_MATCHED alone, which
// syn_opts_leftover reports as "incorrectly specified"; the routines print
// nothing themselves, apart from the checks and the level options.
#pragma once
#include <cstdint>

#include "core/strutil.h"
#include "interp/syntax/syntax.h"

struct tok_cursor;

// The command's confidence and credible levels, set by the level options or
// from the settings of the same names.
extern double syn_conf_level;
extern double syn_cred_level;

void syn_opts_reset(syn_block* b);
// 0, or 198 after "option {bf:NAME} not allowed" / "... incorrectly specified".
int32_t syn_opts_leftover(syn_block* b);

// The option's 1-based number or 0. With an argument found, cur stands
// after its "("; without one, after the name.
int syn_opt_find(syn_block* b, tok_cursor* cur, const char* name, int min, int with_arg);
// NAME gives 1, noNAME 0, neither dflt.
int syn_opt_onoff(syn_block* b, const char* name, int min, int dflt);

// One integral value, -2147483648 to 2147483647 (syn_opt_long: the
// non-missing long range -2147483647 to 2147483620); dflt when the option is
// absent or wrong.
int32_t syn_opt_int(syn_block* b, const char* name, int min, int32_t dflt);
int32_t syn_opt_long(syn_block* b, const char* name, int min, int32_t dflt);
// Up to n comma-separated numbers (missing values allowed); the count read,
// 0 when absent or wrong.
int syn_opt_numbers(syn_block* b, const char* name, int min, double* out, int n);
// As syn_opt_numbers for n <= 1; otherwise a numlist of 1 to n numbers
// (missing values allowed with allow_missing).
int syn_opt_reals(syn_block* b, const char* name, int min, double* out, int n, int allow_missing);

// The argument text of the option just found (cur after its "("): at most
// macrolen - 1 bytes into dst, and cur restarted on the copy. 0 or the code
// of an unterminated string or a missing ")".
int32_t syn_opt_arg_text(tok_cursor* cur, char* dst);
// The argument when shorter than size, else empty (the option wrong).
char* syn_opt_string(syn_block* b, const char* name, int min, char* dst, int size);
// The argument's words (quoted ones without their quotes) joined by single
// blanks, when shorter than size and at most max_words of them; else empty.
char* syn_opt_words(syn_block* b, const char* name, int min, char* dst, int size, int max_words);
// The variable numbers of the argument's variable list; their count.
int syn_opt_varlist(syn_block* b, const char* name, int min, int32_t* out, int max_count);
// saving(file[, replace]) (saving_form) or using(file): 1 for the file
// alone, 2 with replace, 0 absent or wrong. dst holds PATH_MAX_ORVEL bytes.
int syn_opt_saving(syn_block* b, int min, char* dst, int saving_form);

// level(#) into syn_conf_level, or the level setting when absent; clevel(#)
// into syn_cred_level. 0 or 198 (after the level parser's message).
int32_t syn_opt_level(syn_block* b, int min);
int32_t syn_opt_level_named(syn_block* b, const char* name, int min);
int32_t syn_opt_clevel(syn_block* b, const char* name, int min);

// Gives the weights a default kind when the user wrote none; for weights in
// the old "=exp" form the switch scale decides (scale analytic, noscale
// frequency). Whether the weights are analytic.
bool syn_weight_default(syn_block* b, int kind, int min);

// syn_opt_find, syn_opt_onoff and syn_opt_reals with names matched without
// regard to the case of ASCII letters.
int syn_opt_find_nocase(syn_block* b, tok_cursor* cur, const char* name, int min, int with_arg);
int syn_opt_onoff_nocase(syn_block* b, const char* name, int min, int dflt);
int syn_opt_reals_nocase(syn_block* b, const char* name, int min, double* out, int n, int allow_missing);

// Range checks with their messages; 0 or 198.
int32_t syn_check_range(const char* what, int64_t value, int64_t low, int64_t high);
int32_t syn_check_range_real(const char* what, double value, double low, double high);
int32_t syn_check_obsno(const char* option, int64_t value, int64_t low, int64_t high);
// A new number of observations: from have (what the data hold) to limit
// (the most they may); past the limit the message adds how the limit is
// raised (_dsasys Nmax).
int32_t syn_check_obs_total(const char* option, int64_t count, int64_t have, int64_t limit);
