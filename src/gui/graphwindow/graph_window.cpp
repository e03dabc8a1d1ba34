/*
 * Builds and runs a window that holds several graphs as tabs beside a list of them. User actions,
 * toolbar clicks and keys reach the controller, which acts on the selected tab's graph context or
 * hands the work to the registry, the save code or the graph editor. The stack of tabs is the
 * state the rest follows: adding, removing or selecting a tab updates the list, the window title
 * and the close shortcuts. Closing runs in two steps, first the question whether the window may
 * go, then the destruction of its graphs. The last part lets scripts find graph windows and views
 * and read their state.
 */
#include "gui/graphwindow/graph_window.h"
#include "gui/graphwindow/graph_editor.h"
#include "gui/graphwindow/graph_save.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <cstdio>

#include "core/events.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "gui/graphwindow/ge_browser.h"
#include "gui/graphwindow/graph_list.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_icons.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/shell_bootstrap.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "unicode/loc_tables.h"

namespace {

constexpr int kGraphListWidth = 140;
constexpr QSize kGraphWindowSize(680, 500);
// The frames of all graph windows, and the point the next one's top-left
// corner goes to, shared while the program runs.
kit_frame_kind& graph_frames()
{
    // Built on the first call and shared by every graph window after it. The default size and the
    // resetting test are passed as functions, so they can be asked at the time they are needed.
    static kit_frame_kind kind("NSWindow Frame Graph", [] { return kGraphWindowSize; }, &OVPreferences::resetting);
    return kind;
}
// One flag for all graph windows: while it is set, focusWindow queues a window in the hidden list
// and does not raise it.
bool g_app_hidden = false;

// One toolbar button. The id serves as object name, as action data and as the key that the click
// handler and validateAction compare, so a changed id must change there too; tip and label are
// keys of localized strings. An entry with a null id is a separator.
struct graph_tb_item {
    const char* id;
    const char* tip;
    const char* label;  // null: the tooltip's text
    QStyle::StandardPixmap icon;
};
const graph_tb_item kGraphToolbarItems[] = {
    {"Open", "TB_FILE_OPEN", nullptr, QStyle::SP_DialogOpenButton},
    {"Save", "TB_FILE_SAVE", nullptr, QStyle::SP_DialogSaveButton},
    {"Print", "TB_FILE_PRINT", nullptr, QStyle::SP_FileIcon},
    {"Copy", "TB_EDIT_COPY", nullptr, QStyle::SP_FileDialogContentsView},
    {"Rename Graph", "TB_EDIT_RENAME_GRAPH", "TB_EDIT_RENAME.MAC", QStyle::SP_FileDialogDetailedView},
    {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"Graph Editor", "TB_GRAPH_GRAPH_EDITOR_TIP", "TB_GRAPH_GRAPH_EDITOR", QStyle::SP_DesktopIcon},
};

}  // namespace

// ---- the window ---------------------------------------------------------------------------

OVGraphWindow::OVGraphWindow(OVGraphWindowController* c) : OVFramedWindow("Graph"), c_(c) {}

// Accepts the drag only when it carries a tab token that the registry approves for this window;
// other drags, plain files included, have no such data and are ignored.
void OVGraphWindow::dragEnterEvent(QDragEnterEvent* e)
{
    const QByteArray token = e->mimeData()->data(QStringLiteral("OVGraphTabViewItems"));
    if (!token.isEmpty() && OVGraphArrayController::validateDrop(token, this)) e->acceptProposedAction();
    else e->ignore();
}

// The token is resolved again at the drop, because the tab it names may have gone since the drag
// entered. dropTab moves the tab, and its result decides whether the drop counts as accepted.
void OVGraphWindow::dropEvent(QDropEvent* e)
{
    const QByteArray token = e->mimeData()->data(QStringLiteral("OVGraphTabViewItems"));
    if (OVGraphArrayController::dropTab(token, c_)) e->acceptProposedAction();
    else e->ignore();
}

// The question comes first, since windowWillClose destroys the graphs and can't be undone. A
// refused close leaves the window and its tabs untouched.
void OVGraphWindow::closeEvent(QCloseEvent* e)
{
    if (!c_->windowShouldClose()) return e->ignore();
    c_->windowWillClose();
    e->accept();
}

void OVGraphWindow::becameKey() { c_->windowDidBecomeKey(); }
void OVGraphWindow::frameChanged() { c_->saveFrame(); }

// Keys the command view can take go there; shortcuts, arrows and the like fall through to the main
// window's own handling.
void OVGraphWindow::keyPressEvent(QKeyEvent* e)
{
    if (!c_->forwardKey(e)) QMainWindow::keyPressEvent(e);
}

// ---- the controller -------------------------------------------------------------------------

OVGraphWindowController::OVGraphWindowController() : window_(new OVGraphWindow(this))
{
    split_ = new QSplitter(Qt::Horizontal, window_);
    split_->setObjectName(QStringLiteral("splitView"));
    split_->setChildrenCollapsible(true);
    list_ = new OVGraphTableView(this, split_);
    // Equal minimum and maximum widths fix the list at 140, so dragging the splitter can collapse
    // it but not resize it.
    list_->setMinimumWidth(kGraphListWidth);
    list_->setMaximumWidth(kGraphListWidth);
    tabs_ = new QStackedWidget(split_);
    tabs_->setObjectName(QStringLiteral("tabView"));
    // An explicit minimum of 1 overrides the minimum size the pages would ask for, so that a graph
    // doesn't stop the window from shrinking.
    tabs_->setMinimumWidth(1);
    split_->addWidget(list_);
    split_->addWidget(tabs_);
    split_->setCollapsible(0, true);
    split_->setCollapsible(1, false);
    split_->setStretchFactor(0, 0);
    split_->setStretchFactor(1, 1);
    // At the default window width this gives the list 140 and the tabs 680 - 140 = 540.
    split_->setSizes({kGraphListWidth, kGraphWindowSize.width() - kGraphListWidth});
    window_->setCentralWidget(split_);
    buildToolbar();

    addWindowAction("performClose", QKeySequence(QStringLiteral("Ctrl+W")), [this] { window_->close(); });
    addWindowAction("performCloseTab", QKeySequence(), [this] { performCloseTab(); });
    // Save keeps the name a graph was saved under; Save As asks, offering
    // every format the graph can be saved or exported as.
    addWindowAction("saveDocument", QKeySequence(), [this] { graph_save_selected(this, false); });
    addWindowAction("saveDocumentAs", QKeySequence(), [this] { graph_save_selected(this, true); });
    // Copy puts the shown graph on the clipboard, as the toolbar's Copy does.
    addWindowAction("copy", QKeySequence(), [this] {
        if (ginfodf* c = selectedGInfo()) gr_ctx_copy(c);
    });
    // Print (Ctrl+P, as the toolbar's Print) prints the shown graph: the
    // keys in front of a graph never print the Results.
    addWindowAction("printDocument", QKeySequence::Print, [this] {
        if (ginfodf* c = selectedGInfo()) gr_ctx_print(c, 0);
    });
    addWindowAction("selectNextTabItem", QKeySequence(QStringLiteral("Ctrl+Tab")), [this] { selectNextTabItem(); });
    addWindowAction("selectPreviousTabItem", QKeySequence(QStringLiteral("Ctrl+Shift+Tab")),
                    [this] { selectPreviousTabItem(); });

    // The first window opens where it was left, or 680 x 500 in the middle
    // of the screen; each later one steps from the shared point.
    graph_frames().place(window_, true);
    // The flag is true only while the registry lists no graph window. This constructor doesn't
    // enter the new controller there, so it must be added after construction, or the first window
    // would be placed as a later one.
    graph_frames().cascade(window_, OVGraphArrayController::windowControllers().isEmpty());
    if (!kit_pref_bool("gphListAlwaysVisible")) showGraphList(false);
    // Turning the preference on shows the list at once. Turning it off hides the list only with
    // exactly one tab, as two or more keep it in view.
    kit_pref_observe("gphListAlwaysVisible", this, [this] {
        if (kit_pref_bool("gphListAlwaysVisible")) showGraphList(true);
        else if (tabCount() == 1) showGraphList(false);
    });
    // Applying a set or the factory settings lays the graph windows out
    // again; the first window of the list does it for all.
    kit_observe("OVApplyWindowSettingsNotification", this, [this] {
        // Each controller observes the notification, but applyWindowSettings covers all windows,
        // so only the one at the front of the list may run it; otherwise the layout would be
        // repeated once per window.
        const QList<OVGraphWindowController*>& all = OVGraphArrayController::windowControllers();
        if (!all.isEmpty() && all.front() == this) applyWindowSettings(OVPreferences::applyWindowSettingsUseDefaults());
    });
    kit_window_register("Graph", window_);
    // The menu bar holds the Graph menu while a graph window is open,
    // whether or not an editor runs.
    OVGraphMenuDelegate::sharedInstance()->graphMenu()->menuAction()->setVisible(true);
}

OVGraphWindowController::~OVGraphWindowController()
{
    // The observers registered in the constructor capture this controller, so they go before
    // anything is torn down. Deleting the window then deletes its children: the splitter, the list
    // and the tabs still in the stack.
    kit_unobserve(this);
    kit_pref_unobserve(this);
    delete window_;
}

QWidget* OVGraphWindowController::listSubview() const { return list_; }

void OVGraphWindowController::saveFrame()
{
    // While a graph's editor has the window, the frame kept is the one it
    // goes back to: later windows open at the graph window's own size.
    QSize plain;
    // The first tab that gives a valid size decides. If none does, plain stays invalid, which
    // tells save that there is no size from before an editor.
    for (const OVGraphTabItem* it : items())
        if (!plain.isValid()) plain = ge_size_without_editor(it->ginfo());
    graph_frames().save(window_, plain);
}

bool OVGraphWindowController::restoreFrame() { return graph_frames().restore(window_); }

void OVGraphWindowController::applyWindowSettings(bool reset)
{
    // A copy of the registry's list, so that windows coming to the front during the layout can't
    // reorder it. The windows are collected in the same order, which lets the callback use index i
    // for both.
    const QList<OVGraphWindowController*> list = OVGraphArrayController::windowControllers();
    QList<QWidget*> windows;
    for (OVGraphWindowController* c : list) windows << c->window_;
    kit_frame_kind::layout how;
    how.after = [&list](int i, bool) {
        if (OVGraphTabItem* it = list[i]->selectedItem()) it->refreshImage();
    };
    graph_frames().apply(windows, reset, how);
}

void OVGraphWindowController::setApplicationHidden(bool hidden) { g_app_hidden = hidden; }
bool OVGraphWindowController::applicationHidden() { return g_app_hidden; }

void OVGraphWindowController::showHiddenGraphs()
{
    // A reference, because the shared list itself is emptied at the end. The first window's
    // position starts the cascade and each window's resulting point is the start for the next.
    QList<OVGraphWindowController*>& hidden = OVGraphArrayController::hiddenWindowControllers();
    if (hidden.isEmpty()) return;
    QPoint at = hidden.front()->window_->pos();
    // Runs over a copy, so a change to the hidden list while windows are raised can't upset the
    // loop.
    for (OVGraphWindowController* c : QList<OVGraphWindowController*>(hidden)) {
        at = kit_cascade_step(c->window_, at);
        kit_bring_front(c->window_);
    }
    hidden.clear();
}

QAction* OVGraphWindowController::addWindowAction(const char* name, const QKeySequence& keys, std::function<void()> fn)
{
    // Every window action gets validateAction as its validator, which tells the actions apart by
    // the name given here.
    return kit_window_action(window_, this, name, keys, [this](QAction* x) { return validateAction(x); }, std::move(fn));
}

QAction* OVGraphWindowController::action(const char* name) const
{
    // Compares object names, so it finds the actions made by addWindowAction; the toolbar's own
    // belong to the toolbar and are found with toolbarItem.
    for (QAction* a : window_->actions())
        if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

void OVGraphWindowController::buildToolbar()
{
    toolbar_ = new QToolBar(window_);
    toolbar_->setObjectName(QStringLiteral("Graph Toolbar"));
    toolbar_->setMovable(false);
    // Qt's own menu over a window's toolbars would hide this one with no
    // way to bring it back: the bar has none.
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const graph_tb_item& it : kGraphToolbarItems) {
        if (!it.id) {
            toolbar_->addSeparator();
            continue;
        }
        const QString tip = localizedUIStringForCKey(it.tip);
        const QString label = it.label ? localizedUIStringForCKey(it.label) : tip;
        auto* a = new QAction(kit_standard_icon(it.icon), label, toolbar_);
        a->setObjectName(QString::fromLatin1(it.id));
        a->setToolTip(tip);
        a->setData(QString::fromLatin1(it.id));
        kit_action_set_validator(a, [this](QAction* x) { return validateAction(x); });
        // Captured by value below, as the click handler outlives this pass of the loop.
        const QString id = QString::fromLatin1(it.id);
        if (id == QLatin1String("Rename Graph")) kit_action_opens_dialog(a, "gr_ed_rename");
        // Gives the reason why the shown graph can't be edited. The graph is looked up at each
        // call, since the selected tab changes during the button's life.
        if (id == QLatin1String("Graph Editor")) kit_action_needs(a, [this] { return ge_edit_need(selectedGInfo()); });
        connect(a, &QAction::triggered, this, [this, id] {
            ginfodf* c = selectedGInfo();
            if (!c) return;
            if (id == QLatin1String("Copy")) gr_ctx_copy(c);
            else if (id == QLatin1String("Print")) gr_ctx_print(c, 0);
            else if (id == QLatin1String("Save")) graph_save_selected(this, false);
            else if (id == QLatin1String("Open")) {
                // Opening is the application's action and not this window's; it is looked up by
                // name, and the click does nothing when no such action is found.
                if (QAction* open = kit_action_find("openDocument", nullptr)) open->trigger();
            } else if (id == QLatin1String("Rename Graph")) {
                gw_open_dialog(c, "gr_ed_rename", c->name);
            } else if (id == QLatin1String("Graph Editor")) {
                ge_toggle_graph_editor(this);
            }
        });
        toolbar_->addAction(a);
    }
    window_->addToolBar(toolbar_);
}

QAction* OVGraphWindowController::toolbarItem(const QString& id) const
{
    // Separators carry no data, so they match only an empty id.
    for (QAction* a : toolbar_->actions())
        if (a->data().toString() == id) return a;
    return nullptr;
}

// ---- tabs -----------------------------------------------------------------------------------

void OVGraphWindowController::addTab(OVGraphTabItem* item)
{
    // The stack takes ownership of the page. A new page becomes current only if the stack was
    // empty, so a caller who wants it shown must call selectTab.
    tabs_->addWidget(item);
    // Two graphs or more: the list shows which are there.
    if (tabCount() > 1) showGraphList(true);
    list_->reloadData();
    validateCloseItems();
}

void OVGraphWindowController::insertTab(OVGraphTabItem* item, int index)
{
    // An index outside the stack appends the page. The page shown before stays current even if its
    // index moves up by one.
    tabs_->insertWidget(index, item);
    if (tabCount() > 1) showGraphList(true);
    list_->reloadData();
    validateCloseItems();
}

void OVGraphWindowController::removeTab(OVGraphTabItem* item)
{
    const int i = indexOfTab(item);
    // An item that is not in this window is left alone, so a second removal does nothing.
    if (i < 0) return;
    // Any tab but the first hands the selection to the one before it.
    if (i > 0 && tabs_->currentIndex() == i) tabs_->setCurrentIndex(i - 1);
    // Taking a page out of the stack doesn't delete it. Clearing its parent as well keeps it alive
    // when this window is deleted, so it can move to another window or be freed by its holder.
    tabs_->removeWidget(item);
    item->setParent(nullptr);
    list_->reloadData();
    // Once the last tab has gone this returns early, leaving title and close shortcuts as they
    // were.
    selectedChanged();
}

int OVGraphWindowController::tabCount() const { return tabs_->count(); }

int OVGraphWindowController::indexOfTab(const OVGraphTabItem* item) const
{
    // Qt's call takes a non-const pointer but doesn't change the widget. The answer is -1 for an
    // item that is not here.
    return tabs_->indexOf(const_cast<OVGraphTabItem*>(item));
}

QList<OVGraphTabItem*> OVGraphWindowController::items() const
{
    // In stack order. Since addTab and insertTab put in tab items only, a position in this list
    // equals the stack's index, which the next and previous tab actions rely on.
    QList<OVGraphTabItem*> out;
    for (int i = 0; i < tabs_->count(); ++i)
        if (auto* it = qobject_cast<OVGraphTabItem*>(tabs_->widget(i))) out.append(it);
    return out;
}

// Null when the stack is empty, which selectedGInfo passes on as a null context.
OVGraphTabItem* OVGraphWindowController::selectedItem() const { return qobject_cast<OVGraphTabItem*>(tabs_->currentWidget()); }

ginfodf* OVGraphWindowController::selectedGInfo() const
{
    OVGraphTabItem* it = selectedItem();
    return it ? it->ginfo() : nullptr;
}

void OVGraphWindowController::selectTab(OVGraphTabItem* item)
{
    // Ignores an item of another window, which the stack could not show.
    if (indexOfTab(item) < 0) return;
    tabs_->setCurrentWidget(item);
    selectedChanged();
}

void OVGraphWindowController::selectedChanged()
{
    OVGraphTabItem* it = selectedItem();
    if (!it) return;
    // Tells the registry which graph was chosen last, before the list, title and shortcuts follow.
    OVGraphArrayController::sharedInstance()->prependSelectedView(it);
    const int row = indexOfTab(it);
    // The list is rebuilt only when its row disagrees with the stack, as after a selection made
    // from the keyboard; a click in the list has already set the row.
    if (list_->currentRow() != row) list_->reloadData();
    if (ginfodf* c = it->ginfo()) window_->setWindowTitle(gw_window_title(c));
    validateCloseItems();
}

void OVGraphWindowController::tabTitleChanged(OVGraphTabItem* item)
{
    // The window title names the selected graph only, while the list shows every tab and so is
    // reloaded for any of them.
    if (item == selectedItem() && item->ginfo()) window_->setWindowTitle(gw_window_title(item->ginfo()));
    list_->reloadData();
}

void OVGraphWindowController::showGraphList(bool show)
{
    if (show) {
        list_->show();
        // The splitter may still be narrower than the list before its first layout; the lower
        // bound of 1 keeps the second size positive. A width of 680 gives 140 and 540, a width of
        // 100 gives 140 and 1.
        split_->setSizes({kGraphListWidth, std::max(1, split_->width() - kGraphListWidth)});
    } else {
        list_->hide();
    }
}

// Tests for an explicit hide and not for visibility, so the answer is also right while the window
// itself isn't on screen.
bool OVGraphWindowController::graphListShown() const { return !list_->isHidden(); }

void OVGraphWindowController::showFront() { kit_bring_front(window_); }

void OVGraphWindowController::focusWindow()
{
    if (g_app_hidden) {
        // Removing before appending keeps one entry per window and puts the latest request last,
        // the order in which showHiddenGraphs steps the windows.
        QList<OVGraphWindowController*>& hidden = OVGraphArrayController::hiddenWindowControllers();
        hidden.removeAll(this);
        hidden.append(this);
    } else {
        // Leaves before the selected graph is recorded as well, so a window not raised here
        // doesn't change which graph the registry holds as the latest.
        if (OVPreferences::resetting() || (gui_state != 0 && gr_ed_debug == 0)) return;
        kit_bring_front(window_);
    }
    OVGraphArrayController::prependSelectedGraphForWindow(window_);
}

bool OVGraphWindowController::forwardKey(QKeyEvent* e)
{
    // Arrows and function keys carry no text, and Return carries a control character, so they stay
    // with the window; only the first character is tested.
    if (e->text().isEmpty() || !e->text()[0].isPrint()) return false;
    // Shift is not in the mask, so capitals and shifted signs are still forwarded.
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) return false;
    QWidget* command = shell_command_view();
    if (!command) return false;
    kit_bring_front(command->window());
    command->setFocus(Qt::OtherFocusReason);
    // A fresh event is sent, so whether the command view accepts it has no effect on the event
    // this window is handling.
    QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text());
    QApplication::sendEvent(command, &copy);
    return true;
}

// ---- actions ----------------------------------------------------------------------------------

void OVGraphWindowController::performCloseTab()
{
    if (OVGraphTabItem* it = selectedItem()) performCloseTabViewItem(it);
}

void OVGraphWindowController::performCloseTabViewItem(OVGraphTabItem* item)
{
    // The registry refuses while the graph is drawing and otherwise frees
    // the graph, which takes the tab away.
    OVGraphArrayController::sharedInstance()->shouldCloseTab(item);
}

void OVGraphWindowController::selectNextTabItem()
{
    const int n = tabCount();
    // Wraps round at the end: of 3 tabs with index 2 shown, (2 + 1) % 3 gives 0.
    if (n > 1) selectTab(items()[(tabs_->currentIndex() + 1) % n]);
}

void OVGraphWindowController::selectPreviousTabItem()
{
    const int n = tabCount();
    // Adding n before the remainder keeps it from going negative: of 3 tabs with index 0 shown, (0
    // + 3 - 1) % 3 gives 2, where -1 % 3 would give -1.
    if (n > 1) selectTab(items()[(tabs_->currentIndex() + n - 1) % n]);
}

bool OVGraphWindowController::validateAction(QAction* a)
{
    const QString n = a->objectName();
    // Comes before the test for a graph, so a window without one can still be closed.
    if (n == QLatin1String("performClose")) return true;
    ginfodf* c = selectedGInfo();
    if (!c) return false;
    const int tabs = tabCount();
    if (n == QLatin1String("performCloseTab")) {
        // With several tabs, closing one is refused in state 3 unless the shown graph's own editor
        // is on. A lone tab can be closed by itself only under the preference that keeps tabs
        // visible.
        if (tabs > 1) return gui_state != 3 || c->editor_on;
        return kit_pref_bool("gphTabsAlwaysVisible");
    }
    if (n == QLatin1String("selectNextTabItem") || n == QLatin1String("selectPreviousTabItem")) {
        // Validation also sets the menu text anew, from the localized strings.
        a->setText(localizedMacMenuStringForCKey(n == QLatin1String("selectNextTabItem") ? "WINDOW_SELECT_NEXT_TAB.MAC"
                                                                                           : "WINDOW_SELECT_PREVIOUS_TAB.MAC"));
        return gui_state == 0 && tabs > 1;
    }
    // Window actions are told apart by object name above, toolbar buttons by their data here. An
    // action that matches nothing, such as saveDocument, is enabled whenever a graph is shown.
    const QString id = a->data().toString();
    if (id == QLatin1String("Open")) return gui_state == 0;
    if (id == QLatin1String("Save") || id == QLatin1String("Print") || id == QLatin1String("Copy")) return true;
    if (id == QLatin1String("Rename Graph")) return gr_ctx_has_name(c) != 0;
    if (id == QLatin1String("Graph Editor")) return c->editor_on || gui_state == 0;
    return true;
}

void OVGraphWindowController::validateCloseItems()
{
    QAction* close = action("performClose");
    QAction* tab = action("performCloseTab");
    if (!close || !tab) return;
    // The tab count decides how the two actions share the close shortcuts, so this runs after each
    // change of tabs or selection. The tab action is validated afterwards because its rule depends
    // on the count too.
    kit_close_shortcuts(close, tab, tabCount() > 1);
    kit_action_validate(tab);
}

// ---- closing -----------------------------------------------------------------------------------

bool OVGraphWindowController::windowShouldClose()
{
    // The graphs are already being destroyed or the window is empty, so there is nothing left to
    // ask.
    if (closing_) return true;
    for (OVGraphTabItem* it : items()) {
        const ginfodf* c = it->ginfo();
        // A graph the engine is still drawing keeps its window.
        if (c && (!c->complete || c->ed.busy)) return false;
    }
    if (gui_state == 3) return false;
    // Set once the user has agreed, so a repeated close doesn't ask again; the tests for busy
    // graphs above still apply.
    if (close_window_) return true;
    // The question is for windows with two or more graphs, and only while its preference is on.
    if (!kit_pref_bool("gphMultipleTabsWarning") || tabCount() <= 1) return true;
    kit_alert a;
    a.style = KIT_ALERT_CRITICAL;
    a.message = localizedUIEXStringForCKey("MSGBOX_ARE_YOU_SURE_CLOSE_WINDOW");
    char text[1024];
    // The count is cast to long to match the %ld that the message format is declared with.
    a.informative = stringWithOrvelString(loc_format(text, sizeof text, "ui_ex",
                                                     "GRAPH_MSGBOX_GRAPHS_ARE_OPEN_CONFIRM_CLOSE_MSGFMT", "%ld",
                                                     static_cast<long>(tabCount())));
    a.buttons = {{localizedUIEXStringForCKey("BTN_CLOSE_WINDOW"), 1000, QStringLiteral("Return")},
                 {localizedUIEXStringForCKey("BTN_CANCEL"), 1001, QStringLiteral("Escape")}};
    a.suppression = true;
    bool ticked = false;
    const int answer = kit_alert_run(a, &ticked);
    // The box turns the warning off whichever button ends the question.
    if (ticked) kit_pref_set_bool("gphMultipleTabsWarning", false);
    // Anything but the close button's 1000 counts as a refusal.
    if (answer != 1000) {
        kit_bring_front(window_);
        return false;
    }
    close_window_ = true;
    return true;
}

void OVGraphWindowController::windowWillClose()
{
    // Set before the graphs go, so that a close request arriving while they are destroyed is let
    // through without a question.
    closing_ = true;
    OVGraphArrayController::destroyGraphsInWindow(window_);
}

void OVGraphWindowController::windowDidBecomeKey()
{
    QList<OVGraphWindowController*>& all = OVGraphArrayController::windowControllers();
    // Moves the window to the front of the registry's own list, hence the reference above. A
    // window no longer listed is not put back, since removeOne finds nothing.
    if (all.removeOne(this)) all.prepend(this);
    kit_window_register("Graph", window_);
    OVGraphArrayController::prependSelectedGraphForWindow(window_);
    validateCloseItems();
}

void OVGraphWindowController::closeEmptyWindow()
{
    // Marks the window as closing, so a later close event passes windowShouldClose. Hiding takes
    // effect at once, while deleteLater waits for the event loop, so callers still inside this
    // controller can return first.
    closing_ = true;
    window_->hide();
    deleteLater();
    // The window has left the list: the last one takes the Graph menu along.
    OVGraphMenuDelegate::followGraphWindows();
}

// ---- the scripted session's objects -------------------------------------------------------------

QString gw_window_title(const ginfodf* c)
{
    // The context must not be null. With the label "Graph" and a graph named g1 the title reads
    // "Graph — g1"; an unnamed graph gets the label alone.
    QString t = localizedUIEXStringForCKey(c->gkind == 3 ? "LBL_WINDOW_SEM_BUILDER" : "LBL_WINDOW_GRAPH");
    if (c->name[0]) t += QStringLiteral(" \u2014 ") + QString::fromUtf8(c->name);
    return t;
}

OVGraphWindowController* gw_window_showing(const QString& name)
{
    if (!OVGraphArrayController::exists()) return nullptr;
    // Matches the tab's label and not the window title; with equal labels the first graph in the
    // registry's order wins.
    for (OVGraphTabItem* it : OVGraphArrayController::graphs())
        if (it->tabLabel() == name) return it->controller();
    return nullptr;
}

namespace {

OVGraphWindowController* controller_of_window(QWidget* w)
{
    // Null for a window that is not a graph window and for a null pointer, which lets
    // graph_script_state pass in any object's cast unchecked.
    if (!OVGraphArrayController::exists()) return nullptr;
    for (OVGraphWindowController* c : OVGraphArrayController::windowControllers())
        if (c->window() == w) return c;
    return nullptr;
}

QObject* graph_script_find(QWidget* window, const std::string& rest)
{
    OVGraphWindowController* c = controller_of_window(window);
    if (!c) return nullptr;
    // The path "view" means the selected tab's view, "toolbar/" plus an id means a button, and
    // whatever else is left goes to the editor's panes.
    if (rest == "view") {
        OVGraphTabItem* it = c->selectedItem();
        return it ? it->view() : nullptr;
    }
    // A script's words hold no blank: "Rename_Graph" names "Rename Graph".
    if (rest.rfind("toolbar/", 0) == 0)
        return c->toolbarItem(QString::fromStdString(rest.substr(8)).replace(QLatin1Char('_'), QLatin1Char(' ')));
    return ge_panes_script_find(c, rest);
}

bool graph_script_state(QObject* o, std::string* out)
{
    if (!OVGraphArrayController::exists()) return false;
    // An object is tried as a graph window first and then as the view of an open graph; for
    // anything else the function returns false and leaves out untouched.
    if (OVGraphWindowController* w = controller_of_window(qobject_cast<QWidget*>(o))) {
        // The window: its frame on the screen and its tabs.
        const QRect g = w->window()->geometry();
        char text[128];
        snprintf(text, sizeof text, "frame %d,%d,%d,%d\ntabs %d\nlist %s", g.x(), g.y(), g.width(), g.height(),
                 w->tabCount(), w->graphListShown() ? "shown" : "hidden");
        *out = text;
        return true;
    }
    for (OVGraphTabItem* it : OVGraphArrayController::graphs()) {
        if (it->view() != o) continue;
        const ginfodf* c = it->ginfo();
        OVGraphWindowController* w = it->controller();
        // The view's frame in its tab, where it keeps the graph's aspect.
        const QRect f = it->view()->geometry();
        char text[256];
        snprintf(text, sizeof text, "graph %s\nframe %d,%d,%d,%d\ncomplete %d\ntabs %d", it->tabLabel().toUtf8().constData(),
                 f.x(), f.y(), f.width(), f.height(), c && c->complete ? 1 : 0, w ? w->tabCount() : 0);
        *out = text;
        // A view off by a rule (a SEM canvas without its model) says why.
        if (const QString why = it->view()->property("unavailable").toString(); !why.isEmpty())
            *out += "\noff (" + why.toStdString() + ")";
        return true;
    }
    return false;
}

}  // namespace

void gw_graph_script_install()
{
    // Registers how scripts find, read and pick objects in graph windows, and how a graph's tab
    // label leads to its window. The picking is left to the editor's panes.
    kit_script_kind k;
    k.find = graph_script_find;
    k.state = graph_script_state;
    k.pick = ge_panes_script_pick;
    kit_script_kind_add("Graph", std::move(k));
    kit_script_window_add("Graph", [](const std::string& name) -> QWidget* {
        OVGraphWindowController* c = gw_window_showing(QString::fromStdString(name));
        return c ? c->window() : nullptr;
    });
}
