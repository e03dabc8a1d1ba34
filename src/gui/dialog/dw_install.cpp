#include "gui/dialog/dw_install.h"

#include "gui/dialog/dw_window.h"

void dw_install()
{
    dw_install_layer();
    dw_script_install();
    dw_builtin_install();
}
