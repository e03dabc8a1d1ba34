/*
 * Feeds the preview tables from a dataset that the model only points to, one page of columns at a
 * time. setDataset changes just the pointer; reset recomputes the page's column count and tells
 * the view, so it has to follow a change in the dataset's shape. Cell and header lookups go
 * through variableOf, which turns a table column into a dataset variable counted from 1. Free
 * functions make and empty such datasets and fit the table's column widths.
 */
#include "gui/importdialogs/imp_preview_model.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <vector>

#include "core/fmt.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "gui/shell/shell_string.h"

namespace {

constexpr int IPM_TEXT_MAX = 5300;  // bytes of a cell's text, with the terminator
constexpr uint64_t IPM_SEGMENT = 1048576;
constexpr uint32_t IPM_KMAX = 32767;

QString ipm_trimmed(const char* s) { return stringWithOrvelString(s).trimmed(); }

}  // namespace

OVImportPreviewModel::OVImportPreviewModel(QObject* parent, bool row_numbers)
    : QAbstractTableModel(parent), row_numbers_(row_numbers)
{
}

int64_t OVImportPreviewModel::variables() const { return ds_ ? ds_->var.K : 0; }

int64_t OVImportPreviewModel::observations() const
{
    // N_ is one more than the number of observations: 51 means 50. The test for 0 keeps the result
    // from going below zero.
    return ds_ && ds_->obs.N_ > 0 ? static_cast<int64_t>(ds_->obs.N_) - 1 : 0;
}

void OVImportPreviewModel::reset(int32_t first_column)
{
    beginResetModel();
    first_ = first_column;
    const int64_t lead = row_numbers_ ? 1 : 0;
    const int64_t data = std::max<int64_t>(variables() - lead - first_, 0);
    // With 301 variables, row numbers on and first_ at 250, data is 50 and the page has 51
    // columns.
    columns_ = variables() > 0 ? static_cast<int>(lead + std::min<int64_t>(IMP_PAGE_COLUMNS, data)) : 0;
    endResetModel();
}

uint32_t OVImportPreviewModel::variableOf(int column) const
{
    // The row number column stays on variable 1 whatever the page. With first_ at 250, column 1
    // gives variable 252, the 251st data variable.
    if (row_numbers_) return column == 0 ? 1u : static_cast<uint32_t>(first_ + column + 1);
    return static_cast<uint32_t>(first_ + column + 1);
}

int OVImportPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || columns_ == 0 ? 0 : static_cast<int>(observations());
}

int OVImportPreviewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QString OVImportPreviewModel::cellText(int row, int column) const
{
    const uint32_t v = variableOf(column);
    if (!ds_ || v < 1 || v > ds_->var.K || row < 0 || row >= observations()) return {};
    const uint32_t o = static_cast<uint32_t>(row) + 1;
    const uint16_t type = ds_->var.typ.p[v - 1];
    std::vector<char> text(IPM_TEXT_MAX);
    if (ds_is_string(type)) {
        // The vector starts as zeros and its last byte is held back, so the text stays terminated
        // even when it fills the space.
        ds_get_str_n(ds_, v, o, text.data(), IPM_TEXT_MAX - 1);
        return stringWithOrvelString(text.data());
    }
    // Formats, like the names in columnName, lie in slots of equal size: that of variable 3 starts
    // at 2 * elsize.
    const char* fmt = ds_->var.fmt.p + static_cast<int64_t>(v - 1) * ds_->var.fmt.elsize;
    fmt_to_str_n(text.data(), IPM_TEXT_MAX, fmt, ds_get_num(ds_, v, o));
    return ipm_trimmed(text.data());
}

QString OVImportPreviewModel::columnName(int column) const
{
    if (row_numbers_ && column == 0) return {};
    const uint32_t v = variableOf(column);
    if (!ds_ || v < 1 || v > ds_->var.K) return {};
    return stringWithOrvelString(ds_->var.nam.p + static_cast<int64_t>(v - 1) * ds_->var.nam.elsize);
}

QVariant OVImportPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const uint32_t v = variableOf(index.column());
        const bool text = ds_ && v >= 1 && v <= ds_->var.K && ds_is_string(ds_->var.typ.p[v - 1]);
        return QVariant::fromValue(Qt::Alignment((text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter));
    }
    return {};
}

QVariant OVImportPreviewModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return columnName(section);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

Qt::ItemFlags OVImportPreviewModel::flags(const QModelIndex& index) const
{
    // Shown, never selected or edited.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void imp_fit_columns(QTableView* view, int min_width, int max_width)
{
    QAbstractItemModel* m = view->model();
    if (!m) return;
    const QFontMetrics cell(view->font());
    const QFontMetrics head(view->horizontalHeader()->font());
    for (int c = 0; c < m->columnCount(); ++c) {
        int w = head.horizontalAdvance(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 12;
        w = std::max(w, min_width);
        // Every cell of the page is read and measured, so the cost is rows times columns: 50 rows
        // by 250 columns make 12,500 cells.
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString t = m->index(r, c).data().toString();
            if (!t.isEmpty()) w = std::max(w, cell.horizontalAdvance(t) + view->showGrid() + 1 + 8);
        }
        // The upper limit is applied last, so it overrides both the texts and min_width.
        view->setColumnWidth(c, std::min(w, max_width));
    }
}

dsadf* imp_preview_dataset_new()
{
    dsadf* ds = ds_new(false, false);
    if (!ds) return nullptr;
    ds_tune_set_u64(ds, &ds->tune.seg.seg_size_suggested, IPM_SEGMENT);
    ds_tune_set_u32(ds, &ds->tune.dta.K_max, IPM_KMAX);
    // The tuning values above are set before the dataset starts. A failed start frees it here;
    // otherwise the caller owns the result and releases it with ds_free.
    if (ds_start(ds) != 0) {
        ds_free(ds);
        return nullptr;
    }
    ds_set_noisy(ds, false);
    return ds;
}

void imp_preview_dataset_empty(dsadf* ds)
{
    if (!ds) return;
    ds_trunc_vars(ds, 0, 0);
    ds_trunc_obs(ds, 0);
}
