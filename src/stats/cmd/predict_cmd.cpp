#include "stats/cmd/predict_cmd.h"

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
#include "core/par.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/store_blocks.h"
#include "data/vlabels.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/expr/expr_block.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/est/est_book.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "numeric/maximiser.h"
#include "numeric/normal.h"
#include "stats/anova/anova_model.h"
#include "stats/cmd/predict_manova.h"
#include "stats/regress/reg_fit.h"

namespace {

enum prd_stat : int {
    PRD_XB,
    PRD_STDP,
    PRD_RESID,
    PRD_STDF,
    PRD_STDR,
    PRD_RSTANDARD,
    PRD_RSTUDENT,
    PRD_COOKSD,
    PRD_HAT,
    PRD_PR,
    PRD_HAZARD,
    PRD_STDDP,
    PRD_NONE,
};

const char* const prd_labels[] = {
    "Linear prediction", "S.E. of the prediction", "Residuals", "S.E. of the forecast",
    "S.E. of the residual", "Standardized residuals", "Studentized residuals", "Cook's D",
    "Leverage", "Probability of positive outcome", "Relative hazard", "S.E. of equation difference",
};

// How one coefficient's regressor is read: the constant, a zero, a
// variable (with its operator), or a column of the factor-variable table.
struct prd_col {
    uint8_t kind = 0;  // 0 constant, 1 zero, 2 variable, 3 table column
    int32_t var = 0;
    bool has_op = false;
    syn_tsop op{};
};

// A perfect-prediction rule of a binary fit.
struct prd_rule {
    double value = 0;
    int32_t var = 0;
    uint8_t kind = 0, outcome = 0;
};

struct prd_ctx {
    int stat = PRD_NONE;
    int32_t eq1 = -1, eq2 = -1;
    int32_t cons_var = 0, off_var = 0, dep_var = 0;
    bool off_log = false, dep_has_op = false;
    syn_tsop dep_op{};
    double s2 = 1, s = 1, rm1 = 0, rs2 = 0;
    int32_t k = 0;
    bool r_gt1 = false;
    bool need_xb = true, need_v = false, need_y = false, use_rules = false;
    bool probit = false;
    bool ts = false;
    int32_t n = 0;             // coefficients in the row
    std::vector<double> b, V;  // V n x n
    std::vector<prd_col> cols;
    fvl::fv_toc* fvt = nullptr;
    std::vector<prd_rule> rules;
    int64_t nmiss = 0;
    anova_model* aov = nullptr;      // the private copy of the saved anova model
    std::vector<int32_t> aov_vars;   // each model variable's dataset variable
};

// The factor-variable table is freed on every path.
struct prd_toc_guard {
    fvl::fv_toc*& t;
    anova_model*& m;
    ~prd_toc_guard()
    {
        if (t) fvl::fv_toc_free(t, 1);
        t = nullptr;
        if (m) anova_free(m);
        m = nullptr;
    }
};

// The condition and the offset (or its logarithm) at observation o.
bool prd_row_start(const prd_ctx& c, const syn_block* b, int64_t o, double* off)
{
    if (b->has_if && !util_if_true_in(b, o)) return false;
    *off = 0;
    if (c.off_var) {
        double v = ds_get_num(ds_current, static_cast<uint32_t>(c.off_var), static_cast<uint32_t>(o));
        if (c.off_log) v = v > 0 && v < MV_SYS ? std::log(v) : MV_SYS;
        if (mv_is_missing(v)) return false;
        *off = v;
    }
    return true;
}

// The design row of an analysis-of-variance model at observation o: the
// constant first, then for each term the cell whose levels match the
// observation's values takes the product of the term's continuous values.
// The cell layout: int16 column, then per variable an int16 level and a
// float value. False when the row cannot be made.
bool prd_anova_row(const prd_ctx& c, const syn_block* b, int64_t o, double* x, double* off, double* y)
{
    if (!prd_row_start(c, b, o, off)) return false;
    const anova_model* m = c.aov;
    std::fill(x, x + c.n, 0.0);
    if (m->constant) {
        const double v = c.cons_var ? ds_get_num(ds_current, static_cast<uint32_t>(c.cons_var), static_cast<uint32_t>(o)) : 1;
        if (mv_is_missing(v)) return false;
        x[0] = v;
    }
    const int32_t base = m->constant ? 1 : 2;
    constexpr float FMISS = 1.7014118e38f;
    float vals[64];
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t)) {
        const int32_t k = std::min(anova_term_nvars(m, t), 64), ncell = anova_term_ncells(m, t);
        double prod = 1;
        for (int32_t j = 0; j < k; ++j) {
            const int32_t pos = anova_term_var(m, t, j);
            if (pos < 0 || pos >= static_cast<int32_t>(c.aov_vars.size())) return false;
            const double v = ds_get_num(ds_current, static_cast<uint32_t>(c.aov_vars[static_cast<size_t>(pos)]), static_cast<uint32_t>(o));
            if (mv_is_missing(v)) return false;
            if (m->varclass[pos] == 1) prod *= v;
            vals[j] = static_cast<float>(v);
        }
        int32_t col = -1;
        for (int32_t cell = 0; cell < ncell && col < 0; ++cell) {
            const uint8_t* at = m->terms + t + 14 + 3 * k + cell * (2 + 6 * k);
            bool match = true;
            for (int32_t j = 0; j < k && match; ++j) {
                float lv;
                std::memcpy(&lv, at + 2 + 6 * j + 2, sizeof lv);
                const int32_t pos = anova_term_var(m, t, j);
                match = m->varclass[pos] == 1 || lv >= FMISS || lv == vals[j];
            }
            if (!match) continue;
            int16_t cn;
            std::memcpy(&cn, at, sizeof cn);
            col = cn;
            if (col < 0) return false;
        }
        if (col < 0) return false;
        const int32_t at = col - base;
        if (at < 0 || at >= c.n) return false;
        x[at] = prod;
    }
    if (c.need_y) {
        const double v = ds_get_num(ds_current, static_cast<uint32_t>(c.dep_var), static_cast<uint32_t>(o));
        if (mv_is_missing(v)) return false;
        *y = v;
    }
    return true;
}

// The statistic options in the order they are examined; the first given
// wins and the others stay unread.
struct prd_opt {
    const char* name;
    int min;
    int stat;
};

int prd_read_stats(syn_block* b, const prd_opt* opts, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (syn_opt_onoff(b, opts[i].name, opts[i].min, 0) == 1) return opts[i].stat;
    return PRD_NONE;
}

// 0 when every variable that element i of the stripe names is in the
// dataset, else the lookup's message and 111.
int32_t prd_fv_vars_present(const ms_stripe* s, int32_t i)
{
    auto spec = std::make_unique<ms_spec>();
    if (int32_t rc = ms_get_spec(s, i, spec.get())) return rc;
    auto need = [](const char* name) {
        const int32_t v = syn_var_find(name, 1, 0);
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
int32_t prd_map_cols(prd_ctx& c, const ms_stripe* s, int32_t first, int32_t end, int32_t first2, int32_t end2)
{
    const int32_t n = ms_count(s);
    c.cols.assign(static_cast<size_t>(n), prd_col{1});
    const bool fv = ms_has_fvinfo(s) != 0;
    if (fv) {
        int has_ts = 0;
        // Ancillary parameters (cut points) name no variable; they are never read.
        if (int32_t rc = fvl::fv_toc_from_stripe(s, 0, -1, 1, 1, &c.fvt, &has_ts)) return rc;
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
            // columns need every variable they name, as without factors.
            if (int32_t rc = prd_fv_vars_present(s, i)) return rc;
            col.kind = 3;
            continue;
        }
        const int32_t v = syn_var_find(name, 1, 0);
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

// Fills x for observation o: false when it cannot be predicted.
bool prd_row(const prd_ctx& c, const syn_block* b, int64_t o, double* x, double* off, double* y)
{
    if (!prd_row_start(c, b, o, off)) return false;
    for (size_t i = 0; i < c.cols.size(); ++i) {
        const prd_col& col = c.cols[i];
        double v = 0;
        switch (col.kind) {
        case 0:
            v = c.cons_var ? ds_get_num(ds_current, static_cast<uint32_t>(c.cons_var), static_cast<uint32_t>(o)) : 1;
            break;
        case 1: v = 0; break;
        case 2:
            v = col.has_op ? syn_tsop_value(&col.op, col.var, o)
                           : ds_get_num(ds_current, static_cast<uint32_t>(col.var), static_cast<uint32_t>(o));
            break;
        default: v = fvl::fv_term_value(c.fvt, static_cast<int32_t>(i), o); break;
        }
        if (mv_is_missing(v)) return false;
        x[i] = v;
    }
    if (c.need_y) {
        const double v = c.dep_has_op ? syn_tsop_value(&c.dep_op, c.dep_var, o)
                                      : ds_get_num(ds_current, static_cast<uint32_t>(c.dep_var), static_cast<uint32_t>(o));
        if (mv_is_missing(v)) return false;
        *y = v;
    }
    return true;
}

// x'Vx over the first m entries of x (V row stride ld, offset r0 rows and columns).
double prd_quad(const double* V, int32_t ld, int32_t r0, const double* x, int32_t m)
{
    double h = 0;
    for (int32_t i = 0; i < m; ++i) {
        const double xi = x[i];
        if (xi == 0) continue;
        const double* row = V + static_cast<size_t>(r0 + i) * ld + r0;
        double t = row[i] * xi;
        for (int32_t j = i + 1; j < m; ++j) t += 2 * row[j] * x[j];
        h += t * xi;
    }
    return h;
}

// A statistic from the linear index, the outcome and the leverage h.
double prd_stat_value(const prd_ctx& c, double xb, double y, double h, int stat)
{
    const double e = y - xb;
    switch (stat) {
    case PRD_XB: return xb;
    case PRD_RESID: return e;
    case PRD_STDP: return c.s * std::sqrt(h);
    case PRD_STDF: return c.s * std::sqrt(1 + h);
    case PRD_STDR: return c.s * std::sqrt(1 - h);
    case PRD_HAT: return h;
    case PRD_RSTANDARD: {
        const double d = c.s * std::sqrt(1 - h);
        return d > 0 ? e / d : MV_SYS;
    }
    case PRD_COOKSD: {
        const double d = c.k * c.s2 * (1 - h) * (1 - h);
        return d > 0 ? h * e * e / d : MV_SYS;
    }
    case PRD_RSTUDENT: {
        if (!c.r_gt1 || h == 1) return MV_SYS;
        const double inner = c.rs2 - e * e / (c.rm1 * (1 - h));
        const double d = (1 - h) * inner;
        return inner != 0 && d > 0 ? e / std::sqrt(d) : MV_SYS;
    }
    case PRD_PR:
        if (c.probit) return dist_normal(xb);
        return xb >= 18 ? 1 : std::exp(xb) / (1 + std::exp(xb));
    case PRD_HAZARD: return std::exp(xb);
    default: return MV_SYS;
    }
}

// The statistic of a single-equation result at one observation.
double prd_obs(const prd_ctx& c, const double* x, double off, double y, int stat)
{
    double xb = off;
    if (c.need_xb)
        for (int32_t i = 0; i < c.n; ++i) xb += c.b[static_cast<size_t>(i)] * x[i];
    const double h = c.need_v ? prd_quad(c.V.data(), c.n, 0, x, c.n) : 0;
    return prd_stat_value(c, xb, y, h, stat);
}

// The perfect-prediction rules of the last binary fit, from e(rules).
int32_t prd_load_rules(prd_ctx& c)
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

// The linear index under the rules: 0 when they all hold, 1 predicted
// positive, -1 negative, 2 missing (a rule that does not hold without
// rules()).
int prd_rule_test(const prd_ctx& c, int64_t o)
{
    for (const prd_rule& r : c.rules) {
        const double v = ds_get_num(ds_current, static_cast<uint32_t>(r.var), static_cast<uint32_t>(o));
        if (v == r.value) continue;
        if (!c.use_rules) return 2;
        const bool pos = r.kind == 1 ? r.outcome != 0 : r.kind == 2 ? v > r.value : v < r.value;
        return pos ? 1 : -1;
    }
    return 0;
}

// Where each input of the plain path lies in a record. When every one is a
// double, a block of observations inside one segment is read and written in
// place, a record at a time, instead of being copied out column by column
// and back: the product then walks the records once.
struct prd_rec_layout {
    bool direct = false;
    uint64_t stride = 0;
    int32_t out_off = 0, off_off = 0, y_off = 0;
    std::vector<int32_t> col_off;  // -1: a constant column holding col_val
    std::vector<int32_t> col_var;
    std::vector<double> col_val;
};

prd_rec_layout prd_layout(const prd_ctx& c, int32_t var)
{
    prd_rec_layout rd;
    bool dbl = ds_var_type(ds_current, static_cast<uint32_t>(var)) == ST_DOUBLE;
    auto place = [&](int32_t v) {
        dbl = dbl && ds_var_type(ds_current, static_cast<uint32_t>(v)) == ST_DOUBLE;
        return ds_var_offset(ds_current, static_cast<uint32_t>(v));
    };
    for (int32_t j = 0; j < c.n; ++j) {
        const prd_col& pc = c.cols[static_cast<size_t>(j)];
        const bool loaded = pc.kind == 2 || (pc.kind == 0 && c.cons_var);
        const int32_t v = pc.kind == 2 ? pc.var : c.cons_var;
        rd.col_var.push_back(loaded ? v : 0);
        rd.col_off.push_back(loaded ? place(v) : -1);
        rd.col_val.push_back(pc.kind == 0 ? 1.0 : 0.0);
    }
    if (c.off_var) rd.off_off = place(c.off_var);
    if (c.need_y) rd.y_off = place(c.dep_var);
    rd.out_off = ds_var_offset(ds_current, static_cast<uint32_t>(var));
    rd.stride = ds_record_stride(ds_current);
    rd.direct = dbl;
    return rd;
}

inline double prd_log_offset(double v) { return v > 0 && v < MV_SYS ? std::log(v) : MV_SYS; }

// A statistic as stored: anything not a number below . becomes . and is
// counted.
inline double prd_checked(double v, int64_t* missing)
{
    if (!(v < MV_SYS) || std::isnan(v)) {
        ++*missing;
        return MV_SYS;
    }
    return v;
}

// Reads the offset and outcome of one record into *off and *y, and tells
// whether both are present.
inline bool prd_record_extras(const prd_ctx& c, const prd_rec_layout& rd, const char* r, double* off, double* y)
{
    bool good = true;
    if (c.off_var) {
        double o = ds_detail::load<double>(r + rd.off_off);
        if (c.off_log) o = prd_log_offset(o);
        good = !mv_is_missing(o);
        *off = o;
    }
    if (c.need_y) {
        *y = ds_detail::load<double>(r + rd.y_off);
        good = good && !mv_is_missing(*y);
    }
    return good;
}

// The statistics that need only x'b over m records of one segment, each
// written straight into its record: the sum runs over the columns in the
// same order as the column-wise loop, so the values are the same.
void prd_xb_records(const prd_ctx& c, const prd_rec_layout& rd, char* run, int32_t m, const uint8_t* ok, int st,
                    int64_t* missing)
{
    const int32_t n = c.n;
    const double* bv = c.b.data();
    const int32_t* co = rd.col_off.data();
    const double* cv = rd.col_val.data();
    int64_t mi = 0;
    for (int32_t i = 0; i < m; ++i) {
        char* r = run + static_cast<uint64_t>(i) * rd.stride;
        double xb = 0, y = 0;
        bool good = prd_record_extras(c, rd, r, &xb, &y) && ok[i];
        for (int32_t j = 0; j < n; ++j) {
            const double v = co[j] >= 0 ? ds_detail::load<double>(r + co[j]) : cv[j];
            good = good && !mv_is_missing(v);
            xb += bv[j] * v;
        }
        ds_detail::store_double(r + rd.out_off, prd_checked(good ? prd_stat_value(c, xb, y, 0, st) : MV_SYS, &mi));
    }
    *missing += mi;
}

// Copies the columns, offset and outcome of m records of one segment into
// X (columns sub apart), off and y, clearing ok where a value is missing: a
// column at a time, so each loop is a plain strided copy.
void prd_gather_records(const prd_ctx& c, const prd_rec_layout& rd, const char* run, int32_t m, uint8_t* ok, double* X,
                        int32_t sub, double* off, double* y)
{
    const uint64_t stride = rd.stride;
    auto column = [&](int32_t at, double* to) {
        const char* r = run + at;
        for (int32_t i = 0; i < m; ++i) {
            const double v = ds_detail::load<double>(r + static_cast<uint64_t>(i) * stride);
            to[i] = v;
            ok[i] &= static_cast<uint8_t>(!mv_is_missing(v));
        }
    };
    for (int32_t j = 0; j < c.n; ++j)
        if (rd.col_off[static_cast<size_t>(j)] >= 0) column(rd.col_off[static_cast<size_t>(j)], X + static_cast<size_t>(j) * sub);
    std::fill(off, off + m, 0.0);
    if (c.off_var) {
        column(rd.off_off, off);
        if (c.off_log)
            for (int32_t i = 0; i < m; ++i) {
                off[i] = prd_log_offset(off[i]);
                ok[i] &= static_cast<uint8_t>(!mv_is_missing(off[i]));
            }
    }
    if (c.need_y) column(rd.y_off, y);
}

// The single-equation statistics over plain columns (no operators, no
// factor variables, no rules), a block of observations at a time over the
// threads: x'b and x'Vx column by column. The condition is taken first,
// in order. Each piece's missing count is added in piece order.
int32_t prd_fast(prd_ctx& c, const syn_block* b, int32_t var, int64_t lo, int64_t hi, int st)
{
    constexpr int64_t CHUNK = 1 << 20, GRAIN = 16384;
    constexpr int32_t SUB = 1024;
    const int32_t n = c.n;
    std::vector<uint8_t> cond;
    const prd_rec_layout rd = prd_layout(c, var);
    for (int64_t o0 = lo; o0 <= hi; o0 += CHUNK) {
        const int64_t len = std::min<int64_t>(CHUNK, hi - o0 + 1);
        if (b->has_if) {
            cond.resize(static_cast<size_t>(len));
            for (int64_t i = 0; i < len; i += SUB)
                util_if_true_block(b, o0 + i, static_cast<int32_t>(std::min<int64_t>(SUB, len - i)), cond.data() + i);
        }
        std::vector<int64_t> miss(static_cast<size_t>(par_slices(len, GRAIN)), 0);
        par_for(len, GRAIN, [&](int64_t piece, int64_t plo, int64_t phi) {
            std::vector<double> X(static_cast<size_t>(n) * SUB), off(SUB), y(SUB), xb(SUB), h(SUB), out(SUB), t(SUB);
            std::vector<uint8_t> ok(SUB);
            for (int32_t j = 0; j < n; ++j)
                if (rd.col_off[static_cast<size_t>(j)] < 0)
                    std::fill_n(X.data() + static_cast<size_t>(j) * SUB, SUB, rd.col_val[static_cast<size_t>(j)]);
            for (int64_t q = plo; q < phi; q += SUB) {
                const auto m = static_cast<int32_t>(std::min<int64_t>(SUB, phi - q));
                const auto first = static_cast<uint32_t>(o0 + q);
                for (int32_t i = 0; i < m; ++i) ok[static_cast<size_t>(i)] = !b->has_if || cond[static_cast<size_t>(q + i)];
                char* run = rd.direct ? ds_record_run(ds_current, first, m) : nullptr;
                if (run && !c.need_v) {
                    prd_xb_records(c, rd, run, m, ok.data(), st, &miss[static_cast<size_t>(piece)]);
                    continue;
                }
                if (run) {
                    prd_gather_records(c, rd, run, m, ok.data(), X.data(), SUB, off.data(), y.data());
                } else {
                    auto mark = [&](const double* v) {
                        for (int32_t i = 0; i < m; ++i)
                            if (mv_is_missing(v[i])) ok[static_cast<size_t>(i)] = 0;
                    };
                    for (int32_t j = 0; j < n; ++j) {
                        if (rd.col_off[static_cast<size_t>(j)] < 0) continue;
                        double* col = X.data() + static_cast<size_t>(j) * SUB;
                        ds_get_num_block(ds_current, static_cast<uint32_t>(rd.col_var[static_cast<size_t>(j)]), first, m, col);
                        mark(col);
                    }
                    std::fill(off.begin(), off.begin() + m, 0.0);
                    if (c.off_var) {
                        ds_get_num_block(ds_current, static_cast<uint32_t>(c.off_var), first, m, off.data());
                        if (c.off_log)
                            for (int32_t i = 0; i < m; ++i) off[static_cast<size_t>(i)] = prd_log_offset(off[static_cast<size_t>(i)]);
                        mark(off.data());
                    }
                    if (c.need_y) {
                        ds_get_num_block(ds_current, static_cast<uint32_t>(c.dep_var), first, m, y.data());
                        mark(y.data());
                    }
                }
                std::copy(off.begin(), off.begin() + m, xb.begin());
                for (int32_t j = 0; j < n && c.need_xb; ++j) {
                    const double bj = c.b[static_cast<size_t>(j)];
                    const double* col = X.data() + static_cast<size_t>(j) * SUB;
                    for (int32_t i = 0; i < m; ++i) xb[static_cast<size_t>(i)] += bj * col[i];
                }
                if (c.need_v) {
                    std::fill(h.begin(), h.begin() + m, 0.0);
                    for (int32_t j = 0; j < n; ++j) {
                        const double* cj = X.data() + static_cast<size_t>(j) * SUB;
                        const double* Vj = c.V.data() + static_cast<size_t>(j) * n;
                        for (int32_t i = 0; i < m; ++i) t[static_cast<size_t>(i)] = Vj[j] * cj[i];
                        for (int32_t k = j + 1; k < n; ++k) {
                            const double v2 = 2 * Vj[k];
                            if (v2 == 0) continue;
                            const double* ck = X.data() + static_cast<size_t>(k) * SUB;
                            for (int32_t i = 0; i < m; ++i) t[static_cast<size_t>(i)] += v2 * ck[i];
                        }
                        for (int32_t i = 0; i < m; ++i) h[static_cast<size_t>(i)] += t[static_cast<size_t>(i)] * cj[i];
                    }
                }
                int64_t mi = 0;
                for (int32_t i = 0; i < m; ++i) {
                    const auto u = static_cast<size_t>(i);
                    const double v = prd_checked(ok[u] ? prd_stat_value(c, xb[u], y[u], h[u], st) : MV_SYS, &mi);
                    if (run)
                        ds_detail::store_double(run + static_cast<uint64_t>(i) * rd.stride + rd.out_off, v);
                    else
                        out[u] = v;
                }
                miss[static_cast<size_t>(piece)] += mi;
                if (!run) ds_set_num_block(ds_current, static_cast<uint32_t>(var), first, m, out.data(), nullptr);
            }
        });
        for (int64_t v : miss) c.nmiss += v;
        util_poll_events();
        if (break_flag) return 1;
    }
    return 0;
}

int32_t prd_offset(prd_ctx& c, syn_block* b, int32_t eq)
{
    const int on = syn_opt_onoff(b, "offset", 3, set_version >= 600 ? 1 : 0);
    if (on != 1) return 0;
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
    const int32_t v = syn_var_find(t.c_str(), 1, 0);
    if (v < 0) return -v;
    c.off_var = v;
    return 0;
}

// Observations outside the range become missing; the label of the
// statistic shown and the note of missing values.
void prd_finish(prd_ctx& c, int32_t var, int64_t first_obs, int64_t hi, bool label, int shown)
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
    if (label) {
        bool truncated = false;
        ds_set_varlabel(static_cast<uint32_t>(var), prd_labels[shown], &truncated);
    }
    out_missing_note(c.nmiss, true);
}

// The multivariate analyses of variance: rows rebuilt from the working
// copy m of the saved model, whose variables the stripe vstripe names and
// whose level records number columns from col_base.
int32_t prd_manova(prd_ctx& c, syn_block* b, const mv_zmanova_model& m, const char* vstripe, int32_t col_base,
                   bool cons_first, bool label)
{
    if (int32_t rc = prd_offset(c, b, c.eq1)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    est_matrix bm;
    if (!est_matrix_find("_b", &bm) || !ms_find("colnames", RES_K_EST_STRIPE)) return err_rc(321);
    if (b->vl_n != 1) return err_rc(103);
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
    j.col_base = col_base;
    j.cons_first = cons_first;
    j.var = b->vl_vr[0];
    j.lo = std::max<int32_t>(1, b->in_first);
    j.hi = std::min<int64_t>(ds_N, b->in_last);
    if (int32_t rc = prd_mv_design(b, m, vstripe, j, &c.nmiss)) return rc;
    prd_finish(c, j.var, j.lo, j.hi, label, c.stat);
    return 0;
}

// The statistic the options ask for, from those the model's class offers.
int prd_requested_stat(syn_block* b, int32_t cls)
{
    static const prd_opt basic[] = {{"index", 1, PRD_XB}, {"xb", 2, PRD_XB}};
    static const prd_opt stdp[] = {{"stdp", 4, PRD_STDP}};
    static const prd_opt lin[] = {{"residuals", 1, PRD_RESID}, {"stdf", 4, PRD_STDF},    {"stdr", 4, PRD_STDR},
                                  {"rstandard", 3, PRD_RSTANDARD}, {"rstudent", 3, PRD_RSTUDENT},
                                  {"cooksd", 1, PRD_COOKSD},   {"hat", 1, PRD_HAT}};
    static const prd_opt resid[] = {{"residuals", 1, PRD_RESID}};
    static const prd_opt diff[] = {{"stddp", 4, PRD_STDDP}};
    int stat = prd_read_stats(b, basic, 2);
    if (stat == PRD_NONE && cls != 5) stat = prd_read_stats(b, stdp, 1);
    if (stat == PRD_NONE) {
        if (cls == 1 || cls == 2 || cls == 10) stat = prd_read_stats(b, lin, 7);
        else if (cls == 5 || cls == 8) stat = prd_read_stats(b, resid, 1);
        else if (cls == 4 || cls == 7) stat = prd_read_stats(b, diff, 1);
        else if (cls == 9 || cls == 11) {
            stat = prd_read_stats(b, resid, 1);
            if (stat == PRD_NONE) stat = prd_read_stats(b, diff, 1);
        }
    }
    return stat;
}

// The saved least-squares record, when the model left one.
bool prd_take_regress(reg_fit& rf)
{
    return reg_fit_load(&rf);
}

// What each class of model adds to the request: the likelihood models'
// statistic and rules, the equations of the multiple-equation ones, the
// saved record of the least-squares ones. The multivariate analyses of
// variance are predicted here whole, and `finished` says so.
int32_t prd_class_setup(prd_ctx& c, syn_block* b, int32_t cls, int32_t type, bool label, int32_t& n, reg_fit& rf,
                        bool& have_rf, bool& finished)
{
    if (cls == 3) {
        const void* p = obj_find_plain("probit", RES_K_EST);
        if (p && obj_size(p) >= static_cast<int64_t>(sizeof(ml_settings))) {
            ml_settings st;
            std::memcpy(&st, p, sizeof st);
            n -= std::max(0, st.nparm - st.k - (st.constant ? 1 : 0));
        }
        if (c.stat == PRD_NONE && type == 5) c.stat = PRD_HAZARD;
        if (type == 3 || type == 4) {
            c.probit = type == 3;
            if (c.stat == PRD_NONE) c.stat = PRD_PR;
            const bool asif = syn_opt_onoff(b, "asif", 1, 0) == 1;
            if (!asif && c.stat != PRD_STDP) c.use_rules = syn_opt_onoff(b, "rules", 2, 0) == 1;
            if (!asif)
                if (int32_t rc = prd_load_rules(c)) return rc;
        }
    } else if (cls == 4 || cls == 7) {
        char words[256] = "";
        syn_opt_words(b, "outcome", 1, words, sizeof words, 80);
        if (!words[0]) syn_opt_words(b, "equation", 1, words, sizeof words, 80);
        std::string w = words[0] ? words : "#1";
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
        if (!prd_take_regress(rf)) return err_rc(301);
    } else if (cls == 9 || cls == 11) {
        char words[256] = "";
        syn_opt_words(b, "equation", 1, words, sizeof words, 80);
        if (c.stat == PRD_NONE) c.stat = PRD_XB;
        if (int32_t rc = prd_mv_equations(words, c.stat == PRD_STDDP, &c.eq1, &c.eq2)) return rc;
        finished = true;
        mv_zmanova_model m;
        if (cls == 11) {
            if (!mv_zmanova_clone(nullptr, &m)) return err_rc(909);
            return prd_manova(c, b, m, "mvns", m.ndep, false, label);
        }
        if (!mv_manova_clone(nullptr, &m)) return err_rc(909);
        // The version-10 record puts the constant first and numbers its
        // columns after the dependent variables and the constant.
        return prd_manova(c, b, m, "mvn", m.ndep + 1 - m.hascons, true, label);
    }
    if (cls == 1 || cls == 2 || cls == 10) have_rf = prd_take_regress(rf);
    return 0;
}

// What the statistic needs (the linear prediction, the variance, the
// outcome), the variance matrix checked, the outcome variable found and the
// least-squares figures the residual statistics scale by.
int32_t prd_fit_figures(prd_ctx& c, int32_t cls, reg_fit& rf, bool have_rf, est_matrix& vm)
{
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
        if (!have_rf) have_rf = prd_take_regress(rf);
        if (have_rf && c.need_v && st != PRD_STDP && st != PRD_HAT && rf.nonfw) {
            out_error("not possible with weighted data\n");
            return 135;
        }
        if (c.need_y && have_rf) {
            const int32_t v = syn_var_find(rf.depname, 1, 0);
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

// The equation layout: one row of "_b" per outcome (class 4, R rows of L
// columns), or the columns of the chosen equations (class 7: [f1, e1) and
// [f2, e2)).
struct prd_shape {
    int32_t L = 0, R = 1;
    int32_t f1 = 0, e1 = 0, f2 = 0, e2 = 0;
};

// The columns each coefficient reads, the coefficients and the variance
// in the layout of the model's class.
int32_t prd_layout(prd_ctx& c, int32_t cls, int32_t n, const ms_stripe* cn, const est_matrix& bm,
                   const est_matrix& vm, prd_shape& sh)
{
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
            const int32_t v = syn_var_find(name, 1, 0);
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

// The predictions of observations lo .. hi into var, made a block at a time
// and stored together.
int32_t prd_blocks(prd_ctx& c, syn_block* b, int32_t cls, const prd_shape& sh, int32_t var, int64_t lo, int64_t hi)
{
    const int st = c.stat;
    const int32_t L = sh.L, R = sh.R, f2 = sh.f2, e2 = sh.e2;
    constexpr int32_t BLK = 4096;
    std::vector<double> x(static_cast<size_t>(std::max(1, cls == 4 ? R * L : c.n)), 0), out(BLK), d;
    std::vector<uint8_t> cond(BLK);
    for (int64_t o0 = lo; o0 <= hi; o0 += BLK) {
        const auto len = static_cast<int32_t>(std::min<int64_t>(BLK, hi - o0 + 1));
        for (int32_t i = 0; i < len; ++i) {
            const int64_t o = o0 + i;
            double off = 0, y = 0, v = MV_SYS;
            if (cls == 2 ? prd_anova_row(c, b, o, x.data(), &off, &y) : prd_row(c, b, o, x.data(), &off, &y)) {
                if (cls == 4) {
                    const int32_t m = R * L;
                    // Block 0 holds the row; the chosen outcome's block takes it.
                    auto xb_of = [&](int32_t e) {
                        double t = off;
                        for (int32_t l = 0; l < L; ++l) t += c.b[static_cast<size_t>(e * L + l)] * x[static_cast<size_t>(l)];
                        return t;
                    };
                    if (st == PRD_PR) {
                        double num = c.eq1 == EST_BASE_OUTCOME ? 1 : MV_SYS, sum = 1;
                        bool bad = false;
                        for (int32_t e = 0; e < R; ++e) {
                            const double ex = std::exp(xb_of(e));
                            if (!std::isfinite(ex)) bad = true;
                            if (e == c.eq1) num = ex;
                            sum += ex;
                        }
                        v = bad || sum == 0 ? MV_SYS : num / sum;
                    } else if (st == PRD_XB) {
                        v = c.eq1 == EST_BASE_OUTCOME ? off : xb_of(c.eq1);
                    } else {
                        d.assign(static_cast<size_t>(m), 0);
                        auto put = [&](int32_t e, double sign) {
                            if (e == EST_BASE_OUTCOME || e < 0 || e >= R) return;
                            for (int32_t l = 0; l < L; ++l) d[static_cast<size_t>(e * L + l)] += sign * x[static_cast<size_t>(l)];
                        };
                        put(c.eq1, 1);
                        if (st == PRD_STDDP) put(c.eq2, -1);
                        v = std::sqrt(prd_quad(c.V.data(), m, 0, d.data(), m));
                    }
                } else if (cls == 7 && st == PRD_STDDP) {
                    for (int32_t j = f2; j < e2; ++j) x[static_cast<size_t>(j)] = -x[static_cast<size_t>(j)];
                    v = c.eq1 == c.eq2 ? 0 : std::sqrt(prd_quad(c.V.data(), c.n, 0, x.data(), c.n));
                } else {
                    const int rule = c.rules.empty() ? 0 : prd_rule_test(c, o);
                    if (rule == 2) {
                        v = MV_SYS;
                    } else if (rule != 0) {
                        const double big = rule > 0 ? 1e37 : -1e37;
                        v = st == PRD_PR ? (rule > 0 ? 1 : 0) : st == PRD_XB ? big : prd_obs(c, x.data(), off, y, st);
                    } else {
                        v = prd_obs(c, x.data(), off, y, st);
                    }
                }
            }
            if (!(v < MV_SYS) || std::isnan(v)) {
                v = MV_SYS;
                ++c.nmiss;
            }
            out[static_cast<size_t>(i)] = v;
        }
        ds_set_num_block(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(o0), len, out.data(), nullptr);
        util_poll_events();
        if (break_flag) return 1;
    }
    return 0;
}

int32_t prd_run(cmd_ctx& ctx, prd_ctx& c)
{
    syn_block* b = &ctx.syn;
    const ms_stripe* cn = ms_find("colnames", RES_K_EST_STRIPE);
    int32_t n = cn ? ms_count(cn) : 0;
    char cname[130] = "";
    syn_opt_string(b, "constant", 3, cname, sizeof cname);
    if (cname[0]) {
        const int32_t v = syn_var_find(cname, 1, 0);
        if (v < 0) return -v;
        c.cons_var = v;
    }
    const bool label = syn_opt_onoff(b, "label", 3, 1) == 1;
    const int32_t cls = est_last_class();
    const int32_t type = est_type_code();
    if (cls < 1 || cls > 11) return err_rc(301);
    c.stat = prd_requested_stat(b, cls);
    const int requested = c.stat;
    reg_fit rf;
    bool have_rf = false, finished = false;
    if (int32_t rc = prd_class_setup(c, b, cls, type, label, n, rf, have_rf, finished); rc || finished) return rc;
    if (c.stat == PRD_NONE) c.stat = PRD_XB;
    if (int32_t rc = prd_offset(c, b, c.eq1 == EST_BASE_OUTCOME ? -1 : c.eq1)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    est_matrix bm;
    if (!est_matrix_find("_b", &bm) || !cn) return err_rc(321);
    if (b->vl_n != 1) return err_rc(103);
    est_matrix vm;
    if (int32_t rc = prd_fit_figures(c, cls, rf, have_rf, vm)) return rc;

    prd_toc_guard guard{c.fvt, c.aov};
    const int st = c.stat;
    const int32_t var = b->vl_vr[0];
    const int64_t first_obs = std::max<int32_t>(1, b->in_first), hi = std::min<int64_t>(ds_N, b->in_last);
    int64_t lo = first_obs;
    prd_shape sh;
    if (int32_t rc = prd_layout(c, cls, n, cn, bm, vm, sh)) return rc;
    const bool plain = !c.ts && !c.fvt && c.rules.empty() && cls != 2 && cls != 4 && !(cls == 7 && st == PRD_STDDP);
    if (plain) {
        if (int32_t rc = prd_fast(c, b, var, lo, hi, st)) return rc;
        lo = hi + 1;
    }
    if (int32_t rc = prd_blocks(c, b, cls, sh, var, lo, hi)) return rc;
    const int shown = cls == 4 && c.stat == PRD_PR ? PRD_PR : requested == PRD_STDDP ? PRD_STDDP : c.stat;
    prd_finish(c, var, first_obs, hi, label, shown);
    return 0;
}

}  // namespace

int32_t cmd__predict(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .varlist = SYN_REQUIRED, .weights = SYN_REFUSED, .options = SYN_OPTIONAL, .existing = 0};
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    prd_ctx c;
    const int32_t rc = prd_run(ctx, c);
    if (rc) return break_flag ? 1 : rc;
    ctx.var_mark = static_cast<int32_t>(ds_K);
    return 0;
}
