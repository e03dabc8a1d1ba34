// The accumulation engine's shared machinery (private to acc_engine and
// acc_moments): the column plan with its per-block cell maps, the
// per-observation evaluation of the active cells and continuous values,
// and the observation list.
#pragma once
#include <cstdint>
#include <vector>

#include "matrix/acc_engine.h"
#include "matrix/fv_query.h"

namespace accx {

// A lower-triangle element of a strided array.
inline double& lower(double* a, int64_t stride, int32_t i, int32_t j)
{
    return i >= j ? a[i * stride + j] : a[j * stride + i];
}

struct core {
    const syn_block* b = nullptr;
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

    core() = default;
    core(const core&) = delete;
    core& operator=(const core&) = delete;
    ~core() { fvl::fv_colplan_free(plan); }

    // Builds the plan with the split (columns below it form the first
    // group). 0 or 909 (with the message).
    int32_t init(const syn_block* blk, const stat_moments_req* req, int32_t split, bool ts_values);
    int32_t ncont() const { return plan->ncont; }
    int32_t nblocks() const { return plan->nblocks; }
    int32_t ncells() const { return plan->ncells; }
    int32_t ncols() const;  // the expanded columns, placeholders included
    double value(int32_t col, uint32_t obs) const;
    // Evaluates the observation; true when a value is missing.
    bool eval(uint32_t obs);
    // Polls every 100 observations; the break flag.
    int32_t poll();
    bool omitted(int32_t col) const;
};

// The observations in b's range whose marker is nonzero, appended to
// list. 909.
int32_t obs_marked(const syn_block* b, int32_t marker, std::vector<uint32_t>& list);
// The observations 1.._N whose marker is nonzero and the if condition
// holds. 909.
int32_t obs_marked_if(const syn_block* b, int32_t marker, std::vector<uint32_t>& list);

}  // namespace accx
