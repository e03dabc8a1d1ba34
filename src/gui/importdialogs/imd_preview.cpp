/*
 * Presents a frame of preview data through a Qt table model and view. Variable 1 of the frame
 * holds the row number and fills table column 0; the columns after it show data variables,
 * starting at the page offset first_. A variable's display format decides its column's kind, which
 * data() turns into colour, weight and alignment. The model only borrows the frame pointer, so
 * setFrame(nullptr, ...) has to come before the frame is freed. The view turns its selection back
 * into preview column numbers and asks for the type menu by signal.
 */
#include "gui/importdialogs/imd_preview.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>
#include <cstring>
#include <string>

#include "bridges/java_frames.h"
#include "gui/shell/shell_string.h"

int imd_kind_of_format(const char* fmt)
{
    if (!fmt) return 0;
    if (std::strcmp(fmt, "%1s") == 0) return 1;
    if (std::strcmp(fmt, "%2s") == 0) return 2;
    if (std::strcmp(fmt, "%-1s") == 0) return -1;
    if (std::strcmp(fmt, "%-2s") == 0) return -2;
    return 0;
}

void OVImportDelimitedModel::setFrame(const dsadf* ds, int first_col)
{
    beginResetModel();
    ds_ = ds;
    first_ = first_col;
    endResetModel();
}

void OVImportDelimitedModel::setLocked(bool locked)
{
    // The reset makes attached views ask for the row count again. It is 0 while locked, so no cell
    // is read from a frame still being filled.
    beginResetModel();
    locked_ = locked;
    endResetModel();
}

int OVImportDelimitedModel::kindOf(int c) const
{
    if (!ds_ || c < 1) return 0;
    // Variable 1 is the row number, so with first_ at 250 table column 3 is variable 250 + 3 + 1 =
    // 254.
    const int var = first_ + c + 1;
    if (var > java_frame_nvars(ds_)) return 0;
    return imd_kind_of_format(java_frame_var_format(ds_, var));
}

int OVImportDelimitedModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !ds_ || locked_) return 0;
    return static_cast<int>(java_frame_nobs(ds_));
}

int OVImportDelimitedModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    if (!ds_) return 1;
    // 301 variables at first_ 250 leave 301 - 1 - 250 = 50 data columns, 51 with the row numbers;
    // an offset past the end clamps to 0.
    const int data_cols = java_frame_nvars(ds_) - 1 - first_;
    return 1 + std::clamp(data_cols, 0, IMD_PAGE_COLUMNS);
}

QVariant OVImportDelimitedModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || locked_) return {};
    const int c = index.column();
    if (role == Qt::TextAlignmentRole) {
        const int k = kindOf(c);
        return QVariant::fromValue(Qt::AlignVCenter | (k > 0 ? Qt::AlignLeft : Qt::AlignRight));
    }
    if (role == Qt::ForegroundRole) {
        if (kindOf(c) > 0) return QColor(Qt::red);
        return {};
    }
    if (role == Qt::FontRole) {
        const int k = kindOf(c);
        if (k == 2 || k == -2) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    if (role != Qt::DisplayRole) return {};
    if (!ds_) return QString();
    const int64_t obs = index.row() + 1;
    if (c == 0) return QString::number(static_cast<long long>(java_frame_num(ds_, 1, obs)));
    const int var = first_ + c + 1;
    if (var > java_frame_nvars(ds_)) return QString();
    if (java_frame_var_is_string(ds_, var)) {
        std::string t;
        if (!java_frame_text(ds_, var, obs, &t)) return QString();
        // Cells hold at most a screenful: a long text is cut.
        if (t.size() > 5299) t.resize(5299);
        return stringWithOrvelString(t.c_str());
    }
    return QString::number(java_frame_num(ds_, var, obs)).trimmed();
}

QVariant OVImportDelimitedModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
    if (section == 0) return QStringLiteral("#");
    if (!ds_) return QString();
    const int var = first_ + section + 1;
    if (var > java_frame_nvars(ds_)) return QString();
    return stringWithOrvelString(java_frame_var_name(ds_, var));
}

OVImportDelimitedTableView::OVImportDelimitedTableView(QWidget* parent) : QTableView(parent)
{
    setObjectName("tableView");
    // Clicks and drags in the body select columns, never rows.
    setSelectionBehavior(QAbstractItemView::SelectColumns);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(100);
    horizontalHeader()->setMinimumSectionSize(25);
}

QList<int> OVImportDelimitedTableView::selectedPreviewColumns(int first_col) const
{
    QList<int> out;
    if (!selectionModel()) return out;
    // On a page with first_col 250, table column 3 comes out as 253.
    for (const QModelIndex& i : selectionModel()->selectedColumns(0))
        if (i.column() > 0) out << i.column() + first_col;
    if (out.isEmpty() && model() && model()->rowCount() == 0) {
        // With no rows a column's selection is that of its header alone.
        for (const QModelIndex& i : selectionModel()->selectedIndexes())
            if (i.column() > 0 && !out.contains(i.column() + first_col)) out << i.column() + first_col;
    }
    std::sort(out.begin(), out.end());
    return out;
}

void OVImportDelimitedTableView::mousePressEvent(QMouseEvent* e)
{
    // The row-number column is never selected.
    const QModelIndex at = indexAt(e->pos());
    // Dropping the press before QTableView sees it leaves the present selection as it was.
    if (at.isValid() && at.column() == 0) return;
    QTableView::mousePressEvent(e);
}

void OVImportDelimitedTableView::contextMenuEvent(QContextMenuEvent* e)
{
    const QModelIndex at = indexAt(e->pos());
    // Below the last row there is no index, so the column comes from the x position; columnAt
    // gives -1 beyond the last column.
    const int c = at.isValid() ? at.column() : columnAt(e->pos().x());
    // Only a data column has a menu.
    if (c < 1) return;
    // A right click inside a selection of several columns keeps it, so the menu acts on all of
    // them.
    if (!selectionModel()->isColumnSelected(c, QModelIndex())) selectColumn(c);
    emit menuRequested(e->globalPos());
}
