// The factor-variable varlist parser: a varlist in factor-variable notation
// (i., c., o., b., ibn., i(1 3)., time-series operators, #, ##, @, |,
// bound lists, operator groups, ranges and wildcards) into a table of
// terms in the parsed state.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "matrix/fv/fv_toc.h"

struct tok_cursor;

namespace fvl {

// The switches of the command whose varlist is parsed.
struct fv_parse_opts {
    uint8_t ts_ok = 1;       // time-series operators allowed
    uint8_t fv_ok = 1;       // factor variables allowed
    uint8_t fv_default = 0;  // every variable a factor variable unless c.
    uint8_t slash_bar = 0;   // "/" between terms and "|" between members
    uint8_t at_coding = 0;   // "@", "|" and contrast operators
    uint8_t no_default_base = 0;
    uint8_t required = 0;    // an empty varlist gives 100
    uint8_t latent = 0;      // names may be latent variables; e. is accepted
};

// Parses text into a new level-0 table in state 2 (*out). On failure the
// table and everything parsed so far are freed and *out is null; every
// message is printed. With parse, its level-0 tables are freed first and
// the new table is attached to it.
int32_t fv_parse_text(const char* text, const fv_parse_opts& opts, fv_toc** out, syn_block* parse = nullptr);

// The switches of a command's parse result: time-series operators unless
// refused, factor variables when its varlist takes them, and a required
// varlist; of its fvopt bytes, 0 "/" and "|" (the anova form), 1 latent
// variables, 2 factor variables by default, 3 "@", "|" and contrast
// operators.
fv_parse_opts fv_opts_of(const syn_block* b);

// Parses the varlist at the cursor, or text when it is not null, under the
// switches of parse. From the cursor, reading stops before if, in, using,
// with, a comma, "=", "[" or "%", and the cursor is left there; a text is
// parsed whole and the cursor is left where it was. With clear, the parse
// result's level-0 tables are freed first; otherwise the terms are added to
// the table it holds. On success parse->fvtab is the table in state 2; on
// failure level 0 is freed and the cursor is unchanged.
int32_t fv_parse_varlist(tok_cursor* cur, syn_block* parse, const char* text, int clear);

// Replaces *slot by a table holding each of its terms once per
// combination of the operator text (L(0/2) gives L0, L1, L2 in turn),
// terms outermost, the operators added to each term's own; latent terms
// are left out. 198 for D or S on factor variables (with the message),
// the numlist errors; on failure the old table stays.
int32_t fv_toc_apply_tsops(fv_toc** slot, const char* ops);

// While one is alive, the parser reads variable names against names (a
// coefficient stripe's, say) in place of the dataset's: exact names,
// abbreviations, wildcards, ranges in list order and _all. A name the
// dataset also has keeps its variable number; any other takes the
// pseudo-variable number minus its 1-based position, which no data access
// takes (fv_pseudo_name gives its name back). Scopes nest; the innermost
// holds.
class fv_name_scope {
public:
    explicit fv_name_scope(const std::vector<std::string>& names);
    ~fv_name_scope();
    fv_name_scope(const fv_name_scope&) = delete;
    fv_name_scope& operator=(const fv_name_scope&) = delete;
    // 0, or 103 after its message when the list is too long to number.
    int32_t rc() const { return rc_; }

private:
    std::vector<char> slots_;  // 129-byte names
    const fv_name_scope* outer_;
    int32_t rc_ = 0;
    friend struct name_universe;
};

// The name of pseudo-variable var of the innermost scope, or null.
const char* fv_pseudo_name(int32_t var);

}  // namespace fvl
