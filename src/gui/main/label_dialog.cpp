/*
 * Runs a modal manager for value label sets and the two sheets opened from it, one for a whole set
 * and one for a single value. The label store is only read here: edits are sent as label commands
 * through execStringAndEcho. The manager's tree is a snapshot that is rebuilt when the update
 * notification arrives. A sheet works on its own copy of what it edits and closes itself once its
 * command is sent. Because the tree can be rebuilt while a question is on screen, the manager's
 * answer callbacks read the selection again instead of keeping what it was before.
 */
#include "gui/main/label_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>

#include "core/fmt.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "data/vlabels.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/results_pane.h"
#include "gui/main/vars_model.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_app.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/widgets/text_view_field.h"
#include "interp/syntax/names.h"
#include "unicode/loc_tables.h"

namespace {

// The manager now open, or null. It is set in mw_open_label_dialog, where a non-null value stops a
// second manager, and cleared by closeAction or, failing that, by the destructor.
OVLabelDialog* open_manager = nullptr;

const kit_modal_window ld_manager_modal{"LabelDialog", {"closeButton", "Escape", "manager-close"}};
const kit_modal_window ld_set_sheet_modal{"ValueLabelDialog", {"cancelButton", "okButton", "Escape", "manager-close"}};
const kit_modal_window ld_value_sheet_modal{"ValueDialog", {"cancelButton", "okButton", "Escape", "manager-close"}};

QString ld_ex(const char* key) { return localizedUIEXStringForCKey(key); }

// Puts one value into the %s of a localized format. The UTF-8 bytes stay in a local because
// loc_format is given a bare pointer into them. If no formatted text comes back, the plain text of
// the key is used.
QString ld_ex_fmt(const char* key, const QString& value)
{
    char buf[1024];
    const QByteArray v = value.toUtf8();
    const char* t = loc_format(buf, sizeof buf, "ui_ex", key, "%s", v.constData());
    return t ? stringWithOrvelString(t) : ld_ex(key);
}

// Walks the object store from a null start until obj_next returns null. The one name buffer is
// filled again at each step, so each name is copied out. Byte order puts capitals before small
// letters: Zeta comes before alpha.
std::vector<QByteArray> ld_set_names()
{
    std::vector<QByteArray> names;
    char name[OBJ_NAME_MAX + 1];
    for (void* p = obj_next(nullptr, name, OBJ_VALUE_LABEL, nullptr); p; p = obj_next(p, name, OBJ_VALUE_LABEL, nullptr))
        names.emplace_back(name);
    std::sort(names.begin(), names.end());  // byte order
    return names;
}

// Reads the entry at position i of a set, where i is a place in the set and not the labelled
// value. A set that is gone or an index out of range gives false and leaves the outputs as they
// were; either output may be null.
bool ld_entry_of(const QByteArray& set, int i, double* value, QString* text)
{
    const vl_set* s = vl_find(set.constData());
    if (!s || i < 0 || i >= vl_count_of(s)) return false;
    const char* t = nullptr;
    int32_t code = 0;
    if (!vl_entry_ptr(s, i, &t, &code)) return false;
    if (value) *value = vl_value_of_code(code);
    if (text) *text = stringWithOrvelString(t);
    return true;
}

QPushButton* ld_button(QWidget* parent, QBoxLayout* into, const char* name, const char* key)
{
    auto* b = new QPushButton(ld_ex(key), parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return in a line edit
    // would then click one of them.
    b->setAutoDefault(false);
    into->addWidget(b);
    return b;
}

// Callers create a sheet and hand it over here without keeping the pointer: the sheet deletes
// itself on close. The guarded pointer covers the case where the manager goes first, since a raw
// one would dangle when destroyed is emitted.
void ld_sheet_on(QDialog* sheet)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    kit_set_modality(sheet, Qt::WindowModal);
    // The manager is the key window again when the sheet goes.
    QPointer<QWidget> parent(sheet->parentWidget());
    QObject::connect(sheet, &QObject::destroyed, [parent] {
        if (parent) mw_vars_window_front(parent);
    });
    mw_vars_window_front(sheet);
}

// A sheet ends: the manager is the key window again at once.
void ld_sheet_close(QDialog* sheet)
{
    QWidget* parent = sheet->parentWidget();
    // With WA_DeleteOnClose, close() queues the deletion for the event loop. The destroyed handler
    // from ld_sheet_on therefore runs later, and the sheet's own method that called this can still
    // return normally.
    sheet->close();
    if (parent) mw_vars_window_front(parent);
}

}  // namespace

// The width in the format can pad the number on the left, hence the trim. The result is used both
// for display and as the number inside commands, so a change of format here alters what is sent to
// the engine.
QString mw_label_value_text(double value)
{
    char buf[64];
    return QString::fromLatin1(fmt_to_str_n(buf, sizeof buf, "%10.0g", value)).trimmed();
}

// ---- the manager ----------------------------------------------------------------------------

OVLabelDialog* OVLabelDialog::openDialog() { return open_manager; }

// Empty text is refused, as is text for which syn_str_to_num returns non-zero. The number is
// written only on success, and out may be null when the caller needs just the yes or no.
bool OVLabelDialog::validateValue(const QString& text, double* out)
{
    const QByteArray b = text.toUtf8().left(5300);
    double v = 0;
    if (b.isEmpty() || syn_str_to_num(b.constData(), &v, 1) != 0) return false;
    if (out) *out = v;
    return true;
}

OVLabelDialog::OVLabelDialog() : QDialog(nullptr)
{
    setObjectName("LabelDialog");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ld_ex("LABEL_TITLE_MANAGE_VALUE_LABELS"));
    auto* layout = new QVBoxLayout(this);
    outline_ = new QTreeWidget(this);
    outline_->setObjectName("outlineView");
    outline_->setColumnCount(1);
    auto* h = new QTreeWidgetItem;
    h->setText(0, ld_ex("LABEL_COLUMN_NAME"));
    h->setData(0, Qt::UserRole, QStringLiteral("name"));
    outline_->setHeaderItem(h);
    outline_->setHeaderHidden(true);
    layout->addWidget(outline_, 1);
    auto* row = new QHBoxLayout;
    QPushButton* create = ld_button(this, row, "createLabelButton", "BTN_CREATE_LABEL");
    // The index in buttons_ matters: 0 and 1 act on a set, 2 adds a value, 3 and 4 act on a value.
    // selectionChanged and the double click handler rely on this order.
    buttons_[0] = ld_button(this, row, "editLabelButton", "BTN_EDIT_LABEL");
    buttons_[1] = ld_button(this, row, "dropLabelButton", "BTN_DROP_LABEL");
    buttons_[2] = ld_button(this, row, "addValueButton", "BTN_ADD_VALUE");
    buttons_[3] = ld_button(this, row, "editValueButton", "BTN_EDIT_VALUE");
    buttons_[4] = ld_button(this, row, "dropValueButton", "BTN_REMOVE_VALUE");
    row->addStretch(1);
    QPushButton* close = ld_button(this, row, "closeButton", "BTN_CLOSE");
    layout->addLayout(row);
    // An empty set name puts the sheet in its create mode.
    connect(create, &QPushButton::clicked, this, [this] { ld_sheet_on(new OVDialogValueLabelDialog(this, {})); });
    connect(buttons_[0], &QPushButton::clicked, this, [this] {
        QByteArray set;
        int i = 0;
        if (selectedNode(&set, &i)) ld_sheet_on(new OVDialogValueLabelDialog(this, set));
    });
    connect(buttons_[1], &QPushButton::clicked, this, [this] { dropValueLabelAction(); });
    connect(buttons_[2], &QPushButton::clicked, this, [this] {
        QByteArray set;
        int i = 0;
        // Index -1 opens the value sheet to add. This works from a set row and from a value row
        // alike, because value rows carry their set's name too.
        if (selectedNode(&set, &i)) ld_sheet_on(new OVDialogValueDialog(this, set, -1));
    });
    connect(buttons_[3], &QPushButton::clicked, this, [this] {
        QByteArray set;
        int i = -1;
        if (selectedNode(&set, &i) && i >= 0) ld_sheet_on(new OVDialogValueDialog(this, set, i));
    });
    connect(buttons_[4], &QPushButton::clicked, this, [this] {
        QByteArray set;
        int i = -1;
        if (!selectedNode(&set, &i) || i < 0) return;
        double v = 0;
        if (!ld_entry_of(set, i, &v, nullptr)) return;
        // The question names the value as it is now, but the answer comes through a callback, and
        // only 1000 goes on to remove.
        gui_sheet_alert_critical(ld_ex_fmt("LABEL_MSGBOX_CONFIRM_REMOVE_LABEL_MSGFMT", mw_label_value_text(v)),
                                 ld_ex("BTN_REMOVE"), ld_ex("BTN_CANCEL"), {}, this, [this](int answer) {
                                     if (answer != 1000) return;
                                     // The entry is read again: it may be gone.
                                     QByteArray s;
                                     int k = -1;
                                     double value = 0;
                                     if (!selectedNode(&s, &k) || k < 0 || !ld_entry_of(s, k, &value, nullptr)) return;
                                     // Removal is sent as a modify with an empty text. For value 2
                                     // of a set yn the command is label define yn 2 "", modify.
                                     // Both arguments go in through one arg() call, so a percent
                                     // sign in the first is not taken for a place marker.
                                     execStringAndEcho(QStringLiteral("label define %1 %2 \"\", modify")
                                                           .arg(QString::fromUtf8(s), mw_label_value_text(value)),
                                                       true);
                                 });
    });
    connect(close, &QPushButton::clicked, this, [this] { closeAction(); });
    connect(outline_, &QTreeWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    // A value row opens the value sheet and a set row the set sheet. Going through click() keeps
    // the buttons' own rules, since a disabled button ignores it.
    connect(outline_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it) {
        (it->parent() ? buttons_[3] : buttons_[0])->click();
    });
    kit_observe("OVValueLabelDialogUpdateNotification", this, [this] { reloadData(); });
    resize(520, 360);
    reloadData();
}

// The observer is removed first so that no notification reaches a dead manager. The comparison
// matters because deletion comes some time after closeAction: a new manager may be open by then,
// and its pointer must not be cleared.
OVLabelDialog::~OVLabelDialog()
{
    kit_unobserve(this);
    if (open_manager == this) open_manager = nullptr;
}

// Rebuilds the tree from the store while keeping the view steady. Open sets are remembered by
// name, the selection by its row number among the rows shown. Both must be read before clear(),
// which deletes the items.
void OVLabelDialog::reloadData()
{
    QTreeWidgetItem* cur = outline_->currentItem();
    int selected = cur ? outline_->indexOfTopLevelItem(cur->parent() ? cur->parent() : cur) : -1;
    int selected_row = -1;
    // The shown row number of the selection, to select it again.
    if (cur) {
        int r = 0;
        for (int t = 0; t < outline_->topLevelItemCount(); ++t) {
            QTreeWidgetItem* top = outline_->topLevelItem(t);
            if (top == cur) selected_row = r;
            ++r;
            if (top->isExpanded())
                for (int c = 0; c < top->childCount(); ++c, ++r)
                    if (top->child(c) == cur) selected_row = r;
        }
    }
    (void)selected;
    // Keyed by set name, since positions shift when sets come and go. A set not in the map is new
    // and starts collapsed.
    std::map<QByteArray, bool> was_expanded;
    for (int t = 0; t < outline_->topLevelItemCount(); ++t)
        was_expanded[outline_->topLevelItem(t)->data(0, Qt::UserRole).toByteArray()] = outline_->topLevelItem(t)->isExpanded();
    // Without the blocker, clear() and setCurrentItem() would run selectionChanged on a half-built
    // tree. As the signal is held back to the end of the method, selectionChanged is called by
    // hand on the last line.
    const QSignalBlocker block(outline_);
    outline_->clear();
    for (const QByteArray& name : ld_set_names()) {
        auto* top = new QTreeWidgetItem(outline_);
        top->setText(0, QString::fromUtf8(name));
        top->setData(0, Qt::UserRole, name);
        // Second half of a row's identity: -1 marks a set, 0 and up is the entry's position in the
        // set. selectedNode hands out both parts, and the code tells set rows from value rows by
        // the sign.
        top->setData(0, Qt::UserRole + 1, -1);
        // Shows the expand arrow even for a set without values.
        top->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        const vl_set* s = vl_find(name.constData());
        const int n = s ? vl_count_of(s) : 0;
        for (int i = 0; i < n; ++i) {
            double v = 0;
            QString text;
            if (!ld_entry_of(name, i, &v, &text)) break;
            auto* child = new QTreeWidgetItem(top);
            child->setText(0, QStringLiteral("%1 -- %2").arg(mw_label_value_text(v), text).trimmed());
            child->setData(0, Qt::UserRole, name);
            child->setData(0, Qt::UserRole + 1, i);
        }
        auto it = was_expanded.find(name);
        if (it != was_expanded.end() && it->second) top->setExpanded(true);
    }
    // The same row number again, or the last row when the tree is shorter.
    if (selected_row >= 0) {
        // Example: set A is open with two values and set B follows, so the rows are A 0, its
        // values 1 and 2, and B 3. With B selected and one value of A removed, three rows remain,
        // and min(3, 2) picks row 2, which is B again.
        std::vector<QTreeWidgetItem*> shown;
        for (int t = 0; t < outline_->topLevelItemCount(); ++t) {
            QTreeWidgetItem* top = outline_->topLevelItem(t);
            shown.push_back(top);
            if (top->isExpanded())
                for (int c = 0; c < top->childCount(); ++c) shown.push_back(top->child(c));
        }
        if (!shown.empty()) outline_->setCurrentItem(shown[std::min<size_t>(static_cast<size_t>(selected_row), shown.size() - 1)]);
    }
    selectionChanged();
}

// Qt can keep a current item that is not selected, so both are checked; otherwise the buttons
// would act on a row that is not highlighted. The index is -1 for a set row.
bool OVLabelDialog::selectedNode(QByteArray* set, int* index) const
{
    QTreeWidgetItem* it = outline_->currentItem();
    if (!it || !it->isSelected()) return false;
    if (set) *set = it->data(0, Qt::UserRole).toByteArray();
    if (index) *index = it->data(0, Qt::UserRole + 1).toInt();
    return true;
}

// Set buttons need a set row and value buttons a value row, while adding a value accepts either.
// With nothing selected, these five buttons are off.
void OVLabelDialog::selectionChanged()
{
    QByteArray set;
    int i = -1;
    const bool any = selectedNode(&set, &i);
    if (any && outline_->currentItem()) outline_->scrollToItem(outline_->currentItem());
    buttons_[0]->setEnabled(any && i < 0);
    buttons_[1]->setEnabled(any && i < 0);
    buttons_[2]->setEnabled(any);
    buttons_[3]->setEnabled(any && i >= 0);
    buttons_[4]->setEnabled(any && i >= 0);
}

void OVLabelDialog::dropValueLabelAction()
{
    QByteArray set;
    int i = 0;
    if (!selectedNode(&set, &i) || i >= 0) return;
    gui_sheet_alert_critical(ld_ex_fmt("LABEL_MSGBOX_CONFIRM_DROP_LABEL_MSGFMT", QString::fromUtf8(set)), ld_ex("BTN_DROP"),
                             ld_ex("BTN_CANCEL"), {}, this, [this](int answer) {
                                 QByteArray s;
                                 int k = 0;
                                 // The selection is read again after the answer because a reload
                                 // may have moved it. If it now rests on a value row, or on
                                 // nothing, no set is dropped.
                                 if (answer != 1000 || !selectedNode(&s, &k) || k >= 0) return;
                                 execStringAndEcho(QStringLiteral("label drop %1").arg(QString::fromUtf8(s)), true);
                             });
}

void OVLabelDialog::closeAction()
{
    // Cleared before close() so that a new manager can be opened at once, without waiting for this
    // one to be deleted.
    if (open_manager == this) open_manager = nullptr;
    // Closed while still modal, so that Qt lets the other windows go.
    close();
    // Deletion is only queued by close(), so this object is still valid here. The modal state is
    // released only if this window still holds it; another window's hold is left alone.
    if (OVApplication* app = OVApplication::sharedApplication())
        if (app->orvelModalWindow() == this) app->makeOrvelModalWindow(nullptr);
    OVResultsPane::queueRefresh();
}

// Does nothing while a manager is open. The pointer is set before the window is registered and
// made modal, so a nested call from those steps would already find it.
void mw_open_label_dialog()
{
    if (open_manager) return;
    OVResultsPane::queueRefresh();
    open_manager = new OVLabelDialog;
    kit_window_register("LabelDialog", open_manager);
    if (OVApplication* app = OVApplication::sharedApplication()) app->makeOrvelModalWindow(open_manager);
    mw_vars_window_front(open_manager);
}

// ---- the set sheet ------------------------------------------------------------------------

OVDialogValueLabelDialog::OVDialogValueLabelDialog(QWidget* parent, const QByteArray& name)
    : QDialog(parent), create_(name.isEmpty())
{
    // The sheet edits the copy in values, and the store stays untouched until OK sends a command.
    // Edit mode loads that copy from the set and locks the name, as the command goes back to the
    // same set. Create mode starts with one blank pending row.
    setObjectName("ValueLabelDialog");
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(ld_ex(create_ ? "LABEL_LBL_CREATE_LABEL" : "LABEL_LBL_EDIT_LABEL"), this);
    // The frame says what the sheet does, as its heading does.
    setWindowTitle(title->text());
    title->setObjectName("dialogTitle");
    layout->addWidget(title);
    name_ = new QLineEdit(QString::fromUtf8(name), this);
    name_->setObjectName("labelNameField");
    name_->setMaxLength(128);
    name_->setEnabled(create_);
    layout->addWidget(name_);
    table_ = new QTableWidget(0, 2, this);
    table_->setObjectName("tableView");
    const char* ids[2] = {"value", "label"};
    for (int c = 0; c < 2; ++c) {
        auto* h = new QTableWidgetItem(ld_ex(c ? "LABEL_COLUMN_LABEL" : "LABEL_COLUMN_VALUE"));
        h->setData(Qt::UserRole, QString::fromLatin1(ids[c]));
        table_->setHorizontalHeaderItem(c, h);
    }
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(table_, 1);
    auto* edit = new QHBoxLayout;
    value_ = new QLineEdit(this);
    value_->setObjectName("valueField");
    edit->addWidget(value_);
    label_ = new OVTextViewField(this);
    label_->setObjectName("labelTextView");
    label_->setPassthru(true);
    label_->setFixedHeight(40);
    edit->addWidget(label_, 1);
    layout->addLayout(edit);
    auto* row = new QHBoxLayout;
    new_ = ld_button(this, row, "newValueButton", "BTN_NEW");
    delete_ = ld_button(this, row, "deleteValueButton", "BTN_DELETE");
    apply_ = ld_button(this, row, "applyButton", "BTN_ADD");
    row->addStretch(1);
    QPushButton* cancel = ld_button(this, row, "cancelButton", "BTN_CANCEL");
    ok_ = ld_button(this, row, "okButton", "BTN_OK");
    layout->addLayout(row);
    connect(new_, &QPushButton::clicked, this, [this] { addValueAction(); });
    connect(delete_, &QPushButton::clicked, this, [this] { dropValueAction(); });
    connect(apply_, &QPushButton::clicked, this, [this] { applyAction(); });
    connect(ok_, &QPushButton::clicked, this, [this] { okAction(); });
    connect(cancel, &QPushButton::clicked, this, [this] { ld_sheet_close(this); });
    // Return in the label field passes the same gate as the button, so it cannot apply a row that
    // has no value or no change.
    connect(label_, &OVTextViewField::returnPressed, this, [this] {
        if (apply_->isEnabled()) applyAction();
    });
    connect(value_, &QLineEdit::textChanged, this, [this] { validate(); });
    connect(label_, &QPlainTextEdit::textChanged, this, [this] { validate(); });
    connect(name_, &QLineEdit::textChanged, this,
            [this] { ok_->setEnabled(!name_->text().trimmed().isEmpty() && !values.empty()); });
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { rowSelected(); });
    if (!create_) {
        const vl_set* s = vl_find(name.constData());
        for (int i = 0, n = s ? vl_count_of(s) : 0; i < n; ++i) {
            double v = 0;
            QString text;
            // Values are kept as text, in the same form mw_label_value_text shows, because later
            // checks compare text with text.
            if (ld_entry_of(name, i, &v, &text)) values.push_back({mw_label_value_text(v), text});
        }
        reloadTable();
        value_->setFocus(Qt::OtherFocusReason);
    } else {
        value_->setEnabled(false);
        label_->setEditable(false);
        delete_->setEnabled(false);
        // Turns the value and label fields back on for the pending row. The delete button stays
        // off, because the row is selected with signals blocked and rowSelected does not run.
        addValueAction();
        name_->setFocus(Qt::OtherFocusReason);
    }
    // Set last, as filling the fields above can run validate(). In edit mode the name cannot
    // change, so OK comes on only after an apply or a delete.
    apply_->setEnabled(false);
    ok_->setEnabled(false);
    kit_window_register("ValueLabelDialog", this);
}

// Signals are blocked because a selection change during the refill would run rowSelected, which
// can come back here through removeUnappliedRow. The pending row shows the not-defined text in
// place of its empty label.
void OVDialogValueLabelDialog::reloadTable()
{
    const QSignalBlocker block(table_);
    table_->setRowCount(static_cast<int>(values.size()));
    for (size_t r = 0; r < values.size(); ++r) {
        table_->setItem(static_cast<int>(r), 0, new QTableWidgetItem(values[r].value));
        const QString text = static_cast<int>(r) == adding ? ld_ex("LBL_NOT_DEFINED") : values[r].label;
        table_->setItem(static_cast<int>(r), 1, new QTableWidgetItem(text));
    }
}

// Compares the trimmed fields with the stored row as text, not as numbers: typing 1.0 over a
// stored 1 counts as a change. A row outside the list has no changes.
bool OVDialogValueLabelDialog::hasUnAppliedChanges(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= values.size()) return false;
    return value_->text().trimmed() != values[static_cast<size_t>(row)].value ||
           label_->toPlainText().trimmed() != values[static_cast<size_t>(row)].label;
}

// Decides only whether Apply is on: a row, a non-empty value and some difference. An empty label
// is allowed, and whether the value is a number is left to applyAction.
void OVDialogValueLabelDialog::validate()
{
    const int row = table_->currentRow();
    apply_->setEnabled(row >= 0 && !value_->text().trimmed().isEmpty() && hasUnAppliedChanges(row));
}

void OVDialogValueLabelDialog::rowSelected()
{
    const int row = table_->selectedItems().isEmpty() ? -1 : table_->currentRow();
    delete_->setEnabled(row >= 0);
    value_->setEnabled(row >= 0);
    label_->setEditable(row >= 0);
    if (row < 0) {
        value_->clear();
        label_->setPlainText(QString());
    } else {
        value_->setText(values[static_cast<size_t>(row)].value);
        label_->setPlainText(values[static_cast<size_t>(row)].label);
    }
    // The fields are filled one after the other, and each change runs validate() on a half-filled
    // pair, which can turn Apply on. It is set off once both are in place.
    apply_->setEnabled(false);
    removeUnappliedRow();
}

// Drops the pending row when the selection has left it. That row is always the last one, so
// erasing it does not shift the selected row. With two defined rows and pending row 2, a click on
// row 0 erases index 2 and the button reads Modify.
void OVDialogValueLabelDialog::removeUnappliedRow()
{
    const int row = table_->selectedItems().isEmpty() ? -1 : table_->currentRow();
    if (adding >= 0 && adding != row) {
        values.erase(values.begin() + adding);
        adding = -1;
        new_->setEnabled(true);
        reloadTable();
    }
    apply_->setText(ld_ex(row < 0 || row == adding ? "BTN_ADD" : "BTN_MODIFY"));
}

// Only one pending row can exist, which is why New is off until it is applied or dropped. The row
// is selected with signals blocked, so the steps rowSelected would do on the fields are done here
// by hand.
void OVDialogValueLabelDialog::addValueAction()
{
    values.push_back({});
    adding = static_cast<int>(values.size()) - 1;
    new_->setEnabled(false);
    reloadTable();
    {
        const QSignalBlocker block(table_);
        table_->selectRow(adding);
    }
    value_->clear();
    label_->setPlainText(QString());
    value_->setEnabled(true);
    label_->setEditable(true);
    value_->setFocus(Qt::OtherFocusReason);
    apply_->setText(ld_ex("BTN_ADD"));
    apply_->setEnabled(false);
}

void OVDialogValueLabelDialog::dropValueAction()
{
    const int row = table_->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= values.size()) return;
    values.erase(values.begin() + row);
    adding = -1;
    new_->setEnabled(true);
    reloadTable();
    // Selection moves to the row above the deleted one. Deleting row 2 of three selects row 1, and
    // deleting the first row selects the new first row.
    if (!values.empty() && row > 0) table_->selectRow(row - 1);
    else if (values.empty()) table_->clearSelection();
    else table_->selectRow(0);
    const QByteArray n = name_->text().trimmed().toUtf8();
    // A set that already exists may be confirmed with no rows left: the command is then just its
    // name with replace. A new name needs at least one row.
    ok_->setEnabled(vl_find(n.constData()) != nullptr || !values.empty());
}

void OVDialogValueLabelDialog::applyAction()
{
    const QString v = value_->text().trimmed();
    if (!OVLabelDialog::validateValue(v, nullptr)) {
        displayCriticalAlertSheet(this, ld_ex("LABEL_MSGBOX_INVALID_VALUE"), ld_ex("LABEL_MSGBOX_ONLY_INTEGERS_OR_MISSVAL_ALLOWED"));
        value_->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int row = table_->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= values.size()) return;
    // Only a pending row is checked against the others, leaving itself out of the scan. On a match
    // the method returns before anything is stored, so the typed text stays for correction.
    if (adding >= 0)
        for (size_t r = 0; r < values.size(); ++r)
            if (static_cast<int>(r) != adding && values[r].value == v) {
                displayCriticalAlertSheet(this, ld_ex_fmt("LABEL_MSGBOX_VALUE_EXISTS_MSGFMT", v),
                                          ld_ex("LABEL_MSGBOX_ENTER_UNIQUE_VALUE"));
                value_->setFocus(Qt::OtherFocusReason);
                return;
            }
    const bool was_adding = adding >= 0;
    // Must come before reloadTable, which would otherwise still show the row as not defined. The
    // old state is saved just above, since it decides whether a fresh pending row follows for
    // entering values in a run.
    adding = -1;
    apply_->setEnabled(false);
    new_->setEnabled(true);
    ok_->setEnabled(!name_->text().trimmed().isEmpty());
    values[static_cast<size_t>(row)] = {v, label_->toPlainText().trimmed()};
    reloadTable();
    if (was_adding) addValueAction();
}

// Writes the whole set as one command: for a set yn with rows 0 No and 1 Yes, each number is
// followed by its quoted label. The pending row and rows without a value are left out. An empty
// result means that a label could not be quoted, and define() tests for that.
QString OVDialogValueLabelDialog::defineCommand(bool replace) const
{
    QString c = QStringLiteral("label define %1").arg(name_->text().trimmed());
    for (size_t r = 0; r < values.size(); ++r) {
        if (values[r].value.isEmpty() || static_cast<int>(r) == adding) continue;
        QString quoted;
        // A label text holding a line break cannot be one command.
        if (!mw_command_quoted(values[r].label, &quoted)) return {};
        c += QStringLiteral(" %1 %2").arg(values[r].value, quoted);
    }
    if (replace) c += QStringLiteral(", replace");
    return c;
}

// Edit mode always replaces the set under its locked name. Create mode checks the name first, then
// asks before it replaces an existing set, and only a free name is defined without replace.
void OVDialogValueLabelDialog::okAction()
{
    if (!create_) return define(true, false);
    const QString n = name_->text().trimmed();
    const QByteArray b = n.toUtf8().left(128);
    if (n.contains(' ') || syn_check_name(b.constData(), 0) != 0) {
        displayCriticalAlertSheet(this, ld_ex_fmt("LABEL_MSGBOX_LABEL_NAME_NOT_VALID_MSGFMT", n),
                                  n.contains(' ') ? ld_ex("LABEL_MSGBOX_LABEL_NAME_CANNOT_CONTAIN_SPACES") : QString());
        name_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (vl_find(b.constData())) {
        gui_sheet_alert_critical(ld_ex_fmt("LABEL_MSGBOX_LABEL_NAME_ALREADY_DEFINE_MSGFMT", n), ld_ex("BTN_REPLACE"),
                                 ld_ex("BTN_CANCEL"), {}, this,
                                 [this](int answer) {
                                     if (answer == 1000) define(true, false);
                                 },
                                 ld_ex("LABEL_MSGBOX_CONFIRM_REPLACE_LABEL"));
        return;
    }
    define(false, false);
}

void OVDialogValueLabelDialog::define(bool replace, bool force)
{
    const int row = table_->currentRow();
    // Asks about typed changes that are not yet in values, because the command is built from
    // values alone. The pending row is exempt, as defineCommand skips it. Both continuing answers
    // call back with force set, so the question is not put twice; another answer stops here with
    // the sheet open.
    if (!force && row >= 0 && row != adding && hasUnAppliedChanges(row)) {
        gui_sheet_alert_critical(ld_ex("LABEL_MSGBOX_SELECT_VALUE_MODIFIED"), ld_ex("BTN_APPLY"), ld_ex("BTN_CANCEL"),
                                 ld_ex("BTN_DONT_APPLY"), this,
                                 [this, replace](int answer) {
                                     if (answer == 1000) {
                                         applyAction();
                                         define(replace, true);
                                     } else if (answer == 1002) {
                                         define(replace, true);
                                     }
                                 },
                                 ld_ex("LABEL_MSGBOX_APPLY_CHANGE_BEFORE_CONTINUING"));
        return;
    }
    const QString c = defineCommand(replace);
    if (c.isEmpty()) {
        displayCriticalAlertSheet(this, ld_ex("LABEL_MSGBOX_LABEL_ON_ONE_LINE"), {});
        return;
    }
    execStringAndEcho(c, true);
    ld_sheet_close(this);
}

// ---- the value sheet ----------------------------------------------------------------------

OVDialogValueDialog::OVDialogValueDialog(QWidget* parent, const QByteArray& set, int index)
    : QDialog(parent), set_(set), edit_(index >= 0)
{
    // An index of 0 or more edits that entry and locks its number, so only the label can change. A
    // negative index adds a value to the set.
    setObjectName("ValueDialog");
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(ld_ex(edit_ ? "LABEL_LBL_EDIT_VALUE" : "LABEL_LBL_ADD_VALUE"), this);
    setWindowTitle(title->text());
    title->setObjectName("dialogTitle");
    layout->addWidget(title);
    value_ = new QLineEdit(this);
    value_->setObjectName("valueField");
    label_ = new QLineEdit(this);
    label_->setObjectName("labelField");
    layout->addWidget(value_);
    layout->addWidget(label_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* cancel = ld_button(this, row, "cancelButton", "BTN_CANCEL");
    ok_ = ld_button(this, row, "okButton", "BTN_OK");
    layout->addLayout(row);
    if (edit_) {
        double v = 0;
        QString text;
        ld_entry_of(set, index, &v, &text);
        value_->setText(mw_label_value_text(v));
        value_->setEnabled(false);
        label_->setText(text);
    }
    // The label was filled in before the signal is connected, so the starting state of OK has to
    // be set by hand. An empty label keeps OK off in both modes.
    ok_->setEnabled(!label_->text().isEmpty());
    connect(label_, &QLineEdit::textChanged, this, [this] { ok_->setEnabled(!label_->text().isEmpty()); });
    connect(ok_, &QPushButton::clicked, this, [this] { okAction(); });
    connect(cancel, &QPushButton::clicked, this, [this] { ld_sheet_close(this); });
    (edit_ ? label_ : value_)->setFocus(Qt::OtherFocusReason);
    kit_window_register("ValueDialog", this);
}

// Sends one value as an add or a modify. A modify is dropped if its set has gone, while an add is
// sent regardless. A label that cannot be quoted sends nothing.
void OVDialogValueDialog::submit(bool modify)
{
    if (!vl_find(set_.constData()) && modify) return;
    QString quoted;
    if (!mw_command_quoted(label_->text(), &quoted)) return;
    execStringAndEcho(QStringLiteral("label define %1 %2 %3, %4")
                          .arg(QString::fromUtf8(set_), value_->text(), quoted,
                               modify ? QStringLiteral("modify") : QStringLiteral("add")),
                      true);
}

// In edit mode the number is locked, so it is not checked again.
void OVDialogValueDialog::okAction()
{
    if (edit_) {
        submit(true);
        ld_sheet_close(this);
        return;
    }
    const QString v = value_->text().trimmed();
    double x = 0;
    if (!OVLabelDialog::validateValue(v, &x)) {
        displayCriticalAlertSheet(this, ld_ex("LABEL_MSGBOX_INVALID_VALUE"), ld_ex("LABEL_MSGBOX_ONLY_INTEGERS_OR_MISSVAL_ALLOWED"));
        value_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Picks between adding and asking. If the set holds 1 and 2, typing 3 makes vl_lookup negative
    // and the value is added, while typing 2 leads to the question below.
    const vl_set* s = vl_find(set_.constData());
    // A value that is no integer is never held (the engine refuses it).
    if (!s || x != std::floor(x) || vl_lookup(s, nullptr, 0, 0, x) < 0) {
        submit(false);
        ld_sheet_close(this);
        return;
    }
    gui_sheet_alert_critical(ld_ex_fmt("LABEL_MSGBOX_VALUE_EXISTS_MSGFMT", v), ld_ex("BTN_MODIFY"), ld_ex("BTN_CANCEL"), {}, this,
                             [this](int answer) {
                                 // Another answer leaves the sheet open with the text as typed, so
                                 // a different number can be entered.
                                 if (answer != 1000) return;
                                 submit(true);
                                 ld_sheet_close(this);
                             },
                             ld_ex("LABEL_MSGBOX_CONFIRM_MODIFY_LABEL"));
}
