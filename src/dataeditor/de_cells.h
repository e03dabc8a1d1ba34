// The texts the grid shows: cells by their display formats and value
// labels, cut to their columns with "…", the observation numbers of the row
// stubs, and which long strings are too long to edit in place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct deGrid;

// The characters of an observation number printed in decimal.
int32_t deg_obs_number_width(int64_t obs);
// The stub text of a visible row (" 1234"), empty beyond the data.
std::string deg_stub_text(const deGrid* g, int32_t visible_row);
// The x of a right-aligned stub text: (stub width - length - 1) characters.
double deg_stub_text_x(const deGrid* g, int32_t length);

// How a cell's text is drawn.
enum : int32_t { DE_INK_PLAIN = 0, DE_INK_STRING = 1, DE_INK_LABEL = 2, DE_INK_DIMMED = 3 };

struct deg_cell_out {
    std::string text;
    bool left = false;   // left-justified
    int32_t ink = DE_INK_PLAIN;
    int64_t obs = 0;
    int32_t var = 0;
};

// The text of the cell at an absolute column and a visible row as painted
// (pad set: string texts padded to the format's width first, as the
// printed grid wants them). False, and no text, for an empty column or a
// row outside the data.
bool deg_cell_display_text(deGrid* g, int64_t col, int32_t visible_row, bool pad, deg_cell_out* out);

// Every visible cell of the page, row by row: vis_rows x vis_cols texts
// (empty for cells outside the data). Reads only those cells.
void deg_page_texts(deGrid* g, std::vector<deg_cell_out>* cells);

// Facts about the current cell's string.
struct deg_str_cell {
    int64_t width = -1;   // bytes of a strL, the width of a str#, -1 numeric
    bool binary = false;
    bool not_editable = false;
    bool is_strl = false;
};
// A strL too long to edit in place: binary, or more than 2,500 characters
// in more than 2,500 bytes.
bool deg_cur_cell_not_editable(const deGrid* g, deg_str_cell* info = nullptr);
bool deg_strl_not_editable(int32_t var, int64_t obs, deg_str_cell* info = nullptr);
