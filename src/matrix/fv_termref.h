// Factor-variable elements inside expressions: 2.x (1 where x is 2), 2b.x
// and o.x (0), 1.a#c.z (z where a is 1, else 0), L.x (the lag). The
// compiler's term parser and the evaluator's handlers of the term opcodes.
#pragma once
#include <cstdint>

struct expr_term;

namespace fvl {

// Parses one element into the compiler's term record: 0, 111 (with the
// not-found message unless quiet), 198 for text that is no element.
int32_t fv_termref_parse(expr_term* t, const char* name, int quiet);
// Fills the compiler's term-parser slot and registers the handlers.
void fv_termref_install();

}  // namespace fvl
