// The sort command: puts the observations (or an in-range) in ascending
// order of a varlist and records the order in the sort-order list.
#pragma once
#include <cstdint>

// sort varlist [in] [, stable]; the hidden options _ivec, _ivar, _swap and
// index(varname) serve the ado-files that call it.
int32_t cmd_sort();

// Sorts the in-range of the dispatcher's parse by its varlist (the kernel,
// data/sort.h, with the parse's variables and range). method: 0 automatic,
// 1 index vector, 2 index variable, 3 record swapping (all give the same
// order).
int32_t dm_sort_data(bool stable, int method);

// sort varlist, index(name): the data sorted by the varlist, ties ordered
// by the index variable after the index (when long or double) has been
// applied as far as it is a valid order. Called from elsewhere than the
// command, Break is held off while it runs.
int32_t dm_sort_by_index(const char* name, bool from_command);

// Lends the sort kernel the sort-seed generator and the running command's
// if-condition.
void dm_sort_install();
