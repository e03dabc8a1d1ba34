/*
 * Shows the numbered notes of the dataset or of one variable in a table, with a field below to
 * edit the selected one. Notes are read directly from the values stored under "note0", "note1" and
 * so on, but a change goes out as a "notes" command. The table then catches up when the update
 * notification runs reloadData(). indexes_ ties table rows to note numbers, and adding_ marks one
 * extra row at the end for a note not yet submitted. One dialog is open at a time, tracked by
 * open_notes.
 */
#include "gui/main/notes_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <vector>

#include "data/chars.h"
#include "data/dataset.h"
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
#include "interp/macro/macro.h"
#include "unicode/loc_tables.h"

namespace {
// Null when no dialog is open. Both closeAction() and the destructor clear it, each only if it
// still points to that dialog, because Qt deletes a closed dialog later and a new one may be open
// by then.
OVNotesDialog* open_notes = nullptr;

const kit_modal_window nd_modal{"NotesDialog", {"close", "Escape", "manager-close"}};

// Falls back to the plain localized string for the key when loc_format() returns null.
QString nd_ex_fmt(const char* key, const char* fmt, const char* text)
{
    char buf[1024];
    const char* t = loc_format(buf, sizeof buf, "ui_ex", key, fmt, text);
    return t ? stringWithOrvelString(t) : localizedUIEXStringForCKey(key);
}

void nd_submit(const QString& c) { execStringAndEcho(c, true); }
}  // namespace

// Replaces " TS " together with its two spaces, so "seen TS here" becomes "seen DATE TIME here". A
// TS at the very start or end of the text stays, since it lacks one of the spaces.
QString mw_notes_timestamp(const QString& text, const QString& date, const QString& time)
{
    QString out = text;
    const QString stamp = QStringLiteral(" %1 %2 ").arg(date, time);
    // The search resumes after the inserted stamp, so the stamp itself is never scanned.
    for (qsizetype at = out.indexOf(QLatin1String(" TS ")); at >= 0; at = out.indexOf(QLatin1String(" TS "), at + stamp.size()))
        out.replace(at, 4, stamp);
    return out;
}

OVNotesDialog* OVNotesDialog::openDialog() { return open_notes; }

// vidx is the variable's position counted from 1; 0 means the dataset.
OVNotesDialog::OVNotesDialog(int vidx) : QDialog(nullptr), vidx_(vidx)
{
    setObjectName("NotesDialog");
    setAttribute(Qt::WA_DeleteOnClose);
    const QByteArray name = owner().toUtf8();
    setWindowTitle(vidx_ ? nd_ex_fmt("NOTES_TITLE_NOTES_FOR_FMT", "%s", name.constData())
                         : localizedUIEXStringForCKey("NOTES_TITLE_NOTES_FOR_DATA"));
    auto* layout = new QVBoxLayout(this);
    view_ = new QTableWidget(0, 2, this);
    view_->setObjectName("view");
    const char* ids[2] = {"index", "notes"};
    const char* titles[2] = {"NOTES_COLUMN_INDEX", "NOTES_COLUMN_NOTES"};
    for (int c = 0; c < 2; ++c) {
        auto* h = new QTableWidgetItem(localizedUIEXStringForCKey(titles[c]));
        h->setData(Qt::UserRole, QString::fromLatin1(ids[c]));
        view_->setHorizontalHeaderItem(c, h);
    }
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->setColumnWidth(0, 64);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(view_, 1);
    edit_ = new OVTextViewField(this);
    edit_->setObjectName("edit");
    edit_->setPassthru(true);
    edit_->setFixedHeight(54);
    layout->addWidget(edit_);
    auto* buttons = new QHBoxLayout;
    auto make = [&](const char* name, const char* title) {
        auto* b = new QPushButton(localizedUIEXStringForCKey(title), this);
        b->setObjectName(name);
        // Otherwise Enter could press a dialog button, while here it belongs to the edit field's
        // returnPressed.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    add_ = make("add", "BTN_ADD");
    remove_ = make("remove", "BTN_REMOVE");
    renumber_ = make("renumber", "BTN_RENUMBER");
    buttons->addStretch(1);
    apply_ = make("apply", "BTN_APPLY");
    QPushButton* close = make("close", "BTN_CLOSE");
    layout->addLayout(buttons);
    connect(add_, &QPushButton::clicked, this, [this] { addAction(); });
    connect(remove_, &QPushButton::clicked, this, [this] { dropAction(); });
    connect(renumber_, &QPushButton::clicked, this, [this] { renumberAction(); });
    connect(apply_, &QPushButton::clicked, this, [this] { applyAction(); });
    connect(close, &QPushButton::clicked, this, [this] { closeAction(); });
    connect(edit_, &OVTextViewField::returnPressed, this, [this] {
        if (apply_->isEnabled()) applyAction();
    });
    // This also fires when code calls setPlainText(), which is why reloadData() and
    // selectionChanged() disable Apply as their last step.
    connect(edit_, &QPlainTextEdit::textChanged, this, [this] { apply_->setEnabled(!edit_->toPlainText().isEmpty()); });
    connect(view_, &QTableWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    kit_observe("OVNotesLabelDialogUpdateNotification", this, [this] { reloadData(); });
    resize(480, 320);
    reloadData();
    selectionChanged();
}

OVNotesDialog::~OVNotesDialog()
{
    kit_unobserve(this);
    if (open_notes == this) open_notes = nullptr;
}

// Names lie in slots of DS_NAME_SIZE bytes, so vidx_ 3 reads at 2 * DS_NAME_SIZE. A vidx_ outside
// 1 to ds_K gives "_dta".
QString OVNotesDialog::owner() const
{
    if (vidx_ > 0 && static_cast<uint32_t>(vidx_) <= ds_K)
        return stringWithOrvelString(ds_nam + static_cast<size_t>(vidx_ - 1) * DS_NAME_SIZE);
    return QStringLiteral("_dta");
}

// The highest note number, not the number of notes, since numbers may have gaps. It is kept as
// text under "note0"; a value below 0 or from 10000 up counts as no notes.
int OVNotesDialog::notesMaxValue() const
{
    char buf[32];
    const QByteArray o = owner().toUtf8();
    const int n = atoi(dm_char_get_n(o.constData(), "note0", buf, sizeof buf));
    return n >= 10000 || n < 0 ? 0 : n;
}

// A missing note gives an empty string, which reloadData() takes as a gap.
QString OVNotesDialog::noteStringFromIndex(int n) const
{
    const QByteArray o = owner().toUtf8();
    char name[DM_CHAR_NAME_SIZE];
    snprintf(name, sizeof name, "note%d", n);
    const char* t = dm_char_ptr(o.constData(), name);
    return t ? stringWithOrvelString(t) : QString();
}

// Rebuilds the row-to-number map. With a highest number of 4 and note 3 missing, indexes_ becomes
// 1, 2, 4: row 2 holds note 4, and Renumber is enabled because of the gap.
void OVNotesDialog::reloadData()
{
    indexes_.clear();
    const int max = notesMaxValue();
    bool gap = false;
    for (int n = 1; n <= max; ++n) {
        if (noteStringFromIndex(n).isEmpty()) gap = true;
        else indexes_.push_back(n);
    }
    renumber_->setEnabled(gap);
    fillTable();
    // The row selected now may hold another note than before the reload.
    const QList<QTableWidgetItem*> sel = view_->selectedItems();
    const int row = sel.isEmpty() ? -1 : sel.first()->row();
    // The extra row matches neither branch, so a new note being typed survives a reload.
    if (row >= 0 && row < notesCount()) edit_->setPlainText(noteStringFromIndex(indexes_[static_cast<size_t>(row)]));
    else if (row < 0) edit_->setPlainText(QString());
    apply_->setEnabled(false);
}

void OVNotesDialog::fillTable()
{
    // Changing the rows can change the selection, and selectionChanged() may call reloadData(),
    // which would lead back here.
    const QSignalBlocker block(view_);
    const int selected = view_->currentRow();
    view_->setRowCount(notesCount() + (adding_ ? 1 : 0));
    for (int r = 0; r < notesCount(); ++r) {
        view_->setItem(r, 0, new QTableWidgetItem(QString::number(indexes_[static_cast<size_t>(r)])));
        view_->setItem(r, 1, new QTableWidgetItem(noteStringFromIndex(indexes_[static_cast<size_t>(r)])));
    }
    // The extra row's index equals notesCount(), which the other methods use to recognize it. Its
    // number is one past the highest, so 5 after notes 1, 2, 4.
    if (adding_) {
        view_->setItem(notesCount(), 0, new QTableWidgetItem(QString::number(notesMaxValue() + 1)));
        view_->setItem(notesCount(), 1, new QTableWidgetItem(localizedUIEXStringForCKey("NOTES_LBL_ENTER_NEW_NOTE")));
    }
    if (selected >= view_->rowCount()) view_->clearSelection();
}

void OVNotesDialog::selectionChanged()
{
    const QList<QTableWidgetItem*> sel = view_->selectedItems();
    const int row = sel.isEmpty() ? -1 : sel.first()->row();
    // Selecting another row abandons the new note. adding_ must be cleared before the reload, or
    // fillTable() would put the extra row back.
    if (adding_ && row != notesCount()) {
        adding_ = false;
        add_->setEnabled(true);
        reloadData();
    }
    if (row < 0) {
        edit_->setPlainText(QString());
    } else {
        view_->scrollToItem(sel.first());
        edit_->setPlainText(row < notesCount() ? noteStringFromIndex(indexes_[static_cast<size_t>(row)]) : QString());
    }
    edit_->setEditable(row >= 0);
    remove_->setEnabled(row >= 0);
    apply_->setEnabled(false);
}

void OVNotesDialog::addAction()
{
    // Set before the reload so that the row exists when it is selected; selectionChanged() then
    // finds it at notesCount() and keeps the mode.
    adding_ = true;
    add_->setEnabled(false);
    reloadData();
    view_->selectRow(notesCount());
    edit_->setFocus(Qt::OtherFocusReason);
}

void OVNotesDialog::applyAction()
{
    apply_->setEnabled(false);
    char date[16], time[16];
    const QString text = mw_notes_timestamp(edit_->toPlainText(), QString::fromLatin1(mac_now_text(date, 0)),
                                            QString::fromLatin1(mac_now_text(time, 1)));
    // Shows the stamped text, so that the field matches what is submitted.
    if (text != edit_->toPlainText()) edit_->setPlainText(text);
    QString safe;
    // A line break would end the command and run the rest as another one.
    if (!mw_command_text(text, &safe)) {
        displayCriticalAlertSheet(this, localizedUIEXStringForCKey("NOTES_MSGBOX_NOTE_ON_ONE_LINE"), {});
        return;
    }
    const QString o = owner();
    if (adding_) {
        // Cleared before the command goes out, so the reload that follows no longer draws the
        // extra row. A rejected text returns earlier and leaves the new note open for correction.
        adding_ = false;
        add_->setEnabled(true);
        remove_->setEnabled(true);
        if (!text.isEmpty()) nd_submit(QStringLiteral("notes %1: %2").arg(o, safe));
        else reloadData();
        return;
    }
    // The command needs the note's number, not its row. The text is filled in last, because a "%1"
    // typed in it would otherwise be taken for a placeholder by a later arg().
    const int row = view_->currentRow();
    if (!text.isEmpty() && row >= 0 && row < notesCount())
        nd_submit(QStringLiteral("notes replace %1 in %2: %3").arg(o).arg(indexes_[static_cast<size_t>(row)]).arg(safe));
}

void OVNotesDialog::dropAction()
{
    const int row = view_->currentRow();
    // The extra row holds no stored note, so removing it just ends the adding, without a question
    // or a command.
    if (adding_ && row == notesCount()) {
        adding_ = false;
        add_->setEnabled(true);
        reloadData();
        view_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (row < 0 || row >= notesCount()) return;
    char buf[1024];
    const char* m = loc_format(buf, sizeof buf, "ui_ex", "NOTES_MSGBOX_CONFIRM_DROP_NOTE_MSGFMT", "%d",
                               indexes_[static_cast<size_t>(row)]);
    gui_sheet_alert_critical(m ? stringWithOrvelString(m) : QString(), localizedUIEXStringForCKey("BTN_DROP_NOTE"),
                             localizedUIEXStringForCKey("BTN_CANCEL"), {}, this, [this](int answer) {
                                 if (answer != 1000) return;
                                 // The note is read again from the selection.
                                 const int r = view_->currentRow();
                                 // The list may have become shorter while the question was
                                 // showing.
                                 if (r < 0 || r >= notesCount()) return;
                                 nd_submit(QStringLiteral("notes drop %1 in %2").arg(owner()).arg(indexes_[static_cast<size_t>(r)]));
                             });
}

void OVNotesDialog::renumberAction() { nd_submit(QStringLiteral("notes renumber %1").arg(owner())); }

void OVNotesDialog::closeAction()
{
    if (open_notes == this) open_notes = nullptr;
    // Closed while still modal, so that Qt lets the other windows go.
    close();
    if (OVApplication* app = OVApplication::sharedApplication())
        if (app->orvelModalWindow() == this) app->makeOrvelModalWindow(nullptr);
    OVResultsPane::queueRefresh();
}

// While a dialog is open the call does nothing, even for another vidx, and still returns 0. The
// dialog deletes itself on close, so no caller owns it.
int mw_open_notes_dialog(int vidx)
{
    if (open_notes) return 0;
    OVResultsPane::queueRefresh();
    open_notes = new OVNotesDialog(vidx);
    kit_window_register("NotesDialog", open_notes);
    if (OVApplication* app = OVApplication::sharedApplication()) app->makeOrvelModalWindow(open_notes);
    mw_vars_window_front(open_notes);
    return 0;
}
