// The spreadsheet layer: workbooks addressed by small handles, and their
// sheets. Callers (the matrix language's spreadsheet built-ins) keep a
// handle, a sheet index and format or font indexes in plain numbers; the
// layer checks every one of them before it touches the kit (xl_kit.h).
//
// Nothing here prints. Operations that change something return 0 or 1
// (failure); queries return a count or index, or -1; text queries return
// the caller's buffer, or null. Rows and columns count from 0.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "fileio/xl/xl_kit.h"

constexpr int32_t XLS_BOOK_SLOTS = 50;
constexpr int64_t XLS_XLSX_SIZE_LIMIT = 41943040;  // 40 MiB, unless excelxlsxlargefile is on

// One slot of the table of open workbooks.
struct xls_book_slot {
    std::unique_ptr<xlk_book> book;  // none while the slot is free
    int32_t kind = -1;               // 1 .xlsx, 0 .xls, -1 free
    std::string path;                // the file last loaded (at most 1,023 bytes)
    xlk_sheet* cur_sheet = nullptr;  // the sheet the last sheet-level operation found
    xlk_format* cur_format = nullptr;
    xlk_font* cur_font = nullptr;
};

// The slot of a handle that holds a book, or null.
xls_book_slot* xls_slot(int32_t h);
// A name or format text into buf (32,768 bytes; at most 32,767 copied);
// returns buf.
char* xls_copy_text(const std::string& text, char* buf);
// The book of a handle, or null.
xlk_book* xls_book(int32_t h);
// Sheet s of book h, or null.
xlk_sheet* xls_sheet_get(int32_t h, int32_t s);

// The lowest free slot with a new book (xlsx nonzero: .xlsx, else .xls);
// -1 when all 50 are taken.
int32_t xls_book_create(int32_t xlsx);
// 0 (also for a free slot); 1 for a handle outside 0..49.
int32_t xls_book_release(int32_t h);
bool xls_book_valid(int32_t h);
int32_t xls_book_load(int32_t h, const char* path);
// 0, or 1 with *biff5 set to whether the failure names "BIFF5". *notes,
// when given, gets the cells a save wrote otherwise than the book holds
// them (none when it fails).
int32_t xls_book_save(int32_t h, const char* path, int32_t* biff5, xlk_save_notes* notes = nullptr);
int32_t xls_book_kind(int32_t h);
int32_t xls_book_set_locale(int32_t h, const char* name);
// The size of a file in bytes (64-bit); -3602 for an empty path or one
// longer than 5,287 bytes; -603 when it cannot be opened or examined.
int64_t xls_file_size(const char* path);
// 1 when excelxlsxlargefile is off and the file is larger than 40 MiB.
int32_t xls_xlsx_too_large(const char* path);

// The longest sheet name a workbook holds, in the UTF-16 units spreadsheet
// programs count (a character beyond the basic plane counts two).
constexpr int32_t XLS_SHEET_NAME_MAX = 31;
// The characters no workbook program takes in a sheet name.
constexpr const char* XLS_SHEET_NAME_FORBIDDEN = ":\\/?*[]";
// What keeps a name from naming a new sheet of a book, as workbook
// programs read sheet names: text that is not UTF-8, more than
// XLS_SHEET_NAME_MAX units, one of XLS_SHEET_NAME_FORBIDDEN, or the name
// of a sheet the book has, letter case aside (those programs take "Data"
// and "data" for one sheet).
enum xls_sheet_name_fault { XLS_NAME_OK, XLS_NAME_NOT_UTF8, XLS_NAME_LONG, XLS_NAME_CHARS, XLS_NAME_TAKEN };
// The first fault of name as a new sheet of book h (the clash is looked
// for only when h names a book); *taken gets the position of the sheet it
// clashes with.
xls_sheet_name_fault xls_sheet_name_check(int32_t h, const char* name, int32_t* taken = nullptr);
// Adds a sheet of a name that passes xls_sheet_name_check; 1 otherwise.
int32_t xls_sheet_add(int32_t h, const char* name);
// -1 for a free slot, -2 for a handle out of range.
int32_t xls_sheet_count(int32_t h);
int32_t xls_sheet_index(int32_t h, const char* name);
// buf holds at least 32,768 bytes.
char* xls_sheet_name(int32_t h, int32_t s, char* buf);
int32_t xls_sheet_index_of(int32_t h, const xlk_sheet* sheet);
int32_t xls_sheet_active(int32_t h);
int32_t xls_sheet_delete(int32_t h, int32_t s);
int32_t xls_sheet_first_row(int32_t h, int32_t s);
int32_t xls_sheet_last_row(int32_t h, int32_t s);
int32_t xls_sheet_first_col(int32_t h, int32_t s);
int32_t xls_sheet_last_col(int32_t h, int32_t s);
int32_t xls_clear(int32_t h, int32_t s, int32_t row_first, int32_t row_last, int32_t col_first, int32_t col_last);
int32_t xls_remove_rows(int32_t h, int32_t s, int32_t first, int32_t last);
int32_t xls_remove_cols(int32_t h, int32_t s, int32_t first, int32_t last);
int32_t xls_gridlines_get(int32_t h, int32_t s);
int32_t xls_gridlines_set(int32_t h, int32_t s, int32_t on);

// The merged range holding a cell as four (name, value) pairs: "first
// row", "last row", "first col", "last col", values "%i" ("0" each when the
// cell is in no range). 0, or 1 for an invalid handle or sheet.
int32_t xls_merge_get(int32_t h, int32_t s, int32_t row, int32_t col, std::string out[4][2]);
int32_t xls_merge_set(int32_t h, int32_t s, int32_t row_first, int32_t row_last, int32_t col_first, int32_t col_last);
int32_t xls_merge_delete(int32_t h, int32_t s, int32_t row, int32_t col);
double xls_col_width(int32_t h, int32_t s, int32_t col);
double xls_row_height(int32_t h, int32_t s, int32_t row);
int32_t xls_col_set(int32_t h, int32_t s, int32_t fmt, int32_t col_first, int32_t col_last, int32_t hidden,
                    double width);
int32_t xls_row_set(int32_t h, int32_t s, int32_t fmt, int32_t row, int32_t hidden, double height);

int32_t xls_picture_add(int32_t h, const char* path);
// The picture's type (0 png, 1 jpeg, ...); 255 when there is no such
// picture; -1 for an invalid handle or a file that cannot be created.
int32_t xls_picture_save(int32_t h, int32_t index, const char* path);
int32_t xls_picture_place(int32_t h, int32_t s, int32_t row, int32_t col, int32_t picture, double scale);
