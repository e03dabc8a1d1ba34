// Cell access and structure changes of a dataset.
//
// Variables and observations are numbered from 1 (observation 0 is the
// scratch record). The accessors do not check their arguments: callers pass
// valid numbers. ds_get_num and ds_set_num are the hottest code of the
// store.
#pragma once
#include <cstdint>

#include "data/dataset.h"

struct strl_gso;
struct syn_block;

// Numeric cells.
double ds_get_num(const dsadf* ds, uint32_t v, uint32_t o);
double ds_set_num(dsadf* ds, uint32_t v, uint32_t o, double x);
int32_t ds_get_double_int(const dsadf* ds, uint32_t v, uint32_t o);
void ds_put_int_as_double(dsadf* ds, uint32_t v, uint32_t o, int32_t x);
int32_t ds_get_long_raw(const dsadf* ds, uint32_t v, uint32_t o);
void ds_put_long_raw(dsadf* ds, uint32_t v, uint32_t o, int32_t x);
uint8_t ds_get_byte_raw(const dsadf* ds, uint32_t v, uint32_t o);
void ds_put_byte_raw(dsadf* ds, uint32_t v, uint32_t o, uint8_t x);

// String cells.
char* ds_get_str(const dsadf* ds, uint32_t v, uint32_t o, char* dst);
char* ds_get_str_n(const dsadf* ds, uint32_t v, uint32_t o, char* dst, int64_t max);
void ds_set_str(dsadf* ds, uint32_t v, uint32_t o, const char* text);
void ds_put_str(dsadf* ds, uint32_t v, uint32_t o, const char* text);
int32_t ds_set_str_bytes(dsadf* ds, uint32_t v, uint32_t o, int type, int64_t len, const char* bytes);
int ds_put_str_gso(dsadf* ds, uint32_t v, uint32_t o, const strl_gso* value);
int32_t ds_set_str_gso(dsadf* ds, uint32_t v, uint32_t o, strl_gso* value);
strl_gso* ds_get_str_gso(const dsadf* ds, uint32_t v, uint32_t o, int* err);
strl_gso* ds_get_str_gso0(const dsadf* ds, uint32_t v, uint32_t o, int* err);
strl_gso* ds_get_strl_gso(const dsadf* ds, uint32_t v, uint32_t o, int* err);
strl_gso* ds_get_str_head(const dsadf* ds, uint32_t v, uint32_t o, int64_t len, int* err);
strl_gso* ds_get_str_n_gso(const dsadf* ds, uint32_t v, uint32_t o, int64_t len, int* err);
struct dsablobdf* ds_strl_blob(const dsadf* ds, uint32_t v, uint32_t o);
void ds_get_strl(const dsadf* ds, uint32_t v, uint32_t o, struct dsablobdf** blob, strl_gso** value);
void ds_get_strl_raw(const dsadf* ds, uint32_t v, uint32_t o, struct dsablobdf** blob, strl_gso** value);
void ds_set_strl_blob(dsadf* ds, uint32_t v, uint32_t o, struct dsablobdf* blob);
int ds_set_strl_gso(dsadf* ds, uint32_t v, uint32_t o, strl_gso* value);
int ds_set_strl_gso_vo(dsadf* ds, uint32_t v, uint32_t o, strl_gso* value);
int ds_set_strl_copy(dsadf* ds, uint32_t v, uint32_t o, const strl_gso* value);
int32_t ds_set_strl_bytes(dsadf* ds, uint32_t v, uint32_t o, int type, int64_t len, const char* bytes);
int ds_strl_copy(dsadf* ds, uint32_t v, uint32_t o, uint32_t src_v, uint32_t src_o);
int ds_strl_copy_vo(dsadf* ds, uint32_t v, uint32_t o, uint32_t src_v, uint32_t src_o);

// Records and other access.
char* ds_cell_ptr(const dsadf* ds, uint32_t v, uint32_t o);
char* ds_record_ptr(const dsadf* ds, uint32_t o);
void ds_swap_records(dsadf* ds, uint32_t a, uint32_t b);
void ds_copy_record(dsadf* ds, uint32_t to, uint32_t from);
void ds_put_record(dsadf* ds, const char* bytes, uint32_t o, int64_t len);
uint64_t ds_get_lrec(const dsadf* ds);
int64_t ds_strl_maxlen(const dsadf* ds, const syn_block* touse, uint32_t v, int64_t stop_at);
int64_t ds_strl_mem_estimate(dsadf* ds, uint32_t v);

// Structure changes.
int32_t ds_add_var(dsadf* ds, uint16_t type, const char* name, const char* format);
int32_t ds_add_obs(dsadf* ds, int64_t n, int fill);
void ds_trunc_obs(dsadf* ds, uint32_t n);
void ds_trunc_obs_keep(dsadf* ds, uint32_t n);
void ds_trunc_obs_raw(dsadf* ds, uint32_t n);
void ds_clear_obs(dsadf* ds);
void ds_trunc_vars(dsadf* ds, uint32_t k, int clear);
void ds_trunc_vars_keep(dsadf* ds, uint32_t k);
uint8_t* ds_drop_open(dsadf* ds, uint8_t value);
int32_t ds_drop_flagged(dsadf* ds, uint8_t* mask, int clear);
void ds_drop_close(dsadf* ds, uint8_t* mask);
int32_t ds_drop_var(dsadf* ds, uint32_t v, int clear);
void ds_drop_marked_obs(dsadf* ds, uint32_t marker_v);
void ds_move_var(dsadf* ds, uint32_t from, uint32_t to, syn_block* varlist, int renumber);
void ds_recompute_offsets(dsadf* ds);
void ds_note_var_change(uint32_t v);
void ds_note_new_vars(uint32_t n);

// Change counters that tell the interface what changed.
extern int32_t ds_change_count, ds_obs_change_count, ds_change_events, ds_varlabel_change_count,
    vl_change_count, fmt_change_count, ds_sort_change_count, ds_char_change_count, ds_snapshot_change_count,
    ds_varname_change_count;
extern uint8_t ds_order_changed, ds_editor_reload;
extern uint32_t ds_K_known;
