// Selection, ordering and row permutation: select(), ov_select(),
// selectindex(), order() and _collate().
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_value.h"

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_order_rows();

// What a 0/1 selector picks out of X: direction 1 rows, 2 columns; count
// the marked entries; scalar set when X and the selector are both 1 x 1.
struct tl_select_plan {
    int dir = 0;
    int32_t count = 0;
    bool scalar = false;
};
// The checks and the count; 0, or 1 with the code set.
int tl_select_plan_make(tl_matrix* X, const tl_matrix* v, tl_select_plan* plan);

void tlb_select(int32_t m);
void tlb_ov_select(int32_t m);
void tlb_selectindex(int32_t m);
void tlb_order(int32_t m);
void tlb__collate(int32_t m);
