// The Gaussian quadrature rules as Trelm built-ins; the rules themselves
// are numeric/quadrature's, which the distribution functions use too.
#include "trelm/builtins/numeric/tlb_quadnodes.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/missing.h"
#include "numeric/quadrature.h"
#include "trelm/builtins/tlb_frame.h"

namespace {

// A real 1 x 1 argument (3102, 3204, 3253; a view is read through its
// accessor).
bool qn_scalar(void* p, double* out)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_scalar(v) || !tl_test_real(v)) return false;
    *out = tl_real_at(v, 0);
    return true;
}

// The number of points: truncated, from lo to QUAD_MAX_INTPOINTS (3300).
bool qn_points(void* p, int lo, int* n)
{
    double v;
    if (!qn_scalar(p, &v)) return false;
    if (!(v >= lo && v < QUAD_MAX_INTPOINTS + 1)) return tl_bi_fail(3300);
    *n = static_cast<int>(v);
    return true;
}

// The 2 x n result of a rule buffer (nodes, then weights), the nodes put in
// ascending order when the rule lists them descending; 3900 when the rule
// could not be had.
void qn_deliver(int32_t nargs, const std::unique_ptr<double[]>& rule, int n, bool descending)
{
    if (!rule) return (void)tl_bi_fail(3900);
    tl_matrix* r = tl_new_matrix(TL_REAL, 2, n);
    if (!r) return;
    auto* d = static_cast<double*>(r->data);
    std::memcpy(d, rule.get(), sizeof(double) * 2 * size_t(n));
    if (descending) {
        std::reverse(d, d + n);
        std::reverse(d + n, d + 2 * n);
    }
    tl_result_replace(nargs, r);
}

// _gauss_legendre_nodes(n): the rule on [-1, 1], n at least 2.
void tlb_gauss_legendre_nodes(int32_t nargs)
{
    tl_bi_begin("_gauss_legendre_nodes()");
    int n;
    if (!qn_points(tl_arg_any(nargs, 1), 2, &n)) return;
    qn_deliver(nargs, num_gauss_legendre(n), n, false);
}

// _gauss_laguerre_nodes(n, alpha): the rule for x^alpha exp(-x) on
// [0, infinity), n at least 2.
void tlb_gauss_laguerre_nodes(int32_t nargs)
{
    tl_bi_begin("_gauss_laguerre_nodes()");
    int n;
    double alpha;
    if (!qn_points(tl_arg_any(nargs, 1), 2, &n) || !qn_scalar(tl_arg_any(nargs, 2), &alpha)) return;
    if (mv_is_missing(alpha)) return (void)tl_bi_fail(3300);
    qn_deliver(nargs, quad_laguerre_nodes(n, alpha), n, false);
}

// _gauss_hermite_nodes(n): the rule for exp(-x^2) on the whole line, n at
// least 1. The numeric table lists the nodes from the largest down.
void tlb_gauss_hermite_nodes(int32_t nargs)
{
    tl_bi_begin("_gauss_hermite_nodes()");
    int n;
    if (!qn_points(tl_arg_any(nargs, 1), 1, &n)) return;
    qn_deliver(nargs, quad_hermite_nodes(n), n, true);
}

}  // namespace

std::span<const tlb_row> tlb_quadnodes_rows()
{
    static constexpr tlb_row rows[] = {
        {"_gauss_legendre_nodes", 2539, tlb_gauss_legendre_nodes, 1, 0, 1, 1},
        {"_gauss_laguerre_nodes", 2540, tlb_gauss_laguerre_nodes, 1, 0, 2, 2},
        {"_gauss_hermite_nodes", 2541, tlb_gauss_hermite_nodes, 1, 0, 1, 1},
    };
    return rows;
}
