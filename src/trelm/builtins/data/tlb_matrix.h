// Matrices of the command language seen from Trelm: whole matrices by name
// (ordinary, r() and e()), their row and column stripes with equation
// labels, the stripes in display segments and their term structure.
//
// Every built-in here finds its matrix through tl_matref_lookup, which also
// presents the estimation matrices that the built-in estimation commands
// keep in their internal form ("_b", "VCE", "Cns") as e(b), e(V) and
// e(Cns).
#pragma once
#include <cstdint>
#include <span>

#include "matrix/matrix.h"
#include "trelm/builtins/data/tlb_named.h"
#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_vm.h"

// Where the matrix a reference presents comes from.
enum : int32_t {
    TL_MSRC_SELF = 1,       // the matrix itself
    TL_MSRC_VCE = 2,        // e(V) from the internal VCE
    TL_MSRC_VCE_SCALED = 3, // e(V) from VCE times the residual mean square
    TL_MSRC_B = 4,          // e(b) from the internal _b
    TL_MSRC_B_ROW = 5,      // e(b) from _b laid out as one row
    TL_MSRC_CNS = 6,        // e(Cns) from the internal Cns
};

struct tl_matref {
    int32_t source;
    int32_t kind;        // the matrix namespace asked for (0: the reference has none)
    char name[132];      // the name actually found
    int32_t found_kind;  // namespace of what was found (5 for the internal matrices)
    double scale;        // 1, or the factor of source 3
    mat_handle handle;   // object null when nothing was found
    int32_t rows;        // presented to Trelm (0 when absent)
    int32_t cols;
};

// The matrix namespace of a reference kind: 9 plain, 22 r(), 27 e(), 0 for
// the kinds that hold no matrices.
int32_t tl_matref_kind(const tl_objref* ref);
// Fills *rec for name in namespace kind (0: absent).
void tl_matref_lookup(tl_matref* rec, const char* name, int32_t kind);
// Stores a real Trelm matrix (at least one row) as the command-language
// matrix (name, kind) with the category (97 keeps the existing one); with
// default_stripes its stripes become r1.. and c1... 0, or 1 when the
// matrix or its stripes could not be made.
int tl_matrix_post(const char* name, int32_t kind, int16_t category, const tl_matrix* value, bool default_stripes);

// This family's rows of the table of built-ins, and those of the stripe
// built-ins (tlb_stripe.cpp).
std::span<const tlb_row> tlb_matrix_rows();
std::span<const tlb_row> tlb_stripe_rows();

void tlb_ov_matrix(int32_t m);
void tlb_ov_replacematrix(int32_t m);
void tlb_ov_matrix_hcat(int32_t m);
