// External variables by name: crexternal(), findexternal() (functions too),
// valofexternal(), rmexternal(), direxternal() and nameexternal().
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_external_rows();

void tlb_crexternal(int32_t m);
void tlb_findexternal(int32_t m);
void tlb_valofexternal(int32_t m);
void tlb_rmexternal(int32_t m);
void tlb_direxternal(int32_t m);
void tlb_nameexternal(int32_t m);
