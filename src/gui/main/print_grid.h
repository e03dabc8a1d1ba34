// Printing the Data Editor's grid and the Variables Manager's table.
//
// The Data Editor's pages run column block by column block: every block of
// columns that fits a page goes down all the rows before the next block
// starts, each page holding whole rows under the header row. The grid model
// pages the columns and rows and formats the cells; the print view reaches
// it through de_grid_hooks, which the Data Editor fills, so that each page
// asks only for its own cells and a large dataset prints without laying out
// the whole grid.
//
// The Variables Manager's pages break between rows and repeat the column
// titles above the body; the source is any table view over an item model
// (every column but the first is printed, at the view's column widths).
#pragma once
#include <QFont>
#include <QList>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <vector>

class QAbstractItemView;
class QPainter;
class QPrinter;
class QWidget;

// The grid model of the Data Editor (the grid record is opaque here).
struct de_grid_hooks_t {
    // Set while the grid is being rebuilt: nothing prints then.
    bool (*busy)(void* grid) = nullptr;
    bool (*has_selection)(void* grid) = nullptr;
    int64_t (*sel_rows)(void* grid) = nullptr;
    int64_t (*sel_last_row)(void* grid) = nullptr;
    int (*rows_per_page)(void* grid, double page_h) = nullptr;
    int (*row_pages)(void* grid, double page_h, bool sel_only) = nullptr;
    int (*page_chars)(void* grid, double page_w) = nullptr;
    int (*column_pages)(void* grid, double page_w, bool sel_only, bool obs_numbers) = nullptr;
    int (*total_pages)(void* grid, double page_h, double page_w, bool sel_only, bool obs_numbers) = nullptr;
    // The page's grid columns as items "_%d"; false when the page is not there.
    bool (*page_columns)(void* grid, double page_w, int column_page, char* buf, int size, bool sel_only,
                         bool obs_numbers) = nullptr;
    // The cell as shown: true when the column is left-justified.
    bool (*cell_text)(void* grid, int64_t row, int column, char* buf, int size, int64_t* obs, int* var) = nullptr;
    void (*fit_text)(void* grid, double page_w, char* text) = nullptr;
    QRgb (*column_color)(void* grid, int column) = nullptr;
    QRgb (*line_color)(void* grid) = nullptr;
    // The grid's measures: character width, the observation-number
    // column's width, a row's height and its text offset (points), the
    // observations shown, a column's display width in characters and the
    // variable name of a column.
    double (*char_width)(void* grid) = nullptr;
    double (*obs_column_width)(void* grid) = nullptr;
    int (*row_height)(void* grid) = nullptr;
    int (*text_offset)(void* grid) = nullptr;
    int64_t (*observations)(void* grid) = nullptr;
    int (*display_width)(void* grid, int column) = nullptr;
    QString (*column_name)(void* grid, int column) = nullptr;
    // The print owner of a grid view (gui_print_view's kind 1); false for a
    // widget that is not one.
    bool (*owner_of)(QWidget* view, struct de_print_owner* out) = nullptr;
};
extern de_grid_hooks_t de_grid_hooks;

// What the Data Editor hands a print: its grid record, font and text
// adjustment, and the window the panel belongs to.
struct de_print_owner {
    void* grid = nullptr;
    QFont font;
    double yadjust = 0;
    QWidget* window = nullptr;
};

// The columns of a page block (at most 30 are read).
constexpr int DE_PAGE_COLUMNS_MAX = 30;

class OVDataEditorPrintGridView {
public:
    explicit OVDataEditorPrintGridView(const de_print_owner& owner);
    // Prints through the print panel: nothing without a grid or while it is
    // busy. 0 printed, 1 cancelled or nothing to print, or an error.
    static int printWithGridView(const de_print_owner& owner);

    void setSelectionOnly(bool on) { sel_only_ = on; }
    void setHeaderAndFooter(bool on) { header_ = on; }
    // Margins and the page size from the printer's paper (or a letter page).
    void calculateSize(QPrinter* printer);
    int pageCount() const;
    double pageWidth() const { return page_w_; }
    double pageHeight() const { return page_h_; }
    // The column page and the row page (from 0) of page n (from 1); false
    // when the grid has no column page.
    bool pageOrder(int n, int* column_page, int* row_page) const;
    // The grid columns of a column page; empty when it is not there.
    std::vector<int> pageColumns(int column_page) const;
    // The first row (from 1) and the number of rows of a row page.
    void pageRows(int row_page, int64_t* first, int64_t* count) const;
    void drawPage(QPainter& p, int n);

private:
    de_print_owner owner_;
    bool sel_only_ = false;
    bool obs_numbers_ = true, grid_lines_ = true, header_ = true;
    double paper_w_ = 612, paper_h_ = 792;
    double left_ = 36, top_ = 36, bottom_ = 36;
    double page_w_ = 540, page_h_ = 720;
};

// The Data Editor's option tab of the print panel, titled "Orvel": the
// observation numbers and grid lines (interface preferences, kept as they
// are ticked) and this print's header-and-footer choice, which starts from
// "dataEditorPrintHeaderAndFooter".
QWidget* print_grid_options_tab();

class OVVariablesEditorPrintView {
public:
    explicit OVVariablesEditorPrintView(QAbstractItemView* table, const QFont& font = QFont());
    // Prints through the print panel: 0 printed, 1 cancelled, or an error.
    static int printWithGridView(QAbstractItemView* table);

    void setSelectionOnly(bool on) { sel_only_ = on; }
    void calculateSize(QPrinter* printer);
    // The model rows printed, in order.
    const QList<int>& printedRows() const { return rows_; }
    int rowsPerPage() const { return per_page_; }
    int pageCount() const;
    double rowHeight() const { return row_h_; }
    void drawPage(QPainter& p, int n);

private:
    QAbstractItemView* table_;
    QFont font_;
    bool sel_only_ = false;
    QList<int> rows_;
    double paper_w_ = 612, paper_h_ = 792;
    double left_ = 36, right_ = 36, top_ = 36, bottom_ = 36;
    double row_h_ = 18;
    int per_page_ = 1;
};

// The file name in the header of a grid or table print: the dataset's
// file without its folder, or "FN_UNTITLED".
QString print_grid_file_name();
