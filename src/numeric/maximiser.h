// The Newton-Raphson maximiser of the likelihood estimators.
#pragma once
#include <cstdint>

// The optimiser settings of a likelihood estimator: filled by the option
// parser of the estimation commands, read and written by num_maximize.
struct ml_settings {
    double value = 0;            // on return: the maximised criterion, or .
    double tolerance = 1e-4;     // parameter tolerance
    double ltolerance = 0;       // criterion tolerance
    double nrtolerance = 1e-5;   // scaled-gradient tolerance; < 0 switches the test off
    int32_t k = 0;               // number of parameters
    int32_t iterate = 16000;     // iteration limit
    int32_t iterations = 0;      // on return: iterations done
    uint8_t trace = 0;           // print the parameters after each iteration line
    uint8_t log = 0;             // print the iteration log
    uint8_t stop_at_zero = 0;    // a criterion of exactly 0 counts as converged
    uint8_t status = 0;          // on return: 1 parameters converged, 2 criterion converged,
                                 // 3 iteration limit, 4 converged on a ridged Hessian
    char label[33] = "log likelihood";  // the criterion's name in the log
};

// The caller's evaluator: from b (k values) stores f (the negative of the
// criterion), its gradient g and its Hessian H (k x k, row stride matsize).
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
