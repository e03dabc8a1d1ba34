// Views onto the dataset: a tl_matrix of organisation (cu3) 1 to 4 whose
// data block is a descriptor naming dataset cells instead of holding
// elements. Rows and columns of a view count from 0; variables and
// observations from 1. Reads outside the dataset give "." or ""; writes
// outside it change nothing.
//
//   org 1, range view:         int32 var[cols]; int32 first
//   org 2, list view:          int32 var[cols]; int32 obs[rows]
//   org 3, op.var range view:  fv_toc* ctx; int32 col[cols]; int32 first
//   org 4, op.var list view:   fv_toc* ctx; int32 col[cols]; int32 obs[rows]
//
// The context of an op.var view is a factor-variable table (fvl::fv_toc,
// src/matrix) kept at the level reserved for views; the view holds one of
// its references.
#pragma once
#include <cstdint>

#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "trelm/vm/tlv_value.h"

namespace fvl {
struct fv_toc;
}
using tl_fv_table = fvl::fv_toc;

constexpr int8_t TL_VIEW_RANGE = 1;
constexpr int8_t TL_VIEW_LIST = 2;
constexpr int8_t TL_VIEW_OPVAR_RANGE = 3;
constexpr int8_t TL_VIEW_OPVAR_LIST = 4;

// Buffer size for tl_view_get_str.
constexpr int32_t TL_VIEW_STRBUF = 2048;

// Creation. The descriptor is left for the creator to fill through the
// descriptor accessors below.
tl_matrix* tl_new_view(int16_t type, int8_t org, int32_t rows, int32_t cols);
int64_t tl_view_size(int8_t org, int32_t rows, int32_t cols);

// The descriptor's parts.
int32_t* tl_view_cols(const tl_matrix* v);   // variable numbers (org 1, 2) or expanded-column indices (3, 4)
int32_t* tl_view_first(const tl_matrix* v);  // org 1 and 3: the first observation
int32_t* tl_view_obs(const tl_matrix* v);    // org 2 and 4: the observation of each row
tl_fv_table* tl_view_context(const tl_matrix* v);  // org 3 and 4; NULL otherwise or once discarded
void tl_view_set_context(tl_matrix* v, tl_fv_table* ctx);

// Element access.
int32_t tl_view_row_obs(const tl_matrix* v, int32_t i);
double tl_view_get_real_any(const tl_matrix* v, int32_t i, int32_t j);
// Range views, the common case, are read inline: two look-ups in the
// descriptor, the bounds, the store's accessor.
inline double tl_view_get_real(const tl_matrix* v, int32_t i, int32_t j)
{
    if (v->cu3 != TL_VIEW_RANGE) return tl_view_get_real_any(v, i, j);
    const auto* d = static_cast<const int32_t*>(v->data);
    const int32_t x = d[j];
    const int64_t o = int64_t(d[v->u2]) + i;
    if (x < 1 || static_cast<uint32_t>(x) > ds_K || o < 1 || o > int64_t(ds_N)) return MV_SYS;
    return ds_get_num(ds_current, static_cast<uint32_t>(x), static_cast<uint32_t>(o));
}
void tl_view_put_real(const tl_matrix* v, int32_t i, int32_t j, double x);
// Block reads of a real view (refreshed), each value what tl_view_get_real
// gives: plain views read runs of consecutive observations straight from
// the store's records, op.var views go cell by cell. Rows r0 .. r0 + nr - 1
// of column j into out[0 .. nr - 1]:
void tl_view_read_col(const tl_matrix* v, int32_t j, int32_t r0, int32_t nr, double* out);
// ... and of columns c0 .. c0 + nc - 1 into out, row by row, ld doubles
// from the start of a row to the start of the next.
void tl_view_read_rows(const tl_matrix* v, int32_t r0, int32_t nr, int32_t c0, int32_t nc, double* out, int64_t ld);
// The rows of a range view from r0 that lie in place in the store's
// records (see ds_num_rows_in_place), as one run: the address of row r0's
// first cell, with *len (1 .. nr) the rows of the run, the row of r0 + i
// starting i * *stride bytes further on with its cols doubles (not always
// on 8-byte boundaries). Null where row r0 does not lie in place (another
// view, a row outside the dataset, another storage type or layout), when
// tl_view_read_rows serves. A run ends where a segment of records does, so
// a loop over many rows takes them run after run without a buffer.
const char* tl_view_rows_in_place_run(const tl_matrix* v, int32_t r0, int32_t nr, uint64_t* stride, int32_t* len);
// True when the block reads of v may run in several threads at once (they
// only read the store); an op.var view evaluates through shared tables.
inline bool tl_view_reads_in_parallel(const tl_matrix* v) { return v->cu3 == TL_VIEW_RANGE || v->cu3 == TL_VIEW_LIST; }
double tl_view_get_lin(const tl_matrix* v, int64_t k);
void tl_view_put_lin(const tl_matrix* v, int64_t k, double x);
char* tl_view_get_str(const tl_matrix* v, int32_t i, int32_t j, char* buf);
char* tl_view_get_str_lin(const tl_matrix* v, int64_t k, char* buf);
void tl_view_put_str(const tl_matrix* v, int32_t i, int32_t j, const char* text);
// Reads a cell into a caller-owned string block (int32 count, then the
// text): count := length + 1, or 0 for "". The block needs 4 +
// TL_VIEW_STRBUF bytes.
void* tl_view_get_strblk(const tl_matrix* v, int32_t i, int32_t j, void* block);
void* tl_view_get_strblk_lin(const tl_matrix* v, int64_t k, void* block);

// Upkeep.
int tl_view_refresh(const tl_matrix* v);
int tl_view_no_opvars(const tl_matrix* v);
void tl_view_release_context(tl_matrix* v);
void tl_views_drop_contexts();
void tl_views_var_moved(int32_t a);
// Variable from moved to position to (the data layer's var_moved): every
// view's columns, and the tables of op.var views, follow their variables.
void tl_views_var_moved_to(uint32_t from, uint32_t to);
// Variables left the dataset (the data layer's vars_dropped): views follow
// the variables that stay and lose the gone ones, for good unless a kept
// copy of the variables brings them back.
void tl_views_vars_dropped(const uint8_t* gone, uint32_t keep);
// A copy of the variables was kept, came back or was forgotten (the data
// layer's vars_copy, what a ds_copy_notice): a view whose variable was in
// the copy stands on it again once the copy comes back (restore), wherever
// it was moved or however it went in between.
void tl_views_vars_copy(int64_t key, int what);
// Forgets every kept copy (a new session).
void tl_views_forget_copies();
// A new factor-variable table describing the view's columns: a deep copy of
// an op.var view's table, one plain term per column of a plain view; NULL
// on failure.
tl_fv_table* tl_view_fv_table(const tl_matrix* v);
