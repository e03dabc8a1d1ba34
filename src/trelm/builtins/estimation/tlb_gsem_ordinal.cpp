// Ordinal and multinomial-logit kernels of the generalized SEM estimator.
//
// An ordinal outcome takes the categories 1 to k + 1 between the cut points
// kappa_1 < ... < kappa_k, with P(y <= j) a function of kappa_j - eta; an
// observation in category u touches eta and at most the two cut points
// kappa_{u-1} and kappa_u. A multinomial outcome has q + 1 categories, one
// of them the base with linear predictor 0.
#include "trelm/builtins/estimation/tlb_gsem_ordinal.h"

#include "numeric/elementary.h"
#include "numeric/normal.h"
#include "trelm/builtins/estimation/tlb_gsem_args.h"

namespace {

// --- ordinal ----------------------------------------------------------------------

// Where the observed category lies: the first (only kappa_1 above it), the
// last (only kappa_k below it) or between two cut points.
enum go_kind { GO_FIRST, GO_LAST, GO_MIDDLE };

// One observation's log-likelihood and its derivatives in eta and in the
// cut points below (lo, kappa_{u-1}) and above (hi, kappa_u) the category.
struct go_row {
    double lnf = 0;
    double ge = 0, glo = 0, ghi = 0;
    double hee = 0, hloe = 0, hhie = 0, hlolo = 0, hhilo = 0, hhihi = 0;
};

// A middle category, P = F(kappa_hi - eta) - F(kappa_lo - eta): its terms
// from the slopes g1, g2 of ln P in the lower and upper bound's density
// (each that density over P, negated) and their curvatures c1, c2, which is
// all that differs between the links.
bool go_middle(double g1, double g2, double c1, double c2, double P, go_row* r)
{
    const double m = g2 - g1;
    r->glo = g1;
    r->ghi = -g2;
    r->ge = m;
    r->hloe = c1 - g1 * m;
    r->hhie = g2 * m - c2;
    r->hlolo = -c1 - g1 * g1;
    r->hhilo = g1 * g2;
    r->hhihi = c2 - g2 * g2;
    r->hee = c2 - c1 - m * m;
    r->lnf = num_log(P);
    return true;
}

// Each link gives false when the pass must stop there (an exponential or a
// normal probability that came back missing, a probability the link
// refuses).
bool go_logit(double eta, double klo, double khi, go_kind kind, go_row* r)
{
    if (kind == GO_FIRST) {
        const double v = num_exp(eta - khi);
        if (gsa_miss(v)) return false;
        const double P = 1 / (1 + v), h = -v * P * P;
        if (!(P > 0)) return false;
        r->ghi = v * P;
        r->ge = -v * P;
        r->hee = h;
        r->hhie = -h;
        r->hhihi = h;
        r->lnf = num_log(P);
        return true;
    }
    if (kind == GO_LAST) {
        const double v = num_exp(klo - eta);
        if (gsa_miss(v)) return false;
        const double P = 1 / (1 + v), m = v * P, h = -m * P;
        if (!(P > 0)) return false;
        r->ge = m;
        r->glo = -m;
        r->hee = h;
        r->hloe = -h;
        r->hlolo = h;
        r->lnf = num_log(P);
        return true;
    }
    const double O = num_exp(eta - klo), v = num_exp(eta - khi);
    if (gsa_miss(O) || gsa_miss(v)) return false;
    const double P1 = 1 / (1 + O), P2 = 1 / (1 + v), P = P2 - P1;
    if (!(P > 0)) return false;
    const double G1 = -O * P1 * P1 / P, G2 = -v * P2 * P2 / P;
    return go_middle(G1, G2, (1 - 2 * O * P1) * G1, (1 - 2 * v * P2) * G2, P, r);
}

// A category of probability 0 has lnf 0 and no slope in eta; its cut-point
// entries are quotients by 0, which the machine holds as missing.
void go_probit_zero(go_row* r)
{
    r->lnf = r->ge = r->hee = 0;
    r->glo = r->ghi = r->hloe = r->hhie = r->hlolo = r->hhilo = r->hhihi = MV_SYS;
}

bool go_probit(double eta, double klo, double khi, go_kind kind, go_row* r)
{
    if (kind != GO_MIDDLE) {
        const double v = kind == GO_FIRST ? khi - eta : eta - klo;
        const double P = dist_normal(v);
        if (gsa_miss(P) || P < 0) return false;
        if (P == 0) return go_probit_zero(r), true;
        const double l = dist_normalden(v) / P;
        if (kind == GO_FIRST) {
            const double o = -l * (v + l);
            r->ge = -l;
            r->ghi = l;
            r->hhie = -o;
            r->hhihi = o;
            r->hee = o;
        } else {
            const double o = (v + l) * l;
            r->ge = l;
            r->glo = -l;
            r->hloe = o;
            r->hlolo = -o;
            r->hee = -o;
        }
        r->lnf = num_log(P);
        return true;
    }
    const double a = klo - eta, b = khi - eta;
    const double Pa = dist_normal(a), Pb = dist_normal(b);
    if (gsa_miss(Pa) || gsa_miss(Pb)) return false;
    const double P = Pb - Pa;
    if (P < 0) return false;
    if (P == 0) return go_probit_zero(r), true;
    const double A = -dist_normalden(a) / P, B = -dist_normalden(b) / P;
    return go_middle(A, B, a * A, b * B, P, r);
}

bool go_cloglog(double eta, double klo, double khi, go_kind kind, go_row* r)
{
    if (kind == GO_FIRST) {
        // ln P(y <= 1) = -exp(eta - kappa_1), taken as it stands.
        const double v = num_exp(eta - khi);
        if (gsa_miss(v)) return false;
        r->lnf = -v;
        r->ghi = v;
        r->ge = -v;
        r->hhie = v;
        r->hhihi = -v;
        r->hee = -v;
        return true;
    }
    if (kind == GO_LAST) {
        const double v = num_exp(eta - klo);
        if (gsa_miss(v)) return false;
        const double A = num_exp(-v), P = 1 - A;
        if (!(P > 0)) return false;
        const double m = A * v / P, h = (1 - v) * m - m * m;
        r->ge = m;
        r->glo = -m;
        r->hee = h;
        r->hloe = -h;
        r->hlolo = h;
        r->lnf = num_log(P);
        return true;
    }
    double elo = num_exp(eta - klo);
    if (gsa_miss(elo)) return false;
    const double B = num_exp(-elo);
    double ehi = num_exp(eta - khi);
    if (gsa_miss(ehi)) return false;
    const double D = num_exp(-ehi);
    double P = D - B;
    if (P < 0) return false;
    if (P == 0) {
        // Both probabilities have run into each other: go on as at a
        // probability of 1.
        elo = 0;
        ehi = 1;
        P = 1;
    }
    const double Bd = -B * elo / P, Dd = -D * ehi / P;
    return go_middle(Bd, Dd, (1 - elo) * Bd, (1 - ehi) * Dd, P, r);
}

// The arguments of both ordinal kernels.
struct go_args {
    int id = 0, order = 0;
    int32_t N = 0, k = 0;
    const double *sel = nullptr, *y = nullptr, *xb = nullptr, *off = nullptr, *kappa = nullptr;
    double *lnf = nullptr, *grad = nullptr, *hess = nullptr;
};

bool go_check(int32_t nargs, bool adaptive, go_args* a)
{
    double *sel, *y, *xb, *off, *kappa;
    if (!gsa_id(tl_arg_any(nargs, 1), &a->id) || !gsa_order(tl_arg_any(nargs, 2), &a->order)) return false;
    if (!gsa_col(tl_arg_any(nargs, 4), -1, &y)) return false;
    a->N = tl_arg(nargs, 4)->u1;
    if (!gsa_col(tl_arg_any(nargs, 3), a->N, &sel) || !gsa_col(tl_arg_any(nargs, 5), a->N, &xb) ||
        !gsa_col(tl_arg_any(nargs, 6), a->N, &off) || !gsa_row(tl_arg_any(nargs, 7), -1, &kappa))
        return false;
    a->k = tl_arg(nargs, 7)->u2;
    if (!gsa_col(tl_arg_any(nargs, 8), a->N, &a->lnf)) return false;
    const int64_t n = int64_t(a->k) + 1;
    if (a->order >= 1 && !(adaptive ? gsa_col(tl_arg_any(nargs, 9), a->N, &a->grad)
                                    : gsa_mat(tl_arg_any(nargs, 9), a->N, static_cast<int32_t>(n), &a->grad)))
        return false;
    if (a->order >= 2) {
        const int64_t nh = n * (n + 1) / 2;
        if (!adaptive && nh > INT32_MAX) return tl_bi_fail(3200);
        if (!(adaptive ? gsa_col(tl_arg_any(nargs, 10), a->N, &a->hess)
                       : gsa_mat(tl_arg_any(nargs, 10), a->N, static_cast<int32_t>(nh), &a->hess)))
            return false;
    }
    // The kernels need at least one cut point.
    if (a->id < 24 || a->id > 26 || a->k == 0) return tl_bi_fail(3300);
    a->sel = sel;
    a->y = y;
    a->xb = xb;
    a->off = off;
    a->kappa = kappa;
    return true;
}

// __gsem_eval_ordinal() (derivatives in eta and every cut point) and, with
// adaptive set, __gsem_Aeval_ordinal() (in eta alone).
void go_run(int32_t nargs, bool adaptive)
{
    go_args a;
    if (!go_check(nargs, adaptive, &a)) return;
    const int64_t n = int64_t(a.k) + 1, nh = n * (n + 1) / 2;
    const int32_t k = a.k;
    for (int64_t i = 0; i < a.N; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        a.lnf[i] = MV_SYS;
        if (a.sel[i] == 0) {
            a.lnf[i] = 0;
            if (adaptive) {
                if (a.order >= 1) a.grad[i] = 0;
                if (a.order >= 2) a.hess[i] = 0;
            }
            continue;
        }
        // A category outside 1..k + 1 names cut points that do not exist,
        // and a missing linear predictor has no probability: both stop.
        const double yv = a.y[i], xb = a.xb[i], off = a.off[i];
        if (!(yv >= 1 && yv < double(k) + 2) || gsa_miss(xb) || gsa_miss(off)) break;
        const int32_t u = static_cast<int32_t>(yv);
        const double eta = xb + off;
        const go_kind kind = u == 1 ? GO_FIRST : u == k + 1 ? GO_LAST : GO_MIDDLE;
        const double klo = kind == GO_FIRST ? 0 : a.kappa[u - 2];
        const double khi = kind == GO_LAST ? 0 : a.kappa[u - 1];
        go_row r;
        const bool ok = a.id == 25   ? go_logit(eta, klo, khi, kind, &r)
                        : a.id == 26 ? go_probit(eta, klo, khi, kind, &r)
                                     : go_cloglog(eta, klo, khi, kind, &r);
        if (!ok) break;
        a.lnf[i] = r.lnf;
        if (adaptive) {
            if (a.order >= 1) a.grad[i] = r.ge;
            if (a.order >= 2) a.hess[i] = r.hee;
            continue;
        }
        // Parameter 0 is eta, parameter t the cut point kappa_t.
        if (a.order >= 1) {
            double* g = a.grad + i * n;
            g[0] = r.ge;
            if (kind != GO_FIRST) g[u - 1] = r.glo;
            if (kind != GO_LAST) g[u] = r.ghi;
        }
        if (a.order >= 2) {
            double* h = a.hess + i * nh;
            h[0] = r.hee;
            if (kind != GO_FIRST) {
                h[u - 1] = r.hloe;
                h[gsem_vech_pos(n, u - 1, u - 1)] = r.hlolo;
            }
            if (kind != GO_LAST) {
                h[u] = r.hhie;
                h[gsem_vech_pos(n, u, u)] = r.hhihi;
            }
            if (kind == GO_MIDDLE) h[gsem_vech_pos(n, u, u - 1)] = r.hhilo;
        }
    }
    tl_result_empty(nargs);
}

void tlb_gsem_eval_ordinal(int32_t nargs)
{
    tl_bi_begin("__gsem_eval_ordinal()");
    go_run(nargs, false);
}

void tlb_gsem_Aeval_ordinal(int32_t nargs)
{
    tl_bi_begin("__gsem_Aeval_ordinal()");
    go_run(nargs, true);
}

// --- multinomial logit ---------------------------------------------------------------

// __gsem_eval_mlogit(id, order, sel, y, base, xb, offset, lnf, grad, hess):
// column j of xb belongs to category j below the base and j + 1 from it on.
void tlb_gsem_eval_mlogit(int32_t nargs)
{
    tl_bi_begin("__gsem_eval_mlogit()");
    int id, order;
    double *sel, *y, base, *xb, *off, *lnf, *grad = nullptr, *hess = nullptr;
    if (!gsa_id(tl_arg_any(nargs, 1), &id) || !gsa_order(tl_arg_any(nargs, 2), &order)) return;
    if (!gsa_col(tl_arg_any(nargs, 4), -1, &y)) return;
    const int32_t N = tl_arg(nargs, 4)->u1;
    if (!gsa_col(tl_arg_any(nargs, 3), N, &sel) || !gsa_scalar(tl_arg_any(nargs, 5), &base)) return;
    if (!gsa_whole(base - 1)) return (void)tl_bi_fail(3300);
    if (!gsa_mat(tl_arg_any(nargs, 6), N, -1, &xb)) return;
    const int32_t q = tl_arg(nargs, 6)->u2;
    if (!(base >= 1 && base <= double(q) + 1)) return (void)tl_bi_fail(3300);
    if (!gsa_mat(tl_arg_any(nargs, 7), N, q, &off) || !gsa_col(tl_arg_any(nargs, 8), N, &lnf)) return;
    if (order >= 1 && !gsa_mat(tl_arg_any(nargs, 9), N, q, &grad)) return;
    const int64_t nh = int64_t(q) * (q + 1) / 2;
    if (order >= 2) {
        if (nh > INT32_MAX) return (void)tl_bi_fail(3200);
        if (!gsa_mat(tl_arg_any(nargs, 10), N, static_cast<int32_t>(nh), &hess)) return;
    }
    if (id != 27) return (void)tl_bi_fail(3300);
    const int32_t b = static_cast<int32_t>(base);
    for (int64_t i = 0; i < N; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        lnf[i] = MV_SYS;
        if (sel[i] == 0) {
            lnf[i] = 0;
            continue;
        }
        // A category outside 1..q + 1 has no probability: the pass stops.
        if (!(y[i] >= 1 && y[i] < double(q) + 2)) break;
        const int32_t u = static_cast<int32_t>(y[i]);
        const double* xi = xb + i * q;
        const double* oi = off + i * q;
        double* g = grad ? grad + i * q : nullptr;
        double sum = 0, eta_c = 0;
        int32_t c = -1;
        bool ok = true;
        for (int32_t j = 0; j < q; ++j) {
            const double eta = xi[j] + oi[j], e = num_exp(eta);
            if (gsa_miss(e)) {
                ok = false;
                break;
            }
            if (g) g[j] = e;  // kept as scratch until S is known
            if (u != b && u == (j + 1 < b ? j + 1 : j + 2)) {
                c = j;
                eta_c = eta;
            }
            sum += e;
        }
        if (!ok) break;
        const double S = 1 + sum, L = num_log(S);
        if (gsa_miss(L)) break;
        lnf[i] = c >= 0 ? eta_c - L : -L;
        if (hess) {
            double* h = hess + i * nh;
            const double S2 = S * S;
            for (int32_t l = 0; l < q; ++l) {
                *h++ = g[l] * g[l] / S2 - g[l] / S;
                for (int32_t mm = l + 1; mm < q; ++mm) *h++ = g[l] * g[mm] / S2;
            }
        }
        if (g) {
            for (int32_t j = 0; j < q; ++j) g[j] = -g[j] / S;
            if (c >= 0) g[c] += 1;
        }
    }
    tl_result_empty(nargs);
}

}  // namespace

std::span<const tlb_row> tlb_gsem_ordinal_rows()
{
    static constexpr tlb_row rows[] = {
        {"__gsem_eval_ordinal", 2448, tlb_gsem_eval_ordinal, 1, 0, 10, 10},
        {"__gsem_Aeval_ordinal", 2449, tlb_gsem_Aeval_ordinal, 1, 0, 10, 10},
        {"__gsem_eval_mlogit", 2450, tlb_gsem_eval_mlogit, 1, 0, 10, 10},
    };
    return rows;
}
