// Two-way tables of tabulate: the counts of every row and column category
// pair, shown in panels with up to seven items per cell, with the tests and
// measures of association and Fisher's exact test.
#pragma once
#include <cstdint>
#include <string>

struct obs_select;
struct var_cols;

struct stat_tab2_opts {
    // cell items
    bool freq = true, expected = false, cchi2 = false, clrchi2 = false;
    bool row = false, column = false, cell = false;
    // statistics; exact holds exact(#) (1 for the switch, 0 off)
    bool chi2 = false, lrchi2 = false, V = false, gamma = false, taub = false;
    int32_t exact = 0;
    bool nolog = false;
    int key = -1;  // -1 when two or more items are shown, 0 never, 1 always
    bool label = true, missing = false, wrap = false, rowsort = false, colsort = false;
    uint32_t subpop = 0;
    std::string matcell, matrow, matcol;
};

// The two-way table of c's two elements over s's observations, under s's
// weight; *clear_flag is reset when r() is cleared and results begin to be
// posted.
int32_t stat_tab_twoway(const obs_select& s, const var_cols& c, const stat_tab2_opts& o, bool* clear_flag);
