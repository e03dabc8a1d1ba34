// Variable lists: reading the varlist of a command into a syntax block,
// looking up one variable, matching wildcard patterns, and fitting a
// variable name into a narrow column.
//
// An existing-variable list holds names or their unique abbreviations (as
// the varabbrev setting allows), "~" abbreviations (each "~" any run of
// characters; exactly one variable may match), wildcard patterns (* any run,
// ? one character; every match in dataset order), ranges a-b of neighbouring
// variables, _all, parenthesised groups and time-series-operated names
// (tsops.h). A new-variable list holds names with storage types (for one
// name, or for a parenthesised group), value-label names after ":",
// numbered ranges x1-x5 and, where allowed, _skip placeholders.
//
// The internal variable "(e)" is never part of a list.
#pragma once
#include <cstdint>

struct syn_block;
struct tok_cursor;

// Reads the varlist at the cursor into the block (syn_parse calls it before
// the other parts); the cursor is left before the first token that does not
// belong to the list. An empty existing-variable list selects every
// variable (without setting has_vl). 0 or a return code; on failure the
// block's list is partly filled and new variables made so far stay.
int32_t syn_parse_varlist(tok_cursor* cur, syn_block* b, int32_t visible);

// The number of one variable, or minus a return code after its message: the
// exact name or a unique abbreviation (unless varabbrev is off); a name with
// "~" must match exactly one variable.
int32_t syn_var_lookup(const char* name);

// Existing-variable names, ranges, wildcards and _all into out, up to the
// end of the line or the end character (which stays unread); more than
// capacity gives 103. 0 or a return code.
int32_t syn_varlist_into(tok_cursor* cur, int32_t* out, int32_t* count, int32_t capacity, char end);

// The delimiters of existing-variable lists: the standard ones less "~",
// "?" and "*", which stay inside their words.
const char* syn_varlist_delims();

// Whether the name matches the pattern: * any run of characters, ? one
// (UTF-8) character. The name "(e)" never matches.
bool syn_wild_match(const char* pattern, int32_t pattern_len, const char* name, int32_t name_len);

// A form of the name that fits width display columns (clamped to 5..32)
// and still tells the variable apart from the others in memory; "~" marks
// the part left out. The text is in a buffer the next call overwrites.
const char* syn_name_abbrev(const char* name, int32_t width);

// Appends one variable (its time-series record null) to the block's list.
// 0, or 103 when the list would reach its element limit (maxvar).
int32_t syn_varlist_add(syn_block* b, int32_t var);
