#include "gui/doedit/doedit_install.h"

#include <QString>

#include "gui/cmd/hooks.h"
#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_menus.h"
#include "gui/doedit/doedit_project_hook.h"
#include "gui/doedit/doedit_syntax_prefs.h"
#include "gui/doedit/doedit_theme.h"
#include "gui/doedit/doedit_view.h"
#include "gui/doedit/doedit_window.h"
#include "gui/kit/kit_fronts.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/file_menu.h"
#include "gui/shell/prefs_defaults.h"

doedit_project_hooks_t doedit_project_hooks;

namespace {

int open_path(const char* path)
{
    doed_open_path(path);
    return 0;
}

// Text sent from another window (the Review's selected commands) goes
// into a new untitled script.
void new_document_with_text(const QByteArray& text)
{
    doed_open_path(nullptr);
    const std::vector<OVDoEditWindowController*> windows = OVDoEditWindowController::all();
    if (windows.empty()) return;
    if (OVDoEditView* v = windows.front()->textView()) v->insertText(QString::fromUtf8(text));
}

const kit_front_route doedit_fronts[] = {{"DoEdit", {"command doedit"}}};

}  // namespace

void doedit_register_defaults() { OVSyntaxHighlightingTheme::sharedInstance()->setInitialThemeForDefaults(); }

void doedit_install()
{
    prefs_add_defaults_registrar(doedit_register_defaults);
    gui_cmd_hooks.doedit_open = open_path;
    OVDoEditDocument::displayDocument = OVDoEditWindowController::displayDocument;
    OVDocumentController::newDocumentWithText = new_document_with_text;
    doedit_window_install();
    kit_menu_bar_observe(doedit_menubar_fill);
    doedit_syntax_prefs_install();
    // The Open panel's text files open in the editor once its windows show
    // documents; until then they open by command as before.
    shell_set_editor_opener([](const QString& path, uint32_t encoding) {
        if (!OVDoEditDocument::displayDocument) return false;
        return OVDoEditDocument::openAndShowDocumentWithFilename(path, encoding);
    });
}
