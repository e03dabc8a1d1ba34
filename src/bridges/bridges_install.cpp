#include "bridges/bridges_install.h"

#include "bridges/plugin_slots.h"
#include "interp/hooks.h"

void bridges_install() { interp_hooks.plugin_invoke = plugin_invoke; }
