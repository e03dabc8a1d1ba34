// The observation filter (an if-condition and an in-range, without changing
// the dataset) evaluated into the map from rows to observations, and the
// refresh of the grid after every command, which also carries out the
// caret moves held back while an edit's commands ran.
#pragma once
#include <cstdint>

struct deGrid;
struct de_cell;

// Refresh flags.
enum : int32_t { DE_REFRESH_VARS = 2, DE_REFRESH_OBS = 4, DE_REFRESH_VARS_KEEP_COL = 8 };

// Evaluates filter_title into obs_map, keeping the cursor on the same
// observation when it still passes. A second call while one runs returns
// at once. False when the window let go of the record meanwhile: it is
// gone, and the caller must not touch it again.
bool deg_apply_filter(deGrid* g);
// The refresh after a command: flags as above; topleft the origin to show
// again (none: the present one).
void deg_refresh(deGrid* g, int32_t flags, const de_cell* topleft, bool focus_grid);
// The dataset changed: the filter is evaluated again when filter_allowed is
// set, else marked pending; then the refresh. False as deg_apply_filter.
bool deg_data_changed(deGrid* g, int32_t flags);
// A caret move at once, or held back (at most 20) while a command runs.
void deg_queue_move(deGrid* g, int32_t direction, bool deferred);

// The window wants the record gone: at once, or once a running evaluation
// (which pumps the window's events) has returned. The window's release
// slot frees it.
void deg_request_release(deGrid* g);
