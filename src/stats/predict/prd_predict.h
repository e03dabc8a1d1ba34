// Predictions after the built-in estimators: one new variable holding a
// statistic of the current estimates for every observation in range (linear
// predictions and their standard errors, residuals, leverage and influence
// statistics, probabilities and relative hazards). The command's handler
// reads its line into a prd_request, sets the job up, checks that every
// option was read, and runs it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "interp/syntax/obs_values.h"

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

// What the line asks for, as values.
struct prd_request {
    int32_t cls = 0;           // the last fit's class (est_last_class, 1 to 11)
    int32_t type = 0;          // its type code (est_type_code)
    int stat = PRD_NONE;       // the statistic asked for; PRD_NONE: the class's default
    int32_t cons_var = 0;      // constant()'s variable; 0: the constant is 1
    bool label = true;         // label the new variable with the statistic's name
    bool offset = false;       // add the fit's offset (or its logarithm)
    bool asif = false;         // a binary fit: predict as if no rule held
    bool rules = false;        // a binary fit: the rules' predictions where they apply
    // The equations' words (outcome() or equation(), at most 80 words), as
    // the line gives them; empty: the first equation.
    std::string equations;
    obs_select sel;            // the range and the condition
    int32_t nvars = 0;         // variables named on the line (exactly one is made)
    int32_t var = 0;           // the new variable
};

// A prediction set up from the estimates: the coefficients, the columns
// each reads and what the statistic needs.
struct prd_job;
struct prd_job_free {
    void operator()(prd_job* j) const;
};
using prd_job_ptr = std::unique_ptr<prd_job, prd_job_free>;

// The variable a fit's name reads now: the name itself, or the one
// variable it abbreviates while abbreviations are on. The number, or minus
// a return code (111: not found or ambiguous; 109: a string variable), with
// the message only when report is set. Every name prediction takes from the estimates is found
// this way, so a column reads the same variable whatever its term's shape.
int32_t prd_var_find(const char* name, int report);

// What the fit's class adds to the request (its statistic, equations,
// rules and saved record) and the offset's variable: 0 with *job made, or
// the first failure's code (after its message).
int32_t prd_setup(const prd_request& r, prd_job_ptr* job);
// Fills the new variable: observations out of range or not predictable
// become missing, with the note of missing values and, when asked, the
// statistic's label. 0, the first failure's code, or 1 on Break.
int32_t prd_predict(prd_job& job);
