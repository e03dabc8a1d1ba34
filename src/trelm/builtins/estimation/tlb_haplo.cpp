// Haplotype pairs of multi-locus genotypes: _geno2haplo_u() lists the pairs
// compatible with one individual's genotype row; _em_haplotype_u()
// estimates haplotype frequencies (and optionally a within-pair identity
// parameter F) from every individual's block of compatible pairs by EM,
// with an iteration log.
//
// A haplotype code over k loci is 1 + the sum of 2^(k - 1 - j) over the
// loci j carrying allele 1, so locus 0 is the most significant bit.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <span>

#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/estimation/tlb_gsem_args.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/builtins/tlb_speckern.h"
#include "trelm/vm/tlv_view.h"

namespace {

// Both entry points share one numbering: the lister writes two 1-based haplotype codes per row,
// and the EM routine uses such codes, less one, as indexes into the frequency vector. Arguments,
// blocks and codes are checked before the frequencies are touched, because the later loops index
// without tests. A pass copies the frequencies, weighs an individual's pairs by that copy and
// averages the resulting shares back into the caller's vector. The log-likelihood is then
// recomputed from the final values, while frequencies, F, pass count and last change go back
// through the arguments.
constexpr double HP_SMALLEST = DBL_MIN;  // 2^-1022
constexpr double HP_EPS = 2.220446049250313e-16;
constexpr double HP_MAXDOUBLE = 0x1.fffffffffffffp+1022;  // the largest double below missing
constexpr int32_t HP_POLL = 100;

inline bool hp_is_real_matrix(void* p) { return tl_test_matrix(p); }

// n truncated, or 0 when outside 1..31.
int32_t hp_loci(double d)
{
    // The upper limit matches the 31-entry locus table below and keeps 2^loci within int64. 4.9
    // gives 4; a missing or NaN count fails the range test and gives 0.
    const double t = std::trunc(d);
    return t >= 1 && t <= 31 ? static_cast<int32_t>(t) : 0;
}

void bi_geno2haplo(int32_t m)
{
    tl_bi_begin("_geno2haplo_u()");
    for (int32_t a = 1; a <= 6; ++a)
        if (!hp_is_real_matrix(tl_arg_any(m, a))) return;
    tl_matrix* g = tl_arg(m, 2);
    if (!tl_test_rowvector(g)) return;
    for (int32_t a : {1, 3, 4, 6})
        if (!tl_test_scalar(tl_arg(m, a))) return;
    if (!tl_test_array(g)) return;
    for (int32_t a = 1; a <= 6; ++a)
        if (!tl_test_real(tl_arg(m, a))) return;
    const int32_t n = hp_loci(tl_real_at(tl_arg(m, 1), 0));
    if (n == 0) return void(tl_bi_fail(3300));
    if (g->u2 != n) return void(tl_bi_fail(3200));
    const tl_matrix* id = tl_arg(m, 5);
    // The id is copied into every row: an empty one has nothing to copy.
    if (tlk_count(id) < 1) return void(tl_bi_fail(3200));
    const double het = tl_real_at(tl_arg(m, 3), 0), hom = tl_real_at(tl_arg(m, 4), 0);
    const double idv = tl_real_at(id, 0), w = tl_real_at(tl_arg(m, 6), 0);
    // Without the het flag the answer is an empty list that still has the four columns, so callers
    // can append it like any other.
    if (het != 1) {
        tl_matrix* r = tl_new_matrix(TL_REAL, 0, 4);
        if (r) tl_result_replace(m, r);
        return;
    }
    const double* gv = tlk_d(g);
    double hi = gv[0], lo = gv[0];
    for (int32_t j = 1; j < n; ++j) {
        hi = gv[j] > hi ? gv[j] : hi;
        lo = gv[j] < lo ? gv[j] : lo;
    }
    int32_t H[31];
    int32_t h = 0;
    double base = 1;
    for (int32_t j = 0; j < n; ++j) {
        // Loci at the row's largest value can go either way between the two haplotypes and are
        // collected in H; with hom set, loci at the smallest value put allele 1 on both, so their
        // bits go into the common base.
        if (gv[j] == hi) H[h++] = j;
        if (hom == 1 && gv[j] == lo) base += std::ldexp(1.0, n - 1 - j);
    }
    // h is at least 1, since hi comes from the row itself. Half of the 2^h assignments suffice,
    // because swapping the two haplotypes gives the same pair.
    const int64_t rows = int64_t(1) << (h - 1);
    if (rows > TL_MAX_DIM) return void(tl_bi_fail(3900));
    tl_matrix* r = tl_new_matrix(TL_REAL, static_cast<int32_t>(rows), 4);
    if (!r) return;
    double* o = tlk_d(r);
    for (int64_t l = 0; l < rows; ++l) {
        double c1 = base, c2 = base;
        for (int32_t q = 0; q < h; ++q) {
            const double bit = std::ldexp(1.0, n - 1 - H[q]);
            // The first locus in H tests bit h - 1 of l, which is 0 for every l below 2^(h-1), so
            // its allele stays with c2 and no pair appears twice. For the row (1, 1) with hom 0, l
            // = 0 gives codes (1, 4) and l = 1 gives (2, 3).
            if ((l >> (h - 1 - q)) & 1) c1 += bit;
            else c2 += bit;
        }
        o[4 * l] = idv;
        o[4 * l + 1] = w;
        o[4 * l + 2] = c1;
        o[4 * l + 3] = c2;
    }
    tl_result_replace(m, r);
}

struct hp_em {
    const double* P = nullptr;  // rows(P) x 2 codes
    const double* R = nullptr;  // N x r blocks, first and last row
    int64_t rows = 0, N = 0, rcols = 2, E = 0;
    // Points into the caller's own matrix: the EM passes overwrite the starting frequencies in
    // place.
    double* f = nullptr;
    bool estimate = false;
    int trace = 0;
};

// Codes become 0-based indexes into f. No range test here, so hp_blocks_ok() must have accepted
// the pairs first.
inline int64_t hp_code(double c) { return static_cast<int64_t>(c) - 1; }

// An individual's block as 0-based [first, end); empty when first > last.
inline void hp_block(const hp_em& e, int64_t i, int64_t* first, int64_t* end)
{
    *first = static_cast<int64_t>(e.R[i * e.rcols]) - 1;
    *end = static_cast<int64_t>(e.R[i * e.rcols + 1]);
    // Rows 3 to 5 become [2, 5). A last row before the first is clamped to an empty range, so the
    // loops need no test of their own.
    if (*end < *first) *end = *first;
}

// The blocks lie within P and their codes within 1..E.
bool hp_blocks_ok(const hp_em& e)
{
    for (int64_t i = 0; i < e.N; ++i) {
        const double a = std::trunc(e.R[i * e.rcols]), b = std::trunc(e.R[i * e.rcols + 1]);
        // The tests are negated so that NaN fails too. Even an empty block needs both ends inside
        // P: (3, 2) passes as empty, (1, 0) does not.
        if (!(a >= 1 && a <= double(e.rows)) || !(b >= 1 && b <= double(e.rows))) return false;
        int64_t first, end;
        hp_block(e, i, &first, &end);
        for (int64_t r = first; r < end; ++r)
            for (int c = 0; c < 2; ++c) {
                const double code = e.P[2 * r + c];
                if (!(code >= 1 && code <= double(e.E))) return false;
            }
    }
    return true;
}

// The log-likelihood of the frequencies f at F; missing when an
// individual's pairs have no probability.
double hp_loglik(const hp_em& e, double F)
{
    double ll = 0;
    for (int64_t i = 0; i < e.N; ++i) {
        int64_t first, end;
        hp_block(e, i, &first, &end);
        double L = 0;
        for (int64_t r = first; r < end; ++r) {
            const int64_t a = hp_code(e.P[2 * r]), b = hp_code(e.P[2 * r + 1]);
            const double fa = e.f[a], fb = e.f[b];
            if (fa == 0 || fb == 0) continue;
            // With F, a pair of equal codes is identical with probability F and otherwise two
            // independent draws. For two haplotypes at 0.5 and F = 0.1, the equal pairs give 0.275
            // each and the mixed one 0.45, which sum to 1.
            if (e.estimate) L += a == b ? fa * F + fa * fa * (1 - F) : 2 * fa * fb * (1 - F);
            else L += a == b ? fa * fa : 2 * fa * fb;
        }
        // One individual without probability makes the whole sum missing; the negated test also
        // catches NaN.
        if (!(L > HP_SMALLEST)) return MV_SYS;
        ll += std::log(L);
    }
    return ll;
}

void hp_iteration_line(long p, double ll)
{
    out_ovtxf("{txt}Iteration %ld:{col 16}Sample ", p);
    if (ll >= MV_SYS) out_ovtx("log-likelihood = {res}.\n");
    else out_ovtxf("log-likelihood = {res}%10.9g\n", ll);
    out_flush();
}

void bi_em_haplotype(int32_t m)
{
    tl_bi_begin("_em_haplotype_u()");
    for (int32_t a = 1; a <= 7; ++a)
        if (!tl_test_matrix(tl_arg_any(m, a))) return;
    tl_matrix *v = tl_arg(m, 1), *P = tl_arg(m, 2), *f = tl_arg(m, 3), *Fm = tl_arg(m, 4), *k = tl_arg(m, 5),
              *R = tl_arg(m, 6), *ctl = tl_arg(m, 7);
    if (!tl_test_vector(v) || !tl_test_vector(f) || !tl_test_scalar(Fm) || !tl_test_scalar(k) || !tl_test_vector(ctl))
        return;
    for (tl_matrix* x : {v, P, f, R, ctl})
        if (!tl_test_array(x)) return;
    for (int32_t a = 1; a <= 7; ++a)
        if (!tl_test_real(tl_arg(m, a))) return;
    const int32_t loci = hp_loci(tl_real_at(k, 0));
    if (loci == 0) return void(tl_bi_fail(3300));
    if (tlk_count(ctl) != 4 || P->u2 != 2 || tlk_count(v) != P->u1) return void(tl_bi_fail(3200));
    hp_em e;
    e.E = int64_t(1) << loci;
    // One frequency per possible code: 3 loci need 8 entries, and every accepted code then has its
    // slot.
    if (tlk_count(f) != e.E) return void(tl_bi_fail(3200));
    // Each individual's row holds its block's first and last row.
    if (R->u2 < 2) return void(tl_bi_fail(3200));
    e.P = tlk_d(P);
    e.R = tlk_d(R);
    e.rows = P->u1;
    e.N = R->u1;
    e.rcols = R->u2;
    e.f = tlk_d(f);
    double* cv = tlk_d(ctl);
    e.estimate = cv[0] != 0;
    // A missing limit is kept as it is; it exceeds any pass number, so the tolerance then decides
    // when to stop.
    const double maxit = cv[1] >= MV_SYS ? cv[1] : std::trunc(cv[1]);
    const double tol = cv[2];
    const double tr = std::trunc(cv[3]);
    e.trace = tr == 1 ? 1 : tr == 2 ? 2 : 0;
    gsa_work<double> fold(e.E), c(e.E);
    if (!fold.ok() || !c.ok()) return;
    if (!hp_blocks_ok(e)) return void(tl_bi_fail(3300));
    double F = tl_real_at(Fm, 0), Fnew = F;
    if (e.trace == 2) out_ovtx("\n");
    long p = 0;
    bool ran = false;
    // This start value is what the caller gets back as the last change when no pass runs.
    double t = HP_MAXDOUBLE, passll = 0;
    const double N = double(e.N);
    // A limit of 10 allows 9 passes, p = 0 to 8. A limit of 1 allows none and just evaluates the
    // starting frequencies.
    while (double(p) < maxit - 1) {
        ran = true;
        if (e.trace == 1) {
            out_level_scope lv(OUT_TEXT);
            out_ovtx("{txt}.");
            if (p > 0 && p % 50 == 0) {
                out_ovtxf("  %ld\n", p);
                out_flush();
            }
        }
        if (e.trace == 2) passll = 0;
        if (e.estimate) Fnew = 0;
        // The pass must read the old frequencies while f collects the new ones, hence the copy
        // before the clearing.
        std::memcpy(fold.get(), e.f, sizeof(double) * static_cast<size_t>(e.E));
        std::memset(e.f, 0, sizeof(double) * static_cast<size_t>(e.E));
        for (int64_t i = 0; i < e.N; ++i) {
            if (gsa_poll(HP_POLL)) return;
            std::memset(c.get(), 0, sizeof(double) * static_cast<size_t>(e.E));
            double G = 0, Eid = 0;
            int64_t first, end;
            hp_block(e, i, &first, &end);
            for (int64_t r = first; r < end; ++r) {
                const int64_t a = hp_code(e.P[2 * r]), b = hp_code(e.P[2 * r + 1]);
                const double fa = fold[a], fb = fold[b];
                if (fa == 0 || fb == 0) continue;
                double x = fa * fb;
                if (e.estimate) {
                    x = x * (1 - F);
                    if (a == b) {
                        Eid += fa * F;
                        G += fa * F + x;
                        // Expected copies of the haplotype: two when the pair is independent, one
                        // when it is identical. The total per individual thus varies, which is why
                        // this mode rescales f after the pass.
                        c[a] += 2 * x + fa * F;
                    } else {
                        x = 2 * x;
                        G += x;
                        c[a] += x;
                        c[b] += x;
                    }
                } else if (a == b) {
                    G += x;
                    c[a] += x;
                } else {
                    G += 2 * x;
                    // Without F the shares are half counts: a mixed pair weighs 2x in G and gives
                    // x to each side, so an individual's shares sum to 1. Pairs (1, 4) and (2, 3)
                    // at frequencies of 0.25 give G = 0.25 and a share of 0.25 to each code.
                    c[a] += x;
                    c[b] += x;
                }
            }
            if (!(G > HP_SMALLEST)) continue;
            // The pair's posterior chance of being identical, summed here and divided by N after
            // the loop to give the new F.
            if (e.estimate) Fnew += Eid / G;
            // G rests on the frequencies entering the pass, so the line logged for pass p
            // describes the state before its update.
            if (e.trace == 2) passll += std::log(G);
            const double di = double(i);
            // A running mean over individuals: shares of 0.5 and then 0.2 give (0.5 * 1 + 0.2) / 2
            // = 0.35.
            for (int64_t q = 0; q < e.E; ++q) e.f[q] = (e.f[q] * di + (c[q] != 0 ? c[q] / G : 0)) / (di + 1);
        }
        if (e.estimate) {
            double S = 0;
            for (int64_t q = 0; q < e.E; ++q)
                if (e.f[q] != 0) {
                    e.f[q] *= N;
                    S += e.f[q];
                }
            if (S > HP_SMALLEST) {
                for (int64_t q = 0; q < e.E; ++q)
                    if (e.f[q] != 0) e.f[q] /= S;
            } else {
                // With no usable total the frequencies turn missing, which the convergence scan
                // below picks up as its signal to stop.
                for (int64_t q = 0; q < e.E; ++q) e.f[q] = MV_SYS;
            }
            Fnew = Fnew / N;
        }
        t = 0;
        for (int64_t q = 0; q < e.E; ++q) {
            if (e.f[q] >= MV_SYS) {
                passll = MV_SYS;
                break;
            }
            double d = std::fabs(e.f[q] - fold[q]);
            // Changes are relative for old values above 0.01 and absolute below: 0.2 to 0.21
            // counts as 0.05, 0.005 to 0.006 as 0.001.
            if (fold[q] > 0.01) d /= fold[q];
            // A frequency cut to zero stays zero, since later passes skip pairs containing it.
            if (e.f[q] < HP_EPS) e.f[q] = 0;
            t = d > t ? d : t;
        }
        if (e.estimate && passll < MV_SYS) {
            if (Fnew >= MV_SYS) {
                passll = MV_SYS;
            } else {
                double dF = std::fabs(Fnew - F);
                if (F > 0.01) dF /= F;
                t = dF > t ? dF : t;
            }
        }
        if (e.trace == 2) hp_iteration_line(p, passll);
        // The break comes before p and F advance, so after convergence the latest F is in Fnew.
        if (passll >= MV_SYS || tol > t) break;
        ++p;
        if (e.estimate) F = Fnew;
    }
    const double Ffinal = ran ? Fnew : F;
    const double ll = passll >= MV_SYS ? MV_SYS : hp_loglik(e, Ffinal);
    // Convergence in the third pass (p = 2) reports 3; running out of a limit of 10 leaves p = 9
    // and reports 10.
    cv[1] = double(p + 1);
    cv[2] = t;
    if (e.estimate) {
        // F was not required to be a plain array, so a view is written through its own accessor.
        if (Fm->cu3 == 0) tlk_d(Fm)[0] = Ffinal;
        else tl_view_put_real(Fm, 0, 0, Ffinal);
    }
    if (e.trace == 2) hp_iteration_line(p + 1, ll);
    if (e.trace == 1 && (p + 1) % 50 != 0) out_ovtx("\n");
    tl_result_real(m, ll);
}

}  // namespace

std::span<const tlb_row> tlb_haplo_rows()
{
    // Static storage, because the returned span refers to this table after the call ends.
    static constexpr tlb_row rows[] = {
        {"_geno2haplo_u", 2648, bi_geno2haplo, 1, 0, 6, 6, TLB_VIEWS_AS_ARRAYS},
        {"_em_haplotype_u", 2649, bi_em_haplotype, 1, 1, 7, 7},
    };
    return rows;
}
