#include "gui/doedit/doedit_install.h"

#include "gui/doedit/doedit_theme.h"
#include "gui/shell/prefs_defaults.h"

void doedit_register_defaults() { OVSyntaxHighlightingTheme::sharedInstance()->setInitialThemeForDefaults(); }

void doedit_install() { prefs_add_defaults_registrar(doedit_register_defaults); }
