// Matching a program's arguments against its specification and writing
// what they hold into the program's local macros.
//
// The specification is the seven macros varlist, if, in, using, exp,
// weight and options (written by the program for parse, or by the syntax
// command from its descriptor, syntax_desc.h). syn_args_parse reads them,
// fills the specification bytes of a block, runs the standard parse on the
// argument text and turns its results into local macros: varlist, typlist,
// if, in, using, exp, weight, anything or namelist, and one macro per
// declared option.
#pragma once
#include <cstdint>
#include <string>

struct syn_block;
struct syn_first;

// text is the argument text in a buffer that stays in place for the whole
// parse (option positions point into it). first is the syntax command's
// first element, or null for parse's older form (no first element, new
// variables kept by default). b is the block to parse into; var_mark the
// command's mark of the variables it keeps (raised when new variables
// stay). 0 or a return code after its message.
int32_t syn_args_parse(char* text, const syn_first* first, syn_block* b, int32_t& var_mark);

// ---- Messages and result texts -------------------------------------------------------

// "option {bf}NAME(){sf} required" (the "()" when the option takes an
// argument); 198.
int32_t syn_err_opt_required(const char* name, int with_arg);
// "option {bf}NAME(){sf} invalid"; 198.
int32_t syn_err_opt_invalid(const char* name);
// "KIND variables not allowed in WHERE;" and "NAME is a KIND variable"; 109.
int32_t syn_err_vartype(const char* kind, const char* option, const char* part, const char* var);

// The names of b's varlist separated by blanks (operated elements with
// their operator text), without the variables named by the local macros
// sortindex and byindex, checked against vtype (as syn_spec::vtype; the
// message names the option, or part when option is null). 0, 109 or 103.
int32_t syn_varlist_text(const syn_block* b, std::string* out, int vtype, const char* option, const char* part);
