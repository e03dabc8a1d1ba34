#include "gui/sem/sem_menubar.h"

#include <QAction>
#include <QMenuBar>

#include "gui/kit/kit_objects.h"
#include "gui/sem/sem_collection.h"
#include "gui/sem/sem_window.h"
#include "gui/shell/file_menu.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/view_menu.h"

namespace {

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

void smb_title(QAction* a, const char* key)
{
    if (a) a->setText(actionTitle(localizedMacMenuStringForCKey(key)));
}

}  // namespace

OVSEMWindowController* sem_menubar_key_controller()
{
    QWidget* key = kit_key_window();
    for (OVSEMWindowController* c : OVSEMArrayController::windowControllers())
        if (c->window() == key) return c;
    return nullptr;
}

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
        kit_action_set_validator(a, [](QAction* x) {
            if (OVSEMWindowController* c = sem_menubar_key_controller()) {
                smb_title(x, "FILE_NEW_SEM_BUILDER");
                return c->selectedGInfo() != nullptr;
            }
            OVAppDelegate* d = OVAppDelegate::sharedInstance();
            return d && d->validateMenuItem(x);
        });
        QObject::connect(a, &QAction::triggered, a, [] {
            if (OVSEMWindowController* c = sem_menubar_key_controller()) c->newDocument();
        });
    }
    for (const bool in : {true, false}) {
        QAction* a = smb_zoom(in);
        if (!a) continue;
        kit_action_set_validator(a, [](QAction* x) {
            if (OVSEMWindowController* c = sem_menubar_key_controller()) return c->selectedGInfo() != nullptr;
            OVViewMenuDelegate* v = OVViewMenuDelegate::sharedInstance();
            return v && v->validateMenuItem(x);
        });
        QObject::connect(a, &QAction::triggered, a, [in] {
            if (OVSEMWindowController* c = sem_menubar_key_controller()) c->zoomStep(in ? 1 : -1);
        });
    }
}
