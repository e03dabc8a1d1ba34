/*
 * Adapts matrix arguments to the stage walk: readers and writers get a raw pointer for an array
 * and a callback for a view, and a walk result of 1 puts Break in the error register.
 */
#include "trelm/builtins/estimation/tlb_vkwalk.h"

#include "trelm/builtins/tlb_frame.h"

namespace {

double view_get(const void* v, int64_t r, int32_t j)
{
    return tl_view_get_real(static_cast<const tl_matrix*>(v), static_cast<int32_t>(r), j);
}

void view_put(void* v, int64_t r, double x) { tl_view_put_real(static_cast<tl_matrix*>(v), static_cast<int32_t>(r), 0, x); }

}  // namespace

svw_col vk_walk_col(const tl_matrix* v)
{
    vk_col c;
    c.set(v);
    svw_col out;
    // This is null for a view; get and src are set in both cases.
    out.d = c.d;
    out.cols = c.cols;
    out.get = view_get;
    out.src = v;
    return out;
}

svw_out vk_walk_out(tl_matrix* v)
{
    svw_out out;
    if (!v) return out;
    if (v->cu3 == 0) {
        out.d = static_cast<double*>(v->data);
    } else {
        out.put = view_put;
        out.dst = v;
    }
    return out;
}

int32_t vk_walk_run(svw_walk& w)
{
    const int32_t rc = svw_walk_stages(w);
    if (rc == 1) tl_errcode = TL_ERR_BREAK;
    return rc;
}

bool vk_fpc_prepare(const svw_walk& w, const tl_matrix* fpc_m, int32_t N, vk_buf<double>& fpcprod, bool* fpc_ones)
{
    *fpc_ones = false;
    if (fpc_m->u1 <= 0) return true;
    *fpc_ones = true;
    // An absent FPC column counts as not all ones, and the first other value ends the scan.
    for (int32_t r = 0; r < N && *fpc_ones; ++r)
        if (w.fpc.cols == 0 || w.fpc.at(r, 0) != 1.0) *fpc_ones = false;
    return fpcprod.make(N, 1.0);
}
