#include "gui/doedit/doedit_install.h"

#include <QString>

#include "gui/cmd/hooks.h"
#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_theme.h"
#include "gui/doedit/doedit_view.h"
#include "gui/doedit/doedit_window.h"
#include "gui/shell/prefs_defaults.h"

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

}  // namespace

void doedit_register_defaults() { OVSyntaxHighlightingTheme::sharedInstance()->setInitialThemeForDefaults(); }

void doedit_install()
{
    prefs_add_defaults_registrar(doedit_register_defaults);
    gui_cmd_hooks.doedit_open = open_path;
    OVDoEditDocument::displayDocument = OVDoEditWindowController::displayDocument;
    OVDocumentController::newDocumentWithText = new_document_with_text;
    doedit_window_install();
}
