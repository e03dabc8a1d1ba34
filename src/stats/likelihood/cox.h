// Cox proportional-hazards regression by maximum partial likelihood: the
// sample and its ordered event list (entries, failures, censorings by
// stratum and time), the partial likelihood under the four methods for
// tied failures with its gradient and Hessian, the residuals and baseline
// functions, and the fit with its robust variance and posted results.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/maximiser.h"

struct est_sample;
struct expr_prog;

// Methods for tied failure times.
enum : int32_t { COX_BRESLOW = 1, COX_EFRON = 2, COX_EXACTM = 3, COX_EXACTP = 4 };

// What the command parsed.
struct cox_opts {
    int32_t method = COX_BRESLOW;
    int32_t dead = 0, t0 = 0, id = 0, offset = 0, cluster = 0, gampen = 0;
    bool id_is_tvid = false;
    std::vector<int32_t> strata, tvc;
    std::string texp;
    // Compiles texp into prog, printing the compile's own messages: 0 or
    // the compile's code. The fit calls it (required with texp) when it
    // reaches the failure times, so those messages fall among its output.
    int32_t (*compile_texp)(const char* text, expr_prog* prog) = nullptr;
    double theta = 0;
    bool frailty = false;
    bool robust = false, adjust = true, refine = true, testb = false;
    std::string matfrom, lnf, gradient, hessian;
    bool eval_only = false;
    int32_t mgale = 0, basesurv = 0, basehc = 0, basechazard = 0;
    std::vector<int32_t> esr, sch, scaledsch;
    std::string wexp;
    bool fv = false;  // the covariates are factor-variable columns, expanded
};

// Event codes.
enum : uint8_t { COX_FAIL = 1, COX_ENTRY = 2, COX_CENSOR = 3 };

struct cox_rec {
    int32_t row;
    uint8_t code;
};

// The sample and the work arrays of one fit.
struct cox_data {
    int64_t n = 0;
    int32_t p = 0, q = 0, G = 0, k = 0;   // covariates, time-varying covariates, frailty groups, coefficients
    std::vector<double> X;                // n x (p + q): covariates, then the time-varying ones
    std::vector<double> t, t0, tv;        // exit, entry, the time value of a failure
    std::vector<double> w, off;           // weight (1 unweighted), offset (empty without)
    std::vector<uint8_t> fail;
    std::vector<int32_t> stratum, frail, cluster;
    std::vector<uint32_t> obs;
    std::vector<cox_rec> recs;            // the ordered event list
    std::vector<uint8_t> new_stratum;     // per record: it starts a stratum
    bool weighted = false, fweights = false;
    int32_t method = COX_BRESLOW;
    double theta = 0;
    bool plain = true;                    // plain sums (else compensated)
    bool ties = false;                    // two failures shared a time
    bool testb = false;
    int32_t nclust = 0;
    // The risk-set list (exact partial method and time-varying covariates).
    std::vector<int32_t> next, prev;
    int32_t head = -1;
};

// The risk-set list: insertion at the head, removal by row.
inline void risk_link_insert(cox_data& d, int32_t row)
{
    d.prev[static_cast<size_t>(row)] = -1;
    d.next[static_cast<size_t>(row)] = d.head;
    if (d.head >= 0) d.prev[static_cast<size_t>(d.head)] = row;
    d.head = row;
}
inline void risk_link_remove(cox_data& d, int32_t row)
{
    const int32_t nx = d.next[static_cast<size_t>(row)], pv = d.prev[static_cast<size_t>(row)];
    if (pv >= 0) d.next[static_cast<size_t>(pv)] = nx;
    else d.head = nx;
    if (nx >= 0) d.prev[static_cast<size_t>(nx)] = pv;
}

// The row's linear predictor and covariates at time value tv (0 leaves
// the time-varying terms out): x receives k values.
double cox_xb(const cox_data& d, const double* b, int32_t row, double tv, double* x);

// Orders the records: by stratum, time, code (failures, entries,
// censorings), then observation. Consumes the pre-shuffle's draws of the
// integer generator. with_entries sorts the entry records too.
void cox_sort(cox_data& d, bool with_entries);

// f = minus the log partial likelihood (with the frailty penalty), g and H
// (row stride ld) its gradient and Hessian when derivs. 0 or the break code.
int32_t cox_value(cox_data& d, const double* b, double* f, double* g, double* H, int32_t ld, bool derivs);
int32_t cox_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request);

// Residuals at the coefficients b, one value per row (k columns per row for
// the score and Schoenfeld residuals, Schoenfeld missing for censored rows).
struct cox_resids {
    std::vector<double> mgale, esr, sch;
    std::vector<double> basesurv, basehc, basechazard;
};
int32_t cox_residuals(cox_data& d, const double* b, bool want_mgale, bool want_esr, bool want_sch, bool want_base,
                      cox_resids& out);

// The fit over the marked sample s (marked into e(sample)'s variable with
// the weights left for the fit to check): the variables only the fit reads
// narrow it, a negative weight (402, but for importance weights), a
// frequency weight that is not an integer (401) and an entry time not
// below the exit time (498) are refused in observation order; then it
// fits, writes the requested variables and posts e() (or, evaluating only,
// stores lnf, gradient and Hessian). A return code; the caller clears e()
// on failure.
int32_t cox_fit(const est_sample& s, ml_settings& st, cox_opts& o, bool blank);
// The display of the current Cox results (the command type 5 or 24).
int32_t cox_display(bool hr, bool coef, bool header);
