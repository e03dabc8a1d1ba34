/*
 * Builds and shows the right-click menu of a text window. The record behind the view decides what
 * goes in: a Viewer page gets history and link items that run on its window controller, a
 * selection gets copy items that forward to the view's own actions, and the Results get an item to
 * clear them. Select All, preferences and Print follow for either kind. The menu is still up when
 * the function returns, and it deletes itself once closed.
 */
#include "gui/main/text_context_menu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <functional>

#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_menus.h"
#include "gui/main/print_entry.h"
#include "gui/main/text_window_view.h"
#include "gui/main/viewer_window.h"
#include "gui/shell/prefs_window.h"
#include "gui/shell/shell_loc.h"
#include "help/viewer/view_mouse.h"

QMenu* ov_text_context_menu(OVTextWindowView* view, QPoint pos, QPoint global)
{
    wininfodf* w = view->winInfo();
    if (!w) return nullptr;
    const bool viewer = w->kind == WIN_KIND_VIEWER;
    OVViewerWindowController* c = viewer ? ov_viewer_controller_of(view) : nullptr;
    // One such menu at a time: a new click takes the place of the last.
    static QPointer<QMenu> shown;
    if (shown) {
        shown->setObjectName(QString());  // gone in name at once, deleted later
        shown->close();
    }
    auto* menu = new QMenu(view);
    shown = menu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName("textContextMenu");
    // The items reach their window through guarded pointers: the page may be
    // closed while the menu is up.
    QPointer<OVTextWindowView> guard(view);
    QPointer<OVViewerWindowController> owner(c);
    // The menu is the context object of the connection, so a handler lives no longer than the menu
    // does.
    const auto add = [menu](const char* name, const char* key, std::function<void()> fn) {
        QAction* a = menu->addAction(localizedMacMenuStringForCKey(key));
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, menu, std::move(fn));
    };
    const auto on_window = [owner](std::function<void(OVViewerWindowController*)> fn) {
        return [owner, fn] {
            if (owner) fn(owner);
        };
    };

    if (c) {
        const lprojdf* h = w->history;
        bool added = false;
        // The history index counts from 0. With current 0 and last 2 only Forward is added, with
        // both at 2 only Back, and with both at 0 neither.
        if (h && h->current > 0) {
            add("wh_onwm_command", "POPUP_BACK", on_window([](OVViewerWindowController* x) { x->wh_onwm_command(1000); }));
            // Back and Forward share one object name; the command number kept as data tells them
            // apart.
            menu->actions().back()->setData(1000);
            added = true;
        }
        if (h && h->current >= 0 && h->current < h->last) {
            add("wh_onwm_command", "POPUP_FORWARD", on_window([](OVViewerWindowController* x) { x->wh_onwm_command(1001); }));
            menu->actions().back()->setData(1001);
            added = true;
        }
        if (added) menu->addSeparator();
        // The point is kept in the record: the open-link commands follow the
        // link under it.
        const int y = pos.y() + view->scrollOffset();
        // pos counts from the top of the view, while y has the scroll offset added: a click at 30
        // in a view scrolled by 160 is kept as 190.
        w->menux = pos.x();
        w->menuy = y;
        if (win_mouse_hover(w, pos.x(), y)) {
            add("openLinkInWindow", "POPUP_OPEN_LINK_IN_NEW_WIN",
                on_window([](OVViewerWindowController* x) { x->openLinkInTab(false); }));
            add("openLinkInTab", "POPUP_OPEN_LINK_IN_NEW_TAB",
                on_window([](OVViewerWindowController* x) { x->openLinkInTab(true); }));
            menu->addSeparator();
        }
    }
    if (w->selecting && w->selline0 >= 0 && w->selline1 >= 0) {
        const struct {
            const char* name;
            const char* key;
        } copies[] = {{"copy", "EDIT_COPY"}, {"copyTable", "EDIT_COPY_TABLE"}, {"copyAsHTML", "EDIT_COPY_HTML"},
                      {"copyAsPicture", "EDIT_COPY_PICTURE"}};
        // The view's own copy actions.
        for (const auto& it : copies) {
            // The first action of that name wins. The names must match those given in the view's
            // constructor; without a match the target stays null.
            QAction* target = nullptr;
            for (QAction* a : view->actions())
                if (!target && a->objectName() == QLatin1String(it.name)) target = a;
            kit_menu_forward(menu, target, localizedMacMenuStringForCKey(it.key));
        }
        menu->addSeparator();
    }
    if (w->kind == WIN_KIND_RESULTS) {
        // As Ctrl+L in the Command pane: the prompt comes back after the silent command.
        add("clear", "EDIT_CLEAR_RESULTS", [] { kit_push_command("cls", false); });
        menu->addSeparator();
    }
    add("selectAll", "POPUP_SELECT_ALL", [guard] {
        if (guard) guard->selectAll();
    });
    menu->addSeparator();
    // The kind is captured by value, so choosing this item needs neither the view nor its record.
    add("windowPreferencesAction", "EDIT_PREFERENCES",
        [viewer] { OVPrefsWindowController::runWindowPreferenceWithIndex(viewer ? 1 : 0); });
    menu->addSeparator();
    add("printDocument", "FILE_PRINT", [guard] {
        if (guard) gui_print_view(guard, PRINT_KIND_TEXT);
    });
    menu->popup(global);
    return menu;
}
