// _cov_ms() and _cov_ss(). Pairs (a, b), a <= b, are numbered first index
// major: (0,0), (0,1), ..., (0,p-1), (1,1), ... Every cell keeps a running
// sum and its own Neumaier correction, so one pass stays accurate however
// many observations there are.
#include "trelm/builtins/estimation/tlb_semmom.h"

#include <cmath>
#include <cstring>

#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "numeric/ksum.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/estimation/tlb_gsem_args.h"
#include "trelm/vm/tlv_view.h"

namespace {

// The checked arguments of both built-ins.
struct smm_args {
    const tl_matrix* X = nullptr;  // N x p, may be a view
    const double* w = nullptr;     // N weights, or null
    const double* m = nullptr;     // 1 x p
    const double* S = nullptr;     // p x p (_cov_ss() only)
    int32_t N = 0, p = 0;
};

// A real array (3102, 3103, 3253).
bool smm_real_array(void* v, const tl_matrix** out)
{
    if (!tl_test_matrix(v)) return false;
    const auto* a = static_cast<const tl_matrix*>(v);
    if (!tl_test_array(a) || !tl_test_real(a)) return false;
    *out = a;
    return true;
}

// X [, w], m [, S] in argument order; weighted when the call has the
// longer form.
bool smm_check(int32_t nargs, bool with_S, smm_args* a)
{
    int32_t k = 1;
    void* xv = tl_arg_any(nargs, k++);
    if (!tl_test_matrix(xv)) return false;
    a->X = static_cast<const tl_matrix*>(xv);
    if (!tl_test_real(a->X)) return false;
    a->N = a->X->u1;
    a->p = a->X->u2;
    if (tl_arg_given(nargs, with_S ? 4 : 3)) {
        // Weights are read in place, so a view or strings cannot stand in.
        const tl_matrix* w;
        if (!smm_real_array(tl_arg_any(nargs, k++), &w)) return false;
        if (w->u1 > 1) {
            if (w->u1 != a->N) return tl_bi_fail(3200);
            a->w = static_cast<const double*>(w->data);
        }
    }
    void* mv = tl_arg_any(nargs, k++);
    if (!tl_test_matrix(mv)) return false;
    const auto* m = static_cast<const tl_matrix*>(mv);
    if (!tl_test_array(m) || !tl_test_rowvector(m) || !tl_test_real(m)) return false;
    if (m->u2 != a->p) return tl_bi_fail(3200);
    a->m = static_cast<const double*>(m->data);
    if (with_S) {
        const tl_matrix* S;
        if (!smm_real_array(tl_arg_any(nargs, k++), &S)) return false;
        if (S->u1 != a->p || S->u2 != a->p) return tl_bi_fail(3200);
        a->S = static_cast<const double*>(S->data);
    }
    return true;
}

// One observation's poll at the short limit; true (1 stored) on Break.
inline bool smm_break()
{
    if (++poll_counter >= poll_every_fast) util_poll_events();
    if (!break_flag) return false;
    tl_errcode = TL_ERR_BREAK;
    return true;
}

// The divisor: the compensated sum of the weights, or N.
bool smm_divisor(const smm_args& a, double* W)
{
    if (!a.w) {
        *W = double(a.N);
        return true;
    }
    stat_ksum s;
    for (int32_t i = 0; i < a.N; ++i) {
        if (smm_break()) return false;
        s.add(a.w[i]);
    }
    *W = s.total();
    return true;
}

// Row i of X less the means, into d.
inline void smm_deviations(const smm_args& a, const gsa_reader& X, int32_t i, double* d)
{
    for (int32_t j = 0; j < a.p; ++j) d[j] = X.at(i, j) - a.m[j];
}

inline void smm_add(double* sum, double* comp, double v)
{
    const double old = *sum;
    *sum = old + v;
    stat_neumaier_step(comp, sum, &old, &v);
}

// A zeroed real rows x cols result and a work block of cells + extra
// doubles, the first cells of which are zeroed; false with 3900.
bool smm_alloc(int64_t rows, int64_t cols, int64_t extra, tl_matrix** res, double** work)
{
    const int64_t cells = rows * cols;
    if (rows > TL_MAX_DIM || cols > TL_MAX_DIM || cells > MEM_ALLOC_MAX / 16 - extra) return tl_bi_fail(3900);
    *res = tl_new_matrix(TL_REAL, int32_t(rows), int32_t(cols));
    if (!*res) return tl_bi_fail(3900);
    *work = static_cast<double*>(mem_alloc((cells + extra) * int64_t(sizeof(double))));
    if (!*work) {
        tl_free_value(*res);
        return tl_bi_fail(3900);
    }
    std::memset((*res)->data, 0, size_t(cells) * sizeof(double));
    std::memset(*work, 0, size_t(cells) * sizeof(double));
    return true;
}

// Break or success: the work block goes; the result goes on failure.
void smm_finish(int32_t nargs, bool ok, tl_matrix* res, double* work)
{
    std::free(work);
    if (!ok) return tl_free_value(res);
    tl_result_replace(nargs, res);
}

void tlb_cov_ms(int32_t nargs)
{
    tl_bi_begin("_cov_ms()");
    smm_args a;
    if (!smm_check(nargs, false, &a)) return;
    const int64_t p = a.p, q = p * (p + 1) / 2;
    tl_matrix* res;
    double* comp;
    if (!smm_alloc(p, q, p, &res, &comp)) return;
    double W;
    bool ok = smm_divisor(a, &W);
    auto* sum = static_cast<double*>(res->data);
    double* d = comp + p * q;
    gsa_reader X;
    X.set(a.X);
    for (int32_t i = 0; ok && i < a.N; ++i) {
        if (smm_break()) {
            ok = false;
            break;
        }
        smm_deviations(a, X, i, d);
        const double wi = a.w ? a.w[i] : 1.0;
        int64_t cell = 0;
        for (int64_t c = 0; c < p; ++c)
            for (int64_t x = 0; x < p; ++x) {
                const double t = d[c] * d[x];
                for (int64_t y = x; y < p; ++y, ++cell) {
                    double v = t * d[y];
                    if (a.w) v *= wi;
                    smm_add(sum + cell, comp + cell, v);
                }
            }
    }
    if (ok)
        for (int64_t cell = 0; cell < p * q; ++cell) sum[cell] = (comp[cell] + sum[cell]) / W;
    smm_finish(nargs, ok, res, comp);
}

// The sums of one observation over the upper triangle of G, cell (r, s)
// at r q + s: (((d_a d_b) d_c) d_d), times the weight when weighted.
template <bool Weighted>
void smm_ss_row(int64_t p, int64_t q, const double* d, const double* pp, double wi, double* sum, double* comp)
{
    int64_t r = 0;
    for (int64_t a = 0; a < p; ++a)
        for (int64_t b = a; b < p; ++b, ++r) {
            const double t = pp[r];
            int64_t s = r;
            double* srow = sum + r * q;
            double* crow = comp + r * q;
            for (int64_t c = a; c < p; ++c) {
                const double tc = t * d[c];
                for (int64_t e = (c == a ? b : c); e < p; ++e, ++s) {
                    double v = tc * d[e];
                    if constexpr (Weighted) v *= wi;
                    smm_add(srow + s, crow + s, v);
                }
            }
        }
}

void tlb_cov_ss(int32_t nargs)
{
    tl_bi_begin("_cov_ss()");
    smm_args a;
    if (!smm_check(nargs, true, &a)) return;
    const int64_t p = a.p, q = p * (p + 1) / 2;
    tl_matrix* res;
    double* comp;
    if (!smm_alloc(q, q, p + q, &res, &comp)) return;
    double W;
    bool ok = smm_divisor(a, &W);
    auto* sum = static_cast<double*>(res->data);
    double* d = comp + q * q;
    double* pp = d + p;
    gsa_reader X;
    X.set(a.X);
    for (int32_t i = 0; ok && i < a.N; ++i) {
        if (smm_break()) {
            ok = false;
            break;
        }
        smm_deviations(a, X, i, d);
        int64_t r = 0;
        for (int64_t x = 0; x < p; ++x)
            for (int64_t y = x; y < p; ++y) pp[r++] = d[x] * d[y];
        if (a.w) smm_ss_row<true>(p, q, d, pp, a.w[i], sum, comp);
        else smm_ss_row<false>(p, q, d, pp, 1.0, sum, comp);
    }
    if (ok) {
        // The pair of each vech position, to subtract S[a][b] S[c][d].
        int64_t r = 0;
        for (int64_t x = 0; x < p; ++x)
            for (int64_t y = x; y < p; ++y, ++r) pp[r] = a.S[x * p + y];
        for (int64_t r1 = 0; r1 < q; ++r1)
            for (int64_t r2 = r1; r2 < q; ++r2) {
                double& g = sum[r1 * q + r2];
                g = (comp[r1 * q + r2] + g) / W - pp[r1] * pp[r2];
                sum[r2 * q + r1] = g;
            }
    }
    smm_finish(nargs, ok, res, comp);
}

}  // namespace

std::span<const tlb_row> tlb_semmom_rows()
{
    static constexpr tlb_row rows[] = {
        {"_cov_ms", 2564, tlb_cov_ms, 1, 0, 2, 3, TLB_VIEWS_AS_ARRAYS},
        {"_cov_ss", 2565, tlb_cov_ss, 1, 0, 3, 4, TLB_VIEWS_AS_ARRAYS},
    };
    return rows;
}
