// Connects the log and help layer to the engine's hooks.
#include "help/install.h"

#include "core/hooks.h"
#include "help/help_lookup.h"

void help_install()
{
    // The renderer's {findalias} directive reads the ovtx-alias tables.
    out_findalias_hook = help_ovtx_alias;
}
