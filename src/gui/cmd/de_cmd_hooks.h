// The Data Editor window that edit and browse open: filled by the desktop
// program's Data Editor (src/gui/dataeditor); empty in the terminal
// program, where the commands only check their line.
#pragma once
#include <cstdint>

struct gui_de_hooks_t {
    // Opens the Data Editor on the rest of an edit (editable) or browse
    // line, or parses the line into the open one and switches its mode:
    // the parser's code, with nothing opened when it is not 0.
    int32_t (*open)(const char* rest, bool editable) = nullptr;
};
extern gui_de_hooks_t gui_de_hooks;
