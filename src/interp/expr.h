// Compiled expressions. This first form covers numeric constant
// expressions (numbers, missing values, + - * / ^, unary signs and
// parentheses), enough for commands that take "=exp" before the full
// expression language arrives.
#pragma once
#include <cstdint>
#include <string>

struct tok_cursor;

struct expr_prog {
    std::string text;  // the expression as written
    int32_t len = 0;   // 0: empty (nothing compiled)
};

void expr_prog_clear(expr_prog* p);
// Compiles the expression at the cursor, up to the end of the line or a
// comma outside parentheses and quotes; leaves the cursor after it.
int32_t expr_compile(tok_cursor* cur, expr_prog* prog);
// The value of a compiled numeric expression at one observation.
double expr_eval_num(const expr_prog* prog, int64_t obs);
