// Moving elements between Trelm values: block and element copies across
// arrays and views of every element type, deep copies of struct and class
// instances, building and splitting complex values, the row-major <->
// column-major conversion that LAPACK needs, elementwise conformability
// and broadcasting, the missing-value test and fill, and the small shape
// and type checks of built-ins. Failures set tl_errcode and return 1 (the
// checks returning a count or 0 return -1).
//
// A block is (r0, c0) of dst and (r1, c1) of src, nr rows by nc columns,
// counted from 0; callers pass blocks that lie inside both values.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_value.h"

// Copy dispatchers.
int tl_copy_block(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                  int32_t nr, int32_t nc);
int tl_copy_elem(tl_matrix* dst, int32_t i0, int32_t j0, const tl_matrix* src, int32_t i1, int32_t j1);

// Members of the dispatchers.
void tl_copy_block_real(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                        int32_t nr, int32_t nc);
void tl_copy_all_real(tl_matrix* dst, const tl_matrix* src, int32_t rows, int32_t cols);
int tl_copy_block_ptr(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                      int32_t nr, int32_t nc);
int tl_copy_block_struct(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                         int32_t nr, int32_t nc);
int tl_copy_block_struct_n(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                           int32_t nr, int32_t nc, int32_t q);

// Deep copy of one struct or class instance into a slot (src may be NULL);
// the _n form copies members 0 to q only.
int tl_struct_assign(void** slot, tl_matrix* src);
int tl_struct_assign_n(void** slot, tl_matrix* src, int32_t q);

// Complex values from and into real planes.
void tl_cx_imag_from_real(tl_matrix* cx, int32_t r0, int32_t c0, int32_t nr, int32_t nc);
void tl_cx_imag_part(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                     int32_t nr, int32_t nc);
void tl_cx_set_imag(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                    int32_t nr, int32_t nc);

// Storage order for LAPACK; the header's rows and cols never change.
int tl_to_colmajor(tl_matrix* v);
int tl_from_colmajor(tl_matrix* v);

// Elementwise operands.
bool tl_conformable(int32_t r, int32_t c, const tl_matrix* v);
int64_t tl_bcast_index(int32_t r, int32_t c, int32_t i, int32_t j, const tl_matrix* v);

// Missing values.
int tl_any_missing(const tl_matrix* v, int allow_empty);
int tl_fill_missing(tl_matrix* v);
int tl_resize_missing(tl_matrix* v, int16_t type, int32_t rows, int32_t cols);

// Shape and type checks.
int tl_same_shape(const tl_matrix* a, const tl_matrix* b);
int64_t tl_vector_length(const tl_matrix* v);
int tl_need_real(const tl_matrix* v);
int tl_need_string(const tl_matrix* v);
int tl_need_scalar(const tl_matrix* v);
int tl_need_scalar_or_empty(const tl_matrix* v);
int32_t tl_arg_count(const void* v);
