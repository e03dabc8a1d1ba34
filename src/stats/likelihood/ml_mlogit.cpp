/*
 * Fits a multinomial logit by maximum likelihood, posts its results and prints them again on
 * request. ml_mlogit_fit loads and prepares the sample, then hands one mlg_fit through steps that
 * must run in order: outcomes, start, maximisation, scores, posting. The maximiser calls
 * mlogit_eval, or under constraints mlg_eval_cns, and both reach the sample through st.extra.
 * Coefficients lie equation after equation, p to each, and the base outcome has none.
 * ml_mlogit_display works from the records mlg_post stores, without refitting. The helpers at the
 * end tabulate outcomes, make score variables and build a robust variance from a caller's score
 * rows.
 */
#include "stats/likelihood/ml_mlogit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/par.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/names.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_post.h"
#include "matrix/est/est_restrict.h"
#include "matrix/mat/mat_estops.h"
#include "matrix/est/est_table.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/likelihood/ml_common.h"
#include "stats/likelihood/ml_max_options.h"
#include "stats/sample.h"
#include "stats/survey/rbst.h"

namespace {

// The same grain must go to par_slices and par_for in mlogit_eval, because the piece number
// par_for hands out indexes the array sized by par_slices.
constexpr int64_t MLG_GRAIN = 4096;
// The most distinct outcomes a fit accepts, the base included: the 51st distinct value ends it
// with 149. mlogit_outcome_table passes 0 instead and has no such limit.
constexpr int32_t MLG_MAX_OUT = 50;

// What the evaluator reads: the sample, each row's outcome as an equation
// index (-1 the base), the number of equations and of coefficients in each.
struct mlg_data {
    // Not owned: it points at the sample inside the same mlg_fit, so that object must neither move
    // nor die while the evaluator is in use.
    const ml_sample* d = nullptr;
    std::vector<int32_t> eq;
    int32_t neq = 0, p = 0;
    // Under constraints b = T z, z = (r', free): T is K x K (row-major),
    // the first c entries of z fixed.
    int32_t c = 0;
    // z0 holds the c fixed entries of z. The rows of T for free coefficients are unit rows, so the
    // free part of z is those coefficients themselves.
    std::vector<double> T, z0;
};

// One slice's own sums, so that threads share no accumulator. g and H stay empty when only the
// criterion is asked for. With p = 3 and two equations, H holds 3 pairs of 6 numbers, 18 in place
// of the 36 of the full matrix.
struct mlg_piece {
    double f = 0;
    std::vector<double> g, H;  // H: per pair of equations (a <= c) the packed lower triangle of x x'
};

// The probabilities of the non-base outcomes at row r (pr[neq]), in a form
// that cannot overflow; returns log of the chosen outcome's probability.
inline double mlg_probs(const mlg_data& m, const double* b, int64_t r, double* xb, double* pr)
{
    const ml_sample& d = *m.d;
    const int32_t k = d.k(), p = m.p;
    // p is k or k + 1; the extra place, be[k], is the constant's.
    const bool cons = p > k;
    const auto u = static_cast<size_t>(r);
    // top is the largest index, counting the base's 0. Taking it off every exponent leaves none
    // above 0. With one equation at xb = 1000, top is 1000, S is exp(-1000) + 1, which rounds to
    // 1, and the probability is 1, where exp(1000) would be infinite.
    double top = 0;
    for (int32_t e = 0; e < m.neq; ++e) {
        const double* be = b + static_cast<size_t>(e) * p;
        double t = cons ? be[k] : 0;
        for (int32_t j = 0; j < k; ++j) t += be[j] * d.x[static_cast<size_t>(j)][u];
        xb[e] = t;
        top = std::max(top, t);
    }
    double S = std::exp(-top);
    for (int32_t e = 0; e < m.neq; ++e) S += pr[e] = std::exp(xb[e] - top);
    for (int32_t e = 0; e < m.neq; ++e) pr[e] /= S;
    const int32_t y = m.eq[u];
    // The log is built from the indices, not from pr, so a chosen outcome whose probability
    // underflows to 0 still gives a finite value. With one equation at xb = -800 and that outcome
    // chosen, top is 0, S is 1 and the result is -800.
    return (y < 0 ? 0 : xb[y]) - top - std::log(S);
}

// The fitted model's saved state beside the outcome record.
struct mlg_saved {
    // mlg_post stores this struct as raw bytes and ml_mlogit_display copies them back with memcpy,
    // so both need the same layout and no member may own memory.
    ml_settings st;
    uint8_t robust = 0;
};

std::string mlg_value_text(double v)
{
    // The format can pad on the left, and the blanks would otherwise become part of an equation
    // name.
    std::string t = fmt_num("%9.0g", v);
    const size_t a = t.find_first_not_of(' ');
    return a == std::string::npos ? t : t.substr(a);
}

// An outcome's equation name: its value label, else the value.
std::string mlg_eq_name(int32_t depvar, double v)
{
    char buf[256] = "";
    // The label set names lie in slots of DS_NAME_SIZE bytes, and depvar counts from 1. An empty
    // slot means the variable has no set; a set without a label for v falls through to the number
    // as well.
    const char* set = ds_lbl + static_cast<size_t>(depvar - 1) * DS_NAME_SIZE;
    if (*set && vl_label_of_name(set, buf, sizeof buf, v)) return buf;
    return mlg_value_text(v);
}

// The base: the given value, else the largest count (the smallest value on
// ties). -1 after the not-found message.
int32_t mlg_pick_base(const std::vector<double>& values, const std::vector<double>& counts, double base)
{
    // A base below MV_SYS was asked for and must equal an outcome exactly; a missing one leaves
    // the choice to the counts.
    if (base < MV_SYS) {
        for (size_t j = 0; j < values.size(); ++j)
            if (values[j] == base) return static_cast<int32_t>(j);
        err_not_found("basecategory");
        return -1;
    }
    // The strict comparison keeps the first of equal counts, and values ascend: counts 5, 9, 9
    // give index 1.
    size_t best = 0;
    for (size_t j = 1; j < counts.size(); ++j)
        if (counts[j] > counts[best]) best = j;
    return static_cast<int32_t>(best);
}


// "_b" (one row per non-base outcome), "_bv", and the stripes "mlogit"
// (the names of one equation), "colnames" (every coefficient under its
// equation) and "_bn" (the equations, the base last).
int32_t mlg_store_b(const ml_sample& d, int32_t neq, int32_t p, int32_t k, const std::vector<double>& coef,
                    const std::vector<double>& outv, const std::vector<std::string>& eqn)
{
    const auto nout = static_cast<int32_t>(outv.size());
    // This global is set around the two stores and goes back to OBJ_MATRIX before the failure
    // return too.
    mat_cur_kind = RES_K_EST;
    const bool stored = mat_store_block("_b", MAT_DENSE, coef.data(), p, 0, neq - 1, 0, p - 1) != nullptr &&
                        mat_store_rowvec("_bv", outv.data(), 0, nout - 1) != nullptr;
    mat_cur_kind = OBJ_MATRIX;
    if (!stored) return 950;
    // Under constraints this function runs twice in one fit, first with the starting values and
    // then with the estimates, so stripes of these names may already be there.
    ms_drop("mlogit", RES_K_EST_STRIPE);
    ms_drop("colnames", RES_K_EST_STRIPE);
    ms_drop("_bn", RES_K_EST_STRIPE);
    ms_stripe* names = ms_new("mlogit", RES_K_EST_STRIPE, p);
    ms_stripe* cols = ms_new("colnames", RES_K_EST_STRIPE, neq * p);
    ms_stripe* bn = ms_new("_bn", RES_K_EST_STRIPE, nout);
    if (!names || !cols || !bn) return 950;
    // The loop runs one past the last equation because "_bn" also takes the base, whose name is
    // the last in eqn. The base adds nothing to the other two stripes, and "mlogit" is filled on
    // the first pass only.
    for (int32_t e = 0; e <= neq; ++e) {
        if (e < neq)
            for (int32_t j = 0; j < p; ++j) {
                const bool c = j == k;
                const char* op = c ? "" : d.ops[static_cast<size_t>(j)].c_str();
                const char* nm = c ? "_cons" : d.names[static_cast<size_t>(j)].c_str();
                if (e == 0 && ms_append(names, "", 0, op, nm)) return 950;
                if (ms_append(cols, eqn[static_cast<size_t>(e)].c_str(), 0, op, nm)) return 950;
            }
        if (ms_append(bn, eqn[static_cast<size_t>(e)].c_str(), 0, "", "_cons")) return 950;
    }
    if (ms_finish(names) || ms_finish(cols) || ms_finish(bn)) return 950;
    ms_set_state(cols, 2);
    return 0;
}

// Rows of a (rows x ca) and b (rows x cb) orthonormalised in order by the
// shared Gram-Schmidt routine, through two work matrices. 412 for a row
// that depends on those before it.
int32_t mlg_orthonormalize(std::vector<double>& a, int32_t rows, int32_t ca, std::vector<double>& b, int32_t cb)
{
    // A row within rounding of the span of those before it counts as
    // dependent: the Cholesky pivots of the rows' Gram matrix tell.
    const auto ur = static_cast<size_t>(rows);
    // The pivot g of row i is the squared distance of that row from the span of the rows above it,
    // measured against the row's own squared length n2. Rows (1, 0) and (1, 1e-7) give about 1e-14
    // against a limit of about 1e-12, so the second is refused.
    std::vector<double> L(ur * ur, 0);
    for (size_t i = 0; i < ur; ++i)
        for (size_t j = 0; j <= i; ++j) {
            double g = 0;
            for (int32_t l = 0; l < ca; ++l) g += a[i * ca + l] * a[j * ca + l];
            for (size_t q = 0; q < j; ++q) g -= L[i * ur + q] * L[j * ur + q];
            if (i == j) {
                double n2 = 0;
                for (int32_t l = 0; l < ca; ++l) n2 += a[i * ca + l] * a[i * ca + l];
                // Written as a negated comparison so that a row of zeros and a NaN are refused
                // too; a NaN would pass a plain test for g at or below the limit.
                if (!(g > 1e-12 * n2)) {
                    out_error("redundant or inconsistent constraints\n");
                    return 412;
                }
                L[i * ur + i] = std::sqrt(g);
            } else {
                L[i * ur + j] = g / L[j * ur + j];
            }
        }
    mat_cur_kind = RES_K_EST;
    // The destructor runs on every return below, so the work matrices are released and
    // mat_cur_kind is back whatever happens. It stands before the stores so that a failed second
    // store still releases the first.
    struct drop {
        ~drop()
        {
            obj_free(obj_find_plain("TT1", RES_K_EST));
            obj_free(obj_find_plain("rg", RES_K_EST));
            mat_cur_kind = OBJ_MATRIX;
        }
    } dropped;
    if (!mat_store_block("TT1", MAT_DENSE, a.data(), ca, 0, rows - 1, 0, ca - 1) ||
        !mat_store_block("rg", MAT_DENSE, b.data(), cb, 0, rows - 1, 0, cb - 1))
        return 950;
    const int32_t rc = mat_gram_schmidt("TT1", "rg");
    if (rc == 1) return 1;
    // Codes 1, 950 and 9999 go back as they are; any other code above 1 is reported as a problem
    // with the constraints. a and b are still unchanged here and are overwritten only on success.
    if (rc > 1 && rc != 950 && rc != 9999) {
        out_error("redundant or inconsistent constraints\n");
        return 412;
    }
    if (rc) return rc;
    mat_handle ha, hb;
    mat_lookup("TT1", &ha);
    mat_lookup("rg", &hb);
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < ca; ++j) a[static_cast<size_t>(i) * ca + j] = mat_get(&ha, i, j);
        for (int32_t j = 0; j < cb; ++j) b[static_cast<size_t>(i) * cb + j] = mat_get(&hb, i, j);
    }
    return 0;
}

// The transform of the constraints Cns (c x (K + 1)): every constrained
// coefficient expressed through the fixed part r' and the free ones.
int32_t mlg_transform(mlg_data& m, const std::vector<double>& cns, int32_t c, int32_t K,
                      std::vector<int32_t>* free_of)
{
    // Each row of cns holds the K multipliers of one constraint and then its right-hand side.
    // Orthonormalising A with r carried along combines the rows without changing which
    // coefficients satisfy them.
    const int32_t K1 = K + 1;
    std::vector<double> A(static_cast<size_t>(c) * K), r(static_cast<size_t>(c));
    for (int32_t i = 0; i < c; ++i) {
        for (int32_t j = 0; j < K; ++j) A[static_cast<size_t>(i) * K + j] = cns[static_cast<size_t>(i) * K1 + j];
        r[static_cast<size_t>(i)] = cns[static_cast<size_t>(i) * K1 + K];
    }
    if (int32_t rc = mlg_orthonormalize(A, c, K, r, 1)) return rc;
    std::vector<int32_t> pivot(static_cast<size_t>(c), -1);
    std::vector<uint8_t> is_pivot(static_cast<size_t>(K), 0);
    // Each constraint is assigned one coefficient to solve for: the first column not yet taken
    // whose entry exceeds 1e-4 in size. The K - c columns left over are the free ones, in
    // ascending order.
    for (int32_t i = 0; i < c; ++i) {
        for (int32_t j = 0; j < K; ++j)
            if (!is_pivot[static_cast<size_t>(j)] && std::fabs(A[static_cast<size_t>(i) * K + j]) > 1e-4) {
                pivot[static_cast<size_t>(i)] = j;
                is_pivot[static_cast<size_t>(j)] = 1;
                break;
            }
        if (pivot[static_cast<size_t>(i)] < 0) {
            out_error("redundant or inconsistent constraints\n");
            return 412;
        }
    }
    free_of->clear();
    for (int32_t j = 0; j < K; ++j)
        if (!is_pivot[static_cast<size_t>(j)]) free_of->push_back(j);
    const int32_t nf = K - c, w = nf + 1;
    // P = L Q; [F | r] becomes L^-1 [F | r].
    std::vector<double> P(static_cast<size_t>(c) * c), Fr(static_cast<size_t>(c) * w);
    // The constraints now read P bp + F bf = r, with bp the pivot coefficients and bf the free
    // ones. F and r travel in one matrix so that the second orthonormalisation applies the same
    // row operations to both.
    for (int32_t i = 0; i < c; ++i) {
        for (int32_t m2 = 0; m2 < c; ++m2) P[static_cast<size_t>(i) * c + m2] = A[static_cast<size_t>(i) * K + pivot[static_cast<size_t>(m2)]];
        for (int32_t j = 0; j < nf; ++j) Fr[static_cast<size_t>(i) * w + j] = A[static_cast<size_t>(i) * K + (*free_of)[static_cast<size_t>(j)]];
        Fr[static_cast<size_t>(i) * w + nf] = r[static_cast<size_t>(i)];
    }
    if (int32_t rc = mlg_orthonormalize(P, c, c, Fr, w)) return rc;
    // D = Q' F'.
    std::vector<double> D(static_cast<size_t>(c) * std::max(nf, 1), 0);
    // P now holds Q, whose inverse is its transpose, so bp = Q' r' - D bf. Take b0 + b1 = 1 with K
    // = 2: the row becomes (0.707, 0.707 | 0.707), b0 is the pivot, and the second pass gives Q =
    // 1, F' = 1 and r' = 1, hence b0 = 1 - b1.
    for (int32_t y = 0; y < c; ++y)
        for (int32_t j = 0; j < nf; ++j) {
            double t = 0;
            for (int32_t i = 0; i < c; ++i) t += P[static_cast<size_t>(i) * c + y] * Fr[static_cast<size_t>(i) * w + j];
            D[static_cast<size_t>(y) * nf + j] = t;
        }
    m.c = c;
    m.T.assign(static_cast<size_t>(K) * K, 0);
    // A free coefficient is its own entry of z, hence the single 1 in its row; the pivot rows
    // below take Q' and -D. The rows of T keep the model's coefficient order, which mlg_full and
    // the variance in mlg_maximize rely on.
    for (int32_t j = 0; j < nf; ++j) m.T[static_cast<size_t>((*free_of)[static_cast<size_t>(j)]) * K + c + j] = 1;
    for (int32_t y = 0; y < c; ++y) {
        double* row = m.T.data() + static_cast<size_t>(pivot[static_cast<size_t>(y)]) * K;
        for (int32_t i = 0; i < c; ++i) row[i] = P[static_cast<size_t>(i) * c + y];
        for (int32_t j = 0; j < nf; ++j) row[c + j] = -D[static_cast<size_t>(y) * nf + j];
    }
    m.z0.assign(static_cast<size_t>(c), 0);
    for (int32_t i = 0; i < c; ++i) m.z0[static_cast<size_t>(i)] = Fr[static_cast<size_t>(i) * w + nf];
    return 0;
}

// b = T z for the free parameters bf.
void mlg_full(const mlg_data& m, const double* bf, int32_t K, double* b)
{
    for (int32_t i = 0; i < K; ++i) {
        const double* row = m.T.data() + static_cast<size_t>(i) * K;
        double t = 0;
        for (int32_t j = 0; j < m.c; ++j) t += row[j] * m.z0[static_cast<size_t>(j)];
        // bf starts at the first free entry, hence the shift by m.c.
        for (int32_t j = m.c; j < K; ++j) t += row[j] * bf[j - m.c];
        b[i] = t;
    }
}

// The evaluator over the free parameters: g T and T' H T, their free part.
int32_t mlg_eval_cns(ml_settings* s, const double* bf, double* f, double* g, double* H, int32_t request)
{
    const auto& m = *static_cast<const mlg_data*>(s->extra);
    // The maximiser works on nf free parameters while mlogit_eval fills arrays for all K
    // coefficients, so the full vector, gradient and Hessian get buffers of their own, with the
    // same stride of matsize.
    const int32_t K = m.neq * m.p, nf = K - m.c;
    const auto ms = static_cast<size_t>(matsize);
    std::vector<double> b(ms, 0), gf(ms, 0), Hf(ms * ms, 0);
    mlg_full(m, bf, K, b.data());
    const int32_t saved = s->nparm;
    s->nparm = K;
    const int32_t rc = mlogit_eval(s, b.data(), f, gf.data(), Hf.data(), request);
    // The free count is put back before the return code is looked at, so a Break leaves st as the
    // maximiser knows it. With request below 1, g and H are not touched.
    s->nparm = saved;
    if (rc || request < 1) return rc;
    const auto uK = static_cast<size_t>(K);
    std::vector<double> HT(uK * static_cast<size_t>(nf), 0);  // H T, its free columns
    // Chain rule for b = T z: each free entry sums the full gradient times its column of T. With
    // b0 = 1 - b1 the free gradient is gf[1] - gf[0].
    for (int32_t a = 0; a < nf; ++a) {
        double t = 0;
        for (int32_t i = 0; i < K; ++i) t += gf[static_cast<size_t>(i)] * m.T[static_cast<size_t>(i) * K + m.c + a];
        g[a] = t;
    }
    for (int32_t i = 0; i < K; ++i)
        for (int32_t a = 0; a < nf; ++a) {
            double t = 0;
            for (int32_t l = 0; l < K; ++l) t += Hf[static_cast<size_t>(i) * ms + l] * m.T[static_cast<size_t>(l) * K + m.c + a];
            HT[static_cast<size_t>(i) * nf + a] = t;
        }
    for (int32_t a = 0; a < nf; ++a)
        for (int32_t c2 = 0; c2 < nf; ++c2) {
            double t = 0;
            for (int32_t i = 0; i < K; ++i) t += m.T[static_cast<size_t>(i) * K + m.c + a] * HT[static_cast<size_t>(i) * nf + c2];
            H[static_cast<size_t>(a) * ms + c2] = t;
        }
    return 0;
}

}  // namespace

// Gives minus the weighted log likelihood in f and, from request 1 on, its gradient and its full
// symmetric Hessian. Slices of the rows are summed apart and joined afterwards. The size comes
// from the mlg_data in s->extra, not from s->nparm, so extra must be set before the first call.
int32_t mlogit_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request)
{
    const auto& m = *static_cast<const mlg_data*>(s->extra);
    const ml_sample& d = *m.d;
    const int32_t k = d.k(), p = m.p, neq = m.neq, K = neq * p;
    const bool cons = p > k;
    const bool deriv = request >= 1;
    const int32_t tri = p * (p + 1) / 2, npair = neq * (neq + 1) / 2;
    const int64_t npieces = par_slices(d.n, MLG_GRAIN);
    std::vector<mlg_piece> parts(static_cast<size_t>(std::max<int64_t>(npieces, 1)));
    par_for(d.n, MLG_GRAIN, [&](int64_t piece, int64_t lo, int64_t hi) {
        mlg_piece& ps = parts[static_cast<size_t>(piece)];
        if (deriv) {
            ps.g.assign(static_cast<size_t>(K), 0);
            ps.H.assign(static_cast<size_t>(npair) * tri, 0);
        }
        std::vector<double> xb(static_cast<size_t>(neq)), pr(static_cast<size_t>(neq)), x(static_cast<size_t>(p)),
            xx(static_cast<size_t>(tri));
        for (int64_t r = lo; r < hi; ++r) {
            const auto u = static_cast<size_t>(r);
            const double w = d.w[u];
            ps.f -= w * mlg_probs(m, b, r, xb.data(), pr.data());
            if (!deriv) continue;
            for (int32_t j = 0; j < k; ++j) x[static_cast<size_t>(j)] = d.x[static_cast<size_t>(j)][u];
            if (cons) x[static_cast<size_t>(k)] = 1;
            const int32_t y = m.eq[u];
            for (int32_t e = 0; e < neq; ++e) {
                // The derivative of minus the log likelihood by this equation's index. A row of
                // weight 1 that chose e with probability 0.7 adds -0.3 x. A row in the base has y
                // = -1, which matches no e, so it adds its probability times x to every equation.
                const double t = w * (pr[static_cast<size_t>(e)] - (y == e ? 1 : 0));
                double* ge = ps.g.data() + static_cast<size_t>(e) * p;
                for (int32_t l = 0; l < p; ++l) ge[l] += t * x[static_cast<size_t>(l)];
            }
            // The weighted products x x' are formed once per row and reused for each pair of
            // equations, since the pairs differ only in the factor cw.
            for (int32_t l = 0, at = 0; l < p; ++l)
                for (int32_t n = 0; n <= l; ++n) xx[static_cast<size_t>(at++)] = w * x[static_cast<size_t>(l)] * x[static_cast<size_t>(n)];
            double* hp = ps.H.data();
            for (int32_t a = 0; a < neq; ++a)
                for (int32_t c = a; c < neq; ++c, hp += tri) {
                    const double pa = pr[static_cast<size_t>(a)];
                    // The second derivative by the two indices is pa (1 - pa) within an equation
                    // and -pa pc between two. Probabilities 0.5 and 0.3 give 0.25 for the first
                    // with itself and -0.15 for the pair.
                    const double cw = (a == c ? pa : 0) - pa * pr[static_cast<size_t>(c)];
                    for (int32_t t = 0; t < tri; ++t) hp[t] += cw * xx[static_cast<size_t>(t)];
                }
        }
    });
    // A Break returns here before f, g or H is written, so partial sums never reach the caller.
    util_poll_events();
    if (break_flag) return break_flag;
    double ft = 0;
    if (deriv) ml_clear_gH(K, g, H, matsize);
    // The pieces are added in order: the result does not depend on the threads.
    for (const mlg_piece& ps : parts) {
        ft += ps.f;
        // A slot that no slice filled, as when there are no rows, has empty arrays and must be
        // passed over.
        if (!deriv || ps.g.empty()) continue;
        for (int32_t i = 0; i < K; ++i) g[i] += ps.g[static_cast<size_t>(i)];
        const double* hp = ps.H.data();
        // x x' is symmetric, so one packed triangle gives each block whole.
        auto put = [&](int32_t i, int32_t j, double v) { H[static_cast<size_t>(i) * matsize + j] += v; };
        // hp has to walk the pairs and the triangle in the order in which the slices filled them.
        // With p = 2, the pair (0, 1) and l = 1, n = 0, the value goes to (1, 2) and (0, 3) and to
        // their mirrors (2, 1) and (3, 0). Diagonal cells of a block are written once, or they
        // would count double.
        for (int32_t a = 0; a < neq; ++a)
            for (int32_t c = a; c < neq; ++c, hp += tri)
                for (int32_t l = 0, at = 0; l < p; ++l)
                    for (int32_t n = 0; n <= l; ++n, ++at) {
                        const double v = hp[at];
                        put(a * p + l, c * p + n, v);
                        if (l != n) put(a * p + n, c * p + l, v);
                        if (a != c) {
                            put(c * p + n, a * p + l, v);
                            if (l != n) put(c * p + l, a * p + n, v);
                        }
                    }
    }
    *f = std::isfinite(ft) ? ft : MV_SYS;
    // A sum that is not finite has become missing in f and is not an error here, so a caller has
    // to test f against MV_SYS, as mlg_start does.
    return 0;
}

namespace {

// The state of one fit, handed from step to step: the sample, the
// outcomes, the start and the estimates.
struct mlg_fit {
    ml_sample d;
    mlg_data m;                        // the evaluator's view of the sample
    std::vector<double> values, counts;
    int32_t base = 0, nout = 0;
    int32_t p = 0, K = 0, k = 0;       // per equation, in all, regressors
    bool cons = false;
    std::vector<double> bv, g, H;      // matsize-wide work of the maximiser
    std::vector<double> outv;          // non-base values, then the base
    int32_t dv = 0;
    std::vector<std::string> eqn;
    double ll_0 = MV_SYS;
    // For each free parameter, its place among the K coefficients.
    std::vector<int32_t> free_of;
    bool has_cns = false;
    int32_t np = 0;                    // free parameters
    std::vector<double> coef, V;
};

// The steps that follow the loading of the sample fail through here. st outlives the mlg_fit, so
// its pointer into that object must be cleared. rc comes back unchanged, which lets a caller
// return the call itself.
int32_t mlg_fail(ml_settings& st, int32_t rc)
{
    st.extra = nullptr;
    err_est_abort(false, false);
    return rc;
}

// The outcomes: their values and counts, the base one, each observation's
// equation, and the score variables.
int32_t mlg_read_outcomes(ml_settings& st, ml_mlogit_opts& o, mlg_fit& F, int32_t& var_mark)
{
    ml_sample& d = F.d;
    mlg_data& m = F.m;
    std::vector<double>& values = F.values;
    std::vector<double>& counts = F.counts;
    auto fail = [&](int32_t rc) { return mlg_fail(st, rc); };
    if (int32_t rc = ml_tabulate_outcomes(d.y, d.w, MLG_MAX_OUT, &values, &counts)) return fail(rc);
    F.base = mlg_pick_base(values, counts, o.base);
    const int32_t base = F.base;
    if (base < 0) return fail(111);
    if (d.n < 2) {
        err_rc(2001);
        return fail(2000);
    }
    if (values.size() < 2) {
        out_error("too few categories\n");
        return fail(148);
    }
    F.nout = static_cast<int32_t>(values.size());
    const int32_t nout = F.nout;
    m.d = &d;
    m.neq = nout - 1;
    // On entry st.nparm counts the parameters of one equation; further down it becomes the total
    // K, so p has to be read first. Three outcomes, two regressors and a constant give p = 3 and K
    // = 6.
    m.p = st.nparm;
    F.p = m.p;
    F.K = m.neq * F.p;
    F.k = st.k;
    F.cons = st.constant != 0;
    const int32_t K = F.K;
    // K must stay below matsize, which is the length of bv and g and the row stride of H.
    if (K >= matsize) return fail(err_rc(908));
    m.eq.resize(static_cast<size_t>(d.n));
    for (int64_t r = 0; r < d.n; ++r) {
        const auto at = static_cast<int32_t>(std::lower_bound(values.begin(), values.end(), d.y[static_cast<size_t>(r)]) - values.begin());
        // The equations close up over the base. With four outcomes and base 1, positions 0, 1, 2,
        // 3 become 0, -1, 1, 2. Every y was tabulated into values, so lower_bound lands on the
        // exact entry.
        m.eq[static_cast<size_t>(r)] = at == base ? -1 : at < base ? at : at - 1;
    }
    if (o.score && *o.score) {
        if (int32_t rc = ml_score_vars(o.score, m.neq, 1, &o.score_first)) return fail(rc);
        o.score_given = true;
        // var_mark takes the variable count with the score variables just made included.
        var_mark = static_cast<int32_t>(ds_K);
    }
    st.extra = &m;
    st.nparm = K;
    ml_robust_crittype(st.crittype, o.robust, st.crittype_set);
    return 0;
}

// The start: the constants at the outcomes' log odds against the base, the
// value there, and under constraints the free parameters where they stood.
int32_t mlg_start(const est_sample& smp, ml_settings& st, const ml_mlogit_opts& o, mlg_fit& F)
{
    ml_sample& d = F.d;
    mlg_data& m = F.m;
    std::vector<double>& values = F.values;
    std::vector<double>& counts = F.counts;
    const int32_t base = F.base;
    const int32_t nout = F.nout;
    const int32_t p = F.p;
    const int32_t K = F.K;
    const int32_t k = F.k;
    const bool cons = F.cons;
    std::vector<double>& bv = F.bv;
    std::vector<double>& g = F.g;
    std::vector<double>& H = F.H;
    std::vector<double>& outv = F.outv;
    std::vector<std::string>& eqn = F.eqn;
    std::vector<int32_t>& free_of = F.free_of;
    auto fail = [&](int32_t rc) { return mlg_fail(st, rc); };
    const auto ms = static_cast<size_t>(matsize);
    bv.assign(ms, 0);
    g.assign(ms, 0);
    H.assign(ms * ms, 0);
    // outv lists the other values in ascending order and the base last, which is the order of the
    // equations and of the "_bn" stripe.
    for (int32_t j = 0; j < nout; ++j)
        if (j != base) outv.push_back(values[static_cast<size_t>(j)]);
    outv.push_back(values[static_cast<size_t>(base)]);
    if (cons)
        for (int32_t e = 0; e < m.neq; ++e) {
            // Undoes the closing up in mlg_read_outcomes: with base 1, equations 0, 1, 2 are
            // outcomes 0, 2, 3. A count of 30 against 70 in the base starts that constant at
            // ln(30/70) = -0.847. With the slopes at 0, the fitted probabilities are then the
            // observed shares.
            const int32_t j = e < base ? e : e + 1;
            bv[static_cast<size_t>(e * p + k)] = std::log(counts[static_cast<size_t>(j)] / counts[static_cast<size_t>(base)]);
        }
    F.dv = smp.cols.var[0];
    const int32_t dv = F.dv;
    for (double v : outv) eqn.push_back(mlg_eq_name(dv, v));
    double f0 = 0;
    // Evaluated before the constraints are read, so ll_0 does not reflect them. The evaluator
    // returns minus the log likelihood, hence the sign change below.
    if (int32_t rc = mlogit_eval(&st, bv.data(), &f0, g.data(), H.data(), 0)) return fail(rc);
    F.ll_0 = f0 < MV_SYS ? -f0 : MV_SYS;
    F.has_cns = o.constraints && *o.constraints;
    const bool has_cns = F.has_cns;
    if (has_cns) {
        // The constraints are read against the coefficients' names.
        std::vector<double> start(bv.begin(), bv.begin() + K);
        if (int32_t rc = mlg_store_b(d, m.neq, p, k, start, outv, eqn)) return fail(rc);
        // A matrix given by name has a column per coefficient and one for
        // the right-hand side: it is checked against "_b" as one row.
        const char* t0 = o.constraints;
        while (*t0 == ' ') ++t0;
        if (std::isalpha(static_cast<unsigned char>(*t0)) || *t0 == '_') {
            mat_cur_kind = RES_K_EST;
            const bool ok = mat_store_rowvec("_b", start.data(), 0, K - 1) != nullptr;
            mat_cur_kind = OBJ_MATRIX;
            if (!ok) return fail(950);
        }
        // Type 10 holds only while the constraints are read. It goes back to 0 even when that
        // fails, and mlg_post sets it again once the estimates are stored.
        est_set_type(10, false);
        const int32_t rc = est_cns_make(10, o.constraints);
        est_set_type(0, false);
        if (rc) return fail(rc);
        est_matrix cm;
        if (!est_matrix_find("Cns", &cm)) return fail(err_rc(111));
        // One column per coefficient and one for the right-hand side; mlg_transform indexes the
        // cells on that width.
        if (cm.cols != K + 1) return fail(err_rc(503));
        for (double v : cm.cells)
            if (mv_is_missing(v)) return fail(err_rc(504));
        // As many constraints as coefficients would leave no free parameter to maximise over.
        if (cm.rows >= K) {
            out_error("redundant or inconsistent constraints\n");
            return fail(412);
        }
        if (int32_t r2 = mlg_transform(m, cm.cells, cm.rows, K, &free_of)) return fail(r2);
        st.nparm = K - m.c;
        // The free parameters start where they stood.
        std::vector<double> zf(ms, 0);
        // Only the free coefficients carry their start over; mlg_full derives the others from the
        // constraints. zf is made matsize long because bv keeps that length.
        for (int32_t j = 0; j < st.nparm; ++j) zf[static_cast<size_t>(j)] = bv[static_cast<size_t>(free_of[static_cast<size_t>(j)])];
        bv = zf;
    }
    return 0;
}

// The maximisation and the variance at the estimates, mapped back
// through the constraints.
int32_t mlg_maximize(ml_settings& st, mlg_fit& F)
{
    mlg_data& m = F.m;
    const int32_t K = F.K;
    std::vector<double>& bv = F.bv;
    std::vector<double>& g = F.g;
    std::vector<double>& H = F.H;
    const bool has_cns = F.has_cns;
    std::vector<double>& coef = F.coef;
    std::vector<double>& V = F.V;
    const auto ms = static_cast<size_t>(matsize);
    auto fail = [&](int32_t rc) { return mlg_fail(st, rc); };
    const ml_evaluator ev = has_cns ? mlg_eval_cns : mlogit_eval;
    if (int32_t rc = num_maximize(0, &st, ev, bv.data(), g.data(), H.data())) return fail(rc);
    F.np = st.nparm;
    const int32_t np = F.np;
    // Only a stop of 1 has the Hessian evaluated and inverted again at the final coefficients;
    // after any other stop H is used as num_maximize left it.
    if (st.stop == 1) {
        if (int32_t rc = ml_variance_at(ev, &st, bv.data(), g.data(), H.data(), np)) return fail(rc);
    }
    coef.assign(static_cast<size_t>(K), 0);
    V.assign(static_cast<size_t>(K) * K, 0);
    if (has_cns) {
        // V = T1 V_free T1', T1 the columns of T that multiply the free ones.
        mlg_full(m, bv.data(), K, coef.data());
        const int32_t nf = np;
        std::vector<double> TV(static_cast<size_t>(K) * nf, 0);
        // The fixed part of z has no variance, so only the free columns of T enter. With b0 = 1 -
        // b1 and variance v for b1, b0 gets v too and their covariance is -v.
        for (int32_t i = 0; i < K; ++i)
            for (int32_t a = 0; a < nf; ++a) {
                double t = 0;
                for (int32_t c2 = 0; c2 < nf; ++c2) t += m.T[static_cast<size_t>(i) * K + m.c + c2] * H[static_cast<size_t>(c2) * ms + a];
                TV[static_cast<size_t>(i) * nf + a] = t;
            }
        for (int32_t i = 0; i < K; ++i)
            for (int32_t j = 0; j < K; ++j) {
                double t = 0;
                for (int32_t a = 0; a < nf; ++a) t += TV[static_cast<size_t>(i) * nf + a] * m.T[static_cast<size_t>(j) * K + m.c + a];
                V[static_cast<size_t>(i) * K + j] = t;
            }
    } else {
        std::copy(bv.begin(), bv.begin() + K, coef.begin());
        for (int32_t i = 0; i < K; ++i)
            for (int32_t j = 0; j < K; ++j) V[static_cast<size_t>(i) * K + j] = H[static_cast<size_t>(i) * ms + j];
    }
    // From here st describes the full model again, which is what mlg_post saves. The free count
    // lives on in F.np for the degrees of freedom.
    st.nparm = K;
    return 0;
}

// Scores: one column per equation, [y is the outcome] - its probability;
// the robust variance from them and the score variables asked for.
int32_t mlg_scores(ml_settings& st, const ml_mlogit_opts& o, mlg_fit& F)
{
    ml_sample& d = F.d;
    mlg_data& m = F.m;
    const int32_t p = F.p;
    const int32_t K = F.K;
    const int32_t k = F.k;
    const bool cons = F.cons;
    std::vector<double>& coef = F.coef;
    std::vector<double>& V = F.V;
    auto fail = [&](int32_t rc) { return mlg_fail(st, rc); };
    // Scores: one column per equation, [y is the outcome] - its probability.
    std::vector<double> score;
    // These are unweighted derivatives of the log likelihood by each equation's index, opposite in
    // sign to the terms in mlogit_eval. The weight comes in through the factor f of add_row.
    if (o.robust || o.score_first) {
        score.resize(static_cast<size_t>(d.n) * m.neq);
        std::vector<double> xb(static_cast<size_t>(m.neq)), pr(static_cast<size_t>(m.neq));
        for (int64_t r = 0; r < d.n; ++r) {
            mlg_probs(m, coef.data(), r, xb.data(), pr.data());
            for (int32_t e = 0; e < m.neq; ++e)
                score[static_cast<size_t>(r) * m.neq + e] = (m.eq[static_cast<size_t>(r)] == e ? 1 : 0) - pr[static_cast<size_t>(e)];
        }
    }
    if (o.robust) {
        // Spreads a row's neq scores over all K coefficients: each is multiplied by the
        // regressors, and by 1 for the constant. It adds to t instead of assigning, so that the
        // rows of a cluster can pile up.
        auto add_row = [&](int64_t r, double f, double* t) {
            const auto u = static_cast<size_t>(r);
            for (int32_t e = 0; e < m.neq; ++e) {
                const double s = f * score[u * m.neq + e];
                for (int32_t j = 0; j < k; ++j) t[e * p + j] += s * d.x[static_cast<size_t>(j)][u];
                if (cons) t[e * p + k] += s;
            }
        };
        // V goes in as the variance mlg_maximize left and comes back as the robust one, so this
        // has to run before mlg_post stores it.
        if (int32_t rc = ml_score_sandwich(d, K, o.cluster_var, st.N, add_row, V)) return fail(rc);
    }
    if (o.score_first) {
        // Under by the groups before have filled their own observations.
        for (int32_t e = 0; e < m.neq && e < m.neq; ++e) {
            const auto sv = static_cast<uint32_t>(o.score_first + e);
            // Outside that mode every observation is first set to missing, so those not in the
            // sample end up missing.
            if (by_state.mode != 2)
                for (uint32_t ob = 1; ob <= ds_N; ++ob) ds_set_num(ds_current, sv, ob, MV_SYS);
            for (int64_t r = 0; r < d.n; ++r)
                ds_set_num(ds_current, sv, d.obs[static_cast<size_t>(r)], score[static_cast<size_t>(r) * m.neq + e]);
        }
    }
    return 0;
}

// The posted results and the saved records.
int32_t mlg_post(const est_sample& smp, int32_t esample, ml_settings& st, const ml_mlogit_opts& o, mlg_fit& F)
{
    ml_sample& d = F.d;
    mlg_data& m = F.m;
    std::vector<double>& values = F.values;
    std::vector<double>& counts = F.counts;
    const int32_t base = F.base;
    const int32_t nout = F.nout;
    const int32_t p = F.p;
    const int32_t K = F.K;
    const int32_t k = F.k;
    const bool cons = F.cons;
    std::vector<double>& outv = F.outv;
    const int32_t dv = F.dv;
    std::vector<std::string>& eqn = F.eqn;
    const double ll_0 = F.ll_0;
    const bool has_cns = F.has_cns;
    const int32_t np = F.np;
    std::vector<double>& coef = F.coef;
    std::vector<double>& V = F.V;
    auto fail = [&](int32_t rc) { return mlg_fail(st, rc); };
    // The results: "_b" one row per non-base outcome, "VCE", the stripes.
    if (int32_t rc = mlg_store_b(d, m.neq, p, k, coef, outv, eqn)) return fail(rc);
    mat_cur_kind = RES_K_EST;
    const bool stored = mat_store_block("VCE", MAT_SYMMETRIC, V.data(), K, 0, K - 1, 0, K - 1) != nullptr;
    mat_cur_kind = OBJ_MATRIX;
    if (!stored) return fail(950);
    // The constants are not part of the model test. Three outcomes, two regressors and a constant
    // give 6 - 2 = 4, and one constraint brings it to 5 - 2 = 3.
    int32_t df_m = np - (cons ? m.neq : 0);
    double chi2 = MV_SYS;
    if (o.robust) {
        // The Wald test of every coefficient but the constants.
        std::vector<int32_t> keep;
        for (int32_t e = 0; e < m.neq; ++e)
            for (int32_t j = 0; j < k; ++j) keep.push_back(e * p + j);
        const auto nk = static_cast<int32_t>(keep.size());
        std::vector<double> Vk(static_cast<size_t>(nk) * nk), bk(static_cast<size_t>(nk));
        for (int32_t i = 0; i < nk; ++i) {
            bk[static_cast<size_t>(i)] = coef[static_cast<size_t>(keep[static_cast<size_t>(i)])];
            for (int32_t j = 0; j < nk; ++j)
                Vk[static_cast<size_t>(i) * nk + j] = V[static_cast<size_t>(keep[static_cast<size_t>(i)]) * K + keep[static_cast<size_t>(j)]];
        }
        // This replaces df_m by the rank of the tested block, which constraints can make smaller
        // than the number of slopes. Without robust variance chi2 is handed on as missing.
        ml_wald(Vk, nk, bk, nk, &chi2, &df_m);
        if (int32_t rc = ml_post_robust(o.cluster_var)) return fail(rc);
    }
    st.ll_0 = ll_0;
    if (int32_t rc = ml_post_results(o.robust, st.N, df_m, -1, 0, st.stop, ll_0, st.ll, chi2)) return fail(rc);

    mlogit_rec rec;
    rec.base = values[static_cast<size_t>(base)];
    for (int32_t j = 0; j < nout; ++j) {
        rec.values[j] = values[static_cast<size_t>(j)];
        rec.counts[j] = counts[static_cast<size_t>(j)];
    }
    rec.base_index = base;
    rec.n_out = nout;
    rec.has_cns = has_cns ? 1 : 0;
    mlg_saved sv;
    sv.st = st;
    // The stored copy must not keep a pointer into a fit that ends when ml_mlogit_fit returns.
    sv.st.extra = nullptr;
    sv.robust = o.robust;
    const std::string dep = ml_var_name(dv);
    std::snprintf(sv.st.depvar, sizeof sv.st.depvar, "%s", dep.c_str());
    st.extra = nullptr;
    // The settings go under "probit" and the outcomes under "mlogit", the two names
    // ml_mlogit_display looks up. Records of an earlier fit are removed first.
    obj_free(obj_find_plain("probit", RES_K_EST));
    obj_free(obj_find_plain("mlogit", RES_K_EST));
    if (!obj_new_copy_attr("probit", RES_K_EST, K, 3, -1, &sv, sizeof sv)) return fail(950);
    if (!obj_new_copy_attr("mlogit", RES_K_EST, nout, 3, -1, &rec, sizeof rec)) return fail(950);
    ml_set_esample(esample, d.obs);
    std::string eqnames;
    for (int32_t e = 0; e < m.neq; ++e) {
        if (e) eqnames += ' ';
        // Compound quotes keep an outcome label with blanks in it together as one name.
        eqnames += "`\"" + eqn[static_cast<size_t>(e)] + "\"'";
    }
    if (int32_t rc = stat_post_weight(smp, o.wexp)) return fail(rc);
    if (int32_t rc = res_e_post_macro("eqnames", eqnames.c_str(), RES_ORDINARY)) return fail(rc);
    if (int32_t rc = res_e_post_macro("properties", "b V", RES_ORDINARY)) return fail(rc);
    if (int32_t rc = res_e_post_macro("predict", "mlogit_p", RES_ORDINARY)) return fail(rc);
    if (int32_t rc = res_e_post_macro("crittype", st.crittype, 98)) return fail(rc);
    if (int32_t rc = stat_post_cmd_depvar("mlogit", dep.c_str())) return fail(rc);
    est_set_type(10, false);
    std::vector<double> sorted(values.begin(), values.end());
    // Below version 1000 the same values are also posted under a second set of names; the names
    // further down are posted in either case.
    if (set_version < 1000) {
        if (int32_t rc = res_e_post_scalar("basecat", RES_ORDINARY, rec.base)) return fail(rc);
        if (int32_t rc = res_e_post_scalar("ibasecat", RES_ORDINARY, base + 1)) return fail(rc);
        if (int32_t rc = res_e_post_scalar("k_cat", RES_ORDINARY, nout)) return fail(rc);
        if (int32_t rc = ml_post_matrix(true, "cat", sorted, 1, nout, nullptr, nullptr)) return fail(rc);
    }
    if (int32_t rc = res_e_post_scalar("baseout", RES_ORDINARY, rec.base)) return fail(rc);
    if (int32_t rc = res_e_post_scalar("ibaseout", RES_ORDINARY, base + 1)) return fail(rc);
    if (int32_t rc = res_e_post_scalar("k_out", RES_ORDINARY, nout)) return fail(rc);
    if (int32_t rc = ml_post_matrix(true, "out", sorted, 1, nout, nullptr, nullptr)) return fail(rc);
    if (o.score_given)
        if (int32_t rc = ml_post_scorevars(o.score_first, std::min(m.neq, m.neq))) return fail(rc);
    return 0;
}

}  // namespace

int32_t ml_mlogit_fit(const est_sample& smp, int32_t esample, ml_settings& st, ml_mlogit_opts& o, int32_t& var_mark)
{
    mlg_fit F;
    // A failed load returns directly, since st does not yet point at F. Once mlg_read_outcomes has
    // set st.extra, F must stay in this frame until mlg_fail or mlg_post clears the pointer.
    if (int32_t rc = ml_sample_load(F.d, smp, 0, 0)) return rc;
    // Has to be set before the preparation, which is where analytic weights are rescaled.
    F.d.scale_aweights = true;
    if (int32_t rc = stat_drop_collinear(true, &st, true, F.d)) return mlg_fail(st, rc);
    if (int32_t rc = mlg_read_outcomes(st, o, F, var_mark)) return rc;
    if (int32_t rc = mlg_start(smp, st, o, F)) return rc;
    if (int32_t rc = mlg_maximize(st, F)) return rc;
    if (int32_t rc = mlg_scores(st, o, F)) return rc;
    return mlg_post(smp, esample, st, o, F);
}

int32_t ml_mlogit_display(bool rrr)
{
    if (est_type_code() != 10) return err_rc(301);
    mlg_saved sv;
    mlogit_rec rec;
    int32_t len = 0;
    const void* a = obj_find("probit", RES_K_EST, &len);
    const void* r = obj_find("mlogit", RES_K_EST, &len);
    if (!a || !r) return err_rc(301);
    std::memcpy(&sv, a, sizeof sv);
    std::memcpy(&rec, r, sizeof rec);
    // The legacy slots are filled before the output level is looked at, so they are there even
    // when no table is printed.
    ml_load_legacy();
    if (out_threshold >= 3) return 0;
    const ms_stripe* cols = ms_find("colnames", RES_K_EST_STRIPE);
    const ms_stripe* names = ms_find("mlogit", RES_K_EST_STRIPE);
    if (!cols || !names) return err_rc(322);
    const int32_t p = ms_count(names), neq = rec.n_out - 1;
    est_tab_nobs(sv.st.stop != 3, "Multinomial logistic regression", sv.st.N);
    est_tab_chi2(sv.st);
    if (rec.has_cns) {
        if (int32_t rc = est_cns_display(10, false)) return rc;
        out_newline();
    }
    est_tab_vce_note();
    est_tab_top();
    est_tab_label(sv.st.depvar);
    est_tab_header(rrr ? "RRR" : "Coef.");
    for (int32_t e = 0; e < neq; ++e) {
        char eq[256] = "", op[64] = "", name[256] = "";
        // Equation e starts at position e * p of "colnames", and the equation part of that entry
        // heads its block of the table.
        ms_get_parts(cols, e * p, eq, sizeof eq, op, sizeof op, name, sizeof name);
        est_tab_sep(eq);
        if (int32_t rc = est_tab_coefs(rrr, 0, 0, e * p, (e + 1) * p, e, true)) return rc;
    }
    est_tab_bottom();
    // The record keeps the base as a number and its label is looked up now, so the line shows the
    // label in force at display time. If the variable can no longer be found, the number is
    // printed.
    const int32_t dv = syn_var_index(sv.st.depvar);
    const std::string base = dv > 0 ? mlg_eq_name(dv, rec.base) : mlg_value_text(rec.base);
    out_level_scope lv(OUT_TEXT);
    out_textf("(%s==%s is the base outcome)\n", sv.st.depvar, base.c_str());
    return 0;
}

int32_t mlogit_outcome_table(const est_sample& smp, bool constant, double base, int32_t nvars)
{
    std::vector<double> y, w;
    ml_marked_outcomes(smp, &y, &w);
    if (y.size() < 2) return err_rc(2001);
    std::vector<double> values, counts;
    if (int32_t rc = ml_tabulate_outcomes(y, w, 0, &values, &counts)) return rc;
    if (values.size() < 2) {
        out_error("too few categories\n");
        return 148;
    }
    const auto nout = static_cast<int32_t>(values.size());
    // nvars counts the dependent variable as well, hence the - 1. Four outcomes, three variables
    // and a constant give 3 x 3 = 9 coefficients. The product is taken in 64 bits because the
    // number of outcomes has no limit here.
    if (static_cast<int64_t>(nout - 1) * (nvars + (constant ? 1 : 0) - 1) >= matsize) return err_rc(908);
    const int32_t ib = mlg_pick_base(values, counts, base);
    if (ib < 0) return 111;
    double total = 0, ll_0 = 0;
    for (double c : counts) total += c;
    std::vector<double> b0;
    std::vector<std::string> stripe;
    for (int32_t j = 0; j < nout; ++j) {
        const double c = counts[static_cast<size_t>(j)];
        // With a constant in each equation and no regressors, the fitted probabilities are the
        // observed shares, so no maximisation is needed. Counts 30 and 70 give 30 ln 0.3 + 70 ln
        // 0.7 = -61.09.
        if (constant) ll_0 += c * std::log(c / total);
        if (j == ib) continue;
        b0.push_back(constant ? std::log(c / counts[static_cast<size_t>(ib)]) : 0);
        // The size is read after the push, so the names run eq1, eq2 and so on without a gap where
        // the base was skipped.
        stripe.push_back("eq" + std::to_string(b0.size()) + ":_cons");
    }
    if (int32_t rc = res_r_post_scalar("k_out", RES_ORDINARY, nout)) return rc;
    if (int32_t rc = res_r_post_scalar("baseout", RES_ORDINARY, values[static_cast<size_t>(ib)])) return rc;
    if (int32_t rc = res_r_post_scalar("ibaseout", RES_ORDINARY, ib + 1)) return rc;
    if (int32_t rc = res_r_post_scalar("ll_0", RES_ORDINARY, ll_0)) return rc;
    if (int32_t rc = ml_post_matrix(false, "out", values, 1, nout, nullptr, nullptr)) return rc;
    return ml_post_matrix(false, "b0", b0, 1, nout - 1, nullptr, &stripe);
}

int32_t ml_score_vars(const char* text, int32_t n, int32_t start, int32_t* first)
{
    std::vector<std::string> words;
    std::string t = text;
    // At the last word e is npos; the next search from there finds nothing and ends the loop.
    for (size_t a = 0; (a = t.find_first_not_of(' ', a)) != std::string::npos;) {
        const size_t e = t.find(' ', a);
        words.push_back(t.substr(a, e == std::string::npos ? std::string::npos : e - a));
        a = e;
    }
    // A single word ending in * is a stub: "sc*" with n = 2 and start = 1 gives sc1 and sc2. A
    // lone * has no stub and is kept as an ordinary word.
    if (words.size() == 1 && words[0].size() > 1 && words[0].back() == '*') {
        const std::string stub = words[0].substr(0, words[0].size() - 1);
        words.clear();
        for (int32_t j = start; j < start + n; ++j) words.push_back(stub + std::to_string(j));
    }
    if (static_cast<int32_t>(words.size()) < n) return err_rc(102);
    if (static_cast<int32_t>(words.size()) > n) return err_rc(103);
    *first = static_cast<int32_t>(ds_K) + 1;
    // The first index was taken before this loop because each new variable raises ds_K. The
    // variables sit side by side, which lets callers address them as first + e. A failure partway
    // leaves those already made.
    for (const std::string& w : words)
        if (int32_t rc = syn_newvar(w.c_str(), ST_DOUBLE)) return rc;
    return 0;
}

// The outcome table: ascending values with their weighted counts; 149
// beyond the limit (0 for none).
int32_t ml_tabulate_outcomes(const std::vector<double>& y, const std::vector<double>& w, int32_t limit,
                     std::vector<double>* values, std::vector<double>* counts)
{
    values->clear();
    counts->clear();
    for (size_t r = 0; r < y.size(); ++r) {
        const auto it = std::lower_bound(values->begin(), values->end(), y[r]);
        // The position is kept as an index because the insert below invalidates the iterator.
        const auto at = static_cast<size_t>(it - values->begin());
        if (it == values->end() || *it != y[r]) {
            // Tested before inserting, so exactly limit values are accepted. On 149 the two
            // vectors hold what was tabulated so far.
            if (limit > 0 && static_cast<int32_t>(values->size()) == limit) {
                out_error("too many categories\n");
                return 149;
            }
            values->insert(it, y[r]);
            // The count goes in at the same place as the value, which keeps the two vectors
            // parallel. With unit weights, y = 3, 1, 3 leads to values 1, 3 and counts 1, 2.
            counts->insert(counts->begin() + static_cast<std::ptrdiff_t>(at), 0);
        }
        (*counts)[at] += w[r];
    }
    return 0;
}

int32_t ml_marked_outcomes(const est_sample& smp, std::vector<double>* y, std::vector<double>* w)
{
    const int32_t dv = smp.cols.var[0];
    const int32_t marker = smp.marker, weight_var = smp.weight_var();
    // Observations count from 1, and the marked range is cut to those the dataset has. Values are
    // appended without clearing y and w, so the caller passes empty vectors. Without a weight
    // variable each observation weighs 1.
    for (int64_t o = std::max<int64_t>(1, smp.first); o <= std::min<int64_t>(ds_N, smp.last); ++o) {
        const auto u = static_cast<uint32_t>(o);
        if (ds_get_num(ds_current, static_cast<uint32_t>(marker), u) == 0) continue;
        y->push_back(ds_get_num(ds_current, static_cast<uint32_t>(dv), u));
        w->push_back(weight_var ? ds_get_num(ds_current, static_cast<uint32_t>(weight_var), u) : 1.0);
    }
    return 0;
}

int32_t ml_score_sandwich(const ml_sample& d, int32_t n, int32_t cluster_var, double N,
                          const std::function<void(int64_t, double, double*)>& add_row, std::vector<double>& V)
{
    const auto un = static_cast<size_t>(n);
    std::vector<double> M(un * un, 0), t(un, 0);
    // Adds f t t' to M and clears t, so the next row or cluster starts from zero.
    auto add_outer = [&](double f) {
        for (size_t i = 0; i < un; ++i)
            for (size_t j = 0; j < un; ++j) M[i * un + j] += f * t[i] * t[j];
        std::fill(t.begin(), t.end(), 0);
    };
    double count = 0;
    if (cluster_var) {
        const std::vector<std::pair<double, int64_t>> ord = ml_cluster_order(d, cluster_var);
        for (size_t a = 0; a < ord.size();) {
            // Rows of one cluster are adjacent in ord, so their weighted scores are summed into t
            // first and give a single outer product. Each run of equal values counts as one
            // cluster.
            size_t e = a;
            for (; e < ord.size() && ord[e].first == ord[a].first; ++e)
                add_row(ord[e].second, d.w[static_cast<size_t>(ord[e].second)], t.data());
            add_outer(1);
            ++count;
            a = e;
        }
        if (int32_t rc = est_set_nclust(static_cast<int64_t>(count))) return rc;
    } else {
        for (int64_t r = 0; r < d.n; ++r) {
            const double w = d.w[static_cast<size_t>(r)];
            // A frequency weight stands for that many equal observations.
            add_row(r, d.fweights ? 1 : w, t.data());
            // A frequency weight of 3 must add 3 t t', as three separate rows would; putting it
            // into the row would add 9 t t'. Other weights do go into the row and so enter
            // squared.
            add_outer(d.fweights ? w : 1);
        }
        count = N;
    }
    // The last argument is the small-sample factor: 50 clusters give 50/49. A count of 1 or less
    // uses 1, which avoids dividing by zero.
    V = rbst_mat_sandwich(V, M, n, count > 1 ? count / (count - 1) : 1);
    return 0;
}
