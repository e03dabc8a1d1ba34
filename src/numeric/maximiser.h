// The Newton-Raphson maximiser of the likelihood estimators.
#pragma once
#include <cstdint>

// The settings record of one likelihood estimation: filled by the
// estimator and its option parser (ml_parse_maxopts), read and written by
// num_maximize and the evaluators; it lives for one estimation.
struct ml_settings {
    double ll = 0;               // on return: the maximised criterion, or .
    double ll_0 = 0;             // the constant-only model's criterion (the estimator's)
    double tolerance = 1e-4;     // parameter tolerance
    double ltolerance = 0;       // criterion tolerance
    double nrtolerance = 1e-5;   // scaled-gradient tolerance; < 0 switches the test off
    double ymean = 0, ysd = 0;   // the dependent variable over the sample (divisor N)
    double npos = 0, nneg = 0;   // weighted positive and negative outcomes
    double wsign[4] = {};        // weighted counts by outcome and by the predictor's sign
    double wdet[2] = {};         // weighted completely determined failures and successes
    int32_t nsign[4] = {};       // their unweighted counterparts
    int32_t ndet[2] = {};
    int32_t N = 0;               // observations (rounded sum of frequency weights)
    int32_t offset = 0;          // the offset variable's number, 0 none
    int32_t k = 0;               // regressors without the constant
    int32_t nparm = 0;           // number of parameters
    int32_t iterate = 16000;     // iteration limit
    int32_t iterations = 0;      // on return: iterations done
    int32_t model = 0;           // the estimator's model code
    uint8_t constant = 0;        // the model has a constant
    uint8_t keepcoll = 0;        // 1 keeps collinear regressors
    uint8_t trace = 0;           // print the parameters after each iteration line
    uint8_t weighted = 0;        // a weight was given
    uint8_t nonfreq = 0;         // the weight is not a frequency weight
    uint8_t tolerance_set = 0;   // tolerance() was given
    uint8_t ltolerance_set = 0;  // ltolerance() was given
    uint8_t log = 0;             // print the iteration log
    uint8_t zero_ll_converges = 0;  // a criterion of exactly 0 counts as converged
    uint8_t stop = 0;            // on return: 1 parameters converged, 2 criterion converged,
                                 // 3 iteration limit (ridged or not), 4 converged on a
                                 // ridged Hessian
    char depvar[160] = {};       // the dependent variable with its operator's text
    char crittype[33] = "log likelihood";  // the criterion's name in the log
    uint8_t crittype_set = 0;    // crittype() was given
    uint8_t wgtmsg = 0;          // the moment pass may print its sum-of-weights note
    void* extra = nullptr;       // the estimator's own record, read by its evaluator
};

// The caller's evaluator: from b (nparm values) stores f (the negative of the
// criterion), its gradient g and its Hessian H (nparm x nparm, row stride matsize).
// request is always 1. Returns a return code.
using ml_evaluator = int32_t (*)(ml_settings* s, const double* b, double* f, double* g, double* H,
                                 int32_t request);

// Minimises f (maximises the criterion) from the starting values in b by
// Newton steps with step halving. mode 1 inverts H by the sweep operator
// (a generalised inverse), mode 0 by the ridged inverse. On return b holds
// the estimates, g the last gradient and H the inverse of the last Hessian.
// Returns 0, the evaluator's code, 430, 909, or the break flag.
int32_t num_maximize(int32_t mode, ml_settings* s, ml_evaluator evaluator, double* b, double* g, double* H);

// The maximiser's two inverses of the symmetric k x k Hessian A (row stride
// stride), in place.
// The generalised inverse by the sweep operator: a pivot that has shrunk to
// a trace of its size (collinear with those before it) is not swept and its
// row and column become 0. Returns 0, 909, or the break flag.
int32_t num_sweep_inv(int32_t k, double* A, int32_t stride);
// The sweep inverse; while it drops a pivot whose diagonal element was not
// 0, the original is restored, |a_ii| lambda is added to every diagonal
// element (lambda = 1, 2, 4, ...) and *ridged becomes 1. Returns 0, 909, or
// the break flag.
int32_t num_inv_ridge(int32_t k, double* A, int32_t stride, int* ridged);
