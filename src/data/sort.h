// Sorting observations: the one sort kernel behind the sort command, the
// by-driver's sort and the index sorts that statistical and graph code call.
//
// Order of values, everywhere: numbers ascending with every missing value
// after every number and . before .a before ... .z; str# by their bytes
// (unsigned) up to the first NUL, a prefix before its longer extensions;
// strL by their bytes over the shorter length, then the shorter first;
// several keys lexicographically in list order.
//
// Every sort has the same shape: a pre-scan that finds keys already in
// order (nothing moves, no random number is drawn) or in exactly reversed
// order (the range is reversed, so tied runs are reversed too); otherwise
// a shuffle of random transpositions drawn from the sort-seed generator and
// a quicksort whose pivot is the last element and which takes runs equal to
// the pivot out of both halves. Tied keys therefore come out in an order
// fixed by the sort seed: a sort that is not stable repeats itself exactly
// for the same data and seed. A stable sort adds the position as last key.
//
// The quicksort runs on extracted keys (the first key packed into 64 bits,
// further keys in columns), never on the cells, and the result is a
// permutation; the data or the index are changed only once it is complete,
// so Break or a lack of memory leave them as they were.
#pragma once
#include <cstdint>

// How the records of a data sort are moved. Every method gives the same
// order (they see the same draws and the same comparisons); they are kept
// for the callers that name one.
enum : int { DM_SORT_AUTO = 0, DM_SORT_IVEC = 1, DM_SORT_IVAR = 2, DM_SORT_SWAP = 3 };

// What the pre-scan found.
enum : int { DM_SHAPE_EQUAL = 0, DM_SHAPE_ASCENDING = 1, DM_SHAPE_DESCENDING = 2, DM_SHAPE_MIXED = 3 };

// Sorts observations first..last of the current dataset by the variables
// vars[0..nvars-1] and records the order: the sort-order list becomes the
// variables (repeats left out) when the range is the whole dataset; a
// partial range empties it, unless all its observations tie. With stable,
// tied observations keep their order. Advances the sort-order change
// counter on success. 0; 1 on Break; 909 without memory; 103 (with its
// message) when stable is asked with maxvar - 1 or more keys; 198 for bad
// arguments. On any failure the data and the sort-order list are as they
// were.
int32_t dm_sort_data_vars(const int32_t* vars, int32_t nvars, int32_t first, int32_t last, bool stable, int method);

// Compares observations a and b of the current dataset by the variables:
// -1, 0 or 1.
int dm_sort_cmp_obs(const int32_t* vars, int32_t nvars, uint32_t a, uint32_t b);

// Puts the n observation numbers of obs (each 1..N) in ascending order of
// the variables' values at those observations: pre-scan, then ntrans
// random transpositions over the n positions and the quicksort. With
// stable, ties keep the order they have in obs. *shape (when given) tells
// what the pre-scan found. 0; 1 on Break and 909 without memory (obs then
// unchanged); 198 for bad arguments.
int32_t dm_sort_obs(const int32_t* vars, int32_t nvars, uint32_t* obs, int64_t n, int64_t ntrans, bool stable,
                    int* shape);

// Moves the records of the whole dataset so that observation p (1..n)
// holds the record that observation obs[p - 1] holds now; obs must be a
// permutation of 1..N. All or nothing: 0, 1 on Break, 909 without memory,
// 198 when obs is no permutation. Neither the sort-order list nor a change
// counter is touched.
int32_t dm_sort_apply_order(const uint32_t* obs, int64_t n);

// The sort-order list of the current dataset becomes the variables (repeats
// left out, cut to the list's room).
void dm_sort_list_set(const int32_t* vars, int32_t nvars);
// Whether the variables are a prefix of the sort-order list.
bool dm_sort_list_has_prefix(const int32_t* vars, int32_t nvars);

// The random positions of the shuffles, for other code that shuffles before
// sorting: the generator the layer above lends (the sort seed's), else one
// of the same kind kept here. dm_sort_draw_range sets the range [low, high];
// each dm_sort_draw gives one position in it.
void dm_sort_draw_range(int32_t low, int32_t high);
int32_t dm_sort_draw();
// n draws at once, the same as n calls of dm_sort_draw.
void dm_sort_draws(int32_t* out, int64_t n);

// For tests: data sorts whose permutation buffer (observations x record
// width) would exceed this many bytes move the records along the cycles
// of the permutation instead of through a buffer.
extern uint64_t dm_sort_buffer_max;
// For tests: the quicksort partitions ranges side by side on the threads
// until they are this short at most (or an eighth of the observations per
// thread, when that is longer), then sorts each on one thread.
extern int64_t dm_sort_leaf_min;
