#include "dialog/hooks.h"

dlg_list_hooks_t dlg_list_hooks;
