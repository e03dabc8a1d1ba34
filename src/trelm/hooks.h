// The matrix language's seam to the layers above it: the slots those layers
// fill at start-up, each with a note of who fills it. An empty slot means
// the service is absent.
#pragma once
#include <cstdint>

#include "trelm/builtins/tlb_served.h"
#include "trelm/vm/tlv_vm.h"

struct trelm_hooks_t {
    // The handlers of the built-ins whose rows the table holds but whose
    // work lives above the language (tlb_served.h), by handler number less
    // TLB_SERVED_FIRST. The Word document and project store built-ins are
    // filled by bridges_install (src/bridges/docx, src/bridges/project); a
    // slot left empty answers 3996.
    tl_builtin_fn served[TLB_SERVED_COUNT] = {};
    // The PDF document builder (filled by bridges_install, src/bridges/pdf):
    // made as start-up has it (no documents, tables or paragraphs) as the
    // language starts and when a session is reset, and the documents of a
    // nesting level closed when the environment is cleared.
    int (*pdf_init)() = nullptr;
    int (*pdf_clear)(int32_t level) = nullptr;
};
extern trelm_hooks_t trelm_hooks;
