// The inside of a prediction: the job prd_setup makes, and the kernels
// that fill the new variable from it (prd_kernels.cpp).
#pragma once
#include <cstdint>
#include <vector>

#include "interp/syntax/tsops.h"
#include "stats/manova/manova_model.h"
#include "stats/predict/prd_predict.h"
#include "stats/regress/reg_fit.h"

namespace fvl {
struct fv_toc;
}
struct anova_model;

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

// The equation layout: one row of "_b" per outcome (class 4, R rows of L
// columns), or the columns of the chosen equations (class 7: [f1, e1) and
// [f2, e2)).
struct prd_shape {
    int32_t L = 0, R = 1;
    int32_t f1 = 0, e1 = 0, f2 = 0, e2 = 0;
};

struct prd_job {
    prd_request req;
    int stat = PRD_NONE;
    int requested = PRD_NONE;  // the statistic as the line asked for it
    int32_t eq1 = -1, eq2 = -1;
    int32_t n_coef = 0;        // coefficients of the fit's stripe that regressors take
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
    prd_shape sh;
    reg_fit rf;                      // the saved least-squares record
    bool have_rf = false;
    // A multivariate analysis of variance: its working copy of the saved
    // model, the stripe naming its variables, where its level records
    // number columns from, and whether the constant comes first.
    bool manova = false;
    mv_zmanova_model mv;
    const char* mv_stripe = "";
    int32_t mv_col_base = 0;
    bool mv_cons_first = false;

    prd_job() = default;
    prd_job(const prd_job&) = delete;
    prd_job& operator=(const prd_job&) = delete;
    ~prd_job();
};

// The single-equation statistic st over plain columns (no operators, no
// factor variables, no rules) of observations lo .. hi into var, a block at
// a time over the threads. 0, or 1 on Break.
int32_t prd_fast(prd_job& c, int32_t var, int64_t lo, int64_t hi, int st);
// When the records wait to widen for var (ds_widen_defer), moves them:
// with the statistic st of the plain path made as they move (*filled) when
// it needs only x'b (plain: no operators, factor variables or rules), no
// condition selects observations and every input is a double, else
// without. 0, 1 on Break, or the move's return code.
int32_t prd_widen(prd_job& c, int32_t var, int64_t lo, int64_t hi, int st, bool plain, bool* filled);
// The statistic of any class over observations lo .. hi into var, row by
// row. 0, or 1 on Break.
int32_t prd_blocks(prd_job& c, int32_t var, int64_t lo, int64_t hi);
