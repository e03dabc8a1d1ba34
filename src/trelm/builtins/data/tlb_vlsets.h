// Value-label sets from Trelm: ov_vlexists(), ov_vldrop(), ov_vlmap(),
// ov_vlsearch(), ov_vlload() and ov_vlmodify().
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_vlsets_rows();

void tlb_ov_vlexists(int32_t m);
void tlb_ov_vldrop(int32_t m);
void tlb_ov_vlmap(int32_t m);
void tlb_ov_vlsearch(int32_t m);
void tlb_ov_vlload(int32_t m);
void tlb_ov_vlmodify(int32_t m);
