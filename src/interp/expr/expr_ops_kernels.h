// Machine handlers that call one numeric kernel with the arguments in the
// order they were written: the first argument lies on top of the stack
// (a[-1]), the n-th at a[-n], and the result replaces the deepest one. The
// function families (numeric, dates ...) register these for their plain
// rows.
#pragma once
#include <cstdint>

#include "interp/expr/expr_eval.h"

namespace expr_kernels {

using f1 = double (*)(double);
using f2 = double (*)(double, double);
using f3 = double (*)(double, double, double);
using f4 = double (*)(double, double, double, double);

template <f1 F>
int32_t k1(expr_machine* m)
{
    m->num[-1] = F(m->num[-1]);
    return 0;
}

template <f2 F>
int32_t k2(expr_machine* m)
{
    double* a = m->num;
    a[-2] = F(a[-1], a[-2]);
    m->num -= 1;
    return 0;
}

// (2nd, 1st): kernels that take their arguments the other way round.
template <f2 F>
int32_t k2_swapped(expr_machine* m)
{
    double* a = m->num;
    a[-2] = F(a[-2], a[-1]);
    m->num -= 1;
    return 0;
}

template <f3 F>
int32_t k3(expr_machine* m)
{
    double* a = m->num;
    a[-3] = F(a[-1], a[-2], a[-3]);
    m->num -= 2;
    return 0;
}

template <f4 F>
int32_t k4(expr_machine* m)
{
    double* a = m->num;
    a[-4] = F(a[-1], a[-2], a[-3], a[-4]);
    m->num -= 3;
    return 0;
}

}  // namespace expr_kernels
