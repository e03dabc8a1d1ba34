// Conditional (fixed-effects) logistic regression: the sample laid out in
// groups (sorted by group and outcome, groups without both outcomes
// dropped), the constant-only log likelihood, and the likelihood of a
// coefficient vector with its gradient, Hessian and scores. Groups with one
// positive use the closed form; groups with several the exact subset-sum
// recursion, tested for overflow.
#pragma once
#include <cstdint>
#include <vector>

#include "numeric/maximiser.h"

struct ml_sample;

struct clogit_data {
    int32_t p = 0;                 // covariate columns
    std::vector<double> X;         // kept rows, row-major n x p, group after group
    std::vector<double> off;       // the offset of each kept row, empty without one
    std::vector<uint8_t> pos;      // 1 for a positive outcome
    std::vector<uint32_t> obs;     // each kept row's observation
    std::vector<int64_t> start;    // group g holds rows start[g] .. start[g + 1] - 1
    std::vector<double> gw;        // each group's weight
    std::vector<int32_t> gk;       // positives of each group
    bool multi = false;            // some group had more than one positive
    double ll_0 = 0;               // the log likelihood at b = 0 without offset
    // The scan's counts for the notes.
    double groups_dropped = 0;     // by weight with frequency weights
    double obs_dropped = 0;
    int64_t n_kept = 0;
    double w_kept = 0;             // weighted kept count
    std::vector<uint8_t> varies;   // per column: differs within some kept group
    bool off_varies = false;
    int64_t rows() const { return static_cast<int64_t>(obs.size()); }
    int64_t groups() const { return static_cast<int64_t>(gw.size()); }
};

// Groups the sample s by gid (one id per sample row): sorted by group,
// then outcome, then data order; groups whose outcomes do not vary are
// dropped (their marker cells cleared when clear_marker). Weighted samples
// must carry one weight per group. 0; 407 (message printed); 2000 after
// "outcome does not vary in any group"; the break code.
int32_t stat_clogit_build(clogit_data& d, const ml_sample& s, const std::vector<int32_t>& gid, bool clear_marker);

// Keeps the columns with keep[j] set.
void stat_clogit_keep_cols(clogit_data& d, const std::vector<uint8_t>& keep);

// f = minus the log likelihood at b, with grad its gradient (p values) and
// with hess its Hessian (p x p, both triangles, row stride ld), positive
// semi-definite. score (one per kept row, y minus the probability of being
// a positive) when not null. 0; 1400 after the overflow paragraph; the
// break code.
int32_t stat_clogit_value(const clogit_data& d, const double* b, bool grad, bool hess, double* f, double* g,
                          double* H, int32_t ld, std::vector<double>* score);

// The maximiser's evaluator over s->extra (a clogit_data).
int32_t stat_clogit_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request);

// log C(n, k), formed as a sum of logs of ratios.
double stat_clogit_lncomb(int64_t n, int64_t k);

// The notes of the scan: several positives, and the dropped groups.
void stat_clogit_notes(const clogit_data& d, bool fweights);
