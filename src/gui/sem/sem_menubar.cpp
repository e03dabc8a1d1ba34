/*
 * Lends the program's own File, View and Edit items to whichever SEM window is key, and builds
 * four more menus for a SEM window from static tables. A table row travels through smb_menu into
 * an action, whose validator and trigger both pass the row's method name to the canvas. No canvas
 * is stored: sem_selected_canvas finds it afresh at each validation and click, so switching tabs
 * needs no rewiring. The toolbar functions use the same lookup and method names. The borrowed
 * items must exist before sem_menubar_fill runs, since a missing one is skipped and not wired
 * later.
 */
#include "gui/sem/sem_menubar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "gui/kit/kit_dialog_files.h"
#include "gui/kit/kit_objects.h"
#include "graph/gr_ctx.h"
#include "gui/sem/sem_collection.h"
#include "gui/sem/sem_view.h"
#include "gui/sem/sem_window.h"
#include "gui/shell/file_menu.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/view_menu.h"

namespace {

// Null while the delegate or its item does not exist; the callers test for it, as with the two
// lookups below.
QAction* smb_new()
{
    OVFileMenuDelegate* f = OVFileMenuDelegate::sharedInstance();
    return f ? f->fileNewMenuItem() : nullptr;
}
QAction* smb_zoom(bool in)
{
    OVViewMenuDelegate* v = OVViewMenuDelegate::sharedInstance();
    return v ? (in ? v->zoomInItem() : v->zoomOutItem()) : nullptr;
}
QAction* smb_rename()
{
    OVEditMenuDelegate* e = OVEditMenuDelegate::sharedInstance();
    return e ? e->renameMenuItem() : nullptr;
}

// Takes a null action, so callers can pass on a lookup's result untested.
void smb_title(QAction* a, const char* key)
{
    if (a) a->setText(actionTitle(localizedMacMenuStringForCKey(key)));
}

}  // namespace

// Searches the open SEM windows for the key one at each call, so the handlers below hold no window
// pointer that could go stale.
OVSEMWindowController* sem_menubar_key_controller()
{
    QWidget* key = kit_key_window();
    for (OVSEMWindowController* c : OVSEMArrayController::windowControllers())
        if (c->window() == key) return c;
    return nullptr;
}

// The zoom items get their titles here alone, because their validator does not set one; New and
// rename are also retitled by their validators. It must therefore run both when a SEM window
// becomes key and when it stops being key.
void sem_menubar_retitle(bool sem_key)
{
    smb_title(smb_new(), sem_key ? "FILE_NEW_SEM_BUILDER" : "FILE_NEW_DOFILE");
    smb_title(smb_zoom(true), sem_key ? "VIEW_ZOOM_IN" : "VIEW_MAKE_TEXT_BIGGER.MAC");
    smb_title(smb_zoom(false), sem_key ? "VIEW_ZOOM_OUT" : "VIEW_MAKE_TEXT_SMALLER.MAC");
    smb_title(smb_rename(), sem_key ? "EDIT_RENAME" : "EDIT_RENAME_GRAPH");
}

void sem_menubar_fill(QMenuBar*)
{
    // The program's validators still decide in front of other windows; a
    // key SEM window decides (and titles the item, which a validation of
    // the program's own would otherwise put back) while it is in front.
    if (QAction* a = smb_new()) {
        // In front of a SEM window New depends on a selected diagram: a window without one
        // disables the item.
        kit_action_set_validator(a, [](QAction* x) {
            if (OVSEMWindowController* c = sem_menubar_key_controller()) {
                smb_title(x, "FILE_NEW_SEM_BUILDER");
                return c->selectedGInfo() != nullptr;
            }
            // Another window is key: the program's delegate is asked, and with no delegate the
            // item is disabled.
            OVAppDelegate* d = OVAppDelegate::sharedInstance();
            return d && d->validateMenuItem(x);
        });
        // A new diagram is the model's to make.
        kit_action_needs(a, [] { return sem_menubar_key_controller() ? sem_model_need() : kit_need{}; });
        // The action is shared with the rest of the program, so this handler also runs when
        // another window is key and must then do nothing.
        QObject::connect(a, &QAction::triggered, a, [] {
            if (OVSEMWindowController* c = sem_menubar_key_controller()) c->newDocument();
        });
    }
    // One pass for each direction. The click handler captures the direction by value, since the
    // loop variable is gone by the time the user clicks.
    for (const bool in : {true, false}) {
        QAction* a = smb_zoom(in);
        if (!a) continue;
        kit_action_set_validator(a, [](QAction* x) {
            if (OVSEMWindowController* c = sem_menubar_key_controller()) return c->selectedGInfo() != nullptr;
            OVViewMenuDelegate* v = OVViewMenuDelegate::sharedInstance();
            return v && v->validateMenuItem(x);
        });
        // The canvas steps its zoom (and keeps the focus).
        QObject::connect(a, &QAction::triggered, a, [in] {
            // The lookup accepts a null controller, so this one test covers both no key SEM window
            // and a window without a canvas.
            if (OVSEMView* v = sem_selected_canvas(sem_menubar_key_controller())) {
                if (in) v->makeTextBiggerAction();
                else v->makeTextSmallerAction();
            }
        });
    }
    if (QAction* a = smb_rename()) {
        kit_action_set_validator(a, [](QAction* x) {
            if (OVSEMWindowController* c = sem_menubar_key_controller()) {
                smb_title(x, "EDIT_RENAME");
                return c->selectedGInfo() != nullptr;
            }
            return false;
        });
        // A key SEM window's Rename opens the diagram's rename dialog.
        kit_action_opens_dialog(a, [] {
            return sem_menubar_key_controller() ? sem_canvas_dialog(QStringLiteral("renameGraphAction")) : std::string();
        });
        QObject::connect(a, &QAction::triggered, a, [] {
            if (OVSEMView* v = sem_selected_canvas(sem_menubar_key_controller())) v->renameGraphAction();
        });
    }
}

// The gate before each canvas command in this file. It gives null for no window, no selected tab,
// a tab whose view is of another type, and a canvas that has no diagram; callers treat them alike,
// as a disabled item or a click without effect.
OVSEMView* sem_selected_canvas(const OVSEMWindowController* w)
{
    OVGraphTabItem* it = w ? w->selectedItem() : nullptr;
    auto* v = it ? qobject_cast<OVSEMView*>(it->view()) : nullptr;
    return v && v->ginfo() ? v : nullptr;
}

namespace {

// A row of a menu table. The method serves as the action's object name, as the name to validate
// and as the command to perform, so its spelling must match what the canvas expects. Several rows
// may share a method and differ by tag. A separator's key is not read.
struct smb_item {
    const char* method;  // null: a separator
    const char* key;
    int tag = -1;        // -1: no tag
};

// Rows appear in the menu in this order. None has a tag, so the canvas is handed -1 with the
// command.
const smb_item smb_edit[] = {
    {"undo", "EDIT_UNDO"},
    {"redo", "EDIT_REDO"},
    {nullptr, nullptr},
    {"selectAll", "EDIT_SELECT_ALL"},
    {"deleteAction", "EDIT_DELETE"},
    {"deselectObjectAction", "SEM_EDIT_DESELECT"},
    {nullptr, nullptr},
    {"cloneAction", "SEM_EDIT_CLONE_MODEL"},
    {"renameGraphAction", "EDIT_RENAME"},
};
// The six alignments share one method and are told apart by tags 0 to 5. Zero is a real tag here,
// which is why -1 marks a row without one.
const smb_item smb_object[] = {
    {"alignAction", "SEMBUILDER_OBJECT_ALIGN_HTOP", 0},
    {"alignAction", "SEMBUILDER_OBJECT_ALIGN_HCENTER", 1},
    {"alignAction", "SEMBUILDER_OBJECT_ALIGN_HBOTTOM", 2},
    {"alignAction", "SEMBUILDER_OBJECT_ALIGN_VLEFT", 3},
    {"alignAction", "SEMBUILDER_OBJECT_ALIGN_VCENTER", 4},
    {"alignAction", "SEMBUILDER_OBJECT_ALIGN_VRIGHT", 5},
    {nullptr, nullptr},
    {"selectVariablesAction", "SEMBUILDER_SELECT_VARIABLES", 33256},
    {"selectVariablesAction", "SEMBUILDER_SELECT_LATENT", 33258},
    {"selectVariablesAction", "SEMBUILDER_SELECT_OBSERVED", 33259},
    {"selectVariablesAction", "SEMBUILDER_SELECT_LATENT_EXOGENOUS", 33260},
    {"selectVariablesAction", "SEMBUILDER_SELECT_LATENT_ENDOGENOUS", 33261},
    {"selectVariablesAction", "SEMBUILDER_SELECT_OBSERVED_EXOGENOUS", 33262},
    {"selectVariablesAction", "SEMBUILDER_SELECT_OBSERVED_ENDOGENOUS", 33263},
    {"selectVariablesAction", "SEMBUILDER_SELECT_ERRORS", 33265},
    {"selectVariablesAction", "SEMBUILDER_SELECT_LATENT_ERRORS", 33266},
    {"selectVariablesAction", "SEMBUILDER_SELECT_OBSERVED_ERRORS", 33267},
    {nullptr, nullptr},
    {"selectConnectionsAction", "SEMBUILDER_SELECT_CONNECTIONS", 33275},
    {"selectConnectionsAction", "SEMBUILDER_SELECT_PATHS", 33277},
    {"selectConnectionsAction", "SEMBUILDER_SELECT_COVARIANCES", 33278},
    {"selectConnectionsAction", "SEMBUILDER_SELECT_ERROR_PATHS", 33279},
};
// Each command has a method of its own, so no tags are needed.
const smb_item smb_view[] = {
    {"makeTextBiggerAction", "VIEW_ZOOM_IN"},
    {"makeTextSmallerAction", "VIEW_ZOOM_OUT"},
    {"fitInWindow", "SEM_VIEW_ZOOM_FIT"},
    {nullptr, nullptr},
    {"showGrid", "SEMBUILDER_VIEW_SHOW_GRID"},
    {"adjustWorkspaceAction", "SEM_VIEW_ADJUST_WORKSPACE"},
    {nullptr, nullptr},
    {"showEstimatesAction", "SEMBUILDER_VIEW_SHOWESTIMATES"},
    {"standardizedAction", "SEMBUILDER_VIEW_STANDARDIZED"},
    {"confidenceLevelAction", "SEMBUILDER_VIEW_CONFIDENCE_LEVEL"},
};
// Rows of one method differ by tag alone, and the tags do not follow the order of the menu (33273
// is followed by 33280). Each is therefore written out, and a row can be moved without changing
// its command.
const smb_item smb_settings[] = {
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_VARIABLES_ALL", 33273},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_LATENT", 33280},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_OBSERVED", 33281},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_OBSERVED_LINEAR", 33369},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_OBSERVED_GLM", 33370},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_LATENT_STANDARD", 33371},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_LATENT_MULTILEVEL", 33372},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_OBSERVED_LINEAR_EXOGENOUS", 33373},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_OBSERVED_LINEAR_ENDOGENOUS", 33374},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_LATENT_STANDARD_EXOGENOUS", 33375},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_LATENT_STANDARD_ENDOGENOUS", 33376},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_LATENT_MULTILEVEL_EXOGENOUS", 33377},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_LATENT_MULTILEVEL_ENDOGENOUS", 33378},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_ERRORS", 33287},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_LATENT_ERRORS", 33288},
    {"settingsVariablesAction", "SEMBUILDER_SETTINGS_OBSERVED_ERRORS", 33289},
    {nullptr, nullptr},
    {"settingsConnectionsAction", "SEMBUILDER_SETTINGS_CONNECTIONS_ALL", 33298},
    {"settingsConnectionsAction", "SEMBUILDER_SETTINGS_PATHS", 33300},
    {"settingsConnectionsAction", "SEMBUILDER_SETTINGS_COVARIANCES", 33301},
    {"settingsConnectionsAction", "SEMBUILDER_SETTINGS_ERROR_PATHS", 33302},
    {nullptr, nullptr},
    {"settingsAction", "SEMBUILDER_SETTINGS_TEXT", 33303},
    {"settingsAction", "SEMBUILDER_SETTINGS_AREA", 33380},
    {"settingsAction", "SEMBUILDER_SETTINGS_AUTOMATION", 33270},
    {nullptr, nullptr},
    {"settingsAction", "SEMBUILDER_SETTINGS_CLEAR_PREFERENCES", 33304},
};

// The table's length is deduced from the array itself, so adding a row needs no count or end
// marker. The window is kept as a bare pointer in the handlers and must outlive the menu's
// actions.
template <size_t N>
void smb_menu(OVSEMWindowController* w, QMenu* tools, const char* name, const char* key, const smb_item (&items)[N])
{
    QMenu* m = tools->addMenu(actionTitle(localizedMacMenuStringForCKey(key)));
    m->setObjectName(QString::fromLatin1(name));
    // Validates as the menu opens, so the items match the tab selected at that moment.
    QObject::connect(m, &QMenu::aboutToShow, m, [m] { kit_menu_validate(m); });
    for (const smb_item& it : items) {
        if (!it.method) {
            m->addSeparator();
            continue;
        }
        QAction* a = m->addAction(actionTitle(localizedMacMenuStringForCKey(it.key)));
        const QString method = QString::fromLatin1(it.method);
        a->setObjectName(method);
        // The test lets tag 0 through: the first alignment carries 0 as its data, while undo
        // carries none.
        if (it.tag >= 0) a->setData(it.tag);
        const int tag = it.tag;
        // The canvas is looked up inside the validator; one captured here would tie the item to
        // the tab that was selected when the menu was built.
        kit_action_set_validator(a, [w, method](QAction* x) {
            const OVSEMView* v = sem_selected_canvas(w);
            return v && v->validateMenuItem(x, method);
        });
        sem_mark_item(a, method);
        // A click on the second alignment row, for example, becomes performAction("alignAction",
        // 1). The tag is captured by value because the row reference ends with the loop pass.
        QObject::connect(a, &QAction::triggered, a, [w, method, tag] {
            if (OVSEMView* v = sem_selected_canvas(w)) v->performAction(method, tag);
        });
    }
}

}  // namespace

// An identifier not listed is returned unchanged, so one that already is a method name needs no
// line here. "Group" gives "groupPopupButtonAction", while "Fit in Window" comes back as it is.
// The comparison is case-sensitive.
QString sem_toolbar_method(const QString& id)
{
    if (id == QLatin1String("Save")) return QStringLiteral("saveDocument");
    if (id == QLatin1String("Deselect Object")) return QStringLiteral("deselectObjectAction");
    if (id == QLatin1String("Undo")) return QStringLiteral("undo");
    if (id == QLatin1String("Redo")) return QStringLiteral("redo");
    if (id == QLatin1String("Group")) return QStringLiteral("groupPopupButtonAction");
    if (id == QLatin1String("Clone")) return QStringLiteral("cloneAction");
    if (id == QLatin1String("Estimate")) return QStringLiteral("estimateAction");
    return id;
}

// The order of the calls is the order of the menus under Tools, after a separator from what the
// menu already holds.
void sem_canvas_menus_fill(OVSEMWindowController* w, QMenu* tools)
{
    tools->addSeparator();
    smb_menu(w, tools, "semEditMenu", "MENU_EDIT", smb_edit);
    smb_menu(w, tools, "semObjectMenu", "SEMBUILDER_MENU_OBJECT", smb_object);
    smb_menu(w, tools, "semViewMenu", "MENU_VIEW", smb_view);
    smb_menu(w, tools, "semSettingsMenu", "SEMBUILDER_MENU_SETTINGS", smb_settings);
}

// The item must not be null and must carry its identifier as its data, which is translated to a
// method name before the canvas is asked. Without a canvas the item is disabled.
bool sem_toolbar_validate(const OVSEMWindowController* w, QAction* item)
{
    const OVSEMView* v = sem_selected_canvas(w);
    return v && v->validateToolbarItem(item, sem_toolbar_method(item->data().toString()));
}

// False means either that there is no canvas or that the identifier is not one of these three:
// "Undo" gives false even with a diagram selected.
bool sem_toolbar_command(const OVSEMWindowController* w, const QString& id)
{
    OVSEMView* v = sem_selected_canvas(w);
    if (!v) return false;
    // Compared by toolbar identifier, not by method name, so "deselectObjectAction" would not
    // match.
    if (id == QLatin1String("Deselect Object")) v->deselectObjectAction();
    else if (id == QLatin1String("Fit in Window")) v->fitInWindow();
    else if (id == QLatin1String("Adjust Canvas Size")) v->adjustWorkspaceAction();
    else return false;
    // Says that the canvas was given the command, not that anything changed.
    return true;
}
