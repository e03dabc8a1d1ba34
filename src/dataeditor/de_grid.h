// The Data Editor's grid record: everything one grid knows about the dataset
// it shows (which variables are columns, which observations are rows, where
// the view is scrolled, what is being edited), shared by the grid window and
// the engine-side functions that read the dataset for it.
//
// The window never computes a cell text, a geometry value or a command: it
// calls a deg_ function with the record. Calls back into the window (a
// redraw, an alert, the queue of typed commands) go through the record's
// de_ui slots, which the window fills; left empty, they do nothing, except
// submit, which types the command into the engine's keyboard queue with echo.
//
// Rows and columns are 1-based. Column c shows the c-th tracked variable;
// row r the r-th kept observation (row_to_obs). Columns right of the last
// variable and rows below the last observation are empty cells that stand
// for a new variable or observation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dataeditor/de_tracked.h"

struct de_cell {
    int32_t col = 1;
    int32_t row = 1;
};

// Selection kinds: one cell, a block, whole columns, whole rows.
enum : int32_t { DE_SEL_CELL = 0, DE_SEL_BLOCK = 1, DE_SEL_COLS = 2, DE_SEL_ROWS = 3 };

struct de_sel {
    int32_t kind = DE_SEL_CELL;
    int64_t c1 = 1, r1 = 1, c2 = 1, r2 = 1;
};

// Directions of a caret move.
enum : int32_t { DE_LEFT = 0, DE_RIGHT = 1, DE_UP = 2, DE_DOWN = 3 };

struct deGrid;

// What the engine side asks of the window. ctx is the window's own.
struct de_ui {
    void* ctx = nullptr;
    // Queues one command line as typed, with echo; 0 queued.
    int (*submit)(void* ctx, const char* line) = nullptr;
    // An alert: type 3 critical. Message and informative text are keys of
    // the interface's tables, or texts to show as they are; the informative
    // template is filled with the argument when one is given.
    void (*alert)(void* ctx, int type, const char* message, const char* informative, const char* argument) = nullptr;
    void (*beep)(void* ctx) = nullptr;
    void (*redraw)(void* ctx) = nullptr;
    void (*scrollbars)(void* ctx) = nullptr;
    // One pass of the window's event loop.
    void (*pump)(void* ctx) = nullptr;
    // Frees the record the window let go of (deg_request_release).
    void (*release)(void* ctx, deGrid* g) = nullptr;
    // Shows a text in the location field above the grid.
    void (*location)(void* ctx, const char* text) = nullptr;
};

constexpr int DE_VIS_COLS_MAX = 100;   // columns laid out at once
constexpr int DE_EMPTY_COLS = 100;     // width entries kept for empty columns right of the data
constexpr int DE_EMPTY_COL_WIDTH = 10;
constexpr int DE_IF_MAX = 2044;        // longest if-condition kept, "if " included
constexpr int DE_IN_MAX = 36;          // longest in-range kept, "in " included
constexpr int DE_EDIT_MAX = 10000;     // bytes of an edit text
constexpr int DE_MOVE_QUEUE = 20;

struct deGrid {
    // Font metrics and view bounds, set by the window.
    double text_height = 14;
    double char_width = 7;
    double view_width = 0, view_height = 0;

    // Geometry (de_geometry).
    double col_edges[DE_VIS_COLS_MAX + 1] = {};
    int32_t top_margin = 0, cell_pad = 3, vis_rows = 0, header_height = 0, row_pitch = 0;
    int32_t top_row = 1, left_col = 1, vis_cols = 1, text_pad = 3;
    int32_t vscroll_pos = 1, vscroll_range = 0;
    int32_t stub_chars = 4;

    de_cell cur, prev_cur, anchor;
    de_sel sel;
    // Width in characters (2 of padding included) of each column: one entry
    // per tracked column and DE_EMPTY_COLS more for the empty ones.
    std::vector<int32_t> col_widths;

    uint8_t editable = 0;
    uint8_t editing = 0;
    uint8_t edit_keeps_text = 0;
    uint8_t edit_refused = 0;  // a commit was refused: the edit goes on over its cell, its text to be selected
    uint8_t obs_filtered = 0;
    uint8_t vars_hidden = 0;
    uint8_t show_vlabels = 1;
    uint8_t all_vars_tracked = 0;
    uint8_t creating = 0;
    uint8_t needs_reload = 0;

    int32_t nrows = 0;
    std::string in_text, if_text, filter_title;
    std::vector<int32_t> obs_map;   // the observation of each kept row while filtered
    uint8_t filter_busy = 0;
    uint8_t filter_allowed = 1;
    uint8_t filter_pending = 0;
    uint8_t release_pending = 0;
    int32_t filter_keep_obs = 1;

    int32_t move_queue[DE_MOVE_QUEUE] = {};
    int32_t move_queue_last = -1;

    de_tracked tracked;
    std::string edit_text;   // the text being edited, or the current cell's edit text
    // The date mask of the window's mask box, for date and time formats.
    std::string date_mask;

    de_ui ui;
    // Cells whose text was built since the counter was last cleared: the
    // paint reads only what it shows.
    int64_t cells_read = 0;
    // The text last sent to the location field.
    std::string location_text;

    // Find in the grid (de_find): cancel asks a running search to stop at
    // its next cell; hit is -1 from a search's start, then 1 found, 0 none
    // (left at -1 when cancelled); wrapped once it went on from the start.
    uint8_t find_cancel = 0;
    uint8_t find_busy = 0;
    int8_t find_hit = -1;
    uint8_t find_wrapped = 0;
};

// Sets the record up for the dataset in memory (every variable tracked,
// no filter), in edit or browse mode. 0, or 909 when memory runs out.
int32_t deg_init(deGrid* g, bool editable);

// The observation a row shows: 0 for rows below 1; with a filter, the map's
// entry for rows up to nrows and N + (row - nrows) below them.
int64_t deg_row_to_obs(const deGrid* g, int64_t row);
// The variable number of a column, 0 for an empty column.
int32_t deg_col_to_var(const deGrid* g, int64_t col);
int32_t deg_ncols(const deGrid* g);

// The qualifiers the grid filters by, "if ..." and "in ..." as typed (empty
// for none). Refused with 130 "expression too long", the grid unchanged,
// when the condition passes DE_IF_MAX or the range DE_IN_MAX bytes; ignored
// while an evaluation runs.
int32_t deg_set_qualifiers(deGrid* g, const std::string& if_text, const std::string& in_text);

// The current column's variable: its name, label, display format, storage
// type ("byte" ... "str#", "strL") and value-label set; all empty for an
// empty column.
struct deg_var_facts {
    std::string name, label, format, type, vlname;
};
deg_var_facts deg_cur_var(const deGrid* g);

// After every change of the current cell or the origin: unless a cell is
// being edited, edit_text becomes the current cell's edit text.
void deg_cell_changed(deGrid* g);

// Sets needs_reload and queues the command as typed with echo.
int deg_run_command(deGrid* g, const char* line);

// Drops the filter and the hidden variables and tracks every variable.
void deg_reset_to_all_vars(deGrid* g);

// The variables' count less "(e)", the estimation-sample marker.
int32_t deg_dataset_var_count();
