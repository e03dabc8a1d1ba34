// The accumulation engine's shared machinery (private to acc_engine and
// acc_moments): the column plan with its per-block cell maps, the
// per-observation evaluation of the active cells and continuous values,
// and the observation list.
#pragma once
#include <cstdint>
#include <vector>

#include "interp/syntax/obs_values.h"
#include "matrix/accum/acc_engine.h"
#include "matrix/fv/fv_query.h"

namespace accx {

// A lower-triangle element of a strided array.
inline double& lower(double* a, int64_t stride, int32_t i, int32_t j)
{
    return i >= j ? a[i * stride + j] : a[j * stride + i];
}

struct core {
    var_cols cols;                   // the varlist whose columns are read
    const fvl::fv_toc* t = nullptr;  // in factor-variable mode
    fvl::acc_colplan* plan = nullptr;
    bool stored = false;             // values as stored, operators not applied
    int32_t mode = 1, marker = 0;
    bool zero_omitted = false;       // omitted columns are zeroed in the results
    std::vector<int32_t> cvar;       // per continuous column: a variable read directly, or 0
    std::vector<int32_t> bcell0;     // per block: its first global cell
    std::vector<int32_t> bmap_off, bmap_n, cellmap;  // per block: level or cell index -> cell of the block
    std::vector<int32_t> cell_col;   // per global cell: its column
    std::vector<const fvl::fv_col*> bcol;  // per block: its first column
    // The observation: continuous values, and per block the active global
    // cell (-1 none) with its value.
    std::vector<double> x, v;
    std::vector<int32_t> cell;
    int64_t polls = 0;

    // Observations read a chunk at a time: when every continuous column is
    // a variable read directly and every block a factor of its variable,
    // a chunk's values are read column by column and a factor's codes map
    // to their cells through a table indexed by the code. Codes the table
    // does not hold (not a small non-negative integer, not a level) leave
    // that observation to eval.
    static constexpr int32_t kChunk = 512;
    static constexpr int32_t kCodes = 1 << 16;  // codes below it are indexed directly
    static constexpr int32_t kUnknown = -2;     // in a code table: ask eval
    bool direct = false;
    std::vector<int32_t> bvar;                  // per block: its factor variable
    std::vector<int32_t> code_off, code_n, code_cell;  // per block: code -> global cell, -1 none
    std::vector<double> chunk_x, chunk_buf;     // ncont values per observation; one column's values
    std::vector<int32_t> chunk_cell;            // nblocks cells per observation
    std::vector<uint8_t> chunk_flag;            // per observation: 1 missing, 2 ask eval
    std::vector<double> ones;                   // the values of the cells of a chunk's blocks
    void plan_direct();
    // Reads n (<= kChunk) observations into the chunk arrays.
    void load_chunk(const uint32_t* obs, int32_t n);

    core() = default;
    core(const core&) = delete;
    core& operator=(const core&) = delete;
    ~core() { fvl::fv_colplan_free(plan); }

    // Builds the plan with the split (columns below it form the first
    // group). 0 or 909 (with the message).
    int32_t init(const var_cols& c, const stat_moments_req* req, int32_t split, bool ts_values);
    int32_t ncont() const { return plan->ncont; }
    int32_t nblocks() const { return plan->nblocks; }
    int32_t ncells() const { return plan->ncells; }
    int32_t ncols() const;  // the expanded columns, placeholders included
    double value(int32_t col, uint32_t obs) const;
    // Evaluates the observation into x, cell and v; true when a value is
    // missing. eval_into fills the caller's buffers (ncont, nblocks,
    // nblocks entries) and may run in a slice of a parallel loop when no
    // column has time-series operators.
    bool eval(uint32_t obs);
    bool eval_into(uint32_t obs, double* xs, int32_t* cells, double* vs) const;
    // Polls every 100 observations; the break flag.
    int32_t poll();
    bool omitted(int32_t col) const;
};

// The observations a pass visits, with their weights (none: 1); lenient
// passes over an observation with a missing value.
struct obs_view {
    const uint32_t* list = nullptr;
    const double* w = nullptr;
    int64_t n = 0;
    bool lenient = false;
};

// Symmetric cross products into the lower triangle of out (row stride
// stride), column col at position col + shift; only the active cells are
// touched. A missing value flags the request (strict).
int32_t pass_xx(core& c, const obs_view& s, stat_moments_req* req, double* out, int64_t stride, int32_t shift);

// Weighted column sums: per continuous column (from first on) and per
// cell, optionally compensated; w is the total of the weights summed
// (compensated always).
struct sums {
    std::vector<double> cont, cells, ccomp, kcomp;
    double w = 0, wcomp = 0;
};
int32_t pass_sums(core& c, const obs_view& s, stat_moments_req* req, bool compensated, int32_t first, sums& out);

// The observations in first .. last whose marker is nonzero, appended to
// list. 909.
int32_t obs_marked(int64_t first, int64_t last, int32_t marker, std::vector<uint32_t>& list);
// The observations 1.._N whose marker is nonzero and the if condition
// holds. 909.
int32_t obs_marked_if(const syn_block* b, int32_t marker, std::vector<uint32_t>& list);

}  // namespace accx
