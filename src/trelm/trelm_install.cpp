// Connects the matrix language to the engine's hooks.
#include "trelm/trelm_install.h"

#include "trelm/tl_wishart_classic.h"

void trelm_install()
{
    tl_wishart_classic_install();
}
