/*
 * Puts a find bar above the Data Editor's grid and runs its searches. Return, the arrows and the
 * Find Next and Previous actions all lead to findTextForwards, which passes the bar's options
 * through dfb_find_string to the grid's deg_find_next. That call pumps events, so Cancel, or even
 * the closing of the window, can arrive in the middle of a search; pointers are therefore checked
 * again after it. The outcome is kept in dfb_last for the script verbs, and the options are kept
 * as preferences that a new bar reads.
 */
#include "gui/dataeditor/de_findbar.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/startup.h"
#include "dataeditor/de_find.h"
#include "dataeditor/de_grid.h"
#include "gui/dataeditor/de_grid_view.h"
#include "gui/dataeditor/de_window.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/widgets/find_arrows.h"
#include "gui/shell/widgets/gradient_box.h"
#include "gui/shell/widgets/search_field.h"
#include "gui/shell/widgets/status_window.h"

namespace {

constexpr int DFB_HEIGHT = 30;
constexpr double DFB_SLIDE_SECONDS = 0.1;
// A search has to last this long before the progress bar and the Cancel label appear.
constexpr int DFB_BUSY_DELAY_MS = 500;
constexpr const char* DFB_MATCHES = "dataEditorFindMatches";
constexpr const char* DFB_MATCH_CASE = "dataEditorFindMatchCase";
constexpr const char* DFB_IGNORE_DIACRITICS = "dataEditorFindIgnoreDiacritics";

// One for the whole program, overwritten by each search in whichever bar; de_find_last hands out a
// copy.
de_find_outcome dfb_last;
// The image name of the last wrapped search. Later searches that do not wrap leave it, so
// stateText can still report it.
const char* dfb_wrap_image = "";

QColor dfb_white(double w) { return QColor::fromRgbF(static_cast<float>(w), static_cast<float>(w), static_cast<float>(w), 1); }

// One line of the options menu. The tag is what validateMenuItem and searchMenuAction switch on,
// so the three must be changed together.
struct dfb_item {
    int tag;
    const char* name;
    const char* key;
};
const dfb_item kItems[] = {
    {1, "containsItem", "FIND_MENU_CONTAINS"},
    {2, "wholeCellItem", "FIND_MENU_WHOLE_CELL"},
    {3, "matchCaseItem", "FIND_MENU_MATCH_CASE"},
    {4, "ignoreDiacriticsItem", "FIND_MENU_IGNORE_DIACRITICS"},
};

// The window's search: the grid's find_next. The window (and with it this
// bar and the grid view) may be gone when it returns, the search having
// pumped events: nothing is touched then but the outcome.
bool dfb_find_string(QPointer<OVDataEditorWindowController> w, const QString& text, const deg_find_opts& o)
{
    // Reset before anything can fail: a search that finds no window or grid still counts as run,
    // with nothing left over from the one before.
    dfb_last = de_find_outcome{};
    dfb_last.ran = true;
    if (!w) return false;
    QPointer<OVDataEditorGridView> v = w->gridView();
    deGrid* g = v ? v->grid() : nullptr;
    if (!g) return false;
    const QByteArray t = text.toUtf8();
    bool released = false;
    const bool found = deg_find_next(g, t.constData(), o, &released);
    dfb_last.found = found;
    dfb_last.released = released;
    // The grid may have been freed during the search, so g must not be read before this test. A
    // view that now shows another grid ends it as well.
    if (released || !v || v->grid() != g) return false;
    dfb_last.hit = g->find_hit;
    dfb_last.wrapped = g->find_wrapped;
    // A cancel counts only when there is no hit: one that comes too late to prevent a match leaves
    // the search found.
    dfb_last.cancelled = g->find_cancel && g->find_hit < 0;
    if (found) {
        // A match ends an edit in progress; the keys stay where they were.
        QPointer<QWidget> focus = QApplication::focusWidget();
        v->cancelEdit();
        if (focus && focus != v) focus->setFocus(Qt::OtherFocusReason);
        v->updateScrollBars();
        v->update();
        emit v->currentCellChanged();
    }
    return found;
}

}  // namespace

de_find_outcome de_find_last() { return dfb_last; }

OVDataEditorFindViewController::OVDataEditorFindViewController(OVDataEditorWindowController* owner)
    : QObject(owner), owner_(owner)
{
    // of() finds the bar by this name; with another one it would make a second bar for the window.
    setObjectName("findViewController");
    find_view_ = new OVGradientBox(owner);
    find_view_->setObjectName("findView");
    find_view_->setFillStartingColor(dfb_white(0.941));
    find_view_->setFillEndingColor(dfb_white(0.894));
    // Starts closed: slideTo grows the bar from whatever height it has.
    find_view_->setFixedHeight(0);
    auto* row = new QHBoxLayout(find_view_);
    row->setContentsMargins(6, 3, 6, 3);

    search_field_ = new OVSearchFieldCell(find_view_);
    search_field_->setObjectName("searchField");
    search_field_->installEventFilter(this);
    search_menu_ = new QMenu(find_view_);
    search_menu_->setObjectName("searchMenu");
    for (const dfb_item& it : kItems) {
        QAction* a = search_menu_->addAction(localizedUIStringForCKey(it.key));
        a->setObjectName(it.name);
        a->setData(it.tag);
        a->setCheckable(true);
        // The validator also sets the check mark, so the menu is brought up to date each time it
        // is about to show.
        kit_action_set_validator(a, [this](QAction* x) { return validateMenuItem(x); });
        connect(a, &QAction::triggered, this, [this, a] { searchMenuAction(a); });
        // Parts the two ways of matching, of which one is in force, from the independent switches.
        if (it.tag == 2) search_menu_->addSeparator();
    }
    connect(search_menu_, &QMenu::aboutToShow, this, [this] { kit_menu_validate(search_menu_); });
    QAction* options = search_field_->addAction(QIcon(), QLineEdit::LeadingPosition);
    options->setObjectName("searchMenuButton");
    connect(options, &QAction::triggered, this,
            [this] { search_menu_->popup(search_field_->mapToGlobal(QPoint(0, search_field_->height()))); });
    // The field's own action only clears the status; searching is Return's.
    connect(search_field_, &QLineEdit::textEdited, this, [this] { clearStatus(); });

    status_field_ = new QLabel(find_view_);
    status_field_->setObjectName("statusField");
    status_field_->setMinimumWidth(140);
    status_field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    progress_ = new QProgressBar(find_view_);
    progress_->setObjectName("progressIndicator");
    // An empty range makes Qt show a moving busy indicator instead of a percentage, as the length
    // of a search is not known.
    progress_->setRange(0, 0);
    progress_->setFixedWidth(60);
    progress_->setTextVisible(false);
    progress_->hide();

    QWidget* arrows = ov_find_arrows_new(find_view_, &previous_, &next_);
    connect(previous_, &QToolButton::clicked, this, [this] { findTextForwards(false); });
    connect(next_, &QToolButton::clicked, this, [this] { findTextForwards(true); });

    done_button_ = new QPushButton(localizedUIStringForCKey("BTN_DONE"), find_view_);
    done_button_->setObjectName("doneButton");
    connect(done_button_, &QPushButton::clicked, this, [this] { doneAction(); });

    row->addWidget(search_field_, 1);
    row->addWidget(status_field_);
    row->addWidget(progress_);
    row->addWidget(arrows);
    row->addWidget(done_button_);

    busy_timer_ = new QTimer(this);
    busy_timer_->setSingleShot(true);
    connect(busy_timer_, &QTimer::timeout, this, [this] { startBusy(); });

    matches_ = kit_pref_bool(DFB_MATCHES);
    match_case_ = kit_pref_bool(DFB_MATCH_CASE);
    ignore_diacritics_ = kit_pref_bool(DFB_IGNORE_DIACRITICS);

    // Above the grid and its panes, below the status strip.
    QWidget* body = owner->centralWidget();
    auto* column = body ? qobject_cast<QVBoxLayout*>(body->layout()) : nullptr;
    if (column) {
        // The bar goes in just before the widget named "splitView", or at the top if there is
        // none. Without a vertical layout in the window's body it is not placed in a layout at
        // all.
        int at = 0;
        for (int i = 0; i < column->count(); ++i)
            if (QWidget* item = column->itemAt(i)->widget(); item && item->objectName() == QLatin1String("splitView")) at = i;
        column->insertWidget(at, find_view_);
    }
    find_view_->hide();
}

// The field may be gone before the bar (both are the window's children);
// Qt drops a destroyed filter by itself.
OVDataEditorFindViewController::~OVDataEditorFindViewController() = default;

// The bar is a direct child of its window and is found that way, so no table of bars is kept and
// it goes with the window. Gives null for a null window, or when there is no bar and make is
// false.
OVDataEditorFindViewController* OVDataEditorFindViewController::of(OVDataEditorWindowController* w, bool make)
{
    if (!w) return nullptr;
    auto* bar = w->findChild<OVDataEditorFindViewController*>(QStringLiteral("findViewController"), Qt::FindDirectChildrenOnly);
    if (!bar && make) bar = new OVDataEditorFindViewController(w);
    return bar;
}

// Animates in place, blocking for about a tenth of a second without running the event loop. The
// height follows the clock, not a count of steps, so slow painting skips heights rather than
// taking longer. Opening from 0 to 30, 50 ms gives t = 0.5 and height 15; at t = 1 the height is
// exactly the target.
void OVDataEditorFindViewController::slideTo(int target)
{
    const int from = find_view_->height();
    if (target > 0) find_view_->show();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const double t = std::min(1.0, static_cast<double>(clock.elapsed()) / (DFB_SLIDE_SECONDS * 1000));
        find_view_->setFixedHeight(from + static_cast<int>((target - from) * t));
        // Layout and painting are forced here, since requests left to the event loop would wait
        // until the slide is over.
        if (QWidget* p = find_view_->parentWidget(); p && p->layout()) p->layout()->activate();
        if (find_view_->isVisible()) find_view_->repaint();
        if (t >= 1.0) break;
        QThread::msleep(10);
    }
    // Hidden only after the slide; hiding it first would make the bar vanish at once.
    if (target == 0) find_view_->hide();
}

void OVDataEditorFindViewController::showWindow(bool show)
{
    if (!owner_) return;
    OVDataEditorGridView* grid = owner_->gridView();
    QWidget::setTabOrder(done_button_, grid);
    // Repeating the current state does not slide again, so Find Next can ask for the bar every
    // time.
    if (show == shown_) return;
    shown_ = show;
    if (show) {
        slideTo(DFB_HEIGHT);
        return;
    }
    slideTo(0);
    // The search field is hidden now, so the keys go back to the grid.
    grid->setFocus(Qt::OtherFocusReason);
}

void OVDataEditorFindViewController::clearStatus() { status_field_->clear(); }

// Called by the timer, which can fire in mid-search only because the search pumps events.
void OVDataEditorFindViewController::startBusy()
{
    progress_->show();
    done_button_->setText(localizedUIStringForCKey("BTN_CANCEL"));
}

void OVDataEditorFindViewController::setBusy(bool busy)
{
    // Stopped in both cases: a shot still pending when a search ends would otherwise show the
    // progress bar with nothing running.
    busy_timer_->stop();
    if (busy) {
        // Short searches never flicker.
        busy_timer_->start(DFB_BUSY_DELAY_MS);
        return;
    }
    done_button_->setText(localizedUIStringForCKey("BTN_DONE"));
    progress_->hide();
}

bool OVDataEditorFindViewController::findTextForwards(bool forward)
{
    // Tells after the search whether this bar still exists; no member may be touched before that
    // is checked.
    const QPointer<OVDataEditorFindViewController> self(this);
    clearStatus();
    setBusy(true);
    // The options are copied for this search; a change in the menu while it runs counts from the
    // next one.
    deg_find_opts o;
    o.forward = forward;
    o.whole = matches_;
    o.match_case = match_case_;
    o.ignore_diacritics = ignore_diacritics_;
    const bool found = dfb_find_string(owner_, search_field_->text(), o);
    // The window, and this bar with it, may have gone meanwhile.
    if (!self || !owner_) return false;
    setBusy(false);
    const deGrid* g = owner_->gridView()->grid();
    // The window can outlive its grid. The busy state is already cleared here, and the status
    // stays empty.
    if (!g) return found;
    if (found && g->find_wrapped) {
        dfb_wrap_image = forward ? "wrapForwards" : "wrapBackwards";
        // No separator is added after install_dir, so it has to end with one.
        const QImage image(QString::fromLocal8Bit(install_dir) + QStringLiteral("gui/images/") +
                           QLatin1String(dfb_wrap_image) + QStringLiteral(".png"));
        OVStatusWindow::setWindowViewImage(owner_, owner_->gridView(), image);
        status_field_->setText(localizedUIStringForCKey(forward ? "FIND_LBL_SEARCH_WRAPPED" : "FIND_LBL_SEARCH_WRAPPED_BACKWARDS"));
    } else if (!found && !g->find_cancel) {
        status_field_->setText(localizedUIStringForCKey("FIND_LBL_NOT_FOUND"));
    }
    return found;
}

// Done and Escape both come here. During a search the first press only asks it to stop and the bar
// stays; a press with no search running closes the bar. This holds from the start of the search,
// before the label has changed to Cancel.
void OVDataEditorFindViewController::doneAction()
{
    deGrid* g = owner_ ? owner_->gridView()->grid() : nullptr;
    if (g) {
        g->find_cancel = 1;
        // While a search runs the button is its Cancel.
        if (g->find_busy) return;
    }
    showWindow(false);
}

// Sets the check mark as a side effect and returns whether the item is enabled.
bool OVDataEditorFindViewController::validateMenuItem(QAction* item) const
{
    switch (item->data().toInt()) {
    case 1: item->setChecked(!matches_); return true;
    case 2: item->setChecked(matches_); return true;
    // Ignoring diacritics rules out matching case: the item is shown unchecked and disabled.
    case 3: item->setChecked(match_case_ && !ignore_diacritics_); return !ignore_diacritics_;
    case 4: item->setChecked(ignore_diacritics_); return true;
    default: return true;
    }
}

void OVDataEditorFindViewController::searchMenuAction(QAction* item)
{
    // The state before the click: the menu shows it as validated.
    validateMenuItem(item);
    // The click has already toggled the checkable item, so its mark is first put back to the state
    // the members describe, and was is that state.
    const bool was = item->isChecked();
    switch (item->data().toInt()) {
    // Either item of the pair flips it. With whole cell in force, Contains was unchecked, so was
    // is false and matches_ becomes false; with Contains in force, was is true and matches_
    // becomes true.
    case 1: kit_pref_set_bool(DFB_MATCHES, matches_ = was); break;
    case 2: kit_pref_set_bool(DFB_MATCHES, matches_ = !was); break;
    case 3: kit_pref_set_bool(DFB_MATCH_CASE, match_case_ = !match_case_); break;
    case 4:
        ignore_diacritics_ = !ignore_diacritics_;
        kit_pref_set_bool(DFB_IGNORE_DIACRITICS, ignore_diacritics_);
        // The stored match-case setting is cleared too, so it does not come back when diacritics
        // count again.
        if (ignore_diacritics_) kit_pref_set_bool(DFB_MATCH_CASE, match_case_ = false);
        break;
    default: break;
    }
    // The old status belongs to a search made with other options.
    clearStatus();
}

bool OVDataEditorFindViewController::eventFilter(QObject* o, QEvent* e)
{
    if (o == search_field_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            doneAction();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Return searches forwards, Shift+Return backwards. The key is swallowed, so the field
            // does not act on it as well.
            findTextForwards(!(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

// The bar as text for the session scripts, one fact to a line and the last without a line end.
// Whole-cell matching with case gives "options whole case".
std::string OVDataEditorFindViewController::stateText() const
{
    std::string s = std::string("bar ") + (shown_ ? "shown" : "hidden") + " height " + std::to_string(find_view_->height()) + "\n";
    s += "text \"" + search_field_->text().toStdString() + "\"\n";
    s += "status \"" + status_field_->text().toStdString() + "\"\n";
    s += "done \"" + done_button_->text().toStdString() + "\"\n";
    s += std::string("options ") + (matches_ ? "whole" : "contains") + (match_case_ ? " case" : "") +
         (ignore_diacritics_ ? " diacritics" : "") + "\n";
    s += std::string("wrap image \"") + dfb_wrap_image + "\"";
    return s;
}

void de_findbar_install_actions(OVDataEditorWindowController* w)
{
    // One menu command: tag 1 opens the bar, 2 searches forwards, 3 backwards.
    struct row {
        int tag;
        const char* key;
        const char* shortcut;
    };
    const row rows[] = {{1, "EDIT_FIND", "Ctrl+F"}, {2, "EDIT_FIND_NEXT", "Ctrl+G"}, {3, "EDIT_FIND_PREVIOUS", "Ctrl+Shift+G"}};
    const QPointer<OVDataEditorWindowController> win(w);
    for (const row& r : rows) {
        auto* a = new QAction(localizedMacMenuStringForCKey(r.key), w);
        a->setObjectName("findAction");
        a->setData(r.tag);
        a->setShortcut(QKeySequence(QString::fromLatin1(r.shortcut)));
        a->setShortcutContext(Qt::WindowShortcut);
        kit_action_set_validator(a, [win](QAction*) {
            const deGrid* g = win ? win->gridView()->grid() : nullptr;
            // Refused while a search runs, because its event pumping could otherwise let a
            // shortcut start a second search inside the first.
            return g && !g->find_busy && !g->creating && !gui_interface_locked();
        });
        const int tag = r.tag;
        QObject::connect(a, &QAction::triggered, w, [win, a, tag] {
            // Checked again at the moment of use, since the state may have changed after the
            // action was last validated.
            if (!win || !kit_action_validate(a)) return;
            OVDataEditorFindViewController* bar = OVDataEditorFindViewController::of(win, true);
            // The bar comes first in each case, so Find Next with a hidden bar opens it and
            // searches for the text in its field.
            bar->showWindow(true);
            if (tag == 1) {
                bar->searchField()->setFocus(Qt::OtherFocusReason);
                bar->searchField()->selectAll();
            } else {
                bar->findTextForwards(tag == 2);
            }
        });
        w->addAction(a);
    }
}

namespace {

// delater click|close|escape OBJECT: the click, the close or an Escape
// key posted, so that the pumps of whatever the next verb starts deliver it.
std::string dfb_later(const std::vector<std::string>& w)
{
    // The code below relies on kit_script_fail not returning, as it uses w[1] and the object
    // without another test.
    if (w.size() != 2 || (w[0] != "click" && w[0] != "close" && w[0] != "escape"))
        kit_script_fail("delater needs click, close or escape and an object");
    std::string why;
    auto* o = qobject_cast<QWidget*>(kit_object_find(w[1], &why));
    if (!o) kit_script_fail(why.empty() ? w[1] + " is not a widget" : why);
    // Qt takes over the posted event and deletes it after delivery. The other two verbs use a
    // queued call, which likewise waits for the next event processing.
    if (w[0] == "escape") QCoreApplication::postEvent(o, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    else QMetaObject::invokeMethod(o, w[0] == "click" ? "click" : "close", Qt::QueuedConnection);
    return {};
}

}  // namespace

void de_findbar_install()
{
    kit_script_verb_add("delater", dfb_later);
    // defind: the outcome of the bar's last search.
    kit_script_verb_add("defind", [](const std::vector<std::string>&) -> std::string {
        const de_find_outcome& o = dfb_last;
        if (!o.ran) return "no search\n";
        // After a release the hit was never read from the grid, so only this much is reported.
        if (o.released) return "found 0 released\n";
        return "found " + std::to_string(o.found) + " hit " + std::to_string(o.hit) + " wrapped " +
               std::to_string(o.wrapped) + " cancelled " + std::to_string(o.cancelled) + "\n";
    });
    kit_script_add_state([](QObject* o, std::string* text) {
        auto* box = qobject_cast<OVGradientBox*>(o);
        // False leaves the object unanswered; only the gradient box named "findView" is described
        // here.
        if (!box || box->objectName() != QLatin1String("findView")) return false;
        auto* w = qobject_cast<OVDataEditorWindowController*>(box->window());
        OVDataEditorFindViewController* bar = OVDataEditorFindViewController::of(w, false);
        // The box must belong to the bar of its own window, and asking for the state never makes a
        // bar.
        if (!bar || bar->findView() != box) return false;
        *text = bar->stateText();
        return true;
    });
}
