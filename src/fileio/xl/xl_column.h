// The spreadsheet layer: whole columns for import. Columns are read as
// numbers, texts, dates or number-format ids; a storage type and display
// format is guessed from what a column holds; variable names are made from
// a row of headings; cell addresses (AB, B3) are converted; and a preview
// dataset is built from a range of a sheet.
//
// The handle forms serve the matrix language's built-ins; the forms that
// take a book and a sheet object serve the import dialog, which opens its
// workbook outside the handle table. Counts of 0 or less, invalid handles
// and missing sheets give 1 (or -1 for queries); nothing prints.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/xl/xl_kit.h"

struct dsadf;

constexpr int32_t XLS_NAME_SLOT = 129;  // bytes of one variable-name slot

// Rows row..row+n-1 of column col; every reader fills its result with
// missing values first.
int32_t xls_read_num_col(int32_t h, int32_t s, int32_t row, int32_t col, int32_t n, double* out);
// By cell type: numbers and booleans by their number format's display
// format (dates as %tc or %td values); strings parsed as numbers when
// convert is set ("." and ".a" to ".z" allowed); empty and blank cells the
// blank value when use_blank is set.
int32_t xls_read_num_col_force(int32_t h, int32_t s, int32_t row, int32_t col, int32_t n, int32_t convert,
                               double blank, int32_t use_blank, double* out);
// The cells' texts (xls_cell_text), each cut to size - 1 bytes; out gets n
// elements. 1 also for a size above 32,767.
int32_t xls_read_text_col(int32_t h, int32_t s, int32_t row, int32_t col, int32_t n, int32_t size,
                          std::vector<std::string>* out);
// Seven values a row: year, month, day, hour, minute, second, millisecond.
int32_t xls_read_date_parts_col(int32_t h, int32_t s, int32_t row, int32_t col, int32_t n, double* out);
int32_t xls_read_date_col(int32_t h, int32_t s, int32_t row, int32_t col, int32_t n, int32_t is1904, double* out);
// Number-format ids: -1 for a string cell; stops at the first cell without
// a format (the rest stay 0).
int32_t xls_read_numfmt_col(int32_t h, int32_t s, int32_t row, int32_t col, int32_t n, int32_t* out);

// The storage type and display format (into fmt, at least 57 bytes) of
// rows row_first..row_last of a column (negative rows: the sheet's used
// rows). 65535 for a column outside the sheet.
uint16_t xls_col_type(const xlk_book* book, const xlk_sheet* sheet, int32_t col, int32_t row_first, int32_t row_last,
                      int32_t all_strings, int32_t ignore_strings, char* fmt);
// The same by handle; -1 for an invalid handle or sheet.
int32_t xls_col_type_range(int32_t h, int32_t s, int32_t row_first, int32_t row_last, int32_t col, int32_t all_strings,
                           int32_t ignore_strings, char* fmt);

// Column letters of column n (from 1; below 1 counts as 1), at most size-1.
char* xls_col_letters(int32_t n, char* buf, size_t size);
// "B3": column letters and row (a negative row written as 0); buf of at
// least 32 bytes.
char* xls_cell_label(int32_t col, int32_t row, char* buf);
// 0, or 1 when the text is not letters followed by digits (or is null).
int32_t xls_parse_label(const char* text, int32_t* col, int32_t* row);
// Column letters to a column number from 1; 1 for an empty text or any
// character that is not a letter.
int32_t xls_parse_col_letters(const char* text, int32_t* col);

// Variable names from row `row`, columns col_first..col_last, into slots
// (n of XLS_NAME_SLOT bytes). 0 names as made; 1 when every column fell back
// to its letters, or on failure.
int32_t xls_row_varnames(const xlk_book* book, const xlk_sheet* sheet, int32_t row, int32_t col_first,
                         int32_t col_last, char (*slots)[XLS_NAME_SLOT], int32_t n);
int32_t xls_row_varnames_get(int32_t h, int32_t s, int32_t row, int32_t col_first, int32_t col_last,
                             char (*slots)[XLS_NAME_SLOT], int32_t n);
// 1 when the row gives usable names, else 0 (also when memory for the work
// array cannot be had, or for an invalid handle or sheet).
int32_t xls_row_names_ok(int32_t h, int32_t s, int32_t row, int32_t col_first, int32_t col_last);
int32_t xls_row_names_ok_obj(const xlk_book* book, const xlk_sheet* sheet, int32_t row, int32_t col_first,
                             int32_t col_last);

// Replaces the dataset's variables and observations by a preview of the
// range: "_n" (the row number from 1) and one variable a column. 0, or 1.
int32_t xls_sheet_preview(const xlk_book* book, const xlk_sheet* sheet, int32_t row_first, int32_t row_last,
                          int32_t max_obs, int32_t col_first, int32_t col_last, dsadf* ds, int32_t all_strings,
                          int32_t ignore_strings, int32_t names_first);
