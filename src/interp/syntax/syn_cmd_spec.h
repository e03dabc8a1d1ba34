// What a built-in command's line may hold, stated once as a descriptor and
// handed to the parser with the line:
//
//     static constexpr syn_cmd_spec spec{.varlist = SYN_REQUIRED, .exp = SYN_REFUSED};
//     if (int32_t rc = syn_parse_as(&ctx.cur, &ctx.syn, spec)) return rc;
//
// Each field sets the specification byte of the block it names (the values
// are the block's: SYN_OPTIONAL, SYN_REQUIRED, SYN_REFUSED and the special
// values noted in syntax.h). A field left at SYN_KEEP leaves the block's
// byte as it was: the defaults of syn_block_reset for the dispatcher's
// block, or what an earlier parse of a nested block set.
#pragma once
#include <cstdint>
#include <string>

#include "core/tokenizer.h"
#include "interp/syntax/syntax.h"

constexpr uint8_t SYN_KEEP = 0xFF;

// In the order of syn_block's specification bytes (designated initialisers
// follow it).
struct syn_cmd_spec {
    uint8_t tsops = SYN_KEEP;         // sp_ts: 0 time-series operators allowed, 3 not
    uint8_t factor_vars = SYN_KEEP;   // sp_fv: 1 a factor-variable varlist, 3 a plain one
    uint8_t range = SYN_KEEP;         // sp_in: "in range"
    uint8_t cond = SYN_KEEP;          // sp_if: "if exp"
    uint8_t varlist = SYN_KEEP;       // sp_vl
    uint8_t weights = SYN_KEEP;       // sp_wt
    uint8_t using_file = SYN_KEEP;    // sp_using
    uint8_t exp = SYN_KEEP;           // sp_exp: "=exp"
    uint8_t by = SYN_KEEP;            // sp_by: 3 the by prefix refused
    uint8_t options = SYN_KEEP;       // sp_opts
    uint8_t weight_kinds = SYN_KEEP;  // wt_allowed: SYN_WT_ bits
    uint8_t existing = SYN_KEEP;      // vl_exist: 1 existing variables, 0 new ones
    uint8_t one_of = SYN_KEEP;        // sp_oneof: at least one of varlist, if and in
    uint8_t rest = SYN_KEEP;          // sp_rest: stop quietly at a word that begins no part
    uint8_t skip = SYN_KEEP;          // sp_skip: _skip placeholders in a new-variable list
    uint8_t exp_type = SYN_KEEP;      // the expected type of the =exp
};

// A line of options alone: no varlist, if, in, weight, using or =exp.
inline constexpr syn_cmd_spec SYN_OPTIONS_ONLY{
    .range = SYN_REFUSED,
    .cond = SYN_REFUSED,
    .varlist = SYN_REFUSED,
    .weights = SYN_REFUSED,
    .using_file = SYN_REFUSED,
    .exp = SYN_REFUSED,
    .options = SYN_OPTIONAL,
};

// Sets the block's specification bytes that the descriptor gives.
inline void syn_cmd_spec_apply(syn_block* b, const syn_cmd_spec& s)
{
    auto set = [](uint8_t& field, uint8_t value) {
        if (value != SYN_KEEP) field = value;
    };
    set(b->sp_ts, s.tsops);
    set(b->sp_fv, s.factor_vars);
    set(b->sp_in, s.range);
    set(b->sp_if, s.cond);
    set(b->sp_vl, s.varlist);
    set(b->sp_wt, s.weights);
    set(b->sp_using, s.using_file);
    set(b->sp_exp, s.exp);
    set(b->sp_by, s.by);
    set(b->sp_opts, s.options);
    set(b->wt_allowed, s.weight_kinds);
    set(b->vl_exist, s.existing);
    set(b->sp_oneof, s.one_of);
    set(b->sp_rest, s.rest);
    set(b->sp_skip, s.skip);
    set(b->exp_type, s.exp_type);
}

// A command whose file name may stand bare reads it as the using part of the
// standard syntax: "using" is put before the line unless it begins with
// that word (or, with empty_too false, is empty).
inline void syn_imply_using(tok_cursor* cur, bool empty_too = true)
{
    tok_state start;
    tok_state_save(cur, &start);
    const std::string first = tok_next(cur, tok_delims_std);
    tok_state_restore(cur, &start);
    if (first != "using" && (empty_too || !first.empty())) tok_push_text(cur, "using");
}

// The descriptor applied, then the line parsed (syn_parse).
inline int32_t syn_parse_as(tok_cursor* cur, syn_block* b, const syn_cmd_spec& s)
{
    syn_cmd_spec_apply(b, s);
    return syn_parse(cur, b);
}
