/*
 * Creates, orders, moves and destroys the views and windows of Viewer records. A record enters
 * through ov_viewer_open, gets a text view inside a scroll page, and the page becomes a tab of a
 * window controller; selecting that tab runs didSelectTab, which brings the window's fields in
 * line and moves the view to the head of the list. Closing goes the other way: view_destroy calls
 * back into ov_viewer_destroy, which removes the tab, the view and, after the last tab, the
 * window. Both lists live in one shared instance. While view_request_active is set, the tab
 * strip's delegate methods refuse to select, close, drag or drop.
 */
#include "gui/main/viewer_registry.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QFontMetricsF>
#include <cmath>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QWidget>

#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_delay.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/text_window_view.h"
#include "gui/main/viewer_window.h"
#include "gui/main/viewer_opener.h"
#include "gui/main/print_entry.h"
#include "gui/shell/shell_log_menu.h"
#include "gui/shell/window_menu.h"
#include "gui/shell/shell_controllers.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_string.h"
#include "help/viewer/view_links.h"
#include "help/viewer/view_topics.h"
#include "help/viewer/view_windows.h"
#include <string>

namespace {

OVViewerArrayController* shared_registry = nullptr;

// The record keeps its view as an opaque pointer, so this cast is the way back; a null record
// gives a null view, which the callers below test for.
OVTextWindowView* record_view(wininfodf* w) { return w ? reinterpret_cast<OVTextWindowView*>(w->view) : nullptr; }

// The page of a tab: a scroll view with a vertical scroller only.
OVTextScrollView* new_page(QWidget* parent)
{
    auto* s = new OVTextScrollView(parent);
    s->setObjectName("viewerScrollView");
    return s;
}

// After a tab changed windows or was selected: its label, the window's
// title, the command field and the toolbar follow the record.
void sync_window(wininfodf* w)
{
    view_set_title(w);
    view_show_target(w);
    if (OVViewerWindowController* c = ov_viewer_controller_of(record_view(w))) {
        // The tags 1000 to 1002 are also indexes into the record's button states: tag 1001 reads
        // state[1].
        for (int tag = 1000; tag <= 1002; ++tag)
            if (QAction* a = c->toolbarItem(tag)) a->setEnabled(w->btn.state[tag - 1000] != 0);
    }
}

}  // namespace

// The registry is made on first use and kept from then on. Its observer is registered in the same
// step, so a change of the antialiasing preference redraws the views once per change, however
// often this is called.
OVViewerArrayController* OVViewerArrayController::sharedInstance()
{
    if (!shared_registry) {
        shared_registry = new OVViewerArrayController;
        kit_pref_observe("antialias", shared_registry, [] { redrawWindows(); });
    }
    return shared_registry;
}

QList<OVTextWindowView*>& OVViewerArrayController::viewers() { return sharedInstance()->viewers_; }

QList<OVViewerWindowController*>& OVViewerArrayController::windowControllers()
{
    return sharedInstance()->controllers_;
}

QSize OVViewerArrayController::pageSize()
{
    // Of the front window's page when there is one; else 82 columns by 30
    // rows of the fixed font beside the scroller.
    for (OVViewerWindowController* c : windowControllers())
        if (c->tabView()->width() > 0 && c->window()->isVisible()) return c->tabView()->size();
    const QFont f = OVViewController::defaultFixedFont();
    const QFontMetricsF m(f);
    // The width is the mean of two glyphs rounded up to a whole pixel: if "Wg" measures 16.4, each
    // column counts 9 pixels.
    const int advance = static_cast<int>(std::ceil(m.horizontalAdvance(QStringLiteral("Wg")) / 2.0));
    const int row = static_cast<int>(std::ceil(m.height()));
    // With columns 8 pixels wide and rows 16 high this gives 10 + 82 * 8 + 16 = 682 by 30 * 16 =
    // 480.
    return {10 + 82 * advance + 16, 30 * row};
}

OVViewerWindowController* OVViewerArrayController::newWindowController()
{
    auto* c = new OVViewerWindowController;
    // The controller joins the list only after its constructor has run, because the constructor
    // looks at the head of the list for the previous front window and places its own relative to
    // it.
    windowControllers().prepend(c);
    return c;
}

void OVViewerArrayController::forgetController(OVViewerWindowController* c)
{
    windowControllers().removeAll(c);
    // Deletion waits for the event loop, since this can run inside the closeEvent of the
    // controller's own window, which still uses the controller on the way out.
    c->deleteLater();
}

OVTextWindowView* OVViewerArrayController::viewerWithWinInfo(wininfodf* w, bool newWindow)
{
    // The list is searched from the most recently used window, so the first one that is not
    // minimised is the front one. If there is none, or newWindow is set, a fresh window takes the
    // tab.
    OVViewerWindowController* c = nullptr;
    if (!newWindow)
        for (OVViewerWindowController* each : windowControllers())
            if (!each->window()->isMinimized()) {
                c = each;
                break;
            }
    if (!c) c = newWindowController();
    OVTextScrollView* page = new_page(c->tabView());
    // A window not yet laid out may have a tab view of empty size; the page then takes the
    // computed default, so that the record has a usable width to lay text out in.
    page->resize(c->tabView()->size().isEmpty() ? pageSize() : c->tabView()->size());
    OVTextWindowView* v = viewerViewWithWinInfo(w, page->viewport()->size());
    // It comes to the front of the list when its tab is selected.
    QList<OVTextWindowView*>& list = viewers();
    // The new view goes second, behind the view in use. In a fresh window addTab selects the first
    // tab at once, and didSelectTab then moves the view to the head.
    list.insert(list.isEmpty() ? 0 : 1, v);
    page->setWidget(v);
    char label[600];
    view_page_label(w, label, sizeof label);
    c->addTab(page, v, stringWithOrvelString(label, false));
    if (!c->window()->isVisible()) c->window()->show();
    // The record learns its view's font and size, the page its history.
    view_setup(w);
    // The step is one text line, so it is read only after view_setup has run; the lower bound of 1
    // keeps the scroller moving if the line height is 0.
    page->verticalScrollBar()->setSingleStep(std::max(1, w->lineheight));
    c->validateCloseItems();
    return v;
}

OVTextWindowView* OVViewerArrayController::viewerViewWithWinInfo(wininfodf* w, QSize size)
{
    auto* v = new OVTextWindowView;
    v->setObjectName("winInfoView");
    v->resize(size.isEmpty() ? pageSize() : size);
    // The record is bound before its button states are set and before a caller adds a tab, because
    // selecting the tab reads both.
    v->setWinInfo(w);
    // Back, Forward, Refresh and the ninth state start enabled.
    for (int n : {0, 1, 2, 8}) w->btn.state[n] = 1;
    return v;
}

void OVViewerArrayController::destroyViewer(OVTextWindowView* v)
{
    if (!v) return;
    const QPointer<OVTextWindowView> keep(v);
    OVViewerWindowController* c = ov_viewer_controller_of(v);
    // A refresh queued for the record must not outlive it.
    if (wininfodf* w = v->winInfo()) kit_delay_cancel(w, "wh_safe_refresh");
    // The page must be looked up before the tab goes: removeTabOf takes the page out of the stack
    // that pageOf searches, and a later lookup would return null.
    OVTextScrollView* page = c ? c->pageOf(v) : nullptr;
    if (c) {
        // Removing the selected tab selects a neighbour, which may in turn refresh that
        // neighbour's page.
        c->removeTabOf(v);
        c->validateCloseItems();
    }
    v->setWinInfo(nullptr);
    v->cancelScrollCheck();
    viewers().removeAll(v);
    // The last tab takes its window along. closeNow skips the question about open tabs, and does
    // nothing if the window is already closing.
    if (c && c->tabCount() == 0) {
        c->window()->closeNow();
        forgetController(c);
    }
    // The page holds the view as its widget, so deleting the page deletes both; a view made
    // without a page is deleted by itself.
    if (page) page->deleteLater();
    else v->deleteLater();
}

void OVViewerArrayController::destroyViewersInWindow(QWidget* window)
{
    auto* win = qobject_cast<OVViewerWindow*>(window);
    if (!win) return;
    OVViewerWindowController* c = win->controller();
    // The records are gathered first because each view_destroy removes a tab and shifts the
    // indexes of the ones after it.
    QList<wininfodf*> records;
    for (int i = 0; i < c->tabBar()->count(); ++i)
        if (auto* v = qobject_cast<OVTextWindowView*>(c->tabBar()->identifier(i)); v && v->winInfo())
            records << v->winInfo();
    for (wininfodf* w : records) view_destroy(w);
}

void OVViewerArrayController::redrawWindows()
{
    // A copy of the list is used, so the results view can be appended for this round without
    // entering the registry.
    QList<OVTextWindowView*> all = viewers();
    if (auto* results = qobject_cast<OVTextWindowView*>(kit_object_find("main/winInfoView", nullptr))) all << results;
    for (OVTextWindowView* v : all) v->followAntialiasing();
}

void OVViewerArrayController::prependSelectedView(OVTextWindowView* v)
{
    // A view that is not in the list is not added, so views made only for measuring stay out of
    // it.
    if (!v || !viewers_.removeOne(v)) return;
    viewers_.prepend(v);
}

void OVViewerArrayController::prependSelectedViewerForWindow(QWidget* window)
{
    if (auto* win = qobject_cast<OVViewerWindow*>(window))
        sharedInstance()->prependSelectedView(win->controller()->selectedViewer());
}

// ---- the tab strips' delegate -------------------------------------------------------------

bool OVViewerArrayController::shouldSelectTab() const { return !view_request_active; }

void OVViewerArrayController::didSelectTab(OVViewerTabBar* bar, int index)
{
    // An index below zero means that the strip has no tab left to select.
    if (index < 0) return;
    auto* v = qobject_cast<OVTextWindowView*>(bar->identifier(index));
    if (!v) {
        gui_msgbox(3, nullptr, "Unexpected Error!", "Please contact Technical Support.");
        return;
    }
    wininfodf* w = v->winInfo();
    if (!w) return;
    sync_window(w);
    prependSelectedView(v);
    // A view resized while behind others carries this mark. It is cleared before the refresh, so
    // that a mark set during the refresh is kept for the next selection.
    if (v->property("needsRefresh").toBool()) {
        v->setProperty("needsRefresh", false);
        view_refresh_if_help(w);
    }
}

bool OVViewerArrayController::shouldCloseTab(OVViewerTabBar* bar, int index)
{
    if (view_request_active) return false;
    if (auto* v = qobject_cast<OVTextWindowView*>(bar->identifier(index)); v && v->winInfo()) view_destroy(v->winInfo());
    // The answer is false because the tab has already gone by way of view_destroy; the strip must
    // not remove one itself.
    return false;
}

bool OVViewerArrayController::shouldDragTab() const { return !view_request_active; }

bool OVViewerArrayController::validateDrop(QWidget* window) const
{
    return qobject_cast<OVViewerWindow*>(window) && !view_request_active;
}

void OVViewerArrayController::dropTab(OVViewerWindowController* from, int index, OVViewerWindowController* to)
{
    auto* v = qobject_cast<OVTextWindowView*>(from->tabBar()->identifier(index));
    if (!v || from == to) return;
    OVTextScrollView* page = from->pageOf(v);
    // The label is read while the index still refers to this tab; after removeTabOf the same index
    // may name a neighbour.
    const QString label = from->tabBar()->tabText(index);
    from->removeTabOf(v);
    from->validateCloseItems();
    page->setParent(to->tabView());
    to->addTab(page, v, label);
    // addTab selects only the first tab of a window, so a tab dropped among others has to be
    // selected here.
    to->selectTabOf(v);
    to->validateCloseItems();
    if (from->tabCount() == 0) {
        from->window()->closeNow();
        forgetController(from);
    }
    kit_bring_front(to->window());
    if (wininfodf* w = v->winInfo()) sync_window(w);
}

OVViewerWindowController* OVViewerArrayController::tearOffTab(OVViewerWindowController* from, int index, QPoint drop)
{
    // The last tab of a window stays where it is.
    if (!from || from->tabCount() < 2 || view_request_active) return nullptr;
    OVViewerWindowController* c = newWindowController();
    // Its top-left corner under the drop point, as if the tab strip were grabbed.
    const QPoint strip = from->tabBar()->mapTo(from->window(), QPoint(0, 0));
    // With the source's strip 70 pixels below its window's top, a drop at (500, 300) moves the new
    // window to (500, 230).
    c->window()->move(drop - strip);
    c->window()->resize(from->window()->size());
    dropTab(from, index, c);
    return c;
}

// ---- graphs' drags -------------------------------------------------------------------------

OVGraphDragAssistant* OVGraphDragAssistant::sharedInstance()
{
    static OVGraphDragAssistant shared;
    return &shared;
}

// ---- the port's Viewer requests -----------------------------------------------------------

textwin_view* ov_viewer_open(wininfodf* w, int newWindow)
{
    // A record that already has a view gets the same one back, whatever newWindow says.
    if (OVTextWindowView* v = record_view(w)) return reinterpret_cast<textwin_view*>(v);
    return reinterpret_cast<textwin_view*>(OVViewerArrayController::viewerWithWinInfo(w, newWindow != 0));
}

void ov_viewer_destroy(wininfodf* w) { OVViewerArrayController::destroyViewer(record_view(w)); }

void ov_viewer_toolbar(wininfodf* w, int tag, int enabled)
{
    OVTextWindowView* v = record_view(w);
    // The controller ignores this for a tab that is not selected; sync_window applies the record's
    // own states once that tab comes forward.
    if (OVViewerWindowController* c = ov_viewer_controller_of(v)) c->setToolbarItemEnabled(enabled != 0, v, tag);
}

void ov_viewer_label(wininfodf* w, const char* label)
{
    OVTextWindowView* v = record_view(w);
    if (OVViewerWindowController* c = ov_viewer_controller_of(v)) c->setTabLabel(v, stringWithOrvelString(label ? label : "", false));
}

void ov_viewer_command_field(wininfodf* w, const char* text)
{
    OVTextWindowView* v = record_view(w);
    OVViewerWindowController* c = ov_viewer_controller_of(v);
    // A tab behind must not overwrite the field or take the keyboard from the page in use.
    if (!c || v != c->selectedViewer()) return;
    c->keyedithwnd()->setText(stringWithOrvelString(text ? text : "", false));
    c->keyedithwnd()->setFocus();
    // The page shown now may list other links.
    c->rebuildLinkMenus();
}

void ov_viewer_show(wininfodf* w, bool onlyIfHidden)
{
    OVTextWindowView* v = record_view(w);
    OVViewerWindowController* c = ov_viewer_controller_of(v);
    if (!c) return;
    // A minimised window is out of sight as much as a hidden one.
    if (onlyIfHidden && c->window()->isVisible() && !c->window()->isMinimized()) return;
    c->selectTabOf(v);
    kit_bring_front(c->window());
    // This puts the window at the head of the list right away, without waiting for the window
    // system to report it active.
    c->windowDidBecomeKey();
}

bool ov_viewer_measuring_view(wininfodf* w)
{
    OVTextWindowView* v = OVViewerArrayController::viewerViewWithWinInfo(w, OVViewerArrayController::pageSize());
    return v != nullptr;
}

void ov_viewer_needs_refresh(wininfodf* w, int on)
{
    // The mark is only stored here; didSelectTab acts on it when the tab is next selected.
    if (OVTextWindowView* v = record_view(w)) v->setProperty("needsRefresh", on != 0);
}

int ov_viewer_view_file(const QString& path)
{
    char fs[ORVEL_PATH_BUFFER];
    if (!getOrvelFileSystemRepresentation(path, fs)) return -1;
    // A file link: a double quote, then the path as it stands.
    const std::string link = std::string("\"") + fs;
    // There is no closing quote: /tmp/a.ovtx is passed on as "/tmp/a.ovtx with the opening quote
    // alone.
    view_open_new(link.c_str(), VK_VIEW);
    return 1;
}

void ov_viewer_help_search(const char* text)
{
    // Without the desktop's port no Viewer can show it.
    if (!text || !text[0] || win_console_mode()) return;
    // The text travels through the keyword setting, which is why both calls below pass an empty
    // link.
    view_keyword_set(text, 0);
    wininfodf* w = view_first();
    if (w) view_open(&w, "", VK_SEARCH_AGAIN);
    else view_open_new("", VK_SEARCH_AGAIN);
}

void ov_viewer_install()
{
    ov_viewer_opener_install();
    ov_text_view_script_install();
    // The list is built anew at each request, in most-recently-used order; a view without a window
    // or a record is left out.
    shell_print_menu_set_group(SHELL_PRINT_VIEWERS, [] {
        std::vector<shell_print_entry> out;
        for (OVTextWindowView* v : OVViewerArrayController::viewers()) {
            OVViewerWindowController* c = ov_viewer_controller_of(v);
            wininfodf* w = v->winInfo();
            if (!c || !w) continue;
            const QString label = c->tabBar()->tabText(c->tabBar()->indexOfIdentifier(v));
            out.push_back({w->kind == WIN_KIND_RESULTS ? label : QStringLiteral("Viewer \u2014 %1").arg(label), v, PRINT_KIND_TEXT});
        }
        return out;
    });
    shell_set_viewer_lister([] {
        std::vector<shell_window_entry> out;
        QWidget* key = kit_key_window();
        for (OVViewerWindowController* c : OVViewerArrayController::windowControllers()) {
            OVViewerTabBar* bar = c->tabBar();
            for (int i = 0; i < bar->count(); ++i) {
                // The entry can be chosen after its tab or window has gone. Both are held as
                // guarded pointers and tested when the entry runs, which then does nothing.
                QPointer<OVViewerWindowController> owner(c);
                QPointer<QObject> id(bar->identifier(i));
                out.push_back({bar->tabText(i), c->window() == key && i == bar->currentIndex(), [owner, id] {
                                   auto* v = qobject_cast<OVTextWindowView*>(id.data());
                                   if (!owner || !v) return;
                                   owner->selectTabOf(v);
                                   kit_bring_front(owner->window());
                                   owner->windowDidBecomeKey();
                               }});
            }
        }
        return out;
    });
    shell_print_menu_set_printer([](QObject* target, int kind) {
        if (auto* w = qobject_cast<QWidget*>(target)) gui_print_view(w, kind);
    });
}

int ov_viewer_manage_front(int forward)
{
    const QList<OVViewerWindowController*>& all = OVViewerArrayController::windowControllers();
    if (all.isEmpty()) return 1;
    OVViewerWindowController* c = all.front();
    if (forward) {
        kit_bring_front(c->window());
        c->windowDidBecomeKey();
    } else {
        // This runs the normal close, including the question about several tabs, so 0 is returned
        // even if the user keeps the window.
        c->window()->close();
    }
    return 0;
}
