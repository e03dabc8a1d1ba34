// One built-in function, written once: the name the compiler finds, the
// handler number compiled code calls it by, the result type the compiler
// assumes, the argument range and the handler. Each family of built-ins
// lists its rows next to its handlers; the table of built-ins (tlb_table)
// derives the compiler's rows and the machine's handler table from them.
//
// Compiled code, in memory and in object files (.mo, .mlib), holds the
// number: once given it never changes, and a second name of the same
// built-in takes the same number and handler.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_vm.h"

struct tlb_row {
    const char* name;
    int32_t number;          // 1 to TL_BUILTIN_HANDLERS - 1
    tl_builtin_fn handler;
    uint8_t eltype;          // 0 transmorphic, 1 real, 2 string, 3 complex, 4 numeric, 5 pointer
    uint8_t orgtype;         // 0 matrix, 1 scalar, 2 vector, 3 rowvector, 4 colvector
    int32_t min_args;
    int32_t max_args;        // TL_ANY_ARGS (200) stands for any number
    // The arguments whose views the machine hands the handler as arrays of
    // their cells, giving back what it leaves in them (tl_call_builtin), a
    // bit for each (the last for it and all after it): those whose elements
    // the handler reads from their data blocks. 0 when it reads every view
    // through the view's accessors itself.
    uint32_t views = 0;
};
constexpr uint32_t TLB_VIEWS_AS_ARRAYS = 0xffffffffu;
// All but the first: an output the handler writes through or makes a view
// of itself.
constexpr uint32_t TLB_VIEWS_BUT_FIRST = 0xfffffffeu;
// Argument k (from 1) alone, for a handler that reads the others' views
// itself (a large one among them, which an array would copy).
constexpr uint32_t tlb_view_arg(int k) { return 1u << (k - 1); }
