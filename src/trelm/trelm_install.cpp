// Connects the matrix language to the engine's hooks.
#include "trelm/trelm_install.h"

void trelm_install()
{
}
