// Missing-aware elementary functions.
//
// Every numerical routine of the engine calls these instead of the platform
// mathematics library. An argument outside a function's domain gives the
// system missing value . (never .a-.z); nothing prints or returns an
// infinity or a NaN.
#pragma once
#include <cstdint>

double num_fabs(double x);
double num_copysign(double a, double b);
double num_sqrt(double x);
double num_log(double x);
double num_exp(double x);
double num_pow(double x, double y);
double num_sin(double x);
double num_cos(double x);
double num_tan(double x);
double num_atan(double x);
double num_asin(double x);
double num_acos(double x);
double num_atan2(double y, double x);
double num_sinh(double x);
double num_cosh(double x);
double num_tanh(double x);
double num_asinh(double x);
double num_acosh(double x);
double num_atanh(double x);
double num_logit(double x);
double num_invlogit(double x);
double num_cloglog(double x);
double num_invcloglog(double x);
double num_hypot(double a, double b);
double num_epslon(double x);
double num_factorial(double n);
double num_binary_exponent(double x);
int32_t num_jitter_seed();
int32_t num_ipmpar(int32_t i);

// Set by the evaluator's numeric entry points around a run; while it is
// set, exact integer powers give . .
extern int32_t num_error_flag;

// |x| times the machine epsilon (found once as |3 (4/3 - 1) - 1|); a
// missing x gives the system missing value.
double num_epsilon(double x);
