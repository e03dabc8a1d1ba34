// The dataset's shape from Trelm: ov_addobs(), ov_addvar(), the drops and
// keeps of variables and observations, ov_updata() and temporary names.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_dsshape_rows();

void tlb_ov_addobs(int32_t m);
void tlb__ov_addobs(int32_t m);
void tlb_ov_addvar(int32_t m);
void tlb__ov_addvar(int32_t m);
void tlb_ov_updata(int32_t m);
void tlb_ov_tempname(int32_t m);
void tlb_ov_tempfilename(int32_t m);
void tlb_ov_dropvar(int32_t m);
void tlb_ov_keepvar(int32_t m);
void tlb_ov_dropobsin(int32_t m);
void tlb_ov_keepobsin(int32_t m);
void tlb_ov_dropobsif(int32_t m);
void tlb_ov_keepobsif(int32_t m);
// _ov_limitnote(code): the note on how the limit is raised after a refusal
// at the limit on variables (900) or observations (901), as the store and
// the commands that grow the data print it.
void tlb__ov_limitnote(int32_t m);
