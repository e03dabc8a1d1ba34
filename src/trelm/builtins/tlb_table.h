// The table of built-in functions, derived from the rows each family lists
// (tlb_row.h): the compiler's rows, one per name with its handler number,
// the result type the compiler assumes and the argument range, and the
// handler table that the virtual machine calls by number. The compiler
// reads the rows through tlc_builtin_index and tlc_builtin_at
// (tlc_builtin_names.h); at run time a built-in is reached by its number.
#pragma once
#include <cstdint>
#include <vector>

#include "trelm/builtins/tlb_row.h"
#include "trelm/compiler/tlc_builtin_names.h"

struct tl_builtin_rec {
    char name[132];     // NUL-terminated, rest zero; empty ends the table
    int32_t handler;    // the handler number
    uint8_t eltype;     // 0 transmorphic, 1 real, 2 string, 3 complex, 4 numeric, 5 pointer
    uint8_t orgtype;    // 0 matrix, 1 scalar, 2 vector, 3 rowvector, 4 colvector
    uint8_t reserved[2];
    int32_t min_args;
    int32_t max_args;   // 200 stands for any number
};
static_assert(sizeof(tl_builtin_rec) == 148);

constexpr int32_t TL_BUILTIN_HANDLERS = 3000;  // handler indexes 0 to 2999
constexpr int32_t TL_ANY_ARGS = 200;

// Copies the rows into a heap block and points the virtual machine at the
// handler table: 0, or 1 when the block cannot be had (nothing is then
// installed, and the matrix language must not start).
int tlc_builtins_init();
void tlc_builtins_free();
// Every family's rows, in the order the compiler searches them.
std::vector<tlb_row> tlb_all_rows();
// The rows in force (null while the table is absent).
const tl_builtin_rec* tlc_builtin_rows();

// The handlers of this table's built-ins.
// The core built-ins (rows(), J(), exit() ...) are in tlb_core.h.
void tlb_abs(int32_t m);
void tlb_callersversion(int32_t m);
