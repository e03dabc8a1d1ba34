/*
 * Builds the Variables Manager window: a sortable, filtered table of variables beside a panel that
 * edits the properties of the selected ones. A change of selection refills the panel; typing sets
 * a changed flag per field, and Apply runs one step for each flag that is set. When the model
 * reloads, the table notes its selection before the rows go and selects again afterwards, and an
 * update notification refills the panel. Clicking another row, closing the window or opening the
 * label or notes dialog from the panel with unapplied edits first goes through one shared alert.
 * Column layout and window frame are stored through delayed keepers.
 */
#include "gui/main/vars_manager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_fronts.h"
#include "gui/main/vars_layout.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/command_view.h"
#include "gui/main/format_dialogs.h"
#include "gui/main/label_dialog.h"
#include "gui/main/notes_dialog.h"
#include "gui/main/print_entry.h"
#include "gui/main/vars_model.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "unicode/loc_tables.h"

namespace {

// The window deletes itself on close, so this has to be a guarded pointer: it turns null when the
// window is destroyed, and the next sharedInstance makes a new one.
QPointer<OVVariablesEditorWindowController> shared_manager;

QString vm_ui(const char* key) { return localizedUIStringForCKey(key); }
QString vm_ex(const char* key) { return localizedUIEXStringForCKey(key); }

// The text stored for the key is formatted with n, and fmt names the argument's type. When
// loc_format gives null, the key's plain text is shown without the number.
QString vm_fmt_core(const char* key, const char* fmt, long n)
{
    char buf[256];
    const char* t = loc_format(buf, sizeof buf, "ui_core", key, fmt, n);
    return t ? stringWithOrvelString(t) : vm_ui(key);
}

// The text goes through a %s, so s has to be bytes ready for display; the caller passes a variable
// name as UTF-8. A null result falls back to the key's plain text, as in vm_fmt_core.
QString vm_fmt_ex(const char* key, const char* fmt, const QByteArray& s)
{
    char buf[1024];
    const char* t = loc_format(buf, sizeof buf, "ui_ex", key, fmt, s.constData());
    return t ? stringWithOrvelString(t) : vm_ex(key);
}

QString vm_fmt_ex_n(const char* key, long n)
{
    char buf[1024];
    const char* t = loc_format(buf, sizeof buf, "ui_ex", key, "%ld", n);
    return t ? stringWithOrvelString(t) : vm_ex(key);
}

// Columns by default: the check box hidden, the notes shown.
constexpr int kManagerColumns[] = {VC_CHECKED, VC_NAME, VC_LABEL, VC_TYPE, VC_FORMAT, VC_VALUELABEL, VC_NOTES};

// The command and the Data menu's item that types it.
const kit_front_route vm_fronts[] = {{"VariablesManager", {"command varmanage", "menu/ovData/Variables Manager"}}};

}  // namespace

// ---- the table ------------------------------------------------------------------------------

OVVariablesEditorView::OVVariablesEditorView(OVVariablesEditorViewController* owner, QWidget* parent)
    : QTableView(parent), owner_(owner), controller_(new OVVariablesArrayController(this)),
      columns_keeper_([this] { vars_save_columns(kVariablesEditorColumnsKey, horizontalHeader()); })
{
    setObjectName("variableEditorView");
    setModel(controller_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setDragEnabled(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setObjectName("header");
    horizontalHeader()->setStretchLastSection(true);
    // Sorting is driven by headerClicked and not by the view's own sorting, because a third click
    // has to take the sort away again.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { headerClicked(c); });
    setColumnHidden(VC_ICON, true);
    setColumnHidden(VC_CHECKED, true);
    // Every column whole in the list's side of the first frame (520 px).
    const int widths[VC_COUNT] = {0, 20, 100, 130, 50, 60, 90, 50};
    // The widths add up to 500, so they fit the 520 pixels whichever columns are hidden. The last
    // column then stretches over what is left.
    for (int c = 0; c < VC_COUNT; ++c) setColumnWidth(c, widths[c]);
    // The columns as the user left them in the last Manager.
    vars_restore_columns(kVariablesEditorColumnsKey, horizontalHeader(), VC_NAME, -1);
    // Connected only after the default widths and the stored layout are in place, so that setting
    // up the header does not itself schedule a save.
    auto keep = [this] { columns_keeper_.schedule(); };
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, keep);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, keep);
    // The rows reload as a whole after a command: the selection follows its
    // variables (order moves them), else it stays on its rows (a variable
    // renamed), cut to the rows that still exist.
    connect(controller_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        kept_ = selectedRowsSorted();
        kept_names_ = selectedVarnamesArray();
    });
    // The view and its selection model were connected to the model by setModel above, and slots
    // run in the order of connection. The old selection is therefore already cleared when
    // manageSelections selects again; connecting this before setModel would let the reset wipe the
    // restored selection.
    connect(controller_, &QAbstractItemModel::modelReset, this, [this] { manageSelections(); });
    // The window's Print (Ctrl+P): the table in pages, the titles on each.
    auto* print = new QAction(localizedMenuStringForCKey("FILE_PRINT"), this);
    print->setObjectName("printDocument");
    print->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    print->setShortcutContext(Qt::WindowShortcut);
    connect(print, &QAction::triggered, this, [this] { printDocument(); });
    addAction(print);
    // The Edit menu's Copy and Select All while the table has the keys,
    // offered as its context menu offers them.
    for (const bool all : {false, true}) {
        auto* a = new QAction(this);
        a->setObjectName(all ? "managerSelectAll" : "managerCopy");
        // The conditions match those of the context menu: Select All needs at least one row in the
        // table, Copy at least one selected row.
        kit_action_set_validator(a, [this, all](QAction*) {
            return all ? model()->rowCount() > 0 : !selectedRowsSorted().empty();
        });
        connect(a, &QAction::triggered, this, [this, all] {
            if (all) selectAll();
            else owner_->copy();
        });
        addAction(a);
    }
}

// The selection model lists rows in the order of its ranges, not from top to bottom. Sorting lets
// callers take front() as the topmost selected row and back() as the lowest, which moveSelection
// and the arrow buttons rely on. Without a selection model the answer is empty.
std::vector<int> OVVariablesEditorView::selectedRowsSorted() const
{
    std::vector<int> rows;
    if (selectionModel())
        for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Objects come in table order, so element 0 belongs to the topmost selected row. A row without an
// object is skipped, so the result can be shorter than selectedRowsSorted. The pointers belong to
// the controller and should not be kept across a model reset.
std::vector<const OVVariablesObject*> OVVariablesEditorView::selectedObjects() const
{
    std::vector<const OVVariablesObject*> out;
    for (int r : selectedRowsSorted())
        if (const OVVariablesObject* o = controller_->objectAt(r)) out.push_back(o);
    return out;
}

QStringList OVVariablesEditorView::selectedVarnamesArray() const
{
    QStringList names;
    for (const OVVariablesObject* o : selectedObjects()) names << o->varName;
    return names;
}

// Selects again what was noted before the last reset. Both noted lists are swapped out first, so a
// second call, such as the one from resetData after modelReset has already run, finds nothing and
// leaves the current selection alone.
void OVVariablesEditorView::manageSelections()
{
    std::vector<int> rows;
    rows.swap(kept_);
    QStringList names;
    names.swap(kept_names_);
    if (rows.empty()) return;
    const int n = controller_->rowCount();
    std::vector<int> found;
    for (int r = 0; r < n; ++r)
        if (const OVVariablesObject* o = controller_->objectAt(r); o && names.contains(o->varName)) found.push_back(r);
    // One surviving name is enough to go by names alone. If the variable at row 4 was moved to row
    // 0, row 0 is selected; if it was renamed, no name matches and row 4 stays selected. With two
    // selected and one of them renamed, only the other is selected again.
    if (!found.empty()) rows = found;
    QItemSelection sel;
    // With rows 8 and 9 noted and 9 rows left, only row 8 passes the test. If none passes, the
    // selection is cleared.
    for (int r : rows)
        if (r < n) sel.select(controller_->index(r, 0), controller_->index(r, VC_COUNT - 1));
    if (sel.isEmpty()) clearSelection();
    else selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Direction 0 goes up from the topmost selected row, any other value down from the lowest. With
// rows 3 to 5 selected that gives row 2 or row 6, as a single selection. With nothing selected cur
// is -1, so down selects row 0 and up gives -2, which is out of range and does nothing.
void OVVariablesEditorView::moveSelection(int direction)
{
    const auto sel = selectedRowsSorted();
    const int cur = sel.empty() ? -1 : (direction == 0 ? sel.front() : sel.back());
    const int row = direction == 0 ? cur - 1 : cur + 1;
    if (row < 0 || row >= controller_->rowCount()) return;
    selectRow(row);
}

// Repeated clicks on one column go through three states: ascending, descending, then no sort. A
// click on a different column starts at ascending there, whatever the order of the previous one
// was.
void OVVariablesEditorView::headerClicked(int column)
{
    if (controller_->sortColumn_() == column) {
        if (controller_->sortOrder_() == Qt::AscendingOrder) controller_->setSortDescriptor(column, Qt::DescendingOrder);
        else controller_->clearSortDescriptors();
        return;
    }
    controller_->setSortDescriptor(column, Qt::AscendingOrder);
}

void OVVariablesEditorView::restoreColumnDefaults()
{
    controller_->clearSortDescriptors();
    // Visual positions count from 1 here: VC_CHECKED goes to 1, VC_NAME to 2 and so on up to
    // VC_NOTES at 7. The position is looked up anew in each round because every move shifts the
    // columns in between. Widths are not touched.
    for (int i = 0; i < static_cast<int>(std::size(kManagerColumns)); ++i) {
        const int from = horizontalHeader()->visualIndex(kManagerColumns[i]);
        horizontalHeader()->moveSection(from, i + 1);
    }
    columns_keeper_.schedule();
}

void OVVariablesEditorView::mousePressEvent(QMouseEvent* e)
{
    const QModelIndex at = indexAt(e->position().toPoint());
    // While the alert is up further clicks are dropped; otherwise each one could raise another
    // alert.
    if (alert_up_) return;
    const auto sel = selectedRowsSorted();
    // Leaving edited but unapplied properties asks first.
    if (at.isValid() && !(sel.size() == 1 && sel[0] == at.row()) && owner_->propertiesHaveChanged()) {
        alert_up_ = true;
        const int row = at.row();
        // The answer can come after the table is gone, so the callback holds a guarded pointer.
        // The press itself is not passed on: on 1000 or 1002 the row is selected from here, and on
        // cancel (1001) the selection and the edits stay as they are.
        QPointer<OVVariablesEditorView> self(this);
        OVVariablesEditorWindowController::propertyChangedAlert(window(), [self, row](int answer) {
            if (!self) return;
            self->alert_up_ = false;
            if (answer == 1000) {
                self->owner_->applyAction();
                self->selectRow(row);
            } else if (answer == 1002) {
                self->selectRow(row);
            }
        });
        return;
    }
    setFocus(Qt::MouseFocusReason);
    QTableView::mousePressEvent(e);
}

void OVVariablesEditorView::keyPressEvent(QKeyEvent* e)
{
    // Neither key drops anything directly; keepOrDropVariables asks for confirmation first and
    // does nothing when no row is selected.
    if (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) return owner_->keepOrDropVariables(false);
    QTableView::keyPressEvent(e);
}

void OVVariablesEditorView::contextMenuEvent(QContextMenuEvent* e)
{
    const QModelIndex at = indexAt(e->pos());
    // A right click on a row outside the selection selects that row alone, so that the commands
    // act on the row under the pointer. A right click inside the selection leaves all of it
    // selected. This has to come before sel is read, as the enabled states are worked out from it.
    if (at.isValid() && !selectionModel()->isRowSelected(at.row(), {})) selectRow(at.row());
    const auto sel = selectedRowsSorted();
    const bool any = !sel.empty(), rows = model()->rowCount() > 0;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName("variablesManagerContextMenu");
    auto add = [&](const char* name, const char* key, bool enabled, std::function<void()> fn) {
        QAction* a = menu->addAction(localizedMenuStringForCKey(key));
        a->setObjectName(name);
        a->setEnabled(enabled);
        // The function is captured by value: the menu is shown by popup, which returns at once, so
        // the action fires after this method and its locals have ended.
        connect(a, &QAction::triggered, this, [fn] { fn(); });
    };
    add("managerKeep", "POPUP_KEEP_ONLY_SELECTED_VARS", any, [this] { owner_->keepOrDropVariables(true); });
    add("managerDrop", "POPUP_DROP_SELECTED_VARS", any, [this] { owner_->keepOrDropVariables(false); });
    menu->addSeparator();
    add("managerNotes", "POPUP_MANAGE_NOTES_FOR_VAR", sel.size() == 1, [this] { owner_->defineNotes(); });
    add("managerNotesForData", "POPUP_MANAGE_NOTES_FOR_DATA", rows, [this] { owner_->defineNotesForData(); });
    menu->addSeparator();
    add("managerCopy", "POPUP_COPY_VARLIST", any, [this] { owner_->copy(); });
    add("managerSelectAll", "POPUP_SELECT_ALL", rows, [this] { selectAll(); });
    menu->addSeparator();
    add("managerSendTo", "POPOP_SEND_VARLIST_TO_COMMAND_WINDOW", any, [this] { owner_->sendTo(); });
    menu->addSeparator();
    add("managerPrint", "FILE_PRINT", rows, [this] { printDocument(); });
    menu->popup(e->globalPos());
}

void OVVariablesEditorView::printDocument()
{
    // The context menu disables Print for an empty table, but the Ctrl+P action stays enabled, so
    // the check is needed here.
    if (model()->rowCount() > 0) gui_print_view(this, PRINT_KIND_TABLE);
}

// ---- the panel ------------------------------------------------------------------------------

OVVariablesEditorViewController::OVVariablesEditorViewController(QWidget* parent) : OVHideShowVariablesViewController(parent)
{
    setObjectName("variablesEditorViewController");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    search_ = new QLineEdit(this);
    search_->setObjectName("searchField");
    search_->setClearButtonEnabled(true);
    search_->setPlaceholderText(vm_ui("LBL_ENTER_FILTER_TEXT_HERE"));
    search_->setToolTip(vm_ui("VARMANAGE_TB_FILTER_LIST"));
    search_->setFixedWidth(200);
    layout->addWidget(search_);
    auto* split = new QSplitter(Qt::Horizontal, this);
    view_ = new OVVariablesEditorView(this, split);
    split->addWidget(view_);
    auto* panel = new QWidget(split);
    auto* pl = new QVBoxLayout(panel);
    auto* title = new QLabel(vm_ui("VARMANAGER_LBL_VARIABLE_PROPERTIES"), panel);
    title->setObjectName("titleBar");
    pl->addWidget(title);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(panel);
    name_->setObjectName("nameView");
    name_->setMaxLength(128);
    label_ = new QLineEdit(panel);
    label_->setObjectName("labelView");
    label_->setMaxLength(320);
    type_ = new QComboBox(panel);
    type_->setObjectName("typeView");
    type_->setEditable(true);
    format_ = new QLineEdit(panel);
    format_->setObjectName("formatView");
    format_->setMaxLength(56);
    value_label_ = new QComboBox(panel);
    value_label_->setObjectName("valueLabelView");
    value_label_->setEditable(true);
    notes_ = new QLineEdit(panel);
    notes_->setObjectName("varNotesView");
    notes_->setReadOnly(true);
    create_format_ = new QPushButton(QStringLiteral("\u2026"), panel);
    create_format_->setObjectName("createFormatButton");
    manage_labels_ = new QPushButton(QStringLiteral("\u2026"), panel);
    manage_labels_->setObjectName("manageValueLabelButton");
    manage_notes_ = new QPushButton(QStringLiteral("\u2026"), panel);
    manage_notes_->setObjectName("manageNotesButton");
    auto with_button = [&](QWidget* field, QPushButton* b) {
        auto* w = new QWidget(panel);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(field, 1);
        if (b) {
            b->setFixedWidth(28);
            l->addWidget(b);
        }
        return w;
    };
    form->addRow(vm_ui("VARMANAGER_LBL_NAME"), name_);
    form->addRow(vm_ui("VARMANAGER_LBL_LABEL"), label_);
    form->addRow(vm_ui("VARMANAGER_LBL_TYPE"), type_);
    form->addRow(vm_ui("VARMANAGER_LBL_FORMAT"), with_button(format_, create_format_));
    form->addRow(vm_ui("VARMANAGER_LBL_VALUE_LABEL"), with_button(value_label_, manage_labels_));
    form->addRow(vm_ui("VARMANAGER_LBL_NOTES"), with_button(notes_, manage_notes_));
    pl->addLayout(form);
    auto* row = new QHBoxLayout;
    previous_ = new QToolButton(panel);
    previous_->setObjectName("previousButton");
    previous_->setArrowType(Qt::UpArrow);
    next_ = new QToolButton(panel);
    next_->setObjectName("nextButton");
    next_->setArrowType(Qt::DownArrow);
    reset_ = new QPushButton(vm_ex("BTN_RESET"), panel);
    reset_->setObjectName("resetButton");
    apply_ = new QPushButton(vm_ex("BTN_APPLY"), panel);
    apply_->setObjectName("applyButton");
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addStretch(1);
    row->addWidget(reset_);
    row->addWidget(apply_);
    pl->addLayout(row);
    pl->addStretch(1);
    split->addWidget(panel);
    // The sizes act as weights rather than fixed pixels: the splitter shares out the width it
    // really has in the ratio 520 to 300.
    split->setSizes({520, 300});
    layout->addWidget(split, 1);

    // textEdited fires for the user's typing only, not for setText, so filling these fields from
    // code does not reach track. Return applies the edits only while the Apply button would.
    for (QLineEdit* e : {name_, label_, format_}) {
        connect(e, &QLineEdit::textEdited, this, [this] { track(); });
        connect(e, &QLineEdit::returnPressed, this, [this] {
            if (apply_->isEnabled()) applyAction();
        });
    }
    // Unlike textEdited, editTextChanged also fires when code changes the text, so refilling these
    // boxes does call track. The populating_ flag is what keeps that from counting as an edit.
    for (QComboBox* c : {type_, value_label_}) {
        connect(c, &QComboBox::editTextChanged, this, [this] { track(); });
        connect(c->lineEdit(), &QLineEdit::returnPressed, this, [this] {
            if (apply_->isEnabled()) applyAction();
        });
    }
    connect(apply_, &QPushButton::clicked, this, [this] { applyAction(); });
    // Reset needs no code of its own: filling the panel from the selected variables overwrites the
    // typed text and clears the changed flags.
    connect(reset_, &QPushButton::clicked, this, [this] { populateVariableProperties(); });
    connect(previous_, &QToolButton::clicked, this, [this] { view_->moveSelection(0); });
    connect(next_, &QToolButton::clicked, this, [this] { view_->moveSelection(1); });
    connect(create_format_, &QPushButton::clicked, this, [this] { createFormat(); });
    connect(manage_labels_, &QPushButton::clicked, this, [this] { withPendingEdits([] { mw_open_label_dialog(); }); });
    connect(manage_notes_, &QPushButton::clicked, this, [this] { withPendingEdits([this] { defineNotes(); }); });
    // This is tied to the selection model that exists now. Giving the view another model would
    // create a new selection model, and the panel would stop following the selection until this is
    // connected again.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        populateVariableProperties();
        const auto rows = view_->selectedRowsSorted();
        if (rows.size() == 1) view_->scrollTo(view_->model()->index(rows[0], VC_NAME));
    });
    // The search runs once the user pauses typing; the title counts the
    // variables shown.
    setSearchParts(view_, view_->arrayController(), search_);
    kit_observe("OVVariablesEditorViewControllerUpdateNotification", this, [this] { resetData(); });
    kit_pref_observe(searchTypeKey(), this, [this] { setSearchPredicate(); });
    // The observer above reports later changes of the search setting, so the first predicate is
    // set by hand, and the panel is put into its state for the current selection.
    setSearchPredicate();
    populateVariableProperties();
}

OVVariablesEditorViewController::~OVVariablesEditorViewController()
{
    // The observers registered in the constructor capture this, so they have to be removed before
    // the object goes.
    kit_unobserve(this);
    kit_pref_unobserve(this);
}

QString OVVariablesEditorViewController::name() const { return vm_ui("LBL_WINDOW_VARIABLE_MANAGER"); }

// VC_ICON and VC_CHECKED, the two columns the table hides at the start, are not searched.
std::vector<int> OVVariablesEditorViewController::searchableColumns() const
{
    return {VC_NAME, VC_LABEL, VC_TYPE, VC_FORMAT, VC_VALUELABEL, VC_NOTES};
}

// Fills the panel from the selected variables and sets which fields and buttons can be used. Text
// typed but not applied is lost, because the fields are overwritten and all five changed flags
// cleared. A property on which several variables differ is shown blank; with no selection the
// fields are blank and disabled.
void OVVariablesEditorViewController::populateVariableProperties()
{
    // Set before the first field changes and taken back at the very end, since the combo boxes
    // report each programmed change to track. Without it, a half-filled panel would be compared
    // with the variables and marked as edited.
    populating_ = true;
    name_changed_ = label_changed_ = type_changed_ = format_changed_ = value_label_changed_ = false;
    window()->setWindowModified(false);
    const auto rows = view_->selectedObjects();
    const OVVariablesObject* first = rows.empty() ? nullptr : rows[0];
    const bool single = rows.size() == 1;
    bool type = false, format = false, label = false, all_str = false, all_num = false;
    OVVariablesObject::isSameFromArray(rows, &type, &format, &label, &all_str, &all_num);
    if (single) name_->setText(first->varName);
    else if (rows.empty()) name_->clear();
    else name_->setText(vm_fmt_core("VARMANAGER_LBL_VARS_SELECTED_FMT", "%ld", static_cast<long>(rows.size())));
    // With several variables the field holds a count and not a name, so it must not be editable.
    // The disabled state also tells track and changeVarName to leave it out.
    name_->setEnabled(single);
    // Starts as false for an empty selection, which keeps first from being read through a null
    // pointer in the line that sets the text.
    bool same_label = first != nullptr;
    for (const OVVariablesObject* o : rows) same_label = same_label && o->varLabel == first->varLabel;
    label_->setText(same_label ? first->varLabel : QString());
    label_->setEnabled(first != nullptr);
    type_->clear();
    if (first) {
        // Looking at the first variable is enough: in a mix of strings and numbers the box is
        // disabled further down.
        if (first->isStr()) type_->addItems({"str", "strL"});
        else type_->addItems(OVVariablesObject::typeListArray());
    }
    // The text has to be set after the items are added: putting items into an empty combo box
    // makes the first one current, which would otherwise show as the type of the selected
    // variables. The same order holds for the value label box below.
    type_->setEditText(type && first ? first->varType : QString());
    format_->setText(format && first ? first->varFormat : QString());
    type_->setEnabled(all_str || all_num);
    // Formats and types differ between strings and numbers, so a mixed selection can change
    // neither. Value labels are open to numeric variables only.
    format_->setEnabled(all_str || all_num);
    value_label_->clear();
    value_label_->addItems(OVVariablesObject::valueLabelArray());
    value_label_->setEditText(label && first ? first->valueLabel : QString());
    value_label_->setEnabled(all_num);
    if (single) {
        const int n = first->getNoteCount();
        char buf[256];
        // No note and one note have texts of their own; from two on the number is put into the
        // text.
        if (n > 1) {
            const char* t = loc_format(buf, sizeof buf, "ui_core", "VARMANAGER_LBL_NUMBER_NOTES_FMT", "%d", n);
            notes_->setText(t ? stringWithOrvelString(t) : QString());
        } else {
            notes_->setText(vm_ui(n == 1 ? "VARMANAGER_LBL_1_NOTE" : "VARMANAGER_LBL_NO_NOTES"));
        }
    } else {
        notes_->clear();
    }
    notes_->setEnabled(single);
    const auto sel = view_->selectedRowsSorted();
    // The limits agree with moveSelection: up needs a row above the topmost selected one, down a
    // row below the lowest. In a table of 10 rows, selecting row 9 disables the down button and
    // selecting row 0 the up button.
    previous_->setEnabled(!sel.empty() && sel.front() > 0);
    next_->setEnabled(!sel.empty() && sel.back() + 1 < view_->model()->rowCount());
    create_format_->setEnabled(all_str || all_num);
    manage_labels_->setEnabled(all_num);
    manage_notes_->setEnabled(single);
    reset_->setEnabled(false);
    apply_->setEnabled(false);
    populating_ = false;
}

// Works out the changed flags again after each edit by comparing the fields with what
// populateVariableProperties showed. A flag is not simply set: typing a value back to what it was
// clears it, and the Apply and Reset buttons go off again.
void OVVariablesEditorViewController::track()
{
    if (populating_) return;
    const auto rows = view_->selectedObjects();
    if (!rows.empty()) {
        const OVVariablesObject* f = rows[0];
        // Spaces around the typed text are ignored, so adding one at the end does not count as an
        // edit.
        auto differs = [](const QString& text, const QString& value) { return text.trimmed() != value; };
        name_changed_ = name_->isEnabled() && differs(name_->text(), f->varName);
        bool same_label = true;
        for (const OVVariablesObject* o : rows) same_label = same_label && o->varLabel == f->varLabel;
        // Where the labels differ the field started blank, so it is compared with an empty text.
        // With the labels "Price" and "Weight", a field left blank is no change and both labels
        // stay; typing "Cost" is a change for both variables. Type, format and value label are
        // handled the same way.
        label_changed_ = differs(label_->text(), same_label ? f->varLabel : QString());
        bool type = false, format = false, label = false;
        OVVariablesObject::isSameFromArray(rows, &type, &format, &label, nullptr, nullptr);
        type_changed_ = type_->isEnabled() && differs(type_->currentText(), type ? f->varType : QString());
        format_changed_ = format_->isEnabled() && differs(format_->text(), format ? f->varFormat : QString());
        value_label_changed_ =
            value_label_->isEnabled() && differs(value_label_->currentText(), label ? f->valueLabel : QString());
    }
    const bool changed = propertiesHaveChanged();
    reset_->setEnabled(changed);
    apply_->setEnabled(changed);
    window()->setWindowModified(changed);
}

bool OVVariablesEditorViewController::propertiesHaveChanged() const
{
    return name_changed_ || label_changed_ || type_changed_ || format_changed_ || value_label_changed_;
}

// Like the other four steps, this answers true when there is nothing to do, so that applyAction
// goes on to the next one. Only false stops the run.
bool OVVariablesEditorViewController::changeVarLabel()
{
    if (!label_changed_ || !label_->isEnabled()) return true;
    return OVVariablesObject::changeVarLabel(label_->text(), view_->selectedVarnamesArray(), window());
}

bool OVVariablesEditorViewController::changeVarType()
{
    if (!type_changed_ || !type_->isEnabled()) return true;
    const auto rows = view_->selectedObjects();
    // The first variable can speak for all of them because the type field is enabled only when the
    // selection is all strings or all numbers.
    return !rows.empty() &&
           OVVariablesObject::changeVarType(type_->currentText(), rows[0]->isStr(), view_->selectedVarnamesArray(), window());
}

bool OVVariablesEditorViewController::changeVarFormat()
{
    if (!format_changed_ || !format_->isEnabled()) return true;
    bool all_str = false, all_num = false;
    OVVariablesObject::isSameFromArray(view_->selectedObjects(), nullptr, nullptr, nullptr, &all_str, &all_num);
    return OVVariablesObject::changeVarFormat(format_->text(), all_str, all_num, view_->selectedVarnamesArray(), window());
}

bool OVVariablesEditorViewController::changeValueLabel()
{
    if (!value_label_changed_ || !value_label_->isEnabled()) return true;
    return OVVariablesObject::changeValueLabel(value_label_->currentText(), view_->selectedVarnamesArray(), window());
}

bool OVVariablesEditorViewController::changeVarName()
{
    if (!name_changed_ || !name_->isEnabled()) return true;
    const auto rows = view_->selectedObjects();
    // A new name can go to one variable only, so any other number of selected rows counts as a
    // failed step.
    return rows.size() == 1 && OVVariablesObject::changeVarName(name_->text(), rows[0]->varName, window());
}

// Runs the steps in the order of the table and stops at the first one that fails. Steps already
// done are not taken back.
bool OVVariablesEditorViewController::applyAction()
{
    // The rename comes last, so that the commands before it name the
    // variables as they are.
    struct step {
        bool (OVVariablesEditorViewController::*run)();
        bool* flag;
    } steps[] = {
        {&OVVariablesEditorViewController::changeVarLabel, &label_changed_},
        {&OVVariablesEditorViewController::changeVarType, &type_changed_},
        {&OVVariablesEditorViewController::changeVarFormat, &format_changed_},
        {&OVVariablesEditorViewController::changeValueLabel, &value_label_changed_},
        {&OVVariablesEditorViewController::changeVarName, &name_changed_},
    };
    for (const step& s : steps) {
        // If label and type were edited and the type step fails, the label has been changed
        // already. The panel is refilled from the variables, which drops the type text and the
        // edits of the steps not reached.
        if (!(this->*s.run)()) {
            populateVariableProperties();
            return false;
        }
        *s.flag = false;
    }
    window()->setWindowModified(false);
    reset_->setEnabled(false);
    apply_->setEnabled(false);
    return true;
}

// Selecting again does not guarantee a refill: a model reset clears the selection without a
// selectionChanged signal, and clearing an already empty selection sends none either. The panel is
// therefore filled here in any case, which also picks up new values for the same rows.
void OVVariablesEditorViewController::resetData()
{
    view_->manageSelections();
    populateVariableProperties();
    displayNumberOfVars();
}

// Calls then at once when nothing is pending. Otherwise it waits for the answer: 1000 applies the
// edits first, 1002 goes on without applying them, and cancel (1001) drops the call.
void OVVariablesEditorViewController::withPendingEdits(std::function<void()> then)
{
    if (!propertiesHaveChanged()) return then();
    OVVariablesEditorWindowController::propertyChangedAlert(window(), [this, then](int answer) {
        if (answer == 1000) {
            applyAction();
            then();
        } else if (answer == 1002) {
            then();
        }
    });
}

void OVVariablesEditorViewController::keepOrDropVariables(bool keep)
{
    const QStringList names = view_->selectedVarnamesArray();
    if (names.isEmpty()) return;
    QString message;
    if (names.size() == 1)
        message = vm_fmt_ex(keep ? "VARIABLES_MSGBOX_CONFIRM_KEEP_VAR_MSGFMT" : "VARIABLES_MSGBOX_CONFIRM_DROP_VAR_MSGFMT", "%s",
                         names[0].toUtf8());
    else
        message = vm_fmt_ex_n(keep ? "VARIABLES_MSGBOX_CONFIRM_KEEP_VARS_MSGFMT" : "VARIABLES_MSGBOX_CONFIRM_DROP_VARS_MSGFMT",
                           static_cast<long>(names.size()));
    // The names read above serve the message only. The selection is read again on the answer, so
    // the command acts on what is selected at that moment.
    gui_sheet_alert_critical(message, vm_ex(keep ? "BTN_KEEP" : "BTN_DROP"), vm_ex("BTN_CANCEL"), {}, window(),
                             [this, keep](int answer) {
                                 if (answer != 1000) return;
                                 const QStringList now = view_->selectedVarnamesArray();
                                 if (now.isEmpty()) return;
                                 // The names must be read before this, as they come from the
                                 // selection. Clearing it means that the reset after the command
                                 // finds nothing to note, so nothing is selected again. Otherwise,
                                 // after dropping the variable at row 2, the name would not be
                                 // found and whichever variable moved up to row 2 would be
                                 // selected.
                                 view_->clearSelection();
                                 // For two selected variables a and b this runs "drop a b" or
                                 // "keep a b".
                                 execStringAndEcho(QStringLiteral("%1 %2").arg(keep ? "keep" : "drop", now.join(' ')), true);
                             },
                             keep ? vm_ex("VARIABLES_MSGBOX_OTHER_VARS_DROPPED") : QString());
}

void OVVariablesEditorViewController::defineNotes()
{
    const auto rows = view_->selectedObjects();
    // With several variables selected the topmost one is used. The index passed is never a table
    // row, as sorting and filtering change rows; defineNotesForData passes 0 for the data as a
    // whole.
    if (!rows.empty()) mw_open_notes_dialog(rows[0]->adjustedIndex);
}

void OVVariablesEditorViewController::defineNotesForData() { mw_open_notes_dialog(0); }

void OVVariablesEditorViewController::createFormat()
{
    const auto rows = view_->selectedObjects();
    bool same = false, all_str = false, all_num = false;
    OVVariablesObject::isSameFromArray(rows, nullptr, &same, nullptr, &all_str, &all_num);
    if (!all_str && !all_num) return;
    // The dialog starts from the text in the field, so a format typed but not yet applied is
    // carried over. When the variables have different formats it starts empty.
    mw_run_format_dialog(all_num, same ? format_->text() : QString(), window(), [this](const QString& f) {
        format_->setText(f);
        // The chosen format is only an edit in the field until Apply runs. setText does not send
        // textEdited, so track is called by hand to enable the buttons.
        track();
    });
}

void OVVariablesEditorViewController::copy()
{
    const QStringList names = view_->selectedVarnamesArray();
    // With nothing selected the clipboard keeps its contents.
    if (!names.isEmpty()) QApplication::clipboard()->setText(names.join(' '));
}

void OVVariablesEditorViewController::sendTo()
{
    const QStringList names = view_->selectedVarnamesArray();
    if (names.isEmpty()) return;
    // The command view may not exist, in which case nothing is sent.
    if (OVCommandView* c = OVCommandView::sharedInstance()) c->smartInsertString(names.join(' '));
}

void OVVariablesEditorViewController::setBusy(bool busy)
{
    search_->setEnabled(!busy);
    // Disabling the panel disables its children with it. Enabling it again leaves fields that were
    // disabled on their own as they were, so the name field of a multiple selection stays closed
    // when the work ends.
    setEnabled(!busy);
}

// ---- the window -----------------------------------------------------------------------------

OVVariablesEditorWindowController* OVVariablesEditorWindowController::existing() { return shared_manager.data(); }

OVVariablesEditorWindowController* OVVariablesEditorWindowController::sharedInstance()
{
    if (!shared_manager) shared_manager = new OVVariablesEditorWindowController;
    return shared_manager.data();
}

OVVariablesEditorWindowController::OVVariablesEditorWindowController()
    : QWidget(nullptr, Qt::Window), frame_keeper_([this] { vars_save_manager_frame(this); })
{
    setObjectName("VariablesManager");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content_ = new OVVariablesEditorViewController(this);
    layout->addWidget(content_);
    // The frame the last Manager had; the first one is centred.
    if (!vars_restore_manager_frame(this)) {
        kit_default_frame(this, QSize(821, 379));
    }
    // The window's own Close (Ctrl+W), which asks about pending edits.
    auto* close_action = new QAction(vm_ui("FILE_CLOSE"), this);
    close_action->setObjectName("performClose");
    close_action->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    close_action->setShortcutContext(Qt::WindowShortcut);
    connect(close_action, &QAction::triggered, this, [this] { close(); });
    addAction(close_action);
    // Applying a preference set or the factory settings moves the window to
    // the frame stored, or back to its first size in the middle.
    kit_observe("OVApplyWindowSettingsNotification", this, [this] {
        frame_keeper_.flush();
        if (OVPreferences::applyWindowSettingsUseDefaults() || !vars_restore_manager_frame(this)) {
            kit_default_frame(this, QSize(821, 379));
        }
    });
    kit_observe("OVOrvelIsBusyNotification", this, [this] { content_->setBusy(true); });
    kit_observe("OVOrvelNotBusyNotification", this, [this] { content_->setBusy(false); });
    content_->displayNumberOfVars();
}

// The constructor's observers capture this, so they must not outlive the window.
OVVariablesEditorWindowController::~OVVariablesEditorWindowController() { kit_unobserve(this); }

void OVVariablesEditorWindowController::open()
{
    OVVariablesEditorWindowController* w = sharedInstance();
    kit_window_register("VariablesManager", w);
    mw_vars_window_front(w);
}

// Acts only on a window that exists and does not create one, unlike open.
void OVVariablesEditorWindowController::setEnabled_(bool on)
{
    if (shared_manager) shared_manager->content_->setEnabled(on);
}

// Shared by all places that ask about unapplied edits. The answer handed to done is 1000 for
// Apply, 1001 for Cancel and 1002 for going on without applying.
void OVVariablesEditorWindowController::propertyChangedAlert(QWidget* window, std::function<void(int)> done)
{
    QPointer<QWidget> w(window);
    // When the sheet ends its window is the key window again.
    auto then = [w, done = std::move(done)](int answer) {
        // The window is brought to the front before done runs, so that a dialog opened by done is
        // not covered by it. If the window is gone only this step is left out; done is still
        // called.
        if (w) mw_vars_window_front(w);
        if (done) done(answer);
    };
    gui_sheet_alert_critical(vm_ex("VARMANAGER_MSGBOX_ONE_OR_MORE_VARS_MODIFIED"), vm_ex("BTN_APPLY"), vm_ex("BTN_CANCEL"),
                             vm_ex("BTN_DONT_APPLY"), window, then, vm_ex("VARMANAGER_MSGBOX_CONFIRM_APPLY_CHANGES"));
}

void OVVariablesEditorWindowController::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    // Only moves of a visible window count as the user's. Each one restarts the keeper's delay, so
    // a drag is stored once.
    if (isVisible()) frame_keeper_.schedule();
}

void OVVariablesEditorWindowController::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (isVisible()) frame_keeper_.schedule();
}

// With unapplied edits the first attempt to close is refused and the alert is shown. An answer
// other than cancel then calls close again, which comes back here and takes the first branch.
void OVVariablesEditorWindowController::closeEvent(QCloseEvent* e)
{
    if (closing_ || !content_->propertiesHaveChanged()) {
        frame_keeper_.flush();
        // Deletion on close is deferred to the event loop, so the pointer would still be set for a
        // while. Clearing it here makes an open in the meantime build a new window instead of
        // raising the one that is going away.
        if (shared_manager == this) shared_manager = nullptr;
        return QWidget::closeEvent(e);
    }
    e->ignore();
    QPointer<OVVariablesEditorWindowController> self(this);
    propertyChangedAlert(this, [self](int answer) {
        if (!self || answer == 1001) return;
        if (answer == 1000) self->content_->applyAction();
        // Going on without applying leaves the changed flags set, so without closing_ the second
        // close would ask again.
        self->closing_ = true;
        self->close();
    });
}
