// The core built-ins: shape, type and link-count queries (tlb_query),
// errors, exits and versions (tlb_exit), constructors, reshaping and
// in-place resets (tlb_construct). Each handler follows the frame of
// tlb_frame.h; their rows are listed once, in tlb_query.cpp (tlb_core_rows).
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_vm.h"

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_core_rows();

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
