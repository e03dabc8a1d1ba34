// The rows of the Variables pane and the Variables Manager: one item per
// variable of the dataset (the hidden estimation-sample variable "(e)"
// left out), read from the engine when the variables change, and the class
// operations that turn an edit of a variable's properties into a checked
// command. Each table shows the shared rows through an array controller of
// its own, which filters them by a search and sorts them by columns.
//
// Every variable is listed: the rows are sized from the dataset, however
// many variables it has.
#pragma once
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <vector>

#include "gui/main/var_search_filter.h"

class QWidget;

struct OVVariablesObject {
    QString varName;
    QString varLabel;
    QString varType;
    QString varFormat;
    QString valueLabel;
    QByteArray cVarName;
    int adjustedIndex = 0;  // the dataset position
    int realIndex = 0;      // the row index, from 1
    int noteCount = 0;      // the number in the characteristic note0
    bool checked = true;

    bool isStr() const { return varType.startsWith(QLatin1String("str")); }
    QStringList varLabelArray() const;
    // "LBL_YES" (localised) when the variable has notes.
    QString varNotes() const;
    int getNoteCount() const { return noteCount; }

    // "<OVVariablesObject: address> (index=…, adjustedIndex=…, checked=…)".
    QString description() const;

    // ---- class operations -------------------------------------------------
    // Looks the hidden "(e)" variable up again when next asked.
    static void resetData();
    static void resetValueLabelArray();
    // The names of the value-label sets, in the store's order.
    static const QStringList& valueLabelArray();
    static QStringList typeListArray();
    // Variables without "(e)", never below 0.
    static int numberOfVariables();
    // The dataset position of the estimation-sample variable "(e)", which
    // the lists never show; without one, the maximum number of variables
    // plus 2, which no position reaches.
    static int esvn();
    static bool hasEsample();
    // The dataset position of a list index (from 1) or a row (from 0):
    // from esvn on, one further, past "(e)".
    static int skipESVNfromIndex(int index);
    static int skipESVNfromRow(int row);
    // A variable's properties by list index, read from the dataset at each
    // call; "" (null, 0) for an index outside the list.
    static QString varNameWithIndex(int index);
    static const char* cVarNameWithIndex(int index);  // into the engine's name table
    static QString varNameWithRow(int row);
    static QString varLabelWithIndex(int index);
    static QString varTypeWithIndex(int index);
    static QString varFormatWithIndex(int index);
    static QString valueLabelWithIndex(int index);
    static int noteCountWithIndex(int index);
    // Over the rows (any out may be null): whether all share the storage
    // type, the display format and the value-label set, and whether all are
    // strings or all numeric. An empty list gives all false.
    static void isSameFromArray(const std::vector<const OVVariablesObject*>& rows, bool* type, bool* format,
                                bool* label, bool* allStr, bool* allNum);
    // Each checks, alerts as a sheet on the window and answers false, or
    // submits the command with echo and answers true. An empty list of
    // names submits nothing and answers false (a label change: true).
    static bool changeVarName(const QString& newName, const QString& oldName, QWidget* window);
    static bool changeVarLabel(const QString& label, const QStringList& names, QWidget* window = nullptr);
    static bool changeVarType(const QString& type, bool isString, const QStringList& names, QWidget* window);
    static bool changeVarFormat(const QString& format, bool allStr, bool allNum, const QStringList& names,
                                QWidget* window);
    static bool changeValueLabel(const QString& name, const QStringList& names, QWidget* window);
    // 2 a valid string format, 1 another valid format, -1 invalid.
    static int checkFormat(const QString& format, int type);
};

// A text for a command: a line break refuses it (false); "$" and "`" get a
// backslash, so that the text is not expanded; then quoted as the engine
// reads it back ("text", or compound quotes when it holds a double quote).
// A text holding "\"'" cannot be quoted and is refused as well.
bool mw_command_quoted(const QString& text, QString* out);
// The same without the quotes (the text of a note after its colon).
bool mw_command_text(const QString& text, QString* out);
// A note row of a properties pane edited to typed (trimmed) for owner (a
// variable's name, or "_dta" for the dataset): row 0 adds a note unless
// empty, another row n replaces note n, or drops it when emptied. A note is
// typed unquoted, so a line break refuses it and "$" and "`" are kept from
// being expanded.
void mw_type_note(const QString& owner, int note, const QString& typed);

// Shows a window of the variable panes and makes it the key window, so
// that what is typed next goes to it.
void mw_vars_window_front(QWidget* w);
// A click in one of the window's text fields puts the keys there, whichever
// window the system thinks is active.
void mw_vars_click_focus(QWidget* w);

// The column identifiers, in the order of the shared model's columns.
enum OVVariablesColumn : int {
    VC_ICON = 0,
    VC_CHECKED,
    VC_NAME,
    VC_LABEL,
    VC_TYPE,
    VC_FORMAT,
    VC_VALUELABEL,
    VC_NOTES,
    VC_COUNT
};
const char* mw_vars_column_id(int column);

// The variables of the dataset, reloaded on "OVVariablesViewUpdateNotification".
class OVVariablesRows : public QAbstractTableModel {
public:
    static OVVariablesRows* shared();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    const OVVariablesObject* object(int row) const;
    void reload();

private:
    OVVariablesRows();
    std::vector<OVVariablesObject> rows_;
};

// A table's view of the rows: the variable search filter over them, and
// their sort columns. Sort descriptors start empty (dataset order).
class OVVariablesArrayController : public OVHideShowVariablesFilter {
public:
    explicit OVVariablesArrayController(QObject* parent);
    const OVVariablesObject* objectAt(int row) const;
    // The sort column (-1 none) and its order.
    int sortColumn_() const { return sort_col_; }
    Qt::SortOrder sortOrder_() const { return sort_order_; }
    void setSortDescriptor(int column, Qt::SortOrder order);
    void clearSortDescriptors();

protected:
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override;
    QString columnValue(int source_row, int column) const override;
    int labelColumn() const override;
    QStringList labelWords(int source_row) const override;

private:
    int sort_col_ = -1;
    Qt::SortOrder sort_order_ = Qt::AscendingOrder;
};
