// Blocks of observations: the store's cells read and written a run of
// observations at a time, for the loops that must not pay a look-up per
// observation (generate, replace, the block evaluator, drop and keep, expand).
//
// Each function gives exactly what the per-observation accessors give
// (ds_get_num, ds_set_num, a record copy); it only walks the records
// itself. Where the block's observations lie in one segment their records
// are ds_record_stride bytes apart and the loop steps by that; a block that
// crosses a segment boundary is addressed observation by observation. The
// storage type is looked at once per block, so the loop over the cells of
// one type has no type switch per cell, and where the mask decides a store
// of a double a select takes the place of a branch; the compiler turns what
// it can into vector code (this module is compiled without floating-point
// traps for that; the values are the same either way).
#pragma once
#include <cstdint>

#include "data/dataset.h"

// The values of numeric variable v at observations first .. first + n - 1
// into out[0 .. n-1], each what ds_get_num gives. n >= 1.
void ds_get_num_block(const dsadf* ds, uint32_t v, uint32_t first, int32_t n, double* out);

// For i < n, sets differs[i] to 1 where numeric variable v's value at
// observation first + i is not equal, as a number (!(a == b)), to its value
// at the observation before; leaves it as it is elsewhere. first >= 2,
// n >= 1. Where the cells lie in one segment, cells of whole numbers are
// compared as they are stored, the codes and the numbers being one to one.
void ds_num_differs(const dsadf* ds, uint32_t v, uint32_t first, int32_t n, uint8_t* differs);

// ds_num_differs for one variable alone, the positions given: at[k] gets
// the k-th i (in order) whose value differs from the one before; the
// count of them. grouped: the caller knows that each value's cells lie side
// by side (the data are sorted by v), and long runs of one value are passed
// over on a few of their cells.
int32_t ds_num_changes(const dsadf* ds, uint32_t v, uint32_t first, int32_t n, int32_t* at, bool grouped);

// The values of the numeric variables vars[0 .. nv-1] at observations
// first .. first + n - 1, row by row: out[i * ld + j] gets what ds_get_num
// gives for vars[j] at observation first + i. Where every variable is a
// double, a record's cells are read in one pass. n >= 1.
void ds_get_num_rows(const dsadf* ds, const uint32_t* vars, int32_t nv, uint32_t first, int32_t n, double* out,
                     int64_t ld);

// The rows of ds_get_num_rows where they lie in the store: when every
// variable is a double, their cells follow one another in the record in
// the order of vars, and observations first .. first + n - 1 lie in one
// segment, the address of the first variable's cell at observation first
// (the row of observation first + i starts i * *stride bytes further on,
// its nv doubles one after another); null otherwise. n >= 1.
const char* ds_num_rows_in_place(const dsadf* ds, const uint32_t* vars, int32_t nv, uint32_t first, int32_t n,
                                 uint64_t* stride);

// Stores x[i] at observation first + i of numeric variable v as ds_set_num
// stores it, for every i where mask is null or mask[i] is not 0; the other
// cells are left as they are. n >= 1.
void ds_set_num_block(dsadf* ds, uint32_t v, uint32_t first, int32_t n, const double* x, const uint8_t* mask);

// Stores x[i] into the cell at cells + i x stride as ds_set_num stores it
// into a variable of numeric type t: for cells that are not yet any
// variable's (a variable being added, ds_cell_filler). n >= 1.
void ds_encode_num_cells(uint16_t t, int32_t n, const double* x, char* cells, uint64_t stride);

// Reads and stores in one pass: old[i] receives what ds_get_num gives at
// observation first + i; where mask is null or mask[i] is not 0, and x[i]
// differs from old[i] as a number (!(x[i] == old[i]), so NaN always, and
// not -0 for 0), x[i] is stored as ds_set_num stores it and changed[i] is
// 1; otherwise the cell stays and changed[i] is 0. n >= 1.
void ds_update_num_block(dsadf* ds, uint32_t v, uint32_t first, int32_t n, const double* x, const uint8_t* mask,
                         double* old, uint8_t* changed);

// Removes every observation o of the dataset whose gone[o - 1] is not 0
// (gone has an entry per observation): the long strings of the removed cells are
// released, the kept records close up in their order, the dataset is cut
// to the kept observations and gives back the memory it no longer needs.
// A block of records at a time; nothing is allocated.
void ds_drop_obs_flagged(dsadf* ds, const uint8_t* gone);

// A numeric variable's value in every record ds_append_copies makes.
struct ds_cell_stamp {
    uint32_t v;
    double value;
};

// Appends copies of observations first .. first + n - 1 after the last
// observation: observation first + i is repeated ends[i] - ends[i - 1]
// times (ends[-1] counts as 0; ends never falls), the copies of one
// observation together and in the order of the observations they copy.
// A copy is its source's record; each of its strL cells gets a reference
// of its own to the source's value; then each stamp's variable holds the
// stamp's value as ds_set_num stores it. The records are had at once
// (ds_add_obs, unfilled) and written in one pass, on the threads where no
// strL variable needs its references counted; Break is polled by count.
// 0; ds_add_obs's code with nothing added; 909 when the list of strL
// variables cannot be had; 1 on Break, or a strL failure's code through
// err_dsa_rc, with every copy removed again. n >= 1.
int32_t ds_append_copies(dsadf* ds, uint32_t first, int64_t n, const uint32_t* ends, const ds_cell_stamp* stamps,
                         int32_t nstamps);
