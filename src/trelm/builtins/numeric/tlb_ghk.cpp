// ghalton() and _ghk(). Radical inverses are formed from the integer digits
// of the index, so a point never depends on the points before it; the long
// fills of ghalton() look the low digits up in a table of partial sums that
// repeats the digit loop's own additions, so a table value and a point
// computed alone agree bit for bit.
#include "trelm/builtins/numeric/tlb_ghk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/missing.h"
#include "core/par.h"
#include "numeric/normal.h"
#include "numeric/rng.h"
#include "trelm/builtins/linalg/tlb_factor.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/vm/tlv_value.h"

double tlb_radical_inverse(uint64_t n, uint32_t b)
{
    const double base = double(b);
    double f = 1.0 / base, v = 0.0;
    while (n > 0) {
        v += double(n % b) * f;
        n /= b;
        f /= base;
    }
    return v;
}

void tlb_halton_fill(double* out, int64_t n, uint64_t first, uint32_t b)
{
    if (n <= 0) return;
    constexpr uint64_t TABLE_MAX = 4096;
    if (b > TABLE_MAX) {
        par_for(n, 1 << 16, [&](int64_t, int64_t lo, int64_t hi) {
            for (int64_t t = lo; t < hi; ++t) out[t] = tlb_radical_inverse(first + uint64_t(t), b);
        });
        return;
    }
    // Low digits: L of them, P = b^L table entries, each the digit loop's
    // running sum after exactly L digits (zero digits add 0 and change
    // nothing); fL the running factor after L digits.
    uint64_t P = b;
    int L = 1;
    while (P * b <= TABLE_MAX) P *= b, ++L;
    std::vector<double> table(P);
    const double base = double(b);
    double fL = 1.0 / base;
    for (int k = 0; k < L; ++k) fL /= base;
    for (uint64_t lo = 0; lo < P; ++lo) {
        uint64_t x = lo;
        double f = 1.0 / base, v = 0.0;
        for (int k = 0; k < L; ++k) {
            v += double(x % b) * f;
            x /= b;
            f /= base;
        }
        table[lo] = v;
    }
    par_for(n, 1 << 16, [&](int64_t, int64_t s, int64_t e) {
        const uint64_t start = first + uint64_t(s);
        uint64_t lo = start % P, hi = start / P;
        double terms[64];
        int nt = 0;
        auto high_terms = [&] {
            nt = 0;
            uint64_t x = hi;
            double f = fL;
            while (x > 0) {
                terms[nt++] = double(x % b) * f;
                x /= b;
                f /= base;
            }
        };
        high_terms();
        for (int64_t t = s; t < e; ++t) {
            double v = table[lo];
            for (int k = 0; k < nt; ++k) v += terms[k];
            out[t] = v;
            if (++lo == P) {
                lo = 0;
                ++hi;
                high_terms();
            }
        }
    });
}

namespace {

// --- ghalton() -------------------------------------------------------------------

void bi_ghalton(int32_t m)
{
    tl_bi_begin("ghalton()");
    tl_matrix* a[3];
    for (int k = 0; k < 3; ++k) {
        if (!tl_test_matrix(tl_arg_any(m, k + 1))) return;
        a[k] = tl_arg(m, k + 1);
    }
    if (!tl_test_array(a[2])) return;
    if (a[0]->u2 != 1 || a[1]->u2 != 1 || a[2]->u1 != 1 || a[2]->u2 != 1) return void(tl_bi_fail(3200));
    for (tl_matrix* v : a)
        if (!tl_test_real(v)) return;
    // A column without rows has no first element to read.
    if (a[0]->u1 < 1 || a[1]->u1 < 1) return void(tl_bi_fail(3200));
    const double nd = std::trunc(tl_real_at(a[0], 0)), b = tl_real_at(a[1], 0);
    const double u = static_cast<const double*>(a[2]->data)[0];
    int32_t n = 0;
    if (!(nd >= 0) || !tl_dim_ok(nd, &n)) return void(tl_bi_fail(3300));
    if (mv_is_missing(b) || b != std::trunc(b) || b < 2 || b > 4294967295.0) return void(tl_bi_fail(3300));
    if (mv_is_missing(u) || !(u >= 0)) return void(tl_bi_fail(3300));
    const bool index_form = u == 0 || u >= 1;
    if (index_form && (u != std::trunc(u) || u + double(n) >= 9.2e18)) return void(tl_bi_fail(3300));
    tl_matrix* r = tl_new_matrix(TL_REAL, n, 1);
    if (!r) return void(tl_bi_fail(3996));
    double* out = static_cast<double*>(r->data);
    const auto base = static_cast<uint32_t>(b);
    if (index_form) {
        tlb_halton_fill(out, n, static_cast<uint64_t>(u) + 1, base);
    } else {
        // Each point continues from the one before: the smallest power of
        // 1/b below 1 - x (shrunk by 2^-31 against rounding) is the digit
        // that carries.
        double x = u;
        for (int32_t t = 0; t < n; ++t) {
            const double rr = (1.0 - x) * 0.9999999995343387;
            double h = 1.0;
            do h /= b;
            while (h >= rr);
            x = x + h * (b + 1.0) - 1.0;
            out[t] = x;
        }
    }
    tl_result_replace(m, r);
}

// --- _ghk() ----------------------------------------------------------------------

constexpr int GHK_PRIMES[20] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71};
constexpr int GHK_MAX_DIM = 20;

struct ghk_opts {
    int64_t method = 1, type = 2, draws = 0, start = 0, anti = 0, pivot = 1;
};

double opt_trunc(double x)
{
    if (mv_is_missing(x) || std::isnan(x)) return 9.0e18;
    return std::clamp(std::trunc(x), -9.0e18, 9.0e18);
}

// The simulator's state for one call: the bounds and factor in the order
// used (m variables take part), and per draw the coordinates' values.
struct ghk_run {
    int m = 0;
    std::vector<double> b, L;  // b[m], L m x m row-major, lower
    std::vector<double> ct, lam, eta, deta;
    std::vector<double> D, E;  // derivative tables of one draw
    double Lij(int i, int j) const { return L[size_t(i) * size_t(m) + size_t(j)]; }
};

// One coordinate: its standardized bound from the draws before it, the
// conditional probability, and (all but the last) the truncated-normal
// draw of uniform u. 0, or 3351 for a missing bound.
int tlb_ghk_step(int j, int m, double u, ghk_run& R, double* p)
{
    double z = R.b[size_t(j)];
    if (mv_is_missing(z)) return 3351;
    double s = 0;
    for (int i = 0; i < j; ++i) s += R.Lij(j, i) * R.eta[size_t(i)];
    z = (z - s) / R.Lij(j, j);
    if (z < -30) z = -30;
    else if (!(z < 30)) z = 30;
    R.ct[size_t(j)] = z;
    const double Phi = dist_normal(z), phi = dist_normalden(z);
    R.lam[size_t(j)] = phi / Phi;
    *p = Phi;
    if (j < m - 1) {
        const double e = dist_invnormal(u * Phi);
        R.eta[size_t(j)] = e;
        R.deta[size_t(j)] = phi * u / dist_normalden(e);
    }
    return 0;
}

// d c~_i / d b_j for every i, j of one draw (D[i*m + j]); each entry by
// its recursion, the later ones from the earlier. Entries with j > i are 0
// and stay 0 from the table's set-up.
void tlb_ghk_dbdb(ghk_run& R)
{
    const int m = R.m;
    for (int i = 0; i < m; ++i) {
        const double Lii = R.Lij(i, i);
        R.D[size_t(i * m + i)] = 1.0 / Lii;
        for (int j = 0; j < i; ++j) {
            double s = 0;
            for (int k = j; k < i; ++k) s += R.Lij(i, k) * R.deta[size_t(k)] * R.D[size_t(k * m + j)];
            R.D[size_t(i * m + j)] = -s / Lii;
        }
    }
}

// d c~_i / d L_rc for every i and every r >= c of one draw, stored at
// E[pair * m + i] with the pairs numbered column by column. Entries with
// i < r are 0 and stay 0 from the table's set-up.
void tlb_ghk_dbdl(ghk_run& R)
{
    const int m = R.m;
    int pair = 0;
    for (int c = 0; c < m; ++c)
        for (int r = c; r < m; ++r, ++pair) {
            double* e = &R.E[size_t(pair) * size_t(m)];
            e[r] = r == c ? -R.ct[size_t(r)] / R.Lij(r, r) : -R.eta[size_t(c)] / R.Lij(r, r);
            for (int i = r + 1; i < m; ++i) {
                double s = 0;
                for (int k = r; k < i; ++k) s += R.Lij(i, k) * R.deta[size_t(k)] * e[k];
                e[i] = -s / R.Lij(i, i);
            }
        }
}

void ghk_free(std::initializer_list<tl_matrix*> list)
{
    for (tl_matrix* v : list)
        if (v) tl_free_value(v);
}

// Cholesky factor of the n x n leading block of the row-major S (stride
// d) into L (stride d); false when it is not positive definite. A positive
// code is left in tl_errcode on a failure.
bool ghk_cholesky(const std::vector<double>& S, int d, int n, double* L)
{
    if (n == 0) return true;
    tl_matrix* w = tl_new_matrix(TL_REAL, n, n);
    if (!w) return false;
    auto* x = static_cast<double*>(w->data);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) x[i * n + j] = S[size_t(i * d + j)];
    int not_pd = 0;
    tlb_cholesky_inplace(w, &not_pd);
    if (!not_pd)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j) L[i * d + j] = x[i * n + j];
    tl_free_value(w);
    return !not_pd;
}

void bi_ghk(int32_t m)
{
    tl_bi_begin("_ghk()");
    if (!tl_test_matrix(tl_arg_any(m, 1)) || !tl_test_matrix(tl_arg_any(m, 2))) return;
    tl_matrix* bv = tl_arg(m, 1);
    tl_matrix* Vv = tl_arg(m, 2);
    if (!tl_test_matrix(tl_arg_any(m, 3))) return;
    tl_matrix* ov = tl_arg(m, 3);
    if (!tl_test_array(bv) || !tl_test_array(Vv) || !tl_test_array(ov)) return;
    tl_matrix* U = nullptr;
    if (tl_arg_given(m, 4)) {
        if (!tl_test_matrix(tl_arg_any(m, 4))) return;
        U = tl_arg(m, 4);
    }
    const int64_t d = Vv->u1;
    if (Vv->u1 != Vv->u2 || (bv->u1 != 1 && bv->u2 != 1) || tlk_count(bv) != d) return void(tl_bi_fail(3200));
    if (U && !tl_test_real(U)) return;
    if (U && U->u2 < d - 1) return void(tl_bi_fail(3200));
    if (!tl_test_real(ov) || !tl_test_real(bv) || !tl_test_real(Vv)) return;

    ghk_opts o;
    o.draws = 100 * d;
    {
        int64_t* slots[6] = {&o.method, &o.type, &o.draws, &o.start, &o.anti, &o.pivot};
        const auto* od = static_cast<const double*>(ov->data);
        const int64_t no = std::min<int64_t>(tlk_count(ov), 6);
        for (int64_t i = 0; i < no; ++i) *slots[i] = static_cast<int64_t>(opt_trunc(od[i]));
    }
    if (o.method == 2 && U) return void(tl_bi_fail(3258));
    if (o.method < 0 || o.method > 2) return void(tl_bi_fail(3001));
    // Type 4 reads the supplied rows; without them (the uniform matrix of
    // method 2 is only being made) there is nothing to read.
    if (o.type == 4 && !U) return void(tl_bi_fail(3257));
    if (o.type < 1 || o.type > 4) return void(tl_bi_fail(3300));
    if (U) {
        o.draws = U->u1;
        o.start = 0;
    }
    if (o.draws < 1 || o.draws > TL_MAX_DIM) return void(tl_bi_fail(3300));
    if (o.pivot < 0) o.pivot = 0;
    else if (o.pivot > 2) o.pivot = 1;
    const int64_t passes = o.anti ? 2 : 1;
    if (o.method == 2 && double(o.draws) * double(passes) > double(TL_MAX_DIM)) return void(tl_bi_fail(3300));

    // The result objects, made at once; any failure frees those made.
    const auto di = static_cast<int32_t>(d);
    const int32_t nd1 = di > 0 ? di - 1 : 0;
    tl_matrix* rP = tl_new_matrix(TL_REAL, 1, 2);
    tl_matrix* rL = rP ? tl_new_matrix(TL_REAL, di, di) : nullptr;
    tl_matrix* rO = rL ? tl_new_matrix(TL_REAL, 1, di) : nullptr;
    tl_matrix* rM = rO ? tl_new_matrix(TL_REAL, 1, 1) : nullptr;
    tl_matrix *rDb = nullptr, *rDl = nullptr, *rU = nullptr;
    bool ok = rM != nullptr;
    if (ok && o.method >= 1) {
        rDb = tl_new_matrix(TL_REAL, 1, di);
        rDl = rDb ? tl_new_matrix(TL_REAL, 1, static_cast<int32_t>(d * (d + 1) / 2)) : nullptr;
        ok = rDl != nullptr;
    }
    if (ok && o.method == 2) {
        rU = tl_new_matrix(TL_REAL, static_cast<int32_t>(o.draws * passes), nd1);
        ok = rU != nullptr;
    }
    auto fail = [&](int32_t code) {
        ghk_free({rP, rL, rO, rM, rDb, rDl, rU});
        if (code) tl_errcode = code;
    };
    if (!ok) return fail(0);
    auto zero = [](tl_matrix* v) {
        if (v) std::fill_n(static_cast<double*>(v->data), tlk_count(v), 0.0);
    };
    zero(rL), zero(rDb), zero(rDl), zero(rU);
    double* Lout = static_cast<double*>(rL->data);
    double* order = static_cast<double*>(rO->data);
    const auto* b0 = static_cast<const double*>(bv->data);
    const auto* V0 = static_cast<const double*>(Vv->data);

    // Ordering and factor: ord[k] is the 0-based variable at position k.
    std::vector<int> ord(static_cast<size_t>(d));
    for (int i = 0; i < di; ++i) ord[size_t(i)] = i;
    std::vector<double> bb(b0, b0 + d), S(static_cast<size_t>(d * d));
    // No variable at all: nothing constrains the vector, the probability is 1.
    int outcome = di == 0 ? -2 : 0, n = di;
    if (outcome == 0 && o.pivot == 0) {
        std::copy(V0, V0 + d * d, S.begin());
        tl_errcode = 0;
        if (!ghk_cholesky(S, di, di, Lout)) {
            if (tl_errcode) return fail(tl_errcode);
            outcome = -3;
        }
    } else if (outcome == 0) {
        for (int64_t k = 0; k < d * d; ++k)
            if (mv_is_missing(V0[k]) || std::isnan(V0[k])) return fail(3351);
        std::vector<double> sd(static_cast<size_t>(d)), key(static_cast<size_t>(d));
        std::vector<char> flag(static_cast<size_t>(d), 0);
        double Smax = 0;
        for (int j = 0; j < di; ++j) {
            const double vjj = V0[j * d + j];
            sd[size_t(j)] = vjj >= 0 ? std::sqrt(vjj) : MV_SYS;
            Smax = std::max(Smax, std::sqrt(std::max(vjj, 0.0)));
        }
        for (int j = 0; j < di && outcome == 0; ++j) {
            const double s = sd[size_t(j)];
            if (!(s > 0) || mv_is_missing(s) || mv_is_missing(b0[j])) {
                if (o.pivot == 1) outcome = -3;
                else flag[size_t(j)] = 1, key[size_t(j)] = 100;
                continue;
            }
            const double z = b0[j] / s;
            if (z <= -50) outcome = -1;
            else if (z >= 50) key[size_t(j)] = 100;
            else if (s < 0.1 * Smax && z < 1) key[size_t(j)] = 100;
            else {
                key[size_t(j)] = z + 50;
                if (key[size_t(j)] < 1e-8) outcome = -1;
            }
        }
        if (outcome == 0) {
            // Variables without a finite bound or spread go to the back.
            int k = 0;
            while (k < n && outcome == 0) {
                if (flag[size_t(ord[size_t(k)])]) {
                    if (--n == 0) outcome = -2;
                    std::swap(ord[size_t(k)], ord[size_t(n)]);
                } else {
                    ++k;
                }
            }
        }
        if (outcome == 0) {
            for (int i = 0; i + 1 < n; ++i) {
                int best = i;
                for (int k = i + 1; k < n; ++k)
                    if (key[size_t(ord[size_t(k)])] < key[size_t(ord[size_t(best)])]) best = k;
                std::swap(ord[size_t(i)], ord[size_t(best)]);
            }
            for (int i = 0; i < n; ++i) {
                bb[size_t(i)] = b0[ord[size_t(i)]];
                for (int j = 0; j < n; ++j) S[size_t(i * d + j)] = V0[ord[size_t(i)] * d + ord[size_t(j)]];
            }
            if (o.pivot == 1) {
                tl_errcode = 0;
                if (!ghk_cholesky(S, di, n, Lout)) {
                    if (tl_errcode) return fail(tl_errcode);
                    outcome = -3;
                }
            } else {
                // Factor with dropping: a pivot at or below its tolerance
                // marks a variable that depends on the earlier ones.
                for (;;) {
                    std::fill_n(Lout, d * d, 0.0);
                    bool restart = false;
                    for (int i = 0; i < n && !restart; ++i) {
                        if (tl_break_poll()) return fail(1);
                        const double tol = 100 * 2.220446049250313e-16 * (i + 1) * S[size_t(i * d + i)];
                        for (int r = i; r < n; ++r) {
                            double v = S[size_t(r * d + i)];
                            for (int k = 0; k < i; ++k) v -= Lout[i * d + k] * Lout[r * d + k];
                            if (r == i) {
                                if (v > tol) {
                                    Lout[i * d + i] = std::sqrt(v);
                                    continue;
                                }
                                const int n1 = n - 1;
                                if (n1 < 1) return fail(3352);
                                if (i >= n1) {
                                    for (int k = 0; k < di; ++k) Lout[i * d + k] = Lout[k * d + i] = 0;
                                    n = n1;
                                    break;
                                }
                                // Drop i: remove its row and column, move it
                                // behind the variables that stay.
                                for (int a = i; a < n1; ++a)
                                    for (int c = 0; c < n; ++c) S[size_t(a * d + c)] = S[size_t((a + 1) * d + c)];
                                for (int a = 0; a < n1; ++a)
                                    for (int c = i; c < n1; ++c) S[size_t(a * d + c)] = S[size_t(a * d + c + 1)];
                                const int gone = ord[size_t(i)];
                                for (int a = i; a < n1; ++a) {
                                    bb[size_t(a)] = bb[size_t(a + 1)];
                                    ord[size_t(a)] = ord[size_t(a + 1)];
                                }
                                ord[size_t(n1)] = gone;
                                n = n1;
                                restart = true;
                                break;
                            }
                            Lout[r * d + i] = v / Lout[i * d + i];
                        }
                    }
                    if (!restart) break;
                }
            }
        }
    }

    double* Pt = static_cast<double*>(rP->data);
    Pt[0] = Pt[1] = 0;
    double* db = rDb ? static_cast<double*>(rDb->data) : nullptr;
    double* dl = rDl ? static_cast<double*>(rDl->data) : nullptr;
    int mm = 0;
    if (outcome != 0) {
        for (int i = 0; i < di; ++i) order[i] = i + 1;
        std::fill_n(Lout, d * d, 0.0);
        Pt[0] = outcome == -1 ? 0.0 : outcome == -2 ? 1.0 : MV_SYS;
        if (outcome == -3 && db) {
            std::fill_n(db, tlk_count(rDb), MV_SYS);
            std::fill_n(dl, tlk_count(rDl), MV_SYS);
        }
    } else {
        mm = n;
        for (int i = 0; i < di; ++i) order[i] = ord[size_t(i)] + 1;
        if (mm > GHK_MAX_DIM) return fail(3300);
        ghk_run R;
        R.m = mm;
        R.b.assign(bb.begin(), bb.begin() + mm);
        R.L.assign(size_t(mm * mm), 0.0);
        for (int i = 0; i < mm; ++i)
            for (int j = 0; j <= i; ++j) R.L[size_t(i * mm + j)] = Lout[i * d + j];
        R.ct.assign(size_t(mm), 0), R.lam.assign(size_t(mm), 0), R.eta.assign(size_t(mm), 0), R.deta.assign(size_t(mm), 0);
        if (mm == 1) {
            if (mv_is_missing(R.b[0])) return fail(3351);
            const double L00 = R.L[0], c = R.b[0] / L00;
            Pt[0] = dist_normal(c);
            if (db) {
                db[0] = dist_normalden(c) / L00;
                dl[0] = -c * dist_normalden(c) / L00;
            }
        } else if (mm >= 2) {
            const int64_t N = o.draws;
            int64_t s = o.start;
            if (s < 0) s = 5 * GHK_PRIMES[mm - 2];
            std::vector<double> u(static_cast<size_t>(mm - 1), 0.0);
            if (o.type == 2) {
                const double x = (2.0 * double(s) - 1.0) / (2.0 * double(N));
                u[0] = x - std::floor(x);
            }
            ++s;
            const bool deriv = o.method >= 1;
            const int npairs = mm * (mm + 1) / 2;
            if (deriv) R.D.assign(size_t(mm * mm), 0), R.E.assign(size_t(npairs * mm), 0);
            const auto* Ud = U ? static_cast<const double*>(U->data) : nullptr;
            double* Uout = rU ? static_cast<double*>(rU->data) : nullptr;
            double P = 0;
            int64_t t = 0;
            for (int64_t i = 0; i < N; ++i) {
                if (tl_break_poll()) return fail(1);
                for (int64_t pass = 0; pass < passes; ++pass) {
                    double p = 1, Phi = 0;
                    for (int j = 0; j + 1 < mm; ++j) {
                        double uj;
                        if (pass == 1) {
                            uj = 1 - u[size_t(j)];
                        } else {
                            switch (o.type) {
                            case 1: uj = tlb_radical_inverse(uint64_t(s + i), GHK_PRIMES[j]); break;
                            case 2:
                                if (j == 0) {
                                    const double x = u[0] + 1.0 / double(N);
                                    uj = x - std::floor(x);
                                } else {
                                    uj = tlb_radical_inverse(uint64_t(s + i), GHK_PRIMES[j - 1]);
                                }
                                break;
                            case 3: uj = rng_kiss32_uniform(); break;
                            default: uj = Ud[i * U->u2 + j]; break;
                            }
                            u[size_t(j)] = uj;
                        }
                        if (Uout) Uout[t * nd1 + j] = uj;
                        if (const int rc = tlb_ghk_step(j, mm, uj, R, &Phi)) return fail(rc);
                        p *= Phi;
                    }
                    if (const int rc = tlb_ghk_step(mm - 1, mm, 0, R, &Phi)) return fail(rc);
                    p *= Phi;
                    ++t;
                    const double tt = double(t);
                    if (deriv) {
                        tlb_ghk_dbdb(R);
                        // Terms of the zero entries add nothing (every
                        // lambda is finite: the bounds are clamped).
                        for (int j = 0; j < mm; ++j) {
                            double g = 0;
                            for (int k = j; k < mm; ++k) g += R.lam[size_t(k)] * R.D[size_t(k * mm + j)];
                            if (mv_is_missing(g) || std::isnan(g)) g = 0;
                            db[j] += (p * g - db[j]) / tt;
                        }
                        tlb_ghk_dbdl(R);
                        for (int q = 0, c = 0, r = 0; q < npairs; ++q) {
                            const double* e = &R.E[size_t(q * mm)];
                            double h = 0;
                            for (int k = r; k < mm; ++k) h += R.lam[size_t(k)] * e[k];
                            if (++r == mm) r = ++c;
                            if (mv_is_missing(h) || std::isnan(h)) h = 0;
                            dl[q] += (p * h - dl[q]) / tt;
                        }
                    }
                    P += (p - P) / tt;
                }
            }
            Pt[0] = P;
            Pt[1] = double(t);
        }
    }
    *static_cast<double*>(rM->data) = mm;

    const int32_t slots = o.method == 0 ? 4 : o.method == 1 ? 6 : 7;
    tl_matrix* res = tl_new_matrix(TL_POINTER, 1, slots);
    if (!res) return fail(0);
    auto** ps = static_cast<void**>(res->data);
    tl_matrix* parts[7] = {rP, rL, rO, rM, rDb, rDl, rU};
    for (int32_t k = 0; k < slots; ++k) {
        ps[k] = nullptr;
        tl_ptr_slot_set(ps, k, parts[k]);
    }
    tl_result_replace(m, res);
}

constexpr tlb_row ghk_rows[] = {
    {"ghalton", 1900, bi_ghalton, 1, 4, 3, 3},
    {"_ghk", 1901, bi_ghk, 5, 3, 3, 4, TLB_VIEWS_AS_ARRAYS},
};

}  // namespace

std::span<const tlb_row> tlb_ghk_rows() { return ghk_rows; }
