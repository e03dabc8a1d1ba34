/*
 * Prints two kinds of table, the Data Editor's grid, read through the function pointers in
 * de_grid_hooks, and a Qt item view, read through its model. Both take the same path: the print
 * panel settles the printer, calculateSize measures the paper and fixes the page breaks, and
 * print_pages draws page after page with numbers from 1. calculateSize has to come first, because
 * the page count and the drawing rest on what it stores. At 72 dots an inch all lengths are
 * points.
 */
#include "gui/main/print_grid.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QVBoxLayout>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <memory>
#include <QPrinter>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_script.h"
#include "gui/kit/kit_defaults.h"
#include "gui/shell/shell_loc.h"
#include "interp/macro/macro.h"
#include "interp/syntax/varlist.h"

// printWithGridView tests only total_pages, busy and has_selection for null; the drawing calls the
// others directly, so whoever sets total_pages must set those too.
de_grid_hooks_t de_grid_hooks;

namespace {

// Lays the view out on the printer's pages and draws them all: 0, or -43
// when the printer cannot be drawn on.
template <typename View>
int print_pages(View& view, QPrinter& printer)
{
    // The panel may have changed paper or range, so the layout is made here and not when the view
    // is built.
    view.calculateSize(&printer);
    QPainter p;
    if (!p.begin(&printer)) return -43;
    const int pages = view.pageCount();
    for (int n = 1; n <= pages; ++n) {
        // The painter already starts on a page; asking for a new one only between pages avoids a
        // blank sheet at either end.
        if (n > 1) printer.newPage();
        view.drawPage(p, n);
    }
    return p.end() ? 0 : -43;
}

constexpr double GRID_MARGIN = 36;
constexpr int GRID_COLUMN_BUF = 15480;
// The table's titles thus start at 36 (top_ - 2 - row_h_), clear of the header band, which runs
// from 8 to 26.
constexpr double TABLE_TITLE_ROOM = 38;

// The destination of a grid or table print, as the print panel leaves the
// printer: 0, or 1 when the panel was cancelled.
int print_destination(QPrinter& printer, QWidget* parent, bool selection, QWidget* options = nullptr)
{
    printer.setResolution(72);
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName("printPanel");
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selection);
    // The panel opens with the selection chosen; callers read the range back afterwards, as the
    // user may switch to all.
    if (selection) printer.setPrintRange(QPrinter::Selection);
    // The dialog becomes the tab's owner here. It has to be released before the dialog goes out of
    // scope, or both the dialog and the caller's unique_ptr would delete it.
    if (options) dialog.setOptionTabs({options});
    const int rc = kit_modal_run(&dialog) == QDialog::Accepted ? 0 : 1;
    // The options tab outlives the panel: its caller reads it.
    if (options) options->setParent(nullptr);
    return rc;
}

QCheckBox* grid_bound_check(QWidget* parent, const char* key, const char* title_key)
{
    // A check box tied to a preference of the same name as the widget. The state is set before the
    // connection, so building it stores nothing; a later toggle is stored at once. The lambda
    // holds its own copy of the key, since it outlives this call.
    auto* c = new QCheckBox(localizedUIEXStringForCKey(title_key), parent);
    c->setObjectName(key);
    c->setChecked(kit_pref_value(key) != "0");
    const std::string k = key;
    QObject::connect(c, &QCheckBox::toggled, c, [k](bool on) { kit_pref_set_bool(k.c_str(), on); });
    return c;
}

void draw_header(QPainter& p, double left, double right, double y)
{
    // Takes y from the paper's top, so it has to be called before the painter is moved. It leaves
    // its own font and pen set, which the callers replace.
    QFont f;
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(Qt::black);
    const QLocale loc;
    const QDateTime now = QDateTime::currentDateTime();
    const QRectF band(left, y, right - left, 18);
    p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, print_grid_file_name());
    p.drawText(band, Qt::AlignRight | Qt::AlignVCenter,
               loc.toString(now.date(), QLocale::ShortFormat) + " " + loc.toString(now.time(), QLocale::ShortFormat));
}

}  // namespace

QString print_grid_file_name()
{
    int32_t len = 0;
    const char* v = mac_find_len("S_FN", &len);
    // The stored length counts the terminating zero, no part of the name.
    const qsizetype n = v && len > 0 && len <= 5286 ? qstrnlen(v, len) : 0;
    if (n <= 0) return localizedUIStringForCKey("FN_UNTITLED");
    return QFileInfo(QString::fromUtf8(v, n)).fileName();
}

// ---- the Data Editor ----

QWidget* print_grid_options_tab()
{
    // Has no parent, so the caller owns it.
    auto* w = new QWidget;
    w->setObjectName("dataEditorPrintOptions");
    w->setWindowTitle(QStringLiteral("Orvel"));
    auto* l = new QVBoxLayout(w);
    l->addWidget(grid_bound_check(w, "dataEditorPrintLineNumbers", "PRINT_CHK_PRINT_LINE_NUMBERS"));
    l->addWidget(grid_bound_check(w, "dataEditorPrintGrid", "PREFS_EDIT_CHK_PRINT_GRID"));
    // Unlike the two boxes above, this one only reads its preference: printWithGridView finds it
    // by its object name and takes its state for this print alone.
    auto* header = new QCheckBox(localizedUIEXStringForCKey("PRINT_CHK_PRINT_HEADER_AND_FOOTER.MAC"), w);
    header->setObjectName("dataEditorPrintHeaderAndFooter");
    header->setChecked(kit_pref_value("dataEditorPrintHeaderAndFooter") != "0");
    l->addWidget(header);
    l->addStretch(1);
    return w;
}

OVDataEditorPrintGridView::OVDataEditorPrintGridView(const de_print_owner& owner) : owner_(owner)
{
    // The preferences are read once, here; a view built before the panel doesn't see what the
    // panel changed.
    obs_numbers_ = kit_pref_value("dataEditorPrintLineNumbers") != "0";
    grid_lines_ = kit_pref_value("dataEditorPrintGrid") != "0";
    header_ = kit_pref_value("dataEditorPrintHeaderAndFooter") != "0";
}

void OVDataEditorPrintGridView::calculateSize(QPrinter* printer)
{
    if (printer) {
        const QRectF paper = printer->paperRect(QPrinter::Point);
        paper_w_ = paper.width();
        paper_h_ = paper.height();
    }
    left_ = top_ = bottom_ = GRID_MARGIN;
    // The minimum of 1 keeps the remainder below from dividing by zero. On paper 792 high with
    // rows of 17, 720 points are free, 6 are left over, the bottom margin grows to 42 and page_h_
    // is 714, exactly 42 rows.
    const int rh = de_grid_hooks.row_height ? std::max(1, de_grid_hooks.row_height(owner_.grid)) : 18;
    // The printable height holds whole rows.
    bottom_ += static_cast<int>(paper_h_ - top_ - bottom_) % rh;
    page_w_ = paper_w_ - 2 * GRID_MARGIN;
    page_h_ = paper_h_ - top_ - bottom_;
}

int OVDataEditorPrintGridView::pageCount() const
{
    if (!de_grid_hooks.total_pages) return 1;
    return std::max(1, de_grid_hooks.total_pages(owner_.grid, page_h_, page_w_, sel_only_, obs_numbers_));
}

// Turns a page number from 1 into a column page and a row page from 0. With 3 row pages and 2
// column pages, pages 1 to 3 show the first columns and page 4 gives column page 1, row page 0.
// False means there are no columns, and the page stays empty.
bool OVDataEditorPrintGridView::pageOrder(int n, int* column_page, int* row_page) const
{
    const int R = std::max(1, de_grid_hooks.row_pages(owner_.grid, page_h_, sel_only_));
    const int K = de_grid_hooks.column_pages(owner_.grid, page_w_, sel_only_, obs_numbers_);
    if (K <= 0) return false;
    // Columns first: a block of columns goes down every row page.
    if (K >= 2) {
        *column_page = (n - 1) / R;
        *row_page = (n - 1) % R;
    } else {
        *column_page = 0;
        *row_page = n - 1;
    }
    return true;
}

// The hook counts column pages from 1 and writes the column numbers as text, each after an
// underscore: "_3_7_12" gives 3, 7 and 12. Empty items are skipped, and a failing hook gives an
// empty list, for which drawPage draws nothing.
std::vector<int> OVDataEditorPrintGridView::pageColumns(int column_page) const
{
    std::vector<int> cols;
    std::string buf(GRID_COLUMN_BUF, '\0');
    if (!de_grid_hooks.page_columns(owner_.grid, page_w_, column_page + 1, buf.data(), GRID_COLUMN_BUF, sel_only_,
                                    obs_numbers_))
        return cols;
    buf.resize(strnlen(buf.data(), buf.size()));
    size_t at = 0;
    while (at < buf.size() && cols.size() < DE_PAGE_COLUMNS_MAX) {
        const size_t us = buf.find('_', at);
        if (us == std::string::npos) break;
        const size_t next = buf.find('_', us + 1);
        const std::string item = buf.substr(us + 1, next == std::string::npos ? std::string::npos : next - us - 1);
        if (!item.empty()) cols.push_back(std::atoi(item.c_str()));
        // Stays on the underscore that ended this item, because it also opens the next one.
        at = next == std::string::npos ? buf.size() : next;
    }
    return cols;
}

// Rows count from 1. With 42 rows a page and a selection of 50 rows ending at row 120, page 0
// starts at 120 - 50 + 1 = 71 with 42 rows, and page 1 at 113 with the remaining 8.
void OVDataEditorPrintGridView::pageRows(int row_page, int64_t* first, int64_t* count) const
{
    const int64_t per = de_grid_hooks.rows_per_page(owner_.grid, page_h_);
    if (sel_only_) {
        const int64_t rows = de_grid_hooks.sel_rows(owner_.grid);
        *first = de_grid_hooks.sel_last_row(owner_.grid) - rows + 1 + row_page * per;
        *count = std::min(per, rows - row_page * per);
    } else {
        *first = row_page * per + 1;
        *count = std::min(per, de_grid_hooks.observations(owner_.grid) - row_page * per);
    }
    // A page past the last row gets no rows instead of a negative count.
    if (*count < 0) *count = 0;
}

void OVDataEditorPrintGridView::drawPage(QPainter& p, int n)
{
    int c = 0, r = 0;
    if (!pageOrder(n, &c, &r)) return;
    const std::vector<int> cols = pageColumns(c);
    if (cols.empty()) return;
    int64_t first = 0, count = 0;
    pageRows(r, &first, &count);
    void* g = owner_.grid;
    const double rh = de_grid_hooks.row_height(g);
    const double cw = de_grid_hooks.char_width(g);
    const double off = de_grid_hooks.text_offset(g);
    const double x0 = obs_numbers_ ? de_grid_hooks.obs_column_width(g) : 0;
    // xs holds the column edges, one more than there are columns: column i lies between xs[i] and
    // xs[i + 1]. No column is wider than chars characters, and each gets one point more for its
    // line. With x0 at 40, a character width of 6 and a display width of 9, the first column runs
    // from 40 to 95.
    const int chars = de_grid_hooks.page_chars(g, page_w_);
    std::vector<double> xs{x0};
    for (int col : cols) xs.push_back(xs.back() + std::min(de_grid_hooks.display_width(g, col), chars) * cw + 1);
    if (header_) draw_header(p, left_, paper_w_ - GRID_MARGIN, std::max(0.0, top_ - 20));
    p.save();
    p.translate(left_, top_);
    p.setFont(owner_.font);
    // Measured for the printer, not the screen, so that right-aligned and centred text lands where
    // it is drawn.
    const QFontMetricsF fm(owner_.font, p.device());
    // drawText at a point expects the baseline, hence the ascent.
    const double base = off + owner_.yadjust + fm.ascent();
    char text[1024];
    for (int64_t k = 0; k < count; ++k) {
        const int64_t row = first + k;
        // The first band of the page belongs to the column titles, so data row k sits one row
        // lower.
        const double top = (k + 1) * rh;
        for (size_t i = 0; i < cols.size(); ++i) {
            int64_t obs = row;
            int var = 0;
            // Emptied and preset before each call, so a hook that leaves them alone yields an
            // empty cell with the row as its number.
            text[0] = 0;
            const bool left = de_grid_hooks.cell_text(g, row, cols[i], text, sizeof text, &obs, &var);
            de_grid_hooks.fit_text(g, page_w_, text);
            // Once a row, from the first column's call, which supplies obs; the number ends half a
            // character before the first column.
            if (i == 0 && obs_numbers_) {
                p.setPen(Qt::darkGray);
                const QString num = QString::number(obs);
                p.drawText(QPointF(x0 - cw / 2 - fm.horizontalAdvance(num), top + base), num);
            }
            // The titles are drawn during the first row's pass, each centred over its column and
            // shortened to two characters less than the column's width, but at least one.
            if (k == 0) {
                p.setPen(Qt::black);
                const std::string name = de_grid_hooks.column_name(g, cols[i]).toStdString();
                const QString head = QString::fromUtf8(
                    syn_name_abbrev(name.c_str(), std::max(1, de_grid_hooks.display_width(g, cols[i]) - 2)));
                p.drawText(QPointF((xs[i] + xs[i + 1] - fm.horizontalAdvance(head)) / 2, base), head);
            }
            p.setPen(QColor::fromRgb(de_grid_hooks.column_color(g, cols[i])));
            const QString s = QString::fromUtf8(text);
            // Both alignments keep one character's width from the column's edge.
            const double x = left ? xs[i] + cw : xs[i + 1] - cw - fm.horizontalAdvance(s);
            p.drawText(QPointF(x, top + base), s);
        }
    }
    if (grid_lines_) {
        p.setPen(QPen(QColor::fromRgb(de_grid_hooks.line_color(g)), 1));
        // Counts the title band too. Three rows of 18 end at 72, with horizontal lines at 0, 18,
        // 36, 54 and 72.
        const double bottom = (count + 1) * rh;
        for (double x : xs) p.drawLine(QPointF(x, 0), QPointF(x, bottom));
        for (int64_t k = 1; k <= count; ++k) p.drawLine(QPointF(x0, (k + 1) * rh), QPointF(xs.back(), (k + 1) * rh));
        p.drawLine(QPointF(x0, 0), QPointF(xs.back(), 0));
        p.drawLine(QPointF(x0, rh), QPointF(xs.back(), rh));
    }
    p.restore();
}

int OVDataEditorPrintGridView::printWithGridView(const de_print_owner& owner)
{
    // A missing grid, missing hooks or a busy editor gives the same result as a cancelled panel.
    if (!owner.grid || !de_grid_hooks.total_pages || (de_grid_hooks.busy && de_grid_hooks.busy(owner.grid))) return 1;
    OVDataEditorPrintGridView view(owner);
    const bool selection = de_grid_hooks.has_selection && de_grid_hooks.has_selection(owner.grid);
    QPrinter printer(QPrinter::HighResolution);
    std::unique_ptr<QWidget> options(print_grid_options_tab());
    const int rc = print_destination(printer, owner.window, selection, options.get());
    if (rc) return rc;
    // The observation numbers and grid lines as the panel left them.
    view = OVDataEditorPrintGridView(owner);
    // Has to follow the rebuilding of the view, which would set the header back to the stored
    // preference.
    if (options)
        if (auto* h = options->findChild<QCheckBox*>("dataEditorPrintHeaderAndFooter")) view.setHeaderAndFooter(h->isChecked());
    view.setSelectionOnly(selection && printer.printRange() == QPrinter::Selection);
    return print_pages(view, printer);
}

// ---- the Variables Manager ----

OVVariablesEditorPrintView::OVVariablesEditorPrintView(QAbstractItemView* table, const QFont& font)
    : table_(table), font_(font)
{
    // The higher of the font's line and the table's own row height, each with a point added: a
    // section size of 24 gives rows of at least 25.
    const QFontMetricsF fm(font_);
    row_h_ = std::ceil(fm.height()) + 4 + 1;
    if (auto* tv = qobject_cast<QTableView*>(table_)) row_h_ = std::max(row_h_, double(tv->verticalHeader()->defaultSectionSize()) + 1);
}

void OVVariablesEditorPrintView::calculateSize(QPrinter* printer)
{
    if (printer) {
        const QRectF paper = printer->paperRect(QPrinter::Point);
        paper_w_ = paper.width();
        paper_h_ = paper.height();
    }
    left_ = right_ = 36;
    bottom_ = 36;
    top_ = row_h_ + TABLE_TITLE_ROOM;
    rows_.clear();
    QAbstractItemModel* m = table_->model();
    // rows_ lists model rows in print order. A selection comes in no fixed order, so it is sorted
    // to print from top to bottom; selectedRows gives only rows selected in full.
    if (sel_only_ && table_->selectionModel()) {
        for (const QModelIndex& i : table_->selectionModel()->selectedRows()) rows_ << i.row();
        std::sort(rows_.begin(), rows_.end());
    } else if (m) {
        for (int r = 0; r < m->rowCount(); ++r) rows_ << r;
    }
    // Pages break between rows.
    per_page_ = std::max(1, static_cast<int>((paper_h_ - top_ - bottom_) / row_h_));
}

int OVVariablesEditorPrintView::pageCount() const
{
    // Rounds up: with 27 rows a page, 100 rows need (100 + 26) / 27 = 4 pages. An empty table
    // still has one page, with its titles.
    return std::max(1, static_cast<int>((rows_.size() + per_page_ - 1) / per_page_));
}

void OVVariablesEditorPrintView::drawPage(QPainter& p, int n)
{
    QAbstractItemModel* m = table_->model();
    if (!m) return;
    auto* tv = qobject_cast<QTableView*>(table_);
    const double body_w = paper_w_ - left_ - right_;
    double table_w = 0;
    std::vector<std::pair<double, double>> cols(static_cast<size_t>(m->columnCount()));
    for (int c = 0; c < m->columnCount(); ++c) {
        const double w = tv ? tv->horizontalHeader()->sectionSize(c) : 100;
        const double x = tv ? tv->horizontalHeader()->sectionPosition(c) : c * 100.0;
        cols[static_cast<size_t>(c)] = {x, w};
        // The widest right edge, not the last column's: once the user has moved columns, the last
        // one in the model need not be the rightmost.
        table_w = std::max(table_w, x + w);
    }
    // Fits the columns to the page's width, shrinking or stretching them. The font keeps its size,
    // so text too long for its cell is elided.
    const double scale = table_w > 0 ? body_w / table_w : 1;
    draw_header(p, left_, paper_w_ - right_, 8);
    p.save();
    p.setFont(font_);
    const QFontMetricsF fm(font_, p.device());
    // The titles of every page above a rule.
    p.setPen(Qt::black);
    const double rule = top_ - 2;
    p.drawLine(QPointF(left_ + 2, rule), QPointF(left_ + body_w - 2, rule));
    // Column 0 is never drawn, here or in the rows below, though its width counts in the scale and
    // its room stays blank.
    for (int c = 1; c < m->columnCount(); ++c) {
        const auto [x, w] = cols[static_cast<size_t>(c)];
        const QRectF cell(left_ + x * scale + 2, rule - row_h_, w * scale - 4, row_h_);
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(m->headerData(c, Qt::Horizontal).toString(), Qt::ElideRight, cell.width()));
    }
    // With 27 rows a page, page 4 starts at index 81; of 100 rows it draws 19 before the loop
    // ends.
    const int from = (n - 1) * per_page_;
    for (int k = 0; k < per_page_ && from + k < rows_.size(); ++k) {
        const int row = rows_[from + k];
        const double y = top_ + k * row_h_;
        for (int c = 1; c < m->columnCount(); ++c) {
            const auto [x, w] = cols[static_cast<size_t>(c)];
            const QRectF cell(left_ + x * scale + 2, y, w * scale - 4, row_h_);
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(m->index(row, c).data().toString(), Qt::ElideRight, cell.width()));
        }
    }
    p.restore();
}

int OVVariablesEditorPrintView::printWithGridView(QAbstractItemView* table)
{
    if (!table || !table->model()) return 1;
    OVVariablesEditorPrintView view(table, table->font());
    const bool selection = table->selectionModel() && table->selectionModel()->hasSelection();
    QPrinter printer(QPrinter::HighResolution);
    if (int rc = print_destination(printer, table->window(), selection)) return rc;
    // Must be set before print_pages, whose calculateSize picks the rows by it.
    view.setSelectionOnly(selection && printer.printRange() == QPrinter::Selection);
    return print_pages(view, printer);
}
