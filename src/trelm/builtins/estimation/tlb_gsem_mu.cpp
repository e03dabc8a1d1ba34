// __gsem_mu(): the expected response of each selected observation for every
// family-link id, from its linear predictor: a mean, a success probability,
// or one probability per chosen category (ordinal and multinomial ids),
// written into consecutive columns of R from column b on. R may be a view,
// so that predictions land in dataset variables.
#include <cmath>
#include <cstring>

#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/normal.h"
#include "data/store_blocks.h"
#include "trelm/builtins/estimation/tlb_gsem_predict.h"
#include "trelm/builtins/estimation/tlb_gsem_predict_frame.h"

namespace {

constexpr double GM_PI = 3.14159265358979323846;
constexpr double GM_LN_PI = 1.1447298858494002;

// Where predictions go when R is an array: its elements.
struct gm_array {
    double* d;
    int32_t w;
    void put(int32_t i, int32_t j, double x) const { d[int64_t(i) * w + j] = x; }
    void finish() {}
};

// Rows of a view staged together before they go to the dataset.
constexpr int32_t GM_BLOCK = 256;

// Where predictions go when R is a view: the dataset cells it names, each
// as tl_view_put_real would store it (cells outside the dataset take
// nothing). Rows come in increasing order; they are staged a block at a
// time, column by column with a mark per written cell, and a range view's
// block goes to the store in one call per column instead of a look-up per
// cell. finish() stores what is staged.
class gm_view {
public:
    gm_view(const tl_matrix* v, int32_t b0, int32_t nout)
        : v_(v), b0_(b0), nout_(nout), buf_(int64_t(GM_BLOCK) * nout), mark_(int64_t(GM_BLOCK) * nout)
    {
        if (mark_.ok()) std::memset(mark_.get(), 0, size_t(GM_BLOCK) * size_t(nout));
    }
    bool ok() const { return buf_.ok() && mark_.ok(); }
    void put(int32_t i, int32_t j, double x)
    {
        int32_t k = i - r0_;
        if (k >= GM_BLOCK) {
            flush();
            r0_ = i;
            k = 0;
        }
        const int64_t e = int64_t(j - b0_) * GM_BLOCK + k;
        buf_[e] = x;
        mark_[e] = 1;
        if (k >= n_) n_ = k + 1;
    }
    void finish() { flush(); }

private:
    void flush()
    {
        if (n_ == 0) return;
        for (int32_t c = 0; c < nout_; ++c) {
            const int32_t j = b0_ + c;
            double* x = buf_.get() + int64_t(c) * GM_BLOCK;
            uint8_t* mk = mark_.get() + int64_t(c) * GM_BLOCK;
            bool stored = false;
            if (v_->cu3 == TL_VIEW_RANGE && ds_current) {
                const int32_t var = tl_view_cols(v_)[j];
                const int64_t o = int64_t(*tl_view_first(v_)) + r0_;
                if (var >= 1 && uint32_t(var) <= ds_K && o >= 1 && o + n_ - 1 <= int64_t(ds_N)) {
                    ds_set_num_block(ds_current, uint32_t(var), uint32_t(o), n_, x, mk);
                    stored = true;
                }
            }
            if (!stored)
                for (int32_t k = 0; k < n_; ++k)
                    if (mk[k]) tl_view_put_real(v_, r0_ + k, j, x[k]);
            std::memset(mk, 0, size_t(n_));
        }
        n_ = 0;
    }
    const tl_matrix* v_;
    int32_t b0_, nout_;
    gsa_work<double> buf_;
    gsa_work<uint8_t> mark_;
    int32_t r0_ = 0, n_ = 0;
};

// A product with a missing factor can pass the largest double: it is held
// as missing, never as an infinity.
inline double gm_value(double x) { return x < MV_SYS ? x : MV_SYS; }

// The pass of an id with one output: f(i) is row i's prediction, stored in
// column col of the selected rows.
template <class W, class F>
void gm_pass(int32_t N, const double* sel, W& R, int32_t col, F f)
{
    for (int32_t i = 0; i < N; ++i) {
        if (gp_poll()) return;
        if (sel[i] == 0) continue;
        R.put(i, col, f(i));
    }
}

// Ordinal ids 24 to 26: the probability of category j (0-based, 0 to k) at
// eta. Logit and probit take P(y <= j) = F(kappa_j - eta) and differences
// of it; cloglog takes P(y > j) = invcloglog(eta - kappa_j). A term that
// comes back missing makes the probability missing rather than a
// difference with a missing value.
double gm_ordinal(int id, const double* kap, int32_t k, int32_t j, double eta)
{
    if (k == 0) return 1;  // no cut points: a single category
    auto F = [id, kap, eta](int32_t c) {
        if (id == 24) return num_invcloglog(eta - kap[c]);
        return id == 25 ? num_invlogit(kap[c] - eta) : dist_normal(kap[c] - eta);
    };
    if (j == 0) {
        const double u = F(0);
        if (gsa_miss(u)) return MV_SYS;
        return id == 24 ? 1 - u : u;
    }
    if (j == k) {
        const double u = F(k - 1);
        if (gsa_miss(u)) return MV_SYS;
        return id == 24 ? u : 1 - u;
    }
    const double lo = F(j - 1), hi = F(j);
    if (gsa_miss(lo) || gsa_miss(hi)) return MV_SYS;
    return id == 24 ? lo - hi : hi - lo;
}

// How many of the selector's v elements are not 0: the columns written.
int32_t gm_chosen(const double* pick, int32_t v)
{
    int32_t c = 0;
    for (int32_t j = 0; j < v; ++j) c += pick[j] != 0;
    return c;
}

struct gm_call {
    int id;
    int32_t N, q, k, v, b0, nden;
    const double *pick, *sel, *den, *cut, *eta;
    double a, base;
};

// Ids 1 to 21: one output per row.
template <class W>
void gm_single(const gm_call& c, W& R)
{
    const double* eta = c.eta;
    const int32_t N = c.N, b0 = c.b0;
    const double* sel = c.sel;
    const double a = c.a;
    switch (c.id) {
    case 1: case 19: return gm_pass(N, sel, R, b0, [eta](int32_t i) { return num_invcloglog(eta[i]); });
    case 2: case 20: return gm_pass(N, sel, R, b0, [eta](int32_t i) { return num_invlogit(eta[i]); });
    case 3: case 21: return gm_pass(N, sel, R, b0, [eta](int32_t i) { return dist_normal(eta[i]); });
    case 4: case 5: case 6: {
        const double* n = c.den;
        const int id = c.id;
        return gm_pass(N, sel, R, b0, [eta, n, id](int32_t i) {
            const double p = id == 4 ? num_invcloglog(eta[i]) : id == 5 ? num_invlogit(eta[i]) : dist_normal(eta[i]);
            return gm_value(n[i] * p);
        });
    }
    case 7: case 9: case 10: case 12: case 13: case 14:
        return gm_pass(N, sel, R, b0, [eta](int32_t i) { return gp_exp(eta[i]); });
    case 8: return gm_pass(N, sel, R, b0, [eta](int32_t i) { return gp_exp(-eta[i]); });
    case 11: return gm_pass(N, sel, R, b0, [eta](int32_t i) { return eta[i]; });
    case 15: case 16: {
        // The Weibull mean: Gamma(1 + 1/p) scaled by exp(-eta/p) (hazards)
        // or exp(eta) (failure times), with 1/p = exp(-a).
        if (gsa_miss(a)) return;
        const double ip = gp_exp(-a);
        if (gsa_miss(ip)) return;
        const double lg = num_lngamma(1 + ip);
        if (gsa_miss(lg)) return;
        if (c.id == 16) return gm_pass(N, sel, R, b0, [eta, lg](int32_t i) { return gp_exp(eta[i] + lg); });
        // 1/p that underflowed to 0 is not applied: exp(-eta) remains.
        return gm_pass(N, sel, R, b0, [eta, ip, lg](int32_t i) {
            return gp_exp((ip != 0 ? -eta[i] * ip : -eta[i]) + lg);
        });
    }
    case 17: {
        if (gsa_miss(a)) return;
        const double e2 = gp_exp(2 * a);
        if (gsa_miss(e2)) return;
        const double s = e2 / 2;
        return gm_pass(N, sel, R, b0, [eta, s](int32_t i) { return gp_exp(eta[i] + s); });
    }
    case 18: {
        // The log-logistic mean exp(eta) pi g / sin(pi g), g = exp(a),
        // exists only for g < 1: above it the rows are given missing.
        if (gsa_miss(a)) return;
        const double g = gp_exp(a);
        if (gsa_miss(g)) return;
        if (g >= 1) return gm_pass(N, sel, R, b0, [](int32_t) { return MV_SYS; });
        const double ls = gp_log(num_sin(GM_PI * g));
        if (gsa_miss(ls)) return;
        const double s = GM_LN_PI + a - ls;
        return gm_pass(N, sel, R, b0, [eta, s](int32_t i) { return gp_exp(eta[i] + s); });
    }
    default: return;
    }
}

// Ids 22 and 23: the guessing probability c lifts the logistic curve.
template <class W>
void gm_guess(const gm_call& x, W& R)
{
    const double c = x.id == 22 ? x.a : num_invlogit(x.a);
    if (gsa_miss(c) || c > 1 || c < 0 || x.N < 1) return;
    const double* eta = x.eta;
    const int32_t q = x.q;
    gm_pass(x.N, x.sel, R, x.b0, [eta, q, c](int32_t i) { return c + (1 - c) * num_invlogit(eta[int64_t(i) * q]); });
}

template <class W>
void gm_ordinal_pass(const gm_call& c, W& R)
{
    for (int32_t i = 0; i < c.N; ++i) {
        if (gp_poll()) return;
        if (c.sel[i] == 0) continue;
        int32_t col = c.b0;
        for (int32_t j = 0; j <= c.k; ++j)
            if (c.pick[j] != 0) R.put(i, col++, gm_ordinal(c.id, c.cut, c.k, j, c.eta[i]));
    }
}

// Id 27: category B (0-based here) has the value 1, the others exp of their
// column of eta in order; each probability is its value over their sum.
template <class W>
void gm_multinomial_pass(const gm_call& c, double* val, W& R)
{
    const int32_t q = c.q, B = static_cast<int32_t>(c.base) - 1;
    for (int32_t i = 0; i < c.N; ++i) {
        if (gp_poll()) return;
        if (c.sel[i] == 0) continue;
        const double* e = c.eta + int64_t(i) * q;
        double S = 0;
        for (int32_t j = 0; j <= q; ++j) {
            val[j] = j == B ? 1 : gp_exp(e[j < B ? j : j - 1]);
            S += val[j];
        }
        int32_t col = c.b0;
        for (int32_t j = 0; j <= q; ++j)
            if (c.pick[j] != 0) R.put(i, col++, val[j] / S);
    }
}

// The pass of the id, on arguments already checked.
template <class W>
void gm_run(const gm_call& c, double* val, W& R)
{
    if (c.id <= 21)
        gm_single(c, R);
    else if (c.id <= 23)
        gm_guess(c, R);
    else if (c.id <= 26)
        gm_ordinal_pass(c, R);
    else
        gm_multinomial_pass(c, val, R);
}

// Runs the pass into R, an array or a view writing nout columns from b on;
// false (3900 stored, nothing written) when a view's staging space cannot
// be had.
bool gm_deliver(const gm_call& c, tl_matrix* R, int32_t nout, double* val)
{
    if (nout == 0) return true;
    if (R->cu3 == 0) {
        gm_array out{static_cast<double*>(R->data), R->u2};
        gm_run(c, val, out);
        return true;
    }
    gm_view out(R, c.b0, nout);
    if (!out.ok()) return false;
    gm_run(c, val, out);
    out.finish();
    return true;
}

// __gsem_mu(R, b, selector, id, sel, denom, a, cuts, base, eta)
void tlb_gsem_mu(int32_t m)
{
    tl_bi_begin("__gsem_mu()");
    tl_matrix* R;
    if (!gsa_real_matrix(tl_arg_any(m, 1), &R)) return;
    gm_call c{};
    c.N = R->u1;
    const int32_t w = R->u2;
    double bv;
    if (!gsa_scalar(tl_arg_any(m, 2), &bv)) return;
    if (!gsa_whole(bv)) return (void)tl_bi_fail(3250);
    if (bv < 1 || bv > w) return (void)tl_bi_fail(3300);
    c.b0 = static_cast<int32_t>(bv) - 1;
    double* p;
    if (!gsa_row(tl_arg_any(m, 3), -1, &p)) return;
    c.pick = p;
    c.v = tl_arg(m, 3)->u2;
    if (!gsa_id(tl_arg_any(m, 4), &c.id)) return;
    if (!gsa_col(tl_arg_any(m, 5), c.N, &p)) return;
    c.sel = p;
    if (!gsa_col(tl_arg_any(m, 6), -1, &p)) return;
    c.den = p;
    c.nden = tl_arg(m, 6)->u1;
    if (!gsa_scalar(tl_arg_any(m, 7), &c.a)) return;
    if (!gsa_row(tl_arg_any(m, 8), -1, &p)) return;
    c.cut = p;
    c.k = tl_arg(m, 8)->u2;
    if (!gsa_scalar(tl_arg_any(m, 9), &c.base)) return;
    if (!gsa_mat(tl_arg_any(m, 10), c.N, -1, &p)) return;
    c.eta = p;
    c.q = tl_arg(m, 10)->u2;
    if (c.q < 1) return (void)tl_bi_fail(3200);

    if (c.id <= 21) {
        if (c.q != 1) return (void)tl_bi_fail(3200);
        if (c.v != 1) return (void)tl_bi_fail(3204);
        if (gsem_binomial_id(c.id) && c.nden != c.N) return (void)tl_bi_fail(3200);
        if (c.pick[0] != 0 && !gm_deliver(c, R, 1, nullptr)) return;
    } else if (c.id <= 23) {
        if (!gm_deliver(c, R, 1, nullptr)) return;
    } else if (c.id <= 26) {
        const int32_t nout = gm_chosen(c.pick, c.v);
        if (c.q != 1 || c.v <= c.k || c.b0 + nout > w) return (void)tl_bi_fail(3200);
        if (!gm_deliver(c, R, nout, nullptr)) return;
    } else if (c.id == 27) {
        if (!gsa_whole(c.base)) return (void)tl_bi_fail(3250);
        if (c.base < 1 || c.base > double(c.q) + 1) return (void)tl_bi_fail(3300);
        const int32_t nout = gm_chosen(c.pick, c.v);
        if (c.v <= c.q || c.b0 + nout > w) return (void)tl_bi_fail(3200);
        gsa_work<double> val(int64_t(c.q) + 1);
        if (!val.ok() || !gm_deliver(c, R, nout, val.get())) return;
    }
    tl_result_empty(m);
}

}  // namespace

std::span<const tlb_row> tlb_gsem_mu_rows()
{
    static constexpr tlb_row rows[] = {
        {"__gsem_mu", 2480, tlb_gsem_mu, 1, 0, 10, 10, TLB_VIEWS_BUT_FIRST},
    };
    return rows;
}
