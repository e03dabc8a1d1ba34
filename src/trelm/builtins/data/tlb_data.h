// The data interface, dataset side: block copies between the dataset and
// Trelm matrices (ov_data(), ov_sdata(), ov_store(), ov_sstore()), single
// cells (_ov_data() ...), strL heads, variable numbers by name, and views
// onto the dataset (ov_view(), ov_sview(), ov_subview() and their queries).
//
// Three argument forms are shared by the copies, the stores and the views:
// the observation argument i (a real column of observation numbers, or a
// two-column matrix of (first, last) ranges), the variable argument j (a
// real row of variable numbers, a missing scalar for all variables, or a
// string row) and an optional selection variable. The helpers below resolve
// them for other built-ins too.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"

struct syn_tsop;

// A variable named with operators (L.gdp) for the built-ins that turn such
// names into variables: false when found with a valid prefix (the record
// and number filled), true on failure. strict: the lookup's message and
// run-time error 3598 in tl_errcode; else silent, -111 in *var for a name
// not found. The name's last "." is cut during the call and put back.
bool ds_tsvar_lookup(syn_tsop* rec, int32_t* var, char* name, int strict);

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_data_rows();

// --- shared argument helpers --------------------------------------------------

// Row k of the observation argument as first..last (1-based, last may be
// first - 1 for an empty row): 0, or 1 when the row is invalid (callers fail
// with 3300).
int tl_ds_obs_range(const tl_matrix* i, int32_t k, int64_t* first, int64_t* last);

// Number of variables the variable argument selects: its columns, or for a
// missing 1 x 1 real every variable but "(e)".
int32_t tl_ds_varsel_count(const tl_matrix* j);
// Writes the selected variable numbers into out (room for count) and their
// number into *ncols: 0, or 1 with the code set (3300 for a number outside
// 1..K, 3500 for a name that cannot be resolved, after its message).
// String elements are single names here.
int tl_ds_varsel_fill(int32_t* ncols, int32_t* out, const tl_matrix* j, int32_t count);

// Element k of m as a variable reference. Mode 3 (copies, views): "" or a
// missing value select nothing (0), real 0 the exclusion of observations
// with missing values (-1). Mode 1 (stores): real 0 fails. A variable gives
// its number; a failure -2 with the code set (3300 or 3500).
int32_t tl_ds_var_ref(const tl_matrix* m, int64_t k, int mode);
int32_t tl_ds_var_ref_entry(const tl_matrix* m, int64_t k, int mode);

// Whether any of the n variables is missing at obs: for str a string test
// (an empty str# or strL cell), else a numeric test (at or above .).
bool tl_ds_obs_missing(int str, const int32_t* vars, int32_t n, int64_t obs);

// The largest row count of a copy or view.
constexpr int64_t TL_DS_MAX_ROWS = 2147483620;

// The built-ins.
void tlb_ov_data(int32_t m);
void tlb_ov_sdata(int32_t m);
void tlb_ov_store(int32_t m);
void tlb_ov_sstore(int32_t m);
void tlb__ov_data(int32_t m);
void tlb__ov_sdata(int32_t m);
void tlb__ov_store(int32_t m);
void tlb__ov_sstore(int32_t m);
void tlb__ov_strlpart(int32_t m);
void tlb_ov_varindex(int32_t m);
void tlb__ov_varindex(int32_t m);
void tlb_ov_view(int32_t m);
void tlb_ov_sview(int32_t m);
void tlb_ov_subview(int32_t m);
void tlb_ov_viewvars(int32_t m);
void tlb_ov_viewobs(int32_t m);
void tlb_isview(int32_t m);
void tlb_trelm_representation(int32_t m);
