/*
 * Builds the pane that lists the dataset's variables: a table with a search field above it and a
 * properties pane below. Clicks, keys, drags and menu choices put the selected names into a
 * command, a field, the clipboard or a drag. Search text, match options and column visibility meet
 * in the pane's setSearchPredicate, which sets the filter on the table's array controller. The
 * constructors record the pane and container as shared instances; the table uses the former to
 * have the search redone when its columns change. mw_variables_container_new assembles it all and
 * expects the Command pane to exist.
 */
#include "gui/main/variables_pane.h"

#include <QFocusEvent>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSplitter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "gui/cmd/vars_cmd_hooks.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/main/command_view.h"
#include "gui/main/label_dialog.h"
#include "gui/main/properties_pane.h"
#include "gui/main/notes_dialog.h"
#include "gui/main/pane_layout.h"
#include "gui/main/vars_icons.h"
#include "gui/main/vars_layout.h"
#include "gui/main/vars_manager.h"
#include "gui/main/vars_model.h"
#include "gui/main/vars_refresh.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/prefs_window.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "unicode/loc_tables.h"

namespace {

// Each is set in its class's constructor and cleared in the destructor only if it still names the
// object going away, so destroying an older instance does not lose a newer one.
OVVariablesViewController* shared_vars_pane = nullptr;
OVVariablesContainerViewController* shared_container = nullptr;

// Columns by default: the arrow, the name and the label shown.
struct column_default {
    int column;
    bool hidden;
};
// VC_CHECKED and VC_NOTES are absent on purpose of the loop in restoreColumnDefaults: the table's
// constructor hides them, and restoring the defaults does not bring them back.
constexpr column_default kColumns[] = {
    {VC_ICON, false}, {VC_NAME, false}, {VC_LABEL, false}, {VC_TYPE, true}, {VC_FORMAT, true}, {VC_VALUELABEL, true},
};

int vp_pref_int(const char* key) { return atoi(kit_pref_value(key).c_str()); }

QString vp_ex_fmt(const char* key, const char* fmt, const QByteArray& value)
{
    char buf[1024];
    // When formatting gives null, the localized text is returned with its placeholder unfilled, so
    // the caller still has a message to show.
    const char* t = loc_format(buf, sizeof buf, "ui_ex", key, fmt, value.constData());
    return t ? stringWithOrvelString(t) : localizedUIEXStringForCKey(key);
}

QString vp_ex_fmt_n(const char* key, long n)
{
    char buf[1024];
    const char* t = loc_format(buf, sizeof buf, "ui_ex", key, "%ld", n);
    return t ? stringWithOrvelString(t) : localizedUIEXStringForCKey(key);
}

bool vp_interface_free() { return gui_interface_locked() == 0; }

}  // namespace

// ---- the table ------------------------------------------------------------------------------

OVVariablesView::OVVariablesView(QWidget* parent)
    : QTableView(parent), controller_(new OVVariablesArrayController(this)),
      columns_keeper_([this] { vars_save_columns(kVariablesViewColumnsKey, horizontalHeader()); })
{
    setObjectName("variablesView");
    setModel(controller_);
    // `state main/variablesView`: the names of the rows selected.
    static const bool stated = (kit_script_add_state([](QObject* o, std::string* text) {
                                    // Registered once per process through the static above,
                                    // however many tables are built. An object of another class is
                                    // declined with false and the text is left alone.
                                    auto* v = dynamic_cast<OVVariablesView*>(o);
                                    if (!v) return false;
                                    *text = "selected " + v->selectedNames().toStdString();
                                    return true;
                                }),
                                true);
    (void)stated;
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Double clicks and typed keys have meanings of their own here, so none of them may open a
    // cell editor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setObjectName("Variables/header");
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(true);
    // Sorting is not left to the view: headerClicked passes it to the array controller, which
    // holds the sort column and order.
    horizontalHeader()->setSortIndicatorShown(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { headerClicked(c); });
    // The header's menu shows and hides the columns that have a title and
    // restores the defaults.
    horizontalHeader()->installEventFilter(this);
    // The arrow shows on the row under the mouse, so the pane follows it.
    setMouseTracking(true);
    // Mouse moves are delivered to the viewport, and without tracking there they would arrive only
    // while a button is held, so mouseMoveEvent could not follow the pointer.
    viewport()->setMouseTracking(true);
    // The Edit menu's Copy and Select All while the pane has the keys,
    // offered as its context menu offers them.
    for (const bool all : {false, true}) {
        auto* a = new QAction(this);
        a->setObjectName(all ? "variablesSelectAll" : "variablesCopy");
        kit_action_set_validator(a, [this, all](QAction*) {
            return vp_interface_free() && (all ? model()->rowCount() > 0 : !selectedObjects().empty());
        });
        connect(a, &QAction::triggered, this, [this, all] {
            if (all) selectAll();
            else copy();
        });
        addAction(a);
    }
    setItemDelegateForColumn(VC_ICON, new OVVariablesIconDelegate(this));
    setColumnHidden(VC_CHECKED, true);
    setColumnHidden(VC_NOTES, true);
    // Runs before the stored layout is read and before layout_kept_ is set, so saveColumnLayout
    // does nothing yet and the defaults cannot replace what the user stored.
    restoreColumnDefaults();
    // The layout the user left comes back; from then on every move, resize
    // and toggle of a column is kept.
    vars_restore_columns(kVariablesViewColumnsKey, horizontalHeader(), VC_NAME, VC_ICON);
    layout_kept_ = true;
    // Applying a preference set or the factory settings lays the columns
    // out again: the defaults, or the layout the set stored.
    kit_observe("OVApplyWindowSettingsNotification", this, [this] {
        if (OVPreferences::applyWindowSettingsUseDefaults()) return restoreColumnDefaults();
        columns_keeper_.flush();
        vars_restore_columns(kVariablesViewColumnsKey, horizontalHeader(), VC_NAME, VC_ICON);
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { saveColumnLayout(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { saveColumnLayout(); });
    // The rows reload as a whole after a command: the selection is kept by
    // row number, cut to the rows that still exist.
    connect(controller_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { kept_ = selectedRows(); });
    connect(controller_, &QAbstractItemModel::modelReset, this, [this] {
        std::vector<int> rows;
        // Rows 2, 5 and 9 kept across a reload that leaves 6 rows come back as 2 and 5. The
        // numbers are positions, not variables, which is why keepOrDrop clears the selection
        // before its command runs.
        rows.swap(kept_);
        QItemSelection sel;
        for (int r : rows)
            if (r < controller_->rowCount()) sel.select(controller_->index(r, 0), controller_->index(r, VC_COUNT - 1));
        if (!sel.isEmpty()) selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
}

const OVVariablesObject* OVVariablesView::variablesObjectAt(int row) const { return controller_->objectAt(row); }

std::vector<int> OVVariablesView::selectedRows() const
{
    std::vector<int> rows;
    if (!selectionModel()) return rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(i.row());
    // The selection model gives no display order, so the rows are sorted; every list of names
    // built from them then runs from top to bottom, whatever order they were clicked in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<const OVVariablesObject*> OVVariablesView::selectedObjects() const
{
    std::vector<const OVVariablesObject*> out;
    for (int r : selectedRows())
        if (const OVVariablesObject* o = variablesObjectAt(r)) out.push_back(o);
    return out;
}

QString OVVariablesView::selectedNames() const
{
    QStringList names;
    for (const OVVariablesObject* o : selectedObjects()) names << o->varName;
    return names.join(' ');
}

int OVVariablesView::selectedAdjustedIndex() const
{
    const auto rows = selectedObjects();
    // None selected and several selected both give -1; a caller cannot tell the two apart from
    // this value.
    return rows.size() == 1 ? rows[0]->adjustedIndex : -1;
}

// Inserts the selected names at the current insertion target and, if asked, submits the command.
// The result tells only whether a row was selected: it is true even when a locked interface held
// the submission back. keyPressEvent relies on false to pass a blank on to the Command pane.
bool OVVariablesView::typeSelectionThenEnter(bool submit)
{
    if (selectedRows().empty()) return false;
    const QByteArray names = selectedNames().toUtf8();
    if (!names.isEmpty()) mw_exprbuild_insert(names.constData());
    if (vp_interface_free() && submit) mw_submit_command();
    return true;
}

void OVVariablesView::mousePressEvent(QMouseEvent* e)
{
    const QModelIndex at = indexAt(e->position().toPoint());
    // Read before the base class sees the press, because that press may reduce the selection to
    // the row clicked.
    const std::vector<int> before = selectedRows();
    const bool on_icon = at.isValid() && at.column() == VC_ICON;
    // A click on the arrow of one of several selected rows keeps them all.
    const bool keep = on_icon && before.size() > 1 &&
                      std::find(before.begin(), before.end(), at.row()) != before.end() && e->button() == Qt::LeftButton;
    // A click puts the keys into the table, whichever window is active.
    setFocus(Qt::MouseFocusReason);
    if (!keep) QTableView::mousePressEvent(e);
    // Comes after the base class so that a click on the arrow of an unselected row inserts that
    // row's name. With mpg and weight selected, a plain click on either arrow skips the base class
    // and inserts both names.
    if (on_icon && e->button() == Qt::LeftButton) typeSelectionThenEnter(false);
}

void OVVariablesView::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex at = indexAt(e->position().toPoint());
    const bool on_icon = at.isValid() && at.column() == VC_ICON;
    if (on_icon && selectedRows().size() == 1) {
        // The single click already inserted the name.
        if (vp_interface_free()) mw_submit_command();
        return;
    }
    // Off the arrow the first click only selected, so the names are inserted here, without
    // submitting the command.
    typeSelectionThenEnter(on_icon);
}

void OVVariablesView::keyPressEvent(QKeyEvent* e)
{
    OVCommandView* command = OVCommandView::sharedInstance();
    // Focus moves first, so the following keys go straight to the Command pane; the present event
    // is then delivered to it at once, so the first character typed is not lost.
    auto to_command = [&] {
        if (!command) return;
        command->setFocus(Qt::OtherFocusReason);
        QApplication::sendEvent(command, e);
    };
    // With "varkeyboard" off, any key that carries text, Return and Space included, is typed into
    // the Command pane. Keys without text, such as the arrows, still move the selection.
    if (!kit_pref_bool("varkeyboard")) {
        if (e->text().isEmpty()) return QTableView::keyPressEvent(e);
        return to_command();
    }
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return QTableView::keyPressEvent(e);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (vp_interface_free()) mw_submit_command();
        return;
    case Qt::Key_Space:
        // With nothing selected the blank is typed into the Command pane instead.
        if (!typeSelectionThenEnter(false)) to_command();
        return;
    case Qt::Key_Delete:
    // Does nothing without a selection, and otherwise asks before the command runs.
    case Qt::Key_Backspace: return drop();
    default:
        // Control shortcuts and keys without text stay with the table; other typing goes on to the
        // Command pane rather than to the view's own search by typing.
        if (e->text().isEmpty() || (e->modifiers() & Qt::ControlModifier)) return QTableView::keyPressEvent(e);
        to_command();
    }
}

void OVVariablesView::contextMenuEvent(QContextMenuEvent* e)
{
    const QModelIndex at = indexAt(e->pos());
    // A right click on an unselected row selects that row alone, while one on a selected row
    // leaves the selection, so the menu acts on all of it. Past the last row the selection also
    // stays.
    if (at.isValid() && !selectionModel()->isRowSelected(at.row(), {})) selectRow(at.row());
    // Used only for the titles and the enabled state. The menu's actions read the selection again
    // when they are chosen, since the menu does not block and the rows may reload meanwhile.
    const auto rows = selectedObjects();
    const bool selected = !rows.empty() && vp_interface_free();
    // Shown without a loop of its own, so a script can choose from it.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName("variablesContextMenu");
    auto add = [&](const char* name, const QString& title, bool enabled, std::function<void()> fn) {
        QAction* a = menu->addAction(title);
        a->setObjectName(name);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, [fn] { fn(); });
    };
    auto menu_fmt = [](const char* key, const QString& name) {
        // The text is shared with the Data Editor's list, which fills {0}.
        QString t = localizedMenuStringForCKey(key);
        // Whichever placeholder the text has is replaced by the name; without one the name is
        // appended. Both "Drop {0}" and a plain "Drop" become "Drop mpg".
        return t.contains(QLatin1String("{0}")) || t.contains(QLatin1String("%@")) || t.contains(QLatin1String("%s"))
                   ? QString(t).replace(QLatin1String("{0}"), name).replace(QLatin1String("%@"), name).replace(QLatin1String("%s"), name)
                   : t + QStringLiteral(" ") + name;
    };
    const bool one = rows.size() == 1;
    add("variablesKeep", one ? menu_fmt("POPUP_KEEP_ONLY_VARIABLE_FMT", rows[0]->varName)
                             : localizedMenuStringForCKey("POPUP_KEEP_ONLY_SELECTED_VARS"),
        selected, [this] { keep(); });
    add("variablesDrop", one ? menu_fmt("POPUP_DROP_VARIABLE_FMT", rows[0]->varName)
                             : localizedMenuStringForCKey("POPUP_DROP_SELECTED_VARS"),
        selected, [this] { drop(); });
    menu->addSeparator();
    add("variablesCopy", localizedMenuStringForCKey("POPUP_COPY_VARLIST"), selected, [this] { copy(); });
    add("variablesSelectAll", localizedMenuStringForCKey("POPUP_SELECT_ALL"),
        model()->rowCount() > 0 && vp_interface_free(), [this] { selectAll(); });
    menu->addSeparator();
    add("variablesSendVarlist", localizedMenuStringForCKey("POPOP_SEND_VARLIST_TO_COMMAND_WINDOW"), selected,
        [this] { sendVarlist(); });
    menu->addSeparator();
    // The Windows pane of the Preferences, as the other panes' menus open it.
    add("variablesPreferences", localizedMacMenuStringForCKey("EDIT_PREFERENCES"), vp_interface_free(),
        [] { OVPrefsWindowController::runWithPreferenceIndex(2); });
    menu->popup(e->globalPos());
}

// The observer of the window settings captures this table and must be gone before the table is.
OVVariablesView::~OVVariablesView() { kit_unobserve(this); }

int OVVariablesView::arrowStateAt(int row) const
{
    const bool selected = row >= 0 && selectionModel() && selectionModel()->isRowSelected(row, {});
    return vars_arrow_state_for(row, selected, hover_row_, hover_col_, VC_ICON);
}

void OVVariablesView::setHover(int row, int col)
{
    // Moves within one cell end here, so they cost no repaint.
    if (row == hover_row_ && col == hover_col_) return;
    const int old = hover_row_;
    hover_row_ = row;
    hover_col_ = col;
    // Only the rows whose arrow changed are drawn again.
    const QModelIndex was = model()->index(old, VC_ICON), now = model()->index(row, VC_ICON);
    // Row -1, which stands for no row, gives an invalid index, so entering or leaving the table
    // repaints one arrow and moving between rows repaints two.
    if (was.isValid()) viewport()->update(visualRect(was));
    if (now.isValid()) viewport()->update(visualRect(now));
}

void OVVariablesView::mouseMoveEvent(QMouseEvent* e)
{
    const QModelIndex at = indexAt(e->position().toPoint());
    if (at.isValid()) setHover(at.row(), at.column());
    else setHover(-1, -1);
    QTableView::mouseMoveEvent(e);
}

bool OVVariablesView::viewportEvent(QEvent* e)
{
    // No move event follows once the mouse has left, so the last arrow would stay lit without
    // this.
    if (e->type() == QEvent::Leave) setHover(-1, -1);
    return QTableView::viewportEvent(e);
}

// Replaces the base class's drag, which would carry the model's cell data; the target gets the
// names as plain text and may only copy. Qt disposes of the drag object, which owns its mime data,
// so neither is deleted here.
void OVVariablesView::startDrag(Qt::DropActions)
{
    const QString names = selectedNames();
    if (names.isEmpty()) return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setText(names);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

bool OVVariablesView::eventFilter(QObject* o, QEvent* e)
{
    if (o != horizontalHeader() || e->type() != QEvent::ContextMenu) return QTableView::eventFilter(o, e);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName("variablesHeaderMenu");
    // The arrow and the name are not offered, and toggleColumn refuses them as well, so the names
    // are never hidden from this menu.
    for (int c : {VC_LABEL, VC_TYPE, VC_FORMAT, VC_VALUELABEL}) {
        QAction* a = menu->addAction(model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        a->setObjectName("variablesToggleColumn");
        a->setData(c);
        a->setCheckable(true);
        a->setChecked(!isColumnHidden(c));
        connect(a, &QAction::triggered, this, [this, c] { toggleColumn(c); });
    }
    menu->addSeparator();
    QAction* r = menu->addAction(localizedMenuStringForCKey("POPUP_RESTORE_COLUMN_DEFAULT"));
    r->setObjectName("variablesRestoreColumns");
    connect(r, &QAction::triggered, this, [this] { restoreColumnDefaults(); });
    menu->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
    // True ends the event here, so the header does not handle the request too.
    return true;
}

void OVVariablesView::keep() { keepOrDrop(true); }
void OVVariablesView::drop() { keepOrDrop(false); }

void OVVariablesView::keepOrDrop(bool keep)
{
    // One variable is confirmed by name, several by their number: with three selected the box says
    // 3. The rows are read again as names only after the user agrees.
    const auto rows = selectedObjects();
    if (rows.empty()) return;
    QString message;
    if (rows.size() == 1)
        message = vp_ex_fmt(keep ? "VARIABLES_MSGBOX_CONFIRM_KEEP_VAR_MSGFMT" : "VARIABLES_MSGBOX_CONFIRM_DROP_VAR_MSGFMT",
                            "%s", rows[0]->cVarName);
    else
        message = vp_ex_fmt_n(keep ? "VARIABLES_MSGBOX_CONFIRM_KEEP_VARS_MSGFMT" : "VARIABLES_MSGBOX_CONFIRM_DROP_VARS_MSGFMT",
                              static_cast<long>(rows.size()));
    const QByteArray m = message.toUtf8();
    const QByteArray info = keep ? localizedUIEXStringForCKey("VARIABLES_MSGBOX_OTHER_VARS_DROPPED").toUtf8() : QByteArray();
    // Only OK goes ahead: Cancel and a box that could not be shown change nothing.
    if (gui_msgbox(1, nullptr, m.constData(), info.constData()) != 0) return;
    // The names must be taken before the selection is cleared, or the command would have none.
    // Clearing it keeps the reload from selecting the same row numbers again, which after dropping
    // row 3 would pick the variable that moved up into its place.
    const QString names = selectedNames();
    clearSelection();
    execStringAndEcho((keep ? QStringLiteral("keep ") : QStringLiteral("drop ")) + names, true);
}

void OVVariablesView::copy()
{
    const QString names = selectedNames();
    // An empty selection leaves the clipboard as it was.
    if (names.isEmpty()) return;
    QApplication::clipboard()->setText(names);
}

void OVVariablesView::sendVarlist()
{
    const QString names = selectedNames();
    if (names.isEmpty()) return;
    // Goes to the Command pane directly, whereas a click on the arrow goes to the current
    // insertion target, which may be a dialog's field.
    if (OVCommandView* c = OVCommandView::sharedInstance()) c->smartInsertString(names);
}

void OVVariablesView::toggleColumn(int column)
{
    if (column == VC_ICON || column == VC_NAME) return;
    setColumnHidden(column, !isColumnHidden(column));
    saveColumnLayout();
    // The search covers only the shown columns, so the rows may change with them: once the label
    // is hidden, a variable found only by its label drops out.
    if (shared_vars_pane && shared_vars_pane->variablesView() == this) shared_vars_pane->setSearchPredicate();
}

void OVVariablesView::saveColumnLayout()
{
    if (layout_kept_) columns_keeper_.schedule();
}

void OVVariablesView::restoreColumnDefaults()
{
    controller_->clearSortDescriptors();
    for (const column_default& c : kColumns) setColumnHidden(c.column, c.hidden);
    setColumnWidth(VC_ICON, 18);
    setColumnWidth(VC_NAME, 126);
    saveColumnLayout();
    // While the table's own constructor runs, the pane has not yet stored the table, so no search
    // is made here; the pane's constructor makes the first one when its widgets exist.
    if (shared_vars_pane && shared_vars_pane->variablesView() == this) shared_vars_pane->setSearchPredicate();
}

void OVVariablesView::headerClicked(int column)
{
    if (column == VC_ICON) return controller_->clearSortDescriptors();
    // Clicks on one header go round three states: ascending, descending, then the unsorted order.
    // Another column starts at ascending, and the arrow's header clears the sort at once.
    if (controller_->sortColumn_() == column) {
        if (controller_->sortOrder_() == Qt::AscendingOrder) controller_->setSortDescriptor(column, Qt::DescendingOrder);
        else controller_->clearSortDescriptors();
        return;
    }
    controller_->setSortDescriptor(column, Qt::AscendingOrder);
}

// ---- the pane ---------------------------------------------------------------------------

OVVariablesViewController* OVVariablesViewController::sharedInstance() { return shared_vars_pane; }

OVVariablesViewController::OVVariablesViewController(QWidget* parent) : QWidget(parent)
{
    setObjectName("variablesPane");
    shared_vars_pane = this;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    search_ = new QLineEdit(this);
    search_->setObjectName("Variables/searchField");
    search_->setClearButtonEnabled(true);
    search_->setPlaceholderText(localizedUIStringForCKey("LBL_ENTER_FILTER_TEXT_HERE"));
    layout->addWidget(search_);
    view_ = new OVVariablesView(this);
    layout->addWidget(view_, 1);
    no_results_ = new QLabel(view_);
    no_results_->setObjectName("Variables/noFilterResultsView");
    no_results_->setAlignment(Qt::AlignCenter);
    no_results_->setText(localizedUIStringForCKey("LBL_NO_FILTER_RESULTS"));
    no_results_->hide();
    search_->installEventFilter(this);
    // Each change filters at once, with no pause after typing.
    connect(search_, &QLineEdit::textChanged, this, [this] { setSearchPredicate(); });
    // The search type and the match options (the pane's search menu).
    for (int t = 0; t < 4; ++t) {
        auto* a = new QAction(QStringLiteral("variablesSearchType"), this);
        a->setObjectName("variablesSearchType");
        a->setData(t);
        a->setCheckable(true);
        // Only the preference is written; the observer below then runs setSearchPredicate, which
        // applies the choice and moves the check marks. A change made elsewhere takes the same
        // path.
        connect(a, &QAction::triggered, this, [t] { kit_pref_set_int("variablesSearchType", t); });
        addAction(a);
    }
    for (const char* key : {"variablesSearchMatchCase", "variablesSearchMatchAny"}) {
        auto* a = new QAction(QString::fromLatin1(key), this);
        a->setObjectName(key);
        a->setCheckable(true);
        // Flips the stored value rather than reading the action's own mark, which
        // setSearchPredicate sets from the preference afterwards.
        connect(a, &QAction::triggered, this, [key] { kit_pref_set_bool(key, !kit_pref_bool(key)); });
        addAction(a);
    }
    for (const char* key : {"variablesSearchType", "variablesSearchMatchCase", "variablesSearchMatchAny"})
        kit_pref_observe(key, this, [this] { setSearchPredicate(); });
    // The selection model belongs to the model set in the table's constructor; setting another
    // model would bring a new one and this connection would no longer serve. Only a single
    // selected row is scrolled to, so extending a selection does not make the list jump.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const auto rows = view_->selectedRows();
        if (rows.size() == 1) view_->scrollTo(view_->model()->index(rows[0], VC_NAME));
    });
    // Applies the stored choices before the first keystroke and sets the check marks of the
    // actions.
    setSearchPredicate();
}

OVVariablesViewController::~OVVariablesViewController()
{
    kit_pref_unobserve(this);
    if (shared_vars_pane == this) shared_vars_pane = nullptr;
}

bool OVVariablesViewController::eventFilter(QObject* o, QEvent* e)
{
    // The press is not consumed, so the field still places its cursor.
    if (o == search_ && e->type() == QEvent::MouseButtonPress) search_->setFocus(Qt::MouseFocusReason);
    if (o == search_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) {
            // Clearing the field emits textChanged when it held text, and the search without words
            // shows every variable again.
            search_->clear();
            return true;
        }
        // The text stays in the field, so the list remains filtered while the user types the
        // command.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (OVCommandView* c = OVCommandView::sharedInstance()) c->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void OVVariablesViewController::setSearchPredicate()
{
    OVVariablesArrayController::search s;
    s.type = vp_pref_int("variablesSearchType");
    s.matchCase = kit_pref_bool("variablesSearchMatchCase");
    s.matchAny = kit_pref_bool("variablesSearchMatchAny");
    // Runs of white space separate the words: "mpg  we" gives "mpg" and "we", and a field of
    // blanks gives none.
    s.words = search_->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (int c : {VC_NAME, VC_LABEL, VC_TYPE, VC_FORMAT, VC_VALUELABEL})
        if (!view_->isColumnHidden(c)) s.columns.push_back(c);
    for (QAction* a : actions()) {
        // setChecked does not emit triggered, so bringing the marks into step does not write the
        // preferences again and start another round.
        if (a->objectName() == QLatin1String("variablesSearchType")) a->setChecked(a->data().toInt() == s.type);
        if (a->objectName() == QLatin1String("variablesSearchMatchCase")) a->setChecked(s.matchCase);
        if (a->objectName() == QLatin1String("variablesSearchMatchAny")) a->setChecked(s.matchAny);
    }
    view_->arrayController()->setSearch(s);
    // The rows are counted after setSearch, so this is the filtered count. An empty dataset with
    // an empty field shows no message, since nothing was searched for.
    showNoFilterResults(!s.words.isEmpty() && view_->model()->rowCount() == 0);
}

void OVVariablesViewController::showNoFilterResults(bool show)
{
    if (show) {
        // The label is a child of the table and a sibling of its viewport, so the viewport's
        // geometry covers the rows but leaves the header free, and raise is needed to put it on
        // top.
        no_results_->setGeometry(view_->viewport()->geometry());
        no_results_->show();
        no_results_->raise();
    } else {
        no_results_->hide();
    }
}

// ---- the container ----------------------------------------------------------------------

OVVariablesContainerViewController* OVVariablesContainerViewController::sharedInstance() { return shared_container; }

OVVariablesContainerViewController::OVVariablesContainerViewController(QWidget* parent) : QWidget(parent)
{
    setObjectName("variablesContainer");
    shared_container = this;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName("Variables/titleBar");
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(4, 1, 2, 1);
    auto* title = new QLabel(localizedUIStringForCKey("PANE_TITLE_VARIABLES"), bar);
    bl->addWidget(title, 1);
    button_ = new QToolButton(bar);
    button_->setObjectName("Variables/propertiesButton");
    button_->setCheckable(true);
    button_->setText(QStringLiteral("\u25a4"));
    bl->addWidget(button_);
    layout->addWidget(bar);
    split_ = new OVSplitView(Qt::Vertical, QStringLiteral("Variables Split View"), this);
    split_->setObjectName("Variables/splitView");
    split_->setHandleWidth(1);
    vars_ = new OVVariablesViewController(split_);
    vars_->setMinimumHeight(54);
    // Needs the table of variables, so the pane that creates it comes first.
    props_ = mw_properties_pane_new(vars_->variablesView(), split_);
    props_->setMinimumHeight(60);
    split_->addWidget(vars_);
    split_->addWidget(props_);
    split_->setCollapsible(0, false);
    split_->setCollapsible(1, true);
    // Starting heights only: restoreState, called last, may replace them with those the user left.
    split_->setSizes({300, 226});
    layout->addWidget(split_, 1);
    // Qt flips a checkable button before clicked is emitted, so toggleAction reads the new state.
    // The setChecked call in restoreState emits no clicked and does not lead there.
    connect(button_, &QToolButton::clicked, this, [this] { toggleAction(); });
    restoreState();
}

OVVariablesContainerViewController::~OVVariablesContainerViewController()
{
    if (shared_container == this) shared_container = nullptr;
}

void OVVariablesContainerViewController::restoreState()
{
    // Only the value 1 hides the properties pane; any other number, or text that is not a number,
    // shows it. The button is checked while the pane is hidden.
    const bool collapsed = atoi(kit_pref_value("interfaceLayout").c_str()) == 1;
    button_->setChecked(collapsed);
    props_->setVisible(!collapsed);
    button_->setToolTip(localizedUIStringForCKey(collapsed ? "VARIABLES_BTN_SHOW_VAR_PROP_TIP"
                                                           : "VARIABLES_BTN_HIDE_VAR_PROP_TIP"));
    // The heights the user left; a divider moved is kept at once.
    split_->restoreState_();
    // Guards against a second connection when the state is restored again, which would store each
    // divider move twice.
    if (!split_connected_) {
        split_connected_ = true;
        connect(split_, &QSplitter::splitterMoved, this, [this] { split_->saveState_(); });
    }
}

void OVVariablesContainerViewController::toggleAction()
{
    // The table takes the keys first, so they are not left in a properties pane about to be
    // hidden; when the pane is shown instead, its outline takes them below.
    vars_->variablesView()->setFocus(Qt::OtherFocusReason);
    const bool collapse = button_->isChecked();
    props_->setVisible(!collapse);
    if (!collapse) {
        // A lower part dragged shut would reappear with next to no height. In a splitter 700
        // pixels high it gets 226 and the table the other 474.
        if (split_->sizes().value(1) < 60) split_->setSizes({split_->height() - 226, 226});
        if (QWidget* outline = props_->findChild<QWidget*>("outlineView")) outline->setFocus(Qt::OtherFocusReason);
    }
    button_->setToolTip(localizedUIStringForCKey(collapse ? "VARIABLES_BTN_SHOW_VAR_PROP_TIP"
                                                          : "VARIABLES_BTN_HIDE_VAR_PROP_TIP"));
}

namespace {
// The Command pane becomes the insertion target again whenever it takes the
// focus (a dialog's variable field may have taken it meanwhile).
class command_target_filter : public QObject {
public:
    using QObject::QObject;
    // Only watches: returning false lets the Command pane handle its event as usual.
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Not when its window merely comes to the front again: a name
        // picked in the Variables pane then still goes to the field or
        // builder the user was filling.
        if (e->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
            mw_exprbuild_req_command_pane();
        return false;
    }
};
}  // namespace

QWidget* mw_variables_container_new()
{
    // Names go to the Command pane from the start, before it has received any focus.
    mw_exprbuild_req_command_pane();
    // The filter is a child of the Command pane and goes with it. If that pane does not exist yet,
    // no filter is installed and taking the focus will not reset the insertion target.
    if (OVCommandView* c = OVCommandView::sharedInstance()) c->installEventFilter(new command_target_filter(c));
    gui_vars_hooks.open_manager = [] { OVVariablesEditorWindowController::open(); };
    gui_vars_hooks.open_notes = [](int32_t vidx) { return mw_open_notes_dialog(vidx); };
    gui_vars_hooks.open_label_manager = mw_open_label_dialog;
    // Created without a parent, so the caller has to place it in a window or delete it.
    return new OVVariablesContainerViewController(nullptr);
}

