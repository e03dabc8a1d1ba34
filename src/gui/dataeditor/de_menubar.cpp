#include "gui/dataeditor/de_menubar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "gui/dataeditor/de_window.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/shell_loc.h"

namespace {

// The editor's action of that object name while its window is the key
// window; null in front of any other window.
QAction* dmb_target(const QString& name)
{
    OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance();
    if (!w || kit_key_window() != w) return nullptr;
    return w->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

QMenu* dmb_menu(QMenuBar* bar, const char* name)
{
    for (QAction* a : bar->actions())
        if (a->menu() && a->menu()->objectName() == QLatin1String(name)) return a->menu();
    return nullptr;
}

QAction* dmb_item(QMenu* menu, QAction* before, const char* name, const char* key)
{
    auto* a = new QAction(actionTitle(localizedMacMenuStringForCKey(key)), menu);
    a->setObjectName(QString::fromLatin1(name));
    menu->insertAction(before, a);
    kit_action_set_validator(a, [](QAction* x) {
        QAction* t = dmb_target(x->objectName());
        return t && kit_action_validate(t);
    });
    QObject::connect(a, &QAction::triggered, a, [a] {
        // Validated again: the selection may have changed since the menu opened.
        if (QAction* t = dmb_target(a->objectName()); t && kit_action_validate(t)) t->trigger();
    });
    return a;
}

}  // namespace

void de_menubar_fill(QMenuBar* bar)
{
    // The clipboard items lead the Edit menu.
    if (QMenu* edit = dmb_menu(bar, "editMenu")) {
        QAction* first = edit->actions().value(0);
        dmb_item(edit, first, "copy", "EDIT_COPY");
        dmb_item(edit, first, "paste", "EDIT_PASTE");
        if (first) edit->insertSeparator(first);
    }
    QMenu* data = dmb_menu(bar, "ovData");
    if (!data) return;
    // After what the menu files put there, in the grid's context-menu order.
    struct item {
        const char* name;
        const char* key;
    };
    static const item items[] = {
        {"insNewVariable", "TOOLS_GENERATE_INSERT"},   {"addNewVariable", "TOOLS_GENERATE_ADD"},
        {"replaceContentsOfVariable", "TOOLS_REPLACE"}, {nullptr, nullptr},
        {"insNewObs", "TOOLS_INSOBS_INSERT"},           {"addNewObs", "TOOLS_INSOBS_ADD"},
        {"sortVariables", "TOOLS_SORT"},                {nullptr, nullptr},
        {"keepSelectedData", "TOOLS_KEEPSELECTED"},     {"dropSelectedData", "TOOLS_DROPSELECTED"},
        {nullptr, nullptr},                             {"destringAction", "TOOLS_DESTRING"},
        {"tostringAction", "TOOLS_TOSTRING"},           {"encodeAction", "TOOLS_ENCODE"},
        {"decodeAction", "TOOLS_DECODE"},               {nullptr, nullptr},
        {"hideVariables", "TOOLS_HIDE_SELECTED_VARS"},  {"showVariables", "TOOLS_SHOW_ONLY_SELECTED_VARS"},
        {"showEntireDataset", "TOOLS_UNFILTER_DATA"},
    };
    if (!data->actions().isEmpty()) data->addSeparator();
    for (const item& it : items) {
        if (!it.name) data->addSeparator();
        else dmb_item(data, nullptr, it.name, it.key);
    }
}
