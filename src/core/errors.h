// Return codes and their standard messages.
//
// Every command handler and most engine functions report failure by a
// return code (0 = success, 1 = Break). The reporters here print the
// standard message of a code, or a message that names something, and return
// the code so that a handler can return the reporter's result directly.
#pragma once
#include <cstdint>

int32_t err_rc(int32_t code);
int32_t err_rc_msg(const char* message, int32_t code, int colon);
// Raises the code that x rounds to, as the error command does.
int32_t err_by_value(double x);

void err_phrase(char* dst, int n);
const char* err_phrase_text(int n);
int32_t err_phrase_fmt(const char* text, int n, int32_t code);
int32_t err_invalid(const char* word);
int32_t err_not_allowed(const char* word);
int32_t err_required(const char* word);
int32_t err_name(int kind, const char* name);
int32_t err_not_found(const char* name);
int32_t err_matrix_not_found(const char* name);
int32_t err_label_not_found(const char* name);
int32_t err_regressor_not_found(const char* name);
int32_t err_eq_name_not_found(const char* name);
int32_t err_eq_not_found(const char* name);
int32_t err_macro_not_found(const char* name);
int32_t err_ambiguous_abbrev(const char* name);
int32_t err_var_not_found(const char* name);
void err_op_prefix(const char* text);
int32_t err_op_too_long(const char* text);
int32_t err_op_invalid(const char* text);
int32_t err_op_diff_too_big(const char* text);
int32_t err_numlist(int32_t code, int single);
int32_t err_unmatched_quote();
int32_t err_quotes_unbalanced();
int32_t err_found_where(const char* found, int quote_found, const char* expected, int quote_expected);
int32_t err_note_no_obs();
// The paragraph, at the error level, that says how this program allows
// more variables than k_max (when below 32,767): _dsasys Kmax.
void err_more_vars(uint32_t k_max);
// The paragraph, at the error level, that says how this program allows
// more observations than limit, the most the data may hold (when below
// 2,147,483,620): _dsasys Nmax.
void err_more_obs(int64_t limit);
// Whether the report of a line (its r() at the notes level) shows now: not
// in a file run with only its errors shown (run, the loading of an ado-file
// or a class file), nor under quietly or capture.
bool err_reports_shown();
// The Break note of a line's report, "--Break--" at the error level, said
// only where the report shows: a Break inside a file run with its reports
// hidden is said once, by the line whose report the user sees.
void err_break_note();
int32_t err_brace_code(char brace);
int32_t err_brace_missing();
int32_t err_dsa_rc(int status);
// The 2-billion-observation guards: 0 while n_obs (the user's number of
// observations) is below 2,147,483,621, else 459 after the paragraph that
// says why the command cannot run.
int32_t err_old_cmd_bigdata(const char* command, int64_t n_obs);
int32_t err_bigdata_subset(const char* command, int64_t n_obs);

// Set while a command runs under the by prefix (owned by the by prefix).
extern int err_by_active;
// Set by error 2000/2001 under by: exit leaves the do-file or program without error.
extern int err_by_exit_quietly;

// After "no room to add more ..." (900 to 903) and "maxvar too small" (907)
// the dataset store explains the limit that was hit, through
// err_ds_limit_note_hook (hooks.h); without it nothing more is printed.
void err_ds_limit_note(int32_t code);
