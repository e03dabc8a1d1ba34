// The last estimation's type (ov_sys_lastest()), the estimation-interface
// version, the dataset's counts and the time-series revar built-ins.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_lastest_rows();

void tlb_ov_sys_lastest(int32_t m);
void tlb_ov_estversion(int32_t m);
void tlb_ov_nvar(int32_t m);
void tlb_ov_nobs(int32_t m);
void tlb_ov_tsrevar(int32_t m);
void tlb__ov_tsrevar(int32_t m);
