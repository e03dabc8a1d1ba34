// Factor analysis and principal components: the record of one analysis
// (kept as the estimation object "factor"), the maximum-likelihood fit of
// the uniquenesses and the tables that show the results.
#pragma once
#include <cstdint>

#include "numeric/maximiser.h"

// Methods, as kept in the record.
enum : uint32_t { MV_FAC_PC = 0, MV_FAC_PCF = 1, MV_FAC_PF = 2, MV_FAC_ML = 3, MV_FAC_IPF = 4 };

// The record of the last analysis (at most 240 bytes; the rotation and
// scoring commands read it).
struct mv_factor_spec {
    double mineigen = 5e-6;  // a retained factor's eigenvalue exceeds this
    double unused = 0;
    double best = 0;         // the lowest likelihood criterion seen in a run
    double ll_0 = 0;         // N ln det(R) / 2
    int32_t N = 0;
    double* work = nullptr;  // the likelihood's data while it runs (meaningless when stored)
    int32_t p = 0;           // variables after those without variance are dropped
    int32_t k_f = 0;         // factors retained
    int32_t rot_cols = 0;    // columns of the rotated-loadings table
    uint32_t method = MV_FAC_PF;
    int32_t zero[2] = {};
    int32_t score_cols = 0;  // columns of the scoring coefficients
    int32_t rotated = 0;     // "L" holds rotated loadings
    int32_t evals = 0;       // likelihood evaluations in this run
    int32_t citerate = -1;
    int32_t protect = 0;     // extra likelihood runs, -1 for random
    uint8_t covariance = 0, analytic = 0, format = 1, constant = 1, means = 0, cleared = 0, cbyte = 0, spare1 = 0;
    uint8_t boundary = 0, spare2 = 0, factors_not_given = 0, spare3 = 0;
    // The last rotation (rotated set) and scoring.
    double rot_tol = 1e-8;
    double rot_power = 0;
    int32_t rot_method = 0;  // 1 varimax, 2 promax
    uint8_t normalise = 0, rot_trace = 0, bartlett = 0, score_rotated = 0;
};
static_assert(sizeof(mv_factor_spec) <= 240);

constexpr int32_t MV_FACTOR_RECORD_BYTES = 240;
constexpr int32_t MV_FACTOR_ML_BYTES = 512;

// The likelihood's evaluator over the uniquenesses psi (p of them): the
// concentrated criterion, its gradient and a Hessian approximation with the
// step kept inside [0, 1]. s->extra points at the record.
int32_t mv_factor_ml_eval(ml_settings* s, const double* psi, double* f, double* g, double* H, int32_t request);
// One maximisation from psi; 0, a positive code, or -1 when the number of
// factors was lowered and the caller must start again.
int32_t mv_factor_ml_fit(bool log, mv_factor_spec* rec, ml_settings* s, double* psi, double* g, double* H);
// The evaluation at the solution psi of a maximisation, which leaves its
// eigen-decomposition for the loadings and sets the boundary flag when a
// uniqueness lies at a bound (within 2e-5 of 0 or 1) with the criterion
// falling beyond it. 0 or a code.
int32_t mv_factor_ml_at_solution(mv_factor_spec* rec, ml_settings* s, const double* psi, double* g, double* H);
// The maximum-likelihood branch of the fit after the common preparation:
// n is the number of observations of the command's range; *multiple says
// whether the verification runs found differing maxima. 0 or a code.
int32_t mv_factor_ml(mv_factor_spec* rec, ml_settings* s, int64_t n, bool random, bool* multiple);
// Random starting uniquenesses stored under name.
void mv_factor_random_psi(const char* name, double* psi, int32_t p);

// Tables: 0 or the break code (the loadings table also 950 without "Nam").
int32_t mv_factor_eigen_table(const mv_factor_spec* rec);
int32_t mv_factor_lr_tests(const mv_factor_spec* rec, const ml_settings* s, bool quiet);
void mv_factor_test_line(int32_t factors, int32_t df, const char* word, double chi2);
int32_t mv_factor_loadings_table(const mv_factor_spec* rec, int32_t mode, bool by_first);
void mv_factor_adjusted_note(int32_t m);
