// The graph editor's state in each graph context: what the editor programs
// set through _gedi and what the event messages, the contextual toolbar and
// the overlay read, with the operations all of them share (reset,
// selection, the two object-kind tables, the graph object's dirty member,
// the editor's debug level).
#pragma once
#include <cstdint>
#include <vector>

constexpr int GR_ED_WORD_BYTES = 130;   // a type word with its NUL
constexpr int GR_ED_OBJ_BYTES = 5293;   // an object name with its NUL

// The data values the overlay last read for the selected plot: per drawn
// observation its x, y, x2, y2 and label position (missing where the plot
// has no such variable), so that redraws while the selection stays read
// the serset once. Forgotten whenever a plot selection is set or cleared.
struct gr_ed_points {
    bool valid = false;
    std::vector<double> v;  // five values per observation
};

struct gedidf {
    int32_t mode = 1;  // 1 select, 2 grid, 3 line, 4 text, 5 (none of its own), 6 crosshair
    int32_t sel_x0 = 0, sel_y0 = 0;
    int32_t sel_x1 = 0, sel_y1 = 0;
    int32_t dragable = 0;  // 0 no, 1 freely, 2 horizontally, 3 vertically
    uint8_t keyed = 0, keyed2 = 0;
    char key_obj[GR_ED_WORD_BYTES] = {};
    int32_t tb_index = -1;
    char tb_type[GR_ED_WORD_BYTES] = {};
    char sel_type[GR_ED_WORD_BYTES] = {};
    int32_t tb_kind = 0;
    int32_t sel_kind = 0;
    char tb_obj[GR_ED_OBJ_BYTES] = {};
    char sel_obj[GR_ED_OBJ_BYTES] = {};
    char br_obj[GR_ED_OBJ_BYTES] = {};
    int32_t pl_serset = -1;
    int32_t pl_obs = -1;
    int32_t pl_var[4] = {-1, -1, -1, -1};
    double pl_xalpha = 0, pl_xbeta = 1, pl_yalpha = 0, pl_ybeta = 1;
    double pl_msize = 0;
    double ml_dx = 0, ml_dy = 0;
    int32_t ml_posvar = -1;
    std::vector<int32_t> grid_rows, grid_cols;
    int32_t grid_nrows = 0, grid_ncols = 0;
    uint8_t selected = 0, dragging = 0, recording = 0, paused = 0, busy = 0, pending = 0;
    uint8_t xtransform = 1, ytransform = 1;
    uint8_t can_redo = 0, can_undo = 0;
    gr_ed_points points;
};

struct ginfodf;

// The editor's debug level, 0 to 4, for the whole run: 2 and 4 echo every
// _gedi line, 3 and 4 the commands the window sends.
extern int32_t gr_ed_debug;

void gr_ed_reset(ginfodf* c);
void gr_ed_clear_selection(ginfodf* c);
uint8_t gr_ed_has_selection(const ginfodf* c);
void gr_ed_set_selection(ginfodf* c, const char* type, const char* obj, int32_t x0, int32_t y0, int32_t x1,
                         int32_t y1);
int32_t gr_ed_selection_kind(const char* word);
int32_t gr_ed_toolbar_kind(const char* word);
int gr_ed_is_dirty(const ginfodf* c);
void gr_ed_set_dirty(const ginfodf* c, int flag);
// Copies text into a fixed field of cap bytes, cut to fit.
void gr_ed_copy(char* dst, const char* src, int cap);
