// Connects the log and help layer to the engine's hooks.
#include "help/install.h"

void help_install()
{
}
