// The options of list and flist: read from the parsed line, checked against
// each other and against the varlist, and resolved into the plain values
// the lister works from (list.cpp).
#pragma once
#include <cstdint>
#include <vector>

#include "data/listlayout.h"

struct syn_block;

constexpr int32_t LIST_MAX_SEPBY = 10;
constexpr int32_t LIST_STR_LIMIT_NONE = INT32_MAX;

struct list_opts {
    int32_t sep = -1;        // a rule every # observations; 0 none
    int32_t str_limit = 0;   // string(#) + 2; LIST_STR_LIMIT_NONE above 2042; 0 not given
    int32_t abbrev = 8;      // header names abbreviated to at least # columns
    int32_t header_every = 0;
    int32_t linesize = 79;
    int32_t alloc2 = 0;
    int32_t labvar_var = 0;  // the variable whose column carries the summary labels (0: the observation column)
    bool label = true, obs = true, dotz = true, header = true, divider = false, clean = false;
    bool compress = true, subvarname = false, absolute = false, debug = false, textheader = false;
    uint8_t summaries = 0;   // DM_LIST_SUM_ bits of the rows asked for
    int layout = -1;         // -1 automatic, 0 table, 1 display
    int32_t obs_width = 4;   // the observation column
    int32_t nsepby = 0;
    int32_t sepby[LIST_MAX_SEPBY] = {};
    bool const_switch = false;       // constant: columns that do not vary go to the constant part
    std::vector<int32_t> const_vars; // constant(varlist): these variables form the constant part

    // The summary rows of mean(), sum() and N(): all means every numeric
    // column, vars the variables named (each a plain column of the varlist,
    // numeric).
    struct summary {
        uint8_t bit;
        bool all = false;
        std::vector<int32_t> vars;
    };
    summary sums[3] = {{DM_LIST_SUM_MEAN, false, {}}, {DM_LIST_SUM_SUM, false, {}}, {DM_LIST_SUM_N, false, {}}};
};

// Reads the options of b, parsed with list's varlist, into o; flist turns
// fast on by default. 0, or a return code after its message: options that
// may not be combined, summaries of variables not in the varlist or of
// strings, a labvar() not in the varlist, a number out of range.
int32_t list_read_opts(syn_block& b, int flist, list_opts* o);
