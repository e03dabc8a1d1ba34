// The installed text-window port.
#include "help/text_port.h"

namespace {
textwin_port* installed = nullptr;
}

textwin_port* textwin_port_get() { return installed; }

textwin_port* textwin_port_set(textwin_port* port)
{
    textwin_port* was = installed;
    installed = port;
    return was;
}
