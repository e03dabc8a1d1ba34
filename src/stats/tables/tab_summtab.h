// Summary tables of a response's means, standard deviations, frequencies
// and observations by one or two grouping variables (tabulate with
// summarize), and oneway: the same cells with the one-way analysis of
// variance, Bartlett's test and the multiple comparisons.
#pragma once
#include <cstdint>

struct obs_select;
struct var_cols;

// What the table and the analysis show (the command's options).
struct stat_summtab_opts {
    bool oneway = false;  // the oneway command (else tabulate with summarize)
    bool table = false, means = false, standard = false, freq = false, obs = false;
    bool anova = false, bonferroni = false, scheffe = false, sidak = false, analysis = false;
    bool missing = false, wrap = false, label = true;
};

// The response and the grouping variables among the varlist's elements.
struct stat_summtab_elems {
    uint32_t yvar = 0;    // the response variable
    int32_t y_elem = -1;  // the response's element (oneway, operators applied), else -1: read yvar
    int32_t r_elem = 0;   // the row variable's element
    int32_t c_elem = -1;  // the column variable's element, -1 for one grouping variable
};

// Of the observations sel (the weight's kind settled) and the varlist's
// elements cols. *clear_flag is reset when r() is cleared and results begin
// to be posted.
int32_t stat_oneway_run(const obs_select& sel, const var_cols& cols, const stat_summtab_elems& e,
                        const stat_summtab_opts& o, bool* clear_flag);
