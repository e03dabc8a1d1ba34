// The factor-variable varlist parser: a varlist in factor-variable notation
// (i., c., o., b., ibn., i(1 3)., time-series operators, #, ##, @, |,
// bound lists, operator groups, ranges and wildcards) into a table of
// terms in the parsed state.
#pragma once
#include <cstdint>

#include "matrix/fv_toc.h"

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
};

// Parses text into a new level-0 table in state 2 (*out). On failure the
// table and everything parsed so far are freed and *out is null; every
// message is printed. With parse, its level-0 tables are freed first and
// the new table is attached to it.
int32_t fv_parse_text(const char* text, const fv_parse_opts& opts, fv_toc** out, syn_block* parse = nullptr);

}  // namespace fvl
