// A command line's observations, weight and variables as plain values: what
// a statistical engine reads of a parsed line. The command's handler fills
// them once from its parse (obs_select_of, var_cols_of), so an engine, a
// test or another engine can be called with values it makes itself.
#pragma once
#include <cstdint>
#include <string>

struct expr_prog;
struct syn_block;
struct syn_vl_rec;

// The observations a command selects and the weight it gives them.
struct obs_select {
    int64_t first = 1, last = 0;   // the range, 1-based and inclusive
    expr_prog* cond = nullptr;     // the if-condition; null: every observation
    expr_prog* weight = nullptr;   // the weight's (or =exp's) program; null: none
    uint8_t wt_kind = 0;           // the weight's kind in force (SYN_WT_), 0 none
    uint8_t wt_given = 0;          // the kind as written

    bool has_cond() const { return cond != nullptr; }
    bool has_weight() const { return weight != nullptr; }
};

// Whether obs meets the condition (the range is not looked at).
bool obs_meets_cond(const obs_select& s, int64_t obs);
// prog's value at obs, the range giving _N's bounds as for the parse.
double obs_eval(const obs_select& s, expr_prog* prog, int64_t obs);
// The weight expression's value at obs (the system missing value when none).
double obs_weight_value(const obs_select& s, int64_t obs);
// Block evaluation over count observations from first_obs: prog's values
// (0, or -1 when prog is not eligible for blocks) and the condition's truths.
int32_t obs_eval_block(const obs_select& s, expr_prog* prog, int64_t first_obs, int32_t count, double* out);
void obs_cond_block(const obs_select& s, int64_t first_obs, int32_t count, uint8_t* out);

// A varlist's elements as values: each one's variable and, for an element
// written with time-series operators, its operator record (read through
// var_col_value); with a factor-variable varlist, its expanded table.
struct var_cols {
    int32_t n = 0;                     // elements
    const int32_t* var = nullptr;      // each element's variable (1-based)
    const syn_vl_rec* ops = nullptr;   // each element's operator; null when no element has one
    void* fvtab = nullptr;             // the expanded factor-variable table, or null
    bool fv_marked = false;            // the table's levels were found over the sample
    bool fv_anova = false;             // parsed under the anova syntax (omitted levels keep their means)
    int32_t ngrp = 0;                  // parenthesised groups (an instrument list)
    const int32_t* grp = nullptr;      // the groups' bounds as element indices, ngrp + 1 of them
};

// Element j's value at obs, its operators applied.
double var_col_value(const var_cols& c, int32_t j, int64_t obs);
// Whether element j is written with operators.
bool var_col_operated(const var_cols& c, int32_t j);
// Element j's name as shown: its operators and the variable's name.
std::string var_col_text(const var_cols& c, int32_t j);

// The values of parse b (which must outlive them: they point into it).
obs_select obs_select_of(const syn_block* b);
var_cols var_cols_of(const syn_block* b);
