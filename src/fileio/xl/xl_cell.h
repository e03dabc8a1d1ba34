// The spreadsheet layer: single cells, number formats and dates.
//
// A workbook stores a date as a serial day count in the 1900 system (serial
// 1 is 1 January 1900, serial 60 the 29 February 1900 it counts although the
// day did not exist) or the 1904 system (serial 0 is 1 January 1904), and
// marks it only by the cell's number format. Orvel keeps daily dates as
// days and datetimes as milliseconds since 1 January 1960: day 0 is serial
// 21,916 (1900 system) or 20,454 (1904 system). The conversions here take
// the workbook's number formats to Orvel's display formats and back.
//
// Cell types: 0 empty, 1 number, 2 string, 3 boolean, 4 blank, 5 error.
// Date kinds of a number format: 0 number, 1 date, 2 time, 3 date and time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fileio/xl/xl_kit.h"

constexpr double XLS_MS_PER_DAY = 86400000.0;

// 5 for an invalid handle or sheet.
int32_t xls_cell_type(int32_t h, int32_t s, int32_t row, int32_t col);
// The cell's number (missing when the cell reports no format); 0, or 1 for
// an invalid handle or sheet.
int32_t xls_read_num(int32_t h, int32_t s, int32_t row, int32_t col, double* out);
// The whole text of a string cell (a workbook program's limit of 32,767
// characters is not every writer's); 1 for an invalid handle or sheet or a
// cell without text.
int32_t xls_read_str(int32_t h, int32_t s, int32_t row, int32_t col, std::string* out);
// A cell's value as the display format fmt wants it: booleans 0 or 1,
// numbers as they are, dates as %tc milliseconds or %td days; missing for
// anything else.
double xls_cell_value(const xlk_book* book, const xlk_sheet* sheet, int32_t row, int32_t col, const char* fmt);
// A cell as Orvel shows it, into buf (size bytes, at least 1).
char* xls_cell_text(const xlk_book* book, const xlk_sheet* sheet, int32_t row, int32_t col, char* buf, size_t size);
bool xls_cell_is_date(int32_t h, int32_t s, int32_t row, int32_t col);

// The whole text, a NUL byte included, goes into the cell.
int32_t xls_write_str(int32_t h, int32_t s, int32_t row, int32_t col, std::string_view text);
int32_t xls_sheet_write_str(xlk_sheet* sheet, int32_t row, int32_t col, std::string_view text);
// numfmt >= 0: the cell gets the book's format with that number format
// (xls_format_for_numfmt), which becomes the current format; a negative
// numfmt writes without a format.
int32_t xls_write_num(int32_t h, int32_t s, int32_t row, int32_t col, int32_t numfmt, double value);
int32_t xls_write_blank(int32_t h, int32_t s, int32_t row, int32_t col, int32_t numfmt);
// fmt: a format index, 0..format count-1.
int32_t xls_write_formula(int32_t h, int32_t s, int32_t fmt, int32_t row, int32_t col, const char* formula);

// The serial of a moment; missing for an invalid handle.
double xls_date_pack(int32_t h, int32_t y, int32_t m, int32_t d, int32_t hh, int32_t mi, int32_t ss, int32_t ms);
bool xls_date_unpack(int32_t h, double serial, int32_t* y, int32_t* m, int32_t* d, int32_t* hh, int32_t* mi,
                     int32_t* ss, int32_t* ms);
// 1 when the book counts dates from 1904.
int32_t xls_book_is1904(int32_t h);
bool xls_book_obj_is1904(const xlk_book* book);
// The serial of a value: unit 14 a %td day count, any other unit %tc
// milliseconds.
double xls_date_to_serial(int32_t unit, int32_t is1904, double value);
// A number cell's serial as %tc milliseconds (xlk_serial_clock, and the
// moment an ISO date cell named); 1 when the cell is not a number reported
// with a format.
int32_t xls_serial_to_clock(const xlk_sheet* sheet, double* out, int32_t is1904, int32_t row, int32_t col);
// The display format of a number format into buf (at least 57 bytes); the
// date kind 0..3. book may be null (custom formats then count as numbers).
int32_t xls_numfmt_to_display(const xlk_book* book, int32_t numfmt, char* buf);
// The built-in number format for a display format.
int32_t xls_display_to_numfmt(const char* fmt);
