// The use command: replaces the dataset in memory with a .dta file, whole
// or a subset (a variable list, an in range, an if condition).
//
//   use filename [if exp] [in range] [, clear replace nolabel]
//   use [if exp] [in range] using filename [, ...]
//   use varlist [if exp] [in range] using filename [, ...]
//
// A failure before the dataset in memory was cleared (syntax, unsaved
// changes, a file that cannot be opened; in the subset form also a header
// that cannot be read) leaves it as it was; any later failure leaves an
// empty dataset, never a half-loaded one.
#pragma once
#include <cstdint>

int32_t cmd_use();

// Forms 1 and 2 on the dispatcher's parsed block (the cursor stands at the
// start of the line again, "using" pushed back when the line had none):
// clear and label are the option values, ifin whether the first parse saw
// an if or an in.
int32_t dta_use_file(int clear, int label, int ifin);

// True for exactly "using", "if" or "in".
bool dta_tok_is_qualifier(const char* token);

// Repairs after loading files of old releases: names with '.' (below
// release 107) and the old double missing value 2^333 (below 108).
void dta_fix_dotted_names();
void dta_fix_old_missing_double();
// Gives the interim single-missing storage codes of releases below 112
// their ordinary types, promoting a variable whose values do not fit.
int32_t dta_fix_old_types();

// The message of a bad long-string reference: kind 1 not yet defined, 2 a
// non-strL variable, 3 observation or variable 0. Returns 688.
int32_t dta_report_strl_crosslink(int kind);

// The file name given, with "." and ext appended when its last path
// component has no extension (nor ends with ':'); with absolute, a relative
// name is put after the current directory. dst holds 5287 bytes.
void dta_path_with_ext(const char* given, const char* ext, int absolute, char* dst);
