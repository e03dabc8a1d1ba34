// Per-panel sums over contiguous row ranges: panelsum() of rows,
// panelcross() of a row's outer product with itself (as a vech row),
// panelmult() of a row of X with the matching row of Z.
//
// Every argument is checked before the first panel. A missing weight or
// data value met in a panel makes that panel's whole row (or block)
// missing and ends the panel; a zero weight skips its row, whatever its
// data. A panel range outside 1..N stops the call with 3300.
#include <cmath>
#include <cstring>
#include <span>

#include "core/events.h"
#include "core/missing.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/builtins/tlb_speckern.h"
#include "trelm/vm/tlv_view.h"

namespace {

enum class ps_kind { sum, cross, mult };

constexpr int32_t PS_POLL = 1000;

struct ps_args {
    const tl_matrix* X = nullptr;
    const tl_matrix* Z = nullptr;
    const double* w = nullptr;  // null: no weights
    const double* info = nullptr;
    int64_t N = 0, k = 0, m = 0, g = 0;
};

// An element of a real matrix that may be a view.
inline double ps_at(const tl_matrix* v, const double* d, int64_t r, int64_t c, int64_t cols)
{
    return d ? d[r * cols + c] : tl_view_get_real(v, static_cast<int32_t>(r), static_cast<int32_t>(c));
}

inline const double* ps_data(const tl_matrix* v) { return v->cu3 == 0 ? static_cast<const double*>(v->data) : nullptr; }

// Checks in the order X, w, Z, info; the weight is argument 2 when the call
// has its full count.
bool ps_check(int32_t argc, ps_kind kind, ps_args& a)
{
    const int32_t full = kind == ps_kind::mult ? 4 : 3;
    const bool weighted = tl_arg_given(argc, full);
    void* px = tl_arg_any(argc, 1);
    if (!tl_test_matrix(px)) return false;
    auto* X = static_cast<tl_matrix*>(px);
    if (kind != ps_kind::sum && !tl_test_array(X)) return false;
    if (!tl_test_real(X)) return false;
    a.X = X;
    a.N = X->u1;
    a.k = X->u2;
    if (weighted) {
        void* pw = tl_arg_any(argc, 2);
        if (!tl_test_matrix(pw)) return false;
        auto* w = static_cast<tl_matrix*>(pw);
        if (!tl_test_array(w)) return false;
        if (w->u2 > 1) return tl_bi_fail(3203);
        if (!tl_test_real(w)) return false;
        const bool one = w->u1 == 1 && w->u2 == 1;
        const double w0 = one ? tlk_d(w)[0] : 0;
        // The 1 x 1 weight . or 1 stands for no weights.
        if (!(one && (w0 >= MV_SYS || w0 == 1))) {
            if (w->u1 != a.N) return tl_bi_fail(3200);
            a.w = tlk_d(w);
        }
    }
    if (kind == ps_kind::mult) {
        void* pz = tl_arg_any(argc, argc - 1);
        if (!tl_test_matrix(pz)) return false;
        auto* Z = static_cast<tl_matrix*>(pz);
        if (!tl_test_real(Z)) return false;
        if (Z->u1 != a.N) return tl_bi_fail(3200);
        a.Z = Z;
        a.m = Z->u2;
    }
    void* pi = tl_arg_any(argc, argc);
    if (!tl_test_matrix(pi)) return false;
    auto* info = static_cast<tl_matrix*>(pi);
    if (!tl_test_array(info) || !tl_test_real(info)) return false;
    if (info->u2 != 2) return tl_bi_fail(3200);
    if (kind == ps_kind::mult && (a.k == 0 || info->u1 == 0 || a.m == 0)) return tl_bi_fail(3200);
    a.info = tlk_d(info);
    a.g = info->u1;
    return true;
}

// Panel j's rows as 0-based first and one past last; false (3300) when
// the range leaves 1..N.
bool ps_range(const ps_args& a, int64_t j, int64_t* first, int64_t* end)
{
    const double f = std::trunc(a.info[2 * j]), l = std::trunc(a.info[2 * j + 1]);
    if (!(f >= 1) || !(l >= f) || !(l <= double(a.N))) return tl_bi_fail(3300);
    *first = static_cast<int64_t>(f) - 1;
    *end = static_cast<int64_t>(l);
    return true;
}

inline bool ps_poll()
{
    if (++poll_counter >= PS_POLL) util_poll_events();
    if (!break_flag) return false;
    tl_errcode = TL_ERR_BREAK;
    return true;
}

inline void ps_fill_missing(double* o, int64_t n)
{
    for (int64_t i = 0; i < n; ++i) o[i] = MV_SYS;
}

// One panel of panelsum() into the row o of k elements; false on Break.
bool ps_sum_panel(const ps_args& a, int64_t first, int64_t end, double* o)
{
    const int64_t k = a.k;
    const double* x = ps_data(a.X);
    for (int64_t r = first; r < end; ++r) {
        if (ps_poll()) return false;
        double v = 1;
        if (a.w) {
            v = a.w[r];
            if (v >= MV_SYS) return ps_fill_missing(o, k), true;
            if (v == 0) continue;
        }
        if (x) {
            const double* row = x + r * k;
            if (a.w) {
                for (int64_t c = 0; c < k; ++c) {
                    if (row[c] >= MV_SYS) return ps_fill_missing(o, k), true;
                    o[c] += row[c] * v;
                }
            } else {
                for (int64_t c = 0; c < k; ++c) {
                    if (row[c] >= MV_SYS) return ps_fill_missing(o, k), true;
                    o[c] += row[c];
                }
            }
        } else {
            for (int64_t c = 0; c < k; ++c) {
                const double e = tl_view_get_real(a.X, static_cast<int32_t>(r), static_cast<int32_t>(c));
                if (e >= MV_SYS) return ps_fill_missing(o, k), true;
                o[c] += a.w ? e * v : e;
            }
        }
    }
    return true;
}

// One panel of panelcross() into the vech row o.
bool ps_cross_panel(const ps_args& a, int64_t first, int64_t end, double* o)
{
    const int64_t k = a.k, width = k * (k + 1) / 2;
    const double* X = tlk_d(const_cast<tl_matrix*>(a.X));
    for (int64_t r = first; r < end; ++r) {
        if (ps_poll()) return false;
        double v = 1;
        if (a.w) {
            v = a.w[r];
            if (v >= MV_SYS) return ps_fill_missing(o, width), true;
            if (v == 0) continue;
        }
        const double* row = X + r * k;
        double* e = o;
        for (int64_t c = 0; c < k; ++c) {
            const double x = row[c];
            if (x >= MV_SYS) return ps_fill_missing(o, width), true;
            const double h = a.w ? x * v : x;
            e[0] += x * h;
            for (int64_t d = c + 1; d < k; ++d) e[d - c] += row[d] * h;
            e += k - c;
        }
    }
    return true;
}

// One panel of panelmult() into the k x m block o.
bool ps_mult_panel(const ps_args& a, int64_t first, int64_t end, double* o)
{
    const int64_t k = a.k, m = a.m;
    const double* X = tlk_d(const_cast<tl_matrix*>(a.X));
    const double* Z = ps_data(a.Z);
    for (int64_t r = first; r < end; ++r) {
        if (ps_poll()) return false;
        double v = 1;
        if (a.w) {
            v = a.w[r];
            if (v >= MV_SYS) return ps_fill_missing(o, k * m), true;
            if (v == 0) continue;
        }
        for (int64_t c = 0; c < k; ++c) {
            const double x = X[r * k + c];
            if (x >= MV_SYS) return ps_fill_missing(o, k * m), true;
            const double xv = a.w ? x * v : x;
            double* orow = o + c * m;
            for (int64_t e = 0; e < m; ++e) {
                const double z = ps_at(a.Z, Z, r, e, m);
                if (z >= MV_SYS) return ps_fill_missing(o, k * m), true;
                orow[e] += z * xv;
            }
        }
    }
    return true;
}

void ps_run(int32_t argc, ps_kind kind, const char* name)
{
    tl_bi_begin(name);
    ps_args a;
    if (!ps_check(argc, kind, a)) return;
    int64_t rows = a.g, cols = a.k, block = a.k;
    if (kind == ps_kind::cross) cols = block = a.k * (a.k + 1) / 2;
    if (kind == ps_kind::mult) {
        rows = a.g * a.k;
        cols = a.m;
        block = a.k * a.m;
    }
    if (rows > TL_MAX_DIM || cols > TL_MAX_DIM) return void(tl_bi_fail(3900));
    tl_matrix* out = tl_new_matrix(TL_REAL, static_cast<int32_t>(rows), static_cast<int32_t>(cols));
    if (!out) return;
    double* o = tlk_d(out);
    if (rows * cols > 0) std::memset(o, 0, sizeof(double) * static_cast<size_t>(rows * cols));
    for (int64_t j = 0; j < a.g; ++j) {
        int64_t first, end;
        bool ok = ps_range(a, j, &first, &end);
        if (ok) {
            double* oj = o + j * block;
            if (kind == ps_kind::sum) ok = ps_sum_panel(a, first, end, oj);
            else if (kind == ps_kind::cross) ok = ps_cross_panel(a, first, end, oj);
            else ok = ps_mult_panel(a, first, end, oj);
        }
        if (!ok) {
            tl_free_matrix(out);
            return;
        }
    }
    tl_result_replace(argc, out);
}

void bi_panelsum(int32_t m) { ps_run(m, ps_kind::sum, "panelsum()"); }
void bi_panelcross(int32_t m) { ps_run(m, ps_kind::cross, "panelcross()"); }
void bi_panelmult(int32_t m) { ps_run(m, ps_kind::mult, "panelmult()"); }

}  // namespace

std::span<const tlb_row> tlb_panelsum_rows()
{
    static constexpr tlb_row rows[] = {
        {"panelsum", 2630, bi_panelsum, 1, 0, 2, 3, TLB_VIEWS_AS_ARRAYS},
        {"panelcross", 2631, bi_panelcross, 1, 0, 2, 3},
        {"panelmult", 2632, bi_panelmult, 1, 0, 3, 4, TLB_VIEWS_AS_ARRAYS},
    };
    return rows;
}
