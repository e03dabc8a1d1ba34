/*
 * Lists the saved preference sets in two tables and carries out what the user asks of them: a pane
 * that adds, replaces, deletes, applies and renames, and a modal panel that saves under a typed or
 * picked name. The static OVPrefsSetDelegate functions settle names and move or remove files,
 * while OVPreferences saves and reads the contents. Both tables are filled from names_, which is
 * sorted, and a row number is an index into that list. Program fills and user edits arrive through
 * the same itemChanged signal, so loading_ tells them apart, and the reload after a rename is
 * queued.
 */
#include "gui/shell/prefs_set_pane.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/prefs_sets.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "unicode/loc_tables.h"

// The first string is the name the panel registers under, and saveAction and closeAction are the
// object names of its two buttons.
const kit_modal_window psp_modal{"PrefsSaveWindowController", {"saveAction", "closeAction", "Escape", "manager-close"}};

namespace {

// The pane made last, not owned. The constructor sets it and the destructor clears it.
OVPrefsSetPane* set_pane_current = nullptr;
// An upper bound that is not reached itself: the last number tried is 998.
constexpr int PREFS_UNIQUE_TRIES = 999;

// A name that pathForSetName refuses, such as "a/b", has no path and counts as absent. False
// therefore does not mean that a set of that name can be written.
bool set_exists(const QString& name)
{
    const QString path = OVPrefsSetDelegate::pathForSetName(name);
    return !path.isEmpty() && QFileInfo::exists(path);
}

QStringList sorted_sets()
{
    QStringList names = OVPreferences::preferencesSets(true);
    // Names that differ just in case compare equal at first, so the exact comparison decides
    // between them and the order does not hang on how the names came in: "Beta", "alpha", "Alpha"
    // becomes "Alpha", "alpha", "Beta".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

void rebuild_menu()
{
    if (OVPreferences* p = OVPreferences::sharedInstance()) p->populatePreferencesMenu();
    OVPreferences::preferencesSets(true);
}

QString loc_fmt(const char* table, const char* key, const QString& arg)
{
    char buf[1024];
    // The temporary from toUtf8() lives until the whole call has ended, so its pointer is good for
    // as long as loc_format reads it.
    loc_format(buf, sizeof buf, table, key, "%s", arg.toUtf8().constData());
    return QString::fromUtf8(buf);
}

QTableWidget* name_table(QWidget* parent, const char* column)
{
    auto* t = new QTableWidget(0, 1, parent);
    t->setObjectName("tableView");
    auto* head = new QTableWidgetItem(QString::fromUtf8(column));
    head->setData(Qt::UserRole, QString::fromUtf8(column));
    t->setHorizontalHeaderItem(0, head);
    t->horizontalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    return t;
}

// The table takes ownership of the new items and deletes those they replace. Setting an item emits
// itemChanged, so a table with a rename handler must be filled under a guard, as
// OVPrefsSetPane::reload does.
void fill_names(QTableWidget* t, const QStringList& names, bool editable)
{
    t->setRowCount(static_cast<int>(names.size()));
    for (int r = 0; r < names.size(); ++r) {
        auto* item = new QTableWidgetItem(names[r]);
        // Items are editable unless told otherwise, so the flag is taken away rather than granted.
        if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        t->setItem(r, 0, item);
    }
}

}  // namespace

// ---- sets by name ----

QString OVPrefsSetDelegate::uniqueNameFromSetName(const QString& name, const QString& original)
{
    // A free name is returned as it is. With "Work" and "Work 1" on disk, asking for "Work" gives
    // "Work 2".
    if (!set_exists(name)) return name;
    for (long n = 1; n < PREFS_UNIQUE_TRIES; ++n) {
        const QString candidate = QStringLiteral("%1 %2").arg(name).arg(n);
        // Renaming "Work 1" to a taken "Work" arrives here with "Work 1" as the original.
        // Returning it lets renameSetNamed see that nothing would change, instead of moving the
        // set on to "Work 2".
        if (!original.isEmpty() && candidate == original) return candidate;
        if (!set_exists(candidate)) return candidate;
    }
    return QString();
}

// No file is copied: what gets saved under the unique name is the preferences as they stand now,
// even when a set called name exists.
QString OVPrefsSetDelegate::duplicateSetNamed(const QString& name)
{
    if (name.isEmpty()) return QString();
    const QString unique = uniqueNameFromSetName(name);
    if (unique.isEmpty()) return QString();
    OVPreferences* p = OVPreferences::sharedInstance();
    if (!p || !p->savePreferenceFile(unique)) return QString();
    return unique;
}

bool OVPrefsSetDelegate::deleteSetNamed(const QString& name, QString* error)
{
    const QString path = pathForSetName(name);
    if (path.isEmpty() || !QFileInfo::exists(path)) return false;
    QFile f(path);
    // The error text is written just for a failed removal. False with the text untouched means
    // that there was no such set, or that its name has no path.
    if (!f.remove()) {
        if (error) *error = f.errorString();
        return false;
    }
    rebuild_menu();
    return true;
}

QString OVPrefsSetDelegate::renameSetNamed(const QString& from, const QString& to, QString* error)
{
    if (from.isEmpty() || to.isEmpty() || !set_exists(from)) return QString();
    // from and to must differ, which renamed() checks beforehand: an equal pair would find the set
    // itself in the way and move it to a numbered name. A taken name has to be replaced here
    // because std::rename overwrites an existing file without asking.
    const QString target = set_exists(to) ? uniqueNameFromSetName(to, from) : to;
    if (target.isEmpty() || target == from) return QString();
    const QString path = pathForSetName(target);
    // A name such as "a/b" passes as free above and is stopped here, with the error left
    // untouched, so the caller can tell it from a failed move.
    if (path.isEmpty()) return QString();
    if (std::rename(pathForSetName(from).toLocal8Bit().constData(), path.toLocal8Bit().constData()) != 0) {
        if (error) *error = QString::fromLocal8Bit(strerror(errno));
        return QString();
    }
    rebuild_menu();
    return target;
}

void OVPrefsSetDelegate::saveNewSetting() { OVPrefsSetPane::saveNewSetting(); }

// ---- the pane ----

OVPrefsSetPane* OVPrefsSetPane::current() { return set_pane_current; }

void OVPrefsSetPane::saveNewSetting()
{
    // Without a pane nothing happens, so a caller that wants a set added must have the pane built
    // first, as OVPrefsWindowController::saveNewSetting does.
    if (set_pane_current) set_pane_current->addAction();
}

OVPrefsSetPane::OVPrefsSetPane(QWidget* parent) : OVPrefsPane(parent)
{
    setObjectName("settingsPreferenceView");
    auto* l = new QVBoxLayout(this);
    tableView_ = name_table(this, "name");
    tableView_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    l->addWidget(tableView_, 1);
    auto* row = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("+"), this);
    add->setObjectName("addAction");
    replaceButton_ = new QPushButton(localizedUIEXStringForCKey("BTN_REPLACE"), this);
    replaceButton_->setObjectName("replaceAction");
    deleteButton_ = new QPushButton(localizedUIEXStringForCKey("BTN_DELETE"), this);
    deleteButton_->setObjectName("deleteButton");
    applyButton_ = new QPushButton(localizedUIEXStringForCKey("BTN_APPLY"), this);
    applyButton_->setObjectName("applyButton");
    for (QPushButton* b : {add, replaceButton_, deleteButton_, applyButton_}) row->addWidget(b);
    row->addStretch(1);
    l->addLayout(row);
    connect(add, &QPushButton::clicked, this, [this] { addAction(); });
    connect(replaceButton_, &QPushButton::clicked, this, [this] { replaceAction(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteAction(); });
    connect(applyButton_, &QPushButton::clicked, this, [this] { applyAction(); });
    // This fires for the items reload() puts in as well as for the user's edits; renamed() sorts
    // them out by loading_.
    connect(tableView_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) { renamed(it); });
    connect(tableView_, &QTableWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    set_pane_current = this;
    // It comes after the buttons are made, because reload() ends by enabling or disabling them.
    reload();
    resize(QSize(520, 360));
}

OVPrefsSetPane::~OVPrefsSetPane()
{
    // A closing window can outlive the making of the next one, whose pane has then taken the
    // pointer over and must keep it.
    if (set_pane_current == this) set_pane_current = nullptr;
}

QList<int> OVPrefsSetPane::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : tableView_->selectionModel()->selectedRows()) rows << i.row();
    // The selection model need not report rows from top to bottom. deleteAction relies on the
    // ascending order when it takes the first row as the topmost.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void OVPrefsSetPane::reload(const QList<int>& select)
{
    // Counted before anything else, so that a reload queued by renamed() finds the number changed
    // and drops out.
    ++reload_count_;
    loading_ = true;
    names_ = sorted_sets();
    fill_names(tableView_, names_, true);
    // Rows that stay in the table keep their selection through a refill, although they may now
    // stand for other sets.
    tableView_->clearSelection();
    for (int r : select)
        if (r >= 0 && r < tableView_->rowCount())
            tableView_->selectionModel()->select(tableView_->model()->index(r, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    loading_ = false;
    // Called directly because the selection signal stays silent when nothing was selected before
    // or after, and the buttons would keep their old state.
    selectionChanged();
}

// Deleting works on several sets at once; applying and replacing need exactly one. The actions
// test the selection again, since they are public and can be called without the buttons.
void OVPrefsSetPane::selectionChanged()
{
    const qsizetype n = selectedRows().size();
    deleteButton_->setEnabled(n >= 1);
    applyButton_->setEnabled(n == 1);
    replaceButton_->setEnabled(n == 1);
}

void OVPrefsSetPane::addAction()
{
    const QString name = OVPrefsSetDelegate::duplicateSetNamed(localizedUIStringForCKey("FN_UNTITLED"));
    if (name.isEmpty()) {
        gui_sheet_alert(localizedUIEXStringForCKey("PREFS_SAVE_MSGBOX_UNABLE_SAVE_SET"), QString(), QString(), QString(),
                        window(), nullptr, localizedUIEXStringForCKey("PREFS_SAVE_MSGBOX_TOO_MANY_DUPLICATES"));
        return;
    }
    // Noted so that cancelPrefs() can remove the set again; renamed() keeps the entry up to date.
    added_ << name;
    reload();
    // The row is looked up after the reload, as the sorted list puts the new set wherever its name
    // falls.
    const int row = static_cast<int>(names_.indexOf(name));
    if (row < 0) return;
    tableView_->selectRow(row);
    // The new set's name is edited in place at once.
    tableView_->setCurrentCell(row, 0);
    tableView_->editItem(tableView_->item(row, 0));
    selectionChanged();
}

void OVPrefsSetPane::replaceAction()
{
    const QList<int> rows = selectedRows();
    if (rows.size() != 1) return;
    const QString name = names_.value(rows[0]);
    kit_alert a;
    a.style = KIT_ALERT_WARNING;
    a.message = loc_fmt("ui_ex", "PREFS_SAVE_MSGBOX_REPLACE_SET_MSGFMT", name);
    // The number is the answer handed to the callback below, where anything but 1000 leaves the
    // set untouched.
    a.buttons = {{localizedUIEXStringForCKey("BTN_REPLACE"), 1000, "Return"},
                 {localizedUIEXStringForCKey("BTN_CANCEL"), 1001, "Escape"}};
    kit_alert_sheet(a, window(), [this](int answer) {
        const QList<int> now = selectedRows();
        if (answer != 1000 || now.size() != 1) return;
        OVPreferences* p = OVPreferences::sharedInstance();
        if (!p || !p->savePreferenceFile(names_.value(now[0])))
            gui_sheet_alert(localizedUIEXStringForCKey("PREFS_SAVE_MSGBOX_UNABLE_SAVE_SET"), QString(), QString(),
                            QString(), window(), nullptr, localizedUIEXStringForCKey("PREFS_SAVE_MSGBOX_WRITE_ERROR"));
    });
}

void OVPrefsSetPane::deleteAction()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) return;
    kit_alert a;
    a.style = KIT_ALERT_WARNING;
    a.message = rows.size() == 1 ? loc_fmt("ui_ex", "PREFS_SAVE_MSGBOX_DELETE_SET_MSGFMT", names_.value(rows[0]))
                                 : localizedUIEXStringForCKey("PREFS_SAVE_MSGBOX_CONFIRM_DELETE_SET");
    a.buttons = {{localizedUIEXStringForCKey("BTN_DELETE"), 1000, "Return"},
                 {localizedUIEXStringForCKey("BTN_CANCEL"), 1001, "Escape"}};
    // rows is captured by value, since the local list may be gone by the time the answer comes.
    kit_alert_sheet(a, window(), [this, rows](int answer) {
        if (answer != 1000) return;
        // names_ is not read again until the loop has ended, so the row numbers go on meaning the
        // sets that were chosen while their files disappear.
        for (int r : rows) {
            OVPrefsSetDelegate::deleteSetNamed(names_.value(r), nullptr);
            added_.removeAll(names_.value(r));
        }
        const int count = static_cast<int>(sorted_sets().size());
        QList<int> keep;
        for (int r : rows)
            if (r < count) keep << r;
        // At most one row stays selected. Deleting rows 1 and 3 of five leaves three sets, so row
        // 3 drops out and row 1 is kept; deleting rows 0 and 1 leaves both in range and the first
        // is kept. After deleting the last row nothing is selected.
        if (keep.size() >= 2) keep = {keep.first()};
        if (keep.isEmpty() && rows.first() < count) keep = {rows.first()};
        reload(keep);
    });
}

void OVPrefsSetPane::cancelPrefs()
{
    // Failures are passed over, and clearing the list afterwards makes a second call do nothing.
    for (const QString& name : added_) OVPrefsSetDelegate::deleteSetNamed(name, nullptr);
    added_.clear();
}

void OVPrefsSetPane::applyAction()
{
    const QList<int> rows = selectedRows();
    if (rows.size() != 1) return;
    OVPreferences* p = OVPreferences::sharedInstance();
    if (!p || !p->readPreferenceFile(names_.value(rows[0])))
        gui_sheet_alert_critical(localizedUIEXStringForCKey("PREFS_SAVE_MSGBOX_UNABLE_OPEN_SET"), QString(), QString(),
                                 QString(), window(), nullptr, QString());
}

void OVPrefsSetPane::renamed(QTableWidgetItem* item)
{
    // Fills made by reload() are turned away here; without that, loading the list would be taken
    // for renames.
    if (loading_ || !item || item->tableWidget() != tableView_ || item->column() != 0) return;
    // names_ still holds the name from the last reload, while the item already holds the typed
    // text.
    const QString from = names_.value(item->row());
    const QString to = item->text().trimmed();
    if (to == from) return;
    QString error;
    const QString name = OVPrefsSetDelegate::renameSetNamed(from, to, &error);
    // An error text means that the move itself failed. An empty or refused name gives no text and
    // falls through to the queued reload, which puts the old name back in the table.
    if (name.isEmpty() && !error.isEmpty()) {
        gui_alert_critical(localizedUIEXStringForCKey("PREFS_SAVE_MSGBOX_UNABLE_RENAME_SET"), error);
        reload();
        return;
    }
    // Reloaded after the edit has ended, as the table is still in it.
    const QString shown = name.isEmpty() ? from : name;
    // A set added as "Untitled" and renamed "Work" must be deleted as "Work" when the window is
    // cancelled.
    if (const qsizetype i = added_.indexOf(from); i >= 0 && !name.isEmpty()) added_[i] = name;
    const int count = reload_count_;
    // Passing this as the context object discards the queued call if the pane is destroyed before
    // it runs.
    QMetaObject::invokeMethod(
        this,
        [this, shown, count] {
            if (reload_count_ != count) return;  // the list was read again meanwhile
            reload();
            // Found by name, as a rename can move the set: "Alpha" turned into "Zeta" sorts to
            // another row.
            const int row = static_cast<int>(names_.indexOf(shown));
            if (row >= 0) tableView_->selectRow(row);
        },
        Qt::QueuedConnection);
}

// ---- the save panel ----

OVPrefsSaveWindowController::OVPrefsSaveWindowController()
{
    setObjectName("PrefsSaveWindowController");
    // The panel must live on the heap, because closing it deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(localizedUIStringForCKey("PREFERENCES_SAVE"));
    auto* l = new QVBoxLayout(this);
    tableView_ = name_table(this, "Settings");
    tableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(tableView_, 1);
    nameField_ = new QLineEdit(localizedUIStringForCKey("FN_UNTITLED"), this);
    nameField_->setObjectName("nameField");
    l->addWidget(nameField_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* close = new QPushButton(localizedUIEXStringForCKey("BTN_CANCEL"), this);
    close->setObjectName("closeAction");
    auto* save = new QPushButton(localizedUIEXStringForCKey("BTN_SAVE"), this);
    save->setObjectName("saveAction");
    row->addWidget(close);
    row->addWidget(save);
    l->addLayout(row);
    connect(save, &QPushButton::clicked, this, [this] { saveAction(); });
    connect(close, &QPushButton::clicked, this, [this] { closeAction(); });
    // Picking a row just copies its name into the field, which saveAction() reads, so a picked
    // name can still be edited.
    connect(tableView_, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem*> s = tableView_->selectedItems();
        if (!s.isEmpty()) nameField_->setText(s.first()->text());
    });
    reload();
    // The suggested name is one that overwrites nothing; the field is left empty if all the
    // numbered names are taken, and saveAction() then does nothing.
    if (set_exists(nameField_->text())) nameField_->setText(OVPrefsSetDelegate::uniqueNameFromSetName(nameField_->text()));
    kit_window_register("PrefsSaveWindowController", this);
}

void OVPrefsSaveWindowController::runPanel()
{
    // Deleted as it closes.
    kit_modal_run(new OVPrefsSaveWindowController);
}

void OVPrefsSaveWindowController::reload()
{
    names_ = sorted_sets();
    fill_names(tableView_, names_, false);
}

void OVPrefsSaveWindowController::saveAction()
{
    const QString name = nameField_->text().trimmed();
    if (name.isEmpty()) return;
    if (!set_exists(name)) {
        // On failure the panel stays open, with the typed name still in the field for another try.
        if (saveFilename(name)) closeAction();
        return;
    }
    kit_alert a;
    a.style = KIT_ALERT_WARNING;
    a.message = loc_fmt("ui_ex", "MSGBOX_FILE_ALREADY_EXISTS_CONFIRM_REPLACE_FMT", name);
    a.informative = localizedUIEXStringForCKey("MSGBOX_FILE_ALREADY_EXISTS_CONFIRM_REPLACE");
    a.buttons = {{localizedUIEXStringForCKey("BTN_REPLACE"), 1000, "Return"},
                 {localizedUIEXStringForCKey("BTN_CANCEL"), 1001, "Escape"}};
    // The name is captured by value, so the set replaced is the one the question named, whatever
    // the field says by then.
    kit_alert_sheet(a, this, [this, name](int answer) {
        if (answer == 1000 && saveFilename(name)) closeAction();
    });
}

bool OVPrefsSaveWindowController::saveFilename(const QString& name)
{
    OVPreferences* p = OVPreferences::sharedInstance();
    if (p && p->savePreferenceFile(name)) return true;
    gui_sheet_alert(localizedUIEXStringForCKey("PREFS_MSGBOX_UNABLE_TO_SAVE_PREFS_SET"), QString(), QString(), QString(),
                    this, nullptr, localizedUIEXStringForCKey("MSGBOX_PROBLEM_SAVING_TO_DISK"));
    return false;
}

// WA_DeleteOnClose makes this the end of the panel, so callers do nothing with it afterwards.
void OVPrefsSaveWindowController::closeAction() { close(); }
