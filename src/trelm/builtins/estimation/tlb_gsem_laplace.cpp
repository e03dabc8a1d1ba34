// __gsem_eval_noaux_lap(): the third and fourth derivatives in eta of the
// log-likelihoods of __gsem_eval_noaux() (ids 1 to 9), for the Laplace
// approximation over the latent variables. Each is built from the first
// and second derivatives of the same id.
#include "core/missing.h"
#include "numeric/elementary.h"
#include "numeric/normal.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/estimation/tlb_gsem_args.h"
#include "trelm/builtins/estimation/tlb_gsem_eval.h"
#include "trelm/builtins/estimation/tlb_gsem_noaux_obs.h"

namespace {

// d3 and d4 of ln(1 - exp(-a)), a = exp(eta), b = exp(-a).
inline void lp_cloglog(double a, double b, double* d3, double* d4)
{
    // With mu = 1 - b, u is the derivative of mu in eta, and u1, u2 and u3 are the next three,
    // each by the product rule with a' = a and u' = (1 - a) u. At eta = 0, a = 1, so u1 = 0 and u2
    // = u3 = -u.
    const double mu = 1 - b, u = a * b, u1 = (1 - a) * u, u2 = (1 - a) * u1 - a * u;
    const double u3 = (1 - a) * u2 - 2 * a * u1 - a * u;
    // g1 and g2 are the first two derivatives of ln mu; d3 and d4 come from differentiating g2 =
    // u1/mu - g1^2 twice more.
    const double g1 = u / mu, g2 = u1 / mu - g1 * g1, mu2 = mu * mu;
    *d3 = u2 / mu - u * u1 / mu2 - 2 * g1 * g2;
    *d4 = u3 / mu - 2 * u * u2 / mu2 - u1 * u1 / mu2 + 2 * u * u * u1 / (mu2 * mu) - 2 * g2 * g2 - 2 * g1 * *d3;
}

// d3 and d4 of ln Phi(+-eta) from its first derivative l.
inline void lp_probit(double eta, double l, double* d3, double* d4)
{
    // The second derivative is -w, so l' = -w and w' = -d3, which is how d4 can reuse d3. The sign
    // of the outcome enters only through l, so one formula serves both tails.
    const double w = (eta + l) * l;
    *d3 = eta * w - l + 2 * l * w;
    *d4 = 2 * w - eta * *d3 - 2 * w * w - 2 * l * *d3;
}

// d3 and d4 of one observation; false when a step fails.
template <int ID>
inline bool lp_obs(const gnx_in& in, double* d3, double* d4)
{
    double eta = in.eta;
    const double y = in.y, m = in.m;
    *d3 = *d4 = 0;
    if (gsa_miss(eta)) return false;  // missing, not beyond a bound
    if constexpr (ID == 1 || ID == 4) {
        if (ID == 4 && (y < 0 || y > m)) return false;
        const double a = num_exp(eta);
        if (gsa_miss(a)) return false;
        // With no success the log-likelihood is -a, or -m a for id 4, and every derivative of
        // exp(eta) is itself, so d3 and d4 are equal.
        if (y == 0) {
            *d3 = *d4 = (ID == 4 ? -m : -1) * a;
            return true;
        }
        const double b = num_exp(-a);
        if (gsa_miss(b)) return false;
        lp_cloglog(a, b, d3, d4);
        if constexpr (ID == 4) {
            *d3 *= y;
            *d4 *= y;
            // The m - y failures each contribute -a to both derivatives, on top of the y
            // successes.
            if (y != m) {
                *d3 -= (m - y) * a;
                *d4 -= (m - y) * a;
            }
        }
    } else if constexpr (ID == 2 || ID == 5) {
        const bool top = ID == 2 ? y != 0 : y == m;
        // Returning true here leaves both derivatives at 0: eta = 20 with y = 1 under id 2 gives
        // zeros, while y = 0 is evaluated at eta = 18.
        if (gnx_extreme(&eta, 18, top, y == 0)) return true;
        const double p = num_exp(eta);
        if (gsa_miss(p)) return false;
        // The second derivative is -n v and v' = v r, which gives the two lines below. The
        // response matters only in the bound rule above: at eta = 0, v = 0.25 and r = 0, so d3 = 0
        // and d4 = n/8.
        const double q = 1 / (p + 1), mu = p * q, v = mu * q, r = 1 - 2 * mu;
        const double n = ID == 5 ? m : 1;
        *d3 = -n * v * r;
        *d4 = -n * (v * r * r - 2 * v * v);
    } else if constexpr (ID == 3) {
        const bool s = y != 0;
        if (gnx_extreme(&eta, 6, s, !s)) return true;
        const double P = dist_normal(s ? eta : -eta);
        if (gsa_miss(P)) return false;
        lp_probit(eta, (s ? 1 : -1) * dist_normalden(eta) / P, d3, d4);
    } else if constexpr (ID == 6) {
        if (gnx_extreme(&eta, 6, y == m, y == 0)) return true;
        if (y < 0 || y > m) return false;
        const double P1 = dist_normal(eta);
        if (gsa_miss(P1)) return false;
        const double P0 = dist_normal(-eta), ph = dist_normalden(eta);
        double a3, a4;
        // Successes and failures are separate probit terms, weighted by y and m - y; the failure
        // term takes the negative first derivative -ph / P0.
        if (y != 0) {
            lp_probit(eta, ph / P1, &a3, &a4);
            *d3 += y * a3;
            *d4 += y * a4;
        }
        if (y != m) {
            lp_probit(eta, -ph / P0, &a3, &a4);
            *d3 += (m - y) * a3;
            *d4 += (m - y) * a4;
        }
    } else if constexpr (ID == 7) {
        // The term eta * y is linear in eta and has vanished by the third derivative, leaving only
        // -mu.
        const double mu = num_exp(eta);
        if (gsa_miss(mu)) return false;
        *d3 = *d4 = -mu;
    } else if constexpr (ID == 8 || ID == 9) {
        const double E = num_exp(ID == 8 ? eta : -eta);
        if (gsa_miss(E)) return false;
        // H is the hazard accumulated since entry. Under id 9 it falls with eta, so its
        // derivatives alternate in sign: y = 5, t0 = 2, eta = 0 gives H = 3, d3 = 3 and d4 = -3,
        // where id 8 gives -3 for both.
        const double H = (y - gnx_entry(in.t0)) * E;
        *d3 = ID == 8 ? -H : H;
        *d4 = -H;
    }
    return true;
}

// Pointers into the caller's arguments, N rows each; y is row-major with one or three columns, and
// den stays null when no denominator was passed.
struct lp_args {
    int32_t N;
    const double *sel, *y, *xb, *den, *off;
    double *d3, *d4;
};

// One pass for one id; false on Break (code 1 stored).
template <int ID>
bool lp_loop(const lp_args& a)
{
    constexpr int yc = gnx_y_cols(ID);
    for (int32_t i = 0; i < a.N; ++i) {
        if (gsa_poll(GSA_POLL_LAP)) return false;
        const double s = a.sel[i], eta = a.xb[i] + a.off[i], m = a.den ? a.den[i] : 0;
        const double* y = a.y + int64_t(i) * yc;
        const gnx_in in{eta, y[0], m, yc == 3 ? y[1] : 0, yc == 3 ? y[2] : 0};
        // Set before the evaluation, so a failing row is left missing while later rows keep what
        // they held. The pass still returns true, since only a Break counts as false; an
        // unselected row gets zeros.
        a.d3[i] = a.d4[i] = MV_SYS;
        double d3 = 0, d4 = 0;
        if (s != 0 && !lp_obs<ID>(in, &d3, &d4)) return true;
        a.d3[i] = d3;
        a.d4[i] = d4;
    }
    return true;
}

void bi_eval_noaux_lap(int32_t m)
{
    tl_bi_begin("__gsem_eval_noaux_lap()");
    // The optional denominator sits between xb and off, so its presence shifts the later arguments
    // by one; k tracks that, d3 and d4 being arguments 7 and 8 with it, 6 and 7 without.
    const bool has_den = tl_arg_given(m, 8);
    lp_args a{};
    int id;
    if (!gsa_id(tl_arg_any(m, 1), &id)) return;
    if (!gsa_y_cols(tl_arg_any(m, 3), gnx_y_cols(id), &a.N, &a.y)) return;
    double *sel, *xb, *den = nullptr, *off;
    int k = 4;
    if (!gsa_col(tl_arg_any(m, 2), a.N, &sel) || !gsa_col(tl_arg_any(m, k++), a.N, &xb)) return;
    if (has_den && !gsa_col(tl_arg_any(m, k++), a.N, &den)) return;
    if (!gsa_col(tl_arg_any(m, k++), a.N, &off)) return;
    if (!gsa_col(tl_arg_any(m, k++), a.N, &a.d3) || !gsa_col(tl_arg_any(m, k), a.N, &a.d4)) return;
    // The id range is tested after the shapes, so a call wrong in both reports the shape first.
    if (id < 1 || id > 9) return void(tl_bi_fail(3300));
    if (!gsa_denom_given(id, has_den)) return;
    a.sel = sel;
    a.xb = xb;
    a.den = den;
    a.off = off;
    bool done = false;
    switch (id) {
    case 1: done = lp_loop<1>(a); break;
    case 2: done = lp_loop<2>(a); break;
    case 3: done = lp_loop<3>(a); break;
    case 4: done = lp_loop<4>(a); break;
    case 5: done = lp_loop<5>(a); break;
    case 6: done = lp_loop<6>(a); break;
    case 7: done = lp_loop<7>(a); break;
    case 8: done = lp_loop<8>(a); break;
    case 9: done = lp_loop<9>(a); break;
    }
    if (done) tl_result_empty(m);
}

}  // namespace

std::span<const tlb_row> tlb_gsem_laplace_rows()
{
    // Static, because the returned span points into it after the call ends.
    static constexpr tlb_row rows[] = {
        {"__gsem_eval_noaux_lap", 2401, bi_eval_noaux_lap, 1, 0, 7, 8},
    };
    return rows;
}
