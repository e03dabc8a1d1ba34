// One-way frequency tables (tabulate with one variable) and the routines a
// table dimension shares: the observation filter, the category lookup, the
// sort of categories by value and the printers of values and counts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct obs_select;
struct var_cols;

// One table dimension: the categories of a variable in order of first
// appearance, found by hashing the value (0 and -0 are one value, each
// missing code is its own, strings compare by their bytes).
struct stat_tab_dim {
    uint32_t var = 0;        // the variable, 1-based
    int32_t vl_index = 0;    // its element of the varlist
    bool is_str = false;
    bool is_strl = false;
    int32_t limit = 500;     // most categories
    int32_t last = -1;       // the last category, -1 for none
    std::vector<int32_t> rep;           // the first observation of each category
    std::vector<uint64_t> num_key;      // numeric values' bits (0 for -0)
    std::vector<std::string> str_key;   // string values' bytes
    // The open-addressing table: a numeric value's bits or a string's hash
    // beside its category (-1 empty), so that a probe reads one slot.
    struct slot {
        uint64_t key;
        int32_t cat;
    };
    std::vector<slot> slots;
    std::string scratch;
};

// Sets up d for element vl_index of the varlist c with at most limit
// categories. 0 or 909.
int32_t stat_tab_dim_init(stat_tab_dim* d, const var_cols& c, int32_t vl_index, int32_t limit);

// The observation filter of s's condition and weight over c's elements: -1
// when obs does not enter the table (if-condition, a missing value without
// missing_ok, a missing or zero weight), 0 when it
// does with its weight in *w (1 without weights), else a return code (402 a
// negative weight, 401 a fractional frequency weight, 1 on Break).
int32_t stat_tab_obs_weight(const obs_select& s, const var_cols& c, bool missing_ok, int64_t obs, double* w);

// The category of the value at obs (of d's element of c), appended when
// new; minus 134 past the limit.
int32_t stat_tab_value_index(stat_tab_dim* d, const var_cols& c, int64_t obs);

// The category of the numeric value x seen at obs, appended when new; minus
// 134 past the limit.
int32_t stat_tab_num_category(stat_tab_dim* d, double x, int64_t obs);

// The n cells of d's (plain numeric) variable from obs on, into x.
void stat_tab_read_nums(const stat_tab_dim* d, int64_t obs, int32_t n, double* x);

// order[0..last] receives the categories in ascending order of value
// (numbers, then . and .a to .z; strings bytewise), order[last+1] = last+1.
void stat_tab_sort_values(const stat_tab_dim* d, int32_t* order);

// The category of the value at obs, or -1 when it has none.
int32_t stat_tab_find(const stat_tab_dim* d, const var_cols& c, int64_t obs);

// A frequency right-aligned in width columns (11 or 10), with or without
// thousands separators.
void stat_tab_show_count_c(int width, double x);
void stat_tab_show_count(int width, double x);
// The string value at obs right-aligned in width columns, cut with ".."
// when wider.
int32_t stat_tab_show_str(uint32_t var, uint32_t obs, int width);

struct stat_tab_opts {
    bool plot = false;
    bool label = true;
    bool missing = false;
    bool freq = true;
    bool sort = false;
    std::string generate;   // indicator stub, or empty
    std::string cgen;       // row-number variable, or empty
    std::string matcell;    // matrix of frequencies, or empty
    std::string matrow;     // matrix of values, or empty
    uint32_t subpop = 0;    // 0 none
};

// The one-way table of the first element of c over s's observations (s's
// weight; c's other elements only exclude their missing values). *clear_flag
// is reset when r() is cleared and results begin to be posted. New
// variables stay even when a later step fails.
int32_t stat_tab_oneway(const obs_select& s, const var_cols& c, const stat_tab_opts& o, bool* clear_flag);
