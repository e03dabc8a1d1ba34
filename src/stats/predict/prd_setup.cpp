// Setting a prediction up from the estimates: what each class of model adds
// to the request (the likelihood models' statistic and rules, the equations
// of the multiple-equation ones, the saved record of the least-squares
// ones), the columns each coefficient reads, and the figures the statistic
// scales by; then the kernels of prd_kernels.cpp or, after a multivariate
// analysis of variance, those of prd_manova.cpp fill the new variable.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/syntax/tsops.h"
#include "matrix/est/est_book.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "numeric/maximiser.h"
#include "stats/anova/anova_model.h"
#include "stats/predict/prd_job.h"
#include "stats/predict/prd_manova.h"

prd_job::~prd_job()
{
    if (fvt) fvl::fv_toc_free(fvt, 1);
    if (aov) anova_free(aov);
}

void prd_job_free::operator()(prd_job* j) const { delete j; }

int32_t prd_var_find(const char* name, int report)
{
    const int exact = set_varabbrev ? 0 : 1;
    const int32_t v = syn_var_find(name, report ? 1 : 11, exact);
    if (v < 1 || static_cast<uint32_t>(v) > ds_K) return report ? v : -111;
    // Every variable a fit reads is numeric: a string variable that took a
    // gone variable's name, or that the name now abbreviates, is a type
    // mismatch, never a column of missing values.
    if (ds_is_string(ds_typ[v - 1])) return report ? -err_rc(109) : -109;
    return v;
}

namespace {

const char* const prd_labels[] = {
    "Linear prediction", "S.E. of the prediction", "Residuals", "S.E. of the forecast",
    "S.E. of the residual", "Standardized residuals", "Studentized residuals", "Cook's D",
    "Leverage", "Probability of positive outcome", "Relative hazard", "S.E. of equation difference",
};

// 0 when every variable that element i of the stripe names is in the
// dataset, else the lookup's message and 111.
int32_t prd_fv_vars_present(const ms_stripe* s, int32_t i)
{
    auto spec = std::make_unique<ms_spec>();
    if (int32_t rc = ms_get_spec(s, i, spec.get())) return rc;
    auto need = [](const char* name) {
        const int32_t v = prd_var_find(name, 1);
        return v < 0 ? -v : 0;
    };
    for (int32_t j = 0; j < spec->n_factor; ++j)
        if (int32_t rc = need(spec->factor[j].name)) return rc;
    for (int32_t j = 0; j < spec->n_var; ++j)
        if (int32_t rc = need(spec->var[j].name)) return rc;
    return 0;
}

// The regressor columns [first, end) of the stripe into c.cols (the others
// zero), through the factor-variable table when the stripe carries one.
int32_t prd_map_cols(prd_job& c, const ms_stripe* s, int32_t first, int32_t end, int32_t first2, int32_t end2)
{
    const int32_t n = ms_count(s);
    c.cols.assign(static_cast<size_t>(n), prd_col{1});
    const bool fv = ms_has_fvinfo(s) != 0;
    if (fv) {
        int has_ts = 0;
        // Ancillary parameters (cut points) name no variable; they are never
        // read. The table finds names as the check below does.
        if (int32_t rc = fvl::fv_toc_from_stripe(s, 0, -1, 1, 1, &c.fvt, &has_ts, prd_var_find)) return rc;
        c.ts = c.ts || has_ts;
    }
    auto in = [&](int32_t i) { return (i >= first && i < end) || (i >= first2 && i < end2); };
    for (int32_t i = 0; i < n; ++i) {
        if (!in(i)) continue;
        char eq[256] = "", op[64] = "", name[256] = "";
        ms_get_parts(s, i, eq, sizeof eq, op, sizeof op, name, sizeof name);
        prd_col& col = c.cols[static_cast<size_t>(i)];
        if (std::strcmp(name, "_cons") == 0 && !op[0]) {
            col.kind = 0;
            continue;
        }
        if (fv) {
            // The table reads a variable that is gone as zeros; the fit's
            // columns need every variable they name, as without factors,
            // and find it by the same rule the table did.
            if (int32_t rc = prd_fv_vars_present(s, i)) return rc;
            col.kind = 3;
            continue;
        }
        const int32_t v = prd_var_find(name, 1);
        if (v < 0) return -v;
        col.kind = 2;
        col.var = v;
        if (op[0]) {
            if (int32_t rc = syn_tsop_parse(&col.op, op)) return rc;
            col.has_op = true;
            c.ts = true;
        }
    }
    return 0;
}

// The perfect-prediction rules of the last binary fit, from e(rules).
int32_t prd_load_rules(prd_job& c)
{
    const int32_t saved = mat_cur_kind;
    mat_cur_kind = RES_K_E_MATRIX;
    mat_handle h;
    mat_lookup("rules", &h);
    mat_cur_kind = saved;
    if (!h.object) return 0;
    const ms_stripe* rows = ms_find("rules", mat_rowstripe_kind(RES_K_E_MATRIX));
    const int32_t n = h.rows;
    if (n > matsize) return err_rc(908);
    for (int32_t j = 0; j < n; ++j) {
        const auto kind = static_cast<uint8_t>(mat_get(&h, j, 0));
        if (kind == 0 || kind == 4 || kind == 7) continue;
        char eq[256] = "", op[64] = "", name[256] = "";
        if (!rows || ms_get_parts(rows, j, eq, sizeof eq, op, sizeof op, name, sizeof name)) continue;
        prd_rule r;
        r.value = mat_get(&h, j, 1);
        r.kind = kind;
        r.outcome = mat_get(&h, j, 2) > 0 ? 1 : 0;
        r.var = syn_var_index(name);
        if (r.var <= 0) {
            out_level_scope lv(OUT_TEXT);
            const std::string v = fmt_num("%9.0g", r.value);
            out_text("(note: assuming ");
            out_text(name);
            out_text(" == ");
            out_text(v.c_str());
            out_text(")\n");
            continue;
        }
        c.rules.push_back(r);
    }
    return break_flag;
}

// The variable of the fit's offset of equation eq (-1: the first), and
// whether it is ln(), when the line asks for the offset.
int32_t prd_offset(prd_job& c, int32_t eq)
{
    if (!c.req.offset) return 0;
    char text[256] = "";
    res_e_get_macro("offset", text, sizeof text);
    if (!text[0]) {
        const std::string nm = "offset" + std::to_string(eq < 0 ? 1 : eq + 1);
        res_e_get_macro(nm.c_str(), text, sizeof text);
    }
    std::string t = text;
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return 0;
    t = t.substr(a, t.find_last_not_of(' ') - a + 1);
    if (t.compare(0, 3, "ln(") == 0) {
        c.off_log = true;
        const size_t close = t.find(')');
        t = t.substr(3, close == std::string::npos ? std::string::npos : close - 3);
        const size_t s0 = t.find_first_not_of(' ');
        t = s0 == std::string::npos ? "" : t.substr(s0, t.find_last_not_of(' ') - s0 + 1);
    }
    const int32_t v = prd_var_find(t.c_str(), 1);
    if (v < 0) return -v;
    c.off_var = v;
    return 0;
}

// Observations outside the range become missing; the label of the
// statistic shown and the note of missing values.
void prd_finish(prd_job& c, int32_t var, int64_t first_obs, int64_t hi, int shown)
{
    for (int64_t o = 1; o <= static_cast<int64_t>(ds_N); ++o) {
        if (o >= first_obs && o <= hi) {
            o = hi;
            continue;
        }
        ds_set_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(o), MV_SYS);
        ++c.nmiss;
    }
    ds_note_var_change(static_cast<uint32_t>(var));
    if (c.req.label) {
        bool truncated = false;
        ds_set_varlabel(static_cast<uint32_t>(var), prd_labels[shown], &truncated);
    }
    out_missing_note(c.nmiss, true);
}

// What the statistic needs (the linear prediction, the variance, the
// outcome), the variance matrix checked, the outcome variable found and the
// least-squares figures the residual statistics scale by.
int32_t prd_fit_figures(prd_job& c, est_matrix& vm)
{
    const int32_t cls = c.req.cls;
    reg_fit& rf = c.rf;
    bool& have_rf = c.have_rf;
    const int st = c.stat;
    c.need_xb = st != PRD_HAT;
    c.need_v = st == PRD_STDP || st == PRD_STDR || st == PRD_HAT || st == PRD_RSTANDARD || st == PRD_COOKSD ||
               st == PRD_RSTUDENT || st == PRD_STDF || st == PRD_STDDP;
    c.need_y = st == PRD_RESID || st == PRD_RSTANDARD || st == PRD_COOKSD || st == PRD_RSTUDENT;
    if (c.need_v) {
        if (!est_matrix_find("VCE", &vm)) return err_rc(321);
        if (vm.rows > matsize) return err_rc(908);
        for (double v : vm.cells)
            if (mv_is_missing(v)) return err_rc(908);
    }
    if ((have_rf || cls == 5 || cls == 8) && (c.need_y || (have_rf && c.need_v))) {
        if (!have_rf) have_rf = reg_fit_load(&rf);
        if (have_rf && c.need_v && st != PRD_STDP && st != PRD_HAT && rf.nonfw) {
            out_error("not possible with weighted data\n");
            return 135;
        }
        if (c.need_y && have_rf) {
            const int32_t v = prd_var_find(rf.depname, 1);
            if (v < 0) return -v;
            c.dep_var = v;
            if (rf.tsop[0]) {
                if (int32_t rc = syn_tsop_parse(&c.dep_op, rf.tsop)) return rc;
                c.dep_has_op = true;
                c.ts = true;
            }
        }
    }
    if (c.need_y && !c.dep_var) return err_rc(301);
    if (have_rf && (cls == 1 || cls == 2 || cls == 10)) {
        c.s2 = rf.mse;
        c.s = std::sqrt(rf.mse);
        c.k = rf.rank;
        if (rf.df_r > 1) {
            c.r_gt1 = true;
            c.rm1 = rf.df_r - 1;
            c.rs2 = rf.df_r * c.s2 / c.rm1;
        }
    }
    return 0;
}

// The columns each coefficient reads, the coefficients and the variance
// in the layout of the model's class.
int32_t prd_layout(prd_job& c, const ms_stripe* cn, const est_matrix& bm, const est_matrix& vm)
{
    const int32_t cls = c.req.cls, n = c.n_coef;
    prd_shape& sh = c.sh;
    sh.L = n;
    sh.e1 = n;
    if (cls == 4) {
        sh.R = bm.rows;
        sh.L = bm.cols;
        sh.e1 = sh.L;
    } else if (cls == 7) {
        if (res_eq_range(c.eq1, &sh.f1, &sh.e1)) return err_rc(303);
        if (c.eq2 >= 0 && res_eq_range(c.eq2, &sh.f2, &sh.e2)) return err_rc(303);
    }
    if (cls == 4 || cls == 7) {
        if (n >= matsize) return err_rc(908);
    }
    if (cls == 2) {
        c.aov = anova_clone(nullptr);
        if (!c.aov) return err_rc(909);
        const ms_stripe* vn = ms_find("vn", RES_K_EST_STRIPE);
        if (!vn) return err_rc(301);
        for (int32_t j = 0; j < c.aov->nvars; ++j) {
            char name[256] = "";
            if (ms_get_name(vn, j, nullptr, name, sizeof name)) return err_rc(301);
            const int32_t v = prd_var_find(name, 1);
            if (v < 0) return -v;
            c.aov_vars.push_back(v);
        }
        c.cols.assign(static_cast<size_t>(n), prd_col{1});
    } else if (int32_t rc = prd_map_cols(c, cn, sh.f1, sh.e1, sh.f2, sh.e2)) {
        return rc;
    }
    if (cls == 4) c.cols.resize(static_cast<size_t>(sh.L));
    else c.cols.resize(static_cast<size_t>(n));
    if (c.ts)
        if (int32_t rc = syn_ts_settings()) return rc;
    c.n = static_cast<int32_t>(c.cols.size());
    c.b.assign(bm.cells.begin(), bm.cells.end());
    if (c.need_v) {
        const int32_t m = cls == 4 ? sh.R * sh.L : c.n;
        if (vm.rows < m) return err_rc(908);
        c.V.assign(static_cast<size_t>(m) * m, 0);
        for (int32_t i = 0; i < m; ++i)
            for (int32_t j = 0; j < m; ++j) c.V[static_cast<size_t>(i) * m + j] = vm.at(i, j);
    }
    return 0;
}

// What each class of model adds to the request. The multivariate analyses
// of variance take their equations and a working copy of the saved model.
int32_t prd_class_setup(prd_job& c)
{
    const prd_request& r = c.req;
    const int32_t cls = r.cls, type = r.type;
    if (cls == 3) {
        const void* p = obj_find_plain("probit", RES_K_EST);
        if (p && obj_size(p) >= static_cast<int64_t>(sizeof(ml_settings))) {
            ml_settings st;
            std::memcpy(&st, p, sizeof st);
            c.n_coef -= std::max(0, st.nparm - st.k - (st.constant ? 1 : 0));
        }
        if (c.stat == PRD_NONE && type == 5) c.stat = PRD_HAZARD;
        if (type == 3 || type == 4) {
            c.probit = type == 3;
            if (c.stat == PRD_NONE) c.stat = PRD_PR;
            if (!r.asif && c.stat != PRD_STDP) c.use_rules = r.rules;
            if (!r.asif)
                if (int32_t rc = prd_load_rules(c)) return rc;
        }
    } else if (cls == 4 || cls == 7) {
        std::string w = r.equations.empty() ? "#1" : r.equations;
        const size_t comma = w.find(',');
        std::string first = w.substr(0, comma), second = comma == std::string::npos ? "" : w.substr(comma + 1);
        auto trim = [](std::string t) {
            const size_t a = t.find_first_not_of(' ');
            return a == std::string::npos ? std::string() : t.substr(a, t.find_last_not_of(' ') - a + 1);
        };
        first = trim(first);
        second = trim(second);
        if (c.stat == PRD_STDDP && comma == std::string::npos) return err_rc(198);
        if (c.stat != PRD_STDDP && comma != std::string::npos) return err_rc(198);
        c.eq1 = res_eq_index(first.c_str());
        if (c.eq1 < 0) return err_eq_not_found(first.c_str());
        if (c.stat == PRD_STDDP) {
            c.eq2 = res_eq_index(second.c_str());
            if (c.eq2 < 0) return err_eq_not_found(second.c_str());
        }
        if (c.stat == PRD_NONE) c.stat = cls == 4 ? PRD_PR : PRD_XB;
    } else if (cls == 5) {
        if (!reg_fit_load(&c.rf)) return err_rc(301);
    } else if (cls == 9 || cls == 11) {
        if (c.stat == PRD_NONE) c.stat = PRD_XB;
        if (int32_t rc = prd_mv_equations(r.equations.c_str(), c.stat == PRD_STDDP, &c.eq1, &c.eq2)) return rc;
        c.manova = true;
        if (cls == 11) {
            if (!mv_zmanova_clone(nullptr, &c.mv)) return err_rc(909);
            c.mv_stripe = "mvns";
            c.mv_col_base = c.mv.ndep;
            c.mv_cons_first = false;
        } else {
            if (!mv_manova_clone(nullptr, &c.mv)) return err_rc(909);
            // The version-10 record puts the constant first and numbers its
            // columns after the dependent variables and the constant.
            c.mv_stripe = "mvn";
            c.mv_col_base = c.mv.ndep + 1 - c.mv.hascons;
            c.mv_cons_first = true;
        }
        return 0;
    }
    if (cls == 1 || cls == 2 || cls == 10) c.have_rf = reg_fit_load(&c.rf);
    return 0;
}

// The multivariate analyses of variance: rows rebuilt from the working
// copy of the saved model.
int32_t prd_manova(prd_job& c)
{
    const prd_request& r = c.req;
    est_matrix bm;
    if (!est_matrix_find("_b", &bm) || !ms_find("colnames", RES_K_EST_STRIPE)) return err_rc(321);
    if (r.nvars != 1) return err_rc(103);
    prd_mv_job j;
    j.stat = c.stat == PRD_RESID ? PRD_MV_RESID : c.stat == PRD_STDP ? PRD_MV_STDP
             : c.stat == PRD_STDDP ? PRD_MV_STDDP : PRD_MV_XB;
    j.eq1 = c.eq1;
    j.eq2 = c.eq2;
    if (j.stat == PRD_MV_STDP || j.stat == PRD_MV_STDDP) {
        est_matrix vm;
        if (!est_matrix_find("VCE", &vm)) return err_rc(321);
        if (vm.rows > matsize) return err_rc(908);
        for (double v : vm.cells)
            if (mv_is_missing(v)) return err_rc(908);
        j.V = std::move(vm.cells);
    }
    if (j.stat == PRD_MV_RESID)
        if (int32_t rc = prd_mv_depvar(c.eq1, &j.dep_var)) return rc;
    j.b = std::move(bm.cells);
    j.cons_var = c.cons_var;
    j.off_var = c.off_var;
    j.off_log = c.off_log;
    j.col_base = c.mv_col_base;
    j.cons_first = c.mv_cons_first;
    j.var = r.var;
    j.lo = std::max<int64_t>(1, r.sel.first);
    j.hi = std::min<int64_t>(ds_N, r.sel.last);
    if (int32_t rc = prd_mv_design(r.sel, c.mv, c.mv_stripe, j, &c.nmiss)) return rc;
    prd_finish(c, j.var, j.lo, j.hi, c.stat);
    return 0;
}

}  // namespace

int32_t prd_setup(const prd_request& r, prd_job_ptr* job)
{
    prd_job_ptr made(new prd_job);
    prd_job& c = *made;
    c.req = r;
    c.cons_var = r.cons_var;
    const ms_stripe* cn = ms_find("colnames", RES_K_EST_STRIPE);
    c.n_coef = cn ? ms_count(cn) : 0;
    if (r.cls < 1 || r.cls > 11) return err_rc(301);
    c.stat = c.requested = r.stat;
    if (int32_t rc = prd_class_setup(c)) return rc;
    if (c.manova) {
        if (int32_t rc = prd_offset(c, c.eq1)) return rc;
    } else {
        if (c.stat == PRD_NONE) c.stat = PRD_XB;
        if (int32_t rc = prd_offset(c, c.eq1 == EST_BASE_OUTCOME ? -1 : c.eq1)) return rc;
    }
    *job = std::move(made);
    return 0;
}

int32_t prd_predict(prd_job& c)
{
    bool filled = false;
    if (c.manova) {
        if (int32_t rc = prd_widen(c, c.req.var, 1, 0, c.stat, false, &filled)) return rc;
        return prd_manova(c);
    }
    const prd_request& r = c.req;
    const int32_t cls = r.cls;
    const ms_stripe* cn = ms_find("colnames", RES_K_EST_STRIPE);
    est_matrix bm;
    if (!est_matrix_find("_b", &bm) || !cn) return err_rc(321);
    if (r.nvars != 1) return err_rc(103);
    est_matrix vm;
    if (int32_t rc = prd_fit_figures(c, vm)) return rc;

    const int st = c.stat;
    const int32_t var = r.var;
    const int64_t first_obs = std::max<int64_t>(1, r.sel.first), hi = std::min<int64_t>(ds_N, r.sel.last);
    int64_t lo = first_obs;
    if (int32_t rc = prd_layout(c, cn, bm, vm)) return rc;
    const bool plain = !c.ts && !c.fvt && c.rules.empty() && cls != 2 && cls != 4 && !(cls == 7 && st == PRD_STDDP);
    if (int32_t rc = prd_widen(c, var, lo, hi, st, plain, &filled)) return rc;
    if (filled) {
        lo = hi + 1;
    } else if (plain) {
        if (int32_t rc = prd_fast(c, var, lo, hi, st)) return rc;
        lo = hi + 1;
    }
    if (int32_t rc = prd_blocks(c, var, lo, hi)) return rc;
    const int shown = cls == 4 && c.stat == PRD_PR ? PRD_PR : c.requested == PRD_STDDP ? PRD_STDDP : c.stat;
    prd_finish(c, var, first_obs, hi, shown);
    return 0;
}
