// The arithmetic operators of the virtual machine: + and - (with string
// concatenation), division by a scalar, scalar powers and unary minus, on
// real, complex and string operands. Each handler takes its operands from
// the top of the operand stack and leaves its result in their place; on
// failure it sets the error code and leaves the operands where they were.
#pragma once
#include <cmath>

#include "core/missing.h"
#include "trelm/vm/tlv_vm.h"

// The real element rules every arithmetic operator shares (the whole-value
// operators here and the elementwise colon operators): a missing operand
// gives ".", and a computed double that is not a number below "." (infinite,
// not a number, or so large that it would read as a missing code) becomes ".".
inline double tl_k_fix(double r) { return (r < MV_SYS && r > -HUGE_VAL) ? r : MV_SYS; }
inline double tl_k_add(double a, double b)
{
    double r = a + b;
    return (a >= MV_SYS || b >= MV_SYS) ? MV_SYS : tl_k_fix(r);
}
inline double tl_k_sub(double a, double b)
{
    double r = a - b;
    return (a >= MV_SYS || b >= MV_SYS) ? MV_SYS : tl_k_fix(r);
}
inline double tl_k_mul(double a, double b)
{
    double r = a * b;
    return (a >= MV_SYS || b >= MV_SYS) ? MV_SYS : tl_k_fix(r);
}
inline double tl_k_div(double a, double b)
{
    if (b == 0 || a >= MV_SYS || b >= MV_SYS) return MV_SYS;
    return tl_k_fix(a / b);
}

void tl_op_add();  // 32
void tl_op_sub();  // 36
void tl_op_div();  // 73
void tl_op_pow();  // 23
void tl_op_neg();  // 71

// The general path of + and - (shapes, element types, holder reuse).
void tl_addsub(bool subtract);

// Puts this module's handlers into the table.
void tl_ops_arith_fill(tl_op_handler* table);
