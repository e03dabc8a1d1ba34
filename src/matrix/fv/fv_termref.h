// Factor-variable elements inside expressions: 2.x (1 where x is 2), 2b.x
// and o.x (0), 1.a#c.z (z where a is 1, else 0), L.x (the lag). The
// compiler's term parser and the evaluator's handlers of the term opcodes.
#pragma once
#include <cstddef>
#include <cstdint>

struct expr_term;
struct ms_stripe;

namespace fvl {

// Parses one element into the compiler's term record: 0, 111 (with the
// not-found message unless quiet), 198 for text that is no element.
int32_t fv_termref_parse(expr_term* t, const char* name, int quiet);
// Fills the compiler's term-parser slot and registers the handlers.
void fv_termref_install();

// The element a parsed reference names, found in the stripe (within
// equation eq when not empty): its index, or -1 after the
// regressor-not-found message. Variable names come from names (129-byte
// slots by variable number) or, when null, the dataset.
int32_t fv_termref_find(const expr_term* t, const ms_stripe* s, const char* eq, const char* names);
// The element's text as the stripe writes it (2b.a, 1.a#c.x, L.x), at most
// size - 1 bytes; 0 or 1000 when it does not fit.
int32_t fv_termref_text(const expr_term* t, const char* names, char* buf, size_t size);

// What a constraint is built against: the target matrix, the estimation
// column stripe and its length, the class of the last estimates, and the
// rows built so far.
struct ms_cns_ctx {
    char matrix[4];
    int32_t est_class;
    int32_t cns_kind;
    uint8_t active;
    const ms_stripe* colnames;
    int32_t k;
    int32_t rows;
};
// Prepares the context: 0, or 301 when the estimation stripe or e(b) is
// missing.
int32_t ms_makecns_init(ms_cns_ctx* ctx);

}  // namespace fvl
