// Compensated (Neumaier) summation: the step and a running sum built on it.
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
