// The spreadsheet layer: formats, fonts and cell styles, addressed by their
// index in the book's lists (0..count-1), every index checked first.
// Colours are packed RGB values (xlk_book::color_pack).
#pragma once
#include <cstdint>
#include <string>

#include "fileio/xl/xl_kit.h"

int32_t xls_format_count(int32_t h);
// A new format, a copy of format `model` when that is 0..count-1, else a
// default one; its index, or -1.
int32_t xls_format_add(int32_t h, int32_t model);
int32_t xls_format_index_of(int32_t h, const xlk_format* fmt);
int32_t xls_format_select(int32_t h, int32_t index);
// The number format of the book's current format; -1 when there is none.
int32_t xls_fmt_current_numfmt(int32_t h);
// The first format with the number format; none found and id 0..24: a new
// default format with that number format. Otherwise none (an id above 24
// that no format has gives no format, so the caller's write fails).
xlk_format* xls_format_for_numfmt(int32_t h, int32_t numfmt);
// The id of a new custom number format; 0 for an invalid handle.
int32_t xls_numfmt_add(int32_t h, const char* text);
// buf holds at least 32,768 bytes; null when the book has no such format.
char* xls_numfmt_text(int32_t h, int32_t id, char* buf);

int32_t xls_fmt_set_numfmt(int32_t h, int32_t f, int32_t v);
int32_t xls_fmt_set_halign(int32_t h, int32_t f, int32_t v);
int32_t xls_fmt_set_valign(int32_t h, int32_t f, int32_t v);
int32_t xls_fmt_set_wrap(int32_t h, int32_t f, int32_t v);
int32_t xls_fmt_set_rotation(int32_t h, int32_t f, int32_t v);
int32_t xls_fmt_set_indent(int32_t h, int32_t f, int32_t v);
int32_t xls_fmt_set_shrink(int32_t h, int32_t f, int32_t v);
// side 0 all four, 1 left, 2 right, 3 top, 4 bottom; any other side: 1.
int32_t xls_fmt_set_border(int32_t h, int32_t f, int32_t side, int32_t style);
int32_t xls_fmt_set_border_color(int32_t h, int32_t f, int32_t side, int32_t color);
int32_t xls_fmt_set_diag_style(int32_t h, int32_t f, int32_t v);
int32_t xls_fmt_set_diag(int32_t h, int32_t f, int32_t v);
int32_t xls_fmt_set_diag_color(int32_t h, int32_t f, int32_t v);
int32_t xls_fmt_set_fill(int32_t h, int32_t f, int32_t v);
int32_t xls_fmt_set_pattern_bg(int32_t h, int32_t f, int32_t v);
int32_t xls_fmt_set_pattern_fg(int32_t h, int32_t f, int32_t v);
int32_t xls_fmt_set_locked(int32_t h, int32_t f, int32_t v);
int32_t xls_fmt_set_hidden(int32_t h, int32_t f, int32_t v);
int32_t xls_fmt_set_font(int32_t h, int32_t f, int32_t font);

int32_t xls_font_count(int32_t h);
// A new font, a copy of font `model` when that is 0..count-1, a default
// one for a negative model; its index, or -1 (also for a model past the
// end of the list, which adds nothing).
int32_t xls_font_add(int32_t h, int32_t model);
int32_t xls_font_index_of(int32_t h, const xlk_font* font);
// The index of the book's current font; -1 while there is none.
int32_t xls_font_current(int32_t h);
int32_t xls_font_set_name(int32_t h, int32_t f, const char* name);
int32_t xls_font_set_size(int32_t h, int32_t f, double v);
int32_t xls_font_set_color(int32_t h, int32_t f, int32_t v);
int32_t xls_font_set_italic(int32_t h, int32_t f, int32_t v);
int32_t xls_font_set_strikeout(int32_t h, int32_t f, int32_t v);
int32_t xls_font_set_bold(int32_t h, int32_t f, int32_t v);
int32_t xls_font_set_script(int32_t h, int32_t f, int32_t v);
int32_t xls_font_set_underline(int32_t h, int32_t f, int32_t v);
int32_t xls_default_font_set(int32_t h, const char* name, int32_t size);
// buf holds at least 32,768 bytes; null for an invalid handle.
char* xls_default_font_get(int32_t h, char* buf, int32_t* size);

int32_t xls_color_pack(int32_t h, int32_t r, int32_t g, int32_t b);
// "r g b" into buf (at least 16 bytes).
void xls_color_text(int32_t color, int32_t h, char* buf);
// The border style's name into buf (at least 81 bytes); empty when unknown.
void xls_border_style_name(int32_t style, char* buf);

int32_t xls_cell_format_pos(int32_t h, int32_t s, int32_t row, int32_t col);
int32_t xls_cell_font_pos(int32_t h, int32_t s, int32_t row, int32_t col);
int32_t xls_cell_set_format(int32_t h, int32_t s, int32_t row, int32_t col, int32_t fmt);
// The cell's style as 32 (name, value) rows; the cell's format becomes the
// current format. 1 (out untouched) when the sheet, format or font is missing.
int32_t xls_cell_format_info(int32_t h, int32_t s, int32_t row, int32_t col, std::string out[32][2]);
