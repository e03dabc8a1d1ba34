// Radial basis functions of scattered points (x, y, z) in the plane:
// _rbf_tps_setup() builds the kernel matrix of a regularised thin-plate
// spline, _rbf_shepard() interpolates by inverse distance on a grid.
// Matrix arguments may be views. Missing coordinates are not screened:
// they enter the distances and weights by ordinary arithmetic.
#include <cstring>
#include <span>

#include "core/events.h"
#include "core/missing.h"
#include "numeric/elementary.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/builtins/tlb_speckern.h"

namespace {

// A matrix value of real elements (3102, 3253); a 1 x 1 one tests its shape
// between the two (3102, 3204, 3253).
bool rbf_real(void* p, bool scalar)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (scalar && !tl_test_scalar(v)) return false;
    return tl_test_real(v);
}

// Element k of v in a block: an array read in place, a view copied.
class rbf_cells {
public:
    explicit rbf_cells(const tl_matrix* v) : n_(tlk_count(v))
    {
        if (v->cu3 == 0) {
            p_ = static_cast<const double*>(v->data);
            return;
        }
        own_ = static_cast<double*>(tl_alloc_work(n_ > 0 ? n_ * int64_t(sizeof(double)) : 8));
        if (!own_) return;
        for (int64_t k = 0; k < n_; ++k) own_[k] = tl_real_at(v, k);
        p_ = own_;
    }
    ~rbf_cells() { tl_data_free(own_); }
    rbf_cells(const rbf_cells&) = delete;
    rbf_cells& operator=(const rbf_cells&) = delete;
    const double* get() const { return p_; }

private:
    int64_t n_;
    const double* p_ = nullptr;
    double* own_ = nullptr;
};

// One poll of the cell or point loop; true (1 stored) on Break.
inline bool rbf_poll()
{
    util_poll_tick();
    if (!break_flag) return false;
    tl_errcode = TL_ERR_BREAK;
    return true;
}

void bi_rbf_tps_setup(int32_t m)
{
    tl_bi_begin("_rbf_tps_setup()");
    if (!rbf_real(tl_arg_any(m, 1), false) || !rbf_real(tl_arg_any(m, 2), true)) return;
    const tl_matrix* X = tl_arg(m, 1);
    const double lambda = tl_real_at(tl_arg(m, 2), 0);
    if (X->u2 != 3 || X->u1 < 3) return void(tl_bi_fail(3200));
    if (lambda < 0) return void(tl_bi_fail(3001));
    const int64_t n = X->u1;
    rbf_cells cells(X);
    if (!cells.get()) return;
    const double* x = cells.get();
    tl_matrix* K = tl_new_matrix(TL_REAL, X->u1, X->u1);
    if (!K) return;
    double* k = tlk_d(K);
    std::memset(k, 0, sizeof(double) * static_cast<size_t>(n * n));
    double sum = 0;
    for (int64_t j = 0; j < n; ++j) {
        if (rbf_poll()) {
            tl_free_matrix(K);
            return;
        }
        const double xj = x[3 * j], yj = x[3 * j + 1];
        for (int64_t i = 0; i < j; ++i) {
            const double dy = yj - x[3 * i + 1], dx = xj - x[3 * i];
            const double r2 = dy * dy + dx * dx;
            k[j * n + i] = r2 > 0 ? (num_log(r2) * r2) * 0.5 : 0;
            if (lambda > 0) sum += num_sqrt(r2);
        }
    }
    for (int64_t j = 0; j < n; ++j)
        for (int64_t i = j + 1; i < n; ++i) k[j * n + i] = k[i * n + j];
    if (lambda > 0) {
        const double alpha = (sum * 2.0) / double(n * n);
        for (int64_t j = 0; j < n; ++j) k[j * n + j] = lambda * (alpha * alpha);
    }
    tl_result_replace(m, K);
}

void bi_rbf_shepard(int32_t m)
{
    tl_bi_begin("_rbf_shepard()");
    if (!rbf_real(tl_arg_any(m, 1), false) || !rbf_real(tl_arg_any(m, 2), true)) return;
    for (int32_t a = 3; a <= 4; ++a) {
        void* p = tl_arg_any(m, a);
        if (!tl_test_matrix(p)) return;
        auto* v = static_cast<tl_matrix*>(p);
        if (!tl_test_colvector(v) || !tl_test_real(v)) return;
    }
    const tl_matrix* D = tl_arg(m, 1);
    const tl_matrix* xg = tl_arg(m, 3);
    const tl_matrix* yg = tl_arg(m, 4);
    const double p = tl_real_at(tl_arg(m, 2), 0);
    if (D->u2 < 3 || yg->u1 < 1 || xg->u1 < 1) return void(tl_bi_fail(3001));
    // The power must be negative: the weight falls with the distance.
    if (!(p < 0)) return void(tl_bi_fail(3001));
    rbf_cells dc(D), xc(xg), yc(yg);
    if (!dc.get() || !xc.get() || !yc.get()) return;
    const double* d = dc.get();
    const int64_t n = D->u1, w = D->u2;
    tl_matrix* G = tl_new_matrix(TL_REAL, yg->u1, xg->u1);
    if (!G) return;
    double* g = tlk_d(G);
    const double h = p * 0.5;
    for (int64_t i = 0; i < yg->u1; ++i) {
        const double y = yc.get()[i];
        for (int64_t j = 0; j < xg->u1; ++j) {
            if (rbf_poll()) {
                tl_free_matrix(G);
                return;
            }
            const double x = xc.get()[j];
            double S = 0, Sz = 0, cell = MV_SYS;
            bool on_point = false;
            for (int64_t k = 0; k < n; ++k) {
                const double* row = d + k * w;
                const double dy = y - row[1], dx = x - row[0];
                const double r2 = dy * dy + dx * dx;
                if (r2 == 0) {
                    cell = row[2];
                    on_point = true;
                    break;
                }
                const double wk = num_pow(r2, h);
                S += wk;
                Sz += row[2] * wk;
            }
            if (!on_point) cell = S == 0 ? MV_SYS : Sz / S;
            g[i * xg->u1 + j] = cell;
        }
    }
    tl_result_replace(m, G);
}

}  // namespace

std::span<const tlb_row> tlb_rbf_rows()
{
    static constexpr tlb_row rows[] = {
        {"_rbf_tps_setup", 2634, bi_rbf_tps_setup, 1, 0, 2, 2},
        {"_rbf_shepard", 2635, bi_rbf_shepard, 1, 0, 4, 4},
    };
    return rows;
}
