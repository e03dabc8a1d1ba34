// What the design-variance kernels _robust_work() and _svy() hand to the
// statistics engine's stage walk (stats/survey/svy_walk): their arguments
// as column readers (arrays in place, views through the view accessor), the
// sample marker as a column writer, and the walk run with Break reported
// as the built-ins report it.
#pragma once
#include <cstdint>

#include "stats/survey/svy_walk.h"
#include "trelm/builtins/estimation/tlb_variance.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"

// A real argument read by (row, column): arrays directly, views through the
// view accessor. cols is 0 for an absent argument (0 rows).
struct vk_col {
    const tl_matrix* m = nullptr;
    const double* d = nullptr;
    int32_t cols = 0;
    void set(const tl_matrix* v)
    {
        m = v;
        cols = v->u1 > 0 ? v->u2 : 0;
        d = v->cu3 == 0 ? static_cast<const double*>(v->data) : nullptr;
    }
    bool given() const { return cols > 0; }
    double at(int64_t r, int32_t j) const
    {
        return d ? d[r * cols + j] : tl_view_get_real(m, static_cast<int32_t>(r), j);
    }
};

// The walk's reader of argument v.
svw_col vk_walk_col(const tl_matrix* v);
// The walk's writer of the column v, or none for null.
svw_out vk_walk_out(tl_matrix* v);

// Walks every stage: 0, 1 after Break (the error register holds Break), or
// one of the three FPC codes of w.
int32_t vk_walk_run(svw_walk& w);

// With an FPC matrix (rows > 0): whether its first stage holds only ones,
// and fpcprod made as N ones. false when the buffer cannot be had.
bool vk_fpc_prepare(const svw_walk& w, const tl_matrix* fpc_m, int32_t N, vk_buf<double>& fpcprod, bool* fpc_ones);
