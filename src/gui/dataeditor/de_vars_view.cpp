/*
 * Shows the dataset's variables as a table whose check boxes and row order decide which columns
 * the data editor's grid has, and in what order. The view owns a variable store with the names,
 * check marks and sorting; the Qt model only reads it, turning a listed row into a store record
 * through rowRecord. Sorting saves the selection as variable numbers, changes the store, resets
 * the model, reselects, and then hands the checked names to the grid with updateGrid. Changes to
 * the dataset itself (keep, drop, order) are built as command text and run once the user confirms.
 */
#include "gui/dataeditor/de_vars_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <cstring>
#include <memory>

#include "dataeditor/de_geometry.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_select.h"
#include "gui/dataeditor/de_grid_view.h"
#include "gui/dataeditor/de_window.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/command_view.h"
#include "gui/main/varstore.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "unicode/loc_tables.h"

namespace {

constexpr int DEV_NAME_WIDTH = 126;

// The sort codes of the columns; the dataset position is 1.
int32_t dev_sort_code(int column)
{
    switch (column) {
    case DEV_CHECKED: return VARSTORE_COL_CHECKED;
    case DEV_NAME: return VARSTORE_COL_NAME;
    case DEV_LABEL: return VARSTORE_COL_LABEL;
    case DEV_TYPE: return VARSTORE_COL_TYPE;
    case DEV_FORMAT: return VARSTORE_COL_FORMAT;
    case DEV_VALUELABEL: return VARSTORE_COL_VALUELABEL;
    default: return VARSTORE_COL_VARNUM;
    }
}

// The check column has no key, so its title stays empty, and buildMenus leaves columns with an
// empty title out of the header menu.
const char* dev_header_key(int column)
{
    switch (column) {
    case DEV_NAME: return "VARIABLES_COLUMN_NAME";
    case DEV_LABEL: return "VARIABLES_COLUMN_LABEL";
    case DEV_TYPE: return "VARIABLES_COLUMN_TYPE";
    case DEV_FORMAT: return "VARIABLES_COLUMN_FORMAT";
    case DEV_VALUELABEL: return "VARIABLES_COLUMN_VALUE_LABEL";
    default: return nullptr;
    }
}

// When loc_format gives null, the text for the key is shown without the value filled in. The
// QString is made before buf goes out of scope.
QString dev_ex_fmt(const char* key, const char* fmt, const char* value)
{
    char buf[1024];
    const char* t = loc_format(buf, sizeof buf, "ui_ex", key, fmt, value);
    return t ? stringWithOrvelString(t) : localizedUIEXStringForCKey(key);
}

QString dev_ex_fmt_n(const char* key, long n)
{
    char buf[1024];
    const char* t = loc_format(buf, sizeof buf, "ui_ex", key, "%ld", n);
    return t ? stringWithOrvelString(t) : localizedUIEXStringForCKey(key);
}

// A menu title naming the one selected variable, at most 256 bytes.
QString dev_menu_fmt(const char* key, const char* name)
{
    char buf[256];
    const char* t = loc_format(buf, sizeof buf, "menu", key, "%s", name);
    return t ? stringWithOrvelString(t) : localizedMacMenuStringForCKey(key);
}

// validate asks this first, so no item is enabled while the interface is locked.
bool dev_interface_free() { return gui_interface_locked() == 0; }

}  // namespace

// The ids are looked up by position, so their order must follow the DEV_ column constants. They
// name the header menu's actions and appear in scriptState; a column out of range gives an empty
// string.
const char* de_vars_column_id(int column)
{
    static const char* const ids[DEV_COUNT] = {"isChecked", "varName", "varLabel", "varType", "varFormat", "valueLabel"};
    return column >= 0 && column < DEV_COUNT ? ids[column] : "";
}

// Builds the shortest order command that covers the moved stretch: rows already in place at the
// top and at the bottom are trimmed off. Positions {1, 3, 2, 4} with names a, c, b, d leave the
// middle two, which gives "order c b, after(a)".
std::string de_vars_order_command(const std::vector<int>& positions, const std::vector<std::string>& names)
{
    // Lists of unequal length are cut to the shorter one, so that each position used has a name.
    const size_t n = std::min(positions.size(), names.size());
    // A row stands in place when it holds the dataset position of its rank.
    std::vector<int> sorted(positions.begin(), positions.begin() + static_cast<long>(n));
    // Comparing with a sorted copy rather than with 1, 2, 3 works even when the positions have
    // gaps: {2, 5, 9} counts as in order.
    std::sort(sorted.begin(), sorted.end());
    auto in_place = [&](size_t i) { return positions[i] == sorted[i]; };
    size_t s = 0;
    while (s < n && in_place(s)) ++s;
    // Every row is in place. The empty string tells the caller that there is nothing to run, and
    // this return also keeps n - 1 below from wrapping round when n is 0.
    if (s == n) return {};
    // The scan from the end stops at s at the latest, since row s is known to be out of place.
    size_t e = n - 1;
    while (e > s && in_place(e)) --e;
    std::string cmd = "order";
    // Rows in place between s and e are listed too, because the command has to spell out the whole
    // stretch in its new order.
    for (size_t i = s; i <= e; ++i) cmd += " " + names[i];
    // With s at 0 the stretch starts the dataset, so there is no variable to put it after.
    if (s > 0) cmd += ", after(" + names[s - 1] + ")";
    return cmd;
}

// Decodes the rows that dragData packed. The result is either a complete list of valid rows or
// empty; one bad entry rejects the whole drag. With 5 rows listed, {1, 3} passes, while {3, 1},
// {1, 1} and {1, 5} come back empty.
std::vector<int32_t> de_vars_drop_rows(const QByteArray& data, int listed)
{
    std::vector<int32_t> rows;
    // The data must be a whole number of 4-byte values: 12 bytes hold three rows, 10 bytes are
    // refused.
    if (data.isEmpty() || data.size() % static_cast<int>(sizeof(int32_t)) != 0) return rows;
    const size_t n = static_cast<size_t>(data.size()) / sizeof(int32_t);
    // The count is checked before anything is allocated. A list without repeats can't have more
    // entries than there are rows, and max keeps a negative listed from turning into a huge
    // unsigned number.
    if (n > static_cast<size_t>(DE_DRAG_ROWS_MAX) || n > static_cast<size_t>(std::max(0, listed))) return rows;
    rows.resize(n);
    // Copied rather than read through a cast pointer, as the byte array promises no alignment for
    // int32_t.
    memcpy(rows.data(), data.constData(), n * sizeof(int32_t));
    // This list writes its rows once each, in ascending order.
    for (size_t i = 0; i < n; ++i)
        if (rows[i] < 0 || rows[i] >= listed || (i > 0 && rows[i] <= rows[i - 1])) return {};
    return rows;
}

// ---- the model ----------------------------------------------------------------------------

OVDEVariablesModel::OVDEVariablesModel(QObject* parent) : QAbstractTableModel(parent) {}

// The table is flat, so a valid parent has no children. Without a store the model reports no rows,
// which the view's destructor relies on.
int OVDEVariablesModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !store_) return 0;
    return store_->getVisibleCount(store_);
}

int OVDEVariablesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : DEV_COUNT; }

QVariant OVDEVariablesModel::data(const QModelIndex& index, int role) const
{
    if (!store_ || !index.isValid()) return {};
    // The list's row and the store's record are different numbers; each getter below takes the
    // record.
    const int32_t rec = store_->rowRecord(store_, index.row());
    if (rec < 0) return {};
    // The check column answers for the check state alone, so that no text is drawn beside the box.
    if (index.column() == DEV_CHECKED) {
        if (role == Qt::CheckStateRole) return store_->getChecked(store_, rec) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    // The tooltip repeats the cell's text, which lets a value cut off by a narrow column be read
    // in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
    case DEV_NAME: return stringWithOrvelString(store_->getName(store_, rec), false);
    case DEV_LABEL: return stringWithOrvelString(store_->getLabel(store_, rec), false);
    case DEV_TYPE: return stringWithOrvelString(store_->getType(store_, rec), false);
    case DEV_FORMAT: return stringWithOrvelString(store_->getFormat(store_, rec), false);
    case DEV_VALUELABEL: return stringWithOrvelString(store_->getValueLabel(store_, rec), false);
    default: return {};
    }
}

bool OVDEVariablesModel::setData(const QModelIndex& index, const QVariant&, int role)
{
    // Only the check box is edited here, and its click acts on the whole
    // selection.
    if (role != Qt::CheckStateRole || index.column() != DEV_CHECKED || !onCheckClicked) return false;
    // An edit that comes through the model ends in the same method as a mouse press on the box.
    // The value passed in is ignored, because checkClicked works out the new state from the store.
    onCheckClicked(index.row());
    return true;
}

// The display role gives the localized title, the user role the fixed id from de_vars_column_id,
// which doesn't change with the language.
QVariant OVDEVariablesModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal) return {};
    if (role == Qt::UserRole) return QString::fromLatin1(de_vars_column_id(section));
    if (role == Qt::DisplayRole) {
        const char* key = dev_header_key(section);
        return key ? localizedUIStringForCKey(key) : QString();
    }
    return {};
}

// Only the root index takes drops as far as the flags go. The view's own drag handlers decide what
// is accepted over a row.
Qt::ItemFlags OVDEVariablesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == DEV_CHECKED) f |= Qt::ItemIsUserCheckable;
    return f;
}

QStringList OVDEVariablesModel::mimeTypes() const { return {QString::fromLatin1(DE_VARNUMS_MIME)}; }

// A reset makes the attached view drop its selection and its current index. Callers that want to
// keep the selection must read the variable numbers before the call and reselect after it.
void OVDEVariablesModel::reload()
{
    beginResetModel();
    endResetModel();
}

// ---- the list -----------------------------------------------------------------------------

OVDEVariablesView::OVDEVariablesView(QWidget* parent) : QTableView(parent)
{
    setObjectName("variablesView");
    store_ = mw_varstore_new();
    model_ = new OVDEVariablesModel(this);
    model_->setStore(store_);
    model_->onCheckClicked = [this](int row) { checkClicked(row); };
    // Must come before the selection model is connected below, since setModel gives the view a new
    // selection model.
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setObjectName("variablesHeader");
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { headerClicked(c); });
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { header_menu_->popup(horizontalHeader()->mapToGlobal(p)); });
    // Scrolls a variable into view when it becomes the only one selected, including when
    // reselectVarnumSet restores it after a reload. A selection of several rows leaves the scroll
    // position alone.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const auto rows = selectedListedRows();
        if (rows.size() == 1) scrollTo(model_->index(rows[0], DEV_NAME));
    });
    buildMenus();
    restoreColumnDefaults();
    kit_observe("OVVariablesViewUpdateNotification", this, [this] { reloadKeepingSelection(); });
    kit_observe("OVApplyWindowSettingsNotification", this, [this] { restoreColumnDefaults(); });
    // Comes last because it needs the store, the model and the selection model all in place.
    refillStore();
}

// The order matters. The observers go first because their callbacks hold this pointer; then the
// model lets go of the store, as it is a child object that outlives this body; only then is the
// store destroyed.
OVDEVariablesView::~OVDEVariablesView()
{
    kit_unobserve(this);
    model_->setStore(nullptr);
    if (store_) store_->destroy(&store_);
}

// Gives null when there is no editor window or it has no grid view, so each caller has to test the
// result. Commands then run through execStringAndEcho instead.
deGrid* OVDEVariablesView::activeDeGrid()
{
    OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance();
    return w && w->gridView() ? w->gridView()->grid() : nullptr;
}

void OVDEVariablesView::buildMenus()
{
    menu_ = new QMenu(this);
    menu_->setObjectName("variablesViewContextMenu");
    // name and key are kept as bare pointers in the validator, so they must be string literals or
    // live just as long. The object name is also what validate compares against, so renaming an
    // item means changing both places.
    auto add = [this](const char* name, const char* key, void (OVDEVariablesView::*fn)()) {
        auto* a = new QAction(localizedMacMenuStringForCKey(key), this);
        a->setObjectName(QString::fromLatin1(name));
        // Keeps the general title's key with the action, so that the title can be put back after
        // it has named a single variable.
        a->setData(QString::fromLatin1(key));
        kit_action_set_validator(a, [this, name](QAction*) { return validate(QString::fromLatin1(name)); });
        connect(a, &QAction::triggered, this, [this, fn] { (this->*fn)(); });
        menu_->addAction(a);
        // The items also answer by name while no menu is open.
        addAction(a);
    };
    add("moveCursor", "POPUP_MOVE_CURSOR_TO_VARIABLE", &OVDEVariablesView::moveCursorToVariable);
    add("hideSelected", "TOOLS_HIDE_SELECTED_VARS", &OVDEVariablesView::hideSelected);
    add("showSelected", "POPUP_SHOW_SELECTED_VARS", &OVDEVariablesView::showSelected);
    add("showOnlySelected", "TOOLS_SHOW_ONLY_SELECTED_VARS", &OVDEVariablesView::showOnlySelected);
    add("showAll", "POPUP_SHOW_ALL_VARS", &OVDEVariablesView::showAll);
    menu_->addSeparator();
    add("keep", "POPUP_KEEP_ONLY_SELECTED_VARS", &OVDEVariablesView::keep);
    add("drop", "POPUP_DROP_SELECTED_VARS", &OVDEVariablesView::drop);
    menu_->addSeparator();
    add("resetOrder", "POPUP_RESET_DATASET_ORDER", &OVDEVariablesView::resetOrder);
    add("applyModifiedOrder", "POPUP_APPLY_MODIFIED_DATASET_ORDER", &OVDEVariablesView::applyModifiedOrder);
    menu_->addSeparator();
    add("copyVarlist", "POPUP_COPY_VARLIST", &OVDEVariablesView::copy);
    add("selectAllVariables", "POPUP_SELECT_ALL", static_cast<void (OVDEVariablesView::*)()>(&OVDEVariablesView::selectAll));
    menu_->addSeparator();
    add("sendVarlist", "POPOP_SEND_VARLIST_TO_COMMAND_WINDOW", &OVDEVariablesView::sendVarlist);
    // The one-variable titles are filled in as the menu opens.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        static const struct {
            const char* action;
            const char* fmt;
        } titles[] = {{"moveCursor", "POPUP_MOVE_CURSOR_TO_VARIABLE_FMT"}, {"hideSelected", "POPUP_HIDE_VARIABLE_FMT"},
                      {"showSelected", "POPUP_SHOW_VARIABLE_FMT"},         {"showOnlySelected", "POPUP_SHOW_ONLY_VARIABLE_FMT"},
                      {"keep", "POPUP_KEEP_ONLY_VARIABLE_FMT"},            {"drop", "POPUP_DROP_VARIABLE_FMT"}};
        const auto rows = selectedListedRows();
        // With one row selected the titles name that variable; with none or several, name is null
        // and the general titles stay.
        const char* name = rows.size() == 1 ? store_->getName(store_, store_->rowRecord(store_, rows[0])) : nullptr;
        for (QAction* a : menu_->actions()) {
            if (a->isSeparator()) continue;
            const QByteArray key = a->data().toString().toLatin1();
            // The general title is set first each time, which clears a variable's name left from
            // the last opening.
            a->setText(localizedMacMenuStringForCKey(key.constData()));
            for (const auto& t : titles)
                if (name && a->objectName() == QLatin1String(t.action)) a->setText(dev_menu_fmt(t.fmt, name));
        }
    });

    header_menu_ = new QMenu(this);
    header_menu_->setObjectName("variablesHeaderMenu");
    for (int c = 0; c < DEV_COUNT; ++c) {
        const QString title = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // The name column can't be hidden, so it gets no item; the check column is left out too,
        // through its empty title.
        if (c == DEV_NAME || title.isEmpty()) continue;
        QAction* a = header_menu_->addAction(title);
        a->setObjectName(QStringLiteral("toggleColumn:") + QString::fromLatin1(de_vars_column_id(c)));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, c] { toggleColumn(c); });
    }
    connect(header_menu_, &QMenu::aboutToShow, this, [this] {
        for (QAction* a : header_menu_->actions()) {
            // The column id is the part after the colon: "toggleColumn:varLabel" gives "varLabel".
            // The restore item and the separator have no colon, so their id is empty and matches
            // no column.
            const QString id = a->objectName().section(QLatin1Char(':'), 1);
            for (int c = 0; c < DEV_COUNT; ++c)
                if (id == QLatin1String(de_vars_column_id(c))) a->setChecked(!isColumnHidden(c));
        }
    });
    header_menu_->addSeparator();
    QAction* r = header_menu_->addAction(localizedMacMenuStringForCKey("POPUP_RESTORE_COLUMN_DEFAULT"));
    r->setObjectName("restoreColumnDefaults");
    connect(r, &QAction::triggered, this, [this] { restoreColumnDefaults(); });
}

// Brings the list in line with the dataset and the grid. Here the check marks are taken from the
// grid, the reverse of updateGrid, which is why updateGrid isn't called at the end.
void OVDEVariablesView::refillStore(bool refill)
{
    if (!store_) return;
    // Read before the fill, while the selected rows still point at the records the user picked.
    const QSet<int> kept = selectedVarnumIndexes();
    if (refill) store_->fill(store_);
    // A new dataset comes unsorted: so does the header.
    if (!store_->isSorted(store_)) {
        sort_col_ = -1;
        horizontalHeader()->setSortIndicatorShown(false);
    }
    // k is a store record, not a listed row, so it is used without rowRecord. Note the argument
    // order of the store's setChecked: the value comes before the record. Without a grid the marks
    // stay as the store has them.
    if (const deGrid* g = activeDeGrid())
        for (int32_t k = 0; k < store_->getRowCount(store_); ++k)
            store_->setChecked(store_, deg_is_var_tracked(g, store_->getName(store_, k)) ? 1 : 0, k);
    model_->reload();
    reselectVarnumSet(kept);
}

void OVDEVariablesView::reloadKeepingSelection()
{
    const QSet<int> kept = selectedVarnumIndexes();
    model_->reload();
    reselectVarnumSet(kept);
}

// Pushes the list's state to the grid and must follow each change of check marks or order made
// here. It does nothing while the grid is still being created.
void OVDEVariablesView::updateGrid()
{
    deGrid* g = activeDeGrid();
    if (!g || g->creating || !store_) return;
    // The grid's columns: the checked variables, in the list's order.
    std::vector<std::string> names;
    const int32_t n = store_->getRowCount(store_);
    names.reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k)
        if (store_->getChecked(store_, k)) names.emplace_back(store_->getName(store_, k));
    // The current cell is brought into view only after the new columns are set, because its
    // position depends on them.
    deg_set_tracked_vars(g, names);
    deg_show_current_cell(g);
    // gridView() isn't tested again, since activeDeGrid above has already found it on this window.
    if (OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance()) {
        w->gridView()->updateScrollBars();
        w->gridView()->update();
        emit w->gridView()->currentCellChanged();
    }
}

// Variable numbers still name the same variables after the list is sorted or rows are moved, which
// row numbers don't.
QSet<int> OVDEVariablesView::selectedVarnumIndexes() const
{
    QSet<int> set;
    if (!store_) return set;
    for (int row : selectedListedRows()) set.insert(store_->getVarnum(store_, store_->rowRecord(store_, row)));
    return set;
}

void OVDEVariablesView::reselectVarnumSet(const QSet<int>& set)
{
    // Done before the early return, so an empty set means that nothing is selected.
    clearSelection();
    if (set.isEmpty() || !store_) return;
    QItemSelection sel;
    int found = 0;
    const int listed = store_->getVisibleCount(store_);
    // Stops as soon as each wanted variable has been found. Variables that are no longer listed
    // simply drop out of the selection.
    for (int r = 0; r < listed && found < set.size(); ++r)
        if (set.contains(store_->getVarnum(store_, store_->rowRecord(store_, r)))) {
            sel.select(model_->index(r, 0), model_->index(r, DEV_COUNT - 1));
            ++found;
        }
    // The rows are gathered and selected in one call, so the selectionChanged handler sees the
    // finished selection and not each row in turn.
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

std::vector<int> OVDEVariablesView::selectedListedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(i.row());
    // Qt promises no order for selectedRows. Ascending order is needed by the block test, which
    // reads the first and last entries, and by the drag data, which de_vars_drop_rows refuses when
    // unsorted.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Takes listed rows and turns each into a record. It changes only the store and the list's
// display; the caller has to call updateGrid for the grid to follow.
void OVDEVariablesView::setChecked(bool on, const std::vector<int>& rows)
{
    if (!store_) return;
    for (int row : rows) store_->setChecked(store_, on ? 1 : 0, store_->rowRecord(store_, row));
    if (model_->rowCount() > 0) emit model_->dataChanged(model_->index(0, DEV_CHECKED), model_->index(model_->rowCount() - 1, DEV_CHECKED));
}

// Joins the names with single spaces, the form in which the keep and drop commands, the clipboard
// and the command window take them.
QString OVDEVariablesView::getStringsFromRows(const std::vector<int>& rows) const
{
    QString out;
    for (int row : rows) {
        if (!out.isEmpty()) out += QLatin1Char(' ');
        out += model_->index(row, DEV_NAME).data().toString();
    }
    return out;
}

// The clicked row decides for the whole selection: each selected row gets the opposite of that
// row's old state. If the clicked one is on and two others are off, all three end up off.
void OVDEVariablesView::checkClicked(int row)
{
    if (!store_ || row < 0 || row >= model_->rowCount()) return;
    const bool was = store_->getChecked(store_, store_->rowRecord(store_, row)) != 0;
    std::vector<int> rows = selectedListedRows();
    // A click on an unselected row's box acts on that row alone.
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
        selectRow(row);
        rows = {row};
    }
    setChecked(!was, rows);
    check_changed_ = rows.size() > 1;
    updateGrid();
}

// ---- sorting ------------------------------------------------------------------------------

void OVDEVariablesView::headerClicked(int column)
{
    // Clicks on one header go through ascending, descending and unsorted; a click on another
    // column starts again at ascending.
    if (!store_ || column < 0 || column >= DEV_COUNT) return;
    if (sort_col_ == column) {
        if (sort_ascending_) sort_ascending_ = false;
        else sort_col_ = -1;  // the third click: the dataset's order again
    } else {
        sort_col_ = column;
        sort_ascending_ = true;
    }
    applySort();
}

void OVDEVariablesView::applySort()
{
    // Variable number ascending is the dataset's own order, so it serves as the sort when no
    // column is chosen.
    VarSortCol_I col{VARSTORE_COL_VARNUM, 1};
    // A hidden column's sort counts for nothing.
    if (sort_col_ >= 0 && !isColumnHidden(sort_col_)) col = {dev_sort_code(sort_col_), static_cast<uint8_t>(sort_ascending_ ? 1 : 0)};
    if (sort_col_ >= 0) {
        horizontalHeader()->setSortIndicatorShown(true);
        horizontalHeader()->setSortIndicator(sort_col_, sort_ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    } else {
        horizontalHeader()->setSortIndicatorShown(false);
    }
    const QSet<int> kept = selectedVarnumIndexes();
    store_->setSortColumns(store_, &col, 1);
    model_->reload();
    reselectVarnumSet(kept);
    // The grid shows its columns in the list's order, so a new sort rearranges them as well.
    updateGrid();
}

void OVDEVariablesView::toggleColumn(int column)
{
    if (column == DEV_NAME || column < 0 || column >= DEV_COUNT) return;
    setColumnHidden(column, !isColumnHidden(column));
}

void OVDEVariablesView::restoreColumnDefaults()
{
    sort_col_ = -1;
    horizontalHeader()->setSortIndicatorShown(false);
    QHeaderView* h = horizontalHeader();
    // Measured before columns are hidden or resized, so the name and label columns together keep
    // the width they had. With 150 and 200, the name gets 126 and the label 224.
    const int old = columnWidth(DEV_NAME) + columnWidth(DEV_LABEL);
    for (int c = 0; c < DEV_COUNT; ++c) {
        const int at = h->visualIndex(c);
        // Columns are placed from left to right. Those before c are already in place and a move
        // from further right doesn't disturb them.
        if (at != c) h->moveSection(at, c);
    }
    setColumnHidden(DEV_CHECKED, false);
    setColumnHidden(DEV_NAME, false);
    setColumnHidden(DEV_LABEL, false);
    setColumnHidden(DEV_TYPE, true);
    setColumnHidden(DEV_FORMAT, true);
    setColumnHidden(DEV_VALUELABEL, true);
    setColumnWidth(DEV_CHECKED, 22);
    setColumnWidth(DEV_NAME, DEV_NAME_WIDTH);
    // When both columns together are no wider than the name's default, the label's width is left
    // as it is.
    if (old - DEV_NAME_WIDTH > 0) setColumnWidth(DEV_LABEL, old - DEV_NAME_WIDTH);
}

// ---- the items ----------------------------------------------------------------------------

void OVDEVariablesView::moveCursorToVariable()
{
    const auto rows = selectedListedRows();
    deGrid* g = activeDeGrid();
    if (rows.empty() || !g || !store_) return;
    bool turned_on = false;
    for (int row : rows) {
        const int32_t rec = store_->rowRecord(store_, row);
        // A variable that isn't checked has no column in the grid to go to, so the selected ones
        // are switched on first.
        if (!store_->getChecked(store_, rec)) {
            store_->setChecked(store_, 1, rec);
            turned_on = true;
        }
    }
    if (turned_on) updateGrid();
    const QModelIndex cur = currentIndex();
    // The current row is the target if it is part of the selection; otherwise the last selected
    // row is.
    const int row = cur.isValid() && selectionModel()->isRowSelected(cur.row(), {}) ? cur.row() : rows.back();
    // The name is copied before the reload, which resets the model and with it the current index.
    const std::string name = store_->getName(store_, store_->rowRecord(store_, row));
    reloadKeepingSelection();
    g = activeDeGrid();
    if (!g) return;
    const auto& names = g->tracked.names;
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return;
    // Grid columns count from 1 for variables, so the first tracked name, at index 0, is column 1.
    // The row stays the same, and the selection shrinks to this one cell.
    g->cur.col = static_cast<int32_t>(it - names.begin()) + 1;
    g->sel = de_sel{DE_SEL_CELL, g->cur.col, g->cur.row, g->cur.col, g->cur.row};
    deg_show_current_cell(g);
    deg_cell_changed(g);
    if (OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance()) {
        w->gridView()->updateScrollBars();
        w->gridView()->update();
        emit w->gridView()->currentCellChanged();
    }
}

void OVDEVariablesView::hideSelected()
{
    // Hiding takes the variables out of the grid's columns only; they stay in this list with their
    // boxes cleared.
    setChecked(false, selectedListedRows());
    updateGrid();
}

void OVDEVariablesView::showSelected()
{
    setChecked(true, selectedListedRows());
    updateGrid();
}

void OVDEVariablesView::showOnlySelected()
{
    if (!store_) return;
    // Clears each record, then lets showSelected check the chosen rows. The grid is updated once,
    // at the end, and so never passes through a state without columns.
    for (int32_t k = 0; k < store_->getRowCount(store_); ++k) store_->setChecked(store_, 0, k);
    showSelected();
}

void OVDEVariablesView::showAll()
{
    if (!store_) return;
    for (int32_t k = 0; k < store_->getRowCount(store_); ++k) store_->setChecked(store_, 1, k);
    reloadKeepingSelection();
    updateGrid();
}

void OVDEVariablesView::keep() { keepOrDrop(true); }
void OVDEVariablesView::drop() { keepOrDrop(false); }

// Asks first, then runs "keep" or "drop" followed by the selected names. The message names the
// variable when there is one and gives the count when there are more.
void OVDEVariablesView::keepOrDrop(bool keep)
{
    const auto rows = selectedListedRows();
    if (rows.empty() || !store_) return;
    QString message;
    if (rows.size() == 1)
        message = dev_ex_fmt(keep ? "VARIABLES_MSGBOX_CONFIRM_KEEP_VAR_MSGFMT" : "VARIABLES_MSGBOX_CONFIRM_DROP_VAR_MSGFMT", "%s",
                             store_->getName(store_, store_->rowRecord(store_, rows[0])));
    else
        message = dev_ex_fmt_n(keep ? "VARIABLES_MSGBOX_CONFIRM_KEEP_VARS_MSGFMT" : "VARIABLES_MSGBOX_CONFIRM_DROP_VARS_MSGFMT",
                               static_cast<long>(rows.size()));
    const QByteArray m = message.toUtf8();
    const QByteArray info = keep ? localizedUIEXStringForCKey("VARIABLES_MSGBOX_OTHER_VARS_DROPPED").toUtf8() : QByteArray();
    // Only OK goes ahead: Cancel, and a box that could not be shown, change nothing.
    if (gui_msgbox(1, nullptr, m.constData(), info.constData()) != 0) return;
    const QByteArray line = ((keep ? QStringLiteral("keep ") : QStringLiteral("drop ")) + getStringsFromRows(rows)).toUtf8();
    // The command text is already built, so the selection can go. A reload that follows then has
    // nothing to reselect, which matters because after a drop the old variable numbers may belong
    // to other variables.
    clearSelection();
    if (deGrid* g = activeDeGrid()) deg_run_command(g, line.constData());
    else execStringAndEcho(QString::fromUtf8(line), true);
}

void OVDEVariablesView::resetOrder()
{
    if (!store_) return;
    sort_col_ = -1;
    horizontalHeader()->setSortIndicatorShown(false);
    // Saved before the store is sorted, since the selected rows hold other variables afterwards.
    const QSet<int> kept = selectedVarnumIndexes();
    store_->sortByDatasetOrder(store_);
    updateGrid();
    model_->reload();
    reselectVarnumSet(kept);
}

// Makes the order shown in the list the dataset's order. It compares the variable numbers in store
// order with their sorted order, and asks the user only when they differ.
void OVDEVariablesView::applyModifiedOrder()
{
    if (!store_) return;
    const int32_t n = store_->getRowCount(store_);
    std::vector<int> positions(static_cast<size_t>(n));
    std::vector<std::string> names(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        positions[static_cast<size_t>(k)] = store_->getVarnum(store_, k);
        names[static_cast<size_t>(k)] = store_->getName(store_, k);
    }
    const std::string cmd = de_vars_order_command(positions, names);
    if (cmd.empty()) {
        gui_sheet_alert(localizedUIEXStringForCKey("VARIABLES_MSGBOX_VAR_ORDER_MATCHES_DATA_1"), {}, {}, {}, window(), nullptr,
                        localizedUIEXStringForCKey("VARIABLES_MSGBOX_VAR_ORDER_MATCHES_DATA_2"));
        return;
    }
    gui_sheet_alert(localizedUIEXStringForCKey("VARIABLES_MSGBOX_CONFIRM_CHANGE_ORDER_1"), localizedUIEXStringForCKey("BTN_CHANGE"),
                    localizedUIEXStringForCKey("BTN_CANCEL"), {}, window(),
                    [cmd](int answer) {
                        if (answer != 1000) return;
                        // The callback keeps its own copy of the command and looks the grid up
                        // when the answer comes, so it doesn't depend on this method's locals or
                        // on the grid that was there when the question was asked.
                        if (deGrid* g = activeDeGrid()) deg_run_command(g, cmd.c_str());
                        else execStringAndEcho(QString::fromStdString(cmd), true);
                    },
                    localizedUIEXStringForCKey("VARIABLES_MSGBOX_CONFIRM_CHANGE_ORDER_2"));
}

void OVDEVariablesView::copy()
{
    const QString names = getStringsFromRows(selectedListedRows());
    // Without a selection the clipboard keeps what it had.
    if (names.isEmpty()) return;
    auto* mime = new QMimeData;
    mime->setText(names);
    // The clipboard takes ownership of the mime data, so it isn't deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

void OVDEVariablesView::sendVarlist()
{
    const QByteArray names = getStringsFromRows(selectedListedRows()).toUtf8();
    if (names.isEmpty()) return;
    if (OVCommandView* c = OVCommandView::sharedInstance()) c->enterCommandAsCString(names.constData(), false);
}

// Tells whether the named action is enabled right now. The names are the ones given in buildMenus;
// a name not handled here counts as enabled unless the interface is locked.
bool OVDEVariablesView::validate(const QString& action) const
{
    if (!dev_interface_free()) return false;
    const auto rows = selectedListedRows();
    const bool any = !rows.empty();
    const deGrid* g = activeDeGrid();
    const bool grid_ready = g && !g->creating;
    // One matching row is enough, so a selection with both checked and unchecked variables enables
    // hiding and showing alike.
    auto checked_among = [&](bool want) {
        for (int row : rows)
            if ((store_->getChecked(store_, store_->rowRecord(store_, row)) != 0) == want) return true;
        return false;
    };
    if (action == QLatin1String("showOnlySelected") || action == QLatin1String("copyVarlist") || action == QLatin1String("sendVarlist"))
        return any;
    // These change the data, so besides a selection they need a grid that is fully created and
    // editable.
    if (action == QLatin1String("keep") || action == QLatin1String("drop")) return grid_ready && g->editable && any;
    if (action == QLatin1String("hideSelected")) return any && checked_among(true);
    if (action == QLatin1String("showSelected")) return any && checked_among(false);
    if (action == QLatin1String("moveCursor")) return rows.size() == 1;
    if (action == QLatin1String("resetOrder") || action == QLatin1String("applyModifiedOrder"))
        return store_ && !store_->isDatasetOrder(store_);
    if (action == QLatin1String("selectAllVariables")) return model_->rowCount() > 0;
    if (action == QLatin1String("showAll")) return grid_ready && g->vars_hidden && deg_dataset_var_count() > 0;
    return true;
}

void OVDEVariablesView::contextMenuEvent(QContextMenuEvent* e)
{
    const QModelIndex at = indexAt(e->pos());
    // A right click inside the selection keeps it; below the last row
    // changes nothing.
    if (at.isValid() && !selectionModel()->isRowSelected(at.row(), {})) selectRow(at.row());
    // The selection is settled before the menu opens, because the titles and the enabled items are
    // worked out from it.
    menu_->popup(e->globalPos());
}

void OVDEVariablesView::mousePressEvent(QMouseEvent* e)
{
    // A click on a check box keeps the selection it acts on.
    const QModelIndex at = indexAt(e->pos());
    if (e->button() == Qt::LeftButton && at.isValid() && at.column() == DEV_CHECKED) {
        checkClicked(at.row());
        return;
    }
    QTableView::mousePressEvent(e);
}

// The press on a check box was handled without the base class, so its release is withheld from it
// as well.
void OVDEVariablesView::mouseReleaseEvent(QMouseEvent* e)
{
    const QModelIndex at = indexAt(e->pos());
    if (e->button() == Qt::LeftButton && at.isValid() && at.column() == DEV_CHECKED) return;
    QTableView::mouseReleaseEvent(e);
}

void OVDEVariablesView::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex at = indexAt(e->pos());
    // The first press has already toggled the box, so the double click neither toggles it again
    // nor moves the grid's cursor.
    if (at.isValid() && at.column() == DEV_CHECKED) return;
    QTableView::mouseDoubleClickEvent(e);
    if (at.isValid()) moveCursorToVariable();
}

// ---- dragging -----------------------------------------------------------------------------

QMimeData* OVDEVariablesView::dragData(const std::vector<int>& rows) const
{
    auto* mime = new QMimeData;
    QByteArray data;
    for (int row : rows) {
        const int32_t v = row;
        data.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    mime->setData(QString::fromLatin1(DE_VARNUMS_MIME), data);
    mime->setText(getStringsFromRows(rows));
    return mime;
}

void OVDEVariablesView::startDrag(Qt::DropActions)
{
    std::vector<int> rows = selectedListedRows();
    if (rows.empty()) return;
    // Keeps the topmost rows up to the limit, since de_vars_drop_rows refuses a longer list
    // altogether.
    if (rows.size() > static_cast<size_t>(DE_DRAG_ROWS_MAX)) rows.resize(DE_DRAG_ROWS_MAX);
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData(rows));
    // The result isn't needed: dropEvent has already moved the rows in the store, and nothing is
    // to be removed here afterwards.
    drag->exec(Qt::MoveAction);
}

void OVDEVariablesView::dragEnterEvent(QDragEnterEvent* e)
{
    // The data holds row numbers, which mean something only in the list they came from, so drags
    // from elsewhere are turned away.
    if (e->source() == this && e->mimeData()->hasFormat(QString::fromLatin1(DE_VARNUMS_MIME))) e->acceptProposedAction();
    else e->ignore();
}

void OVDEVariablesView::dragMoveEvent(QDragMoveEvent* e)
{
    // The base class runs first for the drop indicator and scrolling; its own verdict on the event
    // is then replaced by the test below.
    QTableView::dragMoveEvent(e);
    if (e->source() == this && e->mimeData()->hasFormat(QString::fromLatin1(DE_VARNUMS_MIME))) e->acceptProposedAction();
    else e->ignore();
}

void OVDEVariablesView::dropEvent(QDropEvent* e)
{
    // A drop on a row goes above the next row when it falls in its lower half.
    const QPoint p = e->position().toPoint();
    const QModelIndex at = indexAt(p);
    // A drop on the empty space below the rows means the end of the list. Otherwise a is the gap
    // above row a: in the upper half of row 4 it is 4, in the lower half 5.
    int a = model_->rowCount();
    if (at.isValid()) {
        const QRect r = visualRect(at);
        a = at.row() + (p.y() > r.center().y() ? 1 : 0);
    }
    const bool done = acceptDrop(e->mimeData()->data(QString::fromLatin1(DE_VARNUMS_MIME)), a, e->source() == this);
    e->setDropAction(done ? Qt::MoveAction : Qt::IgnoreAction);
    if (done) e->accept();
    else e->ignore();
}

// Tells whether a drop at gap a would leave things as they are. Selected rows 3, 4 and 5 span 5 -
// 3 + 1 = 3 rows, which equals their count, so they form one block, and gaps 3 to 6 all touch it.
bool OVDEVariablesView::selectionIsOneBlockAround(int a) const
{
    const auto rows = selectedListedRows();
    if (rows.empty()) return false;
    if (rows.back() - rows.front() + 1 != static_cast<int>(rows.size())) return false;
    return a >= rows.front() && a <= rows.back() + 1;
}

bool OVDEVariablesView::acceptDrop(const QByteArray& data, int a, bool from_this_list)
{
    if (!from_this_list || !store_) return false;
    const int listed = store_->getVisibleCount(store_);
    // a is a gap and not a row, so listed itself is valid and stands for the end.
    if (a < 0 || a > listed) return false;
    if (selectionIsOneBlockAround(a)) return false;
    const std::vector<int32_t> rows = de_vars_drop_rows(data, listed);
    const int d = static_cast<int>(rows.size());
    // Every row moved leaves nothing to move them past.
    if (d == 0 || d >= listed) return false;
    const std::vector<int> sel = selectedListedRows();
    store_->moveRows(store_, rows.data(), d, a);
    // An order made by hand is no column's sort, so the header stops showing one.
    sort_col_ = -1;
    horizontalHeader()->setSortIndicatorShown(false);
    model_->reload();
    int b;
    if (a + d >= store_->getVisibleCount(store_)) {
        b = a - d;
    } else {
        b = a;
        for (int s : sel) {
            if (s > b) break;
            if (s < b) --b;
        }
    }
    // Keeps both ends of the new selection, b and b + d - 1, inside the list.
    b = std::clamp(b, 0, std::max(0, model_->rowCount() - d));
    QItemSelection next;
    next.select(model_->index(b, 0), model_->index(b + d - 1, DEV_COUNT - 1));
    selectionModel()->select(next, QItemSelectionModel::ClearAndSelect);
    // The checked variables may now come in another order, and the grid's columns follow it.
    updateGrid();
    return true;
}

// Does a drag without the mouse, through the same packing and the same acceptDrop. from is a
// listed row, and to is a gap from 0 to the number of rows. As with a check box, an unselected row
// becomes the whole selection first.
bool OVDEVariablesView::scriptDrag(int from, int to)
{
    if (from < 0 || from >= model_->rowCount()) return false;
    std::vector<int> rows = selectedListedRows();
    if (std::find(rows.begin(), rows.end(), from) == rows.end()) {
        selectRow(from);
        rows = {from};
    }
    if (rows.size() > static_cast<size_t>(DE_DRAG_ROWS_MAX)) rows.resize(DE_DRAG_ROWS_MAX);
    // No QDrag takes over the mime data here, so the unique_ptr frees it.
    std::unique_ptr<QMimeData> mime(dragData(rows));
    return acceptDrop(mime->data(QString::fromLatin1(DE_VARNUMS_MIME)), to, true);
}

// Describes the list as text: a line with the sort and the kind of order, then one line per listed
// row. A checked and selected variable x, for instance, gives "[x] x *".
std::string OVDEVariablesView::scriptState() const
{
    std::string s = "sort ";
    if (sort_col_ < 0) s += "none";
    else s += std::string(de_vars_column_id(sort_col_)) + (sort_ascending_ ? " ascending" : " descending");
    s += store_ && store_->isDatasetOrder(store_) ? ", dataset order" : ", list order";
    for (int r = 0; r < model_->rowCount(); ++r) {
        const int32_t rec = store_->rowRecord(store_, r);
        s += std::string("\n") + (store_->getChecked(store_, rec) ? "[x] " : "[ ] ") + store_->getName(store_, rec);
        if (selectionModel()->isRowSelected(r, {})) s += " *";
    }
    return s;
}
