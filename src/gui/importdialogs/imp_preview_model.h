// The preview tables of the import dialogs: a private dataset shown a page
// of at most 250 of its columns at a time, optionally after a column of the
// row numbers its first variable holds. The model reads the dataset's
// cells only for the rows and columns the view asks for.
#pragma once
#include <QAbstractTableModel>
#include <cstdint>

struct dsadf;
class QTableView;

constexpr int IMP_PAGE_COLUMNS = 250;

class OVImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // row_numbers: the first variable is the row number column (column 0,
    // no header, right-aligned); the page then starts after it.
    OVImportPreviewModel(QObject* parent, bool row_numbers);

    void setDataset(dsadf* ds) { ds_ = ds; }
    dsadf* dataset() const { return ds_; }
    // Data variables before the first one shown (0, 250, 500 ...).
    int32_t firstColumn() const { return first_; }
    // The page and the data are taken afresh.
    void reset(int32_t first_column);
    // Variables of the dataset (0 without one).
    int64_t variables() const;
    // Observations of the dataset (0 without one).
    int64_t observations() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The cell's text as the table shows it.
    QString cellText(int row, int column) const;
    QString columnName(int column) const;

private:
    // The dataset variable (from 1) shown in a table column.
    uint32_t variableOf(int column) const;

    dsadf* ds_ = nullptr;
    bool row_numbers_;
    int32_t first_ = 0;
    int columns_ = 0;
};

// A preview's private dataset: not current, quiet, 1 MiB segments, at most
// 32,767 variables, started; null when it cannot be had.
dsadf* imp_preview_dataset_new();
// All variables and observations removed.
void imp_preview_dataset_empty(dsadf* ds);

// Each column sized to its header and its cells' texts, at least min_width
// and at most max_width pixels.
void imp_fit_columns(QTableView* view, int min_width, int max_width);
