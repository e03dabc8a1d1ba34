#include "gui/dialog/dw_install.h"

#include "gui/dialog/dw_window.h"
#include "gui/kit/kit_notify.h"
#include "gui/shell/prefs_object.h"

void dw_install()
{
    dw_install_layer();
    dw_script_install();
    dw_builtin_install();
    // Restoring the window layout's defaults puts the dialog point back.
    static const int owner = 0;
    kit_observe("OVApplyWindowSettingsNotification", &owner,
                [] { dw_apply_window_settings(OVPreferences::applyWindowSettingsUseDefaults()); });
}
