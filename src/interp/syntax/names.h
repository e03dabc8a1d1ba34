// Names, reserved words, storage-type names and variable lookup.
//
// A name has at most 32 characters (UTF-8 characters; bytes when the text
// is not valid UTF-8), starts with an underscore or a letter (any Unicode
// letter) and holds none of the characters \ ! @ # $ % ^ & * ( ) - + = [ ]
// { } : ; , ' " ~ < > ? / | and the full stop. Checks return 0 or 198; with
// report they print the message first.
#pragma once
#include <cstdint>

// ---- Names ------------------------------------------------------------------

int32_t syn_check_name(const char* text, int report);
// As syn_check_name; a blank makes the name bad too.
int32_t syn_check_name_sp(const char* text, int report);
// The older rule: at most 32 bytes, an ASCII letter or underscore first.
int32_t syn_check_name_ascii(const char* text, int report);
bool syn_check_name_length(const char* text, int n);
// "nothing found where name expected" or "NAME invalid name"; 198.
int32_t syn_report_bad_name(const char* text);
// A local macro name (it may start with a digit): at most 31 characters,
// written with "_" in front into dst (129 bytes; null: not kept).
int32_t syn_check_local_name(char* dst, const char* name);

// The reserved names (_pred _b _n _N float double int long _uniform _coef
// _rc _pi byte strL) with "NAME invalid name (reserved word)"; the _any form
// also refuses the syntax words (with using if in % = ,). syn_is_reserved
// tests both tables without a message. 0 or 198.
int32_t syn_check_reserved(const char* name);
int32_t syn_check_reserved_any(const char* name);
int32_t syn_is_reserved(const char* name);

// ---- Storage types and formats -------------------------------------------------

// byte int long float double strL and str1 to str2045 ("str 10" too): the
// storage-type code, or 0.
uint16_t syn_storage_type(const char* name);
// The display format a new variable of the type gets (dst of 8 bytes at least).
char* syn_default_format(char* dst, uint16_t type);
// For a business-date format (%tb... or %-tb...), the calendar name after
// "tb" up to ":"; other formats leave dst untouched.
char* syn_bcal_name(const char* format, char* dst);

// ---- Variable lookup -----------------------------------------------------------
//
// names: a table of 129-byte slots in variable order; variables are numbered
// from 1. The plain forms use the current dataset.

// mode 0: a new name: count + 1 when free, else minus 110 ("variable NAME
// already defined") or minus the name check's code.
// modes 1-9: find, with messages: the number, or minus 111 (not found,
// ambiguous, no variables) or minus the name check's code.
// mode 10: quiet exact: the number or count + 1.
// modes 11 and more: quiet find: the number or count + 1.
// exact_only: abbreviations are not accepted.
int32_t syn_var_find_in(const char* name, int mode, int exact_only, const char* names, int32_t count);
int32_t syn_var_find(const char* name, int mode, int exact_only);
// No variables 1, a bad or unknown name count + 1, ambiguous minus (count + 1).
int32_t syn_var_find_quiet(const char* name, int exact_only, const char* names, int32_t count);
// The variable of exactly that name, searched from the first or the last; 0 when absent.
int32_t syn_var_index(const char* name);
int32_t syn_var_index_rev(const char* name);
// The variable's number or minus a return code (111 not found).
int32_t syn_var_lookup_exact(const char* name, int report);
// An abbreviation in buf (129 bytes) is replaced by the first variable it
// abbreviates; *ambiguous says whether there were more. Whether any matched.
bool syn_var_expand_abbrev(char* buf, bool* ambiguous);
bool syn_is_prefix(const char* text, const char* name);

// Adds a variable to the current dataset with a checked name and its
// default display format; a return code.
int32_t syn_newvar(const char* name, uint16_t type);
// The same without the checks of the name against the dataset and the
// reserved words, for a command that replaces a variable it made itself
// under the same name; a return code.
int32_t syn_newvar_unchecked(const char* name, uint16_t type);
// The refusals of syn_newvar that do not depend on the dataset (length, the
// name rule, reserved words, "_cons", str#), with their messages, for a
// command that names its variables before it makes them: 0 or the code.
int32_t syn_newvar_name_check(const char* name);
// Whether syn_newvar_name_check would take the name, nothing printed.
bool syn_newvar_name_ok(const char* name);
// A working variable "_delete" added without name checks: its number or
// minus a return code. Type 0 forgets a failure; without force a remembered
// failure is returned again without a new try.
int32_t syn_workvar(uint16_t type, int force);

// Set when a variable whose name begins "__" is created; the program runner
// drops the temporary variables when a program ends.
extern uint8_t syn_tempvars_exist;
