/*
 * Shows the selected variables and the dataset as a two-column list of names and settings, and
 * lets a row be edited in place once the lock is open. rebuild() throws the rows away and makes
 * them again from the selection whenever the selection, the list or the notes change; settingOf()
 * supplies each row's text. rowSelected() then puts an editor on the selected row, with editorOf()
 * deciding its kind. An accepted edit runs through finishEdit() to commit(), which compares the
 * selection with shownNames_, the names the rows were built for, before it changes anything. Rows
 * carry their identity in item data roles, so the logic works on internal names and not on the
 * translated text.
 */
#include "gui/main/properties_pane.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "core/fmt.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/memusage.h"
#include "data/vlabels.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_script.h"
#include "gui/main/command_view.h"
#include "gui/main/format_dialogs.h"
#include "gui/main/label_dialog.h"
#include "gui/main/notes_dialog.h"
#include "gui/main/variables_pane.h"
#include "gui/main/vars_model.h"
#include "gui/main/vars_refresh.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "interp/macro/macro.h"
#include "unicode/loc_tables.h"

namespace {

// The pane made last. It is set by the constructor and cleared by the destructor, so it is null
// while no pane exists, and every reader has to allow for that.
OVVariablesPropertySheetController* shared_props = nullptr;

// What a row is: its group ("Variables" or "Data"), its internal name, and
// for a note row the note number (0: "<Add note>").
enum role : int { R_GROUP = Qt::UserRole, R_NAME, R_NOTE, R_EDITABLE };

QString pp_ui(const char* key) { return localizedUIStringForCKey(key); }

QString pp_number_text(double x)
{
    // The format pads the number to its width, which is why the result is trimmed.
    char buf[64];
    return QString::fromLatin1(fmt_to_str_n(buf, sizeof buf, "%-15.0gc", x)).trimmed();
}

// Variable numbers count from 1 and names lie DS_NAME_SIZE bytes apart, so variable 3 starts at 2
// * DS_NAME_SIZE. Any number outside 1..ds_K, negative ones too, yields "_dta", the dataset
// itself; callers that use a negative number for "no variable" must therefore test for it before
// they call this.
QString pp_owner_of(int v)
{
    if (v > 0 && static_cast<uint32_t>(v) <= ds_K) return stringWithOrvelString(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
    return QStringLiteral("_dta");
}

// The highest note number in use, read from the characteristic "note0", not the count of notes:
// numbers below it may have no text. A value outside 0..9999 is taken as 0, which bounds the loops
// that run up to this number.
int pp_note_max(int v)
{
    if (v < 0) return 0;
    char buf[32];
    const QByteArray o = pp_owner_of(v).toUtf8();
    const int n = atoi(dm_char_get_n(o.constData(), "note0", buf, sizeof buf));
    return n > 9999 || n < 0 ? 0 : n;
}

// Note n is the characteristic "note<n>" of its owner, so note 5 of the dataset is "note5" of
// "_dta". A note that does not exist gives an empty string, and callers treat empty as absent.
QString pp_note_text(int v, int n)
{
    if (v < 0) return {};
    char name[DM_CHAR_NAME_SIZE];
    snprintf(name, sizeof name, "note%d", n);
    const QByteArray o = pp_owner_of(v).toUtf8();
    const char* t = dm_char_ptr(o.constData(), name);
    return t ? stringWithOrvelString(t) : QString();
}

// Counts only notes that have text: with a highest number of 3 and note 2 gone it gives "2 notes".
// Without notes the text is empty rather than "0 notes".
QString pp_notes_count_text(int v)
{
    int n = 0;
    for (int i = 1, max = pp_note_max(v); i <= max; ++i)
        if (!pp_note_text(v, i).isEmpty()) ++n;
    if (n == 0) return {};
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? QStringLiteral("note") : QStringLiteral("notes"));
}

// The lock button's padlock, drawn (no font has to hold a glyph for it):
// the shackle closed over the body when locked, swung open when not.
QIcon pp_lock_icon(bool locked, const QColor& ink)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    if (locked) {
        // The arc's 7 by 7 box has its centre at y = 5, so the arc starts where the left leg ends,
        // at (4.5, 5), passes over the top and comes down at (11.5, 5), from where the right leg
        // goes into the body.
        shackle.moveTo(4.5, 8);
        shackle.lineTo(4.5, 5);
        shackle.arcTo(QRectF(4.5, 1.5, 7, 7), 180, -180);
        shackle.lineTo(11.5, 8);
    } else {
        // Open, the shackle has only one leg, at the body's right edge, and its arc swings out to
        // the right from there.
        shackle.moveTo(11.5, 8);
        shackle.lineTo(11.5, 4.5);
        shackle.arcTo(QRectF(11.5, 1, 7, 7), 180, -180);
    }
    p.drawPath(shackle);
    // The body is filled after the shackle is stroked, so that it covers the ends of the legs,
    // which reach down to y = 8 while the body begins at 7.5.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
    return QIcon(pm);
}

}  // namespace

// Units step at 1024 and 1048576: 1023 gives "1023", 1536 gives "1.50K" and 1048576 gives "1.00M".
// Below 1024 no unit and no decimals are shown. The field widths only pad, and the padding is
// trimmed off.
QString mw_properties_size_text(double bytes)
{
    char buf[64];
    if (bytes < 1024) snprintf(buf, sizeof buf, "%20.0f", bytes);
    else if (bytes < 1048576) snprintf(buf, sizeof buf, "%15.2fK", bytes / 1024);
    else snprintf(buf, sizeof buf, "%15.2fM", bytes / 1048576);
    return QString::fromLatin1(buf).trimmed();
}

// Looks up a dataset row by its internal English name, never by the translated label. A name it
// does not know gives an empty string.
QString mw_properties_data_value(const QString& name)
{
    if (name == QLatin1String("Filename") || name == QLatin1String("Full Path")) {
        const char* fn = mac_find("S_FN");
        // No dataset name, an empty one, or one of more than 5285 bytes leaves both file rows
        // blank.
        if (!fn || !*fn || strlen(fn) > 5285) return {};
        // A relative name is resolved against the current directory as it is now; an absolute one
        // stays as it is.
        const QString path = QDir::current().absoluteFilePath(stringWithOrvelString(fn));
        return name == QLatin1String("Filename") ? QFileInfo(path).fileName() : path;
    }
    if (name == QLatin1String("Label")) {
        char buf[DS_DATALABEL_BYTES + 1];
        return stringWithOrvelString(ds_get_datalabel(buf));
    }
    if (name == QLatin1String("Notes")) return pp_notes_count_text(0);
    if (name == QLatin1String("Variables")) return pp_number_text(OVVariablesObject::numberOfVariables());
    if (name == QLatin1String("Observations")) return pp_number_text(ds_N);
    if (name == QLatin1String("Size")) return mw_properties_size_text(static_cast<double>(dm_mem_payload()));
    // Unlike "Size", this is shown in whole megabytes whatever the amount.
    if (name == QLatin1String("Memory")) {
        char buf[64];
        snprintf(buf, sizeof buf, "%15.0fM", static_cast<double>(dm_mem_used()) / 1048576);
        return QString::fromLatin1(buf).trimmed();
    }
    if (name == QLatin1String("Sorted by")) {
        QString s;
        // ds_srt lists variable numbers and ends at a 0; a null list means no sort order. Numbers
        // outside 1..ds_K are passed over, so no name is read from beyond the name table. Each
        // name is followed by a blank.
        for (const int16_t* e = ds_srt; e && *e; ++e)
            if (*e > 0 && static_cast<uint32_t>(*e) <= ds_K) s += pp_owner_of(*e) + ' ';
        return s;
    }
    return {};
}

// These three open the note readers above to other code; v is a variable number, 0 stands for the
// dataset, and a negative v gives 0 or an empty text.
int mw_properties_note_max(int v) { return pp_note_max(v); }
QString mw_properties_note_text(int v, int n) { return pp_note_text(v, n); }
QString mw_properties_notes_summary(int v) { return pp_notes_count_text(v); }

// Null before a pane is made and after it is destroyed.
OVVariablesPropertySheetController* OVVariablesPropertySheetController::sharedInstance() { return shared_props; }

OVVariablesPropertySheetController::OVVariablesPropertySheetController(OVVariablesView* variables, QWidget* parent)
    : QWidget(parent), variables_(variables)
{
    setObjectName("propertiesPane");
    shared_props = this;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(4, 1, 2, 1);
    lock_ = new QToolButton(bar);
    lock_->setObjectName("lockButton");
    lock_->setCheckable(true);
    lock_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    mw_properties_arrows_new(bar, &previous_, &next_);
    bl->addWidget(new QLabel(pp_ui("PANE_TITLE_PROPERTIES"), bar), 1);
    bl->addWidget(lock_);
    bl->addWidget(previous_);
    bl->addWidget(next_);
    layout->addWidget(bar);
    outline_ = new QTreeWidget(this);
    outline_->setObjectName("outlineView");
    outline_->setColumnCount(2);
    auto* h = new QTreeWidgetItem;
    h->setText(0, pp_ui("PROPERTIES_COLUMN_NAME"));
    // The header is hidden, but its columns still carry untranslated names in their user role.
    h->setData(0, Qt::UserRole, QStringLiteral("name"));
    h->setText(1, pp_ui("PROPERTIES_COLUMN_SETTING"));
    h->setData(1, Qt::UserRole, QStringLiteral("setting"));
    outline_->setHeaderItem(h);
    outline_->setHeaderHidden(true);
    outline_->setRootIsDecorated(false);
    outline_->setIndentation(12);
    outline_->setColumnWidth(0, 110);
    outline_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(outline_, 1);
    // Must come after the lock, the arrows and the outline exist, because setEditable() ends in
    // rebuild(), which uses them all. The pane thus starts locked.
    setEditable(false);
    // The signal is clicked, which only the user's action sends: setEditable() calls setChecked()
    // on the same button, and that must not lead back here.
    connect(lock_, &QToolButton::clicked, this, [this] { setEditable(lock_->isChecked()); });
    connect(previous_, &QToolButton::clicked, this, [this] { arrows(0); });
    connect(next_, &QToolButton::clicked, this, [this] { arrows(1); });
    connect(outline_, &QTreeWidget::itemSelectionChanged, this, [this] { rowSelected(true); });
    // A click on the row already selected edits it as a new selection does
    // (no selection change tells of it): its editor takes the keys.
    connect(outline_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it, int) {
        // A click that left the row unselected, or that fell on a row which did not become
        // current, has nothing to edit.
        if (it != outline_->currentItem() || !it->isSelected()) return;
        // A click on another row changes the selection first, so rowSelected() has already built
        // that row's box by now. Text editors are looked for before drop-downs; a row has one or
        // the other, never both.
        QWidget* box = outline_->itemWidget(it, 1);
        QWidget* editor = box ? box->findChild<QLineEdit*>("Properties/edit") : nullptr;
        if (!editor && box) editor = box->findChild<QComboBox*>("Properties/combo");
        // The row has no editor at the moment, perhaps only a button, so its box is made again.
        if (!editor) return rowSelected(true);
        editor->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(editor)) e->selectAll();
        // A drop-down opens at the click that chose its row, once the
        // outline has placed its new editor (it shows the box it was given
        // at its next layout).
        if (auto* c = qobject_cast<QComboBox*>(editor))
            QTimer::singleShot(0, c, [c] {
                // Not once another window took over meanwhile (the row's
                // button opened its dialog).
                if (!c->isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
                // The drop-down is also the timer's context object: if it is deleted before the
                // timer fires, this never runs and c is not touched.
                c->setFocus(Qt::OtherFocusReason);
                c->showPopup();
            });
    });
    // This filter serves Escape on the outline. Each drop-down installs the same filter for itself
    // when rowSelected() makes it.
    outline_->installEventFilter(this);
    connect(outline_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it) {
        // A group row folds its rows away and back.
        if (!it->data(0, R_GROUP).toString().isEmpty()) return;
        // Only the two group rows get this far, and their group is empty. The dataset's own
        // "Variables" row has the group "Data" and was turned away above, so the name alone is
        // enough to choose the preference.
        const QString name = it->data(0, R_NAME).toString();
        const char* key = name == QLatin1String("Variables") ? "variablesPropertySheetVariablesExpanded"
                                                             : "variablesPropertySheetDatasetExpanded";
        // The preference is written first because rebuild() reads it to decide which rows to make.
        kit_pref_set_bool(key, !kit_pref_bool(key));
        rebuild();
    });
    if (variables_) {
        connect(variables_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { reloadData(); });
        // The list filled afresh after a command (a new dataset, variables
        // dropped or moved) drops or moves its selection without a word of
        // it: the rows follow it there, whichever was told of the change
        // first.
        QAbstractItemModel* m = variables_->model();
        connect(m, &QAbstractItemModel::modelReset, this, [this] { reloadData(); });
        connect(m, &QAbstractItemModel::layoutChanged, this, [this] { reloadData(); });
        connect(m, &QAbstractItemModel::rowsRemoved, this, [this] { reloadData(); });
        connect(m, &QAbstractItemModel::rowsInserted, this, [this] { reloadData(); });
    }
    kit_observe("OVVariablePropertiesUpdateNotification", this, [this] { reloadData(); });
    // `state main/outlineView`: each row and its editor.
    static bool stated = false;
    // The handler is registered once for the whole process, however many panes come and go. It
    // captures no pane and asks shared_props each time, so it can outlive the one that registered
    // it.
    if (!stated) {
        stated = true;
        kit_script_add_state([](QObject* o, std::string* text) {
            OVVariablesPropertySheetController* pane = shared_props;
            if (!pane || !o || o != pane->outlineView()) return false;
            *text = pane->scriptEditors();
            while (!text->empty() && text->back() == '\n') text->pop_back();
            return true;
        });
    }
    // Goes to updateDataNode() and not to rebuild(), so that refreshed figures do not end an edit
    // in progress.
    mw_varprops_observe(this, [this] { updateDataNode(); });
    kit_observe("OVNotesLabelDialogUpdateNotification", this, [this] { updateNotes(); });
    kit_observe("OVOrvelIsBusyNotification", this, [this] { outline_->setEnabled(false); });
    kit_observe("OVOrvelNotBusyNotification", this, [this] { outline_->setEnabled(true); });
    reloadData();
}

// The observers registered in the constructor capture this pane, so they have to go with it. The
// shared pointer is cleared only if it still names this pane; a pane made later keeps its place.
OVVariablesPropertySheetController::~OVVariablesPropertySheetController()
{
    kit_unobserve(this);
    mw_varprops_unobserve(this);
    if (shared_props == this) shared_props = nullptr;
}

QTreeWidget* OVVariablesPropertySheetController::outlineView() const { return outline_; }

bool OVVariablesPropertySheetController::eventFilter(QObject* o, QEvent* e)
{
    // A drop-down of a row with its list closed: the arrow keys step to
    // another entry and type nothing; Return takes the entry shown (and is
    // the edit's own, never an empty line in the Command pane).
    if (auto* c = qobject_cast<QComboBox*>(o); c && e->type() == QEvent::KeyPress && c->count() > 0) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // With a modifier held the key is left to the drop-down itself. The keypad flag does not
        // count as one, so the arrows and Enter of the keypad work too.
        if ((static_cast<QKeyEvent*>(e)->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        const int at = c->currentIndex(), last = c->count() - 1;
        int to = -1;
        // Steps stop at the ends and do not wrap: with 5 entries, Down on index 4 stays at 4. With
        // no entry current (-1), both Up and Down go to 0. Here to stays -1 for any key that does
        // not move.
        if (key == Qt::Key_Up) to = std::max(0, at - 1);
        else if (key == Qt::Key_Down) to = std::min(last, at + 1);
        else if (key == Qt::Key_Home || key == Qt::Key_PageUp) to = 0;
        else if (key == Qt::Key_End || key == Qt::Key_PageDown) to = last;
        if (to >= 0) {
            // Setting the index in code does not send activated, so stepping through entries
            // commits nothing until Return.
            c->setCurrentIndex(to);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Sends the signal that a choice from the open list sends, so both ways of choosing
            // end in finishEdit().
            emit c->activated(c->currentIndex());
            return true;
        }
        return false;
    }
    // Escape outside an edit goes back to the Command pane.
    if (o == outline_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        if (OVCommandView* c = OVCommandView::sharedInstance()) c->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// Two conditions, the pane's lock and the program's own interface lock. The second can change
// while an editor is open, which is why commit() asks again.
bool OVVariablesPropertySheetController::isEditable() const { return editable_ && gui_interface_locked() == 0; }

// Also sets the button, so that a call from elsewhere keeps it in step with editable_. The rows
// are made again because their grey text, their editors and the "<Add note>" row all depend on the
// state.
void OVVariablesPropertySheetController::setEditable(bool on)
{
    editable_ = on;
    lock_->setChecked(on);
    // Checked: editing is on, so the lock shows open.
    lock_->setIcon(pp_lock_icon(!on, lock_->palette().color(QPalette::ButtonText)));
    lock_->setToolTip(pp_ui(on ? "PROPERTIES_BTN_DISABLE_EDITING_TIP" : "PROPERTIES_BTN_ENABLE_EDITING_TIP"));
    rebuild();
}

void OVVariablesPropertySheetController::reloadData() { rebuild(); }
void OVVariablesPropertySheetController::updateDataNode()
{
    // Only the dataset's figures are read again: a row being edited keeps
    // its editor.
    for (int i = 0; i < outline_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = outline_->topLevelItem(i);
        // Passes over the group rows, whose group is empty, the variables' rows, and the dataset's
        // label and note rows, which are the editable ones and may hold an open editor.
        if (it->data(0, R_GROUP).toString() != QLatin1String("Data") || it->data(0, R_EDITABLE).toBool()) continue;
        it->setText(1, settingOf(QStringLiteral("Data"), it->data(0, R_NAME).toString(), it->data(0, R_NOTE).toInt()));
    }
}
void OVVariablesPropertySheetController::updateNotes() { rebuild(); }

// The text of a row's second column, found by group, internal name and note number: note is -1 for
// an ordinary row, 0 for "<Add note>" and the note's number for a note row. With several variables
// selected a setting shows only when they all share it; otherwise it is blank.
QString OVVariablesPropertySheetController::settingOf(const QString& group, const QString& name, int note) const
{
    const auto rows = variables_ ? variables_->selectedObjects() : std::vector<const OVVariablesObject*>{};
    if (group == QLatin1String("Variables")) {
        if (rows.empty()) return {};
        const OVVariablesObject* first = rows[0];
        // Note rows are settled before the names are looked at. The "<Add note>" row gets empty
        // text, so that its editor opens empty.
        if (note >= 0) return rows.size() == 1 && note > 0 ? pp_note_text(first->adjustedIndex, note) : QString();
        bool type = false, format = false, label = false;
        OVVariablesObject::isSameFromArray(rows, &type, &format, &label, nullptr, nullptr);
        if (name == QLatin1String("Name")) {
            if (rows.size() == 1) return first->varName;
            char buf[256];
            const char* t = loc_format(buf, sizeof buf, "ui_core", "PROPERTIES_LBL_VARNAMES_SELECTED_FMT.MAC", "%d",
                                       static_cast<int>(rows.size()));
            return t ? stringWithOrvelString(t) : QString();
        }
        if (name == QLatin1String("Label")) {
            // isSameFromArray() is asked here about type, format and value label only, so the
            // variable labels are compared directly. One that differs blanks the row.
            for (const OVVariablesObject* o : rows)
                if (o->varLabel != first->varLabel) return {};
            return first->varLabel;
        }
        if (name == QLatin1String("Type")) return type ? first->varType : QString();
        if (name == QLatin1String("Format")) return format ? first->varFormat : QString();
        if (name == QLatin1String("Value Label")) return label ? first->valueLabel : QString();
        if (name == QLatin1String("Notes")) return rows.size() == 1 ? pp_notes_count_text(first->adjustedIndex) : QString();
        return {};
    }
    // A group row has a title and no setting.
    if (group.isEmpty()) return {};
    if (note >= 0) return note > 0 ? pp_note_text(0, note) : QString();
    return mw_properties_data_value(name);
}

// Makes every row afresh. The current row is remembered by its group, name and note number,
// because clear() deletes the items and a pointer to one would not survive.
void OVVariablesPropertySheetController::rebuild()
{
    const QString sel_group = outline_->currentItem() ? outline_->currentItem()->data(0, R_GROUP).toString() : QString();
    const QString sel_name = outline_->currentItem() ? outline_->currentItem()->data(0, R_NAME).toString() : QString();
    const int sel_note = outline_->currentItem() ? outline_->currentItem()->data(0, R_NOTE).toInt() : -1;
    // Without the blocker, setCurrentItem() below would reach rowSelected(true) through the
    // selection signal and pull the keys into the pane. The explicit rowSelected(false) at the end
    // does that work without taking the focus.
    const QSignalBlocker block(outline_);
    outline_->clear();
    const auto rows = variables_ ? variables_->selectedObjects() : std::vector<const OVVariablesObject*>{};
    // Records which variables the rows stand for, in order; commit() refuses an edit when the
    // selection no longer matches.
    shownNames_.clear();
    for (const OVVariablesObject* o : rows) shownNames_ << o->varName;
    const bool editable = isEditable();
    auto add = [&](const QString& group, const char* name, const char* key, bool can_edit, int note = -1) {
        auto* it = new QTreeWidgetItem(outline_);
        it->setData(0, R_GROUP, group);
        it->setData(0, R_NAME, QString::fromLatin1(name));
        it->setData(0, R_NOTE, note);
        // Whether this kind of row can be edited at all, regardless of the lock; editorOf() adds
        // the lock and the types of the variables.
        it->setData(0, R_EDITABLE, can_edit);
        const QString shown = key ? pp_ui(key) : QString::fromLatin1(name);
        it->setText(0, group.isEmpty() ? shown : QStringLiteral("  ") + shown);
        it->setText(1, settingOf(group, QString::fromLatin1(name), note));
        if (group.isEmpty()) {
            QFont f = it->font(0);
            f.setBold(true);
            it->setFont(0, f);
            // Enabled but not selectable: a group row can be double-clicked to fold, yet never
            // gets an editor.
            it->setFlags(Qt::ItemIsEnabled);
        } else if (!editable || !can_edit) {
            // Grey marks a setting that cannot be changed now, because of the lock or because of
            // the row itself.
            it->setForeground(1, outline_->palette().brush(QPalette::Disabled, QPalette::Text));
        }
        return it;
    };
    auto add_notes = [&](const QString& group, int v) {
        // A negative number comes from a selection of none or several variables, which shows no
        // notes.
        if (v < 0) return;
        // Notes keep their own numbers: if note 2 is gone, the rows read 1 and 3, and an edit goes
        // to the right note.
        for (int n = 1, max = pp_note_max(v); n <= max; ++n)
            if (!pp_note_text(v, n).isEmpty()) {
                QTreeWidgetItem* it = add(group, "note", nullptr, true, n);
                it->setText(0, QStringLiteral("    %1").arg(n));
            }
        // The row for adding a note, with note number 0, exists only while editing is possible.
        if (editable) {
            QTreeWidgetItem* it = add(group, "<Add note>", nullptr, true, 0);
            it->setText(0, QStringLiteral("    ") + pp_ui("LBL_ADD_NOTE"));
        }
    };
    const QString V = QStringLiteral("Variables"), D = QStringLiteral("Data");
    add({}, "Variables", "PROPERTIES_LBL_VARIABLES", false);
    // A folded group keeps its title row and simply has no rows under it.
    if (kit_pref_bool("variablesPropertySheetVariablesExpanded")) {
        add(V, "Name", "PROPERTIES_LBL_NAME", rows.size() == 1);
        add(V, "Label", "PROPERTIES_LBL_LABEL", !rows.empty());
        add(V, "Type", "PROPERTIES_LBL_TYPE", !rows.empty());
        add(V, "Format", "PROPERTIES_LBL_FORMAT", !rows.empty());
        add(V, "Value Label", "PROPERTIES_LBL_VALUE_LABEL", !rows.empty());
        add(V, "Notes", "PROPERTIES_LBL_NOTES", false);
        add_notes(V, rows.size() == 1 ? rows[0]->adjustedIndex : -1);
    }
    add({}, "Data", "PROPERTIES_LBL_DATA", false);
    if (kit_pref_bool("variablesPropertySheetDatasetExpanded")) {
        add(D, "Filename", "PROPERTIES_LBL_FILENAME", false);
        add(D, "Full Path", "PROPERTIES_LBL_FULLPATH", false);
        add(D, "Label", "PROPERTIES_LBL_LABEL", true);
        add(D, "Notes", "PROPERTIES_LBL_NOTES", false);
        add_notes(D, 0);
        add(D, "Variables", "PROPERTIES_LBL_VARIABLES", false);
        add(D, "Observations", "PROPERTIES_LBL_OBSERVATIONS", false);
        add(D, "Size", "PROPERTIES_LBL_SIZE", false);
        add(D, "Memory", "PROPERTIES_LBL_MEMORY", false);
        add(D, "Sorted by", "PROPERTIES_LBL_SORTEDBY", false);
    }
    // These are the bounds that arrows() checks: a row above the first selected one, and a row
    // below the last.
    const bool can_prev = variables_ && !variables_->selectedRows().empty() && variables_->selectedRows().front() > 0;
    const bool can_next = variables_ && !variables_->selectedRows().empty() &&
                          variables_->selectedRows().back() + 1 < variables_->model()->rowCount();
    previous_->setEnabled(can_prev);
    next_->setEnabled(can_next);
    // The row that was selected stays selected (a note row by its number).
    for (int i = 0; i < outline_->topLevelItemCount(); ++i) {
        // The name alone would not do: both groups have a "Label" row, and all note rows are named
        // "note". If the row is gone, for instance because its group was folded, no row is
        // selected.
        QTreeWidgetItem* it = outline_->topLevelItem(i);
        if (!sel_name.isEmpty() && it->data(0, R_GROUP).toString() == sel_group &&
            it->data(0, R_NAME).toString() == sel_name && it->data(0, R_NOTE).toInt() == sel_note) {
            outline_->setCurrentItem(it);
            break;
        }
    }
    // A reload after a command leaves the keys where they were.
    rowSelected(false);
}

// Removes whatever editor any row has, then builds one for the selected row if editorOf() allows
// it. Text typed but not confirmed is lost with its box, since only Return or a chosen entry
// commits. focus tells whether the new editor takes the keys.
void OVVariablesPropertySheetController::rowSelected(bool focus)
{
    // An editor that goes with its row keeps no keys: they would reach a
    // box that no longer stands for anything.
    QWidget* focused = QApplication::focusWidget();
    for (int i = 0; i < outline_->topLevelItemCount(); ++i)
        if (QWidget* box = outline_->itemWidget(outline_->topLevelItem(i), 1)) {
            // Focus moves only when it was inside the box about to go; anywhere else, such as
            // another pane, it stays.
            if (focused && box->isAncestorOf(focused))
                if (OVCommandView* c = OVCommandView::sharedInstance()) c->setFocus(Qt::OtherFocusReason);
            dropBox(outline_->topLevelItem(i));
        }
    QTreeWidgetItem* it = outline_->currentItem();
    if (!it || !it->isSelected() || !isEditable()) return;
    const QString name = it->data(0, R_NAME).toString();
    const row_editor how = editorOf(it);
    if (!how.line && !how.combo && !how.more) return;
    QWidget* editor = nullptr;
    auto* box = new QWidget(outline_);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    if (how.line || how.combo) {
        if (how.combo) {
            auto* c = new QComboBox(box);
            c->setObjectName("Properties/combo");
            // Besides "Type" the only drop-down is "Value Label", whose list starts with an entry
            // for none.
            if (name == QLatin1String("Type")) {
                c->addItems(OVVariablesObject::typeListArray());
            } else {
                c->addItem(pp_ui("LBL_NONE"));
                c->addItems(OVVariablesObject::valueLabelArray());
            }
            // Text that is in the list selects its entry. An empty setting matches nothing and
            // leaves the first entry current, which for value labels is the one for none.
            c->setCurrentText(it->text(1));
            editor = c;
            const auto chosen = [c, name](int index) {
                // The entry for none is known by its index, not its text, so it is handed on as an
                // empty name whatever its translation says.
                return name == QLatin1String("Value Label") && index == 0 ? QString() : c->itemText(index);
            };
            // An entry chosen from the list is taken at once (the keys of
            // a closed list: eventFilter).
            connect(c, &QComboBox::activated, this, [this, box, chosen](int index) { finishEdit(box, chosen(index)); });
            c->installEventFilter(this);
            l->addWidget(c, 1);
        } else {
            // Starts from the text shown, so it is empty when the selected variables differ in
            // this setting.
            auto* e = new QLineEdit(it->text(1), box);
            e->setObjectName("Properties/edit");
            editor = e;
            connect(e, &QLineEdit::returnPressed, this, [this, box, e] { finishEdit(box, e->text()); });
            l->addWidget(e, 1);
        }
    }
    if (how.more) {
        auto* b = new QToolButton(box);
        b->setObjectName("Properties/more");
        b->setText(QStringLiteral("\u2026"));
        b->setFixedWidth(24);
        connect(b, &QToolButton::clicked, this, [this, box] {
            // The row is looked up at the click and not captured, because a rebuild may have
            // deleted the item this box was made for.
            if (QTreeWidgetItem* row = rowOfBox(box)) rowButton(row);
        });
        l->addWidget(b);
    }
    // The outline owns the box from here on.
    outline_->setItemWidget(it, 1, box);
    // The selected row is edited at once: the keys go to its editor.
    if (editor && focus) {
        editor->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(editor)) e->selectAll();
    }
}

// Decides which controls a row gets: a text line, a drop-down, a "more" button, or none. Two
// numeric variables give Type a drop-down, Format a line and a button, and Value Label a drop-down
// and a button. Two string variables give Type a line instead. A mix of both kinds leaves Type
// with nothing. With editing off every row gets nothing.
OVVariablesPropertySheetController::row_editor OVVariablesPropertySheetController::editorOf(QTreeWidgetItem* it) const
{
    row_editor how;
    if (!it || !isEditable()) return how;
    const QString group = it->data(0, R_GROUP).toString(), name = it->data(0, R_NAME).toString();
    const int note = it->data(0, R_NOTE).toInt();
    const auto rows = variables_ ? variables_->selectedObjects() : std::vector<const OVVariablesObject*>{};
    bool all_str = false, all_num = false;
    OVVariablesObject::isSameFromArray(rows, nullptr, nullptr, nullptr, &all_str, &all_num);
    const bool is_notes_row = name == QLatin1String("Notes");
    bool edit = it->data(0, R_EDITABLE).toBool();
    if (group == QLatin1String("Variables")) {
        if (rows.empty()) return how;
        // A type or format must suit all the selected variables at once, so they have to be all
        // strings or all numeric.
        if (name == QLatin1String("Type") || name == QLatin1String("Format")) edit = edit && (all_str || all_num);
        if (name == QLatin1String("Value Label")) edit = edit && all_num;
        // The button does not depend on edit: the "Notes" row is not editable in place but still
        // opens its dialog.
        how.more = name == QLatin1String("Format") || name == QLatin1String("Value Label") || (is_notes_row && rows.size() == 1);
        if (note >= 0 && rows.size() != 1) edit = false;
        how.combo = edit && (name == QLatin1String("Value Label") || (name == QLatin1String("Type") && all_num));
    } else {
        how.more = is_notes_row && !group.isEmpty();
    }
    // Every editable row that is not a drop-down is edited as text.
    how.line = edit && !how.combo && !group.isEmpty();
    return how;
}

// One line per row, its title and its controls, such as "Format: line more", or "none". It asks
// editorOf() for each row, so it tells what a row would get if selected, not only what the
// selected row has.
std::string OVVariablesPropertySheetController::scriptEditors() const
{
    std::string out;
    for (int i = 0; i < outline_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = outline_->topLevelItem(i);
        const row_editor how = editorOf(it);
        std::string kinds;
        for (const auto& [on, word] : {std::pair{how.line, "line"}, {how.combo, "combo"}, {how.more, "more"}})
            if (on) kinds += std::string(kinds.empty() ? "" : " ") + word;
        out += it->text(0).toStdString() + ": " + (kinds.empty() ? "none" : kinds) + "\n";
    }
    return out;
}

void OVVariablesPropertySheetController::dropBox(QTreeWidgetItem* it)
{
    // The view deletes the box later: nameless at once, so that a session
    // finds only the editor that stands for a row.
    if (QWidget* box = outline_->itemWidget(it, 1)) {
        box->hide();
        for (QObject* c : box->findChildren<QObject*>()) c->setObjectName(QString());
    }
    outline_->removeItemWidget(it, 1);
}

// Finds the row a box belongs to, or null once the box was dropped or the rows were rebuilt. The
// box pointer is only compared, never followed.
QTreeWidgetItem* OVVariablesPropertySheetController::rowOfBox(const QWidget* box) const
{
    for (int i = 0; i < outline_->topLevelItemCount(); ++i)
        if (outline_->itemWidget(outline_->topLevelItem(i), 1) == box) return outline_->topLevelItem(i);
    return nullptr;
}

void OVVariablesPropertySheetController::finishEdit(QWidget* box, const QString& text)
{
    // Looked up before dropBox(), which breaks the link between box and row. The keys go back to
    // the Command pane even when the row is gone, but then nothing is committed.
    QTreeWidgetItem* it = rowOfBox(box);
    if (OVCommandView* c = OVCommandView::sharedInstance()) c->setFocus(Qt::OtherFocusReason);
    if (!it) return;
    // The box goes once its signal has returned (the view deletes it later).
    dropBox(it);
    commit(it, text);
}

// Applies the text to whatever the row stands for. All that is needed from the item is read first,
// because rebuild() deletes it, and the lock is asked again because it may have closed since the
// editor opened.
void OVVariablesPropertySheetController::commit(QTreeWidgetItem* it, const QString& typed)
{
    if (!isEditable()) return;
    const QString group = it->data(0, R_GROUP).toString(), name = it->data(0, R_NAME).toString();
    const int note = it->data(0, R_NOTE).toInt();
    const auto rows = variables_ ? variables_->selectedObjects() : std::vector<const OVVariablesObject*>{};
    QWidget* window = this->window();
    // An edit is typed for the variables the rows show: rows behind the
    // selection (the data changed under them) type nothing and show it
    // afresh.
    QStringList selected;
    for (const OVVariablesObject* o : rows) selected << o->varName;
    // The dataset's rows do not depend on the selection, so they skip this test. The lists must
    // agree in order as well as in names.
    if (group != QLatin1String("Data") && selected != shownNames_) {
        gui_kit_beep();
        rebuild();
        return;
    }
    // Covers existing notes and, with number 0, a new one. With several variables selected a note
    // has no single owner, and nothing is done.
    if (note >= 0) {
        const QString owner = group == QLatin1String("Data") ? QStringLiteral("_dta")
                              : rows.size() == 1           ? rows[0]->varName
                                                           : QString();
        if (!owner.isEmpty()) mw_type_note(owner, note, typed);
        return;
    }
    if (group == QLatin1String("Data")) {
        // The label is the only dataset setting, apart from notes, that can be changed here.
        if (name != QLatin1String("Label")) return;
        QString quoted;
        // The label keeps the blanks that were typed around it.
        if (mw_command_quoted(typed, &quoted)) execStringAndEcho(QStringLiteral("label data ") + quoted, true);
        return;
    }
    if (rows.empty()) return;
    QStringList names;
    for (const OVVariablesObject* o : rows) names << o->varName;
    // Label, type, format and value label apply to all the selected variables, a name only to a
    // single one. The first variable's kind can speak for all when the type changes, as editorOf()
    // offers a type editor only if all are of one kind.
    bool all_str = false, all_num = false;
    OVVariablesObject::isSameFromArray(rows, nullptr, nullptr, nullptr, &all_str, &all_num);
    if (name == QLatin1String("Name") && rows.size() == 1) OVVariablesObject::changeVarName(typed, rows[0]->varName, window);
    else if (name == QLatin1String("Label")) OVVariablesObject::changeVarLabel(typed, names, window);
    else if (name == QLatin1String("Type")) OVVariablesObject::changeVarType(typed, rows[0]->isStr(), names, window);
    else if (name == QLatin1String("Format")) OVVariablesObject::changeVarFormat(typed, all_str, all_num, names, window);
    else if (name == QLatin1String("Value Label")) OVVariablesObject::changeValueLabel(typed, names, window);
}

// Opens the dialog behind a row's button, chosen by group and name: the notes dialog with 0 for
// the dataset or the variable's number, the value label dialog, or the format dialog.
void OVVariablesPropertySheetController::rowButton(QTreeWidgetItem* it)
{
    // The dialog ends the edit of the row: the keys go back to the outline.
    outline_->setFocus(Qt::OtherFocusReason);
    const QString group = it->data(0, R_GROUP).toString(), name = it->data(0, R_NAME).toString();
    const auto rows = variables_ ? variables_->selectedObjects() : std::vector<const OVVariablesObject*>{};
    if (group == QLatin1String("Data")) {
        if (name == QLatin1String("Notes") || it->data(0, R_NOTE).toInt() >= 0) mw_open_notes_dialog(0);
        return;
    }
    if (name == QLatin1String("Value Label")) return mw_open_label_dialog();
    if ((name == QLatin1String("Notes") || it->data(0, R_NOTE).toInt() >= 0) && rows.size() == 1) {
        mw_open_notes_dialog(rows[0]->adjustedIndex);
        return;
    }
    if (name == QLatin1String("Format")) {
        bool same = false, all_str = false, all_num = false;
        // The dialog starts from the format the variables share, or from an empty one if they
        // differ. A mix of strings and numbers opens no dialog.
        OVVariablesObject::isSameFromArray(rows, nullptr, &same, nullptr, &all_str, &all_num);
        if (!all_str && !all_num) return;
        // The names are copied into the callback so that it holds no pointers to variable objects,
        // which a reload could replace before a format is chosen.
        QStringList names;
        for (const OVVariablesObject* o : rows) names << o->varName;
        QWidget* window = this->window();
        mw_run_format_dialog(all_num, same ? rows[0]->varFormat : QString(), window,
                             [names, all_str, all_num, window](const QString& f) {
                                 OVVariablesObject::changeVarFormat(f, all_str, all_num, names, window);
                             });
    }
}

// Segment 0 moves up, any other value down. From a selection of rows 2 to 4, previous selects row
// 1 and next row 5, in each case as a single row. The new selection reaches rebuild() through the
// selection model's signal.
void OVVariablesPropertySheetController::arrows(int segment)
{
    if (!variables_) return;
    const auto sel = variables_->selectedRows();
    if (sel.empty()) return;
    const int row = segment == 0 ? sel.front() - 1 : sel.back() + 1;
    if (row < 0 || row >= variables_->model()->rowCount()) return;
    variables_->selectRow(row);
}

// Makes the two buttons as children of bar and hands them back unconnected; the caller adds them
// to its layout and gives them their actions.
void mw_properties_arrows_new(QWidget* bar, QToolButton** previous, QToolButton** next)
{
    auto* p = new QToolButton(bar);
    p->setObjectName("Properties/previous");
    p->setArrowType(Qt::UpArrow);
    p->setToolTip(pp_ui("PROPERTIES_LBL_PREVIOUS_VARIABLE"));
    auto* n = new QToolButton(bar);
    n->setObjectName("Properties/next");
    n->setArrowType(Qt::DownArrow);
    n->setToolTip(pp_ui("PROPERTIES_LBL_NEXT_VARIABLE"));
    *previous = p;
    *next = n;
}

// The caller gets the pane as a plain widget; as with any Qt child, a non-null parent owns it.
QWidget* mw_properties_pane_new(OVVariablesView* variables, QWidget* parent)
{
    return new OVVariablesPropertySheetController(variables, parent);
}
