// Compensated (Neumaier) summation: the step and a running sum built on it;
// and a dot product in four running sums.
#pragma once
#include <bit>
#include <cstdint>

// One step of compensated summation. The caller has formed
// *sum_new = *sum_old + *x and keeps *comp, starting at 0; the rounding
// error of that addition is added to *comp. The total is sum + comp, formed
// once at the end. Which operand is larger is decided by the biased
// exponents, which costs one integer compare.
inline void stat_neumaier_step(double* comp, const double* sum_new, const double* sum_old, const double* x)
{
    const uint64_t e_old = (std::bit_cast<uint64_t>(*sum_old) >> 52) & 0x7FF;
    const uint64_t e_x = (std::bit_cast<uint64_t>(*x) >> 52) & 0x7FF;
    if (e_old < e_x)
        *comp = ((*x - *sum_new) + *sum_old) + *comp;
    else
        *comp = ((*sum_old - *sum_new) + *x) + *comp;
}

// A running compensated sum: add() forms the new sum and steps the
// compensation; total() is the sum plus its compensation.
struct stat_ksum {
    double sum = 0;
    double comp = 0;
    void add(double x)
    {
        const double old = sum;
        sum = old + x;
        stat_neumaier_step(&comp, &sum, &old, &x);
    }
    double total() const { return sum + comp; }
};

// The dot product of a and b over n elements in four running sums, so that
// the additions need not wait on one another; the order of additions is
// fixed by the index alone.
inline double stat_dot4(const double* a, const double* b, int64_t n)
{
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i) s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}
