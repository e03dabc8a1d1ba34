#include "gui/doedit/doedit_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <cstring>

#include "gui/doedit/doedit_edit.h"
#include "gui/doedit/doedit_view.h"
#include "gui/doedit/doedit_window.h"
#include "gui/kit/kit_menus.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/edit_text_items.h"
#include "gui/shell/prefs_window.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/view_menu.h"

namespace {

using DMSB = QsciScintillaBase;

OVDoEditWindowController* dme_key_controller()
{
    auto* w = dynamic_cast<OVDoEditWindow*>(kit_key_window());
    return w ? w->controller() : nullptr;
}

// The action of that name (and tag, -1: any) of an editor window.
QAction* dme_window_action(QWidget* window, const QString& name, int tag)
{
    if (!window) return nullptr;
    for (QAction* a : window->findChildren<QAction*>(name, Qt::FindDirectChildrenOnly))
        if (tag < 0 || (a->data().isValid() && a->data().toInt() == tag)) return a;
    return nullptr;
}

// The key editor window's action of that name (and tag, -1: any); null in
// front of any other window.
QAction* dme_target(const QString& name, int tag)
{
    OVDoEditWindowController* c = dme_key_controller();
    return c ? dme_window_action(c->window(), name, tag) : nullptr;
}

struct dme_item {
    const char* name;  // null: a separator
    const char* key;
    int tag = -1;
};

// The Tools menu: running the script, then the editing commands, then the
// window's view of it.
const dme_item dme_tools[] = {
    {"doOrRun", "TOOLS_EXECUTE_DO", 0},
    {"doOrRun", "TOOLS_EXECUTE_QUIETLY_RUN", 1},
    {"doOrRun", "TOOLS_EXECUTE_DO_TO_END", 2},
    {"preview", "TOOLS_PREVIEW"},
    {nullptr, nullptr},
    {"toggleCommentAction", "TOOLS_TOGGLE_COMMENT"},
    {"balanceAction", "TOOLS_BALANCE_BRACES"},
    {"matchBraceAction", "TOOLS_MATCH_BRACE"},
    {"shiftLeftAction", "EDIT_SHIFT_LEFT"},
    {"shiftRightAction", "EDIT_SHIFT_RIGHT"},
    {nullptr, nullptr},
    {"insertDocument", "TOOLS_INSERT_FILE"},
    {"convertEOLToUnix", "TOOLS_CONVERT_EOL_TO_UNIX"},
    {"convertEOLToWindows", "TOOLS_CONVERT_EOL_TO_WINDOWS"},
    {nullptr, nullptr},
    {"toggleSplitView", "TOOLS_SPLIT_VIEW"},
    {"goToLineAction", "TOOLS_GO_TO_LINE"},
};

// The bookmark items: the key editor window's own actions, which hold the
// keys; the bar's items show them while their menu is open, and never take
// them (in another window those keys are that window's: the Data Editor's
// F2).
const dme_item dme_bookmarks[] = {
    {"toggleBookmark", "TOOLS_TOGGLE_BOOKMARK"},
    {"nextBookmark", "TOOLS_NEXT_BOOKMARK"},
    {"previousBookmark", "TOOLS_PREVIOUS_BOOKMARK"},
};

// An item that runs the key editor window's action of its name and tag,
// enabled as that action validates; Do and Run take its title too (the
// selection's or the whole script's).
QAction* dme_forward(QMenu* m, const dme_item& it)
{
    QAction* a = m->addAction(actionTitle(localizedMacMenuStringForCKey(it.key)));
    const QString name = QString::fromLatin1(it.name);
    a->setObjectName(name);
    if (it.tag >= 0) a->setData(it.tag);
    const int tag = it.tag;
    const bool titled = name == QLatin1String("doOrRun") && tag < 2;
    kit_action_set_validator(a, [name, tag, titled](QAction* x) {
        QAction* t = dme_target(name, tag);
        if (!t) return false;
        const bool on = kit_action_validate(t);
        if (titled && !t->text().isEmpty()) x->setText(t->text());
        return on;
    });
    QObject::connect(a, &QAction::triggered, a, [name, tag] {
        if (QAction* t = dme_target(name, tag); t && kit_action_validate(t)) t->trigger();
    });
    return a;
}

void dme_takeover(QAction* item, const char* target)
{
    if (!item) return;
    const QString name = QString::fromLatin1(target);
    kit_action_takeover(item, [name] { return dme_target(name, -1); });
}

QAction* dme_bar_item(QMenuBar* bar, const char* menu, const char* name)
{
    for (QAction* m : bar->actions())
        if (m->menu() && m->menu()->objectName() == QLatin1String(menu))
            for (QAction* a : m->menu()->actions())
                if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

// The bookmark items, then a separator, at the end of the menu so far.
void dme_bookmark_items(QMenu* tools)
{
    for (const dme_item& it : dme_bookmarks) {
        QAction* a = tools->addAction(actionTitle(localizedMacMenuStringForCKey(it.key)));
        a->setObjectName(QString::fromLatin1(it.name));
        a->setShortcutContext(Qt::WidgetShortcut);
        // Off unless a script editor window is in front to take it over.
        kit_action_set_validator(a, [](QAction*) { return false; });
        dme_takeover(a, it.name);
        QObject::connect(tools, &QMenu::aboutToShow, a, [a, name = QString::fromLatin1(it.name)] {
            QAction* own = dme_target(name, -1);
            a->setShortcut(own ? own->shortcut() : QKeySequence());
        });
        QObject::connect(tools, &QMenu::aboutToHide, a, [a] { a->setShortcut(QKeySequence()); });
    }
    tools->addSeparator();
}

}  // namespace

void doedit_menubar_fill(QMenuBar* bar)
{
    OVViewMenuDelegate* view = OVViewMenuDelegate::sharedInstance();
    if (QMenu* tools = view ? view->dofileEditorMenu() : nullptr) {
        QObject::connect(tools, &QMenu::aboutToShow, tools, [tools] { kit_menu_validate(tools); });
        for (const dme_item& it : dme_tools) {
            // The bookmarks before the view's own items (Go to Line stays last).
            if (it.name && !strcmp(it.name, "toggleSplitView")) dme_bookmark_items(tools);
            if (!it.name) tools->addSeparator();
            else dme_forward(tools, it);
        }
    }
    // The zoom items step the script's zoom.
    if (view) {
        dme_takeover(view->zoomInItem(), "makeTextBiggerAction");
        dme_takeover(view->zoomOutItem(), "makeTextSmallerAction");
    }
    dme_takeover(dme_bar_item(bar, "fileMenu", "newDofile"), "newDocument");
    for (const char* name : {"saveDocument", "saveDocumentAs", "performClose", "performCloseTab"})
        dme_takeover(dme_bar_item(bar, "fileMenu", name), name);
}

void doedit_retitle_zoom_items(bool editor_key)
{
    OVViewMenuDelegate* view = OVViewMenuDelegate::sharedInstance();
    if (!view) return;
    const auto title = [](QAction* a, const char* key) {
        if (a) a->setText(actionTitle(localizedMacMenuStringForCKey(key)));
    };
    title(view->zoomInItem(), editor_key ? "VIEW_ZOOM_IN" : "VIEW_MAKE_TEXT_BIGGER.MAC");
    title(view->zoomOutItem(), editor_key ? "VIEW_ZOOM_OUT" : "VIEW_MAKE_TEXT_SMALLER.MAC");
}

QMenu* doedit_context_menu(OVDoEditView* v, QPoint pos, QPoint global)
{
    // One such menu at a time: a new click takes the place of the last.
    static QPointer<QMenu> shown;
    if (shown) {
        shown->setObjectName(QString());
        shown->close();
    }
    if (!v->hasSelection()) {
        const long at = v->SendScintilla(DMSB::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(pos.x()), static_cast<long>(pos.y()));
        const long from = v->SendScintilla(DMSB::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(at), 1L);
        long to = v->SendScintilla(DMSB::SCI_WORDENDPOSITION, static_cast<unsigned long>(at), 1L);
        const long line_end = v->SendScintilla(DMSB::SCI_GETLINEENDPOSITION,
                                               static_cast<unsigned long>(v->SendScintilla(DMSB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(from))));
        // At a line's end the selection takes in the first byte of its break.
        if (from == line_end && to == line_end && to < v->length()) ++to;
        v->SendScintilla(DMSB::SCI_SETSEL, static_cast<unsigned long>(from), to);
    }
    auto* menu = new QMenu(v);
    shown = menu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName("doeditContextMenu");
    QPointer<OVDoEditView> guard(v);
    // The text items work on the view clicked, with the keys the view
    // itself takes for them; enabled at once, as the menu shows.
    const auto add = [menu, guard](QMenu* to, const char* name, const char* key, QKeySequence keys, bool on,
                                   std::function<void(OVDoEditView&)> fn) {
        QAction* a = to->addAction(actionTitle(localizedMacMenuStringForCKey(key)));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        a->setEnabled(on);
        QObject::connect(a, &QAction::triggered, menu, [guard, fn] {
            if (guard) fn(*guard);
        });
        return a;
    };
    // The editing commands are the window's own actions: the menu shows
    // the keys they hold, so the key shown runs the very item.
    const auto own = [menu, v](const char* name, const char* key) {
        QAction* target = dme_window_action(v->window(), name, -1);
        QAction* a = kit_menu_forward(menu, target, actionTitle(localizedMacMenuStringForCKey(key)));
        if (a) a->setShortcut(target->shortcut());
        return a;
    };
    // The copies of the window's find commands and Tools menu (Do and Run
    // titled as the window's items are: for the selection or the script).
    const auto copy = [v](QMenu* to, const dme_item& it) {
        QAction* target = dme_window_action(v->window(), it.name, it.tag);
        if (QAction* a = kit_menu_forward(to, target, actionTitle(localizedMacMenuStringForCKey(it.key))))
            if (!strcmp(it.name, "doOrRun") && it.tag < 2 && !target->text().isEmpty()) a->setText(target->text());
    };
    const bool has_text = v->length() > 0;
    for (const char* op : {"cut", "copy", "paste"}) {
        const char* key = op[0] == 'c' ? (op[1] == 'u' ? "EDIT_CUT" : "EDIT_COPY") : "EDIT_PASTE";
        const QKeySequence keys = op[1] == 'o' ? QKeySequence(QKeySequence::Copy) : op[0] == 'p' ? QKeySequence(QKeySequence::Paste) : QKeySequence();
        add(menu, op, key, keys, shell_edit_text_can(v, op), [op](OVDoEditView& x) { shell_edit_text_run(&x, op); });
    }
    menu->addSeparator();
    add(menu, "selectAll", "POPUP_SELECT_ALL", QKeySequence(QKeySequence::SelectAll), has_text, [](OVDoEditView& x) { x.selectAll(true); });
    own("selectLineAction", "EDIT_SELECT_LINE");
    own("deleteLineAction", "EDIT_DELETE_LINE");
    own("shiftLeftAction", "EDIT_SHIFT_LEFT");
    own("shiftRightAction", "EDIT_SHIFT_RIGHT");
    menu->addSeparator();
    for (const dme_item& it : dme_bookmarks) own(it.name, it.key);
    menu->addSeparator();
    // The window's find commands and its Tools menu, as copies.
    QMenu* find = menu->addMenu(actionTitle(localizedMacMenuStringForCKey("EDIT_FIND_M")));
    find->setObjectName("findMenu");
    static const dme_item find_items[] = {
        {"findAction", "EDIT_FIND", 1},
        {"findAction", "EDIT_FIND_AND_REPLACE", 5},
        {"findAction", "EDIT_FIND_NEXT", 2},
        {"findAction", "EDIT_FIND_PREVIOUS", 3},
        {"findAction", "EDIT_USE_SELECTION_FOR_FIND", 7},
    };
    for (const dme_item& it : find_items) copy(find, it);
    menu->addSeparator();
    QMenu* tools = menu->addMenu(actionTitle(localizedMacMenuStringForCKey("TOOLS")));
    tools->setObjectName("toolsMenu");
    for (const dme_item& it : dme_tools) {
        if (!it.name) tools->addSeparator();
        else copy(tools, it);
    }
    menu->addSeparator();
    QAction* prefs = add(menu, "windowPreferencesAction", "EDIT_PREFERENCES", QKeySequence(), true,
                         [](OVDoEditView&) { OVPrefsWindowController::runWindowPreferenceWithIndex(2); });
    prefs->setData(2);
    menu->addSeparator();
    own("printDocument", "FILE_PRINT");
    menu->popup(global);
    return menu;
}
