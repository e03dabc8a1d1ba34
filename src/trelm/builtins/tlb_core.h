// The core built-ins: shape, type and link-count queries (tlb_query),
// errors, exits and versions (tlb_exit), constructors, reshaping and
// in-place resets (tlb_construct). Each handler follows the frame of
// tlb_frame.h; tlb_table.cpp lists their rows and fills their handler
// indexes through tl_bi_core_fill.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_vm.h"

// Handler indexes of the core built-ins.
namespace tl_bi_core_h {
constexpr int32_t ROWS = 1, COLS = 2, J = 3, LENGTH = 4, EXIT = 5, ERROR_ = 6, UERROR = 7, ELTYPE = 8,
                  ORGTYPE = 9, ISREAL = 10, ISCOMPLEX = 11, ISSTRING = 13, ISPOINTER = 15, I = 16, J2 = 17,
                  DIAGONAL = 18, ROWSHAPE = 19, COLSHAPE = 20, MISSINGOF = 21, FILLMISSING = 22, SWAP = 24,
                  SIZEOF = 25, ISREALVALUES = 26, ISFLEETING = 27, SYS_LINKCOUNT = 28, SYS_INCRLINKCOUNT = 31,
                  SYS_DECRLINKCOUNT = 32, BYTEORDER = 33, FAVORSPEED = 34, MINDOUBLE = 35, MAXDOUBLE = 36,
                  SMALLESTDOUBLE = 37, ARGS = 38, ORVELVERSION = 39, ORVELUSERVERSION = 40,
                  ORVELSETVERSION = 41;
}  // namespace tl_bi_core_h

// Puts the core handlers into a handler table of TL_BUILTIN_HANDLERS slots.
void tl_bi_core_fill(tl_builtin_fn* fn);

// Shape, type and link-count queries.
void tlb_rows(int32_t m);
void tlb_cols(int32_t m);
void tlb_length(int32_t m);
void tlb_eltype(int32_t m);
void tlb_orgtype(int32_t m);
void tlb_sizeof(int32_t m);
void tlb_isreal(int32_t m);
void tlb_isstring(int32_t m);
void tlb_iscomplex(int32_t m);
void tlb_ispointer(int32_t m);
void tlb_isrealvalues(int32_t m);
void tlb_isfleeting(int32_t m);
void tlb_sys_linkcount(int32_t m);
void tlb_sys_incrlinkcount(int32_t m);
void tlb_sys_decrlinkcount(int32_t m);
void tlb_byteorder(int32_t m);
void tlb_favorspeed(int32_t m);
void tlb_mindouble(int32_t m);
void tlb_maxdouble(int32_t m);
void tlb_smallestdouble(int32_t m);
void tlb_args(int32_t m);

// Errors, exits and versions.
void tlb_exit(int32_t m);
void tlb_error(int32_t m);
void tlb__error(int32_t m);
void tlb_orvelversion(int32_t m);
void tlb_orveluserversion(int32_t m);
void tlb_orvelsetversion(int32_t m);

// Constructors, reshaping and in-place resets.
void tlb_I(int32_t m);
void tlb_J(int32_t m);
void tlb_J2(int32_t m);
void tlb_diagonal(int32_t m);
void tlb_rowshape(int32_t m);
void tlb_colshape(int32_t m);
void tlb_missingof(int32_t m);
void tlb__fillmissing(int32_t m);
void tlb_swap(int32_t m);
