#include "gui/dataeditor/de_toolbar.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QSizePolicy>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <functional>

#include "dataeditor/de_grid.h"
#include "gui/dataeditor/de_grid_view.h"
#include "gui/dataeditor/de_props.h"
#include "gui/dataeditor/de_var_panes.h"
#include "gui/dataeditor/de_vars_view.h"
#include "gui/dataeditor/de_window.h"
#include "gui/kit/kit_icons.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/main/pane_layout.h"
#include "gui/main/vars_manager.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"

namespace {

// The side pane's width when it is shown again with nothing remembered.
constexpr int DTB_SIDE_W = 250;

// The identifiers in the toolbar's default order; empty for a flexible space.
const char* const dtb_default_items[] = {"Edit",       "Browse",     "",          "Filter Observations", "Variables",
                                         "Properties", "Snapshots",  "",          ""};

// A second click that comes before the first toggle finished its deferred
// half is ignored, so the pane never stays half toggled.
bool dtb_toggling_variables = false;
bool dtb_toggling_properties = false;
int dtb_side_width = 0;  // the side pane's width before it was collapsed

bool dtb_side_collapsed(const OVDataEditorWindowController* w)
{
    const OVSplitView* s = w->splitView();
    return s->widget(1)->isHidden() || s->sizes().value(1) == 0;
}

void dtb_set_side(OVDataEditorWindowController* w, bool show)
{
    OVSplitView* s = w->splitView();
    const QList<int> sizes = s->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (show) {
        s->widget(1)->show();
        const int side = std::clamp(dtb_side_width > 0 ? dtb_side_width : DTB_SIDE_W, 150, std::max(150, total - 325));
        s->setSizes({std::max(0, total - side), side});
    } else {
        // The keys go to the grid before the pane they were in folds away,
        // so the window keeps them.
        if (QWidget* f = QApplication::focusWidget(); f && s->widget(1)->isAncestorOf(f))
            w->gridView()->setFocus(Qt::OtherFocusReason);
        dtb_side_width = sizes.value(1);
        s->setSizes({total, 0});
    }
    s->saveState_();
}

// hideShowVariables (only_expand false) and selectVariables (true).
void dtb_variables(QPointer<OVDataEditorWindowController> w, bool only_expand)
{
    if (!w || dtb_toggling_variables) return;
    dtb_toggling_variables = true;
    kit_raise(w);
    const bool collapsed = dtb_side_collapsed(w);
    if (collapsed) dtb_set_side(w, true);
    else if (!only_expand) dtb_set_side(w, false);
    // Not tied to the window: a window closed in the gap still clears the flag.
    QTimer::singleShot(0, [w] {
        dtb_toggling_variables = false;
        if (w && !dtb_side_collapsed(w))
            if (OVDEVariablesView* list = w->variablesPane()->variablesViewController()->variablesView())
                list->setFocus(Qt::OtherFocusReason);
    });
}

// Shows (and opens the side pane for) or hides the properties half.
void dtb_show_properties(OVDataEditorWindowController* w, bool show)
{
    OVDEVariablesContainerViewController* side = w->variablesPane();
    kit_raise(w);
    if (show) {
        if (dtb_side_collapsed(w)) dtb_set_side(w, true);
        if (side->propertiesCollapsed()) side->toggleAction();
    } else if (!side->propertiesCollapsed()) {
        side->toggleAction();
    }
    if (OVDEPropertySheetController* p = w->propertiesPane(); p && show) p->outlineView()->setFocus(Qt::OtherFocusReason);
}

// A window action validated as the editor's menu items are: nothing while
// a command or a search runs, another mode holds the interface, or before
// the grid exists.
QAction* dtb_action(OVDataEditorWindowController* w, const char* name, const char* menu_key, std::function<void()> run)
{
    auto* a = new QAction(localizedMacMenuStringForCKey(menu_key), w);
    a->setObjectName(name);
    a->setShortcutContext(Qt::WindowShortcut);
    const QPointer<OVDataEditorWindowController> win(w);
    kit_action_set_validator(a, [win](QAction*) {
        const deGrid* g = win ? win->gridView()->grid() : nullptr;
        return g && !g->find_busy && !gui_interface_locked();
    });
    QObject::connect(a, &QAction::triggered, w, [a, run] {
        if (kit_action_validate(a)) run();
    });
    w->addAction(a);
    return a;
}

// A toolbar item that sends the window action of that name.
void dtb_item(OVDataEditorWindowController* w, QAction* target, const char* id, const char* tooltip_key, const char* name)
{
    QAction* item = w->toolbar()->addAction(localizedUIStringForCKey(tooltip_key));
    item->setObjectName(name);
    item->setToolTip(localizedUIStringForCKey(tooltip_key));
    item->setData(QString::fromLatin1(id));
    kit_action_set_validator(item, [target](QAction*) { return kit_action_validate(target); });
    QObject::connect(item, &QAction::triggered, w, [target] {
        if (kit_action_validate(target)) target->trigger();
    });
}

// The image named like each item, from the style's own pictures.
QStyle::StandardPixmap dtb_image(const QString& id)
{
    static const std::pair<const char*, QStyle::StandardPixmap> images[] = {
        {"Open", QStyle::SP_DialogOpenButton},          {"Save", QStyle::SP_DialogSaveButton},
        {"Print", QStyle::SP_FileIcon},                 {"Copy", QStyle::SP_FileDialogContentsView},
        {"Paste", QStyle::SP_DialogApplyButton},        {"Edit", QStyle::SP_FileDialogListView},
        {"Browse", QStyle::SP_FileDialogToParent},      {"Filter Observations", QStyle::SP_FileDialogDetailedView},
        {"Variables", QStyle::SP_DirIcon},              {"Properties", QStyle::SP_FileDialogInfoView},
        {"Snapshots", QStyle::SP_DriveCDIcon},
    };
    for (const auto& [name, image] : images)
        if (id == QLatin1String(name)) return image;
    return QStyle::SP_CustomBase;
}

// Puts the toolbar's items in the default order, with flexible spaces.
void dtb_arrange(OVDataEditorWindowController* w)
{
    QToolBar* bar = w->toolbar();
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (QAction* a : bar->actions())
        if (const QStyle::StandardPixmap image = dtb_image(a->data().toString()); image != QStyle::SP_CustomBase)
            a->setIcon(kit_standard_icon(image));
    QList<QAction*> items;
    for (const char* id : dtb_default_items) {
        if (!*id) continue;
        if (QAction* a = w->toolbarItem(QString::fromLatin1(id))) items.push_back(a);
    }
    // Items another part added beyond the default ones keep their place
    // after them.
    QList<QAction*> rest;
    for (QAction* a : bar->actions())
        if (!items.contains(a)) rest.push_back(a);
    for (QAction* a : bar->actions()) bar->removeAction(a);
    for (const char* id : dtb_default_items) {
        if (*id) {
            if (QAction* a = items.value(0); a && a->data().toString() == QLatin1String(id)) bar->addAction(items.takeFirst());
            continue;
        }
        auto* space = new QWidget(bar);
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        bar->addWidget(space)->setObjectName("flexibleSpace");
    }
    for (QAction* a : rest)
        if (a->objectName() != QLatin1String("flexibleSpace")) bar->addAction(a);
}

}  // namespace

void de_toolbar_install(OVDataEditorWindowController* w)
{
    const QPointer<OVDataEditorWindowController> win(w);
    QAction* variables = dtb_action(w, "hideShowVariables", "DATA_EDITOR_VARIABLES", [win] { dtb_variables(win, false); });
    dtb_action(w, "selectVariables", "DATA_EDITOR_SELECT_VARIABLES", [win] { dtb_variables(win, true); });
    QAction* properties = dtb_action(w, "variableProperties", "DATA_EDITOR_PROPERTIES", [win] {
        if (!win || dtb_toggling_properties) return;
        dtb_toggling_properties = true;
        dtb_show_properties(win, win->variablesPane()->propertiesCollapsed() || dtb_side_collapsed(win));
        QTimer::singleShot(0, [] { dtb_toggling_properties = false; });
    });
    dtb_action(w, "selectVariableProperties", "DATA_EDITOR_SELECT_PROPERTIES", [win] {
        if (win) dtb_show_properties(win, true);
    });
    dtb_action(w, "variablesManager", "WINDOW_VARIABLES_MANAGER", [] { OVVariablesEditorWindowController::open(); });
    dtb_item(w, variables, "Variables", "DATA_EDITOR_TB_VARIABLES", "hideShowVariablesItem");
    dtb_item(w, properties, "Properties", "DATA_EDITOR_TB_PROPERTIES", "variablePropertiesItem");
    dtb_arrange(w);
}

void de_toolbar_install_script()
{
    kit_script_add_state([](QObject* o, std::string* text) {
        if (auto* side = qobject_cast<OVDEVariablesContainerViewController*>(o)) {
            OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance();
            if (!w || w->variablesPane() != side) return false;
            *text = std::string("pane ") + (dtb_side_collapsed(w) ? "collapsed" : "shown") + ", properties " +
                    (side->propertiesCollapsed() ? "hidden" : "shown");
            return true;
        }
        auto* bar = qobject_cast<QToolBar*>(o);
        OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance();
        if (!bar || !w || w->toolbar() != bar) return false;
        text->clear();
        for (QAction* a : bar->actions()) {
            const QString id = a->objectName() == QLatin1String("flexibleSpace") ? QStringLiteral("-") : a->data().toString();
            *text += (text->empty() ? "" : " | ") + id.toStdString();
        }
        return true;
    });
}
