// The sort command: puts the observations (or an in-range) in ascending
// order of a varlist and records the order in the sort-order list.
#pragma once
#include <cstdint>

struct cmd_ctx;
struct syn_block;

// sort varlist [in] [, stable]; the hidden options _ivec, _ivar, _swap
// (the ways records move, all giving the same order) and index(varname)
// serve the ado-files that call it.
int32_t cmd_sort(cmd_ctx& ctx);

// sort varlist, index(name): the data sorted by b's varlist, ties ordered
// by the index variable after the index (when long or double) has been
// applied as far as it is a valid order. Called from elsewhere than the
// command, Break is held off while it runs.
int32_t dm_sort_by_index(const syn_block* b, const char* name, bool from_command);
