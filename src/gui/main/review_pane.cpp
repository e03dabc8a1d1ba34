/*
 * Keeps the list of submitted commands with their return codes, filters and sorts it, and sends
 * chosen commands to the prompt, a script or a file. The engine's mw_review functions find the
 * pane through shared_review and drive the model: appendRow() adds a command and recordRC() may
 * fill in its code later. The model holds the commands in rows_ in order of arrival, while shown_
 * lists the ones that pass the filter by serial, which is first_ plus the position in rows_. A
 * change to rows_, first_ or shown_ has to keep that sum true. The view speaks in shown row
 * numbers, and the pane joins the filter field, the preferences and the actions to the model.
 */
#include "gui/kit/kit_menus.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/prefs_window.h"
#include "gui/main/review_pane.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <cstring>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "core/file_stage.h"
#include "core/io_full.h"
#include "core/settings.h"
#include "interp/exec/dispatch.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_notify.h"
#include "gui/shell/document_controller.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_bootstrap.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"

namespace {

// Set and cleared by the pane's constructor and destructor. The table and the engine's functions
// use it and do nothing when it is null.
OVReviewPane* shared_review = nullptr;

// Case and diacritics fall away unless the case must match.
QString folded(const QString& s, bool match_case)
{
    if (match_case) return s;
    // Form D splits an accented letter into its base letter and a combining mark, and the loop
    // drops the marks. With case folding on top, "Été" becomes "ete".
    QString d = s.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out.toCaseFolded();
}

QString text_of(const QByteArray& b) { return stringWithOrvelString(b.constData(), false); }

}  // namespace

// ---- the list ------------------------------------------------------------------------------

bool OVReviewModel::isComment(const QByteArray& command)
{
    // Leading blanks do not matter: "  * note" is a comment, while an empty or blank command is
    // not.
    const QByteArray t = command.trimmed();
    return !t.isEmpty() && (t[0] == '*' || t[0] == '#');
}

int OVReviewModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no rows. The count is of the rows shown, not of
    // those stored.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int OVReviewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant OVReviewModel::data(const QModelIndex& i, int role) const
{
    // shown_ may have shrunk since the index was made, so the row is checked before shownRow()
    // uses it.
    if (!i.isValid() || i.row() >= static_cast<int>(shown_.size())) return {};
    const review_row& r = shownRow(i.row());
    if (role == Qt::DisplayRole) {
        switch (i.column()) {
        case COL_INDEX: return QVariant::fromValue<qlonglong>(r.index);
        case COL_COMMAND: return text_of(r.command);
        // A code of 0 shows as an empty cell, so only failures carry a number.
        case COL_RC: return r.rc ? QVariant(r.rc) : QVariant(QString());
        default: return {};
        }
    }
    // A failed command reads red (the selection keeps its own colours).
    if (role == Qt::ForegroundRole && r.rc) return QColor(Qt::red);
    if (role == Qt::TextAlignmentRole && i.column() != COL_COMMAND)
        return QVariant::fromValue<int>(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant OVReviewModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal) return {};
    // Under UserRole the sections have fixed ids that do not depend on the language. headerMenu()
    // builds its action names from them and uses the id as the title where the display text is
    // empty, as it is for the index column.
    if (role == Qt::UserRole) return section == 0 ? "index" : section == 1 ? "command" : "_rc";
    if (role != Qt::DisplayRole) return {};
    switch (section) {
    case COL_INDEX: return QString();
    case COL_COMMAND: return localizedUIStringForCKey("REVIEW_LBL_COMMAND");
    case COL_RC: return QStringLiteral("_rc");
    default: return {};
    }
}

Qt::ItemFlags OVReviewModel::flags(const QModelIndex& i) const
{
    return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}

QStringList OVReviewModel::mimeTypes() const { return {QStringLiteral("text/plain")}; }

QMimeData* OVReviewModel::mimeData(const QModelIndexList& indexes) const
{
    // A selected row arrives as one index per column, so the row numbers are sorted and made
    // unique: three cells of row 4 yield its command once. The commands are joined in the order
    // shown.
    std::vector<int> rows;
    for (const QModelIndex& i : indexes) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QByteArray text;
    for (int r : rows) text += shownRow(r).command + '\n';
    auto* d = new QMimeData;
    d->setText(text_of(text));
    return d;
}

// Removes the n oldest rows from storage and from what is shown. Raising first_ by n keeps the
// serials of the remaining rows valid: with first_ 100 and two rows dropped, the row at position 2
// had serial 102 and is now position 0 of first_ 102.
void OVReviewModel::dropOldest(size_t n)
{
    n = std::min(n, rows_.size());
    if (n == 0) return;
    const uint64_t new_first = first_ + n;
    // Sorted by another column, the old rows may lie anywhere in shown_, so a reset replaces the
    // removal of one block.
    if (!inIndexOrder()) {
        beginResetModel();
        rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(n));
        first_ = new_first;
        shown_.erase(std::remove_if(shown_.begin(), shown_.end(), [&](uint64_t k) { return k < new_first; }),
                     shown_.end());
        endResetModel();
        return;
    }
    // The oldest rows are at one end of what is shown.
    int gone;
    if (!desc_) {
        // Serials ascend here, so the first one not below new_first ends the block to remove. With
        // 100, 102, 104 shown and new_first 102, one row goes.
        gone = static_cast<int>(std::lower_bound(shown_.begin(), shown_.end(), new_first) - shown_.begin());
        if (gone > 0) beginRemoveRows({}, 0, gone - 1);
        shown_.erase(shown_.begin(), shown_.begin() + gone);
    } else {
        // Newest first, the same search runs from the back: 104, 102, 100 with new_first 102 loses
        // its last row.
        const auto cut = std::lower_bound(shown_.rbegin(), shown_.rend(), new_first);
        gone = static_cast<int>(cut - shown_.rbegin());
        const int size = static_cast<int>(shown_.size());
        // Qt must be told the range before shown_ changes. When the filter hides all the dropped
        // rows, gone is 0 and no signal is sent, though rows_ and first_ still move on.
        if (gone > 0) beginRemoveRows({}, size - gone, size - 1);
        shown_.resize(static_cast<size_t>(size - gone));
    }
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(n));
    first_ = new_first;
    if (gone > 0) endRemoveRows();
}

// Stores a command and shows it if it passes the filter. The callers have already raised index_,
// which becomes the number of the row; that number is separate from the serial.
void OVReviewModel::add(const QByteArray& command, int32_t rc)
{
    // A full list first gives up its oldest rows: two while it is short,
    // else a tenth, so that trimming is rare.
    const size_t max = static_cast<size_t>(std::max(set_reventries, 1));
    // A full list of 10 rows loses 2 and one of 5000 loses 500. dropOldest() caps the number at
    // what is there, so a single row is no problem.
    if (rows_.size() >= max) dropOldest(rows_.size() < 20 ? 2 : rows_.size() / 10);
    review_row r;
    r.index = index_;
    r.command = command;
    r.comment = isComment(command);
    // A comment carries no return code, whatever the caller passed.
    r.rc = r.comment ? 0 : rc;
    // Taken before the row is pushed, so it is the serial of the position the row is about to get.
    const uint64_t serial = first_ + rows_.size();
    rows_.push_back(std::move(r));
    if (!passes(rows_.back())) return;
    if (!inIndexOrder()) {
        // Another column sorted the rows: back to the order of their numbers.
        sort_col_ = COL_INDEX;
        refilter();
        return;
    }
    // The newest row belongs at the top when descending and at the bottom otherwise. Inserting
    // there keeps shown_ in order without sorting it again.
    const int at = desc_ ? 0 : static_cast<int>(shown_.size());
    beginInsertRows({}, at, at);
    shown_.insert(shown_.begin() + at, serial);
    endInsertRows();
}

// When a code is still to come, the row starts with 0 and recordRC() may fill it in; otherwise
// last_rc is stored at once.
void OVReviewModel::appendRow(const QByteArray& command, bool expect_rc, int32_t last_rc)
{
    ++index_;
    expect_rc_ = expect_rc;
    add(command, expect_rc ? 0 : last_rc);
}

void OVReviewModel::appendRowWithRC(const QByteArray& command, int32_t rc)
{
    ++index_;
    add(command, rc);
}

// Puts a failure code into the newest row if appendRow() left it waiting. The first nonzero code
// ends the waiting, so a second one changes nothing until another row is added.
void OVReviewModel::recordRC(int32_t rc)
{
    // A success keeps the row waiting until the next one is added.
    if (!expect_rc_ || rc == 0) return;
    expect_rc_ = false;
    if (rows_.empty()) return;
    review_row& r = rows_.back();
    if (r.index == 0 || r.command.isEmpty() || r.comment) return;
    r.rc = rc;
    const uint64_t serial = first_ + rows_.size() - 1;
    // The row may be hidden by the filter; its code is then stored and the shown rows stay as they
    // are.
    const auto it = std::find(shown_.begin(), shown_.end(), serial);
    if (it == shown_.end()) return;
    const int at = static_cast<int>(it - shown_.begin());
    // The new code can make the row fail the filter when errors are hidden, and it then leaves the
    // list at once.
    if (!passes(r)) {
        beginRemoveRows({}, at, at);
        shown_.erase(it);
        endRemoveRows();
    } else if (sort_col_ == COL_RC) {
        beginResetModel();
        // Sorted by code, the row may have to move, so the shown rows are ordered again inside a
        // reset.
        order();
        endResetModel();
    } else {
        emit dataChanged(index(at, 0), index(at, 2));
    }
}

void OVReviewModel::setMaxEntries(int32_t n)
{
    // n - 1 rows remain, so that the next command makes n.
    if (rows_.empty() || n < 0 || rows_.size() < static_cast<size_t>(n)) return;
    dropOldest(rows_.size() - static_cast<size_t>(n) + 1);
}

void OVReviewModel::clearAll()
{
    beginResetModel();
    rows_.clear();
    shown_.clear();
    first_ = 0;
    // Numbering starts again, so the next command is number 1.
    index_ = 0;
    expect_rc_ = false;
    endResetModel();
}

// Takes shown row numbers in any order; duplicates are dropped and numbers out of range are
// ignored.
void OVReviewModel::removeShown(std::vector<int> shown)
{
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    if (shown.empty()) return;
    std::vector<uint64_t> gone;
    for (int r : shown)
        if (r >= 0 && r < static_cast<int>(shown_.size())) gone.push_back(shown_[static_cast<size_t>(r)]);
    beginResetModel();
    std::deque<review_row> kept;
    size_t g = 0;
    for (size_t k = 0; k < rows_.size(); ++k) {
        if (g < gone.size() && gone[g] == first_ + k) {
            ++g;
            continue;
        }
        kept.push_back(std::move(rows_[k]));
    }
    rows_ = std::move(kept);
    // Removing rows from the middle breaks the link between old serials and positions, so the
    // serials start again at 0 and shown_ is rebuilt from the rows kept. The rows keep the numbers
    // they display.
    first_ = 0;
    shown_.clear();
    for (size_t k = 0; k < rows_.size(); ++k)
        if (passes(rows_[k])) shown_.push_back(k);
    order();
    endResetModel();
}

// Counts back from the newest stored command, 1 being the last one, whatever the filter or the
// sort. The pointer refers into rows_, so it must be used before the list changes.
const review_row* OVReviewModel::rollout(int n) const
{
    if (n < 1 || static_cast<size_t>(n) > rows_.size()) return nullptr;
    return &rows_[rows_.size() - static_cast<size_t>(n)];
}

// Hidden errors are refused before any word is looked at. With match_any the first word found
// decides for the row, otherwise the first word missing decides against it. "reg price" then
// accepts "regress mpg" with match_any, and refuses it without.
bool OVReviewModel::passes(const review_row& r) const
{
    if (filter_.hide_errors && r.rc) return false;
    if (filter_.words.isEmpty()) return true;
    const QString text = folded(text_of(r.command), filter_.match_case);
    for (const QString& w : filter_.words) {
        const bool has = text.contains(w);
        if (filter_.match_any && has) return true;
        if (!filter_.match_any && !has) return false;
    }
    // Reached when no word settled it: none was found in match_any mode, or all were found in the
    // other.
    return !filter_.match_any;
}

void OVReviewModel::setFilter(const filter& f)
{
    filter_ = f;
    // The words are folded once here, by the same rule that passes() applies to each command, so
    // that the two can be compared directly.
    for (QString& w : filter_.words) w = folded(w, f.match_case);
    refilter();
}

// Rebuilds shown_ from the stored rows in order of arrival and then sorts it. Since any row may
// come, go or move, the view gets a reset.
void OVReviewModel::refilter()
{
    beginResetModel();
    shown_.clear();
    for (size_t k = 0; k < rows_.size(); ++k)
        if (passes(rows_[k])) shown_.push_back(first_ + k);
    order();
    endResetModel();
}

void OVReviewModel::order()
{
    // With no sort column shown_ is left as built, oldest first.
    if (sort_col_ == -1) return;
    auto row = [this](uint64_t serial) -> const review_row& { return rows_[serial - first_]; };
    std::stable_sort(shown_.begin(), shown_.end(), [&](uint64_t a, uint64_t b) {
        int c = 0;
        if (sort_col_ == COL_COMMAND)
            c = QString::localeAwareCompare(text_of(row(a).command), text_of(row(b).command));
        else if (sort_col_ == COL_RC)
            c = row(a).rc < row(b).rc ? -1 : row(a).rc > row(b).rc ? 1 : 0;
        if (sort_col_ == COL_INDEX) c = a < b ? -1 : a > b ? 1 : 0;
        // Equal keys stay in the order they came.
        if (c == 0) return a < b;
        return desc_ ? c > 0 : c < 0;
    });
}

void OVReviewModel::sortBy(int column, bool descending)
{
    // A column out of range means no sorting. The direction is then forced to ascending, because
    // add() and dropOldest() read desc_ to decide at which end the newest row stands.
    sort_col_ = column >= 0 && column <= COL_RC ? column : -1;
    desc_ = sort_col_ != -1 && descending;
    refilter();
}

// ---- the table ----------------------------------------------------------------------------

OVReviewView::OVReviewView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(false);
    setWordWrap(false);
    setDragEnabled(true);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A header click sorts ascending, then descending; the next click
    // puts the rows back in the order they came.
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        // The table relies on its model being an OVReviewModel; the static casts here and below
        // would be wrong for another class.
        auto* m = static_cast<OVReviewModel*>(model());
        if (m->sortColumn() != col) m->sortBy(col, false);
        else if (!m->sortDescending()) m->sortBy(col, true);
        else m->sortBy(-1, false);
        horizontalHeader()->setSortIndicatorShown(m->sortColumn() != -1);
        horizontalHeader()->setSortIndicator(m->sortColumn(), m->sortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setObjectName("reviewView/header");
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Shown without a loop of its own, as the pane's other menu is.
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { headerMenu()->popup(horizontalHeader()->mapToGlobal(at)); });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { saveColumnLayout(); });
    kit_observe("OVApplyWindowSettingsNotification", this, [this] {
        // The same notification serves two requests: go back to the default columns, or read the
        // stored layout again.
        if (OVPreferences::applyWindowSettingsUseDefaults()) restoreColumnDefaults();
        else restoreColumnLayout();
    });
}

OVReviewView::~OVReviewView() { kit_unobserve(this); }

namespace {
constexpr const char* kColumnsKey = "OVReviewView Columns";
}

// Made at first use and kept for later calls, so the model must be set before. The command column
// gets no entry, since it cannot be hidden.
QMenu* OVReviewView::headerMenu()
{
    if (!header_menu_) {
        header_menu_ = new QMenu(this);
        header_menu_->setObjectName("reviewView/headerMenu");
        for (int col = 0; col < model()->columnCount(); ++col) {
            if (col == OVReviewModel::COL_COMMAND) continue;
            const QString id = model()->headerData(col, Qt::Horizontal, Qt::UserRole).toString();
            QString title = model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
            if (title.isEmpty()) title = id;
            QAction* a = header_menu_->addAction(title);
            a->setObjectName(QStringLiteral("reviewView/column/") + id);
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, [this, col] { toggleColumn(col); });
        }
        header_menu_->addSeparator();
        QAction* r = header_menu_->addAction(localizedUIStringForCKey("POPUP_RESTORE_COLUMN_DEFAULT"));
        r->setObjectName("reviewView/restoreColumnDefaults");
        connect(r, &QAction::triggered, this, [this] { restoreColumnDefaults(); });
        // The check marks follow the columns each time the menu opens.
        connect(header_menu_, &QMenu::aboutToShow, this, [this] {
            for (int col = 0; col < model()->columnCount(); ++col) {
                const QString id = model()->headerData(col, Qt::Horizontal, Qt::UserRole).toString();
                if (QAction* a = header_menu_->findChild<QAction*>(QStringLiteral("reviewView/column/") + id))
                    a->setChecked(!isColumnHidden(col));
            }
        });
    }
    return header_menu_;
}

void OVReviewView::toggleColumn(int column)
{
    // The same refusal as in the menu, for callers that pass the column directly.
    if (column == OVReviewModel::COL_COMMAND || column < 0 || column >= model()->columnCount()) return;
    setColumnHidden(column, !isColumnHidden(column));
    saveColumnLayout();
}

void OVReviewView::restoreColumnDefaults()
{
    auto* m = static_cast<OVReviewModel*>(model());
    m->sortBy(-1, false);
    horizontalHeader()->setSortIndicatorShown(false);
    QHeaderView* h = horizontalHeader();
    const QSignalBlocker quiet(h);  // one store at the end, not one per move
    for (int col = 0; col < m->columnCount(); ++col) {
        h->moveSection(h->visualIndex(col), col);
        setColumnHidden(col, false);
    }
    resizeColumnToContents(OVReviewModel::COL_INDEX);
    resizeColumnToContents(OVReviewModel::COL_RC);
    saveColumnLayout();
}

void OVReviewView::saveColumnLayout()
{
    // The header state is binary, so it is stored as Base64 text.
    kit_pref_set_text(kColumnsKey, horizontalHeader()->saveState().toBase64().constData());
}

// Returns false, with the present layout kept, when nothing is stored, when Qt refuses the stored
// state, or when that state hides the command column.
bool OVReviewView::restoreColumnLayout()
{
    const std::string v = kit_pref_text(kColumnsKey);
    if (v.empty()) return false;
    QHeaderView* h = horizontalHeader();
    // Kept because the stored state is already applied by the time the command column can be
    // checked.
    const QByteArray before = h->saveState();
    if (!h->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(v)))) return false;
    // The command column never hides, whatever the stored layout says.
    if (isColumnHidden(OVReviewModel::COL_COMMAND)) {
        h->restoreState(before);
        return false;
    }
    return true;
}

// Sorted, because the selection model gives the rows in the order of its ranges. Copying, saving
// and running then follow the order on the screen.
std::vector<int> OVReviewView::selectedShownRows() const
{
    std::vector<int> rows;
    if (!selectionModel()) return rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Line feeds stand between the commands; last_eol adds one after the last, as a script or file
// needs, while the prompt and the clipboard go without. An empty selection gives an empty text.
QByteArray OVReviewView::selectedCommands(bool last_eol) const
{
    auto* m = static_cast<OVReviewModel*>(model());
    QByteArray out;
    const std::vector<int> rows = selectedShownRows();
    for (size_t k = 0; k < rows.size(); ++k) {
        if (k) out += '\n';
        out += m->shownRow(rows[k]).command;
    }
    if (last_eol && !rows.empty()) out += '\n';
    return out;
}

// Puts the selected commands into the Command pane and, with submit, runs them. With nothing
// selected it returns false and leaves the pane's text alone.
bool OVReviewView::typeSelectionThenEnter(bool submit)
{
    const QByteArray text = selectedCommands(false);
    if (selectedShownRows().empty()) return false;
    shell_set_command_text(text.constData());
    if (submit) shell_submit_command();
    return true;
}

void OVReviewView::mousePressEvent(QMouseEvent* e)
{
    // The base class runs first, so the selection read below already includes this click.
    QTableView::mousePressEvent(e);
    if (e->button() != Qt::LeftButton) return;
    // One row clicked goes into the Command pane; several empty it.
    if (selectedShownRows().size() > 1) shell_set_command_text("");
    else typeSelectionThenEnter(false);
}

void OVReviewView::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) typeSelectionThenEnter(true);
}

void OVReviewView::keyPressEvent(QKeyEvent* e)
{
    // With this preference on, the keys below work on the list itself; other keys still go on to
    // the prompt.
    if (kit_pref_value("revkeyboard") == "1") {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: typeSelectionThenEnter(true); return;
        case Qt::Key_Space: typeSelectionThenEnter(false); return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: QTableView::keyPressEvent(e); return;
        case Qt::Key_Delete:
            if (shared_review) shared_review->deleteSelected();
            return;
        default: break;
        }
    }
    // Typing in the Review types at the prompt.
    if (QWidget* c = shell_command_view()) {
        // The focus moves first, so that the keys after this one reach the command view directly.
        // This one is sent on as a new event, because the original is still being delivered to the
        // table.
        c->setFocus();
        QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text());
        QApplication::sendEvent(c, &copy);
    }
}

void OVReviewView::contextMenuEvent(QContextMenuEvent* e)
{
    // The row under the mouse is selected first.
    const QModelIndex at = indexAt(e->pos());
    // A row that is already selected keeps the whole selection, so the menu can act on several
    // rows.
    if (at.isValid() && !selectionModel()->isRowSelected(at.row(), {})) selectRow(at.row());
    if (!shared_review) return;
    // Shown without a loop of its own, so a script can choose from it.
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu has to outlive this function and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName("reviewContextMenu");
    // The pane's own actions, on as they are.
    const std::pair<const char*, const char*> items[] = {
        {"reviewCut", "EDIT_CUT"},
        {"reviewCopy", "EDIT_COPY"},
        {"reviewDelete", "EDIT_DELETE"},
        {nullptr, nullptr},
        {"reviewSelectAll", "POPUP_SELECT_ALL"},
        {"reviewClearAll", "POPUP_CLEAR_ALL"},
        {nullptr, nullptr},
        {"reviewDoSelected", "POPUP_DO_SELECTED"},
        {"reviewSendToDoedit", "POPUP_SEND_SELECTED_TO_DOEDIT"},
        {nullptr, nullptr},
        {"reviewSaveAll", "POPUP_SAVE_ALL_TO"},
        {"reviewSaveSelected", "POPUP_SAVE_SELECTED_TO"},
        {nullptr, nullptr},
    };
    // The names must match those given to addPaneAction() in the pane's constructor, as the
    // actions are looked up among its direct children. A pair of nulls stands for a separator.
    for (const auto& [action, title] : items) {
        if (!action) menu->addSeparator();
        else
            kit_menu_forward(menu, shared_review->findChild<QAction*>(action, Qt::FindDirectChildrenOnly),
                             localizedMacMenuStringForCKey(title));
    }
    // The Windows preferences at the page that holds the History's keys.
    QAction* prefs = menu->addAction(localizedMacMenuStringForCKey("EDIT_PREFERENCES"));
    prefs->setObjectName("windowPreferencesAction");
    connect(prefs, &QAction::triggered, menu, [] { OVPrefsWindowController::runWindowPreferenceWithIndex(2); });
    menu->popup(e->globalPos());
}

// ---- the pane -----------------------------------------------------------------------------

OVReviewPane* OVReviewPane::sharedInstance() { return shared_review; }

// Builds the filter field and the table, then the actions, then their validators, which are set by
// walking the actions made before. The search settings are applied at the end, once the widgets
// and the model they touch exist.
OVReviewPane::OVReviewPane(QWidget* parent) : QWidget(parent)
{
    setObjectName("reviewPane");
    shared_review = this;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    filter_ = new QLineEdit(this);
    filter_->setObjectName("reviewFilter");
    filter_->setClearButtonEnabled(true);
    layout->addWidget(filter_);
    model_ = new OVReviewModel;
    model_->setParent(this);
    view_ = new OVReviewView(this);
    view_->setObjectName("reviewView");
    view_->setModel(model_);
    view_->horizontalHeader()->setSectionResizeMode(OVReviewModel::COL_COMMAND, QHeaderView::Stretch);
    view_->setColumnWidth(OVReviewModel::COL_INDEX, 34);
    view_->setColumnWidth(OVReviewModel::COL_RC, 40);
    // After setModel(), since the header has no sections to restore without a model, and after the
    // default widths, so that a stored layout replaces them.
    view_->restoreColumnLayout();
    layout->addWidget(view_, 1);
    // A child of the table outside the layout, so it can lie over the empty list;
    // showNoFilterResults() gives it its size.
    no_results_ = new QLabel(view_);
    no_results_->setObjectName("noFilterResultsView");
    no_results_->setText(QStringLiteral("NoFilterResults"));
    no_results_->setAlignment(Qt::AlignCenter);
    no_results_->hide();

    addPaneAction("reviewCopy", [this] { copySelected(); });
    addPaneAction("reviewCut", [this] {
        // The copy has to come first, as deleting removes the commands it reads.
        copySelected();
        deleteSelected();
    });
    addPaneAction("reviewDelete", [this] { deleteSelected(); });
    addPaneAction("reviewSelectAll", [this] {
        view_->setFocus();
        view_->selectAll();
    });
    addPaneAction("reviewClearAll", [this] { model_->clearAll(); });
    addPaneAction("reviewDoSelected", [this] { doSelected(); });
    addPaneAction("reviewSendToDoedit", [this] { sendToDofileEditor(); });
    addPaneAction("reviewSaveAll", [this] { saveReview(true); });
    addPaneAction("reviewSaveSelected", [this] { saveReview(false); });
    // Triggering one of these only flips its preference. The observer set below then runs
    // setSearchPredicate(), which sets the check mark and the filter, so a change made elsewhere
    // has the same effect.
    for (const char* key : {"reviewSearchHideErrors", "reviewSearchMatchCase", "reviewSearchMatchAny"})
        addPaneAction(key, [key] { kit_pref_set_bool(key, !kit_pref_bool(key)); }, true);
    // On as the context menu offers them, and for the Edit menu's items
    // that the History takes over while it has the keys: those of the
    // selection with a selection, the others with any command listed.
    for (QAction* a : actions()) {
        // The names sort the actions into two groups; the three search switches belong to neither
        // and get no validator.
        const QString n = a->objectName();
        if (n == QLatin1String("reviewCopy") || n == QLatin1String("reviewCut") || n == QLatin1String("reviewDelete") ||
            n == QLatin1String("reviewDoSelected") || n == QLatin1String("reviewSendToDoedit") ||
            n == QLatin1String("reviewSaveSelected"))
            kit_action_set_validator(a, [this](QAction*) { return !view_->selectedShownRows().empty(); });
        else if (n == QLatin1String("reviewSelectAll") || n == QLatin1String("reviewClearAll") || n == QLatin1String("reviewSaveAll"))
            kit_action_set_validator(a, [this](QAction*) { return view_->model()->rowCount() > 0; });
    }

    filter_->installEventFilter(this);
    connect(filter_, &QLineEdit::textChanged, this, [this] { setSearchPredicate(); });
    for (const char* key : {"reviewSearchHideErrors", "reviewSearchMatchCase", "reviewSearchMatchAny"})
        kit_pref_observe(key, this, [this] { setSearchPredicate(); });
    setSearchPredicate();
}

OVReviewPane::~OVReviewPane()
{
    kit_pref_unobserve(this);
    if (shared_review == this) shared_review = nullptr;
}

bool OVReviewPane::eventFilter(QObject* o, QEvent* e)
{
    // A click in the filter field types there, whichever window is active.
    if (o == filter_ && e->type() == QEvent::MouseButtonPress) filter_->setFocus(Qt::MouseFocusReason);
    // Escape empties the filter; Return and Tab go back to the prompt.
    if (o == filter_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) {
            filter_->clear();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // The key is consumed even without a command view, so Return and Tab have no other
            // effect in the field.
            if (QWidget* c = shell_command_view()) c->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void OVReviewPane::addPaneAction(const char* name, std::function<void()> fn, bool checkable)
{
    auto* a = new QAction(QString::fromLatin1(name), this);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(checkable);
    connect(a, &QAction::triggered, this, [fn] { fn(); });
    addAction(a);
}

// Gathers the filter from the field and the three preferences, and runs at each change of one of
// them. The text is split at white space, so "  reg   price " gives two words and a blank field
// gives none.
void OVReviewPane::setSearchPredicate()
{
    OVReviewModel::filter f;
    f.hide_errors = kit_pref_bool("reviewSearchHideErrors");
    f.match_case = kit_pref_bool("reviewSearchMatchCase");
    f.match_any = kit_pref_bool("reviewSearchMatchAny");
    for (const QString& w : filter_->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        f.words << w;
    for (QAction* a : actions()) {
        if (a->objectName() == QLatin1String("reviewSearchHideErrors")) a->setChecked(f.hide_errors);
        if (a->objectName() == QLatin1String("reviewSearchMatchCase")) a->setChecked(f.match_case);
        if (a->objectName() == QLatin1String("reviewSearchMatchAny")) a->setChecked(f.match_any);
    }
    model_->setFilter(f);
    // The row count is right only after setFilter() has rebuilt the list.
    showNoFilterResults(f.any() && model_->rowCount() == 0);
}

void OVReviewPane::showNoFilterResults(bool show)
{
    if (show) {
        no_results_->setGeometry(view_->rect());
        no_results_->show();
        no_results_->raise();
    } else {
        no_results_->hide();
    }
}

// Runs after a command was appended, with was_at_end telling whether the list stood at its end
// before that.
void OVReviewPane::rowAdded(bool was_at_end)
{
    // The index column grows with the numbers, never narrows.
    const int64_t n = model_->lastIndex();
    // From number 1000 the column needs 40 pixels and from 10000 it needs 46. Below that need is
    // 0, so the present width stays.
    const int need = n > 9999 ? 46 : n > 999 ? 40 : 0;
    if (need > view_->columnWidth(OVReviewModel::COL_INDEX)) view_->setColumnWidth(OVReviewModel::COL_INDEX, need);
    // A user who has scrolled up to read is not pulled back down.
    if (was_at_end) view_->scrollToBottom();
    if (model_->currentFilter().any()) showNoFilterResults(model_->rowCount() == 0);
}

void OVReviewPane::copySelected()
{
    const QByteArray t = view_->selectedCommands(false);
    // With no selection the clipboard keeps what it holds.
    if (!view_->selectedShownRows().empty()) QApplication::clipboard()->setText(text_of(t));
}

void OVReviewPane::deleteSelected() { model_->removeShown(view_->selectedShownRows()); }

void OVReviewPane::sendToDofileEditor()
{
    // A new script with each selected command on a line of its own.
    if (OVDocumentController::newDocumentWithText)
        OVDocumentController::newDocumentWithText(view_->selectedCommands(true));
}

void OVReviewPane::doSelected()
{
    // The commands are submitted one by one, going down the list as shown.
    for (int r : view_->selectedShownRows()) submitCStringCommand(model_->shownRow(r).command.constData());
}

int OVReviewPane::writeCommands(const QString& path, const QByteArray& text)
{
    // Into a new file beside the target, renamed over it once whole, so a
    // failed save (or one a SIGTERM ends) leaves the old file as it was.
    const QByteArray target = QFile::encodeName(path);
    file_dest dest;
    file_stage out;
    bool ok = file_dest_find(target.constData(), &dest) == 0 && out.open(dest) == 0;
    // A short write counts as a failure, so a partly written file does not reach commit(). The
    // steps run only as long as ok holds, and a failure in one of them ends in the alert and a
    // return of 1.
    if (ok) ok = io_write_full64(out.fd(), text.constData(), text.size()) == text.size();
    if (ok) ok = out.commit(file_user_mode(0)) == 0;
    if (ok) return 0;
    gui_alert_critical(localizedUIStringForCKey("MSGBOX_PROBLEM_SAVING_TO_DISK"), path);
    return 1;
}

void OVReviewPane::saveReview(bool all)
{
    const QString path = ov_panel_path(true, localizedUIStringForCKey("REVIEW_LBL_SAVE_REVIEW_CONTENTS"),
                                       localizedUIStringForCKey("FN_UNTITLED") + QStringLiteral(".do"),
                                       {QStringLiteral("*.do")});
    // An empty path means that no file was chosen, so nothing is written and no alert appears.
    if (path.isEmpty()) return;
    QByteArray text;
    if (all) {
        // This goes through the shown rows, so "all" means the commands listed: those the filter
        // hides are left out, and the present sort order is kept.
        for (int r = 0; r < model_->rowCount(); ++r) text += model_->shownRow(r).command + '\n';
    } else {
        text = view_->selectedCommands(true);
    }
    writeCommands(path, text);
}

// ---- the engine's entry points ------------------------------------------------------------

void mw_review_append(const char* text, int expect_rc)
{
    OVReviewPane* p = shared_review;
    if (!p || !text) return;
    QScrollBar* sb = p->reviewView()->verticalScrollBar();
    // Read before the row is added, because a longer list raises the maximum and the bar would no
    // longer seem to be at its end.
    const bool at_end = sb->value() >= sb->maximum();
    // cmd_rc serves as the code of the row when the caller expects none to follow.
    p->model()->appendRow(QByteArray(text), expect_rc != 0, cmd_rc);
    // The follow-up is queued, so it runs from the event loop after this call has returned. With p
    // as its context, Qt discards it if the pane is destroyed first.
    QMetaObject::invokeMethod(p, [p, at_end] { p->rowAdded(at_end); }, Qt::QueuedConnection);
}

void mw_review_record_rc(int32_t rc)
{
    if (OVReviewPane* p = shared_review) p->model()->recordRC(rc);
}

void mw_review_set_max(int32_t count)
{
    if (OVReviewPane* p = shared_review) p->model()->setMaxEntries(count);
}

// Returns false and leaves out untouched when there is no pane or n is out of range. The command
// is copied out, so the caller does not depend on the row staying in the list.
bool mw_review_rollout(int n, QByteArray* out)
{
    OVReviewPane* p = shared_review;
    const review_row* r = p ? p->model()->rollout(n) : nullptr;
    if (!r) return false;
    *out = r->command;
    return true;
}
