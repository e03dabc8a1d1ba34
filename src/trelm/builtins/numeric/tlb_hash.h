// hash1(): the one-at-a-time hash (vm/tlv_hash) of a matrix's elements.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_hash_rows();

void tlb_hash1(int32_t m);
