// The window commands: their rows of the dispatcher's table.
#include "gui/cmd/install.h"

#include "gui/cmd/user_menu.h"
#include "gui/cmd/window_cmd.h"

std::span<const cmd_row> gui_cmd_rows()
{
    static const cmd_row rows[] = {
        {"subwin", 6, 0, cmd_subwin},
        {"window", 3, 0, cmd_window},
        {"wmenu", 5, 0, cmd_wmenu},
    };
    return rows;
}
