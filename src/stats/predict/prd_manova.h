// Predictions after a multivariate analysis of variance: the chosen
// equations from the equation stripe "_bn", and the design row of each
// observation rebuilt from the saved model's term list, with the linear
// prediction, residual, stdp or stddp of those equations.
#pragma once
#include <cstdint>
#include <vector>

#include "interp/syntax/obs_values.h"
#include "stats/manova/manova_model.h"

enum prd_mv_stat : int { PRD_MV_XB, PRD_MV_RESID, PRD_MV_STDP, PRD_MV_STDDP };

struct prd_mv_job {
    int stat = PRD_MV_XB;
    int32_t eq1 = 0, eq2 = -1;   // 0-based equations
    int32_t cons_var = 0;        // the constant's variable, 0 for 1
    int32_t off_var = 0;
    bool off_log = false;
    int32_t dep_var = 0;         // needed for residuals
    // Where the model's level records number their columns from, and
    // whether the constant is the row's first column (else its last).
    int32_t col_base = 0;
    bool cons_first = false;
    std::vector<double> b, V;    // every equation's coefficients, V when needed
    int32_t var = 0;             // the new variable
    int64_t lo = 1, hi = 0;      // the observations to fill
};

// The equations of the words of equation() (at most 80 bytes; "#1" when
// empty): with stddp two, separated by a comma, else one. 301 without
// "_bn", 303 with its message, 198 for a misplaced comma.
int32_t prd_mv_equations(const char* words, bool stddp, int32_t* eq1, int32_t* eq2);
// The dependent variable of equation eq (the equation name of its "_bn"
// element): 0, 301, or the look-up's code.
int32_t prd_mv_depvar(int32_t eq, int32_t* var);
// Fills j.var over [lo, hi] (where sel's condition holds) from the model m whose variables are named by
// the stripe vstripe; *nmiss counts the missing values made. 0, 301 without
// the stripe, 908, a look-up's code, or the Break code.
int32_t prd_mv_design(const obs_select& sel, const mv_zmanova_model& m, const char* vstripe, const prd_mv_job& j,
                      int64_t* nmiss);
