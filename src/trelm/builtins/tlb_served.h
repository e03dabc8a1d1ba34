// Built-ins served from above: families whose rows (name, handler number,
// result type, argument range) are the table's like any other, so that the
// compiler binds them and object files hold their numbers, but whose
// handlers live in a layer that builds on the language (the document
// writers of src/bridges). That layer installs each handler at start-up
// through tlb_serve, which fills its slot of trelm_hooks.served
// (trelm/hooks.h); until then a call stops with 3996.
//
// Each family owns a fixed range of handler numbers, reserved whole so
// that the family can grow without taking numbers from another:
//   2700 to 2799   the Word document built-ins (_docx_*)
//   2800 to 2899   the PDF document built-ins (_pdf_*)
//   2900 to 2999   the project store built-ins (_proj_*)
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_vm.h"

constexpr int32_t TLB_SERVED_FIRST = 2700;
constexpr int32_t TLB_SERVED_COUNT = 300;
constexpr int32_t TLB_DOCX_FIRST = 2700;
constexpr int32_t TLB_DOCX_LAST = 2799;
constexpr int32_t TLB_PDF_FIRST = 2800;
constexpr int32_t TLB_PDF_LAST = 2899;
constexpr int32_t TLB_PROJ_FIRST = 2900;
constexpr int32_t TLB_PROJ_LAST = 2999;

// The rows of the Word document family.
std::span<const tlb_row> tlb_docx_rows();
// The rows of the PDF document family.
std::span<const tlb_row> tlb_pdf_rows();
// The rows of the project store family.
std::span<const tlb_row> tlb_proj_rows();

// Installs fn as the handler of the served built-in of that name: 0, or 1
// when no served row has the name (nothing changes).
int tlb_serve(const char* name, tl_builtin_fn fn);
