#include "gui/dataeditor/de_menubar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "gui/dataeditor/de_window.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/shell_loc.h"

namespace {

// The editor's action of that object name (and tag, for the find items
// that share one name) while its window is the key window; null in front
// of any other window.
QAction* dmb_target(const QString& name, int tag)
{
    OVDataEditorWindowController* w = OVDataEditorWindowController::sharedInstance();
    if (!w || kit_key_window() != w) return nullptr;
    for (QAction* a : w->findChildren<QAction*>(name, Qt::FindDirectChildrenOnly))
        if (tag < 0 || a->data().toInt() == tag) return a;
    return nullptr;
}

QMenu* dmb_menu(QMenuBar* bar, const char* name)
{
    for (QAction* a : bar->actions())
        if (a->menu() && a->menu()->objectName() == QLatin1String(name)) return a->menu();
    return nullptr;
}

// An item of the bar's menu; target names the editor's action when it is
// not the item's own name.
struct item {
    const char* name;  // null: a separator
    const char* key;
    const char* target = nullptr;
    int tag = -1;
};

QAction* dmb_item(QMenu* menu, QAction* before, const item& it)
{
    auto* a = new QAction(actionTitle(localizedMacMenuStringForCKey(it.key)), menu);
    a->setObjectName(QString::fromLatin1(it.name));
    menu->insertAction(before, a);
    const QString target = QString::fromLatin1(it.target ? it.target : it.name);
    const int tag = it.tag;
    kit_action_set_validator(a, [target, tag](QAction* self) {
        QAction* t = dmb_target(target, tag);
        const bool on = t && kit_action_validate(t);
        // The editor's reason for refusing the item travels with it.
        const QString why = t ? t->property("unavailable").toString() : QString();
        self->setToolTip(why);
        self->setProperty("unavailable", why);
        return on;
    });
    menu->setToolTipsVisible(true);
    QObject::connect(a, &QAction::triggered, a, [target, tag] {
        // Validated again: the selection may have changed since the menu opened.
        if (QAction* t = dmb_target(target, tag); t && kit_action_validate(t)) t->trigger();
    });
    return a;
}

// The items in order before the menu's item "before" (null: at its end).
template <size_t N>
void dmb_items(QMenu* menu, QAction* before, const item (&items)[N])
{
    for (const item& it : items) {
        if (!it.name) menu->insertSeparator(before);
        else dmb_item(menu, before, it);
    }
}

}  // namespace

void de_menubar_fill(QMenuBar* bar)
{
    // New data follows the File menu's New Do-file.
    if (QMenu* file = dmb_menu(bar, "fileMenu")) {
        const QList<QAction*> all = file->actions();
        qsizetype at = 0;
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i]->objectName() == QLatin1String("newDofile")) at = i + 1;
        dmb_item(file, all.value(at), {"newDocument", "DATA"});
    }
    // The editor takes over the Edit menu's Copy and Paste; Paste Special
    // follows them and the find items follow the text items.
    if (QMenu* edit = dmb_menu(bar, "editMenu")) {
        QAction* select_all = nullptr;
        QAction* after_text = nullptr;
        const QList<QAction*> all = edit->actions();
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QString n = all[i]->objectName();
            if (n == QLatin1String("copy") || n == QLatin1String("paste")) {
                const QString target = n;
                kit_action_takeover(all[i], [target] { return dmb_target(target, -1); });
            }
            if (n == QLatin1String("selectAll")) {
                select_all = all[i];
                after_text = all.value(i + 1);
            }
        }
        if (select_all) dmb_item(edit, select_all, {"pasteSpecial", "EDIT_PASTE_SPECIAL"});
        static const item items[] = {
            {"find", "EDIT_FIND", "findAction", 1},
            {"findNext", "EDIT_FIND_NEXT", "findAction", 2},
            {"findPrevious", "EDIT_FIND_PREVIOUS", "findAction", 3},
            {nullptr, nullptr},
        };
        QAction* before = after_text ? edit->actions().value(edit->actions().indexOf(after_text) + 1) : edit->actions().value(0);
        dmb_items(edit, before, items);
    }
    // The mode and the side panes close the View menu; the text size is the
    // View menu's own zoom pair, which the editor in front takes over (a
    // second pair would share its titles).
    if (QMenu* view = dmb_menu(bar, "viewMenu")) {
        static const item items[] = {
            {nullptr, nullptr},
            {"changeModeAction", "DATA_EDITOR_MODE"},
            {nullptr, nullptr},
            {"hideShowVariables", "DATA_EDITOR_VARIABLES"},
            {"variableProperties", "DATA_EDITOR_PROPERTIES"},
        };
        dmb_items(view, nullptr, items);
    }
    QMenu* data = dmb_menu(bar, "ovData");
    if (!data) return;
    // After what the menu files put there, in the grid's context-menu order,
    // then the editor's own windows.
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
        {"showEntireDataset", "TOOLS_UNFILTER_DATA"},   {nullptr, nullptr},
        {"filterObservations", "DATA_EDITOR_FILTER_OBS"}, {"snapshotsAction", "DATA_EDITOR_SNAPSHOTS"},
    };
    if (!data->actions().isEmpty()) data->addSeparator();
    dmb_items(data, nullptr, items);
}
