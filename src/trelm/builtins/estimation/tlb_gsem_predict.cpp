// __gsem_predict_dens(), __gsem_predict_dist() and __gsem_predict_surv():
// the argument checks the three share and their handlers. The passes are
// in tlb_gsem_predict_dens (densities and probabilities) and
// tlb_gsem_predict_dist (distribution and survivor functions).
//
// Every argument is checked before anything is written, so a refused call
// leaves the output as it was. The ancillary argument of ids 10 to 23 is a
// real matrix (a view allowed) of which the first element is read; the
// cut points of the ordinal ids only need to be one row, the category
// numbers that name no category being given missing by the passes.
#include "trelm/builtins/estimation/tlb_gsem_predict.h"
#include "trelm/builtins/estimation/tlb_gsem_predict_frame.h"

namespace {

// y, whose rows set N. The survival ids read t from the first of three
// columns: the column count is checked first, then that it is a real
// array. In the survivor function (surv set) a view is refused before the
// columns are counted. Every other id takes one real column.
bool gp_check_y(void* p, int id, bool surv, gp_args* g)
{
    tl_matrix* v;
    if (surv || gsem_survival_id(id)) {
        if (!tl_test_matrix(p)) return false;
        v = static_cast<tl_matrix*>(p);
        if (surv && !tl_test_array(v)) return false;
        if (v->u2 != 3) return tl_bi_fail(3200);
        if (!tl_test_array(v) || !tl_test_real(v)) return false;
        g->ycols = 3;
    } else {
        double* d;
        if (!gsa_col(p, -1, &d)) return false;
        v = static_cast<tl_matrix*>(p);
    }
    g->y = static_cast<const double*>(v->data);
    g->N = v->u1;
    return true;
}

// xb or offset: one real column of N rows; for id 27 a real array of N rows
// with one column per non-base outcome.
bool gp_check_eta(void* p, const gp_args& g, const double** out, int32_t* cols)
{
    double* d;
    if (g.id == 27) {
        if (!gsa_mat(p, g.N, -1, &d)) return false;
        *cols = static_cast<tl_matrix*>(p)->u2;
    } else {
        if (!gsa_col(p, g.N, &d)) return false;
        *cols = 1;
    }
    *out = d;
    return true;
}

// The ancillary value of ids 10 to 23: the first element of a real matrix
// (3102, 3253), which must have one (3200).
bool gp_check_anc(void* p, gp_args* g)
{
    tl_matrix* v;
    if (!gsa_real_matrix(p, &v)) return false;
    if (v->u1 < 1 || v->u2 < 1) return tl_bi_fail(3200);
    g->a = tl_real_at(v, 0);
    return true;
}

// Checks 1 to 6 of the density and distribution functions: id, y,
// selection, xb, offset, output.
bool gp_check_frame(int32_t m, gp_args* g)
{
    if (!gsa_id(tl_arg_any(m, 1), &g->id) || !gp_check_y(tl_arg_any(m, 3), g->id, false, g)) return false;
    double* d;
    if (!gsa_col(tl_arg_any(m, 2), g->N, &d)) return false;
    g->sel = d;
    int32_t cx, co;
    if (!gp_check_eta(tl_arg_any(m, 4), *g, &g->xb, &cx) || !gp_check_eta(tl_arg_any(m, 6), *g, &g->off, &co)) return false;
    if (!gsa_col(tl_arg_any(m, 7), g->N, &d)) return false;
    g->out = d;
    g->M = cx;
    return true;
}

// The arguments a given id reads besides the frame: denominators, the
// ancillary value, cut points or the base outcome.
bool gp_check_by_id(int32_t m, gp_args* g)
{
    void* anc = tl_arg_any(m, 5);
    double* d;
    if (gsem_binomial_id(g->id)) {
        if (!gsa_col(anc, g->N, &d)) return false;
        g->denom = d;
    } else if (g->id >= 10 && g->id <= 23) {
        return gp_check_anc(anc, g);
    } else if (g->id >= 24 && g->id <= 26) {
        if (!gsa_row(anc, -1, &d)) return false;
        g->cut = d;
        g->K = static_cast<tl_matrix*>(anc)->u2;
    } else if (g->id == 27) {
        double b;
        if (!gsa_scalar(anc, &b)) return false;
        if (!gsa_whole(b - 1)) return tl_bi_fail(3300);
        if (tl_arg(m, 6)->u2 != g->M) return tl_bi_fail(3200);
        if (b - 1 < 0 || b - 1 > g->M) return tl_bi_fail(3300);
        g->base = static_cast<int32_t>(b - 1);
    }
    return true;
}

// __gsem_predict_dens(id, sel, y, xb, anc, offset, out)
void tlb_gsem_predict_dens(int32_t m)
{
    tl_bi_begin("__gsem_predict_dens()");
    gp_args g;
    if (!gp_check_frame(m, &g)) return;
    if (g.id == 28) return (void)tl_bi_fail(3300);
    if (!gp_check_by_id(m, &g)) return;
    gp_dens(g);
    tl_result_empty(m);
}

// __gsem_predict_dist(id, sel, y, xb, anc, offset, out): id 27 has no
// distribution function.
void tlb_gsem_predict_dist(int32_t m)
{
    tl_bi_begin("__gsem_predict_dist()");
    gp_args g;
    if (!gp_check_frame(m, &g)) return;
    if (g.id > 26) return (void)tl_bi_fail(3300);
    if (!gp_check_by_id(m, &g)) return;
    gp_dist(g);
    tl_result_empty(m);
}

// __gsem_predict_surv(id, sel, y, xb, anc, offset, out): the survival ids
// only; y has three columns whatever the id.
void tlb_gsem_predict_surv(int32_t m)
{
    tl_bi_begin("__gsem_predict_surv()");
    gp_args g;
    if (!gsa_id(tl_arg_any(m, 1), &g.id) || !gp_check_y(tl_arg_any(m, 3), g.id, true, &g)) return;
    double* d[4];
    const int at[4] = {2, 4, 6, 7};
    for (int k = 0; k < 4; ++k)
        if (!gsa_col(tl_arg_any(m, at[k]), g.N, &d[k])) return;
    g.sel = d[0];
    g.xb = d[1];
    g.off = d[2];
    g.out = d[3];
    if (!gsem_survival_id(g.id)) return (void)tl_bi_fail(3300);
    if (g.id != 8 && g.id != 9 && !gp_check_anc(tl_arg_any(m, 5), &g)) return;
    gp_surv(g);
    tl_result_empty(m);
}

}  // namespace

std::span<const tlb_row> tlb_gsem_predict_rows()
{
    static constexpr tlb_row rows[] = {
        {"__gsem_predict_dens", 2481, tlb_gsem_predict_dens, 1, 0, 7, 7},
        {"__gsem_predict_dist", 2482, tlb_gsem_predict_dist, 1, 0, 7, 7},
        {"__gsem_predict_surv", 2483, tlb_gsem_predict_surv, 1, 0, 7, 7},
    };
    return rows;
}
