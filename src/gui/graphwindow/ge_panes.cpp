// The editor panes' side of the graph engine's window table (the object
// browser, the palette's deselect button, the contextual toolbar's row)
// and the scripted session's objects of the panes.
#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QComboBox>
#include <QLayout>
#include <QMenu>
#include <QToolButton>
#include <cstring>

#include "graph/devices/gdev_window.h"
#include "graph/editor/ed_state.h"
#include "graph/gr_ctx.h"
#include "gui/graphwindow/ge_browser.h"
#include "gui/graphwindow/ge_context_toolbar.h"
#include "gui/graphwindow/ge_palette.h"
#include "gui/graphwindow/graph_editor.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/graphwindow/graph_window.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_script.h"

namespace {

void gp_browser_append(ginfodf* c, const char* label, int32_t hidden, int32_t locked)
{
    if (OVGraphBrowser* b = OVGraphBrowser::of(c)) b->appendName(QByteArray(label), QByteArray(c->ed.br_obj), hidden, locked);
}

void gp_browser_modify(ginfodf* c, const char* action, int32_t value)
{
    if (OVGraphBrowser* b = OVGraphBrowser::of(c))
        b->modifyWithObjname(QString::fromUtf8(c->ed.br_obj), QString::fromUtf8(action), value);
}

void gp_browser_delete(ginfodf* c)
{
    if (OVGraphBrowser* b = OVGraphBrowser::of(c)) b->deleteWithObjname(QString::fromUtf8(c->ed.br_obj));
}

void gp_browser_select(ginfodf* c)
{
    if (OVGraphBrowser* b = OVGraphBrowser::of(c)) b->selectWithObjname(QString::fromUtf8(c->ed.br_obj));
}

void gp_browser_reinit(ginfodf* c)
{
    if (OVGraphBrowser* b = OVGraphBrowser::of(c)) b->reinitWithValue(c);
}

void gp_browser_refresh(ginfodf* c)
{
    if (OVGraphBrowser* b = OVGraphBrowser::of(c)) b->refresh();
}

void gp_browser_fullname(ginfodf* c, const char* obj, char* buf, int cap)
{
    if (!buf || cap <= 0) return;
    buf[0] = 0;
    OVGraphBrowser* b = OVGraphBrowser::of(c);
    if (!b || !obj || !*obj) return;
    const QByteArray path = b->getFullNamePathWithObjname(QString::fromUtf8(obj)).toUtf8();
    const int n = std::min(static_cast<int>(path.size()), cap - 1);
    memcpy(buf, path.constData(), static_cast<size_t>(n));
    buf[n] = 0;
}

void gp_toolbar_validate(ginfodf* c)
{
    if (!c || !OVGEToolbar::exists()) return;
    OVGEToolbar* p = OVGEToolbar::sharedInstance();
    OVGraphTabItem* it = OVGraphArrayController::exists() ? OVGraphArrayController::itemOf(c) : nullptr;
    // A graph whose window does not host the palette leaves it alone.
    if (!it || !it->controller() || it->controller() != p->window()) return;
    p->deselect()->setEnabled(!p->validateDeselect || p->validateDeselect(c));
}

void gp_toolbar_reload(ginfodf* c)
{
    if (OVGraphTBTToolbar* t = OVGraphTBTToolbar::of(c)) {
        if (t->ginfo() == c) t->reload();
    }
}

// The graph windows' own handling of a freed context, which the panes'
// runs after letting go of the context.
void (*gp_graph_destroy_next)(ginfodf* c) = nullptr;

void gp_graph_destroy(ginfodf* c)
{
    OVGraphTBTToolbar::forgetGInfo(c);
    if (gp_graph_destroy_next) gp_graph_destroy_next(c);
}

bool gp_state(QObject* o, std::string* out)
{
    if (auto* b = qobject_cast<OVGraphBrowser*>(o)) {
        *out = b->describe().toStdString();
        return true;
    }
    return false;
}

bool gp_pick(QObject* o, int n, std::string* why)
{
    // A pop-up's item or a cell menu's item (from 1, its title being 0).
    if (auto* b = qobject_cast<QComboBox*>(o); b && qobject_cast<OVGraphTBTToolbar*>(b->parentWidget() ? b->parentWidget()->parentWidget() : nullptr)) {
        if (n < 0 || n >= b->count()) {
            *why = "no item " + std::to_string(n);
            return true;
        }
        b->setCurrentIndex(n);
        emit b->activated(n);
        return true;
    }
    if (auto* b = qobject_cast<QToolButton*>(o); b && b->menu() && b->property("tbtTag").isValid()) {
        const QList<QAction*> acts = b->menu()->actions();
        if (n < 1 || n > acts.size()) {
            *why = "no item " + std::to_string(n);
            return true;
        }
        acts[n - 1]->trigger();
        return true;
    }
    return false;
}

// "browser select|rclick|dclick PATH": the user's mouse on the row of a
// label path of the browser of the newest graph window showing one ("-" with select: a click
// below the rows, which clears the selection).
void gp_browser_verb(const std::vector<std::string>& w)
{
    if (w.size() != 2 || (w[0] != "select" && w[0] != "rclick" && w[0] != "dclick"))
        kit_script_fail("browser needs select, rclick or dclick and a label path");
    // The newest graph window that shows a browser.
    OVGraphBrowser* b = nullptr;
    if (OVGraphArrayController::exists())
        for (OVGraphWindowController* wc : OVGraphArrayController::windowControllers())
            if (!b) b = OVGraphBrowser::ofWindow(wc);
    if (!b) kit_script_fail("no object browser");
    QModelIndex idx;
    if (w[1] != "-") {
        idx = b->indexOfPath(QString::fromStdString(w[1]));
        if (!idx.isValid()) kit_script_fail("no row " + w[1]);
    } else if (w[0] != "select") {
        kit_script_fail("no row -");
    }
    QWidget* vp = b->viewport();
    b->scrollTo(idx);
    QPoint p = idx.isValid() ? b->visualRect(idx).center() : QPoint(4, vp->height() - 2);
    if (w[0] == "rclick") {
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, vp->mapToGlobal(p));
        QApplication::sendEvent(vp, &e);
        return;
    }
    const QPointF local(p), global(vp->mapToGlobal(p));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &press);
    QApplication::sendEvent(vp, &release);
    if (w[0] == "dclick") {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &dbl);
        QApplication::sendEvent(vp, &release);
    }
}

// The palette's pop-ups take the shared Graph, Object and Play menus; its
// undo and redo buttons follow and run the menus' items; its browser
// button shows or hides the browser (remembered as "gphShowBrowser").
void gp_connect_palette(OVGEToolbar* p)
{
    static bool done = false;
    if (done) return;
    done = true;
    OVGraphMenuDelegate* d = OVGraphMenuDelegate::sharedInstance();
    p->setGraphMenu(d->graphMenu());
    p->setObjectMenu(d->objectMenu());
    p->setPlayMenu(d->playMenu());
    auto follow = [](QAction* a, QAbstractButton* b) {
        b->setEnabled(a->isEnabled());
        QObject::connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        QObject::connect(b, &QAbstractButton::clicked, a, [a] {
            if (a->isEnabled()) a->trigger();
        });
    };
    follow(d->undoMenuItem(), p->undo());
    follow(d->redoMenuItem(), p->redo());
    QObject::connect(p, &OVGEToolbar::browserClicked, p, [] { kit_pref_set_bool("gphShowBrowser", !kit_pref_bool("gphShowBrowser")); });
    kit_pref_observe("gphShowBrowser", &done, [] {
        for (OVGraphWindowController* w : OVGraphArrayController::windowControllers())
            if (OVGraphBrowser* b = OVGraphBrowser::ofWindow(w); b && b->dock())
                b->dock()->setVisible(kit_pref_bool("gphShowBrowser"));
    });
}

}  // namespace

void ge_panes_attach(OVGraphWindowController* w, ginfodf* c)
{
    if (!w) return;
    OVGEToolbar* p = OVGEToolbar::sharedInstance();
    gp_connect_palette(p);
    p->attachToWindow(w);
    // The palette shows the graph's tool, and the editor is not told.
    if (c) p->setSelectedButtonWithTag(c->ed.mode);
    p->show();
    OVGraphTBTToolbar* t = OVGraphTBTToolbar::of(c);
    if (!t) t = new OVGraphTBTToolbar(nullptr, c);
    t->setGInfo(c);
    t->attachToWindow(w);
    OVGraphBrowser* b = OVGraphBrowser::ofWindow(w);
    if (!b) b = new OVGraphBrowser(w);
    b->attachToWindow(w);
    if (b->dock()) b->dock()->setVisible(kit_pref_bool("gphShowBrowser"));
}

void ge_panes_detach(OVGraphWindowController* w)
{
    if (!w) return;
    if (OVGEToolbar::exists() && OVGEToolbar::sharedInstance()->window() == w) OVGEToolbar::sharedInstance()->detach();
    if (OVGraphTBTToolbar* t = OVGraphTBTToolbar::ofWindow(w)) {
        t->detach();
        t->deleteLater();
    }
    if (OVGraphBrowser* b = OVGraphBrowser::ofWindow(w)) {
        b->detach();
        b->deleteLater();
    }
    // The window's smallest size is the panes' no more: a size given back
    // right after is not held up by them.
    if (w->window() && w->window()->layout()) w->window()->layout()->activate();
}

QObject* ge_panes_script_find(OVGraphWindowController* w, const std::string& rest)
{
    if (rest.rfind("geToolbar/", 0) == 0) {
        OVGEToolbar* p = OVGEToolbar::exists() ? OVGEToolbar::sharedInstance() : nullptr;
        return p && p->window() == w ? p->outlet(QString::fromStdString(rest.substr(10))) : nullptr;
    }
    if (rest == "tbtToolbar" || rest.rfind("tbtToolbar/", 0) == 0) {
        OVGraphTBTToolbar* t = OVGraphTBTToolbar::ofWindow(w);
        if (!t || rest.size() == 10) return t;
        return t->control(std::stoi("0" + rest.substr(11)));
    }
    if (rest == "browser") return OVGraphBrowser::ofWindow(w);
    return nullptr;
}

bool ge_panes_script_pick(QObject* o, int n, std::string* why) { return gp_pick(o, n, why); }

void ge_panes_install()
{
    gw_window_t& g = gw_window;
    g.browser_append = gp_browser_append;
    g.browser_modify = gp_browser_modify;
    g.browser_delete = gp_browser_delete;
    g.browser_select = gp_browser_select;
    g.browser_reinit = gp_browser_reinit;
    g.browser_refresh = gp_browser_refresh;
    g.browser_fullname = gp_browser_fullname;
    g.toolbar_validate = gp_toolbar_validate;
    g.toolbar_reload = gp_toolbar_reload;
    if (g.graph_destroy != gp_graph_destroy) {
        gp_graph_destroy_next = g.graph_destroy;
        g.graph_destroy = gp_graph_destroy;
    }
    kit_script_add_state(gp_state);
    kit_script_add_verb("browser", gp_browser_verb);
}
