/*
 * Does the data passes and matrix building for panel models with a working correlation. cmd__GEEBT
 * runs over the panels and accumulates xx() and xy() under a given correlation matrix. cmd__GEEUC
 * sums products of values within panels into a scalar or matrix, and cmd__GEERC fills an n x n
 * correlation matrix from a scalar or matrix laid out the same way for each correlation code. The
 * passes share gee_panels, which needs equal by() values to be adjacent. Results are left as named
 * scalars and matrices, so the caller decides the order of the commands.
 */
#include "stats/cmd/gee_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/macro/macro.h"
#include "interp/syntax/options.h"
#include "interp/exec/scalars.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "stats/cmd/line_checks.h"
#include "stats/stats_common.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/matrix.h"
#include "matrix/mat/mat_work_array.h"
#include "stats/panel/xt_gee.h"

namespace {

// gee_word passes this as the size of its target, so a buffer handed to it needs at least this
// many bytes.
constexpr int GEE_NAME = 129;

int32_t gee_required(const char* opt) { return err_phrase_fmt(opt, 26, 198); }

// A variable option that must name exactly one variable.
int32_t gee_var(syn_block* b, const char* name, int min, bool required, int32_t* out)
{
    // Two slots let a second variable show up as n = 2 and be refused. An absent optional variable
    // becomes 0, which the commands test for, but an option given without a variable is refused
    // even when it is optional.
    int32_t v[2];
    const int n = syn_opt_varlist(b, name, min, v, 2);
    if (n == 0 && !required && b->last_found == 0) {
        *out = 0;
        return 0;
    }
    if (n != 1) return gee_required((std::string(name) + "()").c_str());
    *out = v[0];
    return 0;
}

// A word option that must not be empty.
int32_t gee_word(syn_block* b, const char* name, int min, char* dst)
{
    dst[0] = 0;
    syn_opt_words(b, name, min, dst, GEE_NAME, 1);
    if (!dst[0]) return gee_required((std::string(name) + "()").c_str());
    return 0;
}

// Text that does not start with a number counts as 0.
double gee_macro_num(const char* name)
{
    char buf[GEE_NAME];
    mac_get_n(name, buf, sizeof buf);
    double v = 0;
    if (std::sscanf(buf, "%lf", &v) != 1) v = 0;
    return v;
}

double gee_cell(int32_t v, int64_t o) { return ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o)); }

// The runs of equal by() values, as [first, last] pairs.
template <class F>
int32_t gee_panels(int32_t byv, F&& each)
{
    // With by() values 7, 7, 9 the calls are each(1, 2) and each(3, 3). A value that comes back
    // later starts a new panel, so the data must be grouped by by() beforehand. A break or a
    // nonzero code from each ends the pass.
    int64_t first = 1;
    for (int64_t o = 1; o <= ds_N; ++o) {
        if (o < ds_N && gee_cell(byv, o + 1) == gee_cell(byv, o)) continue;
        util_poll_tick();
        if (break_flag) return break_flag;
        if (int32_t rc = each(first, o)) return rc;
        first = o + 1;
    }
    return 0;
}

int32_t gee_store_sym(const char* name, const std::vector<double>& a, int32_t p)
{
    // Mirror the accumulated upper triangle into the lower one.
    std::vector<double> full(a);
    for (int32_t c = 0; c < p; ++c)
        for (int32_t e = 0; e < c; ++e)
            full[static_cast<size_t>(c) * static_cast<size_t>(p) + e] = full[static_cast<size_t>(e) * static_cast<size_t>(p) + c];
    return mat_store_block(name, MAT_SYMMETRIC, full.data(), p, 0, p - 1, 0, p - 1) ? 0 : 950;
}

// Variables are held by index, with 0 in score or t when the option is absent. A name in phi asks
// for the variance run, which changes the shape of xy() and is the only run that fills score().
struct gee_bt_args {
    int32_t mui = 0, N = 0, by = 0, wvar = 0, depv = 0, score = 0, t = 0;
    char xx[GEE_NAME] = {}, xy[GEE_NAME] = {}, b1[GEE_NAME] = {}, R[GEE_NAME] = {}, phi[GEE_NAME] = {};
    int32_t n = 0;
    bool robust = false, fwt = false;
};

int32_t gee_bt_parse(syn_block* b, gee_bt_args& a)
{
    if (int32_t rc = gee_var(b, "mui", 3, true, &a.mui)) return rc;
    if (int32_t rc = gee_var(b, "N", 1, true, &a.N)) return rc;
    if (int32_t rc = gee_var(b, "by", 2, true, &a.by)) return rc;
    if (int32_t rc = gee_var(b, "wvar", 4, true, &a.wvar)) return rc;
    if (int32_t rc = gee_var(b, "depv", 4, true, &a.depv)) return rc;
    if (int32_t rc = gee_word(b, "xx", 2, a.xx)) return rc;
    if (int32_t rc = gee_word(b, "xy", 2, a.xy)) return rc;
    if (int32_t rc = gee_word(b, "b1", 2, a.b1)) return rc;
    if (int32_t rc = gee_word(b, "R", 1, a.R)) return rc;
    a.n = syn_opt_int(b, "n", 1, 0);
    if (int32_t rc = syn_check_range("n()", a.n, 1, matsize)) return rc;
    if (int32_t rc = gee_var(b, "score", 5, false, &a.score)) return rc;
    a.robust = syn_opt_onoff(b, "robust", 6, 0) == 1;
    a.fwt = syn_opt_onoff(b, "fwt", 3, 0) == 1;
    // phi() may be absent, so it is not read through gee_word, which refuses an empty word.
    syn_opt_words(b, "phi", 3, a.phi, GEE_NAME, 1);
    if (int32_t rc = gee_var(b, "t", 1, false, &a.t)) return rc;
    return syn_opts_leftover(b);
}

// The inverse of the working correlation on a panel's times, recomputed
// only when the pattern of times changes.
struct gee_rinv_cache {
    std::vector<uint8_t> pattern;  // the previous panel's, n entries
    std::vector<int32_t> listed;   // its marked positions in order
    std::vector<double> inv;       // m x m
    bool valid = false;
};

// The model from the settings the caller left in macros (link, family,
// correlation, constant) and from the arguments; its sums sized and zero.
int32_t gee_bt_model(syn_block* b, const gee_bt_args& a, stat_gee_model& m)
{
    char link[GEE_NAME], fam[GEE_NAME], corr[GEE_NAME], con[GEE_NAME];
    mac_get_n("S_X_link", link, sizeof link);
    mac_get_n("S_X_mvar", fam, sizeof fam);
    mac_get_n("S_X_corr", corr, sizeof corr);
    mac_get_n("S_X_con", con, sizeof con);
    m.k_nb = gee_macro_num("S_X_nba");
    m.a_pow = gee_macro_num("S_X_pow");
    m.link = stat_gee_link_code(link);
    m.family = stat_gee_family_code(fam);
    if (m.family == 0) {
        out_set_level(OUT_ERROR);
        out_textf("unknown family %s\n", fam);
        return 198;
    }
    m.corr = stat_gee_corr_code(corr);
    // Only the text 0 turns the constant off.
    m.cons = std::strcmp(con, "0") != 0;
    if (int32_t rc = fvl::fv_varlist_expand(b, -1, 0, 0)) return rc;
    m.k = b->has_vl ? fvl::fv_varlist_count(b) : 0;
    // Three terms and a constant give p = 4: xx is 4 x 4, while xy holds 4 sums, or 4 x 4 in the
    // variance run.
    const int32_t p = m.k + (m.cons ? 1 : 0);
    if (p == 0) return err_rc(198);
    if (p > matsize) return err_rc(908);
    m.variance = a.phi[0] != 0;
    m.robust = a.robust;
    m.fwt = a.fwt;
    m.score = m.variance && a.score != 0;
    const auto P = static_cast<size_t>(p);
    m.xx.assign(P * P, 0);
    m.xy.assign(m.variance ? P * P : P, 0);
    return 0;
}

int32_t gee_bt_run(syn_block* b, const gee_bt_args& a)
{
    stat_gee_model m;
    if (int32_t rc = gee_bt_model(b, a, m)) return rc;
    const int32_t p = m.k + (m.cons ? 1 : 0);
    const auto P = static_cast<size_t>(p);
    mat_cur_kind = 9;
    mat_handle hb, hR;
    if (int32_t rc = mat_find_checked(a.b1, &hb)) return rc;
    if (int32_t rc = mat_find_checked(a.R, &hR)) return rc;
    // These sizes bound every mat_get below. They also let the time positions, which stay under n,
    // index the copy of R().
    if (hb.rows != 1 || hb.cols != p || hR.rows != a.n || hR.cols != a.n) return err_rc(503);
    m.b1.resize(P);
    for (int32_t c = 0; c < p; ++c) m.b1[static_cast<size_t>(c)] = mat_get(&hb, 0, c);
    const auto nn = static_cast<size_t>(a.n);
    std::vector<double> R(nn * nn);
    for (int32_t i = 0; i < a.n; ++i)
        for (int32_t j = 0; j < a.n; ++j) R[static_cast<size_t>(i) * nn + j] = mat_get(&hR, i, j);
    // xy() is a p x 1 column in the coefficient run and a symmetric p x p matrix in the variance
    // run.
    auto store = [&]() -> int32_t {
        if (int32_t rc = gee_store_sym(a.xx, m.xx, p)) return rc;
        if (m.variance) return gee_store_sym(a.xy, m.xy, p);
        return mat_store_block(a.xy, MAT_DENSE, m.xy.data(), 1, 0, p - 1, 0, 0) ? 0 : 950;
    };
    // xx() and xy() exist, zero, from the start.
    if (int32_t rc = store()) return rc;
    // phi() is both input and output: it is read before the pass and written back after a
    // successful one. If it cannot be read, the command ends with xx() and xy() already stored as
    // zeros.
    if (m.variance)
        if (int32_t rc = scalar_get(a.phi, &m.scale, 1)) return rc;

    gee_rinv_cache cache;
    cache.pattern.assign(nn, 0);
    mat_work_array ws;
    std::vector<double> X, eta, y, N, w, mu, sc;
    std::vector<int32_t> pos;
    std::vector<uint8_t> mark(nn);
    const bool indep = m.corr == GEE_CORR_INDEP;
    const int32_t rc = gee_panels(a.by, [&](int64_t first, int64_t last) -> int32_t {
        const auto T = static_cast<int32_t>(last - first + 1);
        if (T > a.n) return err_rc(134);
        const auto TT = static_cast<size_t>(T);
        // The positions of the panel's times.
        pos.resize(TT);
        std::fill(mark.begin(), mark.end(), 0);
        for (int32_t j = 0; j < T; ++j) {
            int32_t at = j;
            if (a.t) {
                const double tv = gee_cell(a.t, first + j);
                // With n = 4, times 1, 3, 4 give positions 0, 2, 3 and mark 1 0 1 1. The range
                // test comes first because the time then indexes mark. Distinct times make the
                // number of marks equal T, on which the T x T indexing of the inverse below
                // depends.
                if (!(tv >= 1 && tv <= a.n && tv == std::floor(tv)) || mark[static_cast<size_t>(tv) - 1]) {
                    out_set_level(OUT_ERROR);
                    out_textf("t() must hold distinct integers from 1 to %d within each panel\n", a.n);
                    return 198;
                }
                at = static_cast<int32_t>(tv) - 1;
            }
            pos[static_cast<size_t>(j)] = at;
            mark[static_cast<size_t>(at)] = 1;
        }
        const double* rinv = nullptr;
        std::vector<double> perm;
        if (!indep) {
            // R is cut down to the marked rows and columns before it is inverted, since part of an
            // inverse is not the inverse of the part. Consecutive panels with the same times reuse
            // cache.inv, so data with one pattern throughout are inverted once.
            if (!cache.valid || mark != cache.pattern) {
                cache.pattern = mark;
                cache.listed.clear();
                for (int32_t u = 0; u < a.n; ++u)
                    if (mark[static_cast<size_t>(u)]) cache.listed.push_back(u);
                const auto mm = static_cast<int32_t>(cache.listed.size());
                // The work array is made on first need and kept for later patterns; an
                // independence model never asks for it.
                if (!ws) ws = mat_new_work_array();
                if (!ws) return err_rc(909);
                double* W = ws.get();
                for (int32_t i = 0; i < mm; ++i)
                    for (int32_t j = 0; j < mm; ++j)
                        W[static_cast<size_t>(i) * static_cast<size_t>(matsize) + j] =
                            R[static_cast<size_t>(cache.listed[i]) * nn + static_cast<size_t>(cache.listed[j])];
                if (int32_t src = mat_sweep_inv(W, 0, mm - 1, -1)) return src;
                cache.inv.resize(static_cast<size_t>(mm) * static_cast<size_t>(mm));
                for (int32_t i = 0; i < mm; ++i)
                    for (int32_t j = 0; j < mm; ++j)
                        cache.inv[static_cast<size_t>(i) * static_cast<size_t>(mm) + j] =
                            W[static_cast<size_t>(i) * static_cast<size_t>(matsize) + j];
                cache.valid = true;
            }
            // The panel's rows in their own order: row j takes the rank of
            // its time among the marked positions.
            std::vector<int32_t> rank(TT);
            // For times in the order 4, 1, 3, pos is 3, 0, 2 and listed is 0, 2, 3, so rank
            // becomes 2, 0, 1 and perm at (0, 1) comes from inv at (2, 0).
            for (int32_t j = 0; j < T; ++j)
                rank[static_cast<size_t>(j)] = static_cast<int32_t>(
                    std::lower_bound(cache.listed.begin(), cache.listed.end(), pos[static_cast<size_t>(j)]) -
                    cache.listed.begin());
            perm.resize(TT * TT);
            for (int32_t i = 0; i < T; ++i)
                for (int32_t j = 0; j < T; ++j)
                    perm[static_cast<size_t>(i) * TT + j] =
                        cache.inv[static_cast<size_t>(rank[i]) * TT + static_cast<size_t>(rank[j])];
            rinv = perm.data();
        }
        X.resize(TT * static_cast<size_t>(m.k));
        eta.resize(TT);
        y.resize(TT);
        N.resize(TT);
        w.resize(TT);
        mu.resize(TT);
        sc.resize(TT);
        for (int32_t j = 0; j < T; ++j) {
            const int64_t o = first + j;
            // X has columns for the k listed terms only, though b1 also has a place for the
            // constant. An omitted term keeps a column of zeros so that columns and coefficients
            // stay in step.
            for (int32_t c = 0; c < m.k; ++c)
                X[static_cast<size_t>(j) * static_cast<size_t>(m.k) + c] =
                    fvl::fv_varlist_is_omitted(b, c) ? 0 : fvl::fv_varlist_value_ts(b, c, o);
            eta[static_cast<size_t>(j)] = gee_cell(a.mui, o);
            y[static_cast<size_t>(j)] = gee_cell(a.depv, o);
            N[static_cast<size_t>(j)] = gee_cell(a.N, o);
            w[static_cast<size_t>(j)] = gee_cell(a.wvar, o);
        }
        if (stat_gee_panel(m, T, X.data(), eta.data(), y.data(), N.data(), w.data(), rinv, mu.data(), sc.data())) {
            out_set_level(OUT_ERROR);
            out_text("estimates diverging\n");
            return 430;
        }
        for (int32_t j = 0; j < T; ++j) {
            const auto o = static_cast<uint32_t>(first + j);
            // mui() supplies eta on the way in and holds the mean on the way out, so it must be
            // refilled before another run reads it as eta. Under the identity link nothing is
            // written. Panels finished before an error keep their new values.
            if (m.link != GEE_LINK_IDENTITY) ds_set_num(ds_current, static_cast<uint32_t>(a.mui), o, mu[static_cast<size_t>(j)]);
            if (m.score) ds_set_num(ds_current, static_cast<uint32_t>(a.score), o, sc[static_cast<size_t>(j)]);
        }
        return 0;
    });
    // The sums reached so far are stored even after a failed pass. The code of the pass is
    // returned ahead of a store error.
    const int32_t src = store();
    if (rc) return rc;
    if (src) return src;
    if (m.variance) return scalar_set(a.phi, &m.scale);
    return 0;
}

}  // namespace

int32_t cmd__GEEBT(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .factor_vars = 1,
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    mat_cur_kind = 9;
    gee_bt_args a;
    if (int32_t rc = gee_bt_parse(b, a)) return rc;
    return gee_bt_run(b, a);
}

// The two listed variables are the values to multiply and the panel weight, in that order. Codes 5
// and 6 need t(); a code outside 2 to 6 returns 0 and stores nothing, so a() keeps what it had.
int32_t cmd__GEEUC(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .factor_vars = 3,
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    mat_cur_kind = 9;
    if (int32_t rc = stat_varlist_count(b, 2)) return rc;
    const int32_t rv = b->vl_vr[0], wv = b->vl_vr[1];
    char aname[GEE_NAME], ty[GEE_NAME];
    int32_t lv = 0, byv = 0, tv = 0;
    if (int32_t rc = gee_word(b, "a", 1, aname)) return rc;
    if (int32_t rc = gee_word(b, "ty", 2, ty)) return rc;
    if (int32_t rc = gee_var(b, "l", 1, true, &lv)) return rc;
    if (int32_t rc = gee_var(b, "by", 2, true, &byv)) return rc;
    const int32_t blag = syn_opt_int(b, "b", 1, 0);
    if (int32_t rc = syn_check_range("b()", blag, 0, matsize)) return rc;
    const int32_t n = syn_opt_int(b, "n", 1, 0);
    if (int32_t rc = syn_check_range("n()", n, 1, matsize)) return rc;
    if (int32_t rc = gee_var(b, "t", 1, false, &tv)) return rc;
    const bool fixsing = syn_opt_onoff(b, "fixsing", 7, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    const int corr = stat_gee_corr_code(ty);
    const bool full = corr == 5 || corr == 6;
    if (full && !tv) return gee_required("t()");
    if (corr != 2 && corr != 3 && corr != 4 && !full) return 0;

    const auto nn = static_cast<size_t>(n);
    double exch = 0, W = 0;
    std::vector<double> lag(nn, 0), S(full ? nn * nn : 0, 0), C(full ? nn * nn : 0, 0), e(nn);
    std::vector<double> r;
    std::vector<int32_t> at;
    const int32_t rc = gee_panels(byv, [&](int64_t first, int64_t last) -> int32_t {
        const auto T = static_cast<int32_t>(last - first + 1);
        // The weight is read from the panel's first observation only, so it has to be constant
        // within the panel.
        const double ti = gee_cell(wv, first);
        r.resize(static_cast<size_t>(T));
        for (int32_t j = 0; j < T; ++j) r[static_cast<size_t>(j)] = gee_cell(rv, first + j);
        if (corr == 2) {
            if (T < 2) return 0;
            double s = 0, run = 0;
            // run holds the sum of the earlier values, so s takes each pair once: 1, 2, 3 gives 2
            // * 1 + 3 * 3 = 11, the same as 2 + 3 + 6. Without fixsing, the factor 2 / (3 * 2)
            // makes this the mean over three pairs; a panel of one was skipped above because it
            // would divide by zero.
            for (int32_t j = 0; j < T; ++j) {
                s += r[static_cast<size_t>(j)] * run;
                run += r[static_cast<size_t>(j)];
            }
            exch += fixsing ? ti * s : 2.0 / (static_cast<double>(T) * (T - 1)) * s;
        } else if (!full) {
            // Lags count rows within the panel and do not look at t(). For 1, 2, 3, lag 1 gives 2
            // * 1 + 3 * 2 = 8 from two products, so 4 / ti is added without fixsing. Lags beyond
            // blag stay zero.
            for (int32_t l = 0; l <= blag && l < T && l < n; ++l) {
                double v = 0;
                for (int32_t s = 0; s + l < T; ++s) v += r[static_cast<size_t>(s + l)] * r[static_cast<size_t>(s)];
                lag[static_cast<size_t>(l)] += fixsing ? ti * v : v / (ti * (T - l));
            }
        } else {
            // Values are placed by time, and a time the panel lacks stays 0 and adds nothing to S.
            // Without the clearing, values of the previous panel would carry over.
            std::fill(e.begin(), e.end(), 0);
            at.resize(static_cast<size_t>(T));
            for (int32_t j = 0; j < T; ++j) {
                const double t = gee_cell(tv, first + j);
                if (!(t >= 1 && t <= n && t == std::floor(t))) return err_rc(9651);
                at[static_cast<size_t>(j)] = static_cast<int32_t>(t) - 1;
                e[static_cast<size_t>(t) - 1] = r[static_cast<size_t>(j)];
            }
            for (int32_t j = 0; j < T; ++j)
                for (int32_t i = 0; i < T; ++i) {
                    const int32_t u = at[static_cast<size_t>(j)], v = at[static_cast<size_t>(i)];
                    if (u < v) continue;
                    // C gathers the weight of the panels that have both times, in the lower
                    // triangle only, as S does.
                    C[static_cast<size_t>(u) * nn + v] += ti;
                }
            for (size_t u = 0; u < nn; ++u)
                for (size_t v = 0; v <= u; ++v) S[u * nn + v] += ti * e[u] * e[v];
            W += ti;
        }
        return 0;
    });
    // An error returns before a() is written, whereas cmd__GEEBT stores its partial sums.
    if (rc) return rc;
    if (corr == 2) return scalar_set(aname, &exch);
    if (!full) return mat_store_block(aname, MAT_DENSE, lag.data(), n, 0, 0, 0, n - 1) ? 0 : 950;
    // S / C is the weighted mean product over the panels that have both times, and W scales it to
    // the weight of all panels. With three panels of weight 1 and a pair present in two, the
    // factor is 3 / 2. A pair never present has S = 0, and the 1 only avoids dividing by zero.
    if (W != 0)
        for (size_t u = 0; u < nn; ++u)
            for (size_t v = 0; v <= u; ++v) {
                const double c = C[u * nn + v];
                S[u * nn + v] *= W / (c == 0 ? 1 : c);
            }
    for (size_t u = 0; u < nn; ++u)
        for (size_t v = u + 1; v < nn; ++v) S[u * nn + v] = S[v * nn + u];
    return mat_store_block(aname, MAT_SYMMETRIC, S.data(), n, 0, n - 1, 0, n - 1) ? 0 : 950;
}

// r() must exist beforehand, since its size is checked and a symmetric type is kept. When n is not
// positive, or the code is 0 or 7, it is left unchanged.
int32_t cmd__GEERC(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    mat_cur_kind = 9;
    char cw[GEE_NAME], aname[GEE_NAME], rname[GEE_NAME];
    if (int32_t rc = gee_word(b, "c", 1, cw)) return rc;
    if (int32_t rc = gee_word(b, "a", 1, aname)) return rc;
    if (int32_t rc = gee_word(b, "r", 1, rname)) return rc;
    const int32_t n = syn_opt_int(b, "n", 1, -1);
    const int32_t bl = syn_opt_int(b, "b", 1, -1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    mat_handle hr;
    if (int32_t rc = mat_find_checked(rname, &hr)) return rc;
    const int corr = stat_gee_corr_code(cw);
    if (n <= 0 || corr == 0 || corr == 7) return 0;
    // r() must be n x n and a() hold every element the structure reads.
    if (hr.rows != n || hr.cols != n) return err_rc(503);
    double rho = 0;
    mat_handle ha;
    if (corr == 2) {
        // A scalar that cannot be read counts as 0, which makes the result an identity matrix.
        if (scalar_get(aname, &rho, 0)) rho = 0;
    } else if (corr != 1) {
        if (int32_t rc = mat_find_checked(aname, &ha)) return rc;
        // Code 3 reads only lags below bl, so with n = 5 and bl = 3 three columns are enough. With
        // bl at its default of -1 no lag is read.
        const int32_t need_cols = corr == 3 ? std::min(bl, n) : n;
        const int32_t need_rows = corr >= 5 ? n : 1;
        if (ha.rows < need_rows || ha.cols < need_cols) return err_rc(503);
    }
    // Only codes 5 and 6 are clipped to the range -1 to 1; codes 2 to 4 use their values as given.
    auto clip = [](double x) { return x > 1 ? 1.0 : (x < -1 ? -1.0 : x); };
    const auto nn = static_cast<size_t>(n);
    std::vector<double> R(nn * nn, 0);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j) {
            const int32_t l = j - i;
            double v = 0;
            // Codes 3 and 4 depend on the distance l alone, 5 and 6 on the pair itself. With n = 4
            // and bl = 3, codes 3 and 5 fill distances 1 and 2 and leave (0, 3) at 0.
            switch (corr) {
            case 2: v = rho; break;
            case 3: v = l < bl ? mat_get(&ha, 0, l) : 0; break;
            case 4: v = mat_get(&ha, 0, l); break;
            case 5: v = j < i + bl ? clip(mat_get(&ha, i, j)) : 0; break;
            case 6: v = clip(mat_get(&ha, i, j)); break;
            default: break;
            }
            R[static_cast<size_t>(i) * nn + j] = R[static_cast<size_t>(j) * nn + i] = v;
        }
    // The diagonal is 1 whatever a() holds there, since the loop above fills only cells off it.
    for (size_t i = 0; i < nn; ++i) R[i * nn + i] = 1;
    const int32_t type = hr.type == MAT_SYMMETRIC ? MAT_SYMMETRIC : MAT_DENSE;
    return mat_store_block(rname, type, R.data(), n, 0, n - 1, 0, n - 1) ? 0 : 950;
}
