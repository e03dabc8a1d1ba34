#include "stats/panel/xt_abond.h"

#include <cmath>
#include <cstring>
#include <sstream>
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
#include "interp/macro.h"
#include "interp/names.h"
#include "interp/options.h"
#include "interp/syn_cmd_spec.h"
#include "interp/syntax.h"
#include "interp/tsops.h"
#include "interp/varlist.h"
#include "matrix/matrix.h"

namespace {

constexpr int32_t XT_ERR = 298;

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

struct xt_abond_ctx {
    syn_block* b = nullptr;
    int32_t touse = 0, ivar = 0, tvar = 0;
    int32_t imax = 0, tmin = 0, tmax = 0, lags = 0, tstar = 0;
    int32_t zwords = 0, indwords = 0, instwords = 0, wwords = 0;
    std::vector<int32_t> gz, gt, gl, ind, inst, wv;
    int32_t n = 0;
    int64_t start = 0;         // first observation of the current panel, 0 before the first
    std::vector<double> Z;     // tstar x n, row-major
    std::vector<std::string> defined, work;
    double at(int32_t v, int64_t o) const
    {
        return ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o));
    }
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
        const double x = syn_var_value(b, 0, o);
        return x < MV_SYS ? x : 0;
    }
    int64_t obs(int32_t t) const { return start - 1 + t; }
};

std::vector<std::string> words_of(const char* text)
{
    std::vector<std::string> w;
    std::istringstream is(text ? text : "");
    std::string s;
    while (is >> s) w.push_back(s);
    return w;
}

// A macro-name option: 0 with the macro's words; 198 when required and
// absent or over 128 characters; the name check's code.
int32_t macro_opt(syn_block* b, const char* name, int min, bool required, bool* given,
                  std::vector<std::string>* words)
{
    char text[200] = "";
    syn_opt_string(b, name, min, text, 130);
    *given = text[0] != 0;
    if (!text[0]) return required ? err_rc(198) : 0;
    if (int32_t rc = syn_check_name(text, 1)) return rc;
    *words = words_of(mac_find((std::string("_") + text).c_str()));
    return 0;
}

int32_t name_opt(syn_block* b, const char* name, int min, std::string* out)
{
    char text[200] = "";
    syn_opt_string(b, name, min, text, 130);
    *out = text;
    return 0;
}

int32_t var_opt(syn_block* b, const char* name, int min, int32_t* out)
{
    int32_t v[2] = {0, 0};
    if (syn_opt_varlist(b, name, min, v, 1) != 1) return err_rc(198);
    *out = v[0];
    return 0;
}

int32_t int_opt(syn_block* b, const char* name, int min, bool required, int32_t* out)
{
    *out = syn_opt_int(b, name, min, 0);
    if (required && *out == 0) return err_rc(198);
    return 0;
}

int32_t lookup_var(const std::string& w, int32_t* v)
{
    if (int32_t rc = syn_check_name(w.c_str(), 1)) return rc;
    const int32_t r = syn_var_lookup(w.c_str());
    if (r <= 0) return -r > 0 ? -r : 111;
    *v = r;
    return 0;
}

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
    if (static_cast<int64_t>(zv.size()) > c.zwords) return xt_abond_error("zivars has more words than zwords()");
    if (c.indwords && static_cast<int64_t>(ind.size()) > c.indwords)
        return xt_abond_error("indmac has more words than indwords()");
    if (c.instwords && static_cast<int64_t>(inst.size()) > c.instwords)
        return xt_abond_error("instmac has more words than instwords()");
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

bool valid_id(double v) { return v < MV_SYS && v >= 0 && v < 2147483647.0; }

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
        c.start = 1;
    } else {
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
    std::fill(c.Z.begin(), c.Z.end(), 0);
    const auto n = static_cast<size_t>(c.n);
    size_t col = 0;
    for (size_t k = 0; k < c.gz.size(); ++k, ++col) {
        const int64_t ot = c.obs(c.gt[k]);
        const int64_t o = ot - c.gl[k];
        const bool use = c.in_sample(ot);
        // A lag that leaves the dataset or the panel cannot be read for an
        // observation in the sample.
        if (use && (o < 1 || o > static_cast<int64_t>(ds_N) || c.at(c.ivar, o) != p))
            return xt_abond_error("id not in range");
        const int32_t row = c.gt[k] - c.lags - 2;
        if (row < 0 || row >= c.tstar) return xt_abond_error("Zi out of bounds");
        if (!use) continue;
        const double x = c.at(c.gz[k], o);
        c.Z[static_cast<size_t>(row) * n + col] = x < MV_SYS ? x : 0;
    }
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

int32_t xt_abond_run(int which, tok_cursor* cur, syn_block* b)
{
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .varlist = SYN_REQUIRED,
        .options = SYN_OPTIONAL,
    };
    if (which == 2) res_r_clear();
    if (int32_t rc = syn_parse_as(cur, b, spec)) return rc;
    xt_abond_ctx c;
    c.b = b;
    std::string zimat;
    name_opt(b, "zimat", 5, &zimat);
    std::vector<std::string> zv, tv, lv, ind, inst, wvw;
    bool g1 = false, g2 = false, g3 = false, gi = false, gs = false, gw = false;
    if (int32_t rc = macro_opt(b, "zivars", 6, true, &g1, &zv)) return rc;
    if (int32_t rc = macro_opt(b, "timac", 5, true, &g2, &tv)) return rc;
    if (int32_t rc = macro_opt(b, "lvmac", 5, true, &g3, &lv)) return rc;
    if (int32_t rc = macro_opt(b, "indmac", 6, false, &gi, &ind)) return rc;
    if (int32_t rc = macro_opt(b, "instmac", 7, false, &gs, &inst)) return rc;
    if (int32_t rc = var_opt(b, "touse", 5, &c.touse)) return rc;
    if (ds_typ[c.touse - 1] != ST_BYTE) return err_rc(109);
    if (int32_t rc = var_opt(b, "ivar", 4, &c.ivar)) return rc;
    if (ds_typ[c.ivar - 1] != ST_LONG) return err_rc(109);
    if (int32_t rc = var_opt(b, "tvar", 4, &c.tvar)) return rc;
    if (ds_typ[c.tvar - 1] != ST_LONG && ds_typ[c.tvar - 1] != ST_DOUBLE) return err_rc(109);
    if (int32_t rc = int_opt(b, "imax", 4, true, &c.imax)) return rc;
    if (int32_t rc = int_opt(b, "tmin", 4, true, &c.tmin)) return rc;
    if (int32_t rc = int_opt(b, "tmax", 4, true, &c.tmax)) return rc;
    if (int32_t rc = int_opt(b, "lags", 4, true, &c.lags)) return rc;
    if (int32_t rc = int_opt(b, "zwords", 6, true, &c.zwords)) return rc;
    int_opt(b, "indwords", 8, false, &c.indwords);
    int_opt(b, "instwords", 9, false, &c.instwords);
    std::string r1, r2, r3, r4, r5, r6;  // the command's matrix names
    int32_t res1 = 0;
    switch (which) {
    case 0:
        name_opt(b, "zvname", 6, &r1);
        break;
    case 1:
        name_opt(b, "a2name", 6, &r1);
        name_opt(b, "hzname", 6, &r2);
        break;
    case 2: {
        name_opt(b, "zhname", 6, &r1);
        name_opt(b, "wwname", 6, &r2);
        name_opt(b, "hwname", 6, &r3);
        name_opt(b, "wtname", 6, &r4);
        int32_t v[2] = {0, 0};
        if (syn_opt_varlist(b, "res1", 4, v, 1) == 1) res1 = v[0];
        break;
    }
    default:
        name_opt(b, "aname", 5, &r1);
        name_opt(b, "zwname", 6, &r2);
        name_opt(b, "zyname", 6, &r3);
        name_opt(b, "hzname", 6, &r4);
        name_opt(b, "hztname", 7, &r5);
        name_opt(b, "zitname", 5, &r6);
        for (const std::string* s : {&r1, &r2, &r3})
            if (int32_t rc = syn_check_name(s->c_str(), 1)) return rc;
        break;
    }
    if (which >= 2) {
        if (int32_t rc = macro_opt(b, "wvmac", 5, true, &gw, &wvw)) return rc;
        if (int32_t rc = int_opt(b, "wwords", 6, true, &c.wwords)) return rc;
    }
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    if (int32_t rc = inst_lists(c, zv, tv, lv, ind, gi, inst, gs)) return rc;
    if (which >= 2) {
        if (static_cast<int64_t>(wvw.size()) > c.wwords) return xt_abond_error("wvmac has more words than wwords()");
        for (const auto& w : wvw) {
            int32_t v = 0;
            if (int32_t rc = lookup_var(w, &v)) return rc;
            c.wv.push_back(v);
        }
    }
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
        util_poll_events();
        if (break_flag) return fail(break_flag);
        if (int32_t rc = panel_start(c, p)) return fail(rc);
        if (int32_t rc = build_zi(c, p)) return fail(rc);
        auto row_of = [&](int32_t t) { return t - c.lags - 2; };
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
            std::fill(acc2.begin(), acc2.end(), 0);
            for (int32_t t = c.tmin; t <= c.tmax; ++t) {
                const int64_t o = c.obs(t);
                double v = o >= 1 && o <= static_cast<int64_t>(ds_N) ? syn_var_value(b, 0, o) : 0;
                if (!(v < MV_SYS)) v = 0;
                const double* z = c.Z.data() + static_cast<size_t>(row_of(t)) * n;
                for (size_t j = 0; j < n; ++j) acc2[j] += v * z[j];
            }
            for (size_t i = 0; i < n; ++i)
                for (size_t j = 0; j <= i; ++j) acc1[i * n + j] += acc2[i] * acc2[j];
        } else if (which == 2) {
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
            if (e.size() > T) return fail(xt_abond_error("wt out of bounds"));
            if (e.empty()) continue;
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
            std::vector<double> col(T);
            for (size_t j = 0; j < n; ++j) {
                for (size_t r = 0; r < T; ++r) col[r] = c.Z[r * n + j];
                tridiag(col, h);
                for (size_t u = 0; u <= j; ++u) {
                    double s = 0;
                    for (size_t r = 0; r < T; ++r) s += c.Z[r * n + u] * h[r];
                    acc1[u * n + j] += s;
                    if (u != j) acc1[j * n + u] += s;
                }
            }
        }
    }
    int32_t rc = 0;
    if (which == 0) {
        rc = store(c, r1, acc1, c.n, 1);
    } else if (which == 1) {
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < i; ++j) acc1[j * n + i] = acc1[i * n + j];
        rc = store(c, r1, acc1, c.n, c.n);
        if (!rc) rc = store(c, r2, acc2, 1, c.n);
    } else if (which == 2) {
        rc = store(c, r2, acc2, 1, static_cast<int32_t>(std::max<size_t>(d, 1)));
        if (!rc) rc = store(c, r1, acc1, c.n, 1);
        if (!rc) rc = res_r_post_scalar("wHw", RES_ORDINARY, wHw);
        for (const std::string* s : {&r3, &r4})
            if (!s->empty()) mat_drop(s->c_str());
    } else {
        rc = store(c, r1, acc1, c.n, c.n);
        if (!rc) rc = store(c, r2, acc2, c.n, static_cast<int32_t>(std::max<size_t>(d, 1)));
        if (!rc) rc = store(c, r3, acc3, c.n, 1);
        for (const std::string* s : {&r4, &r5, &r6})
            if (!s->empty()) mat_drop(s->c_str());
    }
    if (rc) return fail(rc);
    if (!zimat.empty()) mat_drop(zimat.c_str());
    return 0;
}
