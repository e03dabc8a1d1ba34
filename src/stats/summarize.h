// summarize: observations, mean, standard deviation, minimum and maximum of
// each variable of a varlist, or (detail) percentiles, the extreme values
// and the higher moments; the results of the last variable stay in r() and
// in the numbered results that _result() reads.
#pragma once
#include <cstdint>

struct syn_block;

// What the table routine reads besides the parse.
struct stat_summ_opts {
    bool format = false;    // each variable's display format merged into %9.0g
    bool meanonly = false;  // compute and post only
    int32_t separator = 5;  // a separator line every # rows; 0 none
    bool nocommas = false;  // Obs (and Weight) without thousands separators
};

// The parse block's varlist (every variable when it has none), observations
// in range where its if-condition holds, weighted by its weights. 0, 402,
// 401, 909 or the break code.
int32_t stat_summarize_table(const syn_block* b, const stat_summ_opts& o);
// The detail display: 101 with importance weights.
int32_t stat_summarize_detail(const syn_block* b, bool format);

// One line part of the detail display: label, pad + 4 blanks, value in f,
// pad + 6 blanks and, when given, second in f.
void stat_summarize_prow(const char* label, const char* f, double value, const double* second, int pad);
// The separator line before row (drawn for row 0 and every multiple of
// separator). Returns the break flag.
int32_t stat_summarize_sepline(int32_t separator, int32_t row, bool wide);
