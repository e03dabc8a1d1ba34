// The Data Editor's variables list: one row per variable with a check box
// that decides whether the variable is a column of the grid. The list is
// searched, sorted by header clicks and reordered by dragging rows; that
// changes only the list's and the grid's order until the user applies it
// with `order`. Its context menu keeps, drops, copies names and sends them
// to the Command pane.
//
// The list keeps no copy of the variables: its rows are the records of the
// grid's variable store, which it refills from the dataset after each
// command that changed the variables.
#pragma once
#include <QAbstractTableModel>
#include <QByteArray>
#include <QSet>
#include <QTableView>
#include <functional>
#include <string>
#include <vector>

struct OVVarsStore_Struct;
struct deGrid;
class QMenu;
class QMimeData;

// The columns, in default order.
enum OVDEVarsColumn : int { DEV_CHECKED = 0, DEV_NAME, DEV_LABEL, DEV_TYPE, DEV_FORMAT, DEV_VALUELABEL, DEV_COUNT };
const char* de_vars_column_id(int column);

// The pasteboard type of a row drag: the dragged listed rows as 32-bit
// integers in the machine's byte order.
constexpr const char* DE_VARNUMS_MIME = "application/x-orvel-varnums";
// The most rows one drag carries.
constexpr int DE_DRAG_ROWS_MAX = 120;

// The order command that gives the dataset the list's order, from the
// dataset positions of the list's rows in list order (all rows, the search
// notwithstanding) and their names: the rows between the in-place runs at
// both ends, after the last row of the leading run. Empty when every row
// stands in place.
std::string de_vars_order_command(const std::vector<int>& positions, const std::vector<std::string>& names);

// The dragged rows a drop may act on: the data of this process's own drag,
// a count within the listed rows and at most DE_DRAG_ROWS_MAX, every row
// listed. Empty when any of that fails.
std::vector<int32_t> de_vars_drop_rows(const QByteArray& data, int listed);

class OVDEVariablesModel : public QAbstractTableModel {
public:
    explicit OVDEVariablesModel(QObject* parent);
    void setStore(OVVarsStore_Struct* s) { store_ = s; }
    OVVarsStore_Struct* store() const { return store_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    void reload();
    // Set by the view: a check-box click.
    std::function<void(int row)> onCheckClicked;

private:
    OVVarsStore_Struct* store_ = nullptr;
};

class OVDEVariablesView : public QTableView {
    Q_OBJECT
public:
    explicit OVDEVariablesView(QWidget* parent);
    ~OVDEVariablesView() override;
    OVVarsStore_Struct* store() const { return store_; }
    OVDEVariablesModel* listModel() const { return model_; }
    // The Data Editor's grid record; null without one.
    static deGrid* activeDeGrid();

    // Refills the store from the dataset (with refill false, only the check
    // marks), the check marks from the grid's tracked variables, and reloads.
    void refillStore(bool refill = true);
    // Pushes the check marks and the order to the grid.
    void updateGrid();
    void reloadKeepingSelection();
    QSet<int> selectedVarnumIndexes() const;
    void reselectVarnumSet(const QSet<int>& set);
    std::vector<int> selectedListedRows() const;
    void setChecked(bool on, const std::vector<int>& rows);
    QString getStringsFromRows(const std::vector<int>& rows) const;

    // A header click: ascending, descending, then the dataset's order.
    void headerClicked(int column);
    void toggleColumn(int column);
    void restoreColumnDefaults();
    void checkClicked(int row);

    void moveCursorToVariable();
    void hideSelected();
    void showSelected();
    void showOnlySelected();
    void showAll();
    void keep();
    void drop();
    void resetOrder();
    void applyModifiedOrder();
    void copy();
    void sendVarlist();
    // Whether the action of that object name is enabled now.
    bool validate(const QString& action) const;
    QMenu* contextMenu() const { return menu_; }

    // A drop of the dragged rows' data above listed row a; false refused,
    // and always refused unless the drag came from this list.
    bool acceptDrop(const QByteArray& data, int a, bool from_this_list);
    // The drag's data of the listed rows (the names as text beside them).
    QMimeData* dragData(const std::vector<int>& rows) const;
    // The scripted drag: the selected rows (from among them) dropped above
    // listed row to. False when the drop was refused.
    bool scriptDrag(int from, int to);
    // "sort" state of a session: the sort column ids with their directions.
    std::string scriptState() const;

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void keepOrDrop(bool keep);
    void applySort();
    void buildMenus();
    bool selectionIsOneBlockAround(int a) const;
    OVVarsStore_Struct* store_ = nullptr;
    OVDEVariablesModel* model_ = nullptr;
    QMenu* menu_ = nullptr;
    QMenu* header_menu_ = nullptr;
    // The header's sort: the column (-1 none) and its direction.
    int sort_col_ = -1;
    bool sort_ascending_ = true;
    bool check_changed_ = false;
};
