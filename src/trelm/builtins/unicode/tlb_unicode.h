// The machine's handlers of the Unicode built-ins: each moves its arguments
// from the operand stack into the values of the Unicode kernels
// (src/unicode: tlb_uconv, tlb_ustr, tlb_uregex, tlb_uword, tlb_ulocinfo), runs the
// kernel and pushes its result, or leaves the stack as it was with the
// kernel's error code and the built-in's name for the traceback.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_vm.h"

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_unicode_rows();
