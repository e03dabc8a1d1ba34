// summarize: observations, mean, standard deviation, minimum and maximum of
// each variable of a varlist, or (detail) percentiles, the extreme values
// and the higher moments; the results of the last variable stay in r() and
// in the numbered results that _result() reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The row labels of a table whose rows are factor-variable columns or
// carry operators: shown(k, &status) describes row k and tells whether it
// is displayed (status "(base)", "(empty)" or "(omitted)" for such rows,
// else null); label(k) then prints its label lines, the last left open.
struct stat_summ_labels {
    std::function<bool(int32_t k, const char** status)> shown;
    std::function<void(int32_t k)> label;
};

// What the table routine reads besides the parse.
struct stat_summ_opts {
    bool format = false;    // each variable's display format merged into %9.0g
    bool meanonly = false;  // compute and post only
    int32_t separator = 5;  // a separator line every # rows; 0 none
    bool nocommas = false;  // Obs (and Weight) without thousands separators
    const stat_summ_labels* labels = nullptr;  // null: each row labelled by its name
};

// A factor-variable column read from the store: the product of the
// continuous members' values and of the indicators that factor member j
// takes level levels[j]; missing where a member is missing. An omitted
// column is 0 wherever it is defined.
struct stat_summ_fvcol {
    std::vector<uint32_t> fvars;
    std::vector<double> levels;
    std::vector<uint32_t> svars;
    bool zero = false;
};
// The indicator of one factor level over n values (0 everywhere defined
// when zero is set); missing values stay missing.
void stat_summ_indicator(const double* x, int32_t n, double level, bool zero, double* out);
// The column's values at observations first .. first + count - 1.
void stat_summ_fvcol_block(const stat_summ_fvcol& c, int64_t first, int32_t count, double* out);

// The values of a row under time-series operators, a block at a time: out[i]
// for observation first + i, i < count; only those that keep marks (when it
// is given) need be filled.
using stat_summ_values = std::function<void(int64_t first, int32_t count, const uint8_t* keep, double* out)>;

// One row: a variable, or a variable under time-series operators whose
// values the caller computes.
struct stat_summ_row {
    int32_t var = 0;        // the variable read (under operators, the one operated on), from 1
    std::string text;       // the name as shown: the variable's, or the operators and the name
    bool operated = false;  // the row's values come from values, not from the variable's cells
    stat_summ_values values;
    std::shared_ptr<const stat_summ_fvcol> fv;  // a column computed from the store's cells
};

// The observations summarized: those of first..last that keep marks, each
// with its weight. The weights of kept observations are checked already
// (none negative but importance weights, frequency weights whole).
struct stat_summ_sample {
    int64_t first = 1, last = 0;
    std::vector<uint8_t> keep;   // one per observation of the range; empty: all are kept
    bool weighted = false;
    int kind = 0;                // the weight kind (SYN_WT_A, SYN_WT_F, SYN_WT_I) when weighted
    std::vector<double> weight;  // when weighted, one per observation of the range
};

// The table: each row's count, (sum of weights,) mean, standard deviation,
// minimum and maximum; the last row's results stay in r(). 0, 909 or the
// break code.
int32_t stat_summarize_table(const std::vector<stat_summ_row>& rows, const stat_summ_sample& s,
                             const stat_summ_opts& o);
// The table of each group of a by run whose tables are not shown (meanonly,
// or output suppressed): add_group takes one group's sums exactly as the
// table would, and post() posts what the last group added leaves in r(),
// as if every group had posted its own in turn. The per-group work is the
// sums alone: no allocation or posting per group. Groups of all their
// observations without weights wait in a batch whose sums are taken on the
// threads, a slice of groups each (the sums of each group the same as on
// one thread); post() takes those still waiting.
class stat_summ_quiet_groups {
public:
    stat_summ_quiet_groups(const std::vector<stat_summ_row>& rows, bool meanonly);
    ~stat_summ_quiet_groups();
    stat_summ_quiet_groups(const stat_summ_quiet_groups&) = delete;
    stat_summ_quiet_groups& operator=(const stat_summ_quiet_groups&) = delete;
    // 0, or the Break code (the group then counts for nothing). Rows under
    // time-series operators are the table's alone.
    int32_t add_group(const stat_summ_sample& s);
    // Groups of all their observations without weights, one after
    // another: the first starts at observation first, each ends at its
    // entry of ends[0 .. count - 1] and the next starts after it. The same
    // as add_group for each in turn.
    int32_t add_group_ends(int64_t first, const int64_t* ends, std::size_t count);
    // 0, or the Break code of the groups still waiting.
    int32_t post();

private:
    // Takes the sums of the groups waiting: 0 or the Break code.
    int32_t flush();
    struct state;
    const std::vector<stat_summ_row>& rows_;
    bool meanonly_;
    std::unique_ptr<state> st_;
};

// The detail display of each row (the caller refuses importance weights).
int32_t stat_summarize_detail(const std::vector<stat_summ_row>& rows, const stat_summ_sample& s, bool format);

// One line part of the detail display: label, pad + 4 blanks, value in f,
// pad + 6 blanks and, when given, second in f.
void stat_summarize_prow(const char* label, const char* f, double value, const double* second, int pad);
// The separator line before row (drawn for row 0 and every multiple of
// separator). Returns the break flag.
int32_t stat_summarize_sepline(int32_t separator, int32_t row, bool wide);
