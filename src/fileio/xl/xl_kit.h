// The spreadsheet kit: Orvel's own in-memory workbook model, with .xlsx
// read and written (xl_xlsx.cpp) and .xls read (xl_xls.cpp).
//
// A book owns its sheets, formats and fonts through stable pointers: an
// object keeps its address for the book's lifetime (or until its sheet is
// deleted), so the layer above can hold it and compare it with the entries
// of a list to find its index. Cells are stored per row, sorted by column,
// so a sparse sheet costs what it holds and a column is read in one pass.
//
// Rows and columns count from 0. A sheet's last row and last column are one
// past the last used ones. Colours are packed RGB (red << 16 | green << 8 |
// blue). Number-format ids 0 to 49 are the built-in ones; custom formats get
// ids from 164 on.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

enum : uint8_t {
    XLK_CELL_EMPTY = 0,
    XLK_CELL_NUMBER = 1,
    XLK_CELL_STRING = 2,
    XLK_CELL_BOOLEAN = 3,
    XLK_CELL_BLANK = 4,
    XLK_CELL_ERROR = 5,
};

constexpr int32_t XLK_MAX_ROWS = 1048576;
constexpr int32_t XLK_MAX_COLS = 16384;
constexpr int32_t XLK_FIRST_CUSTOM_NUMFMT = 164;

struct xlk_font {
    std::string name = "Calibri";
    double size = 11;
    int32_t color = 0;
    bool bold = false, italic = false, strikeout = false;
    int32_t script = 0;     // 0 normal, 1 superscript, 2 subscript
    int32_t underline = 0;  // 0 none, 1 single, 2 double, 33 single accounting, 34 double accounting
};

struct xlk_format {
    int32_t numfmt = 0;
    xlk_font* font = nullptr;
    int32_t align_h = 0, align_v = 2;  // general, bottom
    bool wrap = false, shrink = false;
    int32_t rotation = 0, indent = 0;
    int32_t border_l = 0, border_r = 0, border_t = 0, border_b = 0;
    int32_t border_l_color = 0, border_r_color = 0, border_t_color = 0, border_b_color = 0;
    int32_t diag_style = 0, diag_dir = 0, diag_color = 0;
    int32_t fill = 0, fill_fg = 0, fill_bg = 0xFFFFFF;
    bool locked = true, hidden = false;
};

struct xlk_cell {
    double num = 0;              // number, 0/1 for a boolean, the error code
    xlk_format* fmt = nullptr;   // none for a cell written without one
    uint32_t col = 0;
    uint32_t str = 0;            // index into the book's strings (string cells)
    int32_t formula = -1;        // index into the sheet's formulas, -1 none
    uint8_t type = XLK_CELL_EMPTY;
    // Days from the clock the serial reads as (xlk_serial_clock) to the
    // moment the cell names: nonzero only for an ISO date the serial cannot
    // hold (31 December 1899, and 30 December 1899 with a time of day, which
    // share serials with their neighbours).
    int8_t clock_days = 0;
};

struct xlk_row {
    std::vector<xlk_cell> cells;  // sorted by column
    double height = -1;           // -1: default
    xlk_format* fmt = nullptr;
    bool hidden = false;
};

struct xlk_colinfo {
    int32_t first = 0, last = 0;
    double width = -1;
    xlk_format* fmt = nullptr;
    bool hidden = false;
};

struct xlk_merge {
    int32_t row_first, row_last, col_first, col_last;
};

struct xlk_placed_picture {
    int32_t row, col, picture;
    double scale;
};

class xlk_book;

// String cells a save wrote otherwise than the book holds them: cut at a
// NUL byte (a workbook file cannot hold one: the text before it was
// written), and texts that are not UTF-8 (written as their bytes read as
// windows-1252).
struct xlk_save_notes {
    int64_t nul_cut = 0;
    int64_t recoded = 0;
};

class xlk_sheet {
public:
    explicit xlk_sheet(xlk_book* book, std::string name) : book_(book), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    xlk_book* book() const { return book_; }

    // The cell at (row, col), or null when nothing is stored there.
    const xlk_cell* cell(int32_t row, int32_t col) const;
    int32_t cell_type(int32_t row, int32_t col) const;
    // The number of a number or boolean cell; its format goes to *fmt (null
    // for any other cell, or a cell without a format).
    double read_num(int32_t row, int32_t col, xlk_format** fmt) const;
    // The text of a string cell, or null.
    const std::string* read_str(int32_t row, int32_t col, xlk_format** fmt) const;
    bool read_bool(int32_t row, int32_t col, xlk_format** fmt) const;
    const std::string* read_formula(int32_t row, int32_t col) const;
    xlk_format* cell_format(int32_t row, int32_t col) const;
    bool set_cell_format(int32_t row, int32_t col, xlk_format* fmt);
    bool is_date(int32_t row, int32_t col) const;

    bool write_num(int32_t row, int32_t col, double v, xlk_format* fmt);
    // A number cell of the date or time that an ISO text names: its serial,
    // and the day shift that makes the cell read as that moment.
    bool write_iso_date(int32_t row, int32_t col, double serial, int8_t clock_days, xlk_format* fmt);
    // Every byte of s is kept, a NUL included (the file writer decides what
    // a format cannot hold).
    bool write_str(int32_t row, int32_t col, std::string_view s, xlk_format* fmt);
    // A string cell of the book's text `id` (an index intern gave).
    bool write_text(int32_t row, int32_t col, uint32_t id, xlk_format* fmt);
    bool write_bool(int32_t row, int32_t col, bool v, xlk_format* fmt);
    bool write_blank(int32_t row, int32_t col, xlk_format* fmt);
    bool write_error(int32_t row, int32_t col, int32_t code, xlk_format* fmt);
    // value: the formula's last result (0 before any calculation).
    bool write_formula(int32_t row, int32_t col, const std::string& f, xlk_format* fmt, double value = 0);

    // The used area: first row/column, and one past the last row/column.
    int32_t first_row() const;
    int32_t last_row() const;
    int32_t first_col() const;
    int32_t last_col() const;

    void clear(int32_t row_first, int32_t row_last, int32_t col_first, int32_t col_last);
    bool remove_rows(int32_t first, int32_t last);
    bool remove_cols(int32_t first, int32_t last);

    // The merged range holding the cell; false when there is none.
    bool get_merge(int32_t row, int32_t col, xlk_merge* out) const;
    bool set_merge(int32_t row_first, int32_t row_last, int32_t col_first, int32_t col_last);
    bool del_merge(int32_t row, int32_t col);
    const std::vector<xlk_merge>& merges() const { return merges_; }

    double col_width(int32_t col) const;
    double row_height(int32_t row) const;
    bool set_col(int32_t first, int32_t last, double width, xlk_format* fmt, bool hidden);
    bool set_row(int32_t row, double height, xlk_format* fmt, bool hidden);
    const std::vector<xlk_colinfo>& cols() const { return cols_; }

    bool set_picture(int32_t row, int32_t col, int32_t picture, double scale);
    const std::vector<xlk_placed_picture>& pictures() const { return pictures_; }

    bool gridlines() const { return gridlines_; }
    void set_gridlines(bool on) { gridlines_ = on; }

    // Row storage for the file readers and writers. A row got for writing
    // is changed before the sheet is asked anything else.
    const std::vector<xlk_row>& rows() const { return rows_; }
    xlk_row* row_for_write(int32_t row);
    // Appends a cell after every cell of the row (the readers' fast path);
    // false when the column does not come after the last one.
    xlk_cell* append_cell(int32_t row, int32_t col);
    const std::vector<std::string>& formulas() const { return formulas_; }

private:
    xlk_cell* put(int32_t row, int32_t col);
    void reserve_like_above(int32_t row, std::vector<xlk_cell>& cells) const;
    xlk_cell* put_value(int32_t row, int32_t col, uint8_t type, double num, xlk_format* fmt);

    struct used_area {
        int32_t first_row = 0, last_row = 0, first_col = 0, last_col = 0;
    };
    const used_area& used() const;

    xlk_book* book_;
    std::string name_;
    std::vector<xlk_row> rows_;
    // The used area as last found; every change to rows_ forgets it.
    mutable used_area used_;
    mutable bool used_known_ = false;
    std::vector<std::string> formulas_;
    std::vector<xlk_colinfo> cols_;
    std::vector<xlk_merge> merges_;
    std::vector<xlk_placed_picture> pictures_;
    bool gridlines_ = true;
};

struct xlk_picture {
    std::string bytes;
    int32_t type = 0;  // 0 png, 1 jpeg, 2 gif, 3 wmf, 4 dib, 5 emf, 6 tiff; 255 unknown
};

class xlk_book {
public:
    explicit xlk_book(bool xlsx);
    xlk_book(const xlk_book&) = delete;
    xlk_book& operator=(const xlk_book&) = delete;

    // Replaces the book's content by the file's; false (the book emptied, the
    // reason in error_message) when the file is not a readable workbook of
    // this book's kind.
    bool load(const char* path);
    // Writes the book to path (through a temporary file renamed at the end).
    bool save(const char* path);
    // What the last save could not write as the book holds it.
    const xlk_save_notes& save_notes() const { return notes_; }
    const std::string& error_message() const { return error_; }
    // A number cell's value from a file as Orvel holds it: a value past
    // the range of its numbers (an infinity, NaN, a finite one beyond
    // maxdouble or between the missing values) becomes missing, and the
    // cell counts among those of load_beyond_range.
    double number_from_file(double x);
    int64_t load_beyond_range() const { return beyond_range_; }
    void set_error(std::string e) { error_ = std::move(e); }

    xlk_sheet* add_sheet(const std::string& name);
    xlk_sheet* sheet(int32_t i) const;
    int32_t sheet_count() const { return (int32_t)sheets_.size(); }
    bool del_sheet(int32_t i);
    int32_t active_sheet() const { return active_; }
    void set_active_sheet(int32_t i);

    // model: copied when not null.
    xlk_format* add_format(const xlk_format* model);
    xlk_format* format(int32_t i) const;
    int32_t format_count() const { return (int32_t)formats_.size(); }
    xlk_font* add_font(const xlk_font* model);
    xlk_font* font(int32_t i) const;
    int32_t font_count() const { return (int32_t)fonts_.size(); }

    int32_t add_custom_numfmt(const std::string& text);
    // The text of a custom number format, or null.
    const std::string* custom_numfmt(int32_t id) const;
    const std::unordered_map<int32_t, std::string>& custom_numfmts() const { return numfmts_; }
    void set_custom_numfmt(int32_t id, std::string text);

    bool date_1904() const { return date1904_; }
    void set_date_1904(bool on) { date1904_ = on; }
    double date_pack(int32_t y, int32_t m, int32_t d, int32_t h, int32_t mi, int32_t s, int32_t ms) const;
    bool date_unpack(double serial, int32_t* y, int32_t* m, int32_t* d, int32_t* h, int32_t* mi, int32_t* s,
                     int32_t* ms) const;

    static int32_t color_pack(int32_t r, int32_t g, int32_t b);
    static void color_unpack(int32_t c, int32_t* r, int32_t* g, int32_t* b);

    // A picture file added to the book: its index, or -1.
    int32_t add_picture_file(const char* path);
    int32_t add_picture(std::string bytes, int32_t type);
    const xlk_picture* picture(int32_t i) const;
    int32_t picture_count() const { return (int32_t)pictures_.size(); }

    const std::string& default_font_name() const { return fonts_[0]->name; }
    double default_font_size() const { return fonts_[0]->size; }
    void set_default_font(const std::string& name, double size);

    bool set_locale(const char* name);

    // Shared text of string cells: equal texts get one index, given in the
    // order the texts first come.
    uint32_t intern(std::string_view s);
    const std::string& text(uint32_t i) const { return strings_[i]; }
    size_t text_count() const { return strings_.size(); }

    // Empties the book to a new one's state (one default format and font).
    void reset();
    // Drops every format and font (the file readers then add the file's own;
    // nothing may refer to the old ones).
    void clear_styles() { formats_.clear(); fonts_.clear(); }
    // The kind of the file last loaded (.xls BIFF version; 0 otherwise).
    int32_t biff_version() const { return biff_; }
    void set_biff_version(int32_t v) { biff_ = v; }

private:
    bool xlsx_;
    int32_t active_ = 0;
    bool date1904_ = false;
    int32_t biff_ = 0;
    xlk_save_notes notes_;
    int64_t beyond_range_ = 0;
    int32_t next_numfmt_ = XLK_FIRST_CUSTOM_NUMFMT;
    std::string error_;
    std::vector<std::unique_ptr<xlk_sheet>> sheets_;
    std::vector<std::unique_ptr<xlk_format>> formats_;
    std::vector<std::unique_ptr<xlk_font>> fonts_;
    std::unordered_map<int32_t, std::string> numfmts_;
    std::vector<xlk_picture> pictures_;
    std::vector<std::string> strings_;
    // Open addressing over strings_: each slot holds a text's hash and its
    // index plus one (0 free), so a load interns its texts without a node
    // or a second copy apiece.
    struct text_slot {
        uint32_t hash = 0, id = 0;
    };
    std::vector<text_slot> text_slots_;
    void grow_text_slots();
};

// The %tc milliseconds (unrounded) a serial reads as. 1900 system: serials
// 1 to 59 (1 January to 28 February 1900) sit one above the day count, as
// the system counts a 29 February 1900; serials between 0 and 1 are times
// of the workbook programs' day 0, 31 December 1899; serials of 0 and below
// count from 30 December 1899, as the programs that write them do.
double xlk_serial_clock(double serial, bool is1904);
// A %tc moment taken apart into year, month, day, hour, minute, second and
// millisecond (ms rounded to the millisecond first), and put together.
void xlk_clock_parts(double ms, int32_t parts[7]);
double xlk_parts_clock(int32_t y, int32_t m, int32_t d, int32_t h, int32_t mi, int32_t s, int32_t ms);

// Whether a number format (a built-in id, or a custom format's text) shows
// dates or times.
bool xlk_numfmt_is_date(int32_t id, const std::string* text);

// The file readers and writer (xl_xlsx.cpp, xl_xls.cpp): false with the
// book's error message set.
// quick: the quick scanner first, expat where it gives up; else expat alone
// (the two give the same book).
bool xlk_read_xlsx(xlk_book* book, const char* path, bool quick = true);
// *notes gets the string cells written otherwise than the book holds them.
bool xlk_write_xlsx(const xlk_book* book, const char* path, std::string* error, xlk_save_notes* notes);
bool xlk_read_xls(xlk_book* book, const char* path);
