/*
 * Lists the stored snapshots of the data in a four-column table and lets the user add, relabel,
 * restore or erase them. The table is filled by reading snapshot headers, while each change goes
 * out as a typed snapshot command and never alters the snapshots directly. The view's list_ holds
 * the snapshot number of each row, and actions turn selected rows into numbers through it, so
 * list_ and the rows have to be rebuilt together. One shared window wraps the view: it is made on
 * first show, let go of as soon as it starts to close, and deleted once hidden. The install
 * functions at the end tie the window to the Data Editor's actions and to the script verbs.
 */
#include "gui/dataeditor/de_snapshots.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "data/dataset.h"
#include "dataeditor/de_grid.h"
#include "fileio/cmd/snapshot.h"
#include "gui/dataeditor/de_filter_window.h"
#include "gui/dataeditor/de_window.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/main/vars_model.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/shell_util.h"
#include "unicode/loc_tables.h"

// "ok" and "cancel" are the object names the view's constructor gives the sheet's two buttons, and
// "labelDialog" is the sheet's own; a rename there has to be made here too.
const kit_modal_window dsn_label_modal{"labelDialog", {"ok", "cancel", "Escape", "manager-close"}};

namespace {

constexpr int DSN_W = 322, DSN_H = 257;
// Caps the scan in reloadData and switches off Add: at a counter of 9999 Add is still enabled, at
// 10000 it is not.
constexpr int DSN_COUNTER_MAX = 10000;
// The order is also that of the header labels and of the texts array in reloadData, both of which
// are filled by position.
enum { DSN_COL_INDEX = 0, DSN_COL_LABEL = 1, DSN_COL_TIME = 2, DSN_COL_SOURCE = 3 };

// The room a time stamp of the table takes, with the cell's margins.
int dsn_time_width(const QFontMetrics& fm) { return fm.horizontalAdvance(QStringLiteral("28 Dec 2026 00:00:00")) + 16; }

// Null whenever no window is open, and also while one is fading out, since closeEvent clears it
// first. Being a QPointer, it never dangles if the window is deleted some other way.
QPointer<OVSnapshotsWindowController> dsn_shared;
// Set by the script verb desnap_counter. Zero or less means no override, and the real counter is
// used.
int dsn_counter_override = 0;

QString dsn_ex(const char* key) { return localizedUIEXStringForCKey(key); }

int dsn_counter() { return dsn_counter_override > 0 ? dsn_counter_override : snapshot_next_number(); }

// Fills the localized format for the key with n. When no text can be formatted the plain lookup of
// the key comes back, without the number; addAction tests for that case.
QString dsn_format_int(const char* key, long n)
{
    char buf[1024];
    const char* t = loc_format(buf, sizeof buf, "ui_ex", key, "%ld", n);
    return t ? QString::fromUtf8(t) : dsn_ex(key);
}

// Commands go through the Data Editor, whose error sheet then reports a
// failure; without one they are typed as they are.
void dsn_submit(const QString& line)
{
    // Kept in a local so that the pointer handed to either call stays valid until the call
    // returns.
    const QByteArray b = line.toUtf8();
    if (deGrid* g = de_active_grid()) deg_run_command(g, b.constData());
    else kit_push_command(b.constData(), true);
}

}  // namespace

// Builds the save command. Returns false, with *out untouched, when the label cannot be quoted for
// the command line.
bool de_snapshot_save_command(const QString& label, QString* out)
{
    // An empty label leaves out the option altogether and is not an error.
    if (label.isEmpty()) return *out = QStringLiteral("snapshot save"), true;
    QString q;
    if (!orvelQuotedCommandText(label, &q)) return false;
    *out = QStringLiteral("snapshot save, label(%1)").arg(q);
    return true;
}

// Unlike the save command, an empty label is quoted and sent like any other. The number is filled
// in before the label, so a label that itself contains "%2" is not searched again for places to
// fill.
bool de_snapshot_label_command(int number, const QString& label, QString* out)
{
    QString q;
    if (!orvelQuotedCommandText(label, &q)) return false;
    *out = QStringLiteral("snapshot label %1 %2").arg(number).arg(q);
    return true;
}

// Numbers 2 and 5 chosen out of seven listed give "snapshot erase 2 5"; all seven give "snapshot
// erase _all". Comparing sizes is enough because chosen comes from the listed numbers without
// repeats. An empty choice would yield the bare command, so removeAction returns before it gets
// here.
QString de_snapshot_erase_command(const std::vector<int>& chosen, size_t listed)
{
    if (!chosen.empty() && chosen.size() == listed) return QStringLiteral("snapshot erase _all");
    QString s = QStringLiteral("snapshot erase");
    for (int n : chosen) s += QLatin1Char(' ') + QString::number(static_cast<unsigned>(n));
    return s;
}

// ---- the view ---------------------------------------------------------------------------

OVSnapshotsViewController::OVSnapshotsViewController(QWidget* window) : QWidget(window)
{
    // The order of construction matters: the final reloadData touches the table and all four
    // buttons, so they must exist by then. The label sheet is a child of the window, not of this
    // view.
    setObjectName("viewController");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    table_ = new QTableWidget(0, 4, this);
    table_->setObjectName("tableView");
    table_->setHorizontalHeaderLabels({dsn_ex("SNAPSHOT_HDR_INDEX"), dsn_ex("SNAPSHOT_HDR_LABEL"),
                                       dsn_ex("SNAPSHOT_HDR_TIMESTAMP"), dsn_ex("SNAPSHOT_HDR_SOURCE")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double click can start an edit just in the label column, because reloadData takes the
    // editable flag off the other cells. There the double click is left to the restore handler
    // below.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    table_->verticalHeader()->hide();
    table_->setWordWrap(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(DSN_COL_INDEX, 30);
    table_->setColumnWidth(DSN_COL_LABEL, 90);
    // Wide enough for a whole time stamp in the table's font.
    table_->setColumnWidth(DSN_COL_TIME, std::max(110, dsn_time_width(table_->fontMetrics())));
    column->addWidget(table_, 1);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { tableViewSelectionDidChange(); });
    // itemChanged is fired by changes made in code as well as by the user's; labelEdited tells
    // them apart by filling_.
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) { labelEdited(it); });
    // A double click on a cell other than the label restores.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int, int col) {
        if (col != DSN_COL_LABEL) restoreAction();
    });

    auto* buttons = new QHBoxLayout;
    // Makes one button of the bottom row: its object name, the key of its title and the method it
    // calls. The width is fixed from the translated title, with 64 as the least.
    auto button = [this, buttons](const char* name, const char* key, void (OVSnapshotsViewController::*fn)()) {
        auto* b = new QPushButton(dsn_ex(key), this);
        b->setObjectName(name);
        // As wide as its title needs, so that the four fit the window's
        // 322 points rather than the style's wider button.
        b->setFixedWidth(std::max(b->fontMetrics().horizontalAdvance(b->text()) + 24, 64));
        connect(b, &QPushButton::clicked, this, fn);
        buttons->addWidget(b);
        return b;
    };
    add_ = button("addButton", "SNAPSHOT_BTN_ADD", &OVSnapshotsViewController::addAction);
    remove_ = button("removeButton", "SNAPSHOT_BTN_REMOVE", &OVSnapshotsViewController::removeAction);
    buttons->addStretch(1);
    label_ = button("labelButton", "SNAPSHOT_BTN_LABEL", &OVSnapshotsViewController::labelAction);
    restore_ = button("restoreButton", "SNAPSHOT_BTN_RESTORE", &OVSnapshotsViewController::restoreAction);
    column->addLayout(buttons);

    // The sheet that asks for a new snapshot's label.
    label_dialog_ = new QDialog(window);
    label_dialog_->setObjectName("labelDialog");
    kit_set_modality(label_dialog_, Qt::WindowModal);
    auto* sheet = new QVBoxLayout(label_dialog_);
    sheet->addWidget(new QLabel(dsn_ex("SNAPSHOT_LBL_LABEL"), label_dialog_));
    label_field_ = new QLineEdit(label_dialog_);
    label_field_->setObjectName("labelField");
    label_field_->setMaxLength(SNAPSHOT_LABEL_MAX);
    sheet->addWidget(label_field_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = new QPushButton(dsn_ex("BTN_CANCEL"), label_dialog_);
    cancel->setObjectName("cancel");
    auto* ok = new QPushButton(dsn_ex("BTN_OK"), label_dialog_);
    ok->setObjectName("ok");
    ok->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(ok);
    sheet->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { dialogButtonAction(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { dialogButtonAction(0); });
    // Every way out of the sheet ends here, Escape included, so this is the one place that sends
    // the save command. Only a result of 1, which the OK button passes, goes on.
    connect(label_dialog_, &QDialog::finished, this, [this](int rc) {
        if (rc != 1) return;
        QString line;
        if (!de_snapshot_save_command(label_field_->text(), &line)) {
            gui_kit_beep();
            return;
        }
        dsn_submit(line);
    });

    // Last, since it also sets the enabled state of the buttons.
    reloadData();
}

void OVSnapshotsViewController::reloadData()
{
    // Taken before list_ is replaced, because selected rows are turned into numbers through the
    // old list. Numbers are kept rather than rows since rows shift: with 1, 2 and 4 listed,
    // snapshot 4 is in row 2, and once 2 is erased it is in row 1.
    const std::vector<int> keep = selectedNumbers();
    std::vector<int> fresh;
    snapshot_header h;
    const int counter = std::min(dsn_counter(), DSN_COUNTER_MAX);
    // A number whose header cannot be read is passed over, so gaps left in the numbering take no
    // row. The list comes out in ascending order.
    for (int i = 1; i <= counter; ++i)
        if (snapshot_header_read(&h, i, false) == 0) fresh.push_back(i);
    list_ = std::move(fresh);
    // Held over the whole fill, so that setting the label cells is not taken for an edit and sent
    // as a label command.
    filling_ = true;
    table_->clearSelection();
    table_->setRowCount(static_cast<int>(list_.size()));
    for (int r = 0; r < static_cast<int>(list_.size()); ++r) {
        const int n = list_[static_cast<size_t>(r)];
        QString label, time, source;
        // The header is read a second time for its texts. Should that fail now, the row stays with
        // its number and three blank cells, which keeps rows and list_ in step.
        if (snapshot_header_read(&h, n, false) == 0) {
            label = QString::fromStdString(h.label);
            time = QString::fromStdString(h.created);
            // Data that had no file name shows as the localized word for untitled in brackets;
            // otherwise the folder part is dropped.
            source = h.name.empty() ? QStringLiteral("[%1]").arg(localizedUIStringForCKey("FN_UNTITLED"))
                                    : QFileInfo(QString::fromStdString(h.name)).fileName();
        }
        const QString texts[4] = {QString::number(n), label, time, source};
        for (int c = 0; c < 4; ++c) {
            auto* it = new QTableWidgetItem(texts[c]);
            if (c != DSN_COL_LABEL) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            if (c == DSN_COL_INDEX) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(r, c, it);
        }
        if (std::find(keep.begin(), keep.end(), n) != keep.end()) table_->selectRow(r);
    }
    filling_ = false;
    // Called outright because the counter, and with it the Add button, can change while the
    // selection does not.
    tableViewSelectionDidChange();
}

// The numbers of the selected rows, ascending. With list_ holding 1, 3 and 4, selected rows 2 and
// 0 give 1 and 4.
std::vector<int> OVSnapshotsViewController::selectedNumbers() const
{
    std::vector<int> rows;
    for (const QModelIndex& i : table_->selectionModel()->selectedRows()) rows.push_back(i.row());
    // selectedRows promises no order, so the rows are sorted here.
    std::sort(rows.begin(), rows.end());
    std::vector<int> out;
    // The bounds test covers the moment within reloadData when list_ is already the new one but
    // the table still has its old rows.
    for (int r : rows)
        if (r >= 0 && static_cast<size_t>(r) < list_.size()) out.push_back(list_[static_cast<size_t>(r)]);
    return out;
}

// Remove takes one row or more, Label and Restore exactly one. Add does not depend on the
// selection, only on room in the counter.
void OVSnapshotsViewController::tableViewSelectionDidChange()
{
    const size_t n = selectedNumbers().size();
    add_->setEnabled(dsn_counter() < DSN_COUNTER_MAX);
    remove_->setEnabled(n > 0);
    label_->setEnabled(n == 1);
    restore_->setEnabled(n == 1);
}

void OVSnapshotsViewController::addAction()
{
    // The default label is kept with the data: it is a text, never the key
    // (as it would read without the installation's tables).
    const char* key = "SNAPSHOT_LBL_SNAPSHOT_FMT";
    QString label = dsn_format_int(key, dsn_counter());
    if (label.startsWith(QLatin1String(key))) label = QStringLiteral("Snapshot %1").arg(dsn_counter());
    label_field_->setText(label);
    label_field_->selectAll();
    // open() does not wait for an answer: the lines below run with the sheet up, and the label is
    // picked up later by the finished handler.
    label_dialog_->open();
    // The sheet takes the keyboard as it opens: what is typed is the label
    // and Return is its OK.
    mw_vars_window_front(label_dialog_);
    label_field_->setFocus(Qt::OtherFocusReason);
}

// The tag becomes the dialog's result, 1 for OK and 0 for Cancel; done() hides the sheet and emits
// finished.
void OVSnapshotsViewController::dialogButtonAction(int tag) { label_dialog_->done(tag); }

// Only opens the cell's editor. The new text arrives through itemChanged in labelEdited, the same
// way as after a double click.
void OVSnapshotsViewController::labelAction()
{
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.size() != 1) return;
    table_->editItem(table_->item(rows.first().row(), DSN_COL_LABEL));
}

// Turns a finished edit of a label cell into a snapshot label command. The stored header, not the
// cell's earlier text, is what the new text is compared with.
void OVSnapshotsViewController::labelEdited(QTableWidgetItem* item)
{
    if (filling_ || !item || item->column() != DSN_COL_LABEL) return;
    const int row = item->row();
    if (row < 0 || static_cast<size_t>(row) >= list_.size()) return;
    const int n = list_[static_cast<size_t>(row)];
    snapshot_header h;
    if (snapshot_header_read(&h, n, false) != 0) return;
    const QString text = item->text();
    // Ending the edit with the label unchanged sends no command. The comparison is made on UTF-8
    // bytes, the form in which the header is read.
    if (text.toUtf8().toStdString() == h.label) return;
    QString line;
    if (!de_snapshot_label_command(n, text, &line)) {
        // The stored label comes back until the edit can be typed.
        gui_kit_beep();
        // setText fires itemChanged and so enters this method again; the flag makes that inner
        // call return at once.
        filling_ = true;
        item->setText(QString::fromStdString(h.label));
        filling_ = false;
        return;
    }
    dsn_submit(line);
}

// Asks first, then sends the command from the sheet's callback. The number is copied into the
// callback, so the snapshot named in the question is the one restored even if the selection has
// moved since.
void OVSnapshotsViewController::restoreAction()
{
    const std::vector<int> chosen = selectedNumbers();
    if (chosen.size() != 1) return;
    const int n = chosen.front();
    gui_sheet_alert(dsn_format_int("SNAPSHOT_MSGBOX_CONFIRM_RESTORE_SNAPSHOT_FMT", n), dsn_ex("BTN_RESTORE"), dsn_ex("BTN_CANCEL"),
                    {}, window(), [n](int rc) {
                        if (rc == 1000) dsn_submit(QStringLiteral("snapshot restore %1").arg(n));
                    },
                    dsn_ex("SNAPSHOT_MSGBOX_CONFIRM_RESTORE_SNAPSHOT"));
}

// One snapshot has a message of its own; for more, the count is put into the text. The command is
// built only when the sheet is answered.
void OVSnapshotsViewController::removeAction()
{
    const size_t n = selectedNumbers().size();
    if (n == 0) return;
    const QString message = n == 1 ? dsn_ex("SNAPSHOT_MSGBOX_CONFIRM_REMOVE_SNAPSHOT_1")
                                   : dsn_format_int("SNAPSHOT_MSGBOX_CONFIRM_REMOVE_SNAPSHOTS_FMT", static_cast<long>(n));
    const QString informative = dsn_ex(n == 1 ? "SNAPSHOT_MSGBOX_CONFIRM_REMOVE_SNAPSHOT_2" : "SNAPSHOT_MSGBOX_CONFIRM_REMOVE_SNAPSHOTS");
    // The view can be deleted while the sheet is up, for instance when the window closes, so the
    // callback holds a guarded pointer and gives up if it is null.
    const QPointer<OVSnapshotsViewController> self(this);
    gui_sheet_alert_critical(message, dsn_ex("BTN_REMOVE"), dsn_ex("BTN_CANCEL"), {}, window(), [self](int rc) {
        if (rc != 1000 || !self) return;
        // The selection as it is when the sheet ends.
        const std::vector<int> chosen = self->selectedNumbers();
        if (chosen.empty()) return;
        const QString line = de_snapshot_erase_command(chosen, self->list_.size());
        // Erasing all is typed in directly, outside the Data Editor's report.
        if (chosen.size() == self->list_.size()) kit_push_command(line.toUtf8().constData(), true);
        else dsn_submit(line);
    }, informative);
}

// ---- the window -------------------------------------------------------------------------

OVSnapshotsWindowController::OVSnapshotsWindowController() : QWidget(nullptr, Qt::Window)
{
    // The window has no parent, so no other object deletes it; hideEvent does that after a close.
    setObjectName("Snapshots");
    setWindowTitle(dsn_ex("SNAPSHOT_LBL_WINDOW_TITLE"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    view_ = new OVSnapshotsViewController(this);
    l->addWidget(view_);
    de_tool_window_install(this);
    if (!prefs_restore_window_frame(preferenceName(), this)) {
        // The first frame shows every column whole: the number, the label,
        // the time stamp and a file name beside it.
        const int w = std::max(DSN_W, 20 + 30 + 90 + dsn_time_width(fontMetrics()) + 110 + 4);
        // The fixed parts add up to 254: margins of 20, columns of 30 and 90, 110 for the file
        // name and 4 to spare. A time stamp 120 wide gives 374; DSN_W wins only when the stamp
        // takes less than 68.
        kit_default_frame(this, QSize(w, DSN_H));
    }
}

// With make false this merely looks, and returns null when no window is open or the last one is
// already closing.
OVSnapshotsWindowController* OVSnapshotsWindowController::sharedInstance(bool make)
{
    if (!dsn_shared && make) dsn_shared = new OVSnapshotsWindowController;
    return dsn_shared.data();
}

// An open window is reused and brought to the front; one that is fading out is not, and a new one
// is made in its place.
void OVSnapshotsWindowController::show()
{
    OVSnapshotsWindowController* w = sharedInstance(true);
    kit_window_register("Snapshots", w);
    fadeIn(w);
    kit_bring_front(w);
}

void OVSnapshotsWindowController::close()
{
    // The qualified name is needed because the static close() of this class hides the one of
    // QWidget. It leads to closeEvent below.
    if (dsn_shared) dsn_shared->QWidget::close();
}

// Without an open window this does nothing, so callers need not check for one.
void OVSnapshotsWindowController::reloadData()
{
    if (dsn_shared) dsn_shared->view_->reloadData();
}

void OVSnapshotsWindowController::closeEvent(QCloseEvent* e)
{
    // The fade does the closing: the window goes once it is hidden.
    e->ignore();
    // A further close request during the fade is swallowed, so the frame is saved and the fade
    // started once.
    if (closing_) return;
    closing_ = true;
    prefs_save_window_frame(preferenceName(), this);
    // Cleared before the fade, so that a show() in the meantime makes a fresh window rather than
    // bringing back one about to be deleted.
    if (dsn_shared == this) dsn_shared = nullptr;
    fadeOut(this);
}

void OVSnapshotsWindowController::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // A hide that is not part of a close keeps the window alive. deleteLater is used because the
    // window is still inside its own event handler.
    if (closing_) deleteLater();
}

// Adds the action and the toolbar item, both owned by the Data Editor window. They share one
// validator, which holds them valid only while a grid is active.
void de_snapshots_install_actions(OVDataEditorWindowController* data_editor)
{
    auto* a = new QAction(localizedMacMenuStringForCKey("DATA_EDITOR_SNAPSHOTS"), data_editor);
    a->setObjectName("snapshotsAction");
    a->setShortcutContext(Qt::WindowShortcut);
    auto valid = [](QAction*) { return de_active_grid() != nullptr; };
    kit_action_set_validator(a, valid);
    QObject::connect(a, &QAction::triggered, data_editor, [] { OVSnapshotsWindowController::show(); });
    data_editor->addAction(a);
    // The toolbar's item "Snapshots" sends the same action.
    QAction* item = data_editor->toolbar()->addAction(localizedUIStringForCKey("DATA_EDITOR_TB_SNAPSHOT"));
    item->setObjectName("snapshotsItem");
    item->setToolTip(localizedUIStringForCKey("DATA_EDITOR_TB_SNAPSHOT"));
    item->setData(QStringLiteral("Snapshots"));
    kit_action_set_validator(item, valid);
    // The toolbar's item shows the window, or closes it when it is open.
    QObject::connect(item, &QAction::triggered, data_editor, [item] {
        // Closing is done without asking the validator; showing asks it first.
        if (OVSnapshotsWindowController::sharedInstance(false)) OVSnapshotsWindowController::close();
        else if (kit_action_validate(item)) OVSnapshotsWindowController::show();
    });
    // The window closes with the Data Editor.
    QObject::connect(data_editor, &QObject::destroyed, [] { OVSnapshotsWindowController::close(); });
}

namespace {

// The script verbs' way to the open view. It relies on kit_script_fail not returning, as the next
// statement uses w.
OVSnapshotsViewController* dsn_need_view()
{
    OVSnapshotsWindowController* w = OVSnapshotsWindowController::sharedInstance(false);
    if (!w) kit_script_fail("the Snapshots window is not open");
    return w->viewController();
}

// Scripts count rows from 1, the table from 0: "2" gives 1. An empty word, "0", "2x" and a number
// past the last row all fail; the empty word parses as 0 and is caught by the lower bound.
int dsn_row(const std::string& s, const OVSnapshotsViewController* v)
{
    char* end = nullptr;
    const long r = strtol(s.c_str(), &end, 10);
    if (*end || r < 1 || static_cast<size_t>(r) > v->list().size()) kit_script_fail("no row " + s + " in the snapshots");
    return static_cast<int>(r - 1);
}

}  // namespace

void de_snapshots_install()
{
    // Lets scripts reach the parts of the label sheet by object name: "labelDialog/ok" finds the
    // OK button. The 12 cut off is the length of "labelDialog/", and a path with another start
    // gives null.
    kit_script_kind_add("Snapshots", {[](QWidget* window, const std::string& rest) -> QObject* {
                                          auto* w = qobject_cast<OVSnapshotsWindowController*>(window);
                                          if (!w || rest.rfind("labelDialog/", 0) != 0) return nullptr;
                                          return w->viewController()->labelDialog()->findChild<QObject*>(
                                              QString::fromStdString(rest.substr(12)));
                                      },
                                      nullptr, nullptr});
    // Replaces the selection with the rows named; with no words it just clears it. Rows are
    // selected through the model with Select, which adds to what is there, so several can be
    // given.
    kit_script_verb_add("desnap_select", [](const std::vector<std::string>& w) -> std::string {
        OVSnapshotsViewController* v = dsn_need_view();
        v->tableView()->clearSelection();
        for (const std::string& s : w) {
            const int r = dsn_row(s, v);
            v->tableView()->selectionModel()->select(v->tableView()->model()->index(r, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        return {};
    });
    // The words after the row are joined with single blanks: "1 my label" puts "my label" in the
    // first row. Setting the text fires itemChanged, so the edit takes the same path through
    // labelEdited as one made by hand.
    kit_script_verb_add("desnap_edit", [](const std::vector<std::string>& w) -> std::string {
        if (w.empty()) kit_script_fail("desnap_edit needs a row and a text");
        OVSnapshotsViewController* v = dsn_need_view();
        const int r = dsn_row(w[0], v);
        std::string text;
        for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
        v->tableView()->item(r, DSN_COL_LABEL)->setText(QString::fromStdString(text));
        return {};
    });
    // A word that is not a number reads as 0, which ends the override. The open view's buttons are
    // updated at once, but the rows wait for the next reloadData.
    kit_script_verb_add("desnap_counter", [](const std::vector<std::string>& w) -> std::string {
        if (w.size() != 1) kit_script_fail("desnap_counter needs a number");
        dsn_counter_override = atoi(w[0].c_str());
        if (OVSnapshotsWindowController* win = OVSnapshotsWindowController::sharedInstance(false))
            win->viewController()->tableViewSelectionDidChange();
        return {};
    });
    // The table's rows for a session's state: number | label | time | source.
    kit_script_add_state([](QObject* o, std::string* text) {
        // Returns false for anything but this view's own table.
        auto* t = qobject_cast<QTableWidget*>(o);
        if (!t || t->objectName() != QLatin1String("tableView") || !qobject_cast<OVSnapshotsViewController*>(t->parentWidget()))
            return false;
        text->clear();
        // A selected row ends in " *", as in "1 | first | <time> | data *". Every cell can be read
        // without a null check because reloadData sets an item in each one.
        for (int r = 0; r < t->rowCount(); ++r) {
            for (int c = 0; c < t->columnCount(); ++c) {
                // The time stamp changes from run to run.
                const QString cell = c == DSN_COL_TIME ? (t->item(r, c)->text().isEmpty() ? QString() : QStringLiteral("<time>"))
                                                       : t->item(r, c)->text();
                *text += (c ? " | " : "") + cell.toStdString();
            }
            if (t->selectionModel()->isRowSelected(r, QModelIndex())) *text += " *";
            *text += "\n";
        }
        // Drops the newline after the last row; a table without rows gives an empty text.
        if (!text->empty()) text->pop_back();
        return true;
    });
}
