// Subscripts of the matrix language: list subscripts x[i,j] and x[i] and
// range subscripts x[|i,j\k,l|], read into a new value and assigned into
// the target in place. A subscript holds 1-based positions; a lone missing
// value stands for every row or column, and a missing corner of a range
// leaves that end open. Each handler starts with the instruction pointer on
// its opcode and leaves it on its last operand word; on failure the stack
// is left as it was and tl_errcode says why.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"

// Turns a real subscript operand (array or view) into 0-based positions
// within extent. pos needs room for max(elements of op, extent), at least
// 1. Returns the count, or -1 with 3301 for a position outside 1..extent;
// *all is set when a lone missing value selected the whole extent.
int32_t tl_sub_index_list(int32_t* pos, int* all, const tl_matrix* op, int32_t extent);

// The rows x columns selection of x as a new value of x's element type
// (count 0). Struct and class elements are shared when x is a temporary
// (count 1), else copied by value. NULL with the error set.
tl_matrix* tl_sub_extract(tl_matrix* x, int32_t nrows, const int32_t* rows, int32_t ncols, int all_cols,
                          const int32_t* cols);

// Writes v, exactly nrows x ncols, into the selected cells of t; 0, or 1
// with the error set (cells written before a failure keep their values).
int tl_sub_assign_list(tl_matrix* t, const tl_matrix* v, int32_t nrows, const int32_t* rows, int32_t ncols,
                       int all_cols, const int32_t* cols);

// t[i,j] = v and t[i] = v; 0, or 1 with the error set.
int tl_sub2_assign(tl_matrix* t, const tl_matrix* v, const tl_matrix* i, const tl_matrix* j);
int tl_sub1_assign(tl_matrix* t, const tl_matrix* v, const tl_matrix* i);

// A block of a value, both corners counted from 0 and included.
struct tl_range_box {
    int32_t first_row;
    int32_t first_col;
    int32_t last_row;
    int32_t last_col;
};

// Interprets the range matrix r against the shape of x; 0, or 1 with 3301.
int tl_range_bounds(tl_range_box* box, const tl_matrix* x, const tl_matrix* r);
// Copies v into the block of t that r selects; 0, or 1 with the error set.
int tl_range_put(tl_matrix* t, const tl_matrix* v, const tl_matrix* r);

void tl_op_sub2_get();              // 91
void tl_op_sub2_store_slot();       // 92
void tl_op_sub1_get();              // 93
void tl_op_sub1_store_slot();       // 94
void tl_op_sub2_store_slot_pop();   // 95
void tl_op_sub1_store_slot_pop();   // 96
void tl_op_sub1_store();            // 115
void tl_op_sub2_store();            // 116
void tl_op_range_get();             // 22
void tl_op_range_store_slot();      // 24
void tl_op_range_store_slot_pop();  // 44
void tl_op_range_store();           // 117

// Puts this module's handlers into the table.
void tl_ops_sub_fill(tl_op_handler* table);
