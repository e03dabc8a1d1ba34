/*
 * Draws the engine's results record in a scrolled text view and searches it from a find panel. The
 * constructor lays out the widgets and then calls setup(), which makes the record draw through
 * this view; the destructor undoes that link if it still holds. Text typed in the find field, the
 * arrow buttons, Return and the shortcuts lead to win_find on the record the view holds. Code
 * outside the pane reaches it through shared_results, while the line gap functions go straight to
 * win_results().
 */
#include "gui/main/results_pane.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cstring>

#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_notify.h"
#include "gui/shell/shell_bootstrap.h"
#include "gui/shell/shell_controllers.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/widgets/search_field.h"
#include "gui/shell/widgets/title_bar.h"
#include "help/win_find.h"
#include "help/win_scheme.h"

namespace {

// Set by the constructor and cleared by the destructor; null while no pane exists, so users of it
// must test it.
OVResultsPane* shared_results = nullptr;

// Read from the preferences at each search, so a changed setting counts from the next win_find on.
bool match_case() { return kit_pref_value("resultsMatchCase") == "1"; }

}  // namespace

OVResultsPane* OVResultsPane::sharedInstance() { return shared_results; }

// Static, so a caller needs no pane at hand: the constructor's observer of this notification asks
// the view to repaint.
void OVResultsPane::queueRefresh() { kit_post("OVResultsQueueDisplayNotification"); }

// The caller passes in its own status label, which may have no parent yet; the panel adopts it
// here, so Qt deletes it with the panel. The returned pointers own nothing. No signal is connected
// here: that is left to the caller.
ov_find_bar ov_make_find_bar(QWidget* parent, QLabel* status, const QMargins& margins)
{
    ov_find_bar b{};
    b.panel = new QWidget(parent);
    b.panel->setObjectName("findPanel");
    auto* row = new QHBoxLayout(b.panel);
    row->setContentsMargins(margins);
    b.field = new OVSearchFieldCell(b.panel);
    b.field->setObjectName("findField");
    b.previous = new QToolButton(b.panel);
    b.previous->setObjectName("findPrevious");
    b.previous->setText(QStringLiteral("\u25c0"));
    b.next = new QToolButton(b.panel);
    b.next->setObjectName("findNext");
    b.next->setText(QStringLiteral("\u25b6"));
    status->setParent(b.panel);
    status->setObjectName("findStatus");
    b.done = new QToolButton(b.panel);
    b.done->setObjectName("findDone");
    b.done->setText(localizedUIStringForCKey("BTN_DONE"));
    row->addWidget(b.field, 1);
    row->addWidget(b.previous);
    row->addWidget(b.next);
    row->addWidget(status);
    row->addWidget(b.done);
    b.panel->hide();
    // Previous and next need a find text.
    b.previous->setEnabled(false);
    b.next->setEnabled(false);
    return b;
}

OVResultsPane::OVResultsPane(QWidget* parent) : QWidget(parent)
{
    setObjectName("resultsPane");
    // From here on the static entry points find this pane; a later pane would take the place over.
    shared_results = this;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    title_ = new OVTitleBarView(this);
    title_->setObjectName("resultsTitleBar");
    layout->addWidget(title_);

    find_status_ = new QLabel;
    const ov_find_bar bar = ov_make_find_bar(this, find_status_, QMargins(4, 2, 4, 2));
    find_panel_ = bar.panel;
    find_field_ = bar.field;
    previous_ = bar.previous;
    next_ = bar.next;
    QToolButton* done = bar.done;
    layout->addWidget(find_panel_);

    scroll_ = new OVTextScrollView(this);
    scroll_->setObjectName("resultsScrollView");
    view_ = new OVTextWindowView;
    view_->setObjectName("winInfoView");
    // The pane implements OVTextWindowOwner, so the view can hand back status texts, the find
    // result and the red state without knowing the pane's class.
    view_->setOwner(this);
    scroll_->setWidget(view_);
    layout->addWidget(scroll_, 1);

    auto* strip = new QWidget(this);
    auto* sl = new QHBoxLayout(strip);
    sl->setContentsMargins(4, 0, 4, 0);
    for (int i = 0; i < 3; ++i) {
        status_[i] = new QLabel(strip);
        status_[i]->setObjectName(QStringLiteral("status%1").arg(i));
        sl->addWidget(status_[i], i == 0 ? 1 : 0);
    }
    layout->addWidget(strip);

    connect(find_field_, &QLineEdit::textChanged, this, &OVResultsPane::findTextChanged);
    connect(previous_, &QToolButton::clicked, this, [this] { findAction(3); });
    connect(next_, &QToolButton::clicked, this, [this] { findAction(2); });
    connect(done, &QToolButton::clicked, this, [this] { showFindPanel(false); });
    connect(title_, &OVTitleBarView::clicked, this, [this] {
        title_->setHighlighted(true);
        view_->setFocus();
    });
    // Lets eventFilter() see Return, Escape and Tab before the line edit handles them itself.
    find_field_->installEventFilter(this);

    addPaneAction("showFindPanelAction", QKeySequence::Find, [this] { showFindPanel(true); });
    addPaneAction("toggleFindPanelAction", QKeySequence(), [this] { showFindPanel(!findPanelShown()); });
    addPaneAction("doneAction", QKeySequence(), [this] { showFindPanel(false); });
    addPaneAction("findNextAction", QKeySequence::FindNext, [this] { findNext(); });
    addPaneAction("findPreviousAction", QKeySequence::FindPrevious, [this] { findPrevious(); });

    // While the engine runs a command the find field takes no text.
    kit_observe("OVOrvelIsBusyNotification", this, [this] {
        // The focus must leave before the field is disabled; otherwise Qt would pass it on to the
        // next widget in the tab chain.
        if (QApplication::focusWidget() == find_field_) view_->setFocus();
        find_field_->setEnabled(false);
    });
    kit_observe("OVOrvelNotBusyNotification", this, [this] {
        find_field_->setEnabled(true);
        // At the prompt the output is complete: its end comes into sight now.
        view_->flushScrollCheck();
    });
    kit_observe("OVResultsQueueDisplayNotification", this, [this] { view_->update(); });
    // The title bar is lit while the focus is inside the pane.
    kit_observe("OVWindowFirstResponderDidChangeNotification", this, [this] {
        QWidget* f = QApplication::focusWidget();
        // With no focus widget, or with one in another window, the title bar keeps its present
        // state.
        if (!f || f->window() != window()) return;
        title_->setHighlighted(isAncestorOf(f));
    });
    kit_pref_observe("resultsHighlight", this, [this] { view_->update(); });
    kit_pref_observe("resultsMatchCase", this, [this] {
        // An empty find text is skipped, as there is nothing to match again under the new case
        // rule.
        if (wininfodf* w = view_->winInfo(); w && w->findtext[0]) {
            win_find(w->findtext, WIN_FIND_AGAIN, match_case(), w);
            view_->update();
        }
    });
    // Comes last because it attaches view_, which has to exist and know its owner by then.
    setup();
}

OVResultsPane::~OVResultsPane()
{
    kit_unobserve(this);
    kit_pref_unobserve(this);
    if (shared_results == this) shared_results = nullptr;
    // The record is not owned by the pane and may by now belong to another view, so it is released
    // only if it still points here. view_ can still be used at this point, since Qt deletes child
    // widgets after this body has run. The drawing port is likewise cleared only if it is still
    // the one setup() installed.
    if (wininfodf* w = view_->winInfo(); w && w->view == reinterpret_cast<textwin_view*>(view_)) {
        view_->setWinInfo(nullptr);
        if (textwin_port_get() == ov_textwin_port()) textwin_port_set(nullptr);
    }
}

// The action belongs to the pane and is found by its object name. Its shortcut works while the
// focus is in the pane or one of its children, and an empty key sequence leaves it without a
// shortcut.
QAction* OVResultsPane::addPaneAction(const char* name, const QKeySequence& keys, std::function<void()> fn)
{
    auto* a = new QAction(QString::fromLatin1(name), this);
    a->setObjectName(QString::fromLatin1(name));
    if (!keys.isEmpty()) a->setShortcut(keys);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, [fn] { fn(); });
    addAction(a);
    return a;
}

void OVResultsPane::setup()
{
    // The Results record is drawn here from now on; its scheme, ring and
    // margins are set, then its metrics follow this view's font.
    textwin_port_set(ov_textwin_port());
    win_results_attach(reinterpret_cast<textwin_view*>(view_));
    view_->setWinInfo(win_results());
    win_reset_font(win_results());
}

// isVisibleTo asks whether the panel would show if the pane did, so the answer stays right while
// the pane or its window is hidden.
bool OVResultsPane::findPanelShown() const { return find_panel_->isVisibleTo(const_cast<OVResultsPane*>(this)); }

void OVResultsPane::showFindPanel(bool show)
{
    if (findPanelShown() == show) {
        if (show) find_field_->setFocus();
        return;
    }
    // Measured before the panel changes, because showing or hiding it alters the height of the
    // scroll view and with it the maximum of the scroll bar.
    const bool at_end = scroll_->verticalScrollBar()->value() >= scroll_->verticalScrollBar()->maximum();
    if (!show) {
        // The focus goes to the command view first, so that hiding the focused field does not send
        // it to some other widget.
        if (QWidget* c = shell_command_view()) c->setFocus();
        find_panel_->hide();
        view_->update();
    } else {
        find_panel_->show();
        find_field_->setFocus();
        // A find text left from earlier is searched again, so the reopened panel and the match
        // agree.
        if (wininfodf* w = view_->winInfo(); w && w->findtext[0]) w->findrc = static_cast<uint8_t>(win_find(w->findtext, WIN_FIND_AGAIN, match_case(), w));
    }
    // A view that stood at the end of the output is put back there, now that its height has
    // changed; one scrolled further up is left alone.
    if (at_end) view_->scrollEnd();
}

void OVResultsPane::findNext()
{
    if (wininfodf* w = view_->winInfo()) {
        w->findrc = static_cast<uint8_t>(win_find(w->findtext, WIN_FIND_NEXT, match_case(), w));
        view_->update();
    }
}

void OVResultsPane::findPrevious()
{
    if (wininfodf* w = view_->winInfo()) {
        w->findrc = static_cast<uint8_t>(win_find(w->findtext, WIN_FIND_PREVIOUS, match_case(), w));
        view_->update();
    }
}

void OVResultsPane::findAction(int tag)
{
    switch (tag) {
    case 3: findPrevious(); break;
    case 2: findNext(); break;
    case 1: showFindPanel(true); break;
    default: break;
    }
}

void OVResultsPane::findTextChanged(const QString& text)
{
    wininfodf* w = view_->winInfo();
    if (!w) return;
    // The text is converted into the record's fixed buffer, bounded by its size. The test below
    // looks at that buffer, so what counts is the converted text and not the string in the field.
    getOrvelString(text, w->findtext, sizeof w->findtext);
    if (w->findtext[0]) {
        w->findrc = static_cast<uint8_t>(win_find(w->findtext, WIN_FIND_AGAIN, match_case(), w));
        previous_->setEnabled(true);
        next_->setEnabled(true);
    } else {
        // No find text: no match shown, nothing to step through.
        w->selecting = 0;
        previous_->setEnabled(false);
        next_->setEnabled(false);
        setFindFieldRed(false);
        find_status_->clear();
    }
    view_->update();
}

bool OVResultsPane::eventFilter(QObject* o, QEvent* e)
{
    if (o == find_field_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (k->modifiers() & Qt::ShiftModifier) findPrevious();
            else findNext();
            // True stops the event here, so the line edit does not act on the key as well.
            return true;
        case Qt::Key_Escape: showFindPanel(false); return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (QWidget* c = shell_command_view()) c->setFocus();
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void OVResultsPane::setStatusText(int pos, const QString& text)
{
    // A position outside 0 to 2 falls back to the first field: 5 and -1 both write to status_[0].
    QLabel* l = status_[pos >= 0 && pos <= 2 ? pos : 0];
    if (l->text() != text) l->setText(text);
}

void OVResultsPane::setFindStatus(const QString& text)
{
    if (find_status_->text() != text) find_status_->setText(text);
}

void OVResultsPane::setFindFieldRed(bool red)
{
    QPalette p = find_field_->palette();
    // The normal colour is taken from the application's palette at each call, so it follows a
    // palette changed in the meantime.
    p.setColor(QPalette::Text, red ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
    find_field_->setPalette(p);
    // The state is also kept as a dynamic property, where it can be read without comparing
    // colours.
    find_field_->setProperty("notFound", red);
}

// ---- the engine's entry points ------------------------------------------------------------

void mw_set_linegap(int32_t gap)
{
    wininfodf* r = win_results();
    r->linegap = gap;
    // The gap is stored first, so that the reset works with the new value.
    win_reset_font(r);
}

int32_t mw_get_linegap() { return win_results()->linegap; }

// A null or empty path, or one that converts to an empty string, gives the bare application name.
// Otherwise the last path component follows a dash: "/data/auto.dta" gives "Orvel — auto.dta".
QString mw_window_title_for(const char* path)
{
    // The desktop program has no bundle to name it: its name is the product's.
    static const QString app = QStringLiteral("Orvel");
    if (!path || !*path) return app;
    const QString p = stringWithOrvelString(path, false);
    if (p.isEmpty()) return app;
    return app + QStringLiteral(" \u2014 ") + QFileInfo(p).fileName();
}

void mw_set_window_title(const char* path)
{
    QWidget* pane = shared_results;
    // Without a pane the shell's main window takes the title; without either, nothing happens.
    QWidget* win = pane ? pane->window() : shell_main_window();
    if (!win) return;
    const QString title = mw_window_title_for(path);
    if (win->windowTitle() != title) win->setWindowTitle(title);
    // The window gets the full path here, not just the file name, and an empty string clears it
    // when no dataset file is named. The title set explicitly above takes precedence over one Qt
    // would derive from this path.
    win->setWindowFilePath(path && *path ? stringWithOrvelString(path, false) : QString());
}
