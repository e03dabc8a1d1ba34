// The panel kernels check every argument (real arrays, a panel table of at
// least two columns whose observation numbers lie in 1..N, vectors as long
// as the data, an R wide enough for every interval) before the first read
// or write; past those checks they cannot fail. Missing values are not
// tested: they enter the sums and the products as large numbers.
#include "trelm/builtins/estimation/tlb_panel.h"

#include <algorithm>
#include <cmath>

#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"

void tlb_panel_demean(const double* P, int64_t G, int64_t w, double* X, int64_t k, const double* s, double* m)
{
    // The means are kept in a local block of up to CH columns at a time, so
    // that the compiler need not fear that writing them changes X.
    constexpr int64_t CH = 16;
    for (int64_t g = 0; g < G; ++g) {
        const int64_t first = static_cast<int64_t>(P[g * w]) - 1, last = static_cast<int64_t>(P[g * w + 1]) - 1;
        for (int64_t c0 = 0; c0 < k; c0 += CH) {
            const int64_t width = std::min(CH, k - c0);
            double acc[CH] = {};
            int64_t ng = 0;
            for (int64_t j = first; j <= last; ++j) {
                if (s[j] == 0) continue;
                const double* x = X + j * k + c0;
                for (int64_t l = 0; l < width; ++l) acc[l] += x[l];
                ++ng;
            }
            // No selected row leaves 0/0 in m, which no row then receives.
            const double count = double(ng);
            for (int64_t l = 0; l < width; ++l) acc[l] /= count;
            for (int64_t j = first; j <= last; ++j) {
                if (s[j] == 0) continue;
                double* x = X + j * k + c0;
                for (int64_t l = 0; l < width; ++l) x[l] -= acc[l];
            }
            for (int64_t l = 0; l < width; ++l) m[c0 + l] = acc[l];
        }
    }
}

namespace {

bool pn_arrays(int32_t m)
{
    for (int32_t k = 1; k <= 4; ++k)
        if (!tlk_real_array(tl_arg(m, k))) return false;
    return true;
}

void bi_pdmean(int32_t m)
{
    tl_bi_begin("_DMD_PDmean_u()");
    if (!pn_arrays(m)) return;
    const tl_matrix* P = tl_arg(m, 1);
    tl_matrix* X = tl_arg(m, 2);
    const tl_matrix* s = tl_arg(m, 3);
    tl_matrix* mv = tl_arg(m, 4);
    const int64_t N = X->u1, k = X->u2, G = P->u1, w = P->u2;
    if (w < 2 || tlk_count(s) < N || tlk_count(mv) < k) return void(tl_bi_fail(3200));
    const double* p = static_cast<const double*>(P->data);
    for (int64_t g = 0; g < G; ++g)
        for (int64_t c = 0; c < 2; ++c) {
            const double obs = std::trunc(p[g * w + c]);
            if (!(obs >= 1 && obs <= double(N))) return void(tl_bi_fail(3301));
        }
    tlb_panel_demean(p, G, w, tlk_d(X), k, static_cast<const double*>(s->data), tlk_d(mv));
    tl_result_empty(m);
}

void bi_getvarsb(int32_t m)
{
    tl_bi_begin("_DMD_GETvarsb_u()");
    if (!pn_arrays(m)) return;
    const tl_matrix* X = tl_arg(m, 1);
    const tl_matrix* t = tl_arg(m, 2);
    const tl_matrix* c = tl_arg(m, 3);
    tl_matrix* R = tl_arg(m, 4);
    const int64_t N = X->u1, k = X->u2, n = c->u2;
    if (tlk_count(t) < N) return void(tl_bi_fail(3200));
    if (n >= 1 && (c->u1 < 1 || R->u1 < N || R->u2 < (n + 1) * k)) return void(tl_bi_fail(3200));
    if (n < 1) return void(tl_result_empty(m));
    const double* x = static_cast<const double*>(X->data);
    const double* tv = static_cast<const double*>(t->data);
    const double* cut = static_cast<const double*>(c->data);
    double* r = tlk_d(R);
    const int64_t wr = R->u2;
    for (int64_t i = 0; i < N; ++i) {
        const double ti = tv[i];
        const double* xi = x + i * k;
        double* ri = r + i * wr;
        for (int64_t j = 0; j <= n; ++j) {
            const bool in = j == 0 ? ti <= cut[0] : j == n ? cut[n - 1] < ti : (cut[j - 1] < ti && ti <= cut[j]);
            const double d = in ? 1.0 : 0.0;
            for (int64_t l = 0; l < k; ++l) ri[j * k + l] = xi[l] * d;
        }
    }
    tl_result_empty(m);
}

constexpr tlb_row panel_rows[] = {
    {"_DMD_PDmean_u", 1750, bi_pdmean, 0, 0, 4, 4},
    {"_DMD_GETvarsb_u", 1751, bi_getvarsb, 0, 0, 4, 4},
};

}  // namespace

std::span<const tlb_row> tlb_panel_rows() { return panel_rows; }
