// What the grid's selection stands for in the dataset (the variables of
// selected columns, the observations of selected rows) and the changes of
// the tracked columns made from it; and the parse of an edit or browse line
// into the grid.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct deGrid;

// Parses the rest of an edit or browse line (a varlist, if, in and the
// option [no]label) into the grid, which changes only when the whole line
// is good: the parser's code, or 130 "expression too long" for a condition
// over 2,044 bytes or a range over 36 ("if " and "in " counted).
int32_t deg_parse_edit_command(deGrid* g, const char* line);

// The names of the selected variables, blank-separated, at most max of
// them: whole columns, or a block too with block set; empty otherwise.
std::string deg_sel_varlist(const deGrid* g, int32_t max, bool block, int32_t* count);
// 0 all selected variables strings (or none), 1 all numeric, 2 mixed, 3 the
// selection is no selection of whole variables.
int32_t deg_sel_var_kinds(const deGrid* g);
// The selected observations as "first/last" (or the first alone): whole
// rows, or a block with block set; empty otherwise.
std::string deg_sel_obs_range(const deGrid* g, bool block, int32_t* count);
bool deg_sel_obs_bounds(const deGrid* g, int64_t* first, int64_t* last, int32_t* count);
int32_t deg_sel_ncols(const deGrid* g, bool block);
// The dataset positions of the variables under the selection's columns,
// whatever its kind, ascending and each once (empty columns left out).
std::vector<int32_t> deg_sel_varnums(const deGrid* g);
int32_t deg_sel_nrows(const deGrid* g, bool block);
bool deg_var_before_sel(const deGrid* g, std::string* name);
bool deg_var_after_sel(const deGrid* g, std::string* name);

// These variables become the columns, in this order; the current column
// stays inside them.
void deg_set_tracked_vars(deGrid* g, const std::vector<std::string>& names);
// The same with the variables' numbers known (detv_set_vars).
void deg_set_tracked_varnums(deGrid* g, const std::vector<std::string>& names, const std::vector<int32_t>& varnums);
// Of a selection of whole columns: drops the selected columns, or keeps
// only them.
void deg_hide_selected_vars(deGrid* g);
void deg_show_only_selected_vars(deGrid* g);
// True when no variable is hidden or the name is a column.
bool deg_is_var_tracked(const deGrid* g, const char* name);
