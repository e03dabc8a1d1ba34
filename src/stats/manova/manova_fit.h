// The multivariate linear model of several dependent variables on a
// factor-variable term list: the fit by cross-products, the saved model
// "zmanova" with its hidden matrices and stripes, the e() results, the
// overall and term tests.
#pragma once
#include <cstdint>

#include "matrix/accum/acc_engine.h"
#include "stats/manova/manova_model.h"
#include "stats/sample.h"

// The estimation type code of the fit's results.
constexpr int32_t MV_ZMANOVA_TYPE = 27;

// A fit as its handler hands it over: the sample marked for the moments of
// the columns (the p dependent variables first, then the term list's
// columns), the moments' request it was marked for, and m (the model
// record) holding the dependent variables and the constant switch.
struct mv_zmanova_req {
    est_sample smp;              // the marked sample; e(sample) is its marker
    stat_moments_req moments{};  // the request the sample was marked for
    int32_t p = 0;               // dependent variables
    const char* wexp = nullptr;  // the weight expression as written
};

// Fits the model on r's sample into m and posts the results (the table
// then shows them: mv_manova_table). 0, 506, 908, 909, 146, 9921, 2000, a
// step's code, or the Break code.
int32_t mv_zmanova_run(mv_zmanova_model* m, mv_zmanova_req& r);
