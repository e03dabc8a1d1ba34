// The installed text-window port.
#include "help/text_port.h"

#include "core/hooks.h"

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

void win_type_command(const char* text)
{
    // The text goes in first because the submit hook takes no argument. Each hook is tested
    // separately, so an unset one is skipped without stopping the other.
    if (gui_hooks.ui_set_text) gui_hooks.ui_set_text(text);
    if (gui_hooks.submit_command) gui_hooks.submit_command();
}

void textwin_port::submit_command(const char* text) { win_type_command(text); }
