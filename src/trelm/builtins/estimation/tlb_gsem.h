// Family-link ids and link codes of the generalized SEM kernels, and the
// two built-ins that make them.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_gsem_rows();

// 0 to 6: none given, cloglog, identity, log, logit, probit, any other text.
int gsem_link_code(const char* text);
// The id 1 to 27 of a family (with its options text) and link; missing when
// the combination names no model.
double gsem_family_link_id(const char* family, const char* options, const char* link);
