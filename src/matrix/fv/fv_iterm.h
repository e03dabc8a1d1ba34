// Interaction terms of factor-variable tables: one record shared by every
// term and column of an interaction (a#b, c.x#a, a|b, a@b), found by its
// members whatever their order, with at most eight members of each kind.
#pragma once
#include <cstdint>

#include "matrix/fv/fv_toc.h"

namespace fvl {

// A term reference as the parser builds it: kind 0 continuous variable
// (fv_svar), 1 factor variable (fv_fvar), 2 latent variable (fv_lvar),
// 3 a nested interaction (fv_iterm).
struct fv_operand {
    uint32_t kind;
    void* rec;
};

// Finds the table's interaction of the operands' members or makes it, and
// returns (through out) the table's kind-3 term for it. sep is 0, '|' or
// '@'. 0, 103, 198 or 950, with the messages of the interaction limits.
int32_t fv_iterm_find_or_new(fv_toc* t, fv_term** out, const fv_operand* a, const fv_operand* b, char sep);
// The same record without a term of its own (the parser combines records
// before it appends the terms of an interaction).
int32_t fv_iterm_get(fv_toc* t, fv_iterm** out, const fv_operand* a, const fv_operand* b, char sep);
int32_t fv_iterm_add_operand(fv_toc* t, fv_iterm* r, const fv_operand* op);
int32_t fv_iterm_add_fvar(fv_toc* t, fv_iterm* r, fv_fvar* f);
int32_t fv_iterm_add_cvar(fv_toc* t, fv_iterm* r, fv_svar* s);
int32_t fv_iterm_add_latent(fv_toc* t, fv_iterm* r, fv_lvar* l);
// 0 when the record has exactly the members of the operands.
int32_t fv_iterm_compare(const fv_iterm* r, const fv_operand* a, const fv_operand* b);
void fv_operand_counts(const fv_operand* op, int32_t* ncont, int32_t* nfact, int32_t* nlat);
int fv_iterm_match_operand(const fv_iterm* r, uint8_t marks[3][FV_ITERM_MEMBERS], const fv_operand* op);
int fv_iterm_match_cvar(const fv_iterm* r, uint8_t* marks, const fv_svar* s);
void fv_operand_image(fv_iterm* image, const fv_operand* op);

}  // namespace fvl
