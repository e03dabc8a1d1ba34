// The delimited import dialog's preview table: a row-number column and up
// to 250 data columns a page of the data frame the Java preview filled,
// each column's kind shown by colour, weight and alignment, its columns
// selected by clicks, and a context menu that forces their types.
#pragma once
#include <QAbstractTableModel>
#include <QTableView>

struct dsadf;

constexpr int IMD_PAGE_COLUMNS = 250;

// The kind a display format marks: 1 string, 2 forced string, -1 numeric,
// -2 forced numeric, 0 none (the row numbers).
int imd_kind_of_format(const char* fmt);

class OVImportDelimitedModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The frame shown from data column first_col + 1; null shows nothing.
    void setFrame(const dsadf* ds, int first_col);
    void setLocked(bool locked);
    const dsadf* frame() const { return ds_; }
    // The kind of table column c (0 for the row numbers).
    int kindOf(int c) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    const dsadf* ds_ = nullptr;
    int first_ = 0;
    bool locked_ = false;
};

class OVImportDelimitedTableView : public QTableView {
    Q_OBJECT
public:
    explicit OVImportDelimitedTableView(QWidget* parent = nullptr);
    // The selected data columns as preview column numbers (page offset added).
    QList<int> selectedPreviewColumns(int first_col) const;
signals:
    void menuRequested(const QPoint& global);

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};
