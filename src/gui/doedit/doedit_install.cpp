#include "gui/doedit/doedit_install.h"

#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_theme.h"
#include "gui/shell/file_menu.h"
#include "gui/shell/prefs_defaults.h"

void doedit_register_defaults() { OVSyntaxHighlightingTheme::sharedInstance()->setInitialThemeForDefaults(); }

void doedit_install()
{
    prefs_add_defaults_registrar(doedit_register_defaults);
    // The Open panel's text files open in the editor once its windows show
    // documents; until then they open by command as before.
    shell_set_editor_opener([](const QString& path, uint32_t encoding) {
        if (!OVDoEditDocument::displayDocument) return false;
        return OVDoEditDocument::openAndShowDocumentWithFilename(path, encoding);
    });
}
