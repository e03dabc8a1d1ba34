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

// The permutation of order(): p[0..n-1] the row numbers of X (n >= 1)
// shuffled by the sort seed's generator (2n draws), so that ties end in an
// order that only the seed and the count decide, then sorted by keys
// (keys[0] the count, at least 1, then 0-based columns, -2 - c for a
// descending column c). Real and complex keys go by ranks unless by_rows,
// which compares the rows themselves (the path of strings and of keys
// holding NaN): both give the same permutation. 0, or 1 with tl_errcode set.
int tl_order_perm(const tl_matrix* X, const int32_t* keys, int32_t* p, int64_t n, bool by_rows);

void tlb_select(int32_t m);
void tlb_ov_select(int32_t m);
void tlb_selectindex(int32_t m);
void tlb_order(int32_t m);
void tlb__collate(int32_t m);
