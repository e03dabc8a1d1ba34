// The parse block of the standard syntax parser.
//
// This first form parses "[=exp] [, options]"; variable lists, if, in,
// weights and using come with the full parser. The option routines that
// handlers use to take their options one by one are in options.h.
#pragma once
#include <cstdint>

#include "interp/expr.h"

struct tok_cursor;

// What a command allows for each part of its line.
enum : uint8_t { SYN_OPTIONAL = 0, SYN_REQUIRED = 1, SYN_REFUSED = 3 };

constexpr int SYN_MAX_OPTIONS = 70;
constexpr int SYN_USING_MAX = 5287;

// Option states: bit 1 taken by a handler, bit 2 its name was matched.
enum : uint8_t { SYN_OPT_USED = 1, SYN_OPT_MATCHED = 2 };

// Weight kinds.
enum : uint8_t { SYN_WT_NONE = 0, SYN_WT_A = 1, SYN_WT_F = 2, SYN_WT_P = 4, SYN_WT_I = 8 };

struct syn_block {
    uint8_t spec_varlist = SYN_REFUSED;
    uint8_t spec_if = SYN_REFUSED;
    uint8_t spec_in = SYN_REFUSED;
    uint8_t spec_using = SYN_REFUSED;
    uint8_t spec_exp = SYN_REFUSED;
    uint8_t spec_options = SYN_OPTIONAL;
    uint8_t flag = 0;

    int n_options = 0;
    char* options[SYN_MAX_OPTIONS] = {};  // option texts as typed
    uint8_t option_flags[SYN_MAX_OPTIONS] = {};
    int last_found = 0;  // the option the latest search found (1-based), or 0

    int64_t first_obs = 1, last_obs = 0;

    uint8_t has_if = 0;
    expr_prog ifpgm;  // the compiled if-condition

    uint8_t has_exp = 0;
    expr_prog exp;
    int64_t exp_obs = 1;

    // Weights share the =exp's program: has_wexp says either was given.
    uint8_t has_wexp = 0;
    uint8_t wt_kind = SYN_WT_NONE;   // the kind in force; commands may change it
    uint8_t wt_given = SYN_WT_NONE;  // as written or assumed
    uint8_t wt_old = 0;              // written in the old "=exp" form

    char using_file[SYN_USING_MAX] = {};
};

extern syn_block cmd_dispatch_block;

void syn_block_clear(syn_block* b);
// Every part back to the dispatcher's defaults; the option list emptied.
void syn_block_reset(syn_block* b);
int32_t syn_parse(tok_cursor* cur, syn_block* b);
// Inserts "=" in front of the next token unless it is empty, "," or "=".
void syn_insert_equals(tok_cursor* cur);

// Reads up to the parenthesis that closes an option's argument (nested
// parentheses counted, strings passed whole); the cursor's last token start
// is then that parenthesis and its position just after it. 0, 198 for an
// unterminated string ("unmatched quote") or 100 (") required").
int32_t syn_opt_close(tok_cursor* cur);

// Settles a weight kind the user left open: with wt_kind 0 both wt_kind and
// wt_given become kind, with the note "(analytic weights assumed)" when
// weights were written (not in the old form, not inside a program).
void syn_weight_assumed(syn_block* b, int kind);

// A numlist read from the cursor up to the terminator character: numbers,
// a/b, a(d)b and a[d]b ranges. flags: 1 ascending, 2 descending, 8 and 16
// inclusive lower and upper bounds, 32 sort, 64 missing values allowed, 128
// and 256 exclusive bounds, 512 integers only. Returns the count, or minus
// the numlist code (121 to 127); prints nothing.
int32_t syn_numlist_cursor(tok_cursor* cur, double* out, int min_count, int max_count, int flags, char terminator,
                           double lo, double hi);
// A variable list read from the cursor up to the terminator character:
// names (abbreviated as the varabbrev setting allows) and ranges a-b. The
// lookups print their messages; 0 or a return code.
int32_t syn_varlist_until(tok_cursor* cur, int32_t* out, int32_t* count, int32_t max_count, char terminator);
