// Variable names, types, formats, labels and value-label names from Trelm,
// the name and format tests, and variable lists (_ov_varlist(),
// _ov_ivarlist(), _ov_unab()).
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_varprops_rows();

void tlb_ov_varname(int32_t m);
void tlb_ov_vartype(int32_t m);
void tlb_ov_isnumvar(int32_t m);
void tlb_ov_isstrvar(int32_t m);
void tlb_ov_varrename(int32_t m);
void tlb_ov_varformat(int32_t m);
void tlb_ov_varlabel(int32_t m);
void tlb_ov_varvaluelabel(int32_t m);
void tlb_ov_isname(int32_t m);
void tlb_ov_isvarname(int32_t m);
void tlb_ov_isfmt(int32_t m);
void tlb_ov_isnumfmt(int32_t m);
void tlb_ov_isstrfmt(int32_t m);
void tlb__ov_varlist(int32_t m);
void tlb__ov_ivarlist(int32_t m);
void tlb__ov_unab(int32_t m);
