/*
 * Keeps one set of menu delegates and a document controller per menu bar and wakes the delegates
 * as the bar is built. Both hooks fetch the set through a property on the bar, made on first use,
 * then choose a delegate by the menu's name; other names wake nothing.
 */
#include "gui/shell/menu_delegates.h"

#include <QMenu>
#include <QMenuBar>
#include <cstring>
#include <memory>

#include "gui/shell/document_controller.h"
#include "gui/shell/file_menu.h"
#include "gui/shell/view_menu.h"
#include "gui/shell/window_menu.h"

namespace {

struct bar_delegates {
    OVDocumentController documents;
    OVFileMenuDelegate file;
    OVViewMenuDelegate view;
    OVEditMenuDelegate edit;
    OVWindowMenuDelegate window;
};

bar_delegates* delegates_of(QMenuBar* bar)
{
    auto* d = static_cast<bar_delegates*>(bar->property("ovMenuDelegates").value<void*>());
    if (d) return d;
    d = new bar_delegates;
    bar->setProperty("ovMenuDelegates", QVariant::fromValue(static_cast<void*>(d)));
    // The property holds a bare pointer and frees nothing, so the set is deleted here when the bar
    // goes.
    QObject::connect(bar, &QObject::destroyed, [d] { delete d; });
    return d;
}

}  // namespace

void shell_menus_before(QMenuBar* bar, const char* name)
{
    bar_delegates* d = delegates_of(bar);
    if (!strcmp(name, "windowMenu")) d->view.awakeFromNib(bar);
}

void shell_menus_after(QMenuBar* bar, QMenu* menu, const char* name)
{
    bar_delegates* d = delegates_of(bar);
    if (!strcmp(name, "fileMenu")) d->file.awakeFromNib(menu);
    else if (!strcmp(name, "editMenu")) d->edit.awakeFromNib(menu);
    else if (!strcmp(name, "windowMenu")) d->window.awakeFromNib(menu);
}
