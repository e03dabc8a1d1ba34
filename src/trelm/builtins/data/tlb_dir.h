// Listing named objects and characteristics: ov_dir() (macros, scalars,
// matrices, saved results and characteristics by wildcard pattern),
// ov_char_dir() and ov_char_rm().
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_dir_rows();

void tlb_ov_dir(int32_t m);
void tlb_ov_char_dir(int32_t m);
void tlb_ov_char_rm(int32_t m);
