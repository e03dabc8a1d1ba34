// The parse block of the standard syntax parser and the option routines
// that handlers use to take their options one by one.
//
// This first form parses "[=exp] [, options]"; variable lists, if, in,
// weights and using come with the full parser.
#pragma once
#include <cstdint>

#include "interp/expr.h"

struct tok_cursor;

// What a command allows for each part of its line.
enum : uint8_t { SYN_OPTIONAL = 0, SYN_REQUIRED = 1, SYN_REFUSED = 3 };

constexpr int SYN_MAX_OPTIONS = 70;
constexpr int SYN_USING_MAX = 5287;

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

    int64_t first_obs = 1, last_obs = 0;
    uint8_t has_exp = 0;
    expr_prog exp;
    int64_t exp_obs = 1;
    char using_file[SYN_USING_MAX] = {};
    int last_found = 0;
};

extern syn_block cmd_dispatch_block;

void syn_block_clear(syn_block* b);
// Every part back to the dispatcher's defaults; the option list emptied.
void syn_block_reset(syn_block* b);
int32_t syn_parse(tok_cursor* cur, syn_block* b);
// Inserts "=" in front of the next token unless it is empty, "," or "=".
void syn_insert_equals(tok_cursor* cur);

void syn_opts_reset(syn_block* b);
int32_t syn_opts_leftover(syn_block* b);
int syn_opt_find(syn_block* b, tok_cursor* cur, const char* name, int min, int with_arg);
int syn_opt_onoff(syn_block* b, const char* name, int min, int dflt);
