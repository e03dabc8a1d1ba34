// The string built-ins of the matrix language: the byte-oriented family
// (tlb_string: lengths, substrings, search, case, blanks), the rewriting
// and converting family (tlb_strconv: substitution, regular expressions,
// tokens, numbers to text and back, names and soundex codes, and the token
// scanner of the library's parser), and the printing family (tlb_printf:
// display, printf, sprintf).
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_value.h"

std::span<const tlb_row> tlb_string_rows();
std::span<const tlb_row> tlb_strconv_rows();
std::span<const tlb_row> tlb_printf_rows();

// A position or length argument as a 32-bit integer: truncated toward
// zero, clamped to -2147483647 .. 2147483647; missing gives 2147483647.
int32_t tlb_str_int(double x);
// The elementwise shape of n arguments: the largest row and column counts;
// false (3200 set) when an argument is not conformable to it.
bool tlb_elem_shape(tl_matrix* const* args, int32_t n, int32_t* r, int32_t* c);
