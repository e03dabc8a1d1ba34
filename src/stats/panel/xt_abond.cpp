/*
 * Walks the panels 1 to imax in dataset order, fills a dense instrument matrix for each and adds
 * its cross-products to running sums, which become named matrices only after the last panel. The
 * form number selects which sums are formed. One context carries the option lists, the position of
 * the current panel and its matrix through all the steps. abond_setup fills the lists once; each
 * pass then calls panel_start before build_zi, because periods are turned into observations by
 * counting from the panel's first one. A failure or a break during the walk ends it before any
 * result is stored.
 */
#include "stats/panel/xt_abond.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"
#include "matrix/matrix.h"
#include "stats/sample.h"

namespace {

constexpr int32_t XT_ERR = 298;

// Returns the code as well as printing, so a caller can leave with a single return statement. A
// null or empty msg drops the colon and the detail.
int32_t xt_abond_error(const char* msg)
{
    out_level_scope lv(OUT_ERROR);
    out_text("internal zarozez error");
    if (msg && *msg) {
        out_text(": ");
        out_text(msg);
    }
    out_newline();
    return XT_ERR;
}

// Lives for one call. The lists stay fixed after setup, while start and Z are rewritten for each
// panel.
struct xt_abond_ctx {
    var_cols cols;  // the varlist: its first element is the outcome
    int32_t touse = 0, ivar = 0, tvar = 0;
    // tstar is the row count of Z, tmax - lags - 1, and period t goes to row t - lags - 2. With
    // tmax 7 and lags 1 there are 5 rows, and periods 3 to 7 fill rows 0 to 4.
    int32_t imax = 0, tmin = 0, tmax = 0, lags = 0, tstar = 0;
    int32_t zwords = 0, indwords = 0, instwords = 0, wwords = 0;
    // gz, gt and gl run in parallel: entry k of each gives the variable, period and lag of
    // instrument column k.
    std::vector<int32_t> gz, gt, gl, ind, inst, wv;
    int32_t n = 0;
    int64_t start = 0;         // first observation of the current panel, 0 before the first
    std::vector<double> Z;     // tstar x n, row-major
    // defined lists the matrices this call has created, so that a later failure can drop them
    // again.
    std::vector<std::string> defined, work;
    double at(int32_t v, int64_t o) const
    {
        return ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o));
    }
    // The bounds are tested before the marker is read, so period arithmetic that runs off either
    // end of the dataset yields false and no read takes place.
    bool in_sample(int64_t o) const { return o >= 1 && o <= static_cast<int64_t>(ds_N) && at(touse, o) == 1; }
    // The in-sample value of variable v at observation o.
    double val(int32_t v, int64_t o) const
    {
        if (!in_sample(o)) return 0;
        const double x = at(v, o);
        return x < MV_SYS ? x : 0;
    }
    double dep(int64_t o) const
    {
        if (!in_sample(o)) return 0;
        const double x = var_col_value(cols, 0, o);
        return x < MV_SYS ? x : 0;
    }
    // Pure position arithmetic: with start 11, period 3 is observation 13. The time variable is
    // not consulted, so a panel needs one row per period, in order, beginning with period 1.
    int64_t obs(int32_t t) const { return start - 1 + t; }
};

// Writes *v only on success. A negative lookup result is an error code with its sign turned, and a
// result of 0 becomes 111.
int32_t lookup_var(const std::string& w, int32_t* v)
{
    if (int32_t rc = syn_check_name(w.c_str(), 1)) return rc;
    const int32_t r = syn_var_lookup(w.c_str());
    if (r <= 0) return -r > 0 ? -r : 111;
    *v = r;
    return 0;
}

// The whole word must be consumed: "12" passes, while "12x" and the empty word fail.
bool is_int(const std::string& w, int32_t* out)
{
    char* end = nullptr;
    const long v = std::strtol(w.c_str(), &end, 10);
    if (!end || *end || w.empty()) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// The GMM triples and the instrument lists; each list is counted against
// its declared size before anything is filled.
int32_t inst_lists(xt_abond_ctx& c, const std::vector<std::string>& zv, const std::vector<std::string>& tv,
                   const std::vector<std::string>& lv, const std::vector<std::string>& ind, bool ind_given,
                   const std::vector<std::string>& inst, bool inst_given)
{
    // Too many words is an error, too few is accepted. This size is tested even when it is 0,
    // whereas a 0 for the two instrument lists switches their test off.
    if (static_cast<int64_t>(zv.size()) > c.zwords) return xt_abond_error("zivars has more words than zwords()");
    if (c.indwords && static_cast<int64_t>(ind.size()) > c.indwords)
        return xt_abond_error("indmac has more words than indwords()");
    if (c.instwords && static_cast<int64_t>(inst.size()) > c.instwords)
        return xt_abond_error("instmac has more words than instwords()");
    // The variable list sets the number of triples. A missing time or lag is an error, and surplus
    // words in those two lists are ignored.
    for (size_t k = 0; k < zv.size(); ++k) {
        int32_t v = 0, t = 0, l = 0;
        if (int32_t rc = lookup_var(zv[k], &v)) return rc;
        if (k >= tv.size()) return xt_abond_error("zimacros do match");
        if (!is_int(tv[k], &t)) return xt_abond_error("lags is not a number");
        if (k >= lv.size()) return xt_abond_error("lvmac of wrong size");
        if (!is_int(lv[k], &l)) return xt_abond_error("lags is not a number");
        c.gz.push_back(v);
        c.gt.push_back(t);
        c.gl.push_back(l);
    }
    for (const auto& w : ind_given ? ind : std::vector<std::string>{}) {
        int32_t v = 0;
        if (int32_t rc = lookup_var(w, &v)) return rc;
        c.ind.push_back(v);
    }
    for (const auto& w : inst_given ? inst : std::vector<std::string>{}) {
        int32_t v = 0;
        if (int32_t rc = lookup_var(w, &v)) return rc;
        c.inst.push_back(v);
    }
    // Columns of Z are numbered in this order: triples, then ind, then inst. build_zi must fill
    // them in the same order, or the sums would land under the wrong instrument.
    c.n = static_cast<int32_t>(c.gz.size() + c.ind.size() + c.inst.size());
    if (c.n > matsize) {
        err_rc(908);
        out_level_scope lv2(OUT_ERROR);
        out_textf("matsize must be at least %d\n", c.n);
        out_textf("(you have %d instruments)\n", c.n);
        return 908;
    }
    return 0;
}

// Missing values fail the first test, and NaN fails too because its comparisons are false.
// panel_start passes over such ids.
bool valid_id(double v) { return v < MV_SYS && v >= 0 && v < 2147483647.0; }

// Moves c.start forward and never back, so ids have to ascend through the dataset and p has to
// rise from call to call. Running past the last observation means imax promises more panels than
// the data hold.
int32_t panel_start(xt_abond_ctx& c, int32_t p)
{
    const auto N = static_cast<int64_t>(ds_N);
    if (N < 1) return xt_abond_error("idmax() is wrong");
    if (c.start == 0) {
        const double v = c.at(c.ivar, 1);
        if (valid_id(v) && v == p) {
            c.start = 1;
            return 0;
        }
        if (valid_id(v) && v > p) return xt_abond_error("initial observation is greater than starting id values");
        // The first id is missing or below p, so the search below goes on from observation 2.
        c.start = 1;
    } else {
        // On later calls start still marks the panel found before, and the scan resumes just after
        // it.
        const double v = c.at(c.ivar, c.start);
        if (valid_id(v) && v > p) return xt_abond_error("initial observation is greater than starting id values");
        if (valid_id(v) && v == p) return 0;
    }
    for (int64_t o = c.start + 1; o <= N; ++o) {
        const double v = c.at(c.ivar, o);
        if (valid_id(v) && v >= p) {
            c.start = o;
            return 0;
        }
    }
    return xt_abond_error("idmax() is wrong");
}

int32_t build_zi(xt_abond_ctx& c, int32_t p)
{
    // Cells of periods outside the sample are skipped below, so without this they would keep the
    // values of the panel before.
    std::fill(c.Z.begin(), c.Z.end(), 0);
    const auto n = static_cast<size_t>(c.n);
    size_t col = 0;
    for (size_t k = 0; k < c.gz.size(); ++k, ++col) {
        // With start 11, period 5, lag 2 and lags 1, ot is observation 15, o is 13 and the row is
        // 2.
        const int64_t ot = c.obs(c.gt[k]);
        const int64_t o = ot - c.gl[k];
        // Only the period the instrument serves has to be in the sample. The lagged observation
        // may lie outside it, which is why its value is read with at() further down and not with
        // val().
        const bool use = c.in_sample(ot);
        // A lag that leaves the dataset or the panel cannot be read for an
        // observation in the sample.
        if (use && (o < 1 || o > static_cast<int64_t>(ds_N) || c.at(c.ivar, o) != p))
            return xt_abond_error("id not in range");
        // Checked before unused cells are skipped, so a triple with a bad period is reported even
        // where the panel has no sampled observation for it.
        const int32_t row = c.gt[k] - c.lags - 2;
        if (row < 0 || row >= c.tstar) return xt_abond_error("Zi out of bounds");
        if (!use) continue;
        const double x = c.at(c.gz[k], o);
        c.Z[static_cast<size_t>(row) * n + col] = x < MV_SYS ? x : 0;
    }
    // col carries on from the triples. val() gives 0 outside the sample, so together with the skip
    // above a period that is not sampled has a row of zeros in Z.
    for (int list = 0; list < 2; ++list) {
        const auto& vars = list == 0 ? c.ind : c.inst;
        for (int32_t v : vars) {
            for (int32_t t = c.tmin; t <= c.tmax; ++t) {
                const int32_t row = t - c.lags - 2;
                if (row < 0 || row >= c.tstar)
                    return xt_abond_error(list == 0 ? "Zi_indep out of bounds" : "Zi_inst out of bounds");
                c.Z[static_cast<size_t>(row) * n + col] = c.val(v, c.obs(t));
            }
            ++col;
        }
    }
    return 0;
}

// Hw for the tridiagonal H (1 on the diagonal, -0.5 beside it); a single
// element is its own product.
void tridiag(const std::vector<double>& e, std::vector<double>& hw)
{
    // Neighbours are neighbours in the vector, whatever periods they came from. For e = (1, 2, 4)
    // the result is (0, -0.5, 3).
    const size_t m = e.size();
    hw.assign(m, 0);
    if (m == 1) {
        hw[0] = e[0];
        return;
    }
    for (size_t k = 0; k < m; ++k) {
        double v = e[k];
        if (k > 0) v -= 0.5 * e[k - 1];
        if (k + 1 < m) v -= 0.5 * e[k + 1];
        hw[k] = v;
    }
}

// m holds rows times cols values, row by row. An empty name means the caller does not want this
// matrix and counts as success; a name is recorded only once its matrix exists.
int32_t store(xt_abond_ctx& c, const std::string& name, const std::vector<double>& m, int32_t rows, int32_t cols)
{
    if (name.empty()) return 0;
    mat_handle h;
    if (int32_t rc = mat_define(&h, name.c_str(), MAT_DENSE, rows, cols)) return rc;
    c.defined.push_back(name);
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) mat_put(&h, i, j, m[static_cast<size_t>(i) * cols + j]);
    return 0;
}

}  // namespace

int32_t xt_abond_outdated()
{
    out_level_scope lv(OUT_ERROR);
    out_text("you are using an outdated version of zarozez\n");
    out_text("    to update your ado-files, type -update ado- at the Orvel prompt.\n");
    return 499;
}

namespace {

// What the panel walk of one form adds up.
struct abond_sums {
    // The meaning depends on the form. Form 0 has Z'v in acc1. Form 1 has the summed outer
    // products in acc1 and one panel's Z'e in acc2. Form 2 has Z'He in acc1, W'e in acc2 and e'He
    // in wHw. Form 3 has Z'HZ, Z'W and Z'y in acc1 to acc3.
    std::vector<double> acc1, acc2, acc3;
    double wHw = 0;
};

// The panel context from the sample and the options: the instrument lists
// and, for the weighted forms, the variables of the weight list.
int32_t abond_setup(int which, const est_sample& s, const xt_abond_opts& o, xt_abond_ctx& c)
{
    c.cols = s.cols;
    c.touse = s.marker;
    c.ivar = o.ivar;
    c.tvar = o.tvar;
    c.imax = o.imax;
    c.tmin = o.tmin;
    c.tmax = o.tmax;
    c.lags = o.lags;
    c.zwords = o.zwords;
    c.indwords = o.indwords;
    c.instwords = o.instwords;
    c.wwords = o.wwords;
    const std::vector<std::string>& wvw = o.wvw;
    if (int32_t rc = inst_lists(c, o.zv, o.tv, o.lv, o.ind, o.ind_given, o.inst, o.inst_given)) return rc;
    // Forms 0 and 1 leave wv empty, so d is 0 there.
    if (which >= 2) {
        if (static_cast<int64_t>(wvw.size()) > c.wwords) return xt_abond_error("wvmac has more words than wwords()");
        for (const auto& w : wvw) {
            int32_t v = 0;
            if (int32_t rc = lookup_var(w, &v)) return rc;
            c.wv.push_back(v);
        }
    }
    return 0;
}

// The sums of one form into the matrices named in the options; the
// matrices of the other forms' names are dropped.
int32_t abond_store(int which, xt_abond_ctx& c, const xt_abond_opts& o, abond_sums& a)
{
    const auto n = static_cast<size_t>(c.n), d = c.wv.size();
    const std::string &r1 = o.names[0], &r2 = o.names[1], &r3 = o.names[2], &r4 = o.names[3], &r5 = o.names[4],
                      &r6 = o.names[5];
    std::vector<double>& acc1 = a.acc1;
    std::vector<double>& acc2 = a.acc2;
    std::vector<double>& acc3 = a.acc3;
    int32_t rc = 0;
    if (which == 0) {
        rc = store(c, r1, acc1, c.n, 1);
    } else if (which == 1) {
        // The walk filled only the lower triangle; this copies it above the diagonal before the
        // matrix is stored.
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < i; ++j) acc1[j * n + i] = acc1[i * n + j];
        rc = store(c, r1, acc1, c.n, c.n);
        // acc2 is cleared at each panel, so what is stored here is the vector of the last panel.
        if (!rc) rc = store(c, r2, acc2, 1, c.n);
    } else if (which == 2) {
        rc = store(c, r2, acc2, 1, static_cast<int32_t>(std::max<size_t>(d, 1)));
        if (!rc) rc = store(c, r1, acc1, c.n, 1);
        if (!rc) rc = res_r_post_scalar("wHw", RES_ORDINARY, a.wHw);
        for (const std::string* s : {&r3, &r4})
            if (!s->empty()) mat_drop(s->c_str());
    } else {
        rc = store(c, r1, acc1, c.n, c.n);
        if (!rc) rc = store(c, r2, acc2, c.n, static_cast<int32_t>(std::max<size_t>(d, 1)));
        if (!rc) rc = store(c, r3, acc3, c.n, 1);
        for (const std::string* s : {&r4, &r5, &r6})
            if (!s->empty()) mat_drop(s->c_str());
    }
    return rc;
}

}  // namespace

int32_t xt_abond(int which, const est_sample& s, const xt_abond_opts& o)
{
    xt_abond_ctx c;
    // Nothing has been defined yet, so a plain return is enough; from the panel loop on, errors go
    // through fail().
    if (int32_t rc = abond_setup(which, s, o, c)) return rc;
    const var_cols& b = s.cols;
    const int32_t res1 = o.res1;
    c.tstar = c.tmax - c.lags - 1;
    if (c.tstar < 1 || c.n < 1) return xt_abond_error("Zi out of bounds");
    const auto n = static_cast<size_t>(c.n), T = static_cast<size_t>(c.tstar), d = c.wv.size();
    c.Z.assign(T * n, 0);
    std::vector<double> acc1, acc2, acc3;
    double wHw = 0;
    if (which == 0) acc1.assign(n, 0);
    if (which == 1) acc1.assign(n * n, 0), acc2.assign(n, 0);
    if (which == 2) acc1.assign(n, 0), acc2.assign(d, 0);
    if (which == 3) acc1.assign(n * n, 0), acc2.assign(n * d, 0), acc3.assign(n, 0);
    auto fail = [&](int32_t rc) {
        for (const auto& m : c.defined) mat_drop(m.c_str());
        return rc;
    };
    std::vector<double> e, hw, h(T);
    std::vector<int32_t> times;
    for (int32_t p = 1; p <= c.imax; ++p) {
        // Polled once per panel, and the break code itself becomes the return value.
        util_poll_events();
        if (break_flag) return fail(break_flag);
        if (int32_t rc = panel_start(c, p)) return fail(rc);
        if (int32_t rc = build_zi(c, p)) return fail(rc);
        auto row_of = [&](int32_t t) { return t - c.lags - 2; };
        // Guards the row pointers taken below. build_zi tests all periods only when there are
        // plain instrument columns, so with triples alone this is the one test that covers them.
        // Form 2 tests its own rows.
        if (which == 0 || which == 1 || which == 3) {
            for (int32_t t = c.tmin; t <= c.tmax; ++t) {
                const int32_t r = row_of(t);
                if (r < 0 || r >= c.tstar) return fail(xt_abond_error(which == 3 ? "yval out of bounds" : "resval out of bounds"));
            }
        }
        if (which == 0) {
            for (int32_t t = c.tmin; t <= c.tmax; ++t) {
                const double v = c.dep(c.obs(t));
                const double* z = c.Z.data() + static_cast<size_t>(row_of(t)) * n;
                for (size_t j = 0; j < n; ++j) acc1[j] += v * z[j];
            }
        } else if (which == 1) {
            // The outer product is taken panel by panel. Panels with Z'e of 2 and -2 must add 4 +
            // 4 = 8; without the reset the second would add 0.
            std::fill(acc2.begin(), acc2.end(), 0);
            for (int32_t t = c.tmin; t <= c.tmax; ++t) {
                const int64_t o = c.obs(t);
                // The sample is not tested here, yet periods outside it add nothing, because their
                // row of Z is zero.
                double v = o >= 1 && o <= static_cast<int64_t>(ds_N) ? var_col_value(b, 0, o) : 0;
                if (!(v < MV_SYS)) v = 0;
                const double* z = c.Z.data() + static_cast<size_t>(row_of(t)) * n;
                for (size_t j = 0; j < n; ++j) acc2[j] += v * z[j];
            }
            for (size_t i = 0; i < n; ++i)
                for (size_t j = 0; j <= i; ++j) acc1[i * n + j] += acc2[i] * acc2[j];
        } else if (which == 2) {
            // e and times are packed: sampled periods only, with times[k] remembering the period
            // of e[k] so that its row of Z can be found again.
            e.clear();
            times.clear();
            for (int32_t t = c.tmin; t <= c.tmax; ++t) {
                const int64_t o = c.obs(t);
                const double ev = c.dep(o);
                for (size_t k = 0; k < d; ++k) acc2[k] += c.val(c.wv[k], o) * ev;
                if (c.in_sample(o)) {
                    e.push_back(ev);
                    times.push_back(t);
                }
            }
            // Possible when tmin is below lags + 2: with tmax 7 and lags 1 there are 5 rows, but
            // tmin 2 allows 6 entries.
            if (e.size() > T) return fail(xt_abond_error("wt out of bounds"));
            if (e.empty()) continue;
            // With first-step residuals r, the weight matrix is rr' in place of H, so hw is r
            // times r'e. For r = (1, 2) and e = (3, 1), cs is 5, hw is (5, 10) and the panel adds
            // 25, the square of cs, to wHw.
            if (res1) {
                double cs = 0;
                for (size_t k = 0; k < e.size(); ++k) {
                    const double r = c.at(res1, c.obs(times[k]));
                    cs += e[k] * (r < MV_SYS ? r : 0);
                }
                hw.assign(e.size(), 0);
                for (size_t k = 0; k < e.size(); ++k) {
                    const double r = c.at(res1, c.obs(times[k]));
                    hw[k] = (r < MV_SYS ? r : 0) * cs;
                }
            } else {
                tridiag(e, hw);
            }
            for (size_t k = 0; k < e.size(); ++k) wHw += e[k] * hw[k];
            for (size_t k = 0; k < e.size(); ++k) {
                const int32_t r = row_of(times[k]);
                if (r < 0 || r >= c.tstar) return fail(xt_abond_error("wt out of bounds"));
                const double* z = c.Z.data() + static_cast<size_t>(r) * n;
                for (size_t j = 0; j < n; ++j) acc1[j] += z[j] * hw[k];
            }
        } else {
            for (int32_t t = c.tmin; t <= c.tmax; ++t) {
                const int64_t o = c.obs(t);
                const double yv = c.dep(o);
                const double* z = c.Z.data() + static_cast<size_t>(row_of(t)) * n;
                for (size_t j = 0; j < n; ++j) {
                    acc3[j] += yv * z[j];
                    for (size_t k = 0; k < d; ++k) acc2[j * d + k] += c.val(c.wv[k], o) * z[j];
                }
            }
            // The full column goes through tridiag, zeros of unsampled periods included, so here
            // only consecutive periods interact, unlike the packed vector of form 2.
            std::vector<double> col(T);
            for (size_t j = 0; j < n; ++j) {
                for (size_t r = 0; r < T; ++r) col[r] = c.Z[r * n + j];
                tridiag(col, h);
                for (size_t u = 0; u <= j; ++u) {
                    double s = 0;
                    for (size_t r = 0; r < T; ++r) s += c.Z[r * n + u] * h[r];
                    acc1[u * n + j] += s;
                    // Both halves are filled at once, so abond_store need not mirror this matrix;
                    // the test keeps the diagonal from being added twice.
                    if (u != j) acc1[j * n + u] += s;
                }
            }
        }
    }
    abond_sums sums{std::move(acc1), std::move(acc2), std::move(acc3), wHw};
    if (int32_t rc = abond_store(which, c, o, sums)) return fail(rc);
    // Reached only on success; after an error the matrix named by zimat is left alone.
    if (!o.zimat.empty()) mat_drop(o.zimat.c_str());
    return 0;
}
