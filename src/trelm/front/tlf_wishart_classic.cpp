/*
 * Computes the two Wishart log densities for classic matrices, called directly or from the
 * expression evaluator. Both ways lead to density, which checks the two matrices, copies them into
 * row-major buffers and hands these to the numeric kernel. Lookups go through the shared
 * mat_cur_kind, so the kind has to be set before each one.
 */
#include "trelm/front/tlf_wishart_classic.h"

#include <cstdlib>
#include <memory>

#include "core/mem_alloc.h"
#include "core/missing.h"
#include "interp/expr/expr_eval.h"
#include "matrix/mat/mat_expr.h"
#include "matrix/matrix.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vmstate.h"
#include "trelm/builtins/numeric/tlb_wishart.h"

namespace {

struct free_block {
    void operator()(double* p) const { std::free(p); }
};
using block = std::unique_ptr<double, free_block>;

// On success h is a fresh handle to a square matrix of order 1 to matsize; on failure its contents
// must not be relied on.
bool usable(const char* slot, mat_handle* h)
{
    const int32_t kind = mat_slot_kind(slot);
    mat_cur_kind = kind;
    mat_lookup(slot + 1, h);
    if (!h->object || h->rows < 1 || h->cols < 1 || h->rows > matsize || h->cols > matsize) return false;
    if (h->rows != h->cols) return false;
    // The element-by-element test runs only when the storage type does not already imply symmetry.
    if (h->type != MAT_SYMMETRIC && !mat_is_symmetric(slot + 1, kind)) return false;
    mat_cur_kind = kind;
    mat_lookup(slot + 1, h);
    return true;
}

// Element (1, 2) of an order 3 matrix lands at 1 * 3 + 2 = 5.
void fill(const mat_handle& h, double* dst)
{
    for (int32_t i = 0; i < h.rows; ++i)
        for (int32_t j = 0; j < h.cols; ++j) dst[static_cast<int64_t>(i) * h.cols + j] = mat_get(&h, i, j);
}

double density(const char* a, const char* b, double x, bool inverse)
{
    mat_handle ha, hb;
    if (!usable(a, &ha) || !usable(b, &hb) || ha.rows != hb.rows) return MV_SYS;
    // b's handle may be stale after a's symmetry test: look both up again.
    usable(a, &ha);
    const int32_t n = ha.rows;
    tl_matrix* scratch = tl_new_matrix(TL_REAL, n, n);
    if (!scratch) return MV_SYS;
    // Frees the scratch matrix on every return below, including the one for failed copies.
    struct release {
        tl_matrix* v;
        ~release() { tl_free_matrix(v); }
    } keep{scratch};
    const int64_t bytes = static_cast<int64_t>(n) * n * static_cast<int64_t>(sizeof(double));
    block first(static_cast<double*>(mem_alloc(bytes))), second(static_cast<double*>(mem_alloc(bytes)));
    // Without the copies there is no density: 0 would pass for one.
    if (!first || !second) {
        tl_errcode = 3900;
        return MV_SYS;
    }
    fill(ha, first.get());
    fill(hb, second.get());
    // The kernel gets A and B in the same order either way; only the scratch copy differs, A for
    // the inverse density and B for the other.
    fill(inverse ? ha : hb, static_cast<double*>(scratch->data));
    return inverse ? tl_lniwishartden_core(n, scratch, first.get(), second.get(), x)
                   : tl_lnwishartden_core(n, scratch, first.get(), second.get(), x);
}

// lnwishartden(x, A, B): x on the numeric stack, A on top of B.
template <bool Inverse>
int32_t handler(expr_machine* m)
{
    // The stack pointers stand one past the top, so -1 is the top entry.
    const expr_matslot a = m->mat[-1], b = m->mat[-2];
    m->num[-1] = density(a.text, b.text, m->num[-1], Inverse);
    // Temporaries are dropped only after density has read them.
    for (const expr_matslot* s : {&a, &b})
        if (mat_slot_is_temp(s->text)) mat_drop_kind(s->text + 1, 9);
    m->mat -= 2;
    return 0;
}

}  // namespace

double expr_lnwishartden(const char* a, const char* b, double x) { return density(a, b, x, false); }
double expr_lniwishartden(const char* a, const char* b, double x) { return density(a, b, x, true); }

void tl_wishart_classic_install()
{
    expr_set_handler(OP_LNWISHARTDEN, handler<false>);
    expr_set_handler(OP_LNIWISHARTDEN, handler<true>);
}
